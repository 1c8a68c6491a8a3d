// The repair query offscreen through the real proxy, on both backends, over bills settled by
// Save_Wxd: the filters of the three first pages, the bill detail, the quick picker, cost and
// profit under the repair right, cross navigation, reverse settlement from a line, the purchase
// records of a part and the way in from the repair hub.
#include "base/U_Public.h"
#include "dataset_rows.h"
#include "grid_clicks.h"
#include "grids/data_grid.h"
#include "pickers/TF_wx_fjz.h"
#include "repair/TF_Spjhjl.h"
#include "repair/TF_wx_cx.h"
#include "repair/wx_cx_bill_tab.h"
#include "repair/wx_cx_customer_picker.h"
#include "repair/wx_cx_parts_tab.h"
#include "repair/wx_cx_service_tab.h"
#include "repair_query_fixture.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_wx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives each test its own repair query screen on top of the fixture's bills. The tests set the
// filters of a page, call its query and compare the rows, mostly by the short bill names that
// names() gives.
class RepairQueryScreen : public RepairQueryFixture
{
protected:
    void SetUp() override
    {
        RepairQueryFixture::SetUp();
        // A skip or a fatal failure in the base only returns from the base's own SetUp, so it has
        // to be checked here; otherwise the screen would be built on a workshop that was not set
        // up.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        screen = std::make_unique<TF_wx_cx>();
        screen->resize(1366, 700);
        screen->show();
    }
    void TearDown() override
    {
        // The screen goes first, so that it does not outlive what the base class takes down.
        screen.reset();
        RepairQueryFixture::TearDown();
    }
    // The names B1 … B4 / L1 of the listed bill numbers, in the list's order.
    QStringList names(ClientDataSet &rows)
    {
        QStringList out;
        for (const QString &number : datasetRows(rows, {u"id"_s})) {
            out << bill.key(number, number);
        }
        return out;
    }
    static void december(repair::WxCxTab &page)
    {
        page.fromDate()->setDate(QDate(2026, 12, 1));
        page.toDate()->setDate(QDate(2026, 12, 31));
    }
    // Only selects the entry, without emitting activated; the tests run the query themselves. A
    // text that is not in the list gives index -1, which leaves the box with nothing selected.
    static void choose(QComboBox *list, const QString &text) { list->setCurrentIndex(list->findText(text)); }

    std::unique_ptr<TF_wx_cx> screen;
};

// One filter setting and the bills it should leave, in list order. The setter works on controls
// that the loop has just reset, so a case names only what differs from the defaults.
struct FilterCase
{
    const char *what;
    std::function<void(TF_wx_cx &)> set;
    QStringList listed;
};

