/*
 * Shows a period's entries of one MoneySide on two pages, a summary by category and the single
 * entries, each grid fed by its own data set. Query fills both sets from the same filter, so the
 * pages agree after each query. Adding and changing go through a MoneyEntryDialog; once it is
 * accepted, the category filter is reloaded from the dialog's own list and the query runs again.
 * Deleting calls the server directly and then removes just the row shown. The toolbar, the two
 * context menus and double clicks all lead to the same few handlers.
 */
#include "finance/money_entry_list.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "finance/finance_form_parts.h"
#include "finance/money_entry_dialog.h"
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

using namespace Qt::Literals::StringLiterals;

namespace {

// The first entry of the category filter; the code tells it by its index 0, not by this text.
const QString all = u"所有"_s;

} // namespace

MoneyEntryList::MoneyEntryList(const finance::MoneySide &side, QWidget *parent) : QDialog(parent), m_side(side)
{
    setObjectName(side.listClass.mid(1));
    setWindowTitle(side.listCaption);

    // The add caption is passed as a raw pointer into the side's own string, so that string must
    // stay alive and unchanged while the pointer is in use. Export and print ask for the visible
    // grid when they are pressed, not when the buttons are made.
    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button1", reinterpret_cast<const char16_t *>(side.addCaption.utf16()), Qt::Key_F2,
                    [this] { AddClick(); }},
                   {u"Button2", u"导出", Qt::Key_F3, [this] { U_Public::SaveExcel(shownGrid()); }},
                   {u"Button3", u"打印", Qt::Key_F4,
                    [this] { U_Public::PrintGrid(shownGrid(), PageControl1->tabText(PageControl1->currentIndex())); }},
                   {u"Button4", u"退出", {}, [this] { reject(); }},
               });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    Button4 = tools.buttons[3];
    finance::hintKeys(tools.buttons, {u"F2"_s, u"F3"_s, u"F4"_s, u"Esc"_s});

    const finance::PeriodFilter period = finance::periodFilter(this, side.nameLabel());
    DateTimePicker1 = period.from;
    DateTimePicker2 = period.to;
    BitBtn_More = period.presets;
    AdvComboBox1 = period.list;
    BitBtn1 = period.query;
    {
        // Load_FyZc fills a combo box, so a temporary one receives the categories and their names
        // are copied out, leaving loadCategories to put the entry for all of them in front.
        QComboBox categories;
        U_Public::Load_FyZc(&categories, side.zt);
        QStringList names;
        for (int i = 0; i < categories.count(); ++i) {
            names << categories.itemText(i);
        }
        loadCategories(names);
    }
    AdvComboBox1->setCurrentIndex(0);
    QHBoxLayout *filters = period.row;

    CDS_HZ = new ClientDataSet(this);
    CDS_HZ->setObjectName(u"CDS_HZ"_s);
    CDS_Mx = new ClientDataSet(this);
    CDS_Mx->setObjectName(u"CDS_Mx"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    grids::GridColumn summaryName = kit::textColumn(u"mc"_s, side.nameTitle, 180);
    summaryName.footer = grids::FooterKind::Text;
    summaryName.footerText = u"合计："_s;
    DBGridEh1 =
        kit::grid(PageControl1, u"DBGridEh1"_s, CDS_HZ, {summaryName, kit::moneyColumn(u"zje"_s, u"发生金额"_s, 120)});
    DBGridEh2 = kit::grid(PageControl1, u"DBGridEh2"_s, CDS_Mx,
                          {kit::labelled(kit::textColumn(u"mc"_s, side.nameTitle, 140)),
                           kit::counted(kit::textColumn(u"rq"_s, u"单据日期"_s, 90)),
                           kit::moneyColumn(u"je"_s, side.amountTitle, 100),
                           kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 80),
                           kit::textColumn(u"Settlement"_s, side.accountTitle, 100),
                           kit::textColumn(u"jrrq"_s, u"制单日期"_s, 140), kit::textColumn(u"bz"_s, u"备注"_s, 200)});
    PageControl1->addTab(DBGridEh1, side.summaryPage);
    PageControl1->addTab(DBGridEh2, side.detailPage);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(side.addCaption, this, &MoneyEntryList::AddClick);
    // Export and print click the toolbar buttons, so menu and toolbar cannot drift apart.
    PopupMenu1->addAction(u"导    出"_s, this, [this] { Button2->click(); });
    PopupMenu1->addAction(u"打    印"_s, this, [this] { Button3->click(); });
    PopupMenu1->addAction(u"查看明细"_s, this, &MoneyEntryList::DetailClick);
    kit::popupMenuOn(DBGridEh1, PopupMenu1);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(u"PopupMenu2"_s);
    PopupMenu2->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh2); });
    PopupMenu2->addAction(side.addCaption, this, &MoneyEntryList::AddClick);
    PopupMenu2->addAction(side.changeCaption2, this, &MoneyEntryList::ChangeClick);
    PopupMenu2->addAction(side.deleteCaption, this, &MoneyEntryList::DeleteClick);
    PopupMenu2->addAction(u"导    出"_s, this, [this] { Button2->click(); });
    PopupMenu2->addAction(u"打    印"_s, this, [this] { Button3->click(); });
    kit::popupMenuOn(DBGridEh2, PopupMenu2);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &MoneyEntryList::DetailClick);
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, &MoneyEntryList::ChangeClick);

    StatusBar1 = new QLabel(side.statusText, this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addLayout(filters);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(StatusBar1);
    resize(900, 560);
    U_Public::SetDBGrid(this);
    // Comes after both grids exist with their columns and sit under this window, since it is
    // handed the window alone and has to find them there; done() saves them the same way.
    grids::restoreGridLayouts(*this);

    connect(BitBtn1, &QPushButton::clicked, this, &MoneyEntryList::Query);
}

