// The vehicle information query from the main menu and the reception layout from the repair hub,
// offscreen through the real proxy: which vehicles each tab lists for a condition, and the layout's
// starting fields, caption switch and centred panel.
#include "repair/repair_screens.h"
#include "repair_screen_fixture.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_wx.h"
#include "shell/main_menu.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <repair/TF_Clxx.h>
#include <repair/TF_Wx_Jcd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives two repair screens through a real TForm1 and checks what they show against three seeded
// vehicles. SetUp replaces the vehicle rows before each test, and each test then builds its own
// form, silences its timers, opens one screen and looks that screen up among the form's children.
// The query test compares the plates in the two datasets behind the tabs, while the layout test
// reads widget texts and geometry. The expected plates depend on the seeded rows, so the two must
// change together.
class VehicleScreens : public RepairScreensRegistered
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A skip raised in the base set-up only returns from that function, so without this check
        // the seeding would still run.
        if (IsSkipped()) {
            return;
        }
        // Each vehicle row fills either C_ID or M_ID and leaves the other empty, which decides the
        // tab it is expected on.
        const QString car = u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, CarType, EngineNO, ShelfNO, ProduceDate, "
                            "InsuranceDate, CensorDate, Car_Ys) VALUES "_s;
        // The vehicle table is emptied completely because the blank condition lists every vehicle,
        // so any leftover row would break the expected lists. Customers and members are removed
        // only by the prefixes used here, before they are inserted again.
        exec(
            {u"DELETE FROM C_CarBasic"_s, u"DELETE FROM CustomerBasic WHERE C_ID LIKE 'VK%'"_s,
             u"DELETE FROM Member WHERE M_ID LIKE 'VH%'"_s,
             u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Tel, C_Stop) VALUES "
             "('VK1', '赵记物流', 'zjwl', '13511110001', 0), ('VK2', '钱氏快运', 'qsky', '13511110002', 1)"_s,
             u"INSERT INTO Member (M_ID, M_Name, M_NameShort, M_Tel) VALUES ('VH1', '孙会员', 'shy', '13622220001')"_s,
             car +
                 u"('赣A10001', 'VK1', '', '轩逸', 'E1', 'LVIN000000000001', '2019', '2027-03-01', '2027-05-01', '白')"_s,
             car +
                 u"('赣A10002', 'VK2', '', '卡罗拉', 'E2', 'LVIN000000000002', '2020', '2027-04-01', '2027-06-01', '黑')"_s,
             car +
                 u"('赣B20001', '', 'VH1', '雅阁', 'E3', 'LVIN000000000003', '2021', '2027-07-01', '2027-08-01', '灰')"_s});
    }

    static QStringList plates(ClientDataSet &rows)
    {
        QStringList out;
        if (!rows.active()) {
            return out;
        }
        for (rows.First(); !rows.Eof(); rows.Next()) {
            out << rows.FieldByName(u"C_CarNO"_s).asString();
        }
        // Sorting makes the comparison independent of the order the rows arrive in, so expected
        // lists must be written in sorted order.
        out.sort();
        return out;
    }
    static void startQuietly(TForm1 &form)
    {
        form.show();
        // The timers are stopped after show(), so one that showing the form starts is stopped as
        // well.
        form.Timer_Mrtx->stop();
        form.Timer_ShowTx->stop();
    }
};