TEST_F(RepairQueryScreen, billFilters)
{
    repair::WxCxBillTab &tab = *screen->billTab;
    // The cases are built inside the test because some setters read a bill number that is known
    // only at run time, through the captured this.
    const FilterCase cases[] = {
        {"December, newest first", [](TF_wx_cx &) {}, {u"B4"_s, u"B2"_s, u"B5"_s, u"B1"_s}},
        // The debts of any date; B4 owes nothing once its prepayment deduction counts.
        {"debts only", [](TF_wx_cx &s) { s.billTab->CheckBox_qk->setChecked(true); }, {u"B2"_s, u"B3"_s}},
        {"exact customer name", [](TF_wx_cx &s) { s.billTab->party.edit->setText(u"张三"_s); }, {u"B4"_s, u"B1"_s}},
        {"a partial name finds nothing", [](TF_wx_cx &s) { s.billTab->party.edit->setText(u"张"_s); }, {}},
        {"members", [](TF_wx_cx &s) { s.billTab->party.kind->setCurrentIndex(2); }, {u"B5"_s}},
        {"customers", [](TF_wx_cx &s) { s.billTab->party.kind->setCurrentIndex(1); }, {u"B4"_s, u"B2"_s, u"B1"_s}},
        {"plate contains, trimmed", [](TF_wx_cx &s) { s.billTab->AdvEdit_cp->setText(u" 赣B2 "_s); }, {u"B2"_s}},
        {"a plate pattern is text", [](TF_wx_cx &s) { s.billTab->AdvEdit_cp->setText(u"赣%0"_s); }, {}},
        {"other search in the vehicle number",
         [](TF_wx_cx &s) { s.billTab->AdvEdit_qt->setText(u"VIN000"_s); },
         {u"B4"_s, u"B2"_s, u"B5"_s, u"B1"_s}},
        {"other search in the bill number",
         [this](TF_wx_cx &s) { s.billTab->AdvEdit_qt->setText(bill[u"B2"_s]); },
         {u"B2"_s}},
        {"a quote in a name stays text", [](TF_wx_cx &s) { s.billTab->party.edit->setText(u"张三' OR '1'='1"_s); }, {}},
        {"handler",
         [](TF_wx_cx &s) { choose(s.billTab->AdvComboBox_jbr, u"陈刚"_s); },
         {u"B4"_s, u"B2"_s, u"B5"_s, u"B1"_s}},
        {"handler nobody", [](TF_wx_cx &s) { choose(s.billTab->AdvComboBox_jbr, u"王工"_s); }, {}},
    };
    // Every control is put back before the setter runs, as a filter left from the case before
    // would narrow the next one. The dates are reset too, although the debts case must list B3,
    // which the December list does not have.
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.what);
        tab.CheckBox_qk->setChecked(false);
        tab.party.edit->clear();
        tab.party.kind->setCurrentIndex(0);
        tab.AdvEdit_cp->clear();
        tab.AdvEdit_qt->clear();
        tab.AdvComboBox_jbr->setCurrentIndex(0);
        december(tab);
        c.set(*screen);
        tab.QueryClick();
        EXPECT_EQ(names(tab.CDS_Wxd), c.listed) << shownTexts();
    }
    // The last case left a handler selected that matches no bill, so it is cleared before the
    // debts are read again. The rows are B2 with 50 and B3 with 90, both under the customer type.
    tab.AdvComboBox_jbr->setCurrentIndex(0);
    tab.CheckBox_qk->setChecked(true);
    tab.QueryClick();
    EXPECT_EQ(datasetRows(tab.CDS_Wxd, {u"qk"_s, u"khlx"_s}), (QStringList{u"50 客户"_s, u"90 客户"_s}));
}

TEST_F(RepairQueryScreen, theDetailFollowsClicksWithAbsoluteAmounts)
{
    repair::WxCxBillTab &tab = *screen->billTab;
    december(tab);
    tab.QueryClick();
    // The clicks below go by row number, so the order is asserted first: row 3 is B1 and row 1 is
    // B2.
    ASSERT_EQ(names(tab.CDS_Wxd), (QStringList{u"B4"_s, u"B2"_s, u"B5"_s, u"B1"_s}));
    test_support::clickCell(*tab.DBGridEh_Wxd, 3, u"单据号"_s);
    EXPECT_EQ(datasetRows(tab.CDS_Wxd_Wx, {u"P_ID"_s, u"R_Name"_s, u"sl"_s, u"zje"_s}),
              QStringList{u"R1 更换机油 1 60"_s});
    // The temporary part has neither type nor brand. Empty cells still take their separator, which
    // is why three spaces stand between its name and the quantity.
    EXPECT_EQ(datasetRows(tab.CDS_Wxd_pj, {u"P_ID"_s, u"P_Name"_s, u"P_Type"_s, u"P_Brand"_s, u"sl"_s, u"zje"_s}),
              (QStringList{u"P1 机油滤芯 W712 曼牌 1 40"_s, u"临时配件 名称临时配件   2 30"_s}));
    // The keyboard moves the row, not the detail.
    tab.CDS_Wxd.First();
    EXPECT_EQ(datasetRows(tab.CDS_Wxd_Wx, {u"R_Name"_s}), QStringList{u"更换机油"_s});
    test_support::clickCell(*tab.DBGridEh_Wxd, 1, u"单据号"_s);
    EXPECT_EQ(datasetRows(tab.CDS_Wxd_Wx, {u"R_Name"_s}), QStringList{u"四轮定位"_s});
    test_support::screenshot(*screen, u"TF_wx_cx_bills"_s);
}

