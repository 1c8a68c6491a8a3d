// The SQL text, checks and packets of the settings lists, run through the real server on both
// backends where they are SQL, as tables of cases where they are checks.
#include "base/U_Public.h"
#include "base/query.h"
#include "settings_fixture.h"
#include "transport/TServerMethods1Client.h"

#include <functional>
#include <gtest/gtest.h>
#include <settings/operator_rights.h>
#include <settings/settings_lists.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using SettingsLists = SettingsTest;

// Saves four suppliers that differ in name, phone, category and stopped flag, then compares the
// first column of the list query, joined with "|", for one filter after another.
TEST_F(SettingsLists, theSupplierQueryFiltersBySearchStopAndCategory)
{
    // 00000002 is the father of 00000003, so the cases below have a category with a descendant and
    // a leaf.
    exec({u"INSERT INTO Provide_Type (Father_Num, Child_Num, NoteName, Folder, FileType) "
          "VALUES ('00000001', '00000002', '轮胎', 0, 0)"_s,
          u"INSERT INTO Provide_Type (Father_Num, Child_Num, NoteName, Folder, FileType) "
          "VALUES ('00000002', '00000003', '进口轮胎', 0, 0)"_s});
    // Rows go in through the server's save, as the editor's would.
    const auto save = [](const QString &id, const QString &name, const QString &tel, const QString &category,
                         bool stopped) {
        settings::Supplier s;
        s.id = id;
        s.name = name;
        s.tel = tel;
        s.category = category;
        s.stopped = stopped;
        s.operatorName = U_Public::U_Name;
        const VariantValue packet = settings::supplierPacket(s);
        QString message;
        const int status = U_Public::_Server->Update_Ghsxx(U_Public::Client_Database, message, packet, 0);
        // A failed ASSERT leaves just this lambda, not the test, so the later saves and cases
        // still run.
        ASSERT_EQ(status, 0) << message.toStdString();
    };
    save(u"G01"_s, u"杭州50%配件"_s, u"0571"_s, u"00000002"_s, false);
    save(u"G02"_s, u"上海轮胎"_s, u"021"_s, u"00000003"_s, false);
    // The one stopped supplier shares the phone 0571 with G01, so a search for it with stopped
    // ones included gives G01|G03.
    save(u"G03"_s, u"停用的厂"_s, u"0571"_s, u"00000001"_s, true);
    save(u"G04"_s, u"o'brien"_s, u""_s, u"00000001"_s, false);

    struct Case
    {
        const char *what;
        QString search;
        bool stopped;
        // Quoted ids separated by commas, descendants included by the caller; empty means no
        // category filter.
        QString categories;
        QString ids;
    };
    // Two searches need a second look. "轮胎" comes with blanks around it and still finds G02, so
    // the text is trimmed. "shlt" is the pinyin initials of 上海轮胎, and no field filled in above
    // holds it.
    const Case cases[] = {
        {"everything but the stopped", u""_s, false, u""_s, u"G01|G02|G04"_s},
        {"stopped ones too", u""_s, true, u""_s, u"G01|G02|G03|G04"_s},
        {"blanks around the text", u"  轮胎 "_s, false, u""_s, u"G02"_s},
        {"the phone", u"0571"_s, true, u""_s, u"G01|G03"_s},
        {"the short code", u"shlt"_s, false, u""_s, u"G02"_s},
        {"a percent sign is a character", u"50%"_s, false, u""_s, u"G01"_s},
        {"a quote", u"o'b"_s, false, u""_s, u"G04"_s},
        {"a category and its descendants", u""_s, false, u"'00000002','00000003'"_s, u"G01|G02"_s},
        {"a leaf category", u""_s, false, u"'00000003'"_s, u"G02"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(column(settings::suppliersSql(c.search, c.stopped, c.categories)), c.ids);
    }
    // G02 is the one supplier saved under 00000003.
    EXPECT_EQ(column(settings::suppliersInCategorySql(u"00000003"_s)), u"1"_s);
}

TEST_F(SettingsLists, theLogQueryTakesWholeDaysAndOneOperator)
{
    // Two rows sit on either side of a day's end: 23:59:59 on 2 February belongs to a range up to
    // that day, 00:00:00 on 3 February does not.
    exec({u"INSERT INTO UseLog (Date_Time, U_Name, Content) VALUES ('2026-02-01 00:00:00', 'admin', 'a'), "
          "('2026-02-02 23:59:59', 'lily', 'b'), ('2026-02-03 00:00:00', 'admin', 'c')"_s});
    const QDate first(2026, 2, 1);
    const QDate second(2026, 2, 2);
    struct Case
    {
        const char *what;
        QDate from, to;
        // Empty stands for all operators.
        QString who;
        QString contents;
    };
    const Case cases[] = {
        {"the to-date up to its last second", first, second, u""_s, u"a|b"_s},
        {"one operator", first, second.addDays(1), u"admin"_s, u"a|c"_s},
        {"a from-date after the to-date", second, first, u""_s, u""_s},
        {"a quote in the name", first, second, u"o'x"_s, u""_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString sql = settings::operationLogSql(c.from, c.to, c.who);
        // The log query is wrapped as a subquery so that column() reads Content, whichever field
        // the query itself puts first.
        EXPECT_EQ(column(u"SELECT Content FROM ("_s + sql + u") AS t"_s), c.contents);
    }
}

TEST_F(SettingsLists, theOperatorListCarriesNoPassword)
{
    const auto rows = query::rows(settings::operatorsSql());
    ASSERT_TRUE(rows);
    EXPECT_FALSE(rows->FindField(u"U_Pass"));
    // The wrapping picks U_Name by name here too; admin is the one operator expected.
    EXPECT_EQ(column(u"SELECT U_Name FROM ("_s + settings::operatorsSql() + u") AS t"_s), u"admin"_s);
}

TEST(SettingsChecks, editorChecksInOrder)
{
    // An edit that passes the checks. The password " pw " and the confirmation "pw" count as
    // equal, so blanks around them don't matter.
    settings::OperatorEdit ok{{}, u"lily"_s, u" pw "_s, u"pw"_s, true, true, {}, u"01"_s, u"总店"_s, {u"总仓库"_s}};
    EXPECT_EQ(settings::operatorRefusal(ok), u""_s);
    struct Case
    {
        const char *what;
        std::function<void(settings::OperatorEdit &)> change;
        QString refusal;
    };
    const Case cases[] = {
        {"blank name", [](auto &e) { e.name = u"  "_s; }, u"操作员名称不能为空！"_s},
        {"passwords differ", [](auto &e) { e.confirmation = u"px"_s; }, u"两次输入的密码不相同，请重新输入！"_s},
        {"no branch", [](auto &e) { e.branchId.clear(); }, u"请选择所属分店！"_s},
        {"no warehouse", [](auto &e) { e.warehouses.clear(); }, u"请选择可操作的仓库！"_s},
    };
    for (const Case &c : cases) {
        // A fresh copy keeps one case's change out of the next, so the refusal comes from the one
        // field that the case spoils.
        settings::OperatorEdit e = ok;
        c.change(e);
        EXPECT_EQ(settings::operatorRefusal(e), c.refusal) << c.what;
    }
    // The packet carries the trimmed password once.
    const DataPacket p = settings::operatorPacket(ok);
    EXPECT_EQ(p.text(0, p.fieldIndex(u"U_Pass")), u"pw"_s);

    // The same branch 01 is refused with its last flag set and accepted with it cleared, so it is
    // the stop that is refused and not the edit.
    EXPECT_EQ(settings::branchRefusal({u"01"_s, u"总店"_s, {}, {}, {}, true}, true), u"总店不能停止使用！"_s);
    EXPECT_EQ(settings::branchRefusal({u"01"_s, u"总店"_s, {}, {}, {}, false}, true), u""_s);
    EXPECT_EQ(settings::branchRefusal({u" "_s, u"店"_s, {}, {}, {}, false}, false),
              u"分店编号不能为空，请重新输入！"_s);
    EXPECT_EQ(settings::branchRefusal({u"02"_s, u" "_s, {}, {}, {}, false}, false),
              u"分店名称不能为空，请重新输入！"_s);
}

TEST(SettingsChecks, rightsStringsLoadAndSaveAtFullLength)
{
    struct Case
    {
        QString stored;
        QString saved; // of a group of five
    };
    // Just the character 1 grants: "10x1z" gives positions 0 and 3, saved as 10010. Short strings
    // are filled up with zeros, so "11" becomes 11000, and characters past the group's size are
    // dropped.
    const Case cases[] = {
        {u"11"_s, u"11000"_s},      {u"10x1z"_s, u"10010"_s}, {u""_s, u"00000"_s},
        {u"1111111"_s, u"11111"_s}, {u"01010"_s, u"01010"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(settings::rightsString(settings::grantedPositions(c.stored, 5)), c.saved) << c.stored.toStdString();
    }
    // The sum over the groups catches a right lost or added in the table, which would shift the
    // positions after it in its group.
    int desktop = 0;
    for (const settings::RightsGroup &g : settings::desktopGroups()) {
        desktop += int(g.positions.size());
    }
    EXPECT_EQ(desktop, 177);
    // Positions count from 0 and the captions from 1, so index 11 holds the caption numbered 12.
    EXPECT_EQ(settings::desktopGroups()[0].positions[11], std::u16string_view(u"12、供货商设置"));
    EXPECT_EQ(settings::mobileGroups()[3].positions.size(), 14u);
}

TEST(SettingsChecks, theWarehouseListOfTheOperatorFollowsTheSaves)
{
    // The second add of 西仓 changes nothing, and neither does renaming 北仓, which is not in the
    // list. The rename of 东仓 keeps its place, so 东一仓 stands before 西仓 at the end.
    QStringList names{u"总仓库"_s, u"东仓"_s};
    settings::addWarehouse(names, u"西仓"_s);
    settings::addWarehouse(names, u"西仓"_s);
    settings::renameWarehouse(names, u"东仓"_s, u"东一仓"_s);
    settings::renameWarehouse(names, u"北仓"_s, u"北一仓"_s);
    settings::removeWarehouse(names, u"总仓库"_s);
    EXPECT_EQ(names, (QStringList{u"东一仓"_s, u"西仓"_s}));
}

} // namespace
