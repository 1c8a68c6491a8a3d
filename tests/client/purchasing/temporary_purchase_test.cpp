// A temporary goods receipt and a temporary purchase return posted from the temporary-bill list:
// each reopens modally in its own entry form with its supplier, date, warehouse and lines, and the
// settled save there replaces the temporary bill; a cancelled form leaves it open.
#include "purchasing/TF_P_Purchase.h"
#include "purchasing/TF_P_TH.h"
#include "purchasing/purchasing_entries.h"
#include "purchasing_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <gtest/gtest.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class TemporaryPurchase : public PurchasingTest
{
protected:
    // Saves the screen temporarily; the temporary bill's number.
    QString saveTemporarily(StockBillEntry &screen)
    {
        mode = pickers::SaveMode::Temporary;
        EXPECT_TRUE(screen.save()) << shownTexts();
        mode = pickers::SaveMode::Settle;
        return column(u"SELECT MAX(id) FROM TempSheet WHERE SaveZT = 0"_s);
    }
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

    dialogs->onDialog([](QDialog &host) { host.reject(); });
    EXPECT_FALSE(purchasing::completeTemporaryPurchase(listed(2, temporaryReceipt, u"G2"_s)));
    EXPECT_EQ(column(u"SELECT DISTINCT SaveZT FROM TempSheet WHERE id = "_s + sql::quoted(temporaryReceipt)), u"0"_s)
        << "a cancelled form leaves the temporary bill open";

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
    EXPECT_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'A1' AND W_Name = '总仓库'"_s), 3.0);
}

} // namespace
