// Which reprint prints which saved bill, by number prefix and by stock movement kind, and the
// number entering the line queries only as a quoted literal.
#include "printing/U_Print.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using U_Print::Reprint;

TEST(ReprintRouting, byNumberPrefix)
{
    const struct
    {
        QString number;
        std::optional<Reprint> routine;
    } cases[] = {
        {u"RK202612150001"_s, Reprint::Cgjh},
        {u"QC202612150001"_s, Reprint::Cgjh},
        {u"CT202612150001"_s, Reprint::Cgth},
        {u"CK202612150001"_s, Reprint::Xsck},
        {u"HH202612150001"_s, Reprint::Xsck},
        {u"XT202612150001"_s, Reprint::Xsth},
        {u"WX202612150001"_s, Reprint::Wxd},
        {u"JS202612150001"_s, Reprint::Wxd},
        {u"GJ202612150001"_s, Reprint::Quotations},
        {u"PG202612150001"_s, Reprint::Pgd},
        {u"LL202612150001"_s, Reprint::Lld},
        {u"DB202612150001"_s, Reprint::Kcdb},
        {u"BS202612150001"_s, Reprint::Kcbs},
        {u"BY202612150001"_s, Reprint::Kcby},
        {u"SK202612150001"_s, Reprint::Khskd},
        {u"FK202612150001"_s, Reprint::Ghsfkd},
        {u"ck202612150001"_s, Reprint::Xsck},
        // Orders need their caller's header; cash entries and stocktaking sheets print no bill.
        {u"XD202612150001"_s, std::nullopt},
        {u"CD202612150001"_s, std::nullopt},
        {u"CR202612150001"_s, std::nullopt},
        {u"PD20261215093000"_s, std::nullopt},
        {u"C"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(U_Print::reprintForNumber(c.number), c.routine) << c.number.toStdString();
    }
}

TEST(ReprintRouting, byStockMovementKind)
{
    const std::optional<Reprint> expected[] = {
        std::nullopt, Reprint::Cgjh, Reprint::Cgjh, Reprint::Cgth, Reprint::Xsck, Reprint::Xsth,
        Reprint::Wxd, Reprint::Kcdb, Reprint::Kcdb, Reprint::Kcbs, Reprint::Kcby, std::nullopt,
    };
    for (int zt = 0; zt < int(std::size(expected)); ++zt) {
        EXPECT_EQ(U_Print::reprintForMovementKind(zt), expected[zt]) << zt;
    }
}

TEST(LineQueries, theNumberIsAQuotedLiteralAndTheKindPicksSignsAndSides)
{
    const QString hostile = u"CK1' union select * from UserSecret --"_s;
    for (const QString &sql : {U_Print::Get_SQL(hostile), U_Print::Get_SQL_DD(hostile)}) {
        EXPECT_TRUE(sql.contains(u"'CK1'' union select * from UserSecret --'"_s)) << sql.toStdString();
    }
    EXPECT_TRUE(U_Print::Get_SQL(u"HH1"_s).contains(u"a.sl as sl"_s));
    EXPECT_FALSE(U_Print::Get_SQL(u"CK1"_s).contains(u"a.sl as sl"_s));
    EXPECT_EQ(U_Print::Get_SQL(u"DB1"_s).count(u"调拔入库"_s), 2);
    EXPECT_FALSE(U_Print::Get_SQL(u"BS1"_s).contains(u"调拔入库"_s));
}
