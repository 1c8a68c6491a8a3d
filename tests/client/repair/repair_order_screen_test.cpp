// The quick repair order and its dialogs offscreen through the real proxy, on both backends: a
// temporary bill saved, reopened with its lines, staff and rates and then settled; refused saves
// that write nothing; and a member's order paid partly by card with a transferred part, settled,
// reprinted and checked against the books.
#include "../print/pdf_capture.h"
#include "archive_upload/archive_workers.h"
#include "base/U_Public.h"
#include "base/query.h"
#include "lookups/U_Public_settings.h"
#include "repair/TF_Items_Sl.h"
#include "repair/TF_SelectItems.h"
#include "repair/TF_Wx_Dhpj.h"
#include "repair/TF_wx_wxd.h"
#include "repair/repair_screens.h"
#include "repair_screen_fixture.h"
#include "routines/U_Public_money.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_wx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <messaging/messaging_screens.h>
#include <pickers/TF_Hint.h>
#include <pickers/TF_Sl_Ck.h>
#include <pickers/pickers_screens.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The one vehicle registered to K1 in the seed. The quotation test stores the same plate in lower
// case with spaces around it, and a longer plate that contains it.
const QString plate = u"粤B12345"_s;

// Seeds vehicles, a second staff member, one service item, a default category and a member with 50
// on the card, then drives TF_wx_wxd as an operator would. The helpers fill a bill in steps:
// takeK1 for the header, quickService for a line, staffBoth for its commissions. Dialogs are
// modal, so onNext, answerSaveMode and dialogs->answers have to be prepared before the call that
// opens them. Results are checked on the screen, in the tables and through the server's books
// check.
class RepairOrderScreen : public RepairScreenFixture
{
protected:
    void SetUp() override
    {
        RepairScreenFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_decimals = U_Public::htxsw;
        // Amounts are compared as text such as 149.50, so the number of decimals is fixed at two
        // and the earlier value is kept for TearDown.
        U_Public::htxsw = 2;
        const QString chain = sql::quoted(U_Public::Chain_Name);
        // The member's 50 is stored twice, in Member.M_Money and as an M_Money row. The two have
        // to agree, because the books are checked before and after the member's order.
        seed(
            {u"PartBasic"_s,   u"Stock"_s,      u"StockChange"_s,   u"PJ_CK"_s,        u"TempSheet"_s,
             u"Temp_Ygtc"_s,   u"Items_Ygtc"_s, u"CustomerBasic"_s, u"C_CarBasic"_s,   u"PersonnelBasic"_s,
             u"RepairBasic"_s, u"Member"_s,     u"M_Money"_s,       u"ProvideBasic"_s, u"wxlb"_s,
             u"Quotations"_s,  u"Qtjc"_s,       u"GhsFk"_s,         u"KHFk"_s,         u"Member_Account"_s},
            {
                u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, CarType, EngineNO, ShelfNO, c_lcs) VALUES "
                "('粤B12345', 'K1', '', '轿车', 'E1', 'VIN1', 1200), ('粤B67890', '', 'H1', 'SUV', '', 'VIN2', 0)"_s,
                u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_NameShort, Personnel_Stop, "
                "Chain_Name) VALUES ('Y2', '李强', 'lq', 0, %1)"_s.arg(chain),
                u"INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense, R_FetchMoney, R_Zt, MrORWx) VALUES "
                "('R1', '更换机油', 'ghjy', 50, 10, 0, 1)"_s,
                u"INSERT INTO wxlb (wxlb, mr) VALUES ('保养', -1)"_s,
                u"INSERT INTO Member (M_ID, M_Name, M_Tel, M_Money, M_State) VALUES ('H1', '李四', '13900000000', 50, 0)"_s,
                u"INSERT INTO M_Money (M_ID, M_M_Money, M_Yh_Money, Settlement) VALUES ('H1', 0, 50, '')"_s,
            });
    }
    // gtest also runs this after a skipped SetUp. m_decimals then still holds its initial 2, which
    // is written back.
    void TearDown() override
    {
        U_Public::htxsw = m_decimals;
        RepairScreenFixture::TearDown();
    }
    // Prepares the answer to the question how to save: the second radio button settles the bill,
    // the first stores it as temporary. The flag is captured by value because the handler runs
    // after this function has returned.
    void answerSaveMode(bool settle)
    {
        onNext<TF_Hint>([settle](TF_Hint &hint) {
            (settle ? hint.RadioButton2 : hint.RadioButton1)->click();
            hint.Button1->click();
        });
    }
    // The customer K1 found by its id: its one vehicle opens at once.
    void takeK1(TF_wx_wxd &order)
    {
        order.AdvEdit_khmc->setText(u"K1"_s);
        order.FindKh();
        order.AdvComboBox_jbr->setCurrentIndex(order.AdvComboBox_jbr->findText(u"陈刚"_s));
        order.AdvComboBox_fkfs->setCurrentIndex(order.AdvComboBox_fkfs->findText(u"现金"_s));
        // Setting the index from code does not emit activated, which Qt reserves for a choice by
        // the user, so the order would not learn of the payment method without this.
        emit order.AdvComboBox_fkfs->activated(order.AdvComboBox_fkfs->currentIndex());
        order.CheckBox2->setChecked(false);
    }
    // The text is the short name of item R1, so this adds one service line priced at 50.
    void quickService(TF_wx_wxd &order)
    {
        order.AdvEdit_wxxm->setText(u"ghjy"_s);
        order.QuickItem();
    }
    // Edits the current service line: both staff ticked with their amounts, the second one hidden
    // by the filter when the dialog is confirmed.
    void staffBoth(TF_wx_wxd &order)
    {
        // EditItem opens the line dialog and blocks, so its handler is queued first. It runs on
        // the current service line, which means a line has to exist already.
        onNext<TF_Items_Sl>([](TF_Items_Sl &line) {
            for (const auto &[id, amount, kind, rate] :
                 {std::tuple{u"Y1"_s, 8.0, u"按固定金额"_s, 0.0}, std::tuple{u"Y2"_s, 12.0, u"按百分比"_s, 20.0}}) {
                repair::StaffShare s;
                s.staffId = id;
                s.amount = *Currency::fromDouble(amount);
                s.kind = kind;
                s.rate = rate;
                ASSERT_TRUE(line.tick(s));
            }
            // Typed after both ticks. The short name of Y2 is lq, so this filter hides it while
            // its tick has to survive.
            line.Edit_cx->setText(u"cg"_s);
            test_support::screenshot(line, u"TF_Items_Sl"_s);
            line.Button1Click();
        });
        order.EditItem();
    }

