// The warehouse moves offscreen through the real proxy, on both backends: the checks of the entry
// dialog, a move of a whole warehouse and the list with its filters.
#include "base/U_Public.h"
#include "base/query.h"
#include "inventory/TF_Kc_Spyk.h"
#include "inventory/TF_Kc_SpykAdd.h"
#include "inventory/warehouse_moves.h"
#include "inventory_fixture.h"
#include "screenshot.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using inventory::MoveFocus;

namespace {

TEST(WarehouseMoveChecks, refusalsComeInOrderAndEqualWarehousesFocusTheTarget)
{
    // Each row gives the three inputs of one call, then the message and the field to focus that
    // are expected back.
    struct Case
    {
        QString source, target, handler;
        QString text;
        MoveFocus focus;
    };
    // The third row has equal warehouses and no handler, so it passes only if the missing handler
    // is reported before the equality. The fourth adds the handler, and the equality then sends
    // the focus to the target, not the source. An accepted move is an empty text together with
    // MoveFocus::None.
    const Case cases[] = {
        {u""_s, u""_s, u""_s, u"移出仓库不能为空！"_s, MoveFocus::Source},
        {u"一号库"_s, u""_s, u""_s, u"移入仓库不能为空！"_s, MoveFocus::Target},
        {u"一号库"_s, u"一号库"_s, u""_s, u"经办人不能为空！"_s, MoveFocus::Handler},
        {u"一号库"_s, u"一号库"_s, u"陈刚"_s, u"移出仓库和移入仓库不能相同！"_s, MoveFocus::Target},
        {u"一号库"_s, u"二号库"_s, u"陈刚"_s, u""_s, MoveFocus::None},
    };
    for (const Case &c : cases) {
        const inventory::MoveRefusal r = inventory::moveRefusal(c.source, c.target, c.handler);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.focus, c.focus) << c.text.toStdString();
    }
}

class WarehouseMovesTest : public InventoryTest
{
protected:
    void SetUp() override
    {
        // Without a logged-in session the statements below have nothing to run on, so the set-up
        // ends here.
        if (!setUpLoggedIn()) {
            return;
        }
        // The old rows go first, so the sums below depend on these rows alone. 一号库 holds 10 of A1
        // at 5 and 2 of A2 at 3, while 二号库 already holds 10 of A1 at 8, so the move has to blend
        // two costs.
        exec({u"DELETE FROM PartBasic"_s, u"DELETE FROM Stock"_s, u"DELETE FROM StockChange"_s,
              u"DELETE FROM Stock_Yk"_s, u"DELETE FROM WareBasic WHERE W_Name IN ('一号库', '二号库')"_s,
              u"INSERT INTO WareBasic (W_Name) VALUES ('一号库'), ('二号库')"_s,
              u"DELETE FROM PersonnelBasic WHERE Personnel_Name = '陈刚'"_s,
              u"INSERT INTO PersonnelBasic (Personnel_Name, Personnel_Stop) VALUES ('陈刚', 0)"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, Kc_SP, P_StopUse) VALUES "
              "('A1', '机油滤芯', '个', 0, 0), ('A2', '火花塞', '支', 0, 0)"_s,
              u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB, Begin_SL, Xssl) VALUES "
              "('A1', '一号库', 10, 5, 0, 0), ('A2', '一号库', 2, 3, 0, 0), ('A1', '二号库', 10, 8, 0, 0)"_s});
        U_Public::Ware_Name = {u"一号库"_s, u"二号库"_s};
        // Emptied so that the texts a test compares come from its own steps.
        dialogs->clear();
    }
    // Queues act for the next dialog. The cast is unchecked, so T must be the class of the dialog
    // that really opens.
    template <typename T> void onNext(std::function<void(T &)> act)
    {
        dialogs->onDialog([act = std::move(act)](QDialog &d) { act(static_cast<T &>(d)); });
    }
    // Joins the first column of the result with '|', so one string compares all rows. A failed
    // read fails the test and yields an empty string.
    QString column(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
};

