// A temporary goods receipt and a temporary purchase return posted from the temporary-bill list:
// each reopens modally in its own entry form with its supplier, date, warehouse and lines, and the
// settled save there replaces the temporary bill; a cancelled form leaves it open.
#include "printing/TF_Report.h"
#include "purchasing/TF_P_Purchase.h"
#include "purchasing/TF_P_TH.h"
#include "purchasing/purchasing_entries.h"
#include "purchasing_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <gtest/gtest.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Follows a temporarily saved purchase bill until a settled save replaces it, by two routes:
// completeTemporaryPurchase(), which opens the entry form as a modal dialog, and the form's own
// menu entry, which asks a chooser hook for the bill. saveTemporarily() creates the bill in the
// database and listed() makes the record a list would hand over for it. Dialog handlers and hooks
// have to be installed before the call that triggers them. SaveZT in TempSheet shows the outcome:
// 0 while the bill is open, 1 once it is replaced.
class TemporaryPurchase : public PurchasingTest
{
protected:
    // Saves the screen temporarily; the temporary bill's number.
    QString saveTemporarily(StockBillEntry &screen)
    {
        mode = pickers::SaveMode::Temporary;
        EXPECT_TRUE(screen.save()) << shownTexts();
        // Put back at once, because the reopened form's save asks the same hook and has to be
        // answered with Settle.
        mode = pickers::SaveMode::Settle;
        // Replaced bills carry SaveZT 1 and drop out, so the highest number left is taken as the
        // bill just saved.
        return column(u"SELECT MAX(id) FROM TempSheet WHERE SaveZT = 0"_s);
    }
    // `kind` is 2 for a goods receipt and 3 for a purchase return. The fixed date and note let a
    // test recognise in the form what came from this record.
    purchasing::TemporaryPurchase listed(int kind, const QString &id, const QString &supplier)
    {
        return {kind, id, supplier, u"2026-12-01 10:00:00"_s, u"总仓库"_s, u"陈刚"_s, u"现金"_s, u"暂存"_s};
    }
};

TEST_F(TemporaryPurchase, eachKindReopensInItsFormAndIsReplacedBySettling)
{
    auto receipt = openReceipt();
    receipt->SelectGhs(u"G2"_s);
    pick(*receipt, {line(u"A1"_s, 10, 5)});
    const QString temporaryReceipt = saveTemporarily(*receipt);
    ASSERT_FALSE(temporaryReceipt.isEmpty());

    // Set before the call, since the modal form has to be answered while
    // completeTemporaryPurchase() is still running.
    dialogs->onDialog([](QDialog &host) { host.reject(); });
    EXPECT_FALSE(purchasing::completeTemporaryPurchase(listed(2, temporaryReceipt, u"G2"_s)));
    // DISTINCT folds the bill's rows into one value; if just some of them had changed, the text
    // would hold both, not a plain "0".
    EXPECT_EQ(column(u"SELECT DISTINCT SaveZT FROM TempSheet WHERE id = "_s + sql::quoted(temporaryReceipt)), u"0"_s)
        << "a cancelled form leaves the temporary bill open";

    // Filled while the form is open and compared after the call. If the form is not found, the
    // assertion leaves just the handler, and the empty text then fails the comparison as well.
    QString seen;
    dialogs->onDialog([&seen](QDialog &host) {
        auto *form = host.findChild<TF_P_Purchase *>();
        ASSERT_NE(form, nullptr) << "a goods receipt opens the goods receipt form";
        seen = QStringList{form->GhsID, form->Temp_ID, form->AdvComboBox_ck->currentText(),
                           QString::number(form->lines().RecordCount()),
                           form->DateTimePicker_djrq->date().toString(u"yyyy-MM-dd"_s)}
                   .join(u'|');
        form->CheckBox2->setChecked(false);
        form->save();
    });
    EXPECT_TRUE(purchasing::completeTemporaryPurchase(listed(2, temporaryReceipt, u"G2"_s))) << shownTexts();
    EXPECT_EQ(seen, u"G2|"_s + temporaryReceipt + u"|总仓库|1|2026-12-01"_s);
    EXPECT_EQ(column(u"SELECT DISTINCT SaveZT FROM TempSheet WHERE id = "_s + sql::quoted(temporaryReceipt)), u"1"_s);
    EXPECT_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'A1' AND W_Name = '总仓库'"_s), 5.0);

    auto goingBack = open<TF_P_TH>();
    goingBack->SelectGhs(u"G2"_s);
    pick(*goingBack, {line(u"A1"_s, 10, 2)});
    const QString temporaryReturn = saveTemporarily(*goingBack);
    ASSERT_FALSE(temporaryReturn.isEmpty());
    dialogs->onDialog([](QDialog &host) {
        auto *form = host.findChild<TF_P_TH *>();
        ASSERT_NE(form, nullptr) << "a purchase return opens the purchase return form";
        form->CheckBox2->setChecked(false);
        form->save();
    });
    EXPECT_TRUE(purchasing::completeTemporaryPurchase(listed(3, temporaryReturn, u"G2"_s))) << shownTexts();
    EXPECT_EQ(column(u"SELECT DISTINCT SaveZT FROM TempSheet WHERE id = "_s + sql::quoted(temporaryReturn)), u"1"_s);
    // 5 received less 2 returned leaves 3, so each bill moved the stock once although it was saved
    // twice.
    EXPECT_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'A1' AND W_Name = '总仓库'"_s), 3.0);
}

