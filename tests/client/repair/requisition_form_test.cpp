// The material requisition offscreen through the real proxy, on both backends: its six line
// sources, the vehicle it opens (an unsettled requisition's header, a quotation's lines or the
// vehicle record, exact plates only), the save's checks, the stock a requisition with a
// transferred part moves and moves back when deleted, and the rights on its paths.
#include "../print/pdf_capture.h"
#include "base/TF_Popedom.h"
#include "base/U_Public.h"
#include "base/query.h"
#include "base/server_call.h"
#include "grids/data_grid.h"
#include "pickers/pickers_entries.h"
#include "printing/U_Print.h"
#include "purchasing/purchasing_entries.h"
#include "repair/TF_LldCx.h"
#include "repair/TF_Wx_Dhpj.h"
#include "repair/TF_wx_QuotationsCX.h"
#include "repair/TF_wx_wxll.h"
#include "repair/repair_screens.h"
#include "repair/requisition_form.h"
#include "repair_screen_fixture.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_wx.h"
#include "transport/TServerMethods1Client.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <messaging/messaging_screens.h>
#include <pickers/TF_Sl_Ck.h>
#include <pickers/pickers_screens.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the requisition form through its own public widgets and methods, then reads the outcome
// from the database. The base fixture supplies the server, the dialog recorder `dialogs` and
// helpers such as `quickPart` and `onNext`; this class adds the vehicles and the steps that the
// tests share. A typical test takes customer K1 and a plate, adds lines, saves with `Button1Click`
// and compares the rows of lld, Stock and the accounts.
class RequisitionForm : public RepairScreenFixture
{
protected:
    void SetUp() override
    {
        RepairScreenFixture::SetUp();
        // A skip raised in the base's SetUp returns from that function alone, so the override has
        // to look for it and stop before it seeds anything.
        if (IsSkipped()) {
            return;
        }
        // Both plates belong to K1 and the first is a prefix of the second, so a lookup by prefix
        // or substring would open the wrong vehicle. Their engine numbers E1 and E2 tell which
        // record was taken.
        seed({u"PartBasic"_s, u"Stock"_s, u"StockChange"_s, u"PJ_CK"_s, u"CustomerBasic"_s, u"C_CarBasic"_s,
              u"PersonnelBasic"_s, u"Member"_s, u"ProvideBasic"_s, u"Quotations"_s, u"GhsFk"_s, u"lld"_s, u"PJ_RK"_s},
             {
                 u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, CarType, EngineNO, ShelfNO, c_lcs) VALUES "
                 "('赣A123', 'K1', '', '轿车', 'E1', 'VIN1', 1200), ('赣A1234', 'K1', '', 'SUV', 'E2', 'VIN2', 0)"_s,
             });
    }
    // The customer K1 by its id with the plate `car`, the handler chosen.
    void takeK1(TF_wx_wxll &form, const QString &car)
    {
        // The order follows the form's dependencies: the customer is found first, then the vehicle
        // is opened, and the handler comes last, because opening a plate can change the handler. A
        // quotation without one leaves the box at -1.
        form.AdvEdit_khmc->setText(u"K1"_s);
        form.FindKh();
        form.AdvComboBox_cphm->setEditText(car);
        form.OpenCar(car, {});
        form.AdvComboBox_jbr->setCurrentIndex(form.AdvComboBox_jbr->findText(u"陈刚"_s));
        // With this box cleared the save doesn't print. The one test that captures the printed
        // requisition ticks it again before saving.
        form.CheckBox2->setChecked(false);
    }
    // T1 bought in from G1: two at 70, one issued at 90.
    void transferredPart(TF_wx_wxll &form)
    {
        // The dialog's handler has to be registered before `TransferredPart` opens the dialog. It
        // fills the fields as an operator would and confirms. The numbers leave 2 - 1 = 1 in
        // stock, a line worth 90 and 2 × 70 = 140 owed to G1.
        onNext<TF_Wx_Dhpj>([](TF_Wx_Dhpj &d) {
            d.AdvEdit_pj->setText(u"T1"_s);
            d.FindPart();
            d.AdvEdit_ghs->setText(u"G1"_s);
            d.FindSupplier();
            d.AdvComboBox_ck->setCurrentIndex(d.AdvComboBox_ck->findText(u"总仓库"_s));
            d.AdvEdit_Rk_Sl->setText(u"2"_s);
            d.AdvEdit_Jhje->setText(u"70"_s);
            d.AdvEdit_Ck_Sl->setText(u"1"_s);
            d.AdvEdit_Xsje->setText(u"90"_s);
            d.Button1Click();
        });
        form.TransferredPart();
    }
    // Writes the dataset's current row as one string, so a whole line can be compared at once. The
    // caller has to position the dataset first. A null field becomes "-", which keeps "not set"
    // apart from 0, False and an empty text.
    QString lineText(ClientDataSet &lines)
    {
        QStringList cells;
        // This order is the order of the words in every expected line of
        // `eachLineSourceFillsItsLine`; a field added or moved here changes all of those strings.
        for (const char16_t *f : {u"p_id", u"p_name", u"W_Name", u"dj", u"dzl", u"sl", u"zje", u"cb", u"Kc_SP",
                                  u"NewPj", u"Ghs_id", u"rkje", u"rksl"}) {
            const Field &field = lines.FieldByName(QStringView(f));
            cells << (field.isNull() ? u"-"_s : field.asString());
        }
        return cells.join(u' ');
    }
};