TEST_F(RepairQueryScreen, serviceLineFilters)
{
    repair::WxCxServiceTab &tab = *screen->serviceTab;
    const FilterCase cases[] = {
        {"December", [](TF_wx_cx &) {}, {u"B4"_s, u"B2"_s, u"B5"_s, u"B1"_s}},
        {"a mechanic among several",
         [](TF_wx_cx &s) { choose(s.serviceTab->AdvComboBox_wxyg, u"李工"_s); },
         {u"B2"_s, u"B1"_s}},
        {"exact name", [](TF_wx_cx &s) { s.serviceTab->party.edit->setText(u"张三"_s); }, {u"B4"_s, u"B1"_s}},
        {"partial name", [](TF_wx_cx &s) { s.serviceTab->party.edit->setText(u"张"_s); }, {}},
        {"members", [](TF_wx_cx &s) { s.serviceTab->party.kind->setCurrentIndex(2); }, {u"B5"_s}},
        {"item by short code", [](TF_wx_cx &s) { s.serviceTab->AdvEdit_xm->setText(u"sldw"_s); }, {u"B2"_s, u"B5"_s}},
        {"bill number", [this](TF_wx_cx &s) { s.serviceTab->AdvEdit_djh->setText(bill[u"B4"_s]); }, {u"B4"_s}},
        {"plate", [](TF_wx_cx &s) { s.serviceTab->AdvEdit_cp->setText(u"A100"_s); }, {u"B4"_s, u"B1"_s}},
    };
    // As with the bills, the boxes and dates are reset before each setter so that exactly one
    // filter is under test.
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.what);
        tab.AdvComboBox_wxyg->setCurrentIndex(0);
        tab.party.edit->clear();
        tab.party.kind->setCurrentIndex(0);
        for (QLineEdit *box : {tab.AdvEdit_xm, tab.AdvEdit_djh, tab.AdvEdit_cp}) {
            box->clear();
        }
        december(tab);
        c.set(*screen);
        tab.QueryClick();
        EXPECT_EQ(names(tab.CDS_Items), c.listed) << shownTexts();
    }
    // The queries above ran without this page being the current one; it is brought to the front
    // for the picture.
    screen->PageControl1->setCurrentIndex(TF_wx_cx::ServiceLines);
    test_support::screenshot(*screen, u"TF_wx_cx_service_lines"_s);
}

TEST_F(RepairQueryScreen, partLineFilters)
{
    repair::WxCxPartsTab &tab = *screen->partsTab;
    // Lines of one bill share its time, so their order is the list's own.
    const auto parts = [&] {
        QStringList rows = datasetRows(tab.CDS_Pj, {u"P_ID"_s, u"W_Name"_s});
        rows.sort();
        return rows;
    };
    // Unlike FilterCase, the setter takes no screen: the lambdas capture tab by reference and run
    // while it is in scope.
    struct Case
    {
        const char *what;
        std::function<void()> set;
        QStringList listed;
    };
    const Case cases[] = {
        {"settled, permitted warehouses only", [] {}, {u"P1 总仓库"_s, u"P2 二仓库"_s, u"临时配件 总仓库"_s}},
        {"one warehouse", [&] { choose(tab.AdvComboBox_ck, u"二仓库"_s); }, {u"P2 二仓库"_s}},
        {"a model keeps the temporary parts", [&] { choose(tab.AdvComboBox_cx, u"SUV"_s); }, {u"临时配件 总仓库"_s}},
        {"part by brand", [&] { tab.AdvEdit_pj->setText(u"曼牌"_s); }, {u"P1 总仓库"_s}},
        {"temporary part by name", [&] { tab.AdvEdit_pj->setText(u"名称临时"_s); }, {u"临时配件 总仓库"_s}},
        {"exact name", [&] { tab.party.edit->setText(u"王五"_s); }, {u"P2 二仓库"_s}},
        {"drawn, not settled", [&] { tab.RadioButton2->setChecked(true); }, {u"P1 总仓库"_s}},
    };
    // choose can only select an entry that the list holds, so the model is added here for the case
    // that filters by it.
    tab.AdvComboBox_cx->addItem(u"SUV"_s);
    // Checking RadioButton1 goes back to settled lines after a case that asked for drawn ones. The
    // range covers November and December.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tab.AdvComboBox_ck->setCurrentIndex(0);
        tab.AdvComboBox_cx->setCurrentIndex(0);
        tab.AdvEdit_pj->clear();
        tab.party.edit->clear();
        tab.RadioButton1->setChecked(true);
        tab.fromDate()->setDate(QDate(2026, 11, 1));
        tab.toDate()->setDate(QDate(2026, 12, 31));
        c.set();
        tab.QueryClick();
        EXPECT_EQ(parts(), c.listed) << shownTexts();
    }
    tab.RadioButton1->setChecked(true);
    tab.QueryClick();
    // Profit is the amount less the cost: 40 - 20 = 20 and 90 - 50 = 40. The temporary part has a
    // cost of 0, so its whole 30 is profit.
    QStringList amounts = datasetRows(tab.CDS_Pj, {u"P_ID"_s, u"zje"_s, u"cb"_s, u"lr"_s});
    amounts.sort();
    EXPECT_EQ(amounts, (QStringList{u"P1 40 20 20"_s, u"P2 90 50 40"_s, u"临时配件 30 0 30"_s}));
    screen->PageControl1->setCurrentIndex(TF_wx_cx::PartLines);
    test_support::screenshot(*screen, u"TF_wx_cx_parts"_s);
}