private:
    int m_decimals = 2;
};

TEST_F(RepairOrderScreen, aTemporaryBillReopensWithItsLinesStaffAndRatesAndSettles)
{
    TF_wx_wxd order;
    takeK1(order);
    EXPECT_EQ(order.KhID, u"K1"_s);
    EXPECT_EQ(order.AdvComboBox_cphm->currentText(), plate) << "the customer's one vehicle opens at once";
    EXPECT_EQ(order.AdvEdit_cjh->text(), u"VIN1"_s);
    EXPECT_EQ(order.AdvComboBox_wxlb->currentText(), u"保养"_s) << "the default category";
    order.show();
    // Key events go to the focused widget, so the order is shown for this part and hidden again
    // afterwards.
    order.AdvEdit_fdjh->setFocus();
    QTest::keyClick(order.AdvEdit_fdjh, Qt::Key_Return);
    EXPECT_EQ(order.focusWidget(), order.AdvEdit_cjh) << "Enter walks the header";
    order.hide();
    quickService(order);
    staffBoth(order);
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    ASSERT_EQ(order.CDS_Wx_Items_Ygtc->RecordCount(), 2) << "a ticked member hidden by the filter still counts";
    EXPECT_EQ(order.CDS_Wx_Items->FieldByName(u"Personnel_Name").asString(), u"陈刚;李强;"_s);
    quickPart(order, u"2"_s);
    ASSERT_EQ(order.CDS_Pj->RecordCount(), 1);
    order.AdvEdit_glfbl->setText(u"10"_s);
    order.AdvEdit_sjbl->setText(u"5"_s);
    // Setting text does not emit editingFinished. One signal after both rates are in place is
    // enough to recompute the bill.
    emit order.AdvEdit_sjbl->editingFinished();
    // Parts 80, labour 50: fee 13, tax 6.5.
    EXPECT_EQ(order.AdvEdit_zje->text(), u"149.50"_s);
    order.AdvComboBox_bxgs->setEditText(u"平安保险"_s);
    order.AdvEdit_dsy->setText(u"王定损"_s);

    answerSaveMode(false);
    order.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    // The two lines of the bill share one id, and DISTINCT reduces them to the single value used
    // below. Rows of a temporary bill carry zt 6.
    const QString tempId = column(u"SELECT DISTINCT id FROM TempSheet WHERE zt = 6"_s);
    ASSERT_FALSE(tempId.isEmpty());
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM Temp_Ygtc"_s), u"2"_s);
    EXPECT_EQ(order.CDS_Wx_Items->RecordCount(), 0) << "a new bill after the save";

    // The screen was emptied by the save, so whatever appears from here on has come back from the
    // stored bill.
    order.loadTemporaryBill({0, u"K1"_s, tempId, plate});
    EXPECT_EQ(order.Temp_ID, tempId);
    ASSERT_EQ(order.CDS_Wx_Items->RecordCount(), 1);
    ASSERT_EQ(order.CDS_Pj->RecordCount(), 1);
    // Both commissions must find their line again after the reload, with the key of the line as
    // the link.
    EXPECT_EQ(order.CDS_Wx_Items_Ygtc->RecordCount(), 2);
    EXPECT_EQ(order.AdvEdit_glfbl->text(), u"10.00"_s) << "the rates come back with the bill";
    EXPECT_EQ(order.AdvEdit_sj->text(), u"6.50"_s);
    EXPECT_EQ(order.AdvComboBox_bxgs->currentText(), u"平安保险"_s);
    EXPECT_EQ(order.AdvEdit_dsy->text(), u"王定损"_s);
    order.AdvEdit_qtje->setText(u"10"_s);
    emit order.AdvEdit_qtje->editingFinished();
    // The base is now 80 + 50 + 10 = 140, and 10 percent of it is 14. Had only the amount 13 been
    // restored and not the rate, this would stay at 13.
    EXPECT_EQ(order.AdvEdit_glf->text(), u"14.00"_s) << "a later change recomputes from the kept rate";
    order.resize(1366, 768);
    test_support::screenshot(order, u"TF_wx_wxd"_s);

    answerSaveMode(true);
    order.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM PJ_CK WHERE Dj_zt = 4"_s), u"1"_s);
    // The commissions of the temporary bill move on to the settled one unchanged, 8 for Y1 and 12
    // for Y2.
    EXPECT_EQ(column(u"SELECT ygid || ':' || CAST(tcje AS INTEGER) FROM Items_Ygtc ORDER BY ygid"_s), u"Y1:8|Y2:12"_s);
    // The temporary rows are not deleted on settling; SaveZT 1 marks them as done.
    EXPECT_EQ(column(u"SELECT DISTINCT SaveZT FROM TempSheet WHERE id = "_s + sql::quoted(tempId)), u"1"_s);
    // Five were in stock and two were issued. The temporary save took nothing, or fewer than 3
    // would be left.
    EXPECT_DOUBLE_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'B01'"_s), 3);
    // An empty text means the books agree. The conversion to std::string lets gtest print any
    // difference.
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());
}

