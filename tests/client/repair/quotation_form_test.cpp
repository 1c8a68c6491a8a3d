// The quotation form through the real application server: a save, the plate's open quotation
// reopened and replaced in place, the member price, "No" to the vehicle registration, and a line
// whose part is no longer on file.
#include "../print/pdf_capture.h"
#include "base/U_Public.h"
#include "base/query.h"
#include "grid_clicks.h"
#include "repair/TF_Items_Sl.h"
#include "repair/TF_wx_Quotations.h"
#include "repair/repair_screens.h"
#include "repair_screen_fixture.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_wx.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <client_dataset.h>
#include <messaging/messaging_screens.h>
#include <pickers/TF_Sl_Ck.h>
#include <pickers/pickers_screens.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Works the quotation form against the real server with a small set of master data rebuilt before
// each test. `take` chooses the counterparty and fills the required fields, the quick helpers add
// one service or one part, and the form's own save button does the rest. Lookups and reopening
// depend on the seeded plates, of which one is the beginning of another, and the outcome is read
// from the form, the messages shown and the Quotations table.
class QuotationForm : public RepairScreenFixture
{
protected:
    void SetUp() override
    {
        RepairScreenFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        emptyTables({u"Quotations"_s, u"CustomerBasic"_s, u"C_CarBasic"_s, u"PartBasic"_s, u"RepairBasic"_s,
                     u"Member"_s, u"Member_Type"_s, u"PersonnelBasic"_s, u"wxlb"_s, u"Qtjc"_s});
        // A failed ASSERT inside emptyTables returns only from that helper; without this check the
        // inserts would run into tables that still hold rows.
        if (HasFatalFailure()) {
            return;
        }
        // The handler is entered under the chain of the current login, and `take` later expects to
        // find that name in the form's list.
        const QString chain = sql::quoted(U_Public::Chain_Name);
        // 赣A123 is K1's only vehicle; 赣A1234 belongs to K2 and has an open quotation of its own.
        exec({u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Tel, C_Money, C_Stop, mr, mrsj, PJ_zk, WX_zk) VALUES "
              "('K1', '张三', '13800000000', 0, 0, 0, 0, 1, 1), ('K2', '赵六', '', 0, 0, 0, 0, 1, 1)"_s,
              u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, CarType) VALUES ('赣A123', 'K1', '', '轿车'), "
              "('赣A1234', 'K2', '', 'SUV'), ('赣H1', '', 'H1', '轿车'), ('赣H2', '', 'H2', '轿车')"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Brand, P_TradePrice1, "
              "P_RetailPrice, P_Member_Price, Kc_SP, P_StopUse) VALUES "
              "('P1', '机油滤芯', 'jylx', '个', 'W712', '曼牌', 90, 100, 80, 0, 0)"_s,
              u"INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense, R_FetchMoney, R_Zt, MrORWx) VALUES "
              "('R1', '更换机油', 'ghjy', 50, 10, 0, 1)"_s,
              u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_NameShort, Personnel_Stop, "
              "Chain_Name) VALUES ('Y1', '陈刚', 'cg', 0, %1)"_s.arg(chain),
              u"INSERT INTO wxlb (wxlb, mr) VALUES ('保养', -1)"_s,
              u"INSERT INTO Member_Type (M_T_Name, Usehydj, Dzl, Dzl_Wx) VALUES ('金卡', 1, 1, 1), "
              "('普通卡', 0, 1, 1)"_s,
              u"INSERT INTO Member (M_ID, M_Name, M_Tel, M_Money, M_State, M_Type) VALUES "
              "('H1', '李四', '139', 50, 0, '金卡'), ('H2', '王五', '137', 0, 0, '普通卡')"_s,
              u"INSERT INTO Quotations (id, WX_ZT, p_ID, P_Name, dj, sl, dzl, w_name, Date_Time, C_ID, C_Name, "
              "CarNO, XS_ZT, KhHyZt, wxlb, PJ_je, WX_je, Other_je) VALUES "
              "('GJ9', 1, 'R1', '更换机油', 45, 1, 1, '', '2026-12-15 09:00:00', 'K2', '赵六', '赣A1234', 0, 0, "
              "'保养', 0, 45, 0)"_s});
    }
    // The counterparty found by its id; its one vehicle opens at once.
    static void take(TF_wx_Quotations &form, const QString &id, bool member = false)
    {
        // The mode is set before the search, because the id is a customer's such as K1 or a
        // member's such as H1.
        form.setMemberMode(member);
        form.AdvEdit_khmc->setText(id);
        form.FindKh();
        // Both choices go by the shown text; an unknown text would give index -1 and leave the box
        // without a choice, which the save refuses.
        form.AdvComboBox_jbr->setCurrentIndex(form.AdvComboBox_jbr->findText(u"陈刚"_s));
        form.AdvComboBox_wxlb->setCurrentIndex(form.AdvComboBox_wxlb->findText(u"保养"_s));
        // Printing after the save is switched off, so that only the test about printing produces a
        // report.
        form.CheckBox2->setChecked(false);
    }
    // "ghjy" is the short name of R1, the only service seeded, so the quick entry has one match.
    static void quickService(TF_wx_Quotations &form)
    {
        form.AdvEdit_wxxm->setText(u"ghjy"_s);
        form.QuickItem();
    }
    void quickPart(TF_wx_Quotations &form)
    {
        // Adding a part asks for quantity and warehouse in a dialog, so the answer must be waiting
        // before QuickPart is called.
        dialogs->onDialog([](QDialog &d) {
            auto *line = qobject_cast<TF_Sl_Ck *>(&d);
            ASSERT_NE(line, nullptr);
            line->AdvComboBox_ck->setCurrentIndex(line->AdvComboBox_ck->findText(u"总仓库"_s));
            line->Button1Click();
        });
        form.AdvEdit_pj->setText(u"jylx"_s);
        form.QuickPart();
    }
};