TEST_F(RepairQueryScreen, theQuickPickerResolvesAPartialName)
{
    repair::WxCxBillTab &tab = *screen->billTab;
    december(tab);
    repair::WxCxCustomerPicker &picker = *screen->picker;
    // With nothing typed, the button opens the panel on everybody: the three customers and then
    // the member.
    tab.party.more->click();
    ASSERT_TRUE(picker.isVisible());
    EXPECT_EQ(datasetRows(picker.CDS_Khxx, {u"id"_s, u"lx"_s}),
              (QStringList{u"K1 客户"_s, u"K2 客户"_s, u"K3 客户"_s, u"H1 会员"_s}));
    test_support::screenshot(*screen, u"TF_wx_cx_picker"_s);
    picker.Button_Cancel->click();

    struct Case
    {
        const char *what;
        int kind;
        QString typed;
        bool panelShown;
        QStringList listed;
    };
    const Case cases[] = {
        {"one match is taken", 0, u"zsf"_s, false, {u"B3"_s}},
        {"by phone", 0, u"13800000003"_s, false, {u"B2"_s}},
        {"several matches open the panel", 0, u"张三"_s, true, {}},
        {"members only", 2, u"张三"_s, true, {}},
    };
    // Debts only is ticked so that B3, which lies outside December, can be listed. Closing the
    // dataset first means that rows can come only from a query run by this Enter, and hiding the
    // panel keeps an earlier case from counting as shown.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        picker.hide();
        tab.CheckBox_qk->setChecked(true);
        tab.CDS_Wxd.close();
        tab.party.kind->setCurrentIndex(c.kind);
        tab.party.edit->setText(c.typed);
        QTest::keyClick(tab.party.edit, Qt::Key_Return);
        EXPECT_EQ(picker.isVisible(), c.panelShown);
        EXPECT_EQ(names(tab.CDS_Wxd), c.listed);
    }
    // With the panel up, the arrows move its row and Enter in its grid takes it.
    tab.party.kind->setCurrentIndex(0);
    tab.party.edit->setText(u"张三"_s);
    QTest::keyClick(tab.party.edit, Qt::Key_Return);
    ASSERT_TRUE(picker.isVisible());
    // The key goes to the text box, yet it is the panel's current row that moves, here to the
    // second match.
    QTest::keyClick(tab.party.edit, Qt::Key_Down);
    EXPECT_EQ(picker.CDS_Khxx.FieldByName(u"mc"_s).asString(), u"张三丰"_s);
    // Taking the row writes the full name into the box, hides the panel and runs the query. Debts
    // only is still ticked from the loop, so B3 is found whatever its date.
    picker.Button_Choose->click();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(tab.party.edit->text(), u"张三丰"_s);
    EXPECT_EQ(names(tab.CDS_Wxd), QStringList{u"B3"_s});
}

TEST_F(RepairQueryScreen, costAndProfitFollowTheRightAfterTheLayout)
{
    // The operator's name and rights are globals that other tests share, so they are kept here and
    // put back at the end. The checks in between are EXPECT and not ASSERT, because an ASSERT
    // would return before the restore.
    const QString name = U_Public::U_Name;
    const QString rights = U_Public::Qx[4];
    U_Public::U_Name = u"clerk"_s;
    U_Public::Qx[4] = QString(30, u'1');
    // Marks each cost or profit column with + when visible and - when hidden, and skips a field
    // the grid does not have. The bill grid gives XS_CB and lr, the parts grid lr and cb, hence
    // four marks.
    const auto shownCosts = [](TF_wx_cx &s) {
        QStringList shown;
        for (grids::DataGrid *grid : {s.billTab->DBGridEh_Wxd, s.partsTab->DBGridEh_Pj}) {
            for (const QString &field : {u"XS_CB"_s, u"lr"_s, u"cb"_s}) {
                const int column = grid->columnIndex(field);
                if (column >= 0) {
                    shown << field + (grid->columnVisible(column) ? u"+"_s : u"-"_s);
                }
            }
        }
        return shown.join(u' ');
    };
    {
        TF_wx_cx first;
        first.show();
        EXPECT_EQ(shownCosts(first), u"XS_CB+ lr+ lr+ cb+"_s);
        first.close(); // the layout that shows them is saved for this operator
    }
    // Position 19 of the rights is what these columns hang on. It is taken away only now, after a
    // layout with the columns visible was saved, so the second screen must hide them in spite of
    // that layout.
    U_Public::Qx[4][19] = u'0';
    TF_wx_cx second;
    second.show();
    EXPECT_EQ(shownCosts(second), u"XS_CB- lr- lr- cb-"_s);
    U_Public::U_Name = name;
    U_Public::Qx[4] = rights;
}

