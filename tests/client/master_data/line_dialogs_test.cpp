// "输入配件数量" and "选择价格" through their entry points, as the bill screens open them: the
// amount chain, the typing rules, the rate check, the history with the counterparty and the units.
#include "grids/data_grid.h"
#include "lookups/U_Public_settings.h"
#include "master_data_fixture.h"
#include "screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <master_data/TF_SelectPrice.h>
#include <master_data/TF_sl.h>
#include <master_data/line_entry.h>
#include <master_data/master_data_entries.h>

using namespace Qt::Literals::StringLiterals;
using master_data::LineHistory;
using master_data::LineRequest;

namespace {

// Opens the quantity and price dialogs through enterLine and choosePrice and checks what the
// caller gets back. Each test registers a callback with onDialog first, because the entry point
// shows the dialog and the callback has to fill it in and close it. A confirmed dialog returns a
// value and a cancelled one returns nothing. request() supplies a common starting line that tests
// adapt, and purchases() fills the ledger the history is read from. The typing and amount rules
// are also tested as plain functions at the end.
class LineDialogs : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The history test counts ledger rows, so none may be left over from elsewhere.
        ASSERT_EQ(server->execInAccountSet(u"DELETE FROM StockChange"_s), QString());
        // Prices keep as many decimals as the shop's amount setting says; these lines have two.
        m_decimals = U_Public::htxsw;
        // This setting is global and outlives the fixture, so the old value is saved first and
        // TearDown puts it back.
        U_Public::htxsw = 2;
    }
    void TearDown() override
    {
        U_Public::htxsw = m_decimals;
        MasterDataTest::TearDown();
    }
    int m_decimals = 2;
    static LineRequest request()
    {
        LineRequest r;
        r.partId = u"A1"_s;
        r.partName = u"机油滤芯"_s;
        r.partSize = u"W712"_s;
        r.brand = u"马勒"_s;
        r.priceCaption = u"进货价："_s;
        // fromUnits counts ten-thousandths, so 5000 adds 0.50. With quantity 2 and rate 0.9 the
        // line total starts at 12.50 × 2 × 0.9 = 22.50.
        r.price = Currency::fromInteger(12) + Currency::fromUnits(5000); // 12.50
        r.quantity = 2;
        r.discountRate = 0.9;
        // These become the entries of the price menu in this order, so action 1 is the price of
        // 13.
        r.otherPrices = {{u"计划进价1："_s, Currency::fromInteger(11)}, {u"最近进价："_s, Currency::fromInteger(13)}};
        return r;
    }
    // Every row is for part A1 and counterparty G1, which a request must name to see them. The
    // loop number keeps the ids distinct.
    void purchases(int count)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(server->execInAccountSet(
                          u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, DW_ID, sl, dj, dzl, T_P_Unit, Date_Time) "
                          "VALUES ('RK%1', 2, 0, 'A1', 'G1', 1, 10, 1, '个', '2026-12-01 08:00:00')"_s.arg(i)),
                      QString());
        }
    }
    static void type(QLineEdit *field, const QString &keys)
    {
        field->setFocus();
        QTest::keyClicks(field, keys);
    }
};

