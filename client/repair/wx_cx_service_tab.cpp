/*
 * Runs a page that filters service lines and lists them in a grid, and supplies billOfLine, which
 * turns the current row of a line dataset into a bill. User input leads to QueryClick, which
 * gathers the filters through query(), builds the SQL and loads CDS_Items, the dataset the grid
 * shows. showBill enters the same path from code, and currentBill reads back the row the operator
 * stands on.
 */
#include "repair/wx_cx_service_tab.h"

#include "base/U_Public.h"
#include "base/row_reader.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "repair/wx_cx_columns.h"
#include "repair/wx_cx_customer_picker.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace repair {

// Works on any dataset whose rows have id, Date_Time and DW_Name; the parts page passes its own
// lines. A closed or empty dataset gives nullopt, so callers must test the result.
std::optional<SettledRepairBill> billOfLine(ClientDataSet &lines)
{
    if (!lines.active() || lines.IsEmpty()) {
        return std::nullopt;
    }
    // The last member gets a default Currency because no amount is read from the line.
    return SettledRepairBill{rows::text(lines, u"id"), rows::text(lines, u"Date_Time"), rows::text(lines, u"DW_Name"),
                             Currency()};
}

WxCxServiceTab::WxCxServiceTab(const WxCxLists &lists, WxCxCustomerPicker &picker, QWidget *parent) : WxCxTab(parent)
{
    setObjectName(u"TabSheet_Items"_s);
    CDS_Items.setObjectName(u"CDS_Items"_s);
    const auto run = [this] { QueryClick(); };

    auto *row1 = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    const DateBar dates = dateBar(this, row1, u"查询日期："_s, QDate(today.year(), today.month(), 1));
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    BitBtn_cx = dates.query;
    BitBtn_More = dates.presets;
    AdvComboBox_wxyg = choiceList(this, u"AdvComboBox_wxyg"_s, u"所有员工"_s, lists.staff, run);
    AdvComboBox_cx = choiceList(this, u"AdvComboBox_cx"_s, u"所有品牌"_s, lists.models, run);
    party = partyFilter(this, run);
    // Has to follow partyFilter, which creates the three widgets passed here. The picker calls run
    // after a choice, and also on Enter in an empty box while its panel is closed.
    picker.attach(party.edit, party.kind, party.more, run);
    for (QWidget *list : {static_cast<QWidget *>(AdvComboBox_wxyg), static_cast<QWidget *>(AdvComboBox_cx)}) {
        // Enter only moves on to the counterparty box here, whereas picking an entry from either
        // list runs the query.
        onEnter(list, [this] { party.edit->setFocus(); });
    }
    AdvEdit_cp = enterBox(this, u"AdvEdit_cp"_s, run);
    AdvEdit_djh = enterBox(this, u"AdvEdit_djh"_s, run, 120);
    AdvEdit_xm = enterBox(this, u"AdvEdit_xm"_s, run, 130);
    AdvEdit_xm->setToolTip(u"可以输入维修项目编码、名称、名称简码查询"_s);
    connect(BitBtn_cx, &QPushButton::clicked, this, run);

    addLabelled(row1, u"维修员工："_s, AdvComboBox_wxyg);
    addLabelled(row1, u"品牌车型："_s, AdvComboBox_cx);
    addPartyFilter(row1, party);
    row1->addStretch();
    auto *row2 = new QHBoxLayout;
    addLabelled(row2, u"车牌号码："_s, AdvEdit_cp);
    addLabelled(row2, u"维修单号："_s, AdvEdit_djh);
    addLabelled(row2, u"维修项目："_s, AdvEdit_xm);
    // These two were created by dateBar along with the dates but left unplaced, so that they can
    // close the second row.
    row2->addWidget(BitBtn_cx);
    row2->addWidget(BitBtn_More);
    row2->addStretch();

    DBGridEh_Items = kit::grid(this, u"DBGridEh_Items"_s, &CDS_Items, serviceLineColumns());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addWidget(DBGridEh_Items, 1);
}

// The lists give an empty string on their first entry, and the boxes give their text as typed.
// Nothing is cached, so each call reflects the widgets as they are.
ServiceLineQuery WxCxServiceTab::query() const
{
    ServiceLineQuery q;
    q.from = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    q.to = DateTimePicker2->date().toString(u"yyyy-MM-dd"_s);
    q.mechanic = chosenFilter(AdvComboBox_wxyg);
    q.model = chosenFilter(AdvComboBox_cx);
    q.party = party.edit->text();
    q.plate = AdvEdit_cp->text();
    q.bill = AdvEdit_djh->text();
    q.item = AdvEdit_xm->text();
    q.kind = party.chosenKind();
    return q;
}

void WxCxServiceTab::QueryClick()
{
    // A scoped object: the wait cursor lasts until the function returns, covering both the
    // building of the SQL and the load.
    const core::WaitCursor wait;
    U_Public::Select_SQL(serviceLinesSql(query()), CDS_Items);
}

// Setting the text and dates from code does not trigger run, so the single QueryClick at the end
// sees all three new values together. Other filters stay as the operator left them.
void WxCxServiceTab::showBill(const QString &id, QDate from, QDate to)
{
    AdvEdit_djh->setText(id);
    DateTimePicker1->setDate(from);
    DateTimePicker2->setDate(to);
    QueryClick();
}

std::optional<SettledRepairBill> WxCxServiceTab::currentBill()
{
    return billOfLine(CDS_Items);
}

} // namespace repair
