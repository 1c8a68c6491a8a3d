// A member's package balances as the member screens read them, and what the package refund sends:
// the balance query of Select_Package_Hy, the refund lines with their totals and checks, the
// content text and the header packet of both package windows. No widgets.
#pragma once

#include "member_money/charge_amounts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <client_dataset.h>
#include <data_packet.h>

namespace member_money {

// The member's balances with something left (Package_SYCS not 0), services first, in the columns
// id, s_id, s_name, s_price, Package_cs, Package_dj, zje, Package_SYCS, Package_zq, bz,
// Services_lb, Package_lx, lx, Member_Package_Yxts, Member_Package_Jrrq, jzrq. Without
// `withExpired` only the balances still usable on `today` (packages::usableOn).
QString packageBalancesSql(const QString &card, bool withExpired, const QDate &today);

// The refund's line dataset CDS_Tcxx: xzzt, S_ID, S_Name, S_Price, Package_SYCS, Package_TFCS,
// Package_DJ, ZJE, BZ, Package_LX, Package_ZQ, Lx, ID, Package_CS.
QList<FieldDef> refundLineFields();
// Copies the balances with uses or units left (above 0) of a Select_Package_Hy result into the
// refund's lines, unticked with nothing to refund.
void fillRefundLines(ClientDataSet &balances, ClientDataSet &lines);

// The total label of both package windows: the caption ("套餐总值", "退费总值"), the value with as
// many decimals as it has ("300", "12.5") and "元".
QString packageTotalText(const QString &caption, Currency value);

// The sum over the ticked lines of the count to refund at the balance's price.
Currency refundValue(const DataPacket &lines);
// True when a ticked line names an item.
bool hasChosenLine(const DataPacket &lines);
// A ticked line whose count is below 1 or above what is left: the refusal; empty when none.
QString refundCountRefusal(const DataPacket &lines);
// "退回金额：" + the amount + CR, then "退回次数：" + the count + CR per ticked line; never cut.
QString refundContent(const QString &amountShown, const DataPacket &lines);

// The header CDS_DJ of Update_Member_Package_Money and Update_Member_Package_Money_TF.
struct PackageHeader
{
    QString card;
    SplitCharge charge; // zero when no charge window was shown
    QString remark;     // with its prefix ("套餐交费;" or "套餐退费;")
    QString packageId;
    QString packageName;
    Currency price; // the selling price, or the refund amount
    QString content;
    int birthdayKind = 0;
    QString birthday;
    QString account;
};
DataPacket packageHeader(const PackageHeader &h, const QString &operatorName, const QString &branchId,
                         const QString &branchName);

} // namespace member_money

namespace U_Public {

// Fills CDS with the member's package balances (packageBalancesSql on the client's day); with
// ShowDQ the expired ones too. False, with CDS unchanged, when the query fails.
bool Select_Package_Hy(const QString &M_ID, ClientDataSet &CDS, bool ShowDQ);

} // namespace U_Public