TEST_F(QuotationForm, aSavedQuotationReopensForItsExactPlateAndIsReplacedInPlace)
{
    TF_wx_Quotations form;
    // A fixed size keeps the screenshot's layout the same between runs.
    form.resize(1366, 700);
    take(form, u"K1"_s);
    ASSERT_EQ(form.AdvComboBox_cphm->currentText(), u"赣A123"_s) << shownTexts();
    EXPECT_TRUE(form.Quotations_ID.isEmpty()) << "赣A1234's quotation is not 赣A123's";
    quickService(form);
    ASSERT_EQ(form.CDS_Wx_Items->RecordCount(), 1) << shownTexts();
    form.AdvEdit_qtje->setText(u"5"_s);
    form.Button1Click();
    // After the save the form has been cleared, so the new number is looked up in the table by its
    // plate.
    const QString id = column(u"SELECT DISTINCT id FROM Quotations WHERE CarNO = '赣A123'"_s);
    ASSERT_TRUE(id.startsWith(u"GJ"_s)) << id.toStdString() << shownTexts();
    // Reads as open, service line, and the service's code.
    EXPECT_EQ(column(u"SELECT XS_ZT || ',' || WX_ZT || ',' || p_ID FROM Quotations WHERE id = "_s + sql::quoted(id)),
              u"0,1,R1"_s);
    // Compared as a number, because the text of a money column may carry decimals.
    EXPECT_EQ(column(u"SELECT Other_je FROM Quotations WHERE id = "_s + sql::quoted(id)).toDouble(), 5.0);
    EXPECT_TRUE(form.CDS_Wx_Items->IsEmpty()) << "a save starts a new quotation";
    EXPECT_TRUE(form.AdvEdit_khmc->text().isEmpty());

    // Taking the same customer selects the only vehicle again, and that brings back its open
    // quotation without a further step.
    take(form, u"K1"_s);
    EXPECT_EQ(form.Quotations_ID, id);
    ASSERT_EQ(form.CDS_Wx_Items->RecordCount(), 1);
    // The grid has no staff column; its "修改" edits the line in the dialog without the staff.
    form.show();
    dialogs->onDialog([](QDialog &d) {
        auto *line = qobject_cast<TF_Items_Sl *>(&d);
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->GroupBox3->isVisibleTo(line));
        line->AdvEdit_sl->setText(u"2"_s);
        line->Button1Click();
    });
    test_support::clickCell(*form.DBGridEh1, 0, u"修改"_s);
    form.CDS_Wx_Items->First();
    // The service costs 50 and K1 gets no discount, so quantity 2 makes 50 × 2 × 1 = 100.
    EXPECT_EQ(form.CDS_Wx_Items->FieldByName(u"ze").asString(), u"100"_s) << shownTexts();
    quickPart(form);
    ASSERT_EQ(form.CDS_Pj->RecordCount(), 1) << shownTexts();
    form.DBGridEh1->scrollToTop();
    form.DBGridEh1->horizontalScrollBar()->setValue(0);
    test_support::screenshot(form, u"TF_wx_Quotations"_s);
    form.Button1Click();
    // A single distinct id that equals the first one shows that the second save did not create
    // another quotation for this plate.
    EXPECT_EQ(column(u"SELECT DISTINCT id FROM Quotations WHERE CarNO = '赣A123'"_s), id) << shownTexts();
    // One part row (0) and one service row (1): the edited service replaced its earlier row
    // instead of standing beside it.
    EXPECT_EQ(column(u"SELECT WX_ZT FROM Quotations WHERE id = "_s + sql::quoted(id) + u" ORDER BY WX_ZT"_s), u"0|1"_s);
    // The seeded quotation of the longer plate must survive the replacement.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM Quotations WHERE id = 'GJ9'"_s), u"1"_s);
}

