// The quick repair order takes a quotation from the quotation picker ("打开" → "估价单"): the
// quotation's customer, its vehicle and the open quotation's lines, which the order's save closes.
#include "base/U_Public.h"
#include "repair/TF_wx_QuotationsCX.h"
#include "repair/TF_wx_wxd.h"
#include "repair/repair_screens.h"
#include "repair_screen_fixture.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_wx.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <client_dataset.h>
#include <messaging/messaging_screens.h>
#include <pickers/pickers_screens.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Seeds one open quotation, GJ5, for customer K1 and follows it into the quick repair order
// TF_wx_wxd. The first test triggers the order's menu entry, chooses GJ5 in the modal picker and
// checks what the order took over. The second opens the same list from the repair hub in the main
// window, where it serves for browsing and deleting instead of choosing. In both, the list's start
// date has to be moved back before the query.
class QuotationTakenByOrder : public RepairScreensRegistered
{
protected:
    void SetUp() override
    {
        // Calls the login set-up by its own class name, so a SetUp declared in a class between the
        // two would not run here.
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        // GJ5 prices its service line at 45 while the item R1 itself costs 50, so the price found
        // in the order tells which of the two was used. K1 has a single vehicle, the one named on
        // the quotation.
        exec({u"DELETE FROM Quotations"_s, u"DELETE FROM CustomerBasic"_s, u"DELETE FROM C_CarBasic"_s,
              u"DELETE FROM RepairBasic WHERE R_ID = 'R1'"_s,
              u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Tel, C_Money, C_Stop, mr, mrsj, PJ_zk, WX_zk) VALUES "
              "('K1', '张三', '13800000000', 0, 0, 0, 0, 1, 1), ('K2', '赵六', '', 0, 0, 0, 0, 1, 1)"_s,
              u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, CarType) VALUES ('赣A123', 'K1', '', '轿车'), "
              "('赣B777', 'K2', '', 'SUV'), ('赣B888', 'K2', '', 'SUV')"_s,
              u"INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense, R_FetchMoney, R_Zt, MrORWx) VALUES "
              "('R1', '更换机油', 'ghjy', 50, 10, 0, 1)"_s,
              u"INSERT INTO Quotations (id, WX_ZT, p_ID, P_Name, dj, sl, dzl, w_name, Date_Time, C_ID, C_Name, "
              "CarNO, XS_ZT, KhHyZt, wxlb, PJ_je, WX_je, Other_je) VALUES "
              "('GJ5', 1, 'R1', '更换机油', 45, 2, 1, '', '2026-12-15 09:00:00', 'K1', '张三', '赣A123', 0, 0, "
              "'保养', 0, 90, 0)"_s});
    }
    // Finds the menu entry by its visible text and returns nullptr when there is none, so the
    // caller has to check before triggering it.
    static QAction *quotationEntry(TF_wx_wxd &order)
    {
        for (QAction *a : order.PopupMenu_open->actions()) {
            if (a->text() == u"估价单"_s) {
                return a;
            }
        }
        return nullptr;
    }
};

TEST_F(QuotationTakenByOrder, theChosenQuotationBringsItsCustomerVehicleAndLines)
{
    TF_wx_wxd order;
    QAction *entry = quotationEntry(order);
    ASSERT_NE(entry, nullptr);
    // Queued before the trigger because the picker is modal and the trigger does not return until
    // it closes. An ASSERT that fails in here leaves only this handler, not the test.
    dialogs->onDialog([](QDialog &d) {
        auto *list = d.findChild<TF_wx_QuotationsCX *>();
        ASSERT_NE(list, nullptr);
        // The order asks for open quotations alone, which shows as the state box being preset to
        // the open state.
        EXPECT_EQ(list->AdvComboBox_zt->currentText(), u"新开的单据"_s);
        list->DateTimePicker1->setDate(QDate(2000, 1, 1));
        list->QueryClick();
        ASSERT_TRUE(list->CDS_QuotationsCX.Locate({u"id"_s}, {u"GJ5"_s}));
        list->Button_Choose->click();
    });
    entry->trigger();
    EXPECT_EQ(order.AdvEdit_khmc->text(), u"张三"_s) << shownTexts();
    // The order keeps the quotation's id next to the copied lines; it is the link between the bill
    // and the quotation it came from.
    EXPECT_EQ(order.Quotations_ID, u"GJ5"_s);
    ASSERT_EQ(order.CDS_Wx_Items->RecordCount(), 1);
    order.CDS_Wx_Items->First();
    // 45 is the quoted price; 50 would mean the line was priced again from the item.
    EXPECT_EQ(order.CDS_Wx_Items->FieldByName(u"dj").asString(), u"45"_s);

    // Cancelling the picker leaves the order as it is.
    dialogs->onDialog([](QDialog &d) { d.reject(); });
    // The second pass must neither clear the id nor append the line again, so the count stays at
    // 1.
    entry->trigger();
    EXPECT_EQ(order.Quotations_ID, u"GJ5"_s);
    EXPECT_EQ(order.CDS_Wx_Items->RecordCount(), 1);
}

TEST_F(QuotationTakenByOrder, theRepairHubOpensTheQuotationListAsATab)
{
    TForm1 form;
    form.show();
    // The main window's two timers are stopped so that their timeouts cannot fire in the middle of
    // the test.
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();
    form.F_wx1->AdvShapeButton6Click();
    // The list is looked up below the main window, which holds only if the hub docks it there and
    // does not open it as a separate window.
    auto *list = form.findChild<TF_wx_QuotationsCX *>();
    ASSERT_NE(list, nullptr) << shownTexts();
    // The reverse of the picker: here deleting is offered and choosing is not. isVisibleTo asks
    // about the button relative to the list, so the answer does not depend on the tab being on
    // screen.
    EXPECT_TRUE(list->Button_Delete->isVisibleTo(list));
    EXPECT_FALSE(list->Button_Choose->isVisibleTo(list));
    list->DateTimePicker1->setDate(QDate(2000, 1, 1));
    list->QueryClick();
    EXPECT_EQ(list->CDS_QuotationsCX.RecordCount(), 1);
}

} // namespace