TEST_F(RepairOrderScreen, refusedSavesWriteNothing)
{
    TF_wx_wxd order;
    // The bill is empty in every respect, yet only the missing lines are reported, since that
    // check comes first.
    order.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"请选择待换配件或维修项目！"_s});
    dialogs->clear();

    takeK1(order);
    quickPart(order, u"9"_s); // five in stock
    // Index -1 clears the choice of handler that takeK1 made.
    order.AdvComboBox_jbr->setCurrentIndex(-1);
    order.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"请选择经办人！"_s});
    dialogs->clear();

    order.AdvComboBox_jbr->setCurrentIndex(order.AdvComboBox_jbr->findText(u"陈刚"_s));
    // Only this third attempt gets past the local checks and reaches the question how to save, so
    // the answer is queued just now.
    answerSaveMode(true);
    order.Button1Click();
    // Nine are asked for and five are in stock. This refusal comes from the server, after the
    // local checks have passed.
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().first().startsWith(u"服务器返回提示："_s)) << shownTexts();
    EXPECT_EQ(order.CDS_Pj->RecordCount(), 1) << "the bill stays for correction";
    // The row QC0001 belongs to the seeded stock and is left out of the count. The other tables
    // must be empty, which shows that the refused bill was not written in part.
    for (const QString &count :
         {u"SELECT COUNT(*) FROM PJ_CK"_s, u"SELECT COUNT(*) FROM StockChange WHERE id <> 'QC0001'"_s,
          u"SELECT COUNT(*) FROM Items_Ygtc"_s, u"SELECT COUNT(*) FROM TempSheet"_s}) {
        EXPECT_EQ(column(count), u"0"_s) << count.toStdString();
    }
    EXPECT_DOUBLE_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'B01'"_s), 5);
}

