/*
 * Shows account balances and cash movements for a period, and books, changes or deletes the manual
 * entries among them. Query turns the two dates and the account choice into one filter and loads
 * both datasets from it. Buttons, popup menus and double-clicks share the same handlers, which
 * open an entry dialog and, once it is accepted, load again and move to a row. Where the dialog
 * can edit the account list, the combo is refilled before Query, because Query reads the combo.
 */
#include "finance/TF_Money_Yh.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "finance/TF_Money_Yh_Crk.h"
#include "finance/TF_Money_Yh_Zz.h"
#include "finance/cash_book.h"
#include "finance/cash_entries.h"
#include "finance/finance_form_parts.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Must stay the first item of the account combo: Query recognises it by index 0, not by its text.
const QString all = u"所有"_s;

grids::GridColumn titled(grids::GridColumn c, const QString &footer)
{
    c.footer = grids::FooterKind::Text;
    c.footerText = footer;
    return c;
}

} // namespace

TF_Money_Yh::TF_Money_Yh(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Money_Yh"_s);
    setWindowTitle(u"现金银行"_s);

    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button1", u"入款", Qt::Key_F2, [this] { Button1Click(); }},
                   {u"Button2", u"出款", Qt::Key_F3, [this] { Button2Click(); }},
                   {u"Button3", u"转账", Qt::Key_F4, [this] { Button3Click(); }},
                   {u"Button4", u"导出", Qt::Key_F5, [this] { U_Public::SaveExcel(shownGrid()); }},
                   {u"Button5", u"打印", Qt::Key_F6,
                    [this] { U_Public::PrintGrid(shownGrid(), PageControl1->tabText(PageControl1->currentIndex())); }},
                   {u"Button6", u"退出", {}, [this] { reject(); }},
               });
    // The indexes follow the order of the list passed to toolButtons, and so do the key hints
    // below; an entry inserted there shifts both.
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    Button4 = tools.buttons[3];
    Button5 = tools.buttons[4];
    Button6 = tools.buttons[5];
    finance::hintKeys(tools.buttons, {u"F2"_s, u"F3"_s, u"F4"_s, u"F5"_s, u"F6"_s, u"Esc"_s});

    const finance::PeriodFilter period = finance::periodFilter(this, u"账户名称："_s);
    DateTimePicker1 = period.from;
    DateTimePicker2 = period.to;
    BitBtn_More = period.presets;
    AdvComboBox1 = period.list;
    BitBtn1 = period.query;
    {
        QComboBox accounts;
        QHash<QString, bool> onAccount;
        U_Public::Load_Settlement(&accounts, onAccount, 0);
        QStringList names;
        for (int i = 0; i < accounts.count(); ++i) {
            names << accounts.itemText(i);
        }
        loadAccounts(names);
    }
    AdvComboBox1->setCurrentIndex(0);
    QHBoxLayout *filters = period.row;

    CDS_Hz = new ClientDataSet(this);
    CDS_Hz->setObjectName(u"CDS_Hz"_s);
    CDS_Mx = new ClientDataSet(this);
    CDS_Mx->setObjectName(u"CDS_Mx"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    DBGridEh1 =
        kit::grid(PageControl1, u"DBGridEh1"_s, CDS_Hz,
                  {titled(kit::textColumn(u"Settlement"_s, u"账户名称"_s, 160), u"合计："_s),
                   kit::moneyColumn(u"qcje"_s, u"期初余额"_s, 120), kit::moneyColumn(u"je"_s, u"发生金额"_s, 120),
                   kit::moneyColumn(u"qmje"_s, u"期末余额"_s, 120)});
    grids::GridColumn balance = kit::moneyColumn(u"dqje"_s, u"当前余额"_s, 100);
    balance.footer = grids::FooterKind::None; // a running balance does not add up
    DBGridEh2 = kit::grid(
        PageControl1, u"DBGridEh2"_s, CDS_Mx,
        {titled(kit::textColumn(u"Settlement"_s, u"账户名称"_s, 120), u"记录数："_s),
         kit::counted(kit::textColumn(u"rq"_s, u"单据日期"_s, 140)), kit::moneyColumn(u"zje"_s, u"发生金额"_s, 100),
         balance, kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 80), kit::textColumn(u"jrrq"_s, u"发生日期"_s, 140),
         kit::textColumn(u"sm"_s, u"说明"_s, 160), kit::textColumn(u"bz"_s, u"备注"_s, 200)});
    // shownGrid and N4Click rely on this order: tab 0 is the summary, tab 1 the movements.
    PageControl1->addTab(DBGridEh1, u"账户情况汇总"_s);
    PageControl1->addTab(DBGridEh2, u"账户情况明细"_s);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"入    款"_s, this, &TF_Money_Yh::Button1Click);
    PopupMenu1->addAction(u"出    款"_s, this, &TF_Money_Yh::Button2Click);
    PopupMenu1->addAction(u"转    账"_s, this, &TF_Money_Yh::Button3Click);
    PopupMenu1->addAction(u"导    出"_s, this, [this] { Button4->click(); });
    PopupMenu1->addAction(u"打    印"_s, this, [this] { Button5->click(); });
    PopupMenu1->addAction(u"查看账户明细"_s, this, &TF_Money_Yh::N4Click);
    kit::popupMenuOn(DBGridEh1, PopupMenu1);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(u"PopupMenu2"_s);
    PopupMenu2->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh2); });
    PopupMenu2->addAction(u"入    款"_s, this, &TF_Money_Yh::Button1Click);
    PopupMenu2->addAction(u"出    款"_s, this, &TF_Money_Yh::Button2Click);
    PopupMenu2->addAction(u"转    账"_s, this, &TF_Money_Yh::Button3Click);
    PopupMenu2->addAction(u"修    改"_s, this, &TF_Money_Yh::ChangeClick);
    PopupMenu2->addAction(u"删    除"_s, this, &TF_Money_Yh::DeleteClick);
    PopupMenu2->addAction(u"导    出"_s, this, [this] { Button4->click(); });
    PopupMenu2->addAction(u"打    印"_s, this, [this] { Button5->click(); });
    kit::popupMenuOn(DBGridEh2, PopupMenu2);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_Money_Yh::N4Click);
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, &TF_Money_Yh::ChangeClick);

    StatusBar1 = new QLabel(u"  F2-入款 F3-出款 F4-转账 F5-导出 F6-打印 Esc-退出"_s, this);
    StatusBar1->setObjectName(u"StatusBar1"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addLayout(filters);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(StatusBar1);
    resize(1000, 600);
    U_Public::SetDBGrid(this);
    // Needs the finished columns of both grids; done() saves the layouts that are restored here.
    grids::restoreGridLayouts(*this);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_Money_Yh::Query);
    // activated fires for a choice by the user, not for a selection made in code, so N4Click
    // neither clears m_account nor runs a second query through it. A choice made by hand replaces
    // the account that a summary row had opened.
    connect(AdvComboBox1, &QComboBox::activated, this, [this] {
        m_account.clear();
        Query();
    });
}