TEST_F(RepairQueryScreen, crossNavigationCarriesTheBillAndTheRange)
{
    repair::WxCxBillTab &bills = *screen->billTab;
    december(bills);
    bills.QueryClick();
    // Makes B1 the current row without a click; the jump takes its bill number from there.
    bills.CDS_Wxd.Locate({u"id"_s}, {bill[u"B1"_s]});
    // The argument names the page the jump starts from. The target page gets the bill number and
    // the date range and is queried at once.
    screen->showServiceLines(TF_wx_cx::Bills);
    EXPECT_EQ(screen->PageControl1->currentIndex(), int(TF_wx_cx::ServiceLines));
    EXPECT_EQ(screen->serviceTab->AdvEdit_djh->text(), bill[u"B1"_s]);
    EXPECT_EQ(screen->serviceTab->DateTimePicker1->date(), QDate(2026, 12, 1));
    EXPECT_EQ(names(screen->serviceTab->CDS_Items), QStringList{u"B1"_s});

    screen->showPartLines(TF_wx_cx::ServiceLines);
    EXPECT_EQ(screen->PageControl1->currentIndex(), int(TF_wx_cx::PartLines));
    EXPECT_EQ(screen->partsTab->AdvEdit_djh->text(), bill[u"B1"_s]);
    // B1 is listed twice because it has two part lines, P1 and the temporary part.
    EXPECT_EQ(names(screen->partsTab->CDS_Pj), (QStringList{u"B1"_s, u"B1"_s}));

    screen->partsTab->CDS_Pj.close();
    screen->showServiceLines(TF_wx_cx::PartLines); // no row: nothing happens
    EXPECT_EQ(screen->PageControl1->currentIndex(), int(TF_wx_cx::PartLines));
}

TEST_F(RepairQueryScreen, reverseFromAServiceLineSendsItsBillAndRequeriesThatPage)
{
    const QString name = U_Public::U_Name;
    const QString rights = U_Public::Qx[4];
    U_Public::U_Name = u"clerk"_s;
    U_Public::Qx[4] = QString(30, u'1');
    // Only position 12 is refused and the rest is granted, so the refusal can come from this right
    // alone.
    U_Public::Qx[4][12] = u'0';
    screen->FjzClick(); // no right: refused before anything, even on an empty list
    EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s});
    U_Public::U_Name = name;
    U_Public::Qx[4] = rights;

    screen->PageControl1->setCurrentIndex(TF_wx_cx::ServiceLines);
    repair::WxCxServiceTab &tab = *screen->serviceTab;
    december(tab);
    tab.QueryClick();
    tab.CDS_Items.Locate({u"id"_s}, {bill[u"B2"_s]});
    QString shownNumber;
    // The refusal window from above is dropped from the record, so that the later check sees the
    // confirmation alone.
    dialogs->executed.clear();
    // The handler has to be in place before the click, since it is what answers the confirmation:
    // it reads the bill number shown and then presses the button.
    dialogs->onDialog([&](QDialog &d) {
        auto &confirm = static_cast<TF_wx_fjz &>(d);
        shownNumber = confirm.Label3->text();
        confirm.Button1->click();
    });
    screen->Button_Fjz->click();
    EXPECT_EQ(shownNumber, bill[u"B2"_s]);
    EXPECT_EQ(dialogs->executed, QStringList{u"F_wx_fjz"_s});
    // DISTINCT makes one value stand for all rows of the bill, so a row left in another state
    // would change the text.
    EXPECT_EQ(column(u"SELECT DISTINCT zt FROM TempSheet WHERE id = '"_s + bill[u"B2"_s] + u"'"_s), u"6"_s);
    // B2 has left the service lines without another query from the test, while the December range
    // is still in force.
    EXPECT_EQ(names(tab.CDS_Items), (QStringList{u"B4"_s, u"B5"_s, u"B1"_s}));
    EXPECT_FALSE(screen->billTab->CDS_Wxd.active()); // the bill page was not queried

    // The staff page offers no reverse settlement, so the button is off there. The booking notice
    // is checked on both pages: hidden here and visible on the booking page.
    screen->PageControl1->setCurrentIndex(TF_wx_cx::StaffResults);
    EXPECT_FALSE(screen->Button_Fjz->isEnabled());
    EXPECT_FALSE(screen->Label_Yy->isVisible());
    screen->PageControl1->setCurrentIndex(TF_wx_cx::Bookings);
    EXPECT_TRUE(screen->Label_Yy->isVisible());
    test_support::screenshot(*screen, u"TF_wx_cx_bookings_notice"_s);
}

