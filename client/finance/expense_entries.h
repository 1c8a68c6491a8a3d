// The expense and other-income side of the books: the texts that tell the two twin windows apart,
// their lists' SQL, the checks and packet of an entry and the checks of a category. No widgets.
#pragma once

#include <QDate>
#include <QString>
#include <currency.h>
#include <data_packet.h>

namespace finance {

// Everything that differs between the expense windows and the other-income windows.
struct MoneySide
{
    int zt;           // Fy_Sr_jl.zt and Load_FyZc: 0 expenses, 1 other income
    QString kindText; // Fy_Sr.zt: "费用" / "收入"
    QString listClass, listCaption, dialogClass, dialogCaption, changeCaption, dialogGroup, iniSection;
    QString nameTitle, amountTitle, accountTitle; // grid titles: "费用名称" "付款金额" "付款方式"
    QString summaryPage, detailPage;
    QString addCaption, changeCaption2, deleteCaption; // "添加支出" "修改支出" "删除支出"
    QString statusText, deleteQuestion;
    int bookRight, changeRight, deleteRight; // positions of the money rights (group 6)

    QString nameLabel() const { return nameTitle + u'：'; }
    QString amountLabel() const { return amountTitle + u'：'; }
    QString accountLabel() const { return accountTitle + u'：'; }
    // The log line of a deleted entry.
    QString deleteLogText(const QString &category, Currency amount) const;
};

const MoneySide &expenseSide();
const MoneySide &incomeSide();

struct EntryFilter
{
    QDate from, to;
    QString category; // empty: every category
};

// mc, zje per category of the side.
QString entrySummarySql(const MoneySide &side, const EntryFilter &filter);
// Every column of the side's entries, latest date first.
QString entryDetailSql(const MoneySide &side, const EntryFilter &filter);

struct MoneyEntry
{
    qint64 id = 0; // 0 for a new entry
    QString category;
    QString amountText; // as typed; empty counts as 0
    QString date;       // "yyyy-mm-dd"
    QString handler, account, remark;
};

enum class EntryField { None, Category, Handler, Account };

struct EntryRefusal
{
    QString text;
    EntryField focus = EntryField::None;
};

// In this order: an empty category, an empty handler, an empty payment method. The amount is not
// checked: 0 and negative amounts are booked.
EntryRefusal moneyEntryRefusal(const MoneySide &side, const MoneyEntry &e);
// The packet of Update_Money_FyZc; the amount as typed (typedMoney).
DataPacket moneyEntryPacket(const MoneySide &side, const MoneyEntry &e, const QString &operatorName,
                            const QString &branchName);

// Categories of a kind ("费用" / "收入"), and how many entries of either kind use a name.
QString categoriesSql(const QString &kindText);
QString categoryUseSql(const QString &name);
// kindText + "名称不能为空！" for a name empty after trimming, else empty.
QString categoryNameRefusal(const QString &kindText, const QString &name);

} // namespace finance
