/*
 * Runs the settled-bill page: the filter widgets are gathered into a BillQuery, its SQL fills
 * CDS_Wxd, and a click on a bill row loads that bill's service and part lines into two further
 * data sets. The current row of CDS_Wxd is the shared state: the detail loading and both accessors
 * for the current bill read from it, after hasRow has confirmed there is one. A new query replaces
 * the bills but leaves the detail sets to LoadDetail.
 */
#include "repair/wx_cx_bill_tab.h"

#include "base/U_Public.h"
#include "base/row_reader.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "repair/wx_cx_columns.h"
#include "repair/wx_cx_customer_picker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace repair {

WxCxBillTab::WxCxBillTab(const WxCxLists &lists, WxCxCustomerPicker &picker, QWidget *parent) : WxCxTab(parent)
{
    setObjectName(u"TabSheet_Wxd"_s);
    CDS_Wxd.setObjectName(u"CDS_Wxd"_s);
    CDS_Wxd_Wx.setObjectName(u"CDS_Wxd_Wx"_s);
    CDS_Wxd_pj.setObjectName(u"CDS_Wxd_pj"_s);
    // One handler for the button, the checkbox, the lists and the text boxes, so each way of
    // starting a search takes the same path. It captures `this` and reads the widgets when it
    // runs, which allows it to be handed out before they all exist.
    const auto run = [this] { QueryClick(); };

    auto *row1 = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    // The range starts on the first of the current month: opened on 17 May, the page begins at 1
    // May.
    const DateBar dates = dateBar(this, row1, u"查询日期："_s, QDate(today.year(), today.month(), 1));
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    BitBtn_cx = dates.query;
    BitBtn_More = dates.presets;
    AdvComboBox_jbr = choiceList(this, u"AdvComboBox_jbr"_s, u"所有员工"_s, lists.staff, run);
    AdvComboBox_cx = choiceList(this, u"AdvComboBox_cx"_s, u"所有品牌"_s, lists.models, run);
    AdvComboBox_wxlb = choiceList(this, u"AdvComboBox_wxlb"_s, u"所有类别"_s, lists.repairKinds, run);
    party = partyFilter(this, run);
    // The picker needs the widgets partyFilter has just made, so this must come after it.
    picker.attach(party.edit, party.kind, party.more, run);
    // Enter in one of these lists moves the focus on to the customer box. The casts give the
    // braced list a single element type.
    for (QWidget *list : {static_cast<QWidget *>(AdvComboBox_jbr), static_cast<QWidget *>(AdvComboBox_cx),
                          static_cast<QWidget *>(AdvComboBox_wxlb), static_cast<QWidget *>(party.kind)}) {
        onEnter(list, [this] { party.edit->setFocus(); });
    }
    AdvEdit_cp = enterBox(this, u"AdvEdit_cp"_s, run);
    AdvEdit_qt = enterBox(this, u"AdvEdit_qt"_s, run, 130);
    CheckBox_qk = new QCheckBox(u"显示所有欠款单据"_s, this);
    CheckBox_qk->setObjectName(u"CheckBox_qk"_s);
    connect(CheckBox_qk, &QCheckBox::clicked, this, run);
    connect(BitBtn_cx, &QPushButton::clicked, this, run);

    addLabelled(row1, u"经办人："_s, AdvComboBox_jbr);
    addLabelled(row1, u"品牌车型："_s, AdvComboBox_cx);
    addLabelled(row1, u"维修类别："_s, AdvComboBox_wxlb);
    row1->addStretch();
    auto *row2 = new QHBoxLayout;
    addPartyFilter(row2, party);
    addLabelled(row2, u"车牌号码："_s, AdvEdit_cp);
    addLabelled(row2, u"其它查询："_s, AdvEdit_qt);
    row2->addWidget(CheckBox_qk);
    row2->addWidget(BitBtn_cx);
    row2->addWidget(BitBtn_More);
    row2->addStretch();

    DBGridEh_Wxd = kit::grid(this, u"DBGridEh_Wxd"_s, &CDS_Wxd, billColumns());
    // Qt emits clicked for the mouse, so moving through the bills with the arrow keys does not by
    // itself fetch details.
    connect(DBGridEh_Wxd, &QAbstractItemView::clicked, this, &WxCxBillTab::LoadDetail);
    PageControl_Mx = new QTabWidget(this);
    PageControl_Mx->setObjectName(u"PageControl_Mx"_s);
    // The detail grids are created with the tab widget as parent, then become its pages.
    DBGridEh_Wxd_Wx = kit::grid(PageControl_Mx, u"DBGridEh_Wxd_Wx"_s, &CDS_Wxd_Wx, serviceDetailColumns());
    DBGridEh_Wxd_pj = kit::grid(PageControl_Mx, u"DBGridEh_Wxd_pj"_s, &CDS_Wxd_pj, partDetailColumns());
    PageControl_Mx->addTab(DBGridEh_Wxd_Wx, u"维修项目"_s);
    PageControl_Mx->addTab(DBGridEh_Wxd_pj, u"配件项目"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(row1);
    layout->addLayout(row2);
    // Spare height is shared 3 to 2: of 500 pixels, the bills get 300 and the details 200.
    layout->addWidget(DBGridEh_Wxd, 3);
    layout->addWidget(PageControl_Mx, 2);
}

BillQuery WxCxBillTab::query() const
{
    BillQuery q;
    // Dates go as year-month-day text, independent of the user's locale. The free-text fields
    // below are passed on as typed, without trimming.
    q.from = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    q.to = DateTimePicker2->date().toString(u"yyyy-MM-dd"_s);
    q.debtsOnly = CheckBox_qk->isChecked();
    q.party = party.edit->text();
    q.plate = AdvEdit_cp->text();
    q.other = AdvEdit_qt->text();
    q.handler = chosenFilter(AdvComboBox_jbr);
    q.model = chosenFilter(AdvComboBox_cx);
    q.repairKind = chosenFilter(AdvComboBox_wxlb);
    q.kind = party.chosenKind();
    return q;
}

void WxCxBillTab::QueryClick()
{
    // The wait cursor lasts as long as this object, so it ends with the function on any way out.
    const core::WaitCursor wait;
    U_Public::Select_SQL(billsSql(query()), CDS_Wxd);
}

bool WxCxBillTab::hasRow() const
{
    // The order matters: IsEmpty is asked just of an open data set, and before the first query
    // CDS_Wxd may still be closed.
    return CDS_Wxd.active() && !CDS_Wxd.IsEmpty();
}

void WxCxBillTab::LoadDetail()
{
    // Closing both sets clears the lines of an earlier bill, which would otherwise stay on show
    // with no bill to belong to.
    if (!hasRow()) {
        CDS_Wxd_Wx.close();
        CDS_Wxd_pj.close();
        return;
    }
    const core::WaitCursor wait;
    const QString id = rows::text(CDS_Wxd, u"id");
    U_Public::Select_SQL(billServiceLinesSql(id), CDS_Wxd_Wx);
    U_Public::Select_SQL(billPartLinesSql(id), CDS_Wxd_pj);
}

// The values are copied out of the row, so the result stays valid when a later query replaces the
// bills.
std::optional<SettledRepairBill> WxCxBillTab::currentBill()
{
    if (!hasRow()) {
        return std::nullopt;
    }
    return SettledRepairBill{rows::text(CDS_Wxd, u"id"), rows::text(CDS_Wxd, u"Date_Time"),
                             rows::text(CDS_Wxd, u"C_Name"), rows::money(CDS_Wxd, u"YS_je")};
}

// Takes the fields from the row as last queried and does not ask the server again. Some of them,
// such as C_id, Tel and KhHyZt, have no grid column, so the bill query has to return them all the
// same.
std::optional<EditedCopySource> WxCxBillTab::currentCopySource()
{
    if (!hasRow()) {
        return std::nullopt;
    }
    EditedCopySource s;
    s.id = rows::text(CDS_Wxd, u"id");
    s.KhHyZt = int(rows::integer(CDS_Wxd, u"KhHyZt"));
    s.C_id = rows::text(CDS_Wxd, u"C_id");
    s.C_Name = rows::text(CDS_Wxd, u"C_Name");
    s.Tel = rows::text(CDS_Wxd, u"Tel");
    s.CarNO = rows::text(CDS_Wxd, u"CarNO");
    s.wxlb = rows::text(CDS_Wxd, u"wxlb");
    s.cjh = rows::text(CDS_Wxd, u"cjh");
    s.CType = rows::text(CDS_Wxd, u"CType");
    s.gzms = rows::text(CDS_Wxd, u"gzms");
    s.Date_Time = rows::text(CDS_Wxd, u"Date_Time");
    s.Settlement = rows::text(CDS_Wxd, u"Settlement");
    s.Personnel_Name = rows::text(CDS_Wxd, u"Personnel_Name");
    s.bz = rows::text(CDS_Wxd, u"bz");
    s.Other_je = rows::money(CDS_Wxd, u"Other_je");
    s.Begin_Date_Time = rows::text(CDS_Wxd, u"Begin_Date_Time");
    s.End_Date_Time = rows::text(CDS_Wxd, u"End_Date_Time");
    return s;
}

} // namespace repair