TEST_F(VehicleScreens, theQueryListsCustomersAndMembersVehiclesByOwnerOrVinNotByPlate)
{
    TForm1 form;
    startQuietly(form);
    main_menu::N51Click();
    TF_Clxx *screen = form.findChild<TF_Clxx *>();
    ASSERT_NE(screen, nullptr) << shownTexts();
    EXPECT_FALSE(screen->CDS_Khxx.active()); // nothing is read before the first query
    EXPECT_EQ(screen->PageControl1->tabText(0), u"客户车辆信息"_s);
    EXPECT_EQ(screen->PageControl1->tabText(1), u"会员车辆信息"_s);

    struct Case
    {
        const char *why;
        QString condition;
        QStringList customers, members;
    };
    // The conditions are chosen to tell the rows apart: ZJWL is stored as zjwl, so it matches only
    // without regard to case, and 1351111 begins both customers' phones but not the member's
    // 13622220001. An underscore treated as a LIKE wildcard would match every non-empty text,
    // hence the empty lists.
    const Case cases[] = {
        {"no condition: every vehicle, a stopped customer's too",
         u"  "_s,
         {u"赣A10001"_s, u"赣A10002"_s},
         {u"赣B20001"_s}},
        {"the owner's short code", u"ZJWL"_s, {u"赣A10001"_s}, {}},
        {"the owner's phone, on both tabs", u"1351111"_s, {u"赣A10001"_s, u"赣A10002"_s}, {}},
        {"the member's number", u"VH1"_s, {}, {u"赣B20001"_s}},
        {"a part of the VIN", u"000000000003"_s, {}, {u"赣B20001"_s}},
        {"a plate is not searched", u"赣A10001"_s, {}, {}},
        {"a pattern character is plain text", u"_"_s, {}, {}},
    };
    // One screen serves all cases, so each click must also replace the rows left by the case
    // before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        screen->Edit_cx->setText(c.condition);
        screen->BitBtn_cx->click();
        EXPECT_EQ(plates(screen->CDS_Khxx), c.customers);
        EXPECT_EQ(plates(screen->Cds_Hyxx), c.members);
    }

    // The Return key must run the query just as the button does. Only one seeded customer has this
    // text in its name, so the field checks below read that single row.
    screen->Edit_cx->setText(u"赵记"_s);
    QTest::keyClick(screen->Edit_cx, Qt::Key_Return);
    ASSERT_EQ(screen->CDS_Khxx.RecordCount(), 1);
    EXPECT_EQ(screen->CDS_Khxx.FieldByName(u"C_Name"_s).asString(), u"赵记物流"_s);
    EXPECT_EQ(screen->CDS_Khxx.FieldByName(u"ShelfNO"_s).asString(), u"LVIN000000000001"_s);
    EXPECT_EQ(screen->CDS_Khxx.FieldByName(u"CensorDate"_s).asString(), u"2027-05-01"_s);
    // An empty condition brings all the vehicles back, so both tabs have rows in their
    // screenshots.
    screen->Edit_cx->clear();
    screen->BitBtn_cx->click();
    test_support::screenshot(form, u"TF_Clxx"_s);
    screen->PageControl1->setCurrentIndex(1);
    test_support::screenshot(form, u"TF_Clxx_members"_s);
    EXPECT_TRUE(dialogs->shown.empty()) << shownTexts();
}

TEST_F(VehicleScreens, theHubButtonOpensTheReceptionLayoutWithItsPanelCentredBelowTheTitle)
{
    TForm1 form;
    startQuietly(form);
    form.F_wx1->AdvShapeButton_JcdClick();
    TF_Wx_Jcd *sheet = form.findChild<TF_Wx_Jcd *>();
    ASSERT_NE(sheet, nullptr) << shownTexts();
    EXPECT_TRUE(dialogs->executed.isEmpty()); // no rights dialog
    EXPECT_EQ(sheet->Edit_jclc->text(), u"0"_s);
    EXPECT_TRUE(sheet->Edit_khmc->text().isEmpty() && sheet->Edit_vin->text().isEmpty());
    EXPECT_EQ(sheet->Label_khmc->text(), u"客户名称："_s);
    // The caption is checked in both directions, since it already starts as the customer's and
    // must also change back.
    sheet->RadioButton_hy->setChecked(true);
    EXPECT_EQ(sheet->Label_khmc->text(), u"会员名称："_s);
    sheet->RadioButton_kh->setChecked(true);
    EXPECT_EQ(sheet->Label_khmc->text(), u"客户名称："_s);

    const QRect panel = sheet->Panel_Main->geometry();
    // QRect::bottom() is top + height - 1, so a title 40 high at 0 has bottom 39 and the panel
    // must start at 40.
    EXPECT_EQ(panel.top(), sheet->Panel_Title->geometry().bottom() + 1);
    EXPECT_EQ(panel.height(), sheet->height() - sheet->Panel_Title->height());
    // center() rounds to whole pixels, so exact equality would be too strict: a 400 wide panel at
    // x 200 in an 801 wide sheet has centre 399 against 400.
    EXPECT_LE(std::abs(panel.center().x() - sheet->rect().center().x()), 1);
    test_support::screenshot(form, u"TF_Wx_Jcd"_s);
}

} // namespace
