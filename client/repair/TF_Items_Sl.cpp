/*
 * Collects the fees of one service line and the staff who share its commission. The opener fills
 * the dialog with setItem(), setLine() and tick(), runs it, and takes the result from entry().
 * Price, quantity, rate and total live in the edit boxes themselves: typing one of the first three
 * recalculates the total, typing the total recalculates the price. The staff live in CDS_Ygtc, a
 * dataset built in memory, whose filter, order and current record are shared by the grid, the
 * filter box, the cell editor and entry(). Changes there stay in memory.
 */
#include "repair/TF_Items_Sl.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_settings.h"
#include "repair/line_cell_editor.h"
#include "repair/repair_lines.h"
#include "repair/repair_queries.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QLineEdit *edit(QWidget *parent, const QString &name, const QString &text)
{
    // The text goes in through the constructor, before any signal is connected, so the starting
    // values set off no calculation.
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(name);
    return e;
}

QLabel *value(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(140);
    return l;
}

// The names must match those used in the grid columns, the filter and entry(). ygid, mcjm and bz
// are not visible in the grid, yet the filter searches them and entry() hands them on.
QList<FieldDef> staffFields()
{
    return {{u"ygid"_s, FieldType::String, 50},
            {u"ygmc"_s, FieldType::String, 50},
            {u"tcje"_s, FieldType::Currency},
            {u"mcjm"_s, FieldType::String, 20},
            {u"bz"_s, FieldType::String, 50},
            {u"R_Expense"_s, FieldType::Currency},
            {u"R_FetchMoney"_s, FieldType::Currency},
            {u"R_BZ"_s, FieldType::String, 100},
            {u"ID"_s, FieldType::Integer},
            {u"zt"_s, FieldType::Boolean},
            {u"tczt"_s, FieldType::String, 20},
            {u"tcbl"_s, FieldType::Float}};
}

} // namespace