grids::DataGrid *TF_Money_Yh::shownGrid() const
{
    return PageControl1->currentIndex() == 0 ? DBGridEh1 : DBGridEh2;
}

void TF_Money_Yh::loadAccounts(const QStringList &accounts)
{
    const QSignalBlocker quiet(AdvComboBox1);
    // Read before clear() empties the combo, then looked up again by name, because its position
    // may differ in the new list.
    const QString chosen = AdvComboBox1->currentText();
    AdvComboBox1->clear();
    AdvComboBox1->addItem(all);
    AdvComboBox1->addItems(accounts);
    finance::chooseByName(AdvComboBox1, chosen);
}

void TF_Money_Yh::Query()
{
    const core::WaitCursor wait;
    // Index 0 gives an empty account, which stands for all of them; index 3 gives the text of the
    // fourth item.
    QString account = AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString();
    // No item is selected when N4Click opened an account the combo does not list. Without
    // m_account the empty name would widen the query to all accounts.
    if (AdvComboBox1->currentIndex() < 0) {
        account = m_account;
    }
    const finance::CashBookFilter filter{DateTimePicker1->date(), DateTimePicker2->date(), account};
    // One filter feeds both selects, so the two tabs cover the same period and account. Only the
    // movements go through carryRunningBalances, since their dqje column is a running balance.
    U_Public::Select_SQL(finance::cashSummarySql(filter), *CDS_Hz);
    U_Public::Select_SQL(finance::cashMovementsSql(filter), *CDS_Mx, finance::carryRunningBalances);
}

void TF_Money_Yh::N4Click()
{
    if (CDS_Hz->IsEmpty()) {
        return;
    }
    // Copied first because Query reloads CDS_Hz, and kept in the member so that Query still knows
    // the account if the combo has no such item.
    m_account = CDS_Hz->FieldByName(u"Settlement").asString();
    finance::chooseByName(AdvComboBox1, m_account);
    // Called directly, as selecting an item in code does not fire activated.
    Query();
    PageControl1->setCurrentIndex(1);
}

void TF_Money_Yh::Button1Click()
{
    TF_Money_Yh_Crk entry(false, this);
    if (core::dialogs().exec(entry) != QDialog::Accepted) {
        return;
    }
    // The dialog's settings button may have changed the accounts, so the combo is refilled before
    // Query takes its filter from it.
    loadAccounts(entry.accounts());
    Query();
    CDS_Mx->Last();
}

// A withdrawal shows in the list at once, as a deposit does, so that it is not booked twice.
void TF_Money_Yh::Button2Click()
{
    TF_Money_Yh_Crk entry(true, this);
    if (core::dialogs().exec(entry) != QDialog::Accepted) {
        return;
    }
    loadAccounts(entry.accounts());
    Query();
    CDS_Mx->Last();
}