// A vehicle brings the open quotation of exactly its plate (any spacing or case), never that of a
// longer plate containing it; its lines arrive with distinct keys even when the quotation's
// random keys would clash.
TEST_F(RepairOrderScreen, aVehicleBringsTheQuotationOfExactlyItsPlate)
{
    // GJ2 has two service lines (WX_ZT 1) and one part (WX_ZT 0), worth 40 + 40 * 2 + 35 = 155.
    // GJ1 differs only in a plate that is one digit longer, so matching by prefix would bring it
    // in as well.
    exec({u"INSERT INTO Quotations (id, WX_ZT, p_ID, dj, sl, dzl, w_name, CarNO, XS_ZT, C_ID, KhHyZt, wxlb) VALUES "
          "('GJ1', 1, 'R1', 45, 1, 1, '', '粤B123456', 0, 'K1', 0, '保养'), "
          "('GJ2', 1, 'R1', 40, 1, 1, '', ' 粤b12345 ', 0, 'K1', 0, '保养'), "
          "('GJ2', 1, 'R1', 40, 2, 1, '', ' 粤b12345 ', 0, 'K1', 0, '保养'), "
          "('GJ2', 0, 'B01', 35, 1, 1, '总仓库', ' 粤b12345 ', 0, 'K1', 0, '保养')"_s});
    TF_wx_wxd order;
    takeK1(order);
    EXPECT_EQ(order.Quotations_ID, u"GJ2"_s);
    ASSERT_EQ(order.CDS_Wx_Items->RecordCount(), 2);
    ASSERT_EQ(order.CDS_Pj->RecordCount(), 1);
    EXPECT_EQ(order.AdvEdit_zje->text(), u"155.00"_s) << "45 of the longer plate's quotation is not taken";
    order.CDS_Wx_Items->First();
    // The key is copied out as a number before Next, because the field reads whichever row is
    // current.
    const qint64 first = order.CDS_Wx_Items->FieldByName(u"ID").asInteger();
    order.CDS_Wx_Items->Next();
    EXPECT_NE(order.CDS_Wx_Items->FieldByName(u"ID").asInteger(), first);

    answerSaveMode(true);
    order.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    // Settling the bill closes the quotation it was made from in all its lines, state 3, while GJ1
    // stays open at 0.
    EXPECT_EQ(column(u"SELECT DISTINCT XS_ZT FROM Quotations WHERE id = 'GJ2'"_s), u"3"_s);
    EXPECT_EQ(column(u"SELECT DISTINCT XS_ZT FROM Quotations WHERE id = 'GJ1'"_s), u"0"_s);
}

// A plate the current customer has not registered asks before the save; No saves the bill all the same.
TEST_F(RepairOrderScreen, anUnregisteredPlateIsAskedAbout)
{
    TF_wx_wxd order;
    takeK1(order);
    quickService(order);
    // Typed last, since takeK1 fills in the registered plate and would overwrite it.
    order.AdvComboBox_cphm->setEditText(u"粤A00001"_s);
    // The No refers to registering the vehicle and not to the bill, so the save still goes on to
    // ask for its mode.
    dialogs->answers.push_back(false);
    answerSaveMode(true);
    order.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"该客户的车辆信息不存在，是否要保存？"_s});
    EXPECT_EQ(column(u"SELECT CarNO FROM PJ_CK"_s), u"粤A00001"_s);
}

