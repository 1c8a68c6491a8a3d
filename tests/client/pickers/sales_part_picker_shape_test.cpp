// The sales part picker's first page against the shape it replaced, on the bench generator's parts
// and stock with codes in lower case, a second warehouse, a stopped part and stock rows of nothing
// added: on both backends it shows exactly the fields, rows, figures and order it showed before, for
// the filters of its page.
#include "account_set_generator.h"
#include "logged_in_client.h"
#include "pickers/picker_search.h"
#include "pickers/sales_part_picker.h"

#include <gtest/gtest.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first page as it was written before: every part joined with its stock rows, the search and
// the warehouses tested on the joined rows.
QString allPartsJoinedToTheirStock(const pickers::PartFilter &filter, const QString &permittedWarehouses)
{
    QString sql =
        u"SELECT a.P_ID, a.P_Name, a.P_NameShort, a.P_Type, a.P_Specifications, a.P_Tm, a.P_Brand, a.P_Unit, a.Kc_SP, "
        "a.P_StockUp, a.P_StockDown, a.P_Address, a.hjwz, a.P_Sycx, a.P_BZ, a.P_StopUse, a.P_PurchasePrice1, "
        "a.P_PurchasePrice2, a.P_PurchasePrice3, a.P_TradePrice1, a.P_TradePrice2, a.P_TradePrice3, a.P_RetailPrice, "
        "a.P_MinimumPrice, a.P_Member_Price, a.Lately_PurchasePrice, b.NoteName AS cx, a.Tc AS tc, a.Tc_Money"
        ", COALESCE(c.W_Name, '未进货') AS w_name, c.Part_SL AS part_sl FROM PartBasic a "
        "LEFT JOIN Part_Class b ON a.P_Specifications = b.Child_Num "
        "LEFT JOIN Stock c ON a.P_ID = c.P_ID"_s;
    sql += u" WHERE a.P_StopUse = 0"_s + pickers::anyColumnContains(pickers::searchColumns(), filter.search);
    if (!filter.categoryCodes.isEmpty()) {
        sql += u" AND a.P_Specifications IN ("_s + filter.categoryCodes + u')';
    }
    sql += filter.warehouse.isEmpty() ? u" AND c.W_Name IN ("_s + permittedWarehouses + u')'
                                      : u" AND c.W_Name = "_s + sql::quoted(filter.warehouse);
    if (filter.hideZeroStock) {
        sql += u" AND c.Part_SL <> 0"_s;
    }
    return sql + u" ORDER BY a.P_ID, c.W_Name"_s;
}

class SalesPartPickerShape : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped() || !firstOfSuite()) {
            return;
        }
        exec({u"INSERT INTO WareBasic (W_Name) VALUES ('二号库')"_s});
        exec(bench::salesYearMastersSql());
        // Codes in lower case, which sort among the others only without case; stock in a second
        // warehouse, some of it nothing; a stopped part with stock; a part in no category.
        exec({u"UPDATE PartBasic SET P_ID = lower(P_ID) WHERE P_ID LIKE '%3'"_s,
              u"UPDATE Stock SET P_ID = lower(P_ID) WHERE P_ID LIKE '%3'"_s,
              u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB, Begin_SL, Xssl) SELECT P_ID, '二号库', "
              "CASE WHEN P_ID LIKE '%0' THEN 0 ELSE 3 END, 20, 0, 0 FROM PartBasic WHERE P_ID LIKE '%5' OR "
              "P_ID LIKE '%3' OR P_ID LIKE '%10'"_s,
              u"UPDATE PartBasic SET P_StopUse = 1 WHERE P_ID IN ('F15', 'F25')"_s,
              u"UPDATE PartBasic SET P_Specifications = '00000001' WHERE P_ID LIKE '%7'"_s});
    }
};

TEST_F(SalesPartPickerShape, theFirstPageShowsWhatItShowedWhenItJoinedEveryPartToItsStock)
{
    const QString permitted = u"'总仓库','二号库'"_s;
    const struct
    {
        const char *what;
        pickers::PartFilter filter;
    } cases[] = {
        {"every permitted warehouse, nothing in stock hidden", {}},
        {"nothing in stock shown", {{}, {}, {}, false}},
        {"the second warehouse", {{}, {}, u"二号库"_s, true}},
        {"a code's text, in other letters", {u"f1"_s, {}, {}, false}},
        {"a name's text", {u"配件3"_s, {}, {}, true}},
        {"a category", {{}, u"'00000002'"_s, {}, false}},
        {"the root category and a search", {u"7"_s, u"'00000001'"_s, {}, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = shown(allPartsJoinedToTheirStock(c.filter, permitted));
        EXPECT_GT(before.size(), 3);
        EXPECT_EQ(shown(pickers::allPartsSql(c.filter, permitted)), before);
    }
    EXPECT_GT(shown(pickers::allPartsSql(cases[1].filter, permitted)).size(), 5000);
}

} // namespace