TEST_F(QuotationForm, aMemberPaysTheMemberPriceOnlyWhenTheMemberTypeUsesIt)
{
    // The part has a retail price of 100 and a member price of 80. H1's card type has Usehydj set
    // and pays 80; H2's type does not and pays 100. Both types have rate 1, so no discount hides
    // the difference.
    const struct
    {
        const char16_t *member;
        const char16_t *price;
    } cases[] = {{u"H1", u"80"}, {u"H2", u"100"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.member).toStdString());
        // A new form for each member, so no line or price carries over from the case before.
        TF_wx_Quotations form;
        take(form, QString::fromUtf16(c.member), true);
        ASSERT_TRUE(form.memberMode());
        quickPart(form);
        ASSERT_EQ(form.CDS_Pj->RecordCount(), 1) << shownTexts();
        form.CDS_Pj->First();
        EXPECT_EQ(form.CDS_Pj->FieldByName(u"dj").asString(), QString::fromUtf16(c.price));
    }
}

TEST_F(QuotationForm, refusedWithoutLinesAndSavedUnregisteredOnNo)
{
    TF_wx_Quotations form;
    take(form, u"K1"_s);
    form.Button1Click();
    EXPECT_TRUE(dialogs->texts().contains(u"请选择待换配件或维修项目！"_s)) << shownTexts();
    // The one row is the seeded GJ9, so the refused save wrote nothing.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM Quotations"_s), u"1"_s);

    // A plate nobody has registered: "No" keeps the vehicle unregistered and saves the quotation.
    form.AdvComboBox_cphm->setEditText(u"赣C555"_s);
    quickService(form);
    // Answers the coming question with "No"; it has to be set before the save asks.
    dialogs->answers = {false};
    form.Button1Click();
    EXPECT_TRUE(dialogs->texts().contains(u"该客户的车辆信息不存在，是否要保存？"_s)) << shownTexts();
    // The quotation still belongs to K1 although its plate stays unregistered.
    EXPECT_EQ(column(u"SELECT C_ID FROM Quotations WHERE CarNO = '赣C555'"_s), u"K1"_s) << shownTexts();
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM C_CarBasic WHERE C_CarNO = '赣C555'"_s), u"0"_s);
}