// The transfer dialog cannot edit the account list, so the combo is left as it is here.
void TF_Money_Yh::Button3Click()
{
    TF_Money_Yh_Zz transfer(this);
    if (core::dialogs().exec(transfer) == QDialog::Accepted) {
        Query();
        CDS_Mx->Last();
    }
}

// The result of Locate is not used: an entry whose new date lies outside the period is no longer
// among the rows. Both rows of a transfer carry the same T_ID, so the match is one of the two.
void TF_Money_Yh::locateEntry(const QString &entryId)
{
    CDS_Mx->Locate({u"T_ID"_s}, {entryId});
}

// Sorts the current row by kind and opens the matching dialog with its values: transfers go to
// TF_Money_Yh_Zz, deposits and withdrawals to TF_Money_Yh_Crk, and other rows are refused. The
// fields are copied before a dialog runs, and the entry is found again by its T_ID after Query has
// replaced the rows.
void TF_Money_Yh::ChangeClick()
{
    if (!core::checkRight(6, 9) || CDS_Mx->IsEmpty()) {
        return;
    }
    const QString entryId = CDS_Mx->FieldByName(u"T_ID").asString();
    const Currency signedAmount = CDS_Mx->FieldByName(u"zje").asCurrency();
    // The dialogs show a positive amount: a stored -250 is passed as 250, and the direction
    // travels separately.
    const Currency amount = signedAmount < Currency() ? -signedAmount : signedAmount;
    const QString handler = CDS_Mx->FieldByName(u"Personnel_Name").asString();
    const QString remark = CDS_Mx->FieldByName(u"bz").asString();
    const QString date = CDS_Mx->FieldByName(u"rq").asString();
    const finance::CashEntryKind kind = finance::cashEntryKind(entryId, signedAmount);
    if (kind == finance::CashEntryKind::Other) {
        core::dialogs().inform(finance::onlyManualEntries, u"系统信息"_s);
        return;
    }
    if (kind == finance::CashEntryKind::Transfer) {
        // A transfer is stored as two rows under one T_ID, but the current row names one account
        // only, so both are read from the table.
        ClientDataSet rows;
        if (!U_Public::Select_SQL(u"SELECT mc, je FROM Xj_Yh_jl WHERE T_ID = "_s + sql::quoted(entryId), rows)) {
            return;
        }
        QString source, target;
        // The sign tells the sides apart: with -500 on A and 500 on B, A becomes the source and B
        // the target.
        for (rows.First(); !rows.Eof(); rows.Next()) {
            (rows.FieldByName(u"je").asCurrency() < Currency() ? source : target) = rows.FieldByName(u"mc").asString();
        }
        TF_Money_Yh_Zz transfer(this);
        transfer.setChange(entryId, source, target, handler, amount, remark, date);
        if (core::dialogs().exec(transfer) == QDialog::Accepted) {
            Query();
            locateEntry(entryId);
        }
        return;
    }
    TF_Money_Yh_Crk entry(kind == finance::CashEntryKind::Withdrawal, this);
    entry.setChange(entryId, signedAmount, CDS_Mx->FieldByName(u"Settlement").asString(), handler, amount, remark,
                    date);
    if (core::dialogs().exec(entry) != QDialog::Accepted) {
        return;
    }
    loadAccounts(entry.accounts());
    Query();
    locateEntry(entryId);
}

// The server deletes the entry (both rows of a transfer) and restates the account's balances;
// the log line is written only once it has.
void TF_Money_Yh::DeleteClick()
{
    if (!core::checkRight(6, 10) || CDS_Mx->IsEmpty()) {
        return;
    }
    // A row without T_ID is not a manual entry and has no key to send to the server.
    const QString entryId = CDS_Mx->FieldByName(u"T_ID").asString();
    if (entryId.isEmpty()) {
        core::dialogs().inform(finance::onlyManualEntries, u"系统信息"_s);
        return;
    }
    if (!core::dialogs().ask(u"是否要删除该出入款记录?"_s, u"系统提示"_s)) {
        return;
    }
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Money_XjYh(U_Public::Client_Database, U_Public::Result_Str, entryId);
        })) {
        return;
    }
    U_Public::InsertLog(finance::cashDeleteLogText(CDS_Mx->FieldByName(u"Settlement").asString(),
                                                   CDS_Mx->FieldByName(u"zje").asCurrency()));
    // Comes last because the log text reads its account and amount from this row.
    CDS_Mx->Delete();
}

// Accepting, rejecting and closing the dialog all pass through here, so the column layouts are
// saved whichever way it ends.
void TF_Money_Yh::done(int result)
{
    grids::saveGridLayouts(*this);
    QDialog::done(result);
}
