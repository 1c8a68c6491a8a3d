// The edited print copy of a settled repair bill without widgets: its two line datasets, the
// queries that open it from the saved copy or from the settled bill, the two packets that
// Update_Pj_Ck_Temp takes, and the chain of its footer amounts.
#pragma once

#include <QList>
#include <QString>
#include <currency.h>
#include <field_type.h>

class ClientDataSet;

namespace repair::edited_copy {

// CDS_Wx_Items: the service line fields of the quick repair order, then Temp_Zt.
QList<FieldDef> serviceFields();
// CDS_Pj: p_id … cx, Kc_SP before cb, then Temp_Zt.
QList<FieldDef> partFields();

// The saved copy's header (Date_Time, Personnel_Name, Settlement, Qt_je, YH_je, bz); no row when
// the bill has no copy yet.
QString copyHeaderSql(const QString &id);
// Service lines (P_ID, R_Name, dj, dzl, sl without sign, bz, Personnel_Name, Temp_Zt) of the copy,
// or of the settled bill with Temp_Zt 0. Item names come from the service item list; the staff are
// the settled bill's line's, for a line of the copy those of the bill's line of the same item.
QString serviceLinesSql(const QString &id, bool fromCopy);
// Part lines (P_ID, P_Name, P_Type, P_Unit, P_Brand, dj, dzl, sl without sign, bz, w_name, Kc_SP,
// Temp_Zt): stocked parts with the part list's name, temporary parts with their own; a temporary
// part of the copy has no unit.
QString partLinesSql(const QString &id, bool fromCopy);
// The settled bill's customer or member data that the print adds to the window's.
QString printPartySql(const QString &id, int KhHyZt);

// Appends the rows of a service or part query as lines, with the totals worked out here.
void appendServiceRows(ClientDataSet &rows, ClientDataSet &services);
void appendPartRows(ClientDataSet &rows, ClientDataSet &parts);

// The copy header packet CDS_Dj (one row).
struct CopyHeader
{
    QString id, Date_Time, C_id, C_Name, CarNO, bz, Personnel_Name, U_Name, Settlement, Chain_ID;
    Currency YS_je, SS_je, YH_je, Qt_je;
};
void fillHeaderPacket(ClientDataSet &CDS_Dj, const CopyHeader &header);
// Cds_Mx: every service line in grid order, then every part line; names and remarks cut to 50.
void fillLinePacket(ClientDataSet &Cds_Mx, ClientDataSet &services, ClientDataSet &parts);
inline constexpr int lineTextWidth = 50;

// The footer. Each rule runs when its own field changes and then the rules of the fields it sets.
struct CopyAmounts
{
    Currency parts;      // 配件费用
    Currency labour;     // 工时费用
    Currency other;      // 其它费用
    Currency total;      // 合计费用
    Currency paid;       // 实收金额
    Currency discount;   // 优惠金额
    double billRate = 1; // 优惠折扣
    Currency debt;       // 欠款金额
};
void setCharges(CopyAmounts &a, Currency parts, Currency labour, Currency other);
void setPaid(CopyAmounts &a, Currency paid);
void setDiscount(CopyAmounts &a, Currency discount);
void setBillRate(CopyAmounts &a, double rate);

// The mark on every page of the copy's print.
inline constexpr char16_t copyMark[] = u"编辑副本 非结算单据";

} // namespace repair::edited_copy