// Opened from the repair hub as the operator opens it: a customer's requisition with a stocked part
// and one bought in from a supplier. The stocked part leaves stock once, the bought-in part is
// bought and issued, and deleting the requisition puts both issues back.
TEST_F(RequisitionForm, aRequisitionWithATransferredPartMovesStockOnceAndBackOnDelete)
{
    TForm1 main;
    main.show();
    // Both timers are stopped so that neither fires while the test handles events and disturbs the
    // dialogs and focus it checks.
    main.Timer_Mrtx->stop();
    main.Timer_ShowTx->stop();
    main.F_wx1->AdvShapeButton11Click();
    // The hub opens the form as a descendant of the main window, so `main` has to outlive the
    // reference taken below. The assertion ends the test before a null pointer could be
    // dereferenced.
    auto *opened = main.findChild<TF_wx_wxll *>();
    ASSERT_NE(opened, nullptr) << shownTexts();
    TF_wx_wxll &form = *opened;
    takeK1(form, u"赣A123"_s);
    EXPECT_EQ(form.AdvEdit_fdjh->text(), u"E1"_s);
    // The key goes to the line edit inside the combo box, as it would for an operator typing a
    // plate. Focus is set there first so that the later check shows a real move to the grid.
    form.AdvComboBox_cphm->lineEdit()->setFocus();
    QTest::keyClick(form.AdvComboBox_cphm->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), form.DBGridEh2) << "Enter in the plate moves on to the lines";
    quickPart(form, u"2"_s);
    transferredPart(form);
    ASSERT_EQ(form.CDS_Lld->RecordCount(), 2) << shownTexts();
    // Two of B01 at 40 from the quick search make 80, and the issued T1 adds 90.
    EXPECT_EQ(form.AdvEdit_je->text(), u"170.00"_s);
    main.resize(1366, 768);
    test_support::screenshot(form, u"TF_wx_wxll"_s);

    // "打印单据" previews what is on screen; the save prints the stored requisition by its number.
    std::vector<CapturedReport> reports;
    // The capture writes into this folder and keeps a pointer to `reports`, so both have to live
    // until the report output is reset below.
    QTemporaryDir printed;
    U_Print::setReportFolder(QDir(qEnvironmentVariable("WX_SOURCE_DIR")).filePath(u"report"_s));
    U_Print::setReportOutput(std::make_unique<PdfCapture>(printed.path(), &reports));
    // The preview runs before the save, because a successful save empties the form. It also fixes
    // the order of the captures: `reports[0]` is the preview and `reports[1]` the print made by
    // the save.
    form.Button3->click();
    form.CheckBox2->setChecked(true);
    form.Button1Click();
    // Report output and folder are static settings of U_Print. They are put back here so that no
    // later report uses a capture whose target has gone out of scope.
    U_Print::setReportOutput(nullptr);
    U_Print::setReportFolder(QString());
    // Comparing with an empty list instead of testing for emptiness makes a failure print the
    // message that the save showed.
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    EXPECT_EQ(form.CDS_Lld->RecordCount(), 0) << "a new bill follows";
    // `column` joins rows with "|", so with DISTINCT a single number shows that both lines were
    // stored under one id. The local name hides the fixture's `number()` method, which is why the
    // calls below use `this->`.
    const QString number = column(u"SELECT DISTINCT id FROM lld"_s);
    ASSERT_TRUE(number.startsWith(u"LL"_s)) << number.toStdString();
    // An assertion and not an expectation, since the two loops below index into the vector.
    ASSERT_EQ(reports.size(), 2u);
    for (const QString &shown : {u"张三"_s, u"机油滤芯"_s, u"水泵"_s, u"170.00"_s}) {
        EXPECT_TRUE(reports[0].text.contains(shown)) << shown.toStdString() << reports[0].text.toStdString();
    }
    // The stored number can appear in the second report because that one is made after the save;
    // the preview above is checked without it.
    for (const QString &shown : {number, u"机油滤芯"_s, u"水泵"_s}) {
        EXPECT_TRUE(reports[1].text.contains(shown)) << shown.toStdString() << reports[1].text.toStdString();
    }
    // Each row of lld repeats the requisition's header, so customer, plate and handler are checked
    // on both lines. Jszt 0 means not yet settled.
    EXPECT_EQ(column(u"SELECT P_ID || ':' || Jszt || ':' || DW_ID || ':' || Car_NO || ':' || Personnel_Name "
                     "FROM lld ORDER BY Auto_ID"_s),
              u"B01:0:K1:赣A123:陈刚|T1:0:K1:赣A123:陈刚"_s);
    EXPECT_EQ(column(u"SELECT DISTINCT substr(Date_Time, 1, 10) || ':' || KhHyZt FROM lld"_s),
              QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u":0"_s);
    // `pj_je` holds the total of the whole requisition on each of its rows, not the amount of the
    // line; hence DISTINCT and 170 rather than 80 and 90.
    EXPECT_DOUBLE_EQ(this->number(u"SELECT DISTINCT pj_je FROM lld"_s), 170);
    // The seeded stock of 5 less the 2 issued. A result of 1 would mean that the issue was booked
    // twice.
    EXPECT_DOUBLE_EQ(this->number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'B01'"_s), 3);
    EXPECT_DOUBLE_EQ(this->number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'T1'"_s), 1) << "bought two, issued one";
    // The purchase is owed at cost, 2 × 70, whatever part of it was issued and at whatever selling
    // price.
    EXPECT_DOUBLE_EQ(this->number(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G1'"_s), 140);
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());

    // The delete goes straight to the server method, without the query screen and its question, so
    // what follows shows the server's own booking.
    ASSERT_TRUE(core::callServer(core::prefix::standard, [&](TServerMethods1Client &s) {
        return s.Delete_Lld(U_Public::Client_Database, U_Public::Result_Str, number, u"赣A123"_s, U_Public::U_Name);
    })) << shownTexts();
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM lld"_s), u"0"_s);
    // 3 + 2 = 5, the seeded quantity again. T1 goes from 1 to 2 and not to 0, since the two that
    // were bought remain received.
    EXPECT_DOUBLE_EQ(this->number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'B01'"_s), 5);
    EXPECT_DOUBLE_EQ(this->number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'T1'"_s), 2)
        << "the issue comes back, the purchase stays";
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());
}

// Each source of a line fills the line as its column of the table says: NewPj for lines added on
// the form, none for a temporary part, false for a quotation's lines; cost and stock flags by source.
TEST_F(RequisitionForm, eachLineSourceFillsItsLine)
{
    // The quotation hangs on 赣A1234 while every case starts with 赣A123, so it stays out of the
    // other five cases until its own case opens the longer plate.
    ASSERT_EQ(server->execInAccountSet(
                  u"INSERT INTO Quotations (id, C_ID, KhHyZt, CarNO, XS_ZT, WX_ZT, p_ID, dj, sl, dzl, P_bz, w_name, "
                  "Auto_ID) VALUES ('GJ1', 'K1', 0, '赣A1234', 1, 0, 'B01', 40, 1, 0.9, '报价', '总仓库', 1)"_s),
              QString());
    // A receipt of its own, so that the requisitions before it leave enough stock.
    ASSERT_EQ(
        server->execInAccountSet(
            u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, P_ID, sl, Unit_SL, KC_sl, dj, dzl, W_Name, Date_Time, "
            "TempSpxx_Kc_SP) VALUES ('RK0001', 1, '期初库存', 0, 'B01', 5, 5, 10, 20, 1, '总仓库', "
            "'2026-01-02 00:00:00', 0)"_s),
        QString());
    // The B01 cases issue 1, 3, 5 and 1 in turn, which uses up these 10 exactly. A new case that
    // issues B01, or a larger quantity, needs more stock here.
    ASSERT_EQ(server->execInAccountSet(u"UPDATE Stock SET Part_SL = 10 WHERE P_ID = 'B01'"_s), QString());
    // The three pickers are replaced by functions with fixed answers, so no dialog opens for them.
    // The replacements stay installed beyond a single form, so the end of the test takes them out
    // again.
    pickers::selectSalesParts.install([](const pickers::SalesPickerRequest &) {
        pickers::PickedLine l;
        l.partId = u"B01"_s;
        l.partName = u"机油滤芯"_s;
        l.price = 40;
        l.quantity = 1;
        l.total = 40;
        l.warehouse = u"总仓库"_s;
        return QList<pickers::PickedLine>{l};
    });
    // Cost 5 and price 10 differ on purpose, so a swap of the two would show in the expected line:
    // price 10, total 2 × 10 = 20, cost 5.
    pickers::enterTemporaryPart.install([](const std::optional<pickers::TemporaryPart> &) {
        pickers::TemporaryPart p;
        p.name = u"玻璃水"_s;
        p.cost = *Currency::fromDouble(5);
        p.price = *Currency::fromDouble(10);
        p.quantity = 2;
        p.warehouse = u"总仓库"_s;
        return std::optional(p);
    });
    // Only the receipt's number is handed back; the form reads the lines itself. The receipt's
    // price of 20 arrives as the line's cost, while the selling price stays the part's 40, so five
    // units make 200.
    purchasing::pickPurchaseReceipt.install([] {
        return std::optional(purchasing::PickedReceipt{u"RK0001"_s, QString(), QString()});
    });

    // `add` runs one source on a form that already has its customer, plate and handler; `line` is
    // the row it must produce, in the format of `lineText`.
    struct Case
    {
        const char *source;
        std::function<void(TF_wx_wxll &)> add;
        QString line;
    };
    // The order matters: the check after the loop lists the saved rows in this order. The last
    // three words are supplier, purchase price and purchased quantity, and only the transferred
    // part fills them.
    const Case cases[] = {
        {"picker", [](TF_wx_wxll &f) { f.AddParts(); }, u"B01 机油滤芯 总仓库 40 1 1 40 0 0 True - - -"_s},
        {"quick search", [this](TF_wx_wxll &f) { quickPart(f, u"3"_s); },
         u"B01 机油滤芯 总仓库 40 1 3 120 0 0 True - - -"_s},
        {"temporary part", [](TF_wx_wxll &f) { f.TemporaryPart(); }, u"临时配件 玻璃水 总仓库 10 1 2 20 5 1 - - - -"_s},
        {"transferred part", [this](TF_wx_wxll &f) { transferredPart(f); },
         u"T1 水泵 总仓库 90 1 1 90 70 0 True G1 70 2"_s},
        {"goods receipt", [](TF_wx_wxll &f) { f.PartsFromReceipt(); },
         u"B01 机油滤芯 总仓库 40 1 5 200 20 0 True - - -"_s},
        {"quotation",
         [](TF_wx_wxll &f) {
             // Opening the other plate is what brings the quotation's line, 40 × 0.9 × 1 = 36. It
             // also replaces the handler, so one is chosen again; without it the save would stop.
             f.OpenCar(u"赣A1234"_s, {});
             f.AdvComboBox_jbr->setCurrentIndex(f.AdvComboBox_jbr->findText(u"陈刚"_s));
         },
         u"B01 机油滤芯 总仓库 40 0.9 1 36 0 0 False - - -"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        // A fresh form for each case, so a line count of 1 can come from that case's source alone.
        TF_wx_wxll form;
        takeK1(form, u"赣A123"_s);
        c.add(form);
        ASSERT_EQ(form.CDS_Lld->RecordCount(), 1) << shownTexts();
        // The mark has to be set before the row is read, since NewPj is part of the expected text.
        // Rows that already carry a value or are temporary keep it, as the quotation's False and
        // the temporary part's "-" show.
        repair::markNewLines(*form.CDS_Lld); // as the save sends it
        form.CDS_Lld->First();
        EXPECT_EQ(lineText(*form.CDS_Lld).toStdString(), c.line.toStdString());
        form.Button1Click();
        EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
        // The recorder is emptied so that a message from one source doesn't fail the following
        // cases too.
        dialogs->clear();
    }
    // The saved lines, in the order of the table: what each source sent.
    EXPECT_EQ(column(u"SELECT P_ID || ':' || TempSpxx_Kc_SP FROM lld ORDER BY Auto_ID"_s),
              u"B01:0|B01:0|临时配件:1|T1:0|B01:0|B01:0"_s);
    // The quotation started at XS_ZT 1; saving a requisition made from its lines moved it to 2.
    EXPECT_EQ(column(u"SELECT DISTINCT XS_ZT FROM Quotations WHERE id = 'GJ1'"_s), u"2"_s);
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());
    // Passing nullptr removes each replacement, so later tests don't receive these fixed answers.
    pickers::selectSalesParts.install(nullptr);
    pickers::enterTemporaryPart.install(nullptr);
    purchasing::pickPurchaseReceipt.install(nullptr);
}

// The save's four checks in their order, each stopping before anything is written.
TEST_F(RequisitionForm, theSaveChecksStopInTheirOrderAndWriteNothing)
{
    // Each case starts from a form that could be saved and takes away one input, so the message
    // can be traced to that input.
    struct Case
    {
        const char *missing;
        std::function<void(TF_wx_wxll &)> undo;
        QString message;
    };
    // The counterparty case clears `KhID` and leaves the name on screen, which shows that the
    // check goes by the id and not by the visible text.
    const Case cases[] = {
        {"lines", [](TF_wx_wxll &f) { f.CDS_Lld->emptyDataSet(); }, u"请选择配件领料信息！"_s},
        {"counterparty", [](TF_wx_wxll &f) { f.KhID.clear(); }, u"请选择客户！"_s},
        {"handler", [](TF_wx_wxll &f) { f.AdvComboBox_jbr->setCurrentIndex(-1); }, u"请选择经办人！"_s},
        {"plate", [](TF_wx_wxll &f) { f.AdvComboBox_cphm->setEditText(QString()); }, u"请输入车牌号码！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.missing);
        TF_wx_wxll form;
        takeK1(form, u"赣A123"_s);
        quickPart(form, u"1"_s);
        c.undo(form);
        form.Button1Click();
        // The comparison covers the full list, so a second message after the first refusal would
        // fail as well.
        EXPECT_EQ(dialogs->texts(), QStringList{c.message});
        dialogs->clear();
    }
    // Counted once after all four cases: a row written by any of them would show here, and the
    // stock has to be at its seeded 5.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM lld"_s), u"0"_s);
    EXPECT_DOUBLE_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'B01'"_s), 5);
}

// A plate brings its unsettled requisition's header without lines, else its open quotation's part
// lines, else its vehicle record; "赣A123" and "赣A1234" share nothing.
TEST_F(RequisitionForm, aPlateBringsItsOwnRequisitionOrQuotation)
{
    // The header differs from the vehicle record on purpose: 越野 and E9 here against SUV and E2
    // there, so the values on the form tell which source was used. The remark carries outer
    // blanks, which the form has to trim.
    ASSERT_EQ(server->execInAccountSet(
                  u"INSERT INTO lld (id, DW_ID, DW_Name, Car_NO, CType, Personnel_Name, fdjh, cjh, bz, Jszt, P_ID, "
                  "dj, dzl, sl, w_name, wx_zt, TempSpxx_Kc_SP, KhHyZt) VALUES ('LL1', 'K1', '张三', '赣A1234', "
                  "'越野', '陈刚', 'E9', 'VIN9', ' 先换滤芯 ', 0, 'B01', 40, 1, 1, '总仓库', 0, 0, 0)"_s),
              QString());
    // XS_ZT is 2, the state that a saved requisition leaves behind, and the quotation must still
    // be offered. It names no handler.
    ASSERT_EQ(server->execInAccountSet(
                  u"INSERT INTO Quotations (id, C_ID, KhHyZt, CarNO, XS_ZT, WX_ZT, p_ID, dj, sl, dzl, P_bz, w_name, "
                  "Auto_ID) VALUES ('GJ1', 'K1', 0, '赣A123', 2, 0, 'B01', 40, 2, 1, '', '总仓库', 1)"_s),
              QString());
    TF_wx_wxll form;
    takeK1(form, u"赣A1234"_s);
    EXPECT_EQ(form.CDS_Lld->RecordCount(), 0) << "the requisition's lines stay where they are";
    EXPECT_EQ(form.AdvEdit_cx->text(), u"越野"_s);
    EXPECT_EQ(form.AdvEdit_fdjh->text(), u"E9"_s);
    EXPECT_EQ(form.AdvEdit_bz->text(), u"先换滤芯"_s);
    EXPECT_EQ(form.AdvComboBox_jbr->currentText(), u"陈刚"_s);
    EXPECT_TRUE(form.Quotations_ID.isEmpty()) << "the shorter plate's quotation is not this vehicle's";

    // The same form moves to the shorter plate, so the header of the first vehicle has to give way
    // to the quotation: 40 × 1 × 2 = 80.
    form.OpenCar(u"赣A123"_s, {});
    EXPECT_EQ(form.Quotations_ID, u"GJ1"_s);
    ASSERT_EQ(form.CDS_Lld->RecordCount(), 1);
    EXPECT_EQ(form.AdvEdit_je->text(), u"80.00"_s);
    EXPECT_EQ(form.AdvComboBox_jbr->currentIndex(), -1) << "a quotation without a handler leaves none chosen";
    // The answer has to be queued before the call, because `DeletePart` asks its question and
    // waits for the reply inside it.
    dialogs->answers.push_back(true);
    form.DeletePart();
    EXPECT_EQ(dialogs->texts(), QStringList{u"是否要删除该配件信息?"_s});
    // The form remembers the quotation by this id. Once its last line is gone the id has to go
    // too, or a later save of other parts would still refer to GJ1.
    EXPECT_TRUE(form.Quotations_ID.isEmpty()) << "no line of the quotation is left";
    EXPECT_EQ(form.AdvEdit_je->text(), u"0.00"_s);
}

// Opening needs repair right 11 on the hub (the menu calls the same opener); without right 3 the
// price and rate are fixed in the picker and in the quick search's dialog as well.
TEST_F(RequisitionForm, rightsHoldOnEveryPath)
{
    // The operator's name and rights are global to the process, so both are kept here and put back
    // at the end for the tests that follow.
    const QString name = U_Public::U_Name;
    const QString rights = U_Public::Qx[4];
    U_Public::U_Name = u"clerk"_s;
    // The rights are read by position, counted from 1: the characters at 3 and 11 are 0 and the
    // other twelve are 1.
    U_Public::Qx[4] = u"11011111110111"_s; // neither 3 nor 11
    {
        TForm1 main;
        main.Timer_Mrtx->stop();
        main.Timer_ShowTx->stop();
        bool refused = false;
        // The handler notes which dialog came up and rejects it; a modal dialog left open would
        // hold the click below forever.
        dialogs->onDialog([&refused](QDialog &d) {
            refused = qobject_cast<TF_Popedom *>(&d) != nullptr;
            d.reject();
        });
        main.F_wx1->AdvShapeButton11Click();
        EXPECT_TRUE(refused);
        EXPECT_EQ(main.findChild<TF_wx_wxll *>(), nullptr);
    }
    {
        // Built directly and not through the hub, so the lack of right 11 doesn't stand in the way
        // of checking right 3.
        TF_wx_wxll form;
        takeK1(form, u"赣A123"_s);
        std::optional<pickers::SalesPickerRequest> asked;
        // The replacement keeps the request and returns no lines, so the form stays empty. It
        // refers to the local `asked` and is therefore removed right after the call.
        pickers::selectSalesParts.install([&asked](const pickers::SalesPickerRequest &r) {
            asked = r;
            return QList<pickers::PickedLine>{};
        });
        form.AddParts();
        pickers::selectSalesParts.install(nullptr);
        ASSERT_TRUE(asked);
        EXPECT_TRUE(asked->priceLocked && asked->rateLocked);
        bool quickLocked = false;
        // Rejecting the dialog adds no line, so the single record expected further down comes from
        // the `quickPart` call there.
        onNext<TF_Sl_Ck>([&quickLocked](TF_Sl_Ck &line) {
            quickLocked = !line.AdvEdit2->isEnabled() && !line.AdvEdit1->isEnabled();
            line.reject();
        });
        form.AdvEdit_pj->setText(u"jylx"_s);
        form.QuickPart();
        EXPECT_TRUE(quickLocked);

        // In the grid: the price and rate cells open no editor, the warehouse and quantity do.
        quickPart(form, u"1"_s);
        ASSERT_EQ(form.CDS_Lld->RecordCount(), 1);
        grids::DataGrid &grid = *form.DBGridEh2;
        const QList<grids::GridColumn> columns = grid.columns();
        // Each pair gives a field and whether its cell may be edited. The part's name is locked
        // like price and rate, which keeps the test from passing on a grid that opens every cell.
        for (const auto &[field, editable] : {std::pair{u"dj"_s, false},
                                              {u"dzl"_s, false},
                                              {u"sl"_s, true},
                                              {u"W_Name"_s, true},
                                              {u"P_Brand"_s, true},
                                              {u"p_name"_s, false}}) {
            SCOPED_TRACE(field.toStdString());
            // The column is found by its field name, so rearranging the grid doesn't break the
            // test; a missing column ends it before the index is used.
            const auto at = std::find_if(columns.begin(), columns.end(),
                                         [&](const grids::GridColumn &c) { return c.fieldName == field; });
            ASSERT_NE(at, columns.end());
            const QModelIndex cell = grid.model()->index(0, int(at - columns.begin()));
            // The delegate is asked directly, which needs no click or focus; null means that the
            // cell is read-only. The pointer deletes the editor at once, before its parent grid
            // goes.
            std::unique_ptr<QWidget> editor(grid.itemDelegate()->createEditor(&grid, QStyleOptionViewItem(), cell));
            EXPECT_EQ(editor != nullptr, editable);
        }
    }
    U_Public::U_Name = name;
    U_Public::Qx[4] = rights;
}

// A member's requisition names the card and KhHyZt 1; leaving a form with lines asks first.
TEST_F(RequisitionForm, aMembersRequisitionAndLeavingWithLines)
{
    // The member's vehicle has an empty C_ID and is tied to H1 by M_ID, so it can be found only
    // through the member.
    ASSERT_EQ(server->execInAccountSet(u"INSERT INTO Member (M_ID, M_Name, M_Tel, M_Money, M_State, M_CarNo) VALUES "
                                       "('H1', '李四', '13900000000', 0, 0, '赣B1')"_s),
              QString());
    ASSERT_EQ(server->execInAccountSet(u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, CarType, EngineNO, ShelfNO, "
                                       "c_lcs) VALUES ('赣B1', '', 'H1', '轿车', 'E3', 'VIN3', 0)"_s),
              QString());
    TF_wx_wxll form;
    // The switch to member mode comes before the search, so that H1 is looked up as a card and not
    // as a customer.
    form.SpeedButton_Hy->click();
    form.AdvEdit_khmc->setText(u"H1"_s);
    form.FindKh();
    EXPECT_EQ(form.Label_khqk->text(), u"卡内余额："_s);
    EXPECT_EQ(form.AdvComboBox_cphm->currentText(), u"赣B1"_s) << "the member's one vehicle opens at once";
    form.AdvComboBox_jbr->setCurrentIndex(form.AdvComboBox_jbr->findText(u"陈刚"_s));
    form.CheckBox2->setChecked(false);
    quickPart(form, u"1"_s);

    // "No" is queued, so `close()` returns false and the form keeps its line. The save further
    // down relies on that line.
    dialogs->answers.push_back(false);
    EXPECT_FALSE(form.close());
    EXPECT_EQ(dialogs->texts(), QStringList{u"有配件正在领料是否确认要退出?"_s});
    dialogs->clear();

    form.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    // The same columns that hold a customer's id and name hold the member's here; KhHyZt 1 is what
    // tells the two kinds apart.
    EXPECT_EQ(column(u"SELECT DW_ID || ':' || DW_Name || ':' || KhHyZt || ':' || Car_NO FROM lld"_s),
              u"H1:李四:1:赣B1"_s);
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());
}

// "打开(F4)" > "估价单" lists every quotation not yet settled; the chosen one's customer and plate
// are taken, and with them its part lines.
TEST_F(RequisitionForm, theChosenQuotationBringsItsCustomerAndParts)
{
    ASSERT_EQ(server->execInAccountSet(
                  u"INSERT INTO Quotations (id, WX_ZT, p_ID, P_Name, dj, sl, dzl, w_name, Date_Time, C_ID, C_Name, "
                  "CarNO, XS_ZT, KhHyZt, wxlb, PJ_je, WX_je, Other_je, Auto_ID) VALUES ('GJ5', 0, 'B01', '机油滤芯', "
                  "40, 2, 1, '总仓库', '2026-12-15 09:00:00', 'K1', '张三', '赣A1234', 1, 0, '', 80, 0, 0, 1)"_s),
              QString());
    TF_wx_wxll form;
    // The form is put into member mode first, so the check after the choice shows that a
    // customer's quotation switches it back.
    form.SpeedButton_Hy->click();
    QAction *entry = nullptr;
    // The entry is looked up by its caption, and a missing one ends the test at the assertion
    // instead of triggering a null action.
    for (QAction *a : form.PopupMenu_open->actions()) {
        entry = a->text() == u"估价单"_s ? a : entry;
    }
    ASSERT_NE(entry, nullptr);
    bool allStates = false;
    // The list is embedded in a dialog, hence `findChild`. The status box is read before anything
    // is changed, because the test is about the state the form opens it with.
    dialogs->onDialog([&allStates](QDialog &d) {
        auto *list = d.findChild<TF_wx_QuotationsCX *>();
        ASSERT_NE(list, nullptr);
        allStates = list->AdvComboBox_zt->currentText() == u"所有单据"_s;
        list->DateTimePicker1->setDate(QDate(2000, 1, 1));
        list->QueryClick();
        // The choose button works on the current row, so the cursor has to stand on GJ5 before the
        // click.
        ASSERT_TRUE(list->CDS_QuotationsCX.Locate({u"id"_s}, {u"GJ5"_s}));
        list->Button_Choose->click();
    });
    // `trigger` returns after the dialog has closed, so all checks from here on see the finished
    // choice. The total is 40 × 1 × 2 = 80.
    entry->trigger();
    EXPECT_TRUE(allStates) << "a dispatched quotation may be requisitioned";
    EXPECT_FALSE(form.memberMode());
    EXPECT_EQ(form.KhID, u"K1"_s) << shownTexts();
    EXPECT_EQ(form.AdvComboBox_cphm->currentText(), u"赣A1234"_s);
    EXPECT_EQ(form.Quotations_ID, u"GJ5"_s);
    ASSERT_EQ(form.CDS_Lld->RecordCount(), 1);
    EXPECT_EQ(form.AdvEdit_je->text(), u"80.00"_s);
}

} // namespace
