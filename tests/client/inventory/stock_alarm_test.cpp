// The stock alarm offscreen through the real proxy, on both backends: which parts break which
// limit, a limit changed from the list, and the two temporary bills stored from it in one call.
#include "base/U_Public.h"
#include "base/query.h"
#include "inventory/TF_KC_BJ.h"
#include "inventory/TF_KC_BJDJ.h"
#include "inventory/TF_KC_BJSL.h"
#include "inventory/stock_alarm.h"
#include "inventory_fixture.h"
#include "screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using inventory::AlarmKind;

namespace {

class StockAlarmTest : public InventoryTest
{
protected:
    // A1 3 below its lower limit 10; A2 25 above its upper limit 20; A3 with both limits 0 and
    // stock 500 never alarms; A4 has a lower limit above its upper one and breaks both.
    void SetUp() override
    {
        if (!setUpLoggedIn()) {
            return;
        }
        exec({u"DELETE FROM PartBasic"_s, u"DELETE FROM Stock"_s, u"DELETE FROM TempSheet"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Tm, Kc_SP, P_StopUse, P_StockUp, "
              "P_StockDown, Lately_PurchasePrice) VALUES "
              "('A1', '机油滤芯', 'JYLX', '个', '690001', 0, 0, 0, 10, 4), "
              "('A2', '刹车片', 'SCP', '套', '690002', 0, 0, 20, 0, 90), "
              "('A3', '火花塞', 'HHS', '支', '690003', 0, 0, 0, 0, 18), "
              "('A4', '雨刮片', 'YGP', '副', '690004', 0, 0, 5, 8, 30)"_s,
              u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB, Begin_SL, Xssl) VALUES "
              "('A1', '总仓库', 1, 4, 0, 0), ('A1', '二号库', 2, 4, 0, 0), ('A2', '总仓库', 25, 90, 0, 0), "
              "('A3', '总仓库', 500, 18, 0, 0), ('A4', '总仓库', 6, 30, 0, 0)"_s});
        dialogs->clear();
    }
    template <typename T> void onNext(std::function<void(T &)> act)
    {
        dialogs->onDialog([act = std::move(act)](QDialog &d) { act(static_cast<T &>(d)); });
    }
    QString column(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
};

TEST_F(StockAlarmTest, theListShowsEachBrokenLimitAndTheSearchAppliesToBothHalves)
{
    struct Case
    {
        AlarmKind kind;
        QString search;
        QString parts;
    };
    const Case cases[] = {
        {AlarmKind::All, u""_s, u"A1 超出下限|A2 超出上限|A4 超出上限|A4 超出下限"_s},
        {AlarmKind::Upper, u""_s, u"A2 超出上限|A4 超出上限"_s},
        {AlarmKind::Lower, u""_s, u"A1 超出下限|A4 超出下限"_s},
        {AlarmKind::All, u"ygp"_s, u"A4 超出上限|A4 超出下限"_s},
        {AlarmKind::All, u"69000"_s, u"A1 超出下限|A2 超出上限|A4 超出上限|A4 超出下限"_s},
        {AlarmKind::All, u"%"_s, u""_s},
        {AlarmKind::Lower, u"'机油"_s, u""_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(column(u"SELECT p_id || ' ' || lx FROM ("_s + inventory::alarmSql(c.kind, c.search) +
                         u") x ORDER BY p_id, CASE WHEN lx = '超出上限' THEN 0 ELSE 1 END"_s),
                  c.parts)
            << c.search.toStdString();
    }
    EXPECT_EQ(inventory::limitUpdateSql(u"A1"_s, true, u"-1"_s), QString());
    EXPECT_EQ(inventory::limitUpdateSql(u"A1"_s, true, u"1; DROP TABLE Stock"_s), QString());
}

TEST_F(StockAlarmTest, aLimitChangedFromTheListAndTheBillsStoredTogether)
{
    TF_KC_BJ screen;
    screen.resize(1300, 700);
    screen.show();
    ASSERT_EQ(screen.CDS->RecordCount(), 4);
    test_support::screenshot(screen, u"TF_KC_BJ"_s);

    // The bills: a receipt bringing A1 up by 7 and A4 up by 2, a return taking A2 down by 5 and A4 by 1.
    onNext<TF_KC_BJDJ>([](TF_KC_BJDJ &d) {
        test_support::screenshot(d, u"TF_KC_BJDJ"_s);
        d.Button1->click();
    });
    screen.Button4->click();
    EXPECT_EQ(dialogs->texts().join(u'|'), u"保存完成！"_s) << shownTexts();
    EXPECT_EQ(column(u"SELECT zt || ' ' || P_ID || ' ' || CAST(sl AS INTEGER) || ' ' || CAST(dj AS INTEGER) FROM "
                     "TempSheet WHERE sl <> 0 ORDER BY zt, P_ID"_s),
              u"2 A1 7 4|2 A4 2 30|3 A2 5 90|3 A4 1 30"_s);
    EXPECT_EQ(column(u"SELECT COUNT(DISTINCT id) FROM TempSheet"_s), u"2"_s);

    // A lower limit set to 0 takes the part off the list.
    dialogs->clear();
    screen.CDS->Locate({u"p_id"_s, u"lx"_s}, {u"A1"_s, inventory::belowLower});
    QString title, limitCaption, entry;
    onNext<TF_KC_BJSL>([&](TF_KC_BJSL &d) {
        title = d.windowTitle();
        limitCaption = d.Label5->text();
        entry = d.Edit1->text();
        test_support::screenshot(d, u"TF_KC_BJSL"_s);
        d.Edit1->setText(u"0"_s);
        d.Button1->click();
    });
    screen.Button3->click();
    EXPECT_EQ(title, u"修改库存下限"_s);
    EXPECT_EQ(limitCaption, u"库存下限："_s);
    EXPECT_EQ(entry, u"10"_s);
    EXPECT_EQ(column(u"SELECT P_StockDown FROM PartBasic WHERE P_ID = 'A1'"_s), u"0"_s);
    EXPECT_EQ(screen.CDS->RecordCount(), 3);
    screen.ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(screen.CDS->RecordCount(), 2);
}

} // namespace
