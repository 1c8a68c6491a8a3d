// The save-mode, discount, delete-reason, reverse-settlement and temporary-part dialogs through
// their entry points, as the bill screens open them.
#include "base/U_Public.h"
#include "pickers_fixture.h"
#include "screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <pickers/TF_Delete_dj.h>
#include <pickers/TF_Hint.h>
#include <pickers/TF_TempSpxx.h>
#include <pickers/TF_bdzk.h>
#include <pickers/TF_wx_fjz.h>
#include <pickers/pickers_entries.h>

using namespace Qt::Literals::StringLiterals;
using pickers::SaveMode;

namespace {

using BillDialogs = PickersTest;

// Works the bill dialogs as an operator would and checks what their entry points return. Each test
// first registers a callback with onNext, then calls the entry point; the callback fills in and
// closes the dialog, and the values it captured are compared once the call has returned. Leaving a
// dialog without confirming gives an empty result, or false for the reverse settlement. Messages
// are read back through the fixture's recorder, which is cleared where cases in a loop must not
// see each other's messages. The temporary-part tests also depend on a global warehouse list and
// on names stored in Sys_Setup.
TEST_F(BillDialogs, theSaveModeIsRememberedAndAForcedModeIsWhatComesBack)
{
    struct Case
    {
        const char *what;
        // Empty leaves the mode to the remembered choice and the operator.
        std::optional<SaveMode> forced;
        QString click; // the option the operator clicks, if any
        SaveMode expected;
        bool otherEnabled;
    } cases[] = {
        {"without the setting", {}, {}, SaveMode::Settle, true},
        {"temporary chosen", {}, u"RadioButton1"_s, SaveMode::Temporary, true},
        {"remembered", {}, {}, SaveMode::Temporary, true},
        {"settlement forced", SaveMode::Settle, {}, SaveMode::Settle, false},
        {"still remembered after a forced mode", {}, {}, SaveMode::Temporary, true},
        {"temporary forced", SaveMode::Temporary, {}, SaveMode::Temporary, false},
    };
    // The cases build on each other and must stay in this order. The second stores Temporary, the
    // third reads it back, and the fifth shows that the forced settlement in the fourth did not
    // overwrite it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool otherEnabled = false;
        QString due, dueCaption;
        onNext<TF_Hint>([&](TF_Hint &hint) {
            if (!c.click.isEmpty()) {
                hint.findChild<QRadioButton *>(c.click)->click();
            }
            // RadioButton1 stands for Temporary and RadioButton2 for Settle, so this looks at the
            // option that is not chosen, which a forced mode disables.
            otherEnabled = (hint.mode() == SaveMode::Temporary ? hint.RadioButton2 : hint.RadioButton1)->isEnabled();
            due = hint.AdvEdit1->text();
            dueCaption = hint.Label1->text();
            if (c.forced == SaveMode::Settle) {
                test_support::screenshot(hint, u"TF_Hint"_s);
            }
            hint.Button1->click();
        });
        pickers::SaveModeRequest request;
        // Only the first amount is checked: 1234.5 must appear as 1234.50 beside its own caption.
        request.amounts = {{u"应收金额："_s, 1234.5}, {{}, 1000}};
        request.forced = c.forced;
        EXPECT_EQ(pickers::chooseSaveMode(request), c.expected);
        EXPECT_EQ(otherEnabled, c.otherEnabled);
        EXPECT_EQ(due, u"1234.50"_s);
        EXPECT_EQ(dueCaption, u"应收金额："_s);
    }
    onNext<TF_Hint>([](TF_Hint &hint) { hint.Button2->click(); });
    EXPECT_FALSE(pickers::chooseSaveMode({}));
}