TEST_F(RepairQueryScreen, purchaseRecordsOfAPart)
{
    // Adds a purchase of 5 and a return of 1 for P1, a day apart. P2 gets no such records, so its
    // window must come up empty.
    exec({u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, P_ID, sl, dj, dzl, W_Name, DW_Name, Date_Time, jrrq, "
          "U_Name, Chain_ID) VALUES ('RK1', 2, '采购进货', 0, 'P1', 5, 18, 1, '总仓库', '东风配件', "
          "'2026-12-01 08:00:00', '2026-12-01 08:00:00', 'admin', '01'), ('TH1', 3, '采购退货', 0, 'P1', 1, 18, 1, "
          "'总仓库', '东风配件', '2026-12-02 08:00:00', '2026-12-02 08:00:00', 'admin', '01')"_s});
    repair::WxCxPartsTab &tab = *screen->partsTab;
    screen->PageControl1->setCurrentIndex(TF_wx_cx::PartLines);
    tab.fromDate()->setDate(QDate(2026, 11, 1));
    tab.toDate()->setDate(QDate(2026, 12, 31));
    struct Case
    {
        QString part;
        QStringList records;
    };
    const Case cases[] = {{u"P1"_s, {u"TH1 采购退货 1"_s, u"RK1 采购进货 5"_s}}, {u"P2"_s, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.part.toStdString());
        tab.AdvEdit_pj->setText(c.part);
        tab.QueryClick();
        // The purchase window works on the current part line, so the test stops here if the query
        // did not land on the part it asked for.
        ASSERT_EQ(tab.currentPart(), c.part);
        QStringList records;
        // The handler is set anew in each round because it writes into that round's records. It
        // must press the button at the end to close the window, so that the call below can return.
        dialogs->onDialog([&](QDialog &d) {
            auto &window = static_cast<TF_Spjhjl &>(d);
            window.show();
            records = datasetRows(window.Cds_Jhjl, {u"id"_s, u"Ztsm"_s, u"sl"_s});
            if (c.part == u"P1"_s) {
                test_support::screenshot(window, u"TF_Spjhjl"_s);
            }
            window.Button1->click();
        });
        screen->PurchaseRecordsClick();
        EXPECT_EQ(records, c.records);
    }
}

TEST_F(RepairQueryScreen, theRepairHubOpensItAsATab)
{
    screen.reset(); // one instance per screen name
    TForm1 main;
    main.show();
    // The two timers are stopped so that they cannot fire while the test is running.
    main.Timer_Mrtx->stop();
    main.Timer_ShowTx->stop();
    main.F_wx1->AdvShapeButton3Click();
    auto *form = main.findChild<TF_wx_cx *>();
    ASSERT_NE(form, nullptr) << shownTexts() << dialogs->executed.join(u',').toStdString();
    EXPECT_EQ(form->windowTitle(), u"维修查询"_s);
    QStringList captions;
    for (int i = 0; i < form->PageControl1->count(); ++i) {
        captions << form->PageControl1->tabText(i);
    }
    // The order matters as well as the texts: the page constants such as TF_wx_cx::ServiceLines
    // are used as tab indexes, so moving a tab means moving its constant.
    EXPECT_EQ(captions, (QStringList{u"维修单查询"_s, u"维修项目查询"_s, u"维修用料查询"_s, u"维修员工业绩"_s,
                                     u"维修车辆状态"_s, u"车辆预约查询"_s}));
}

} // namespace
