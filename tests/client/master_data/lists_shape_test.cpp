// The customer list and the parts list against the shapes they replaced, on the bench generator's
// small year with codes in lower case, a row of each without a code, stopped customers and disabled
// parts added: on both backends each shows exactly the fields, rows, figures and order it showed
// before, for the filters of its screen.
#include "account_set_generator.h"
#include "logged_in_client.h"
#include "master_data/customers.h"
#include "master_data/parts_list.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// `now` as it was written before: its code compared with '' without case.
QString withTheCodeTestedWithoutCase(const QString &now, const QString &cast, const QString &column)
{
    const QString before = QString(now).replace(cast, column);
    EXPECT_NE(before, now);
    return before;
}

class ListsShape : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped() || !firstOfSuite()) {
            return;
        }
        exec(bench::financeYearSql(bench::financeYearOf(3000), QDate(2026, 1, 1)) + bench::salesYearMastersSql());
        exec(
            {u"UPDATE CustomerBasic SET C_ID = lower(C_ID) WHERE C_ID LIKE '%3'"_s,
             u"UPDATE CustomerBasic SET C_Stop = 1 WHERE C_ID LIKE '%7'"_s,
             u"INSERT INTO Customer_Type (Father_Num, Child_Num, NoteName) VALUES ('00000001', '00000002', '修理厂')"_s,
             u"UPDATE CustomerBasic SET C_Type = '00000002' WHERE C_ID LIKE '%5' OR C_ID LIKE '%3'"_s,
             u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Type) VALUES ('', '无编号客户', '00000002')"_s,
             u"UPDATE PartBasic SET P_ID = lower(P_ID) WHERE P_ID LIKE '%3'"_s,
             u"UPDATE PartBasic SET P_StopUse = 1 WHERE P_ID LIKE '%7'"_s,
             u"UPDATE PartBasic SET P_Specifications = '00000001' WHERE P_ID LIKE '%9'"_s,
             u"INSERT INTO PartBasic (P_ID, P_Name) VALUES ('', '无编号配件')"_s});
    }
};

TEST_F(ListsShape, theCustomerListShowsWhatItShowedWhenItTestedTheCodeWithoutCase)
{
    const struct
    {
        const char *what;
        QString search;
        bool stopped;
        QString categories;
    } cases[] = {
        {"as it opens", {}, false, {}},
        {"stopped ones too", {}, true, {}},
        {"a code's text in other letters", u"fk1"_s, true, {}},
        {"a category", {}, false, u"'00000002'"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString now = master_data::customerListSql(c.search, c.stopped, c.categories, {});
        const QStringList before =
            shown(withTheCodeTestedWithoutCase(now, u"CAST(c.C_ID AS TEXT) <> ''"_s, u"c.C_ID <> ''"_s));
        EXPECT_GT(before.size(), 10);
        EXPECT_EQ(shown(now), before);
        EXPECT_FALSE(before.join(u'\n').contains(u"无编号客户"_s));
    }
}

TEST_F(ListsShape, thePartsListShowsWhatItShowedWhenItTestedTheCodeWithoutCase)
{
    const struct
    {
        const char *what;
        QString search;
        bool disabled;
        QString categories;
    } cases[] = {
        {"as it opens", {}, false, {}},
        {"disabled ones too", {}, true, {}},
        {"a code's text in other letters", u"f1"_s, true, {}},
        {"a category", {}, false, u"'00000002'"_s},
        {"the root category and a search", u"9"_s, false, u"'00000001'"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString now = master_data::partsListSql(c.search, c.disabled, c.categories);
        const QStringList before =
            shown(withTheCodeTestedWithoutCase(now, u"CAST(a.P_ID AS TEXT) <> ''"_s, u"a.P_ID <> ''"_s));
        EXPECT_GT(before.size(), 10);
        EXPECT_EQ(shown(now), before);
        EXPECT_FALSE(before.join(u'\n').contains(u"无编号配件"_s));
    }
}

} // namespace