TEST_F(BillDialogs, theBillDiscountRefusesARateAboveOne)
{
    struct Case
    {
        QString typed;
        // No value means the rate was refused and the dialog then cancelled. A rate of 0 is
        // accepted, so it has to stay distinct from no value.
        std::optional<double> rate;
    } cases[] = {{u"0.9"_s, 0.9}, {u"1"_s, 1.0}, {u"1.2"_s, std::nullopt}, {u"0"_s, 0.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs->clear();
        QString initial;
        onNext<TF_bdzk>([&](TF_bdzk &d) {
            initial = d.AdvEdit1->text();
            d.AdvEdit1->setText(c.typed);
            if (c.typed == u"0.9"_s) {
                test_support::screenshot(d, u"TF_bdzk"_s);
            }
            d.Button1Click();
            // A refused rate leaves the dialog open, so it is closed through Button2 and the entry
            // point returns nothing.
            if (d.result() != QDialog::Accepted) {
                d.Button2->click();
            }
        });
        EXPECT_EQ(pickers::askBillDiscount(), c.rate);
        EXPECT_EQ(initial, u"1.000"_s);
        // This tests whether a rate is present, not its value, so 0.0 also expects no message.
        EXPECT_EQ(shown(), c.rate ? QString() : u"折扣率不能大于1！"_s);
    }
}

TEST_F(BillDialogs, theBillDiscountWarnsWhileTypingAboveOneAndEnterConfirms)
{
    QString mended;
    onNext<TF_bdzk>([&](TF_bdzk &d) {
        d.AdvEdit1->setText(u"1.25"_s);
        // Placed after the last of the four characters, so Backspace turns 1.25 into 1.2, which is
        // still above one.
        d.AdvEdit1->setCursorPosition(4);
        QTest::keyClick(d.AdvEdit1, Qt::Key_Backspace); // warned, and the key still taken
        QTest::keyClick(d.AdvEdit1, Qt::Key_Return);    // 1.2: refused
        d.AdvEdit1->setText(u"0.85"_s);
        mended = d.AdvEdit1->text();
        QTest::keyClick(d.AdvEdit1, Qt::Key_Return);
    });
    EXPECT_EQ(pickers::askBillDiscount(), 0.85);
    // One warning comes from Backspace and one from the first Return; 0.85 adds none.
    EXPECT_EQ(dialogs->texts(), (QStringList{u"折扣率不能大于1！"_s, u"折扣率不能大于1！"_s}));
    EXPECT_EQ(mended, u"0.85"_s);
}

TEST_F(BillDialogs, aDeletionNeedsAReasonAndAReverseSettlementItsButton)
{
    const pickers::BillSummary bill{u"CK20261201001"_s, u"张三"_s, u"2026-12-01"_s, u"一号库"_s};
    QString labels;
    onNext<TF_Delete_dj>([&](TF_Delete_dj &d) {
        labels = QStringList{d.Label2->text(), d.Label4->text(), d.Label6->text(), d.Label8->text()}.join(u'|');
        // Blanks and line breaks do not count as a reason: the message appears and the dialog
        // stays open for the second try.
        d.Memo1->setPlainText(u"  \n "_s);
        d.Button1->click();
        d.Memo1->setPlainText(u"录错客户"_s);
        test_support::screenshot(d, u"TF_Delete_dj"_s);
        d.Button1->click();
    });
    EXPECT_EQ(pickers::askDeleteReason(bill), u"录错客户"_s);
    EXPECT_EQ(labels, u"CK20261201001|张三|2026-12-01|一号库"_s);
    EXPECT_EQ(shown(), u"请输入删除原因！"_s);
    onNext<TF_Delete_dj>([](TF_Delete_dj &d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_FALSE(pickers::askDeleteReason(bill));

    for (const bool byButton : {false, true}) {
        QString caption;
        onNext<TF_wx_fjz>([&](TF_wx_fjz &d) {
            caption = d.Label6->text() + d.Label7->text() + d.Label3->text();
            // Return is pressed in both passes and must not confirm: alone it yields false, and
            // the click on Button1 makes it true.
            QTest::keyClick(&d, Qt::Key_Return);
            if (byButton) {
                test_support::screenshot(d, u"TF_wx_fjz"_s);
                d.Button1->click();
            }
        });
        EXPECT_EQ(pickers::confirmReverseSettlement(bill, u"供货商名称："_s), byButton);
        EXPECT_EQ(caption, u"供货商名称：张三CK20261201001"_s);
    }
}

// Gives each test two known warehouses, 一号库 at index 0 and 二号库 at index 1, and no saved part
// names. The warehouse list is a global, so it is kept here and put back afterwards.
class TemporaryPartDialog : public PickersTest
{
protected:
    void SetUp() override
    {
        PickersTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // statements below would still run.
        if (IsSkipped()) {
            return;
        }
        m_warehouses = U_Public::Ware_Name;
        U_Public::Ware_Name = {u"一号库"_s, u"二号库"_s};
        ASSERT_EQ(server->execInAccountSet(u"UPDATE Sys_Setup SET Setup_TempSpxx = ''"_s), QString());
    }
    void TearDown() override
    {
        U_Public::Ware_Name = m_warehouses;
        PickersTest::TearDown();
    }
    QStringList m_warehouses;
};

TEST_F(TemporaryPartDialog, thePartIsRefusedWithoutNameOrWarehouseAndShowsItsTotal)
{
    struct Case
    {
        QString name;
        // Index into the warehouse list, with -1 for none selected. The refused cases each break
        // one rule: the first has a blank name, the second no warehouse.
        int warehouse;
        QString shown;
    } cases[] = {
        {u"   "_s, 0, u"请输入或选择配件名称！"_s},
        {u"调货机油"_s, -1, u"请选择出货仓库！"_s},
        {u"调货机油"_s, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        dialogs->clear();
        QString total;
        onNext<TF_TempSpxx>([&](TF_TempSpxx &d) {
            d.AdvComboBox_Spmc->setEditText(c.name);
            d.AdvEdit_Dj->setText(u"12.5"_s);
            d.AdvEdit_Sl->setText(u"2"_s);
            // Read before the button is pressed, so the total must follow the typing: 12.5 times 2
            // gives 25.00, in the refused cases as well.
            total = d.AdvEdit_Zje->text();
            d.AdvComboBox_ck->setCurrentIndex(c.warehouse);
            d.Button3Click();
        });
        const std::optional<pickers::TemporaryPart> part = pickers::enterTemporaryPart(std::nullopt);
        EXPECT_EQ(total, u"25.00"_s);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(part.has_value(), c.shown.isEmpty());
        if (part) {
            EXPECT_EQ(part->name, u"调货机油"_s);
            EXPECT_EQ(part->warehouse, u"二号库"_s);
            // 12.5 is written as 12 plus 5000 units, so one unit is a ten-thousandth.
            EXPECT_EQ(part->price, Currency::fromInteger(12) + Currency::fromUnits(5000));
        }
    }
}

TEST_F(TemporaryPartDialog, namesSavedInTheEditorAreOfferedNextTimeAndTypedNamesAreNot)
{
    onNext<TF_TempSpxx>([](TF_TempSpxx &d) {
        d.SpeedButton1->click();
        EXPECT_FALSE(d.Panel1->isHidden());
        // The quotes must reach the database unchanged, and the final line break must not turn
        // into an empty entry in the list offered later.
        d.Memo1->setPlainText(u"调货机油\n别家的'火花塞'\n"_s);
        d.Button1->click();
        EXPECT_TRUE(d.Panel1->isHidden());
        // Used for this part only: the stored names checked below do not include it.
        d.AdvComboBox_Spmc->setEditText(u"只卖一次"_s);
        d.AdvComboBox_ck->setCurrentIndex(0);
        test_support::screenshot(d, u"TF_TempSpxx"_s);
        d.Button3Click();
    });
    EXPECT_EQ(pickers::enterTemporaryPart(std::nullopt)->name, u"只卖一次"_s);
    EXPECT_EQ(column(u"SELECT Setup_TempSpxx FROM Sys_Setup"_s), u"调货机油\n别家的'火花塞'\n"_s);

    QStringList offered;
    QString edited;
    onNext<TF_TempSpxx>([&](TF_TempSpxx &d) {
        for (int i = 0; i < d.AdvComboBox_Spmc->count(); ++i) {
            offered << d.AdvComboBox_Spmc->itemText(i);
        }
        // The existing part's name is shown although it is not among the offered names, and its
        // cost of 8 appears as 8.00.
        edited =
            d.AdvComboBox_Spmc->currentText() + u'|' + d.AdvEdit_Jj->text() + u'|' + d.AdvComboBox_ck->currentText();
        d.SpeedButton1->click();
        d.Memo1->setPlainText(u"不会保存"_s);
        d.Button2->click(); // 关闭 stores nothing
        d.reject();
    });
    pickers::TemporaryPart existing;
    existing.name = u"旧的"_s;
    existing.cost = Currency::fromInteger(8);
    existing.warehouse = u"二号库"_s;
    EXPECT_FALSE(pickers::enterTemporaryPart(existing));
    EXPECT_EQ(offered, (QStringList{u"调货机油"_s, u"别家的'火花塞'"_s}));
    EXPECT_EQ(edited, u"旧的|8.00|二号库"_s);
    // Still the text saved the first time, so neither closing the editor panel with Button2 nor
    // reopening the dialog altered it.
    EXPECT_EQ(column(u"SELECT Setup_TempSpxx FROM Sys_Setup"_s), u"调货机油\n别家的'火花塞'\n"_s);
}

} // namespace