// "打开临时保存单" of either form asks the list for a bill of the form's own kind, only with the
// form's right, and takes the chosen bill with its lines, so that the next save replaces it.
TEST_F(TemporaryPurchase, theMenuEntryTakesTheChosenBillOfTheFormsKind)
{
    auto receipt = openReceipt();
    receipt->SelectGhs(u"G2"_s);
    pick(*receipt, {line(u"A1"_s, 10, 5), line(u"A2"_s, 40, 1)});
    const QString temporaryReceipt = saveTemporarily(*receipt);
    ASSERT_FALSE(temporaryReceipt.isEmpty());

    struct Case
    {
        std::function<std::unique_ptr<StockBillEntry>()> form;
        int kind;
        // Counted from 1, so right 9 is the character at index 8 of Qx[2].
        int right;
    };
    const Case cases[] = {{[this] { return std::unique_ptr<StockBillEntry>(openReceipt()); }, 2, 9},
                          {[this] { return std::unique_ptr<StockBillEntry>(open<TF_P_TH>()); }, 3, 11}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<int> asked;
        // Captures the local `asked` by reference, so the hook is removed at the end of the round,
        // before that vector goes.
        purchasing::chooseTemporaryPurchase.install([&](int kind) -> std::optional<purchasing::TemporaryPurchase> {
            asked.push_back(kind);
            return listed(kind, temporaryReceipt, u"G2"_s);
        });
        std::unique_ptr<StockBillEntry> form = c.form();
        QAction *entry = menuEntry(*form, u"打开临时保存单"_s);
        ASSERT_NE(entry, nullptr);

        const QString admin = U_Public::U_Name;
        U_Public::U_Name = u"clerk"_s;
        U_Public::Qx[2] = QString(40, u'1');
        // All other rights stay granted, so a refusal can come from this one alone.
        U_Public::Qx[2][c.right - 1] = u'0';
        dialogs->onDialog([](QDialog &d) { d.reject(); });
        entry->trigger();
        // Qx[2] still lacks the right at the second trigger; restoring the user name is what lets
        // it through.
        U_Public::U_Name = admin;
        EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s});
        EXPECT_TRUE(asked.empty()) << "without the right the list does not open";
        dialogs->executed.clear();

        entry->trigger();
        EXPECT_EQ(asked, std::vector<int>{c.kind});
        EXPECT_EQ(form->GhsID, u"G2"_s);
        EXPECT_EQ(form->Temp_ID, temporaryReceipt);
        // listed() carries no lines, so these two must have been loaded by the bill's number.
        EXPECT_EQ(form->lines().RecordCount(), 2);
        EXPECT_EQ(form->DateTimePicker_djrq->date(), QDate(2026, 12, 1));
        EXPECT_EQ(form->AdvEdit_bz->text(), u"暂存"_s);
        purchasing::chooseTemporaryPurchase.install({});
    }
}

// "单据设置" of the goods receipt opens the receipt's template in the designer; the return's entry
// designs nothing.
TEST_F(TemporaryPurchase, billSettingsDesignsTheReceiptTemplate)
{
    QStringList designed;
    TF_Report::setDesignerRun([&](const QString &path) { designed << QFileInfo(path).fileName(); });
    const auto trigger = [](StockBillEntry &form) {
        QAction *entry = menuEntry(form, u"单据设置"_s);
        if (entry) {
            entry->trigger();
        }
        // Tells a missing entry from one that does nothing; without this the return's half would
        // pass even if its menu lacked the entry.
        return entry != nullptr;
    };
    auto receipt = openReceipt();
    EXPECT_TRUE(trigger(*receipt));
    auto goingBack = open<TF_P_TH>();
    EXPECT_TRUE(trigger(*goingBack));
    // Replaces the recorder, which refers to the local `designed`, before the test ends.
    TF_Report::setDesignerRun([](const QString &) {});
    EXPECT_EQ(designed, QStringList{u"rkd.xml"_s});
}

} // namespace