TF_Items_Sl::TF_Items_Sl(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Items_Sl"_s);
    setWindowTitle(u"输入费用"_s);

    auto *item = new QGroupBox(u"服务信息"_s, this);
    Label2 = value(item, u"Label2"_s);
    Label4 = value(item, u"Label4"_s);
    Label6 = value(item, u"Label6"_s);
    Label8 = value(item, u"Label8"_s);
    Label10 = value(item, u"Label10"_s);
    auto *itemRows = new QGridLayout(item);
    itemRows->addWidget(new QLabel(u"服务编号："_s, item), 0, 0);
    itemRows->addWidget(Label2, 0, 1);
    itemRows->addWidget(new QLabel(u"服务名称："_s, item), 0, 2);
    itemRows->addWidget(Label4, 0, 3);
    itemRows->addWidget(new QLabel(u"服务单价："_s, item), 1, 0);
    itemRows->addWidget(Label6, 1, 1);
    itemRows->addWidget(new QLabel(u"提成金额："_s, item), 1, 2);
    itemRows->addWidget(Label8, 1, 3);
    itemRows->addWidget(new QLabel(u"备注信息："_s, item), 2, 0);
    itemRows->addWidget(Label10, 2, 1, 1, 3);

    const int d = U_Public::htxsw;
    auto *fees = new QGroupBox(u"服务费用"_s, this);
    AdvEdit_dj = edit(fees, u"AdvEdit_dj"_s, Currency().toString(d));
    // Quantity and rate start at 1, the neutral factor, so a dialog without setLine() needs only a
    // price.
    AdvEdit_sl = edit(fees, u"AdvEdit_sl"_s, u"1.000"_s);
    AdvEdit_zje = edit(fees, u"AdvEdit_zje"_s, Currency().toString(d));
    AdvEdit_dzl = edit(fees, u"AdvEdit_dzl"_s, u"1.000"_s);
    AdvEdit_bz = edit(fees, u"AdvEdit_bz"_s, QString());
    // textEdited fires for typing only, not for setText(). That keeps amountsTyped() and
    // totalTyped(), which write into each other's boxes, from calling each other; with textChanged
    // they would loop or overwrite what is being typed.
    for (QLineEdit *e : {AdvEdit_dj, AdvEdit_sl, AdvEdit_dzl}) {
        connect(e, &QLineEdit::textEdited, this, [this] { amountsTyped(); });
    }
    connect(AdvEdit_zje, &QLineEdit::textEdited, this, [this] { totalTyped(); });
    connect(AdvEdit_bz, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
    auto *feeRows = new QGridLayout(fees);
    feeRows->addWidget(new QLabel(u"收费单价："_s, fees), 0, 0);
    feeRows->addWidget(AdvEdit_dj, 0, 1);
    feeRows->addWidget(new QLabel(u"数量/次数："_s, fees), 0, 2);
    feeRows->addWidget(AdvEdit_sl, 0, 3);
    feeRows->addWidget(new QLabel(u"费用总额："_s, fees), 1, 0);
    feeRows->addWidget(AdvEdit_zje, 1, 1);
    feeRows->addWidget(new QLabel(u"折扣率："_s, fees), 1, 2);
    feeRows->addWidget(AdvEdit_dzl, 1, 3);
    feeRows->addWidget(new QLabel(u"备     注："_s, fees), 2, 0);
    feeRows->addWidget(AdvEdit_bz, 2, 1, 1, 3);

    GroupBox3 = new QGroupBox(u"服务员工(在下列表格选择服务员工，并输入提成金额)"_s, this);
    GroupBox3->setObjectName(u"GroupBox3"_s);
    Edit_cx = edit(GroupBox3, u"Edit_cx"_s, QString());
    connect(Edit_cx, &QLineEdit::textChanged, this, [this] { filterTyped(); });
    CDS_Ygtc = new ClientDataSet(this);
    CDS_Ygtc->setObjectName(u"CDS_Ygtc"_s);
    CDS_Ygtc->createDataSet(staffFields());
    grids::GridColumn amount = kit::moneyColumn(u"tcje"_s, u"提成金额"_s);
    DBGridEh1 =
        kit::grid(GroupBox3, u"DBGridEh1"_s, CDS_Ygtc,
                  {kit::textColumn(u"zt"_s, u"选中"_s, 40), kit::hidden(kit::textColumn(u"ygid"_s, u"员工编号"_s)),
                   kit::textColumn(u"ygmc"_s, u"员工姓名"_s, 100), kit::textColumn(u"tczt"_s, u"提成方式"_s, 90),
                   amount, kit::unsummed(kit::quantityColumn(u"tcbl"_s, u"提成比例%"_s))},
                  1);
    // Only amount, percentage and kind accept input, and the kind is picked from two fixed texts.
    // The editor does not write the dataset itself but hands row, field and text to staffEdited().
    DBGridEh1->setItemDelegate(new repair::LineCellEditor(
        DBGridEh1, [](const QString &field) { return field == u"tcje"_s || field == u"tcbl"_s || field == u"tczt"_s; },
        [this](int row, const QString &field, const QString &text) { staffEdited(row, field, text); },
        {{u"tczt"_s, {QString::fromUtf16(repair::fixedAmount), QString::fromUtf16(repair::percentage)}}}));
    // A delegate set for a column takes precedence over the grid's own, so column 0 draws a tick
    // instead of text. The click handler below tests for column 0 too: zt must stay the first
    // column, or both have to change.
    DBGridEh1->setItemDelegateForColumn(0, new grids::TickCell(DBGridEh1));
    connect(DBGridEh1, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == 0) {
            toggleRow(index.row());
        }
    });
    // Enter after typing a filter moves on to the list, so staff can be found without the mouse.
    // setFocus is overloaded, hence the explicit choice of the version without arguments.
    connect(Edit_cx, &QLineEdit::returnPressed, DBGridEh1, qOverload<>(&QWidget::setFocus));
    auto *staffLayout = new QVBoxLayout(GroupBox3);
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(u"输入查询条件："_s, GroupBox3));
    filterRow->addWidget(Edit_cx, 1);
    staffLayout->addLayout(filterRow);
    staffLayout->addWidget(DBGridEh1, 1);

    const kit::ToolRow buttons =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", {}, [this] { reject(); }},
                                });
    Button1 = buttons.buttons[0];
    Button2 = buttons.buttons[1];
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addLayout(buttons.layout);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(item);
    layout->addWidget(fees);
    layout->addWidget(GroupBox3, 1);
    layout->addLayout(buttonRow);
    resize(560, 560);

    ClientDataSet staff;
    // The staff are copied into CDS_Ygtc because the tick, amount, kind and percentage are not
    // part of what is copied from the query. Each member starts unticked with a fixed amount of 0.
    // If the read fails, the list stays empty and the fees can still be entered.
    if (U_Public::Select_SQL(repair::staffSql(), staff)) {
        for (staff.First(); !staff.Eof(); staff.Next()) {
            CDS_Ygtc->Append();
            for (const QString &f : {u"ygid"_s, u"ygmc"_s, u"mcjm"_s, u"bz"_s}) {
                CDS_Ygtc->FieldByName(f).setString(staff.FieldByName(f).asString());
            }
            CDS_Ygtc->FieldByName(u"tcje").setCurrency(Currency());
            CDS_Ygtc->FieldByName(u"ID").setInteger(0);
            CDS_Ygtc->FieldByName(u"zt").setBoolean(false);
            CDS_Ygtc->FieldByName(u"tczt").setString(QString::fromUtf16(repair::fixedAmount));
            CDS_Ygtc->FieldByName(u"tcbl").setFloat(0);
            CDS_Ygtc->Post();
        }
        CDS_Ygtc->First();
    }
    U_Public::SetDBGrid(this);
}