grids::DataGrid *MoneyEntryList::shownGrid() const
{
    // Relies on the order of the addTab calls: page 0 is the summary, page 1 the details.
    return PageControl1->currentIndex() == 0 ? DBGridEh1 : DBGridEh2;
}

void MoneyEntryList::loadCategories(const QStringList &names)
{
    // Read before clear(), which empties the combo, so that the operator's filter survives a
    // reload. A category that is no longer listed falls back to index 0, all categories.
    const QString chosen = AdvComboBox1->currentText();
    AdvComboBox1->clear();
    AdvComboBox1->addItem(all);
    AdvComboBox1->addItems(names);
    const int again = AdvComboBox1->findText(chosen);
    AdvComboBox1->setCurrentIndex(again < 0 ? 0 : again);
}

void MoneyEntryList::Query()
{
    const core::WaitCursor wait;
    // Index 0, or no selection at all, becomes an empty category; the caption of the first entry
    // never reaches the SQL as if it were a category name.
    const finance::EntryFilter filter{DateTimePicker1->date(), DateTimePicker2->date(),
                                      AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString()};
    U_Public::Select_SQL(finance::entrySummarySql(m_side, filter), *CDS_HZ);
    U_Public::Select_SQL(finance::entryDetailSql(m_side, filter), *CDS_Mx);
}

void MoneyEntryList::DetailClick()
{
    if (CDS_HZ->IsEmpty()) {
        return;
    }
    // The summary row's category becomes the filter, or all categories if the combo does not list
    // it. The query that follows narrows the summary page as well, not just the details the window
    // switches to.
    const int at = AdvComboBox1->findText(CDS_HZ->FieldByName(u"mc").asString());
    AdvComboBox1->setCurrentIndex(at < 0 ? 0 : at);
    Query();
    PageControl1->setCurrentIndex(1);
}

void MoneyEntryList::AddClick()
{
    // The new dialog gets no setChange call, so its id stays 0 and the entry is booked as new.
    MoneyEntryDialog entry(m_side, this);
    if (core::dialogs().exec(entry) != QDialog::Accepted) {
        return;
    }
    // Categories may have been edited from inside the dialog, so its list is taken over instead of
    // being loaded again.
    loadCategories(entry.categories());
    Query();
}

void MoneyEntryList::ChangeClick()
{
    // The right is checked first, so an operator without it is stopped whether or not there is a
    // row.
    if (!core::checkRight(6, m_side.changeRight) || CDS_Mx->IsEmpty()) {
        return;
    }
    // Kept in a local because Query() replaces the rows of CDS_Mx; the id then leads the cursor
    // back to the changed entry.
    const qint64 id = CDS_Mx->FieldByName(u"id").asInteger();
    MoneyEntryDialog entry(m_side, this);
    entry.setChange(id, CDS_Mx->FieldByName(u"mc").asString(), CDS_Mx->FieldByName(u"je").asCurrency(),
                    CDS_Mx->FieldByName(u"bz").asString(), CDS_Mx->FieldByName(u"Personnel_Name").asString(),
                    CDS_Mx->FieldByName(u"Settlement").asString(), CDS_Mx->FieldByName(u"rq").asString());
    if (core::dialogs().exec(entry) != QDialog::Accepted) {
        return;
    }
    loadCategories(entry.categories());
    Query();
    CDS_Mx->Locate({u"id"_s}, {id});
}

// The server deletes the entry and restates its account's balances; the log line follows only
// once it has. The summary keeps its figures until the next query.
void MoneyEntryList::DeleteClick()
{
    if (!core::checkRight(6, m_side.deleteRight) || CDS_Mx->IsEmpty()) {
        return;
    }
    if (!core::dialogs().ask(m_side.deleteQuestion, u"系统提示"_s)) {
        return;
    }
    const int id = int(CDS_Mx->FieldByName(u"id").asInteger());
    // On failure the row stays in the grid and nothing is logged.
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Money_FyZc(U_Public::Client_Database, U_Public::Result_Str, id);
        })) {
        return;
    }
    // The log text reads the current row, so it has to be built before Delete() takes that row
    // away.
    U_Public::InsertLog(
        m_side.deleteLogText(CDS_Mx->FieldByName(u"mc").asString(), CDS_Mx->FieldByName(u"je").asCurrency()));
    CDS_Mx->Delete();
}

void MoneyEntryList::done(int result)
{
    // Accepting, rejecting and closing a QDialog all pass through done(), so the column layouts
    // are saved however the window is left.
    grids::saveGridLayouts(*this);
    QDialog::done(result);
}
