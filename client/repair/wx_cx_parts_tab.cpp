/*
 * Runs a page that filters part lines and lists them in a grid. Picking from a list, Enter in a
 * box, the radio buttons and the query button all lead to QueryClick, which collects the widgets'
 * values through query(), turns them into SQL and loads CDS_Pj, the dataset behind the grid.
 * showBill takes the same path after filling in a bill number and dates, and currentBill and
 * currentPart read the row on which CDS_Pj stands.
 */
#include "repair/wx_cx_parts_tab.h"

#include "base/U_Public.h"
#include "base/row_reader.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "lookups/U_Public_lookups.h"
#include "repair/wx_cx_columns.h"
#include "repair/wx_cx_customer_picker.h"
#include "repair/wx_cx_service_tab.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace repair {

WxCxPartsTab::WxCxPartsTab(const WxCxLists &lists, WxCxCustomerPicker &picker, QWidget *parent) : WxCxTab(parent)
{
    setObjectName(u"TabSheet_Pj"_s);
    CDS_Pj.setObjectName(u"CDS_Pj"_s);
    const auto run = [this] { QueryClick(); };

    auto *row1 = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    // The range starts on the first of the current month: opened on 17 May, the page offers 1 to
    // 17 May.
    const DateBar dates = dateBar(this, row1, u"查询日期："_s, QDate(today.year(), today.month(), 1));
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    BitBtn_cx = dates.query;
    BitBtn_More = dates.presets;
    AdvComboBox_jbr = choiceList(this, u"AdvComboBox_jbr"_s, u"所有员工"_s, lists.staff, run);
    AdvComboBox_cx = choiceList(this, u"AdvComboBox_cx"_s, u"所有品牌"_s, lists.models, run);
    AdvComboBox_ck = choiceList(this, u"AdvComboBox_ck"_s, u"所有仓库"_s, lists.warehouses, run);
    for (QWidget *list : {static_cast<QWidget *>(AdvComboBox_jbr), static_cast<QWidget *>(AdvComboBox_cx)}) {
        // Enter repeats the query with the present choice, without a new entry having to be
        // picked.
        onEnter(list, run);
    }
    party = partyFilter(this, run);
    // The picker stores a copy of run, which captures this page, so the page must still exist
    // whenever the picker calls it.
    picker.attach(party.edit, party.kind, party.more, run);
    AdvEdit_cp = enterBox(this, u"AdvEdit_cp"_s, run);
    AdvEdit_djh = enterBox(this, u"AdvEdit_djh"_s, run, 120);
    AdvEdit_pj = enterBox(this, u"AdvEdit_pj"_s, run, 130);
    AdvEdit_pj->setToolTip(u"可以输入配件编码、名称、名称简码查询"_s);
    RadioButton1 = new QRadioButton(u"显示已结账配件"_s, this);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(u"显示已领料未结账配件"_s, this);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    for (QRadioButton *r : {RadioButton1, RadioButton2}) {
        // Radio buttons with the same parent exclude each other by default, so query() needs to
        // look only at the second one. The clicked signal comes from user action, not from
        // setChecked, so the default set above starts no query.
        connect(r, &QRadioButton::clicked, this, run);
    }
    connect(BitBtn_cx, &QPushButton::clicked, this, run);

    addLabelled(row1, u"经办人："_s, AdvComboBox_jbr);
    addLabelled(row1, u"品牌车型："_s, AdvComboBox_cx);
    addPartyFilter(row1, party);
    addLabelled(row1, u"仓库名称："_s, AdvComboBox_ck);
    row1->addStretch();
    auto *row2 = new QHBoxLayout;
    addLabelled(row2, u"车牌号码："_s, AdvEdit_cp);
    addLabelled(row2, u"维修单号："_s, AdvEdit_djh);
    addLabelled(row2, u"配件名称："_s, AdvEdit_pj);
    row2->addWidget(RadioButton1);
    row2->addWidget(RadioButton2);
    // dateBar has put only the dates into the first row; its two buttons find their place here.
    row2->addWidget(BitBtn_cx);
    row2->addWidget(BitBtn_More);
    row2->addStretch();

    DBGridEh_Pj = kit::grid(this, u"DBGridEh_Pj"_s, &CDS_Pj, partLineColumns());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addWidget(DBGridEh_Pj, 1);
}

// Takes a snapshot of the widgets at the moment of the call. The warehouse list feeds two fields:
// warehouse is empty on the first entry, and listedWarehouses holds what Get_Selectck returns for
// the same list.
PartLineQuery WxCxPartsTab::query() const
{
    PartLineQuery q;
    // Capital MM is the month in Qt's date formats; lower-case mm would mean minutes.
    q.from = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    q.to = DateTimePicker2->date().toString(u"yyyy-MM-dd"_s);
    q.drawnUnsettled = RadioButton2->isChecked();
    q.handler = chosenFilter(AdvComboBox_jbr);
    q.model = chosenFilter(AdvComboBox_cx);
    q.party = party.edit->text();
    q.plate = AdvEdit_cp->text();
    q.bill = AdvEdit_djh->text();
    q.part = AdvEdit_pj->text();
    q.warehouse = chosenFilter(AdvComboBox_ck);
    q.listedWarehouses = U_Public::Get_Selectck(AdvComboBox_ck);
    q.kind = party.chosenKind();
    return q;
}

void WxCxPartsTab::QueryClick()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(partLinesSql(query()), CDS_Pj);
}

// The widgets are set before QueryClick because it reads its conditions from them. The remaining
// filters keep their values and still apply to the result.
void WxCxPartsTab::showBill(const QString &id, QDate from, QDate to)
{
    AdvEdit_djh->setText(id);
    DateTimePicker1->setDate(from);
    DateTimePicker2->setDate(to);
    QueryClick();
}

std::optional<SettledRepairBill> WxCxPartsTab::currentBill()
{
    return billOfLine(CDS_Pj);
}

// Checks for an open dataset with at least one row before reading P_ID, so it can be called before
// the first query.
QString WxCxPartsTab::currentPart()
{
    return CDS_Pj.active() && !CDS_Pj.IsEmpty() ? rows::text(CDS_Pj, u"P_ID") : QString();
}

} // namespace repair