void TF_Items_Sl::setItem(const repair::ServiceItemInfo &item)
{
    Label2->setText(item.code);
    Label4->setText(item.name);
    // List price and commission show two decimals whatever U_Public::htxsw says; that setting
    // governs the price and total boxes.
    Label6->setText(item.listPrice.toString(2) + u"元"_s);
    Label8->setText(item.commission.toString(2) + u"元"_s);
    Label10->setText(item.remark);
}

void TF_Items_Sl::setLine(Currency price, double quantity, double rate, const QString &remark)
{
    AdvEdit_dj->setText(price.toString(U_Public::htxsw));
    AdvEdit_sl->setText(QString::number(quantity, 'f', 3));
    AdvEdit_dzl->setText(QString::number(rate, 'f', 3));
    AdvEdit_bz->setText(remark);
    // setText() does not emit textEdited, so the total has to be worked out here by hand.
    amountsTyped();
}

bool TF_Items_Sl::tick(const repair::StaffShare &share)
{
    // Locate has to see the whole list, so a member hidden by the typed filter can be ticked too.
    CDS_Ygtc->setFilter({});
    if (!CDS_Ygtc->Locate({u"ygid"_s}, {share.staffId})) {
        return false;
    }
    CDS_Ygtc->Edit();
    CDS_Ygtc->FieldByName(u"zt").setBoolean(true);
    CDS_Ygtc->FieldByName(u"tcje").setCurrency(share.amount);
    CDS_Ygtc->FieldByName(u"tczt").setString(share.kind);
    CDS_Ygtc->FieldByName(u"tcbl").setFloat(share.rate);
    CDS_Ygtc->Post();
    // Puts the typed filter back once the row is posted.
    filterTyped();
    return true;
}

void TF_Items_Sl::lockPrices()
{
    // The quantity stays open, and the total still follows it: a disabled box refuses typing but
    // takes setText().
    for (QLineEdit *e : {AdvEdit_dj, AdvEdit_dzl, AdvEdit_zje}) {
        e->setEnabled(false);
    }
}

double TF_Items_Sl::number(const QLineEdit *e) const
{
    return e->text().trimmed().toDouble();
}

void TF_Items_Sl::amountsTyped()
{
    // A price that does not parse, such as an empty box halfway through typing, counts as 0
    // instead of leaving the old total standing.
    const Currency price = Currency::parse(AdvEdit_dj->text().trimmed()).value_or(Currency());
    AdvEdit_zje->setText(repair::lineTotal(price, number(AdvEdit_sl), number(AdvEdit_dzl)).toString(U_Public::htxsw));
}

void TF_Items_Sl::totalTyped()
{
    const double quantity = number(AdvEdit_sl);
    const double rate = number(AdvEdit_dzl);
    const double total = number(AdvEdit_zje);
    // Works back from the total: 180 for quantity 2 at rate 0.9 gives 180 / 2 / 0.9 = 100. With
    // quantity or rate 0 there is nothing to divide by, and the price becomes 0.
    const double price = quantity != 0 && rate != 0 ? total / quantity / rate : 0;
    AdvEdit_dj->setText(Currency::fromDouble(price).value_or(Currency()).toString(U_Public::htxsw));
}

void TF_Items_Sl::filterTyped()
{
    const QString typed = Edit_cx->text();
    if (typed.isEmpty()) {
        CDS_Ygtc->setFilter({});
        return;
    }
    // The column positions are looked up once here, not for every row. The filter keeps its own
    // copies of them and of the text, because it goes on running after this method has returned.
    const QList<int> columns = {CDS_Ygtc->FieldByName(u"ygid").index(), CDS_Ygtc->FieldByName(u"ygmc").index(),
                                CDS_Ygtc->FieldByName(u"mcjm").index(), CDS_Ygtc->FieldByName(u"bz").index()};
    CDS_Ygtc->setFilter([typed, columns](const DataPacket &rows, int row) {
        // One hit in any of the four fields keeps the row, whatever the case of the letters.
        for (int c : columns) {
            if (rows.text(row, c).contains(typed, Qt::CaseInsensitive)) {
                return true;
            }
        }
        return false;
    });
}

