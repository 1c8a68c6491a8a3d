// "会员跟踪统计" and "客户销售跟踪分析": the members or customers that match one follow-up condition,
// and the phone numbers the bulk message goes to.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <client_dataset.h>
#include <currency.h>
#include <data_packet.h>
#include <functional>

namespace reports {

enum class MemberCondition {
    NotSeen,    // "会员消费跟踪": last consumption on or before today − N days, or none
    Expiring,   // "会员到期跟踪": card expiring from today to today + N days, both included
    LowBalance, // "储值卡余额跟踪": balance at or below the amount
};

QString trackedMembersSql(MemberCondition condition, int days, Currency amount, const QDate &today);

// The three reads of the customer list: the customers, their sales per plate, their bill totals.
QString trackedCustomersSql();
QString customerSalesSql();
QString customerTotalsSql();
// One row per customer in the order of `customers`: c_id, c_name, khlx, lxr, lxdh, ywy, lxdz,
// xsrq and cphm of the customer's latest sale (empty when none), xsje billed, qkje owed.
DataPacket customerList(const DataPacket &customers, const DataPacket &sales, const DataPacket &totals);

enum class CustomerCondition {
    NotSeenFor, // last sale on or before today − N days, or none
    NeverSold,  // "从未消费过的客户"
    Spending,   // xsje compared with the amount
    Debt,       // qkje compared with the amount
    NoDebt,     // "无欠款的客户": qkje ≤ 0
};
struct CustomerFilter
{
    CustomerCondition condition = CustomerCondition::NotSeenFor;
    int days = 0;
    QString comparison = QStringLiteral("="); // "=", ">", "<" or "<>"
    Currency amount;
};
// The local filter of the customer list.
std::function<bool(const DataPacket &, int)> customerFilter(const CustomerFilter &f, const QDate &today);

// The non-empty phones of `field` over the visible rows, in the list's order.
QStringList phonesOf(const ClientDataSet &list, const QString &field);

} // namespace reports
