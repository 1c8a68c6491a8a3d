// The demo set fills every master-data list a new user looks at, and every name or code in it
// refers to a row that exists, so each screen can be tried without a lookup coming back empty.
#include "account_set_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace schema_test {
namespace {

class DemoDataTest : public AccountSetTest
{
};

TEST_F(DemoDataTest, DemoSetFillsTheMasterDataLists)
{
    createAccountSet(true);
    const QString tables[] = {
        u"PartBasic"_s,   u"CustomerBasic"_s, u"C_CarBasic"_s, u"ProvideBasic"_s, u"PersonnelBasic"_s, u"Member"_s,
        u"RepairBasic"_s, u"P_Brand"_s,       u"Car_Ys"_s,     u"Fy_Sr"_s,        u"Kdxx"_s,           u"hyczyh"_s,
    };
    for (const QString &table : tables) {
        EXPECT_GT(scalar(u"SELECT count(*) FROM "_s + table).toInt(), 0) << table.toStdString();
    }
    EXPECT_EQ(scalar(u"SELECT count(*) FROM CustomerBasic WHERE mr <> 0"_s).toInt(), 1);
}

// Regression: the demo's suppliers were "0001" and "0002", so the supplier editor proposed "00003"
// beside them. Demo codes are as wide as the ones the server proposes next.
TEST_F(DemoDataTest, DemoCodesAreAsWideAsTheProposedOnes)
{
    createAccountSet(true);
    const std::pair<const char *, QString> codes[] = {
        {"customer", u"SELECT count(*) FROM CustomerBasic WHERE length(C_ID) <> 5"_s},
        {"supplier", u"SELECT count(*) FROM ProvideBasic WHERE length(Provide_id) <> 5"_s},
        {"staff", u"SELECT count(*) FROM PersonnelBasic WHERE length(Personnel_id) <> 5"_s},
        {"part", u"SELECT count(*) FROM PartBasic WHERE length(P_ID) <> 5"_s},
    };
    for (const auto &[what, sql] : codes) {
        EXPECT_EQ(scalar(sql).toInt(), 0) << what;
    }
}

// The demo's archive uploads go to the fake archive on this machine, and its login over https.
TEST_F(DemoDataTest, DemoSetHasOneArchiveRegionOnThisMachine)
{
    createAccountSet(true);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Qcdzda_Query"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Qcdzda_Query WHERE lcipprogetaccesstoken LIKE 'https://127.0.0.1:%' "
                     "AND lcipprocarfixrecordadd LIKE 'https://127.0.0.1:%'"_s)
                  .toInt(),
              1);
}

TEST_F(DemoDataTest, EveryReferenceOfTheDemoSetResolves)
{
    createAccountSet(true);
    struct Orphans
    {
        const char *what;
        QString sql;
    };
    const Orphans checks[] = {
        {"part category",
         u"SELECT count(*) FROM PartBasic p LEFT JOIN Part_Class c ON p.P_Specifications = c.Child_Num "
         "WHERE c.ID IS NULL"_s},
        {"part unit", u"SELECT count(*) FROM PartBasic p LEFT JOIN P_Unit u ON p.P_Unit = u.P_Unit "
                      "WHERE u.P_Unit IS NULL"_s},
        {"part brand", u"SELECT count(*) FROM PartBasic p LEFT JOIN P_Brand b ON p.P_Brand = b.P_Brand "
                       "WHERE b.P_Brand IS NULL"_s},
        {"category code = identity", u"SELECT count(*) FROM Part_Class WHERE CAST(Child_Num AS INTEGER) <> ID"_s},
        {"customer category",
         u"SELECT count(*) FROM CustomerBasic k LEFT JOIN Customer_Type t ON k.C_Type = t.Child_Num "
         "WHERE t.ID IS NULL"_s},
        {"supplier category", u"SELECT count(*) FROM ProvideBasic s LEFT JOIN Provide_Type t ON s.P_Type = t.Child_Num "
                              "WHERE t.ID IS NULL"_s},
        {"vehicle owner", u"SELECT count(*) FROM C_CarBasic v LEFT JOIN CustomerBasic k ON v.C_ID = k.C_ID "
                          "LEFT JOIN Member m ON v.M_ID = m.M_ID WHERE k.C_ID IS NULL AND m.M_ID IS NULL"_s},
        {"member type", u"SELECT count(*) FROM Member m LEFT JOIN Member_Type t ON m.M_Type = t.M_T_Name "
                        "WHERE t.id IS NULL"_s},
        {"staff branch", u"SELECT count(*) FROM PersonnelBasic p LEFT JOIN Chain c ON p.Chain_Name = c.Chain_Name "
                         "WHERE c.Chain_ID IS NULL"_s},
        {"stock warehouse", u"SELECT count(*) FROM Stock s LEFT JOIN WareBasic w ON s.W_Name = w.W_Name "
                            "WHERE w.id IS NULL"_s},
        {"stock part", u"SELECT count(*) FROM Stock s LEFT JOIN PartBasic p ON s.P_ID = p.P_ID WHERE p.P_ID IS NULL"_s},
        // Stock of a part in a warehouse equals the sum of its ledger rows.
        {"stock = ledger", u"SELECT count(*) FROM Stock s WHERE s.Part_SL <> (SELECT coalesce(sum(c.sl), 0) "
                           "FROM StockChange c WHERE c.P_ID = s.P_ID AND c.W_Name = s.W_Name)"_s},
        {"ledger without stock", u"SELECT count(*) FROM StockChange c LEFT JOIN Stock s ON c.P_ID = s.P_ID "
                                 "AND c.W_Name = s.W_Name WHERE s.id IS NULL"_s},
    };
    for (const Orphans &check : checks) {
        EXPECT_EQ(scalar(check.sql).toInt(), 0) << check.what;
    }
}

} // namespace
} // namespace schema_test