// Repair rights 3, 4 and 14 of an operator lock part prices, service prices and the bill date.
TEST_F(RepairOrderScreen, repairRightsLockPricesAndTheBillDate)
{
    // Name and rights are global and would reach later tests, so both are kept and put back at the
    // end.
    const QString name = U_Public::U_Name;
    const QString rights = U_Public::Qx[4];
    U_Public::U_Name = u"clerk"_s;
    // One character for each right, counted from 1: the zeros stand at places 3, 4 and 14.
    U_Public::Qx[4] = u"11001111111110"_s;
    {
        TF_wx_wxd order;
        // The bill date is locked from the start, while the two price locks show only inside the
        // line dialogs.
        EXPECT_FALSE(order.DateTimePicker_djrq->isEnabled());
        takeK1(order);
        // Declared outside the handler because the dialog is gone by the time the result is
        // checked.
        bool partPriceLocked = false;
        onNext<TF_Sl_Ck>([&partPriceLocked](TF_Sl_Ck &line) {
            partPriceLocked = !line.AdvEdit2->isEnabled();
            line.AdvComboBox_ck->setCurrentIndex(line.AdvComboBox_ck->findText(u"总仓库"_s));
            line.Button1Click();
        });
        order.AdvEdit_pj->setText(u"jylx"_s);
        order.QuickPart();
        EXPECT_TRUE(partPriceLocked);
        quickService(order);
        bool servicePriceLocked = false;
        onNext<TF_Items_Sl>([&servicePriceLocked](TF_Items_Sl &line) {
            servicePriceLocked = !line.AdvEdit_dj->isEnabled() && !line.AdvEdit_dzl->isEnabled();
            // Leaves the dialog without a change; only the state of its two price fields matters
            // here.
            line.reject();
        });
        order.EditItem();
        EXPECT_TRUE(servicePriceLocked);
    }
    U_Public::U_Name = name;
    U_Public::Qx[4] = rights;
}

// A discount typed on the bill survives a change of the insurance company or the body colour; a
// temporary save of a transferred part asks first, and No writes nothing.
TEST_F(RepairOrderScreen, insuranceKeepsThePaymentAndATransferredPartWarnsBeforeATemporarySave)
{
    TF_wx_wxd order;
    takeK1(order);
    quickService(order);
    order.AdvEdit_yhje->setText(u"5"_s);
    emit order.AdvEdit_yhje->editingFinished();
    // 50 less the discount of 5. The same two values are expected again after the insurer and the
    // colour have changed.
    EXPECT_EQ(order.AdvEdit_ssje->text(), u"45.00"_s);
    order.AdvComboBox_bxgs->setEditText(u"人保"_s);
    order.AdvComboBox_ys->setEditText(u"白色"_s);
    EXPECT_EQ(order.AdvEdit_yhje->text(), u"5.00"_s);
    EXPECT_EQ(order.AdvEdit_ssje->text(), u"45.00"_s);

    // The line is written straight into the dataset without the transfer dialog. A supplier in
    // Ghs_id is what marks it as transferred.
    order.CDS_Pj->Append();
    order.CDS_Pj->FieldByName(u"p_id").setString(u"T1"_s);
    order.CDS_Pj->FieldByName(u"Ghs_id").setString(u"G1"_s);
    order.CDS_Pj->Post();
    // This No answers the warning about the transferred part, and unlike the question about an
    // unknown plate it stops the save.
    dialogs->answers.push_back(false);
    answerSaveMode(false);
    order.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"配件信息中有调货的配件，临时保存后无法实现调货功能，是否继续保存?"_s});
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM TempSheet"_s), u"0"_s);
}

// Switching the counterparty kind with lines on screen asks first; No keeps the bill.
TEST_F(RepairOrderScreen, switchingTheKindAsksBeforeDiscardingLines)
{
    TF_wx_wxd order;
    takeK1(order);
    quickService(order);
    // The first click is answered No and must leave both the line and the customer mode; the
    // second is answered Yes, which switches and clears the lines.
    dialogs->answers.push_back(false);
    order.SpeedButton_Hy->click();
    EXPECT_EQ(order.CDS_Wx_Items->RecordCount(), 1);
    EXPECT_FALSE(order.memberMode());
    dialogs->answers.push_back(true);
    order.SpeedButton_Hy->click();
    EXPECT_EQ(order.CDS_Wx_Items->RecordCount(), 0);
    EXPECT_TRUE(order.memberMode());
}

