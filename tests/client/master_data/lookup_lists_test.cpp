// The pick lists' SQL text on the backend of the run, and the rules that need no server.
#include "base/U_Public.h"
#include "master_data_fixture.h"

#include <QStringList>
#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using master_data::LookupEdit;
using master_data::LookupPage;

namespace {

constexpr LookupPage allPages[] = {LookupPage::Units,        LookupPage::PartTypes,     LookupPage::Brands,
                                   LookupPage::Shelves,      LookupPage::VehicleModels, LookupPage::BodyColours,
                                   LookupPage::VehicleBrands};

TEST(LookupEntry, blanksAloneAreRefused)
{
    const struct
    {
        QString entry;
        bool refused;
    } cases[] = {{u""_s, true}, {u"   "_s, true}, {u"\t \u3000"_s, true}, {u" 个 "_s, false}, {u"0"_s, false}};
    for (const auto &c : cases) {
        EXPECT_EQ(master_data::entryRefusal(c.entry), c.refused ? u"请输入要保存的内容！"_s : QString())
            << c.entry.toStdString();
    }
}

TEST(LookupEdits, theOpenersListFollowsEachEdit)
{
    using K = LookupEdit::Kind;
    const struct
    {
        QStringList before;
        LookupEdit edit;
        QStringList after;
    } cases[] = {
        {{u"个"_s}, {K::Added, LookupPage::Units, {}, u"套"_s}, {u"个"_s, u"套"_s}},
        {{u"个"_s}, {K::Added, LookupPage::Units, {}, u"个"_s}, {u"个"_s}},
        {{u"个"_s, u"套"_s}, {K::Changed, LookupPage::Units, u"个"_s, u"只"_s}, {u"只"_s, u"套"_s}},
        // A text the opener's list does not hold: the new one is added, nothing removed.
        {{u"套"_s}, {K::Changed, LookupPage::Units, u"个"_s, u"只"_s}, {u"套"_s, u"只"_s}},
        {{u"个"_s, u"套"_s}, {K::Changed, LookupPage::Units, u"个"_s, u"套"_s}, {u"套"_s}},
        {{u"个"_s, u"套"_s}, {K::Deleted, LookupPage::Units, u"个"_s, {}}, {u"套"_s}},
        {{u"套"_s}, {K::Deleted, LookupPage::Units, u"个"_s, {}}, {u"套"_s}},
    };
    for (const auto &c : cases) {
        QStringList list = c.before;
        master_data::applyEdit(list, c.edit);
        EXPECT_EQ(list, c.after) << c.before.join(u',').toStdString() << " -> " << list.join(u',').toStdString();
    }
}

using LookupListSql = MasterDataTest;

QStringList sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

// Each page's statements touch its own table, only the rows holding the text, and take quotes and
// percent signs as text. The lists have no order of their own (an updated row may come last).
TEST_F(LookupListSql, eachPageWritesOnlyTheRowsOfItsText)
{
    const QString odd = u"O'Neil 50% 红"_s;
    for (const LookupPage page : allPages) {
        SCOPED_TRACE(master_data::tableOf(page).toStdString());
        const QStringList before = stored(page);
        exec({master_data::insertSql(page, odd), master_data::insertSql(page, u"留下"_s)});
        EXPECT_EQ(sorted(stored(page)), sorted(before + QStringList{odd, u"留下"_s}));

        exec({master_data::updateSql(page, odd, u"改后'名"_s)});
        EXPECT_EQ(sorted(stored(page)), sorted(before + QStringList{u"改后'名"_s, u"留下"_s}));

        exec({master_data::deleteSql(page, u"改后'名"_s), master_data::deleteSql(page, u"留下"_s)});
        EXPECT_EQ(sorted(stored(page)), sorted(before));
    }
}

// Parts keep a copy of the unit text, so deleting the unit leaves them as they are.
TEST_F(LookupListSql, deletingAUnitLeavesThePartsThatUseIt)
{
    exec({master_data::insertSql(LookupPage::Units, u"桶"_s),
          u"insert into PartBasic (P_ID, P_Name, P_Unit) values ('LU-1', '机油', '桶')"_s,
          master_data::deleteSql(LookupPage::Units, u"桶"_s)});
    ClientDataSet part;
    ASSERT_TRUE(U_Public::Select_SQL(u"select P_Unit from PartBasic where P_ID = 'LU-1'"_s, part));
    ASSERT_EQ(part.RecordCount(), 1);
    EXPECT_EQ(part.fieldAt(0).asString(), u"桶"_s);
    exec({u"delete from PartBasic where P_ID = 'LU-1'"_s});
}

} // namespace