void TF_Items_Sl::toggleRow(int row)
{
    // A row outside the current records, such as the -1 of an invalid index, changes nothing.
    if (row < 0 || row >= CDS_Ygtc->RecordCount()) {
        return;
    }
    // Grid rows count from 0 and record numbers from 1, so row 0 is record 1. Rows are counted in
    // the shown order, under the current filter and sorting.
    CDS_Ygtc->setRecNo(row + 1);
    CDS_Ygtc->Edit();
    CDS_Ygtc->FieldByName(u"zt").setBoolean(!CDS_Ygtc->FieldByName(u"zt").asBoolean());
    CDS_Ygtc->Post();
}

void TF_Items_Sl::staffEdited(int row, const QString &field, const QString &text)
{
    if (row < 0 || row >= CDS_Ygtc->RecordCount()) {
        return;
    }
    CDS_Ygtc->setRecNo(row + 1);
    CDS_Ygtc->Edit();
    // The kind is stored as it is and leaves the order alone; only an edited number sorts the
    // list. Changing kind, amount or percentage does not recalculate the other two.
    if (field == u"tczt"_s) {
        CDS_Ygtc->FieldByName(field).setString(text);
        CDS_Ygtc->Post();
        return;
    }
    if (field == u"tcje"_s) {
        // Text that is no amount is stored as 0, and so is an unreadable percentage below.
        CDS_Ygtc->FieldByName(field).setCurrency(Currency::parse(text.trimmed()).value_or(Currency()));
    } else {
        CDS_Ygtc->FieldByName(field).setFloat(text.trimmed().toDouble());
    }
    CDS_Ygtc->Post();
    // Sorting comes after Post, when the new value is in the row. The edited member may move, so
    // the row number passed in must not be used beyond this point.
    CDS_Ygtc->setIndex({{field, true}});
}

repair::ServiceLineEntry TF_Items_Sl::entry()
{
    repair::ServiceLineEntry e;
    e.price = Currency::parse(AdvEdit_dj->text().trimmed()).value_or(Currency());
    // The quantity takes a detour through Currency and so comes out with no more decimals than
    // that type holds; a value it cannot hold becomes 0. The rate is passed on as typed.
    e.quantity = Currency::fromDouble(number(AdvEdit_sl)).value_or(Currency()).toDouble();
    e.rate = number(AdvEdit_dzl);
    e.remark = AdvEdit_bz->text();
    // Every ticked row counts, also one the last filter hides: its commission is not lost. The
    // list is read in its shown order (highest commission first after an edit).
    ClientDataSet &staff = *CDS_Ygtc;
    // Also leaves the loop's current record on the last member, not on the one selected before.
    staff.setFilter({});
    for (staff.First(); !staff.Eof(); staff.Next()) {
        // A ticked row without a staff number is left out, as the share could not be matched to
        // anyone by tick() later.
        if (!staff.FieldByName(u"zt").asBoolean() || staff.FieldByName(u"ygid").asString().isEmpty()) {
            continue;
        }
        repair::StaffShare s;
        s.staffId = staff.FieldByName(u"ygid").asString();
        s.staffName = staff.FieldByName(u"ygmc").asString();
        s.code = staff.FieldByName(u"mcjm").asString();
        s.remark = staff.FieldByName(u"bz").asString();
        s.amount = staff.FieldByName(u"tcje").asCurrency();
        s.kind = staff.FieldByName(u"tczt").asString();
        s.rate = staff.FieldByName(u"tcbl").asFloat();
        e.staff << s;
    }
    // The loop needed the whole list; the grid now goes back to what the filter box says.
    filterTyped();
    return e;
}

void TF_Items_Sl::Button1Click()
{
    // An empty text means that the rate is accepted. Otherwise the reason is shown and the dialog
    // stays open with the focus on the rate, so accept() is reached only with a rate that passed.
    // F5, the button and Enter in the remark box all come through here.
    const QString refusal = repair::rateRefusal(number(AdvEdit_dzl));
    if (!refusal.isEmpty()) {
        core::dialogs().inform(refusal);
        AdvEdit_dzl->setFocus();
        return;
    }
    accept();
}