TEST_F(RepairOrderScreen, aMembersOrderWithCardAndATransferredPartIsSettledReprintedAndBalanced)
{
    // The capture writes into this vector through a pointer, so the vector has to live until the
    // report output is reset at the end.
    std::vector<CapturedReport> reports;
    QTemporaryDir printed;
    U_Print::setReportFolder(QDir(qEnvironmentVariable("WX_SOURCE_DIR")).filePath(u"report"_s));
    U_Print::setReportOutput(std::make_unique<PdfCapture>(printed.path(), &reports));
    // Shows that the seed is balanced before the order, so a difference found at the end must come
    // from the order.
    ASSERT_EQ(server->booksCheck().toStdString(), std::string());

    // Opened as the operator opens it: the repair hub's "快修单", docked in the main window.
    TForm1 form;
    form.show();
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();
    form.F_wx1->AdvShapeButton2Click();
    // The order is searched for below the main window, which fails if the hub has not docked it
    // there.
    auto *opened = form.findChild<TF_wx_wxd *>();
    ASSERT_NE(opened, nullptr) << shownTexts();
    TF_wx_wxd &order = *opened;
    // The kind is switched first because H1 is a member's id and has to be looked up among the
    // members.
    order.SpeedButton_Hy->click();
    order.AdvEdit_khmc->setText(u"H1"_s);
    order.FindKh();
    EXPECT_EQ(order.AdvComboBox_cphm->currentText(), u"粤B67890"_s);
    EXPECT_EQ(order.Label_khqk->text(), u"卡内余额："_s);
    ASSERT_TRUE(order.CheckBox_yfk->isEnabled());
    order.AdvComboBox_jbr->setCurrentIndex(order.AdvComboBox_jbr->findText(u"陈刚"_s));
    order.AdvComboBox_fkfs->setCurrentIndex(order.AdvComboBox_fkfs->findText(u"现金"_s));
    emit order.AdvComboBox_fkfs->activated(order.AdvComboBox_fkfs->currentIndex());
    order.CheckBox2->setChecked(false);
    quickService(order);

    // Two pieces are bought at 30 and one is sold at 60. The first confirmation, with 3 to issue,
    // must leave the dialog open so that the corrected quantity can be confirmed in the same one.
    onNext<TF_Wx_Dhpj>([](TF_Wx_Dhpj &d) {
        d.AdvEdit_pj->setText(u"T1"_s);
        d.FindPart();
        d.AdvEdit_ghs->setText(u"G1"_s);
        d.FindSupplier();
        d.AdvComboBox_ck->setCurrentIndex(d.AdvComboBox_ck->findText(u"总仓库"_s));
        d.AdvEdit_Rk_Sl->setText(u"2"_s);
        d.AdvEdit_Ck_Sl->setText(u"3"_s);
        d.AdvEdit_Jhje->setText(u"30"_s);
        d.AdvEdit_Xsje->setText(u"60"_s);
        d.Button1Click(); // issuing 3 of 2 is refused
        d.AdvEdit_Ck_Sl->setText(u"1"_s);
        test_support::screenshot(d, u"TF_Wx_Dhpj"_s);
        d.Button1Click();
    });
    order.TransferredPart();
    EXPECT_EQ(dialogs->texts(), QStringList{u"出库数量不能大于调入数量！"_s});
    dialogs->clear();
    ASSERT_EQ(order.CDS_Pj->RecordCount(), 1);
    EXPECT_EQ(order.CDS_Pj->FieldByName(u"Ghs_id").asString(), u"G1"_s);
    EXPECT_DOUBLE_EQ(order.CDS_Pj->FieldByName(u"rksl").asFloat(), 2);
    // The service at 50 plus one part at 60. The second piece goes into stock and is not charged.
    EXPECT_EQ(order.AdvEdit_zje->text(), u"110.00"_s);

    // A real click and not setChecked, so the handlers of a user's click run as well. The card
    // then covers its full 50 and 60 of the 110 remain to be paid.
    order.CheckBox_yfk->click();
    EXPECT_EQ(order.AdvEdit_yfk->text(), u"50.00"_s);
    EXPECT_EQ(order.AdvEdit_ssje->text(), u"60.00"_s);
    EXPECT_EQ(order.AdvEdit_qkje->text(), u"0.00"_s);
    // The preview before the save prints the amount due in figures and in words, as the reprint does.
    const QStringList due{u"应收小写：110.00"_s, U_Public::UpperMoney(110), u"实收小写：60.00"_s};
    order.PreviewBill();
    ASSERT_FALSE(reports.empty());
    for (const QString &shown : due) {
        EXPECT_TRUE(reports.back().text.contains(shown)) << shown.toStdString() << "\n"
                                                         << reports.back().text.toStdString();
    }
    answerSaveMode(true);
    // The archive settings and the data last sent share one global. It is copied before the
    // archive is switched on and put back once the sent values have been read.
    const U_Public::TQcdzda archive = U_Public::Qcdzda;
    U_Public::Qcdzda.Qy = true; // the settled bill goes to the archive on a worker of its own
    order.Button1Click();
    // The upload runs on its own thread, so the workers are stopped before the global they fill is
    // read.
    archive_upload::stopWorkers();
    const U_Public::TQcdzda sent = U_Public::Qcdzda;
    U_Public::Qcdzda = archive;
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    const QString billNo = column(u"SELECT id FROM PJ_CK WHERE Dj_zt = 4"_s);
    ASSERT_TRUE(billNo.startsWith(u"WX"_s)) << billNo.toStdString();
    // The whole balance of 50 was used for this bill.
    EXPECT_DOUBLE_EQ(number(u"SELECT M_Money FROM Member WHERE M_ID = 'H1'"_s), 0);
    EXPECT_DOUBLE_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'T1' AND W_Name = '总仓库'"_s), 1)
        << "bought in two, issued one";
    // The supplier is owed for both pieces bought, 2 * 30, although only one was issued.
    EXPECT_DOUBLE_EQ(number(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G1'"_s), 60);

    EXPECT_EQ(sent.costlistcode, billNo);
    EXPECT_EQ(sent.vehicleplatenumber, u"粤B67890"_s);
    EXPECT_EQ(sent.vin, u"VIN2"_s);
    EXPECT_EQ(sent.settledate1, QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    // The two dates use different formats, with dashes for the settlement and without for the
    // repair.
    EXPECT_EQ(sent.repairdate, order.DateTimePicker_jcsj->date().toString(u"yyyyMMdd"_s))
        << "a new bill starts now too";

    // Reprints from the stored bill by its number, so the part and the amounts have to be found
    // again in the database.
    ASSERT_TRUE(U_Print::Print_Wxd_Cx(billNo, false, false)) << shownTexts();
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(reports.back().text.contains(billNo)) << reports.back().text.toStdString();
    EXPECT_TRUE(reports.back().text.contains(u"水泵"_s)) << reports.back().text.toStdString();
    for (const QString &shown : due) {
        EXPECT_TRUE(reports.back().text.contains(shown)) << shown.toStdString();
    }
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());
    // Removes the capture while the vector and the folder it writes to still exist; both end with
    // this test.
    U_Print::setReportOutput(nullptr);
    U_Print::setReportFolder(QString());
}

TEST_F(RepairOrderScreen, theItemPickerCollectsLinesWithTheirOwnStaff)
{
    TF_wx_wxd order;
    takeK1(order);
    onNext<TF_SelectItems>([this](TF_SelectItems &picker) {
        // Each Choose opens a line dialog of its own, so one handler is queued right before each
        // call. The picker gathers the lines, and SaveClick hands them to the order.
        for (int i = 0; i < 2; ++i) {
            onNext<TF_Items_Sl>([](TF_Items_Sl &line) {
                repair::StaffShare s;
                s.staffId = u"Y1"_s;
                s.amount = Currency::fromUnits(50000);
                line.tick(s);
                line.Button1Click();
            });
            picker.Choose();
        }
        test_support::screenshot(picker, u"TF_SelectItems"_s);
        picker.SaveClick();
    });
    order.AddItems();
    ASSERT_EQ(order.CDS_Wx_Items->RecordCount(), 2);
    // Both lines have the same item and the same staff member, so only the line key tells their
    // commissions apart.
    ASSERT_EQ(order.CDS_Wx_Items_Ygtc->RecordCount(), 2);
    order.CDS_Wx_Items->First();
    const qint64 first = order.CDS_Wx_Items->FieldByName(u"ID").asInteger();
    order.CDS_Wx_Items->Next();
    EXPECT_NE(order.CDS_Wx_Items->FieldByName(u"ID").asInteger(), first) << "the same item twice: two keys";
    dialogs->answers.push_back(true);
    // Deletes the current line, the second one after Next. A deletion that matched by item or
    // staff member would take both commissions.
    order.DeleteItem();
    EXPECT_EQ(order.CDS_Wx_Items_Ygtc->RecordCount(), 1) << "only the deleted line's commission goes";
}

} // namespace