TEST_F(QuotationForm, aLineWhosePartIsGoneReopensUnderItsStoredNameAndStaysOnSave)
{
    // GJ7 has one part whose code is not in PartBasic and one service that is on file, so a
    // correct reload reports the first and not the second.
    exec({u"INSERT INTO Quotations (id, WX_ZT, p_ID, P_Name, dj, sl, dzl, w_name, Date_Time, C_ID, C_Name, "
          "CarNO, XS_ZT, KhHyZt, wxlb, PJ_je, WX_je, Other_je) VALUES "
          "('GJ7', 0, 'GONE', '旧刹车片', 120, 1, 1, '总仓库', '2026-12-15 09:00:00', 'K1', '张三', '赣A123', 0, 0, "
          "'保养', 120, 50, 0), "
          "('GJ7', 1, 'R1', '更换机油', 50, 1, 1, '', '2026-12-15 09:00:00', 'K1', '张三', '赣A123', 0, 0, "
          "'保养', 120, 50, 0)"_s});
    TF_wx_Quotations form;
    take(form, u"K1"_s);
    EXPECT_EQ(form.Quotations_ID, u"GJ7"_s);
    ASSERT_EQ(form.CDS_Pj->RecordCount(), 1) << shownTexts();
    form.CDS_Pj->First();
    EXPECT_EQ(form.CDS_Pj->FieldByName(u"p_name").asString(), u"旧刹车片"_s);
    EXPECT_EQ(form.missingMasters, QStringList{u"GONE"_s});
    EXPECT_NE(shownTexts().find("GONE"), std::string::npos) << shownTexts();
    // The part at 120 and the service at 50 make 170; the part missing from the master file still
    // counts.
    EXPECT_EQ(form.AdvEdit_zje->text(), u"170.00"_s);
    form.Button1Click();
    // Ordered by WX_ZT the part row comes first. Both codes are there, so saving again does not
    // drop the line without a master row.
    EXPECT_EQ(column(u"SELECT p_ID FROM Quotations WHERE id = 'GJ7' ORDER BY WX_ZT"_s), u"GONE|R1"_s) << shownTexts();
}

TEST_F(QuotationForm, theRepairHubOpensTheQuotationAsATab)
{
    TForm1 main;
    main.show();
    // Both timers are stopped so that their work cannot start in the middle of the test.
    main.Timer_Mrtx->stop();
    main.Timer_ShowTx->stop();
    main.F_wx1->AdvShapeButton1Click();
    // The tab's form is looked up as a child of the main window; it is not a window of its own
    // that `dialogs` would catch.
    auto *form = main.findChild<TF_wx_Quotations *>();
    ASSERT_NE(form, nullptr) << shownTexts();
    EXPECT_EQ(form->windowTitle(), u"估价单"_s);
    EXPECT_EQ(form->Button_print->text(), u"打印估价单"_s);
}

// "打印估价单" shows the quotation on the form, unsaved and without a number; a save with
// "保存后打印单据" ticked prints the stored quotation at once under its number.
TEST_F(QuotationForm, printsBeforeTheSaveAndTheSavedQuotationAfterIt)
{
    // The capture keeps a pointer to this vector, so the output must be taken down again before
    // the vector goes out of scope.
    std::vector<CapturedReport> reports;
    QTemporaryDir printed;
    // The report templates are read from the source tree, so WX_SOURCE_DIR has to be set in the
    // environment.
    U_Print::setReportFolder(QDir(qEnvironmentVariable("WX_SOURCE_DIR")).filePath(u"report"_s));
    U_Print::setReportOutput(std::make_unique<PdfCapture>(printed.path(), &reports));
    TF_wx_Quotations form;
    take(form, u"K1"_s);
    quickService(form);
    form.Button_print->click();
    ASSERT_EQ(reports.size(), 1u) << shownTexts();
    // Printing from the button opens a preview, while the print after the save goes straight out.
    EXPECT_TRUE(reports[0].preview);
    EXPECT_TRUE(reports[0].text.contains(u"更换机油"_s));
    EXPECT_TRUE(reports[0].text.contains(u"赣A123"_s));
    // Numbers begin with "GJ", so its absence shows that the printed form had not been given one.
    EXPECT_FALSE(reports[0].text.contains(u"GJ"_s));

    form.CheckBox2->setChecked(true);
    form.Button1->click();
    // The save has cleared the form, so the id the second report must show is taken from the
    // table.
    const QString id = column(u"SELECT DISTINCT id FROM Quotations WHERE CarNO = '赣A123'"_s);
    // The output and the folder are shared by the whole program, so both are reset before the
    // remaining checks.
    U_Print::setReportOutput(nullptr);
    U_Print::setReportFolder(QString());
    ASSERT_EQ(reports.size(), 2u) << shownTexts();
    EXPECT_FALSE(reports[1].preview);
    EXPECT_TRUE(reports[1].text.contains(id)) << id.toStdString();
    EXPECT_TRUE(reports[1].text.contains(u"更换机油"_s));
}

} // namespace