TEST_F(LineDialogs, theAmountsFollowEachOtherAndTheEntryGoesBackToTheOpener)
{
    QString total;
    QString priceFromTotal;
    QString priceAtZeroQuantity;
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_sl &>(d);
        EXPECT_EQ(dialog.Label9->text(), u"进货价："_s);
        EXPECT_EQ(dialog.PopupMenu1->actions().size(), 2);
        total = dialog.Edit4->text();
        dialog.Edit4->setText(u"45"_s);
        // setText does not emit textEdited, so the signal is sent by hand to make the dialog
        // recalculate as if the total had been typed. The price becomes 45 / 2 / 0.9 = 25.
        emit dialog.Edit4->textEdited(u"45"_s);
        priceFromTotal = dialog.Edit1->text();
        dialog.PopupMenu1->actions().at(1)->trigger(); // 最近进价
        // Just over the limit of 1, so the first click on Button1 shows the refusal and leaves the
        // dialog open for the correction to 1.
        dialog.Edit2->setText(u"1.001"_s);
        dialog.Button1->click(); // refused
        dialog.Edit2->setText(u"1"_s);
        dialog.Edit5->setText(u"加急"_s);
        test_support::screenshot(dialog, u"TF_sl"_s);
        dialog.Button1->click();
    });
    const std::optional<master_data::LineEntry> line = master_data::enterLine(request());
    EXPECT_EQ(total, u"22.50"_s);
    EXPECT_DOUBLE_EQ(priceFromTotal.toDouble(), 25);
    EXPECT_EQ(dialogs->texts(), QStringList{u"折扣率不能大于1！"_s});
    ASSERT_TRUE(line);
    // The menu choice came after the price worked out from the total, so 13 replaces 25. The
    // quantity was not touched and is still the requested 2.
    EXPECT_EQ(line->price, Currency::fromInteger(13));
    EXPECT_DOUBLE_EQ(line->quantity, 2);
    EXPECT_DOUBLE_EQ(line->discountRate, 1);
    EXPECT_EQ(line->remark, u"加急"_s);

    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_sl &>(d);
        // With quantity 0 there is nothing to divide the total by; the price has to come out as 0.
        dialog.Edit3->setText(u"0"_s);
        dialog.Edit4->setText(u"45"_s);
        emit dialog.Edit4->textEdited(u"45"_s);
        priceAtZeroQuantity = dialog.Edit1->text();
        dialog.Button2->click();
    });
    EXPECT_FALSE(master_data::enterLine(request()));
    EXPECT_DOUBLE_EQ(priceAtZeroQuantity.toDouble(), 0);
}

TEST_F(LineDialogs, theHistoryShowsTheNewestTwentyWithTheCounterparty)
{
    purchases(25);
    // The 25 purchases are booked once and cut down in the second pass, so the larger count has to
    // come first.
    for (const int lines : {25, 19}) {
        SCOPED_TRACE(lines);
        if (lines == 19) {
            // Keeps the lowest id and the 18 after it: ids 1 to 25 would leave 1 to 19. This
            // relies on the ids being consecutive.
            ASSERT_EQ(server->execInAccountSet(u"DELETE FROM StockChange WHERE Auto_ID > (SELECT MIN(Auto_ID) + 18 "
                                               "FROM StockChange)"_s),
                      QString());
        }
        LineRequest r = request();
        r.history = LineHistory::Purchases;
        r.counterpartyId = u"G1"_s;
        r.counterpartyName = u"供货商一"_s;
        int rows = 0;
        QString caption;
        dialogs->onDialog([&](QDialog &d) {
            auto &dialog = static_cast<TF_sl &>(d);
            rows = dialog.CDS_LS->RecordCount();
            caption = dialog.Label10->text();
            if (lines == 25) {
                test_support::screenshot(dialog, u"TF_sl_history"_s);
            }
            dialog.reject();
        });
        master_data::enterLine(r);
        // 25 purchases show 20 rows and a caption that mentions the limit; 19 show all their rows
        // and the caption drops that remark.
        EXPECT_EQ(rows, std::min(lines, 20));
        EXPECT_EQ(caption,
                  lines == 25 ? u"[供货商一]对该商品的进货记录(只显示前20条)"_s : u"[供货商一]对该商品的进货记录"_s);
    }
}

