// The datasets of a member consumption bill as the checkout holds them and the server takes them
// (Update_Save_Consumption, Update_TempSave_Consumption): the service, product and package lines,
// the staff commissions, the header, and the line dialog's own staff list.
#pragma once

#include <QList>
#include <field_type.h>

namespace member_consumption {

// CDS_Services_Xf: T_ID, S_Name, S_Price, sl, dj, ZJE, tcbz, zjf, tje, ID, S_Jfzt, S_Jf.
QList<FieldDef> serviceLineFields();
// CDS_Product_Xf: ID, T_ID, P_Name, P_S_Price, sl, dj, ZJE, tcbz, zjf, tje, P_Jfzt, p_Jf, W_Name, dw.
QList<FieldDef> productLineFields();
// CDS_Tcxx_Xf: xzzt, S_ID, S_Name, S_Price, Package_SYCS, Package_XFCS, Package_DJ, ygtc,
// Package_LX, Lx, ID, W_Name, jzrq.
QList<FieldDef> packageUseFields();
// CDS_Ygtc: ID, Staff_name, tclx, tcbl, tcje, bz, T_id, zt.
QList<FieldDef> commissionFields();
// CDS_Ygtc1 of the line dialogs: Staff_Name, bz, tcbl, tcje, tclx.
QList<FieldDef> dialogStaffFields();
// CDS_Dj: the 33 header fields, Member_ID to Zfb.
QList<FieldDef> headerFields();

// The kinds of a commission row (zt).
enum class CommissionOf { Service = 1, Product = 2, PackageUse = 3 };
// The kinds of a staff share (tclx).
enum class ShareKind { Fixed = 2, Percent = 3 };

} // namespace member_consumption