TEST_F(WarehouseMovesTest, aMoveEmptiesTheSourceAndShowsInTheList)
{
    TF_Kc_Spyk list;
    list.resize(1300, 700);
    list.show();
    EXPECT_EQ(list.CDS->RecordCount(), 0); // the list does not query at opening
    // These live outside the lambda because it fills them while the dialog is open and they are
    // checked after it has closed.
    QString shownQuantity, shownValue;
    bool targetFocused = false;
    // Has to be registered before Button3 is clicked, since the handler does its work inside that
    // click.
    onNext<TF_Kc_SpykAdd>([&](TF_Kc_SpykAdd &d) {
        d.show();
        EXPECT_EQ(d.Label_Kcsl->text(), u"0"_s);
        EXPECT_EQ(d.Label_Kcje->text(), u"0.00"_s);
        d.AdvComboBox1->setCurrentIndex(d.AdvComboBox1->findText(u"一号库"_s));
        shownQuantity = d.Label_Kcsl->text();
        shownValue = d.Label_Kcje->text();
        // Deliberately the same warehouse as the source, so that the first click on Button1 is
        // refused and the dialog stays open for a second try.
        d.AdvComboBox2->setCurrentIndex(d.AdvComboBox2->findText(u"一号库"_s));
        d.AdvComboBox3->setCurrentIndex(d.AdvComboBox3->findText(u"陈刚"_s));
        d.Button1->click();
        // Asks the dialog for its own focus widget, which does not depend on the window being
        // active.
        targetFocused = d.focusWidget() == d.AdvComboBox2;
        d.AdvComboBox2->setCurrentIndex(d.AdvComboBox2->findText(u"二号库"_s));
        d.AdvEdit1->setText(u"并库"_s);
        test_support::screenshot(d, u"TF_Kc_SpykAdd"_s);
        d.Button1->click();
    });
    list.Button3->click();
    // 10 of A1 and 2 of A2 make 12 pieces, worth 10 * 5 + 2 * 3 = 56.
    EXPECT_EQ(shownQuantity, u"12"_s);
    EXPECT_EQ(shownValue, u"56"_s);
    // Exactly one message: the first click was refused and the second went through silently.
    EXPECT_EQ(dialogs->texts().join(u'|'), u"移出仓库和移入仓库不能相同！"_s);
    EXPECT_TRUE(targetFocused);

    // The blended cost is (10 * 5 + 10 * 8) / 20 = 6.5, multiplied by 10 so that the integer cast
    // keeps the half. Rows with no quantity are left out, so the source passes whether its row is
    // zeroed or gone.
    EXPECT_EQ(column(u"SELECT W_Name || ' ' || CAST(Part_SL AS INTEGER) || ' ' || CAST(Part_CB * 10 AS INTEGER) "
                     "FROM Stock WHERE P_ID = 'A1' AND Part_SL <> 0"_s),
              u"二号库 20 65"_s);
    // The row is there without the test asking for a query, so the list reloads itself after the
    // entry. The assertion stops the test before fields are read from an empty set.
    ASSERT_EQ(list.CDS->RecordCount(), 1);
    EXPECT_EQ(list.CDS->FieldByName(u"W_Name2").asString(), u"二号库"_s);
    EXPECT_DOUBLE_EQ(list.CDS->FieldByName(u"Kcsl").asFloat(), 12);
    EXPECT_DOUBLE_EQ(list.CDS->FieldByName(u"Kcje").asFloat(), 56);
    EXPECT_EQ(list.CDS->FieldByName(u"bz").asString(), u"并库"_s);
    test_support::screenshot(list, u"TF_Kc_Spyk"_s);

    // Each filter narrows the list; its first entry lets everything through.
    list.AdvComboBox1->setCurrentIndex(list.AdvComboBox1->findText(u"二号库"_s));
    // 二号库 was only the target of the move, so no row here shows that this filter looks at the
    // source.
    EXPECT_EQ(list.CDS->RecordCount(), 0);
    list.AdvComboBox1->setCurrentIndex(0);
    list.AdvComboBox3->setCurrentIndex(list.AdvComboBox3->findText(u"陈刚"_s));
    EXPECT_EQ(list.CDS->RecordCount(), 1);
    // With both ends of the range on tomorrow, the move made today falls outside it.
    list.DateTimePicker1->setDate(QDate::currentDate().addDays(1));
    list.DateTimePicker2->setDate(QDate::currentDate().addDays(1));
    EXPECT_EQ(list.CDS->RecordCount(), 0);
}

} // namespace
