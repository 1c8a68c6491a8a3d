// "系统初始化" offscreen through the real proxy, opened from the main menu: every option asks
// first, option 5 names the warehouses and zeroes only the operator's, option 4 sends its period.
#include "base/U_Public.h"
#include "base/query.h"
#include "master_data_fixture.h"
#include "screenshot.h"
#include "shell/main_menu.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <master_data/TF_Set_Initialization.h>
#include <master_data/initialization_options.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the initialization dialog from the main menu against a real account set and reads the
// effects back with SQL. Each screen test books opening stock with open(), then hands run() a
// callback that operates the dialog while it is showing. Afterwards it compares the recorded
// questions, the stock figures and the operation log. The question texts are also checked
// directly, without a dialog.
class InitializationScreen : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be tested here
        // before the server is used.
        if (IsSkipped()) {
            return;
        }
        // UseLog has to start empty because the tests compare its whole content with a single
        // entry. The part A1 is what open() books stock for.
        for (const QString &sql : {u"DELETE FROM StockChange"_s, u"DELETE FROM Stock"_s, u"DELETE FROM PJ_RK"_s,
                                   u"DELETE FROM UseLog"_s, u"DELETE FROM PartBasic"_s,
                                   u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit) VALUES ('A1', '机油滤芯', '个')"_s}) {
            ASSERT_EQ(server->execInAccountSet(sql), QString()) << sql.toStdString();
        }
    }
    // Opening stock through the server, so that the ledger explains it.
    void open(double quantity)
    {
        // The ledger row and the Stock row below carry the same quantity, so open(4) leaves 4 in
        // both. The date matters to the period test, whose range has to include it.
        ASSERT_EQ(
            server->execInAccountSet(
                u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, P_ID, W_Name, sl, Unit_SL, dj, dzl, cb, KC_sl, "
                "Date_Time, TempSpxx_Kc_SP) VALUES ('QC1', 1, '期初入库', 0, 'A1', '总仓库', %1, %1, 5, 1, 5, %1, "
                "'2026-12-01 08:00:00', 0)"_s.arg(quantity)),
            QString());
        ASSERT_EQ(server->execInAccountSet(u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB, Begin_SL, Xssl) "
                                           "VALUES ('A1', '总仓库', %1, 5, %1, 0)"_s.arg(quantity)),
                  QString());
    }
    // Several rows come back joined by commas, so comparing with one value also shows that there
    // is just one row. A failed query gives a marker text instead of an empty string.
    QString first(const QString &sql)
    {
        const std::optional<QStringList> v = query::firstColumn(sql);
        return v ? v->join(u","_s) : u"<failed>"_s;
    }
    // The handler must be registered before the menu click that opens the dialog. The cast is
    // unchecked, so that click has to open a TF_Set_Initialization.
    void run(const std::function<void(TF_Set_Initialization &)> &act)
    {
        dialogs->onDialog([&](QDialog &d) {
            auto &dialog = static_cast<TF_Set_Initialization &>(d);
            act(dialog);
            // Zeroing stock leaves the dialog open, so it is dismissed here; one that has already
            // accepted itself is left as it is.
            if (dialog.result() != QDialog::Accepted) {
                dialog.reject();
            }
        });
        main_menu::N62Click();
    }
};

TEST_F(InitializationScreen, zeroingStockAsksNamingTheWarehousesAndStaysOpen)
{
    open(4);
    bool stillOpen = false;
    run([&](TF_Set_Initialization &dialog) {
        EXPECT_TRUE(dialog.RadioButton[0]->isChecked());
        EXPECT_FALSE(dialog.DateTimePicker1->isEnabled());
        EXPECT_EQ(dialog.ComboBox1->itemText(0), u"所有仓库"_s);
        // The buttons count from 0, so index 4 is option 5.
        dialog.RadioButton[4]->setChecked(true);
        test_support::screenshot(dialog, u"TF_Set_Initialization"_s);
        dialogs->answers = {false};
        dialog.Button1->click(); // No: nothing happens
        EXPECT_EQ(first(u"SELECT CAST(Part_SL AS TEXT) FROM Stock"_s).toDouble(), 4);
        dialogs->answers = {true};
        dialog.Button1->click();
        // Read inside the callback, because run() rejects a dialog that is still open as soon as
        // the callback returns.
        stillOpen = dialog.result() != QDialog::Accepted;
    });
    const QString question =
        u"确定要清除仓库[%1]的库存数量吗？清除后不能恢复！"_s.arg(U_Public::Ware_Name.join(u"、"_s));
    // The question appears twice, once for the No and once for the Yes, and the closing message
    // follows only the Yes.
    EXPECT_EQ(dialogs->texts(), (QStringList{question, question, master_data::initializationDone}));
    EXPECT_TRUE(stillOpen);
    EXPECT_DOUBLE_EQ(first(u"SELECT Part_SL FROM Stock"_s).toDouble(), 0);
    // Zeroing is booked as a counter-entry: 4 in opening stock plus -4 gives the 0 found in Stock,
    // and the ledger still adds up.
    EXPECT_EQ(first(u"SELECT CAST(Unit_SL AS TEXT) FROM StockChange WHERE zt = 9"_s).toDouble(), -4);
    EXPECT_EQ(first(u"SELECT Content FROM UseLog"_s), u"操作员[admin]，清除指定仓库的库存数量，仓库名称[所有仓库]"_s);
}

TEST_F(InitializationScreen, aPeriodIsSentAsChosenAndTheDialogClosesWhenDone)
{
    open(4);
    run([&](TF_Set_Initialization &dialog) {
        dialog.RadioButton[3]->setChecked(true);
        EXPECT_TRUE(dialog.DateTimePicker1->isEnabled());
        // The range runs from 1 November to 2 December, so the opening entry of 1 December falls
        // inside it. Its removal takes the stock figure to 0 as well.
        dialog.DateTimePicker1->setDate(QDate(2026, 11, 1));
        dialog.DateTimePicker2->setDate(QDate(2026, 12, 2));
        dialogs->answers = {true};
        dialog.Button1->click();
    });
    EXPECT_EQ(dialogs->texts(),
              (QStringList{u"确定要清除指定时间段的营业数据吗？清除后不能恢复！"_s, master_data::initializationDone}));
    EXPECT_EQ(first(u"SELECT COUNT(*) FROM StockChange"_s), u"0"_s); // dated 2026-12-01
    EXPECT_DOUBLE_EQ(first(u"SELECT Part_SL FROM Stock"_s).toDouble(), 0);
    EXPECT_EQ(first(u"SELECT Content FROM UseLog"_s), u"系统初始化：清除2026-11-01至2026-12-02的营业数据"_s);
}

TEST(InitializationQuestions, eachOptionNamesWhatItClears)
{
    EXPECT_EQ(master_data::initializationQuestion(2, u"所有仓库"_s, {}),
              u"确定要清除所有信息，只保留admin用户吗？清除后不能恢复！"_s);
    EXPECT_EQ(master_data::initializationQuestion(5, u"二号库"_s, {u"总仓库"_s, u"二号库"_s}),
              u"确定要清除仓库[二号库]的库存数量吗？清除后不能恢复！"_s);
    // The entry for all warehouses is spelled out as the full list, whereas a single chosen
    // warehouse is named alone even when the list holds two.
    EXPECT_EQ(master_data::initializationQuestion(5, u"所有仓库"_s, {u"总仓库"_s, u"二号库"_s}),
              u"确定要清除仓库[总仓库、二号库]的库存数量吗？清除后不能恢复！"_s);
}

} // namespace