TEST_F(LineDialogs, theUnitListOffersTheAuxiliaryUnitOnlyWhenThePartHasOne)
{
    // The first pass has no auxiliary unit, so the list holds one entry and the line keeps its
    // main unit; the second adds the box as a second entry.
    for (const QString auxiliary : {u""_s, u"箱"_s}) {
        SCOPED_TRACE(auxiliary.toStdString());
        LineRequest r = request();
        r.units = master_data::PartUnits{u"个"_s, auxiliary, u"1箱=12个"_s};
        r.mainUnitPrice = Currency::fromInteger(10);
        r.auxiliaryUnitPrice = Currency::fromInteger(110);
        r.lineUnit = u"个"_s;
        int units = 0;
        dialogs->onDialog([&](QDialog &d) {
            auto &dialog = static_cast<TF_sl &>(d);
            units = dialog.AdvComboBox1->count();
            if (units == 2) {
                // setCurrentIndex does not emit activated, which Qt reserves for a choice by the
                // user, so the test sends it itself.
                emit dialog.AdvComboBox1->activated(1);
                dialog.AdvComboBox1->setCurrentIndex(1);
            }
            dialog.Button1->click();
        });
        const std::optional<master_data::LineEntry> line = master_data::enterLine(r);
        ASSERT_TRUE(line);
        EXPECT_EQ(units, auxiliary.isEmpty() ? 1 : 2);
        EXPECT_EQ(line->auxiliaryUnit, !auxiliary.isEmpty());
        EXPECT_EQ(line->unit, auxiliary.isEmpty() ? u"个"_s : auxiliary);
        // Without a change of unit the requested 12.50 stands, even though the main unit price is
        // 10. Choosing the auxiliary unit replaces it with 110.
        EXPECT_EQ(line->price, auxiliary.isEmpty() ? Currency::fromInteger(12) + Currency::fromUnits(5000)
                                                   : Currency::fromInteger(110));
    }
}

TEST_F(LineDialogs, thePriceChooserGivesBackTheChosenRow)
{
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_SelectPrice &>(d);
        // Record numbers start at 1, so this is the second row, the retail price of 35.
        dialog.CDS_Price->setRecNo(2);
        test_support::screenshot(dialog, u"TF_SelectPrice"_s);
        dialog.Button1->click();
    });
    const std::optional<Currency> price = master_data::choosePrice(
        {{u"批发价格1"_s, Currency::fromInteger(20)}, {u"零售价格"_s, Currency::fromInteger(35)}});
    EXPECT_EQ(price, Currency::fromInteger(35));
    // Button2 cancels, and even with a single price on offer nothing is returned.
    dialogs->onDialog([](QDialog &d) { static_cast<TF_SelectPrice &>(d).Button2->click(); });
    EXPECT_FALSE(master_data::choosePrice({{u"零售价格"_s, Currency::fromInteger(35)}}));
}

TEST(LineTyping, numbersKeepOneSignOnePointAndTheirDecimals)
{
    struct Case
    {
        QString text;
        int cursor;
        QChar key;
        bool accepted;
    };
    // The cursor decides as much as the key. A 3 typed at the end of "1.25" would make a third
    // decimal, but at the front it gives 31.25. A point after the 1 of "1234" would leave three
    // decimals, and a 5 before "-1" would push the sign out of first place.
    const Case cases[] = {
        {u""_s, 0, u'-', true},      {u"-1"_s, 0, u'+', false},  {u"1"_s, 1, u'-', false},
        {u"-1"_s, 0, u'5', false},   {u"12"_s, 2, u'.', true},   {u"1.2"_s, 3, u'.', false},
        {u"1.25"_s, 4, u'3', false}, {u"1.25"_s, 0, u'3', true}, {u"1234"_s, 1, u'.', false},
        {u"12"_s, 2, u'a', false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(master_data::acceptsKey(c.text, c.cursor, c.key, 2), c.accepted)
            << c.text.toStdString() << " @" << c.cursor << " " << QString(c.key).toStdString();
    }
    EXPECT_DOUBLE_EQ(master_data::lineTotal(12.5, 2, 0.9), 22.5);
    // The reverse of the line above with the total doubled: 45 / (2 × 0.9) = 25. A rate of 0 gives
    // a price of 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(master_data::priceFromTotal(45, 2, 0.9), 25);
    EXPECT_DOUBLE_EQ(master_data::priceFromTotal(45, 2, 0), 0);
    // The limit itself is allowed, and an empty string means the rate is accepted.
    EXPECT_EQ(master_data::rateRefusal(1), QString());
    EXPECT_EQ(master_data::rateRefusal(1.001), u"折扣率不能大于1！"_s);
}

} // namespace
