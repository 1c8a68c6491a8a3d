/*
 * Builds the customer sales queries and folds their grouped rows into the report's layout. The SQL
 * returns sales and returns as separate rows, and mergeCustomerRanking brings them together per
 * customer or category. The totals and the detail lines share rankingConditions, so they use the
 * same filter.
 */
#include "reports/customer_ranking.h"

#include "reports/summary_filter.h"
#include "reports/summary_fold.h"

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

QString rankingConditions(const CustomerRankingFilter &f)
{
    // The aliases s and c are fixed here, so each query using this must name StockChange s and
    // CustomerBasic c. Kinds 4 and 5 are the sales and returns that the fold tells apart.
    return u" WHERE s.zt IN (4, 5) AND s.KhHyZt = 0 AND "_s + dayCondition(u"s.Date_Time"_s, f.days) +
           equalsCondition(u"s.DW_Name"_s, f.customer) + codesCondition(u"c.C_Type"_s, f.categoryCodes);
}

// For one line with sl 2, dzl 0.9, dj 100 and cb 60, je is 180, cb is 120 and lr is 60.
const QString rankingSums = u"SUM(s.sl) AS sl, SUM(s.sl * s.dzl * s.dj) AS je, SUM(s.cb * s.sl) AS cb, "
                            "SUM(s.sl * s.dzl * s.dj) - SUM(s.cb * s.sl) AS lr"_s;

} // namespace

QString customerRankingSql(CustomerRanking r, const CustomerRankingFilter &f)
{
    // Grouping by zt as well gives a customer up to two rows, one per kind. The join to PartBasic
    // drops lines whose part is not in the part list.
    if (r == CustomerRanking::ByCustomer) {
        return u"SELECT s.DW_ID AS khid, s.DW_Name AS khmc, s.zt, "_s + rankingSums +
               u" FROM StockChange s JOIN PartBasic p ON p.P_ID = s.P_ID JOIN CustomerBasic c ON c.C_ID = s.DW_ID"_s +
               rankingConditions(f) + u" GROUP BY s.DW_ID, s.DW_Name, s.zt ORDER BY khid, khmc, s.zt"_s;
    }
    // Temporary parts count here: no join to the part list.
    return u"SELECT COALESCE(t.NoteName, '') AS khlx, s.zt, "_s + rankingSums +
           u" FROM StockChange s JOIN CustomerBasic c ON c.C_ID = s.DW_ID "
           "LEFT JOIN Customer_Type t ON t.Child_Num = c.C_Type"_s +
           rankingConditions(f) + u" GROUP BY t.NoteName, s.zt ORDER BY khlx, s.zt"_s;
}

DataPacket mergeCustomerRanking(CustomerRanking r, const DataPacket &groups)
{
    FoldShape shape;
    shape.prefix = u"xs"_s;
    // Must agree with the kinds in rankingConditions: 4 counts as sold, 5 as returned.
    shape.inKinds = {4};
    shape.returnKind = 5;
    shape.nameSize = 200;
    if (r == CustomerRanking::ByCustomer) {
        shape.keyIn = shape.keyOut = u"khid"_s;
        shape.nameIn = shape.nameOut = u"khmc"_s;
    } else {
        // A category has no separate number in these rows, so its name serves as key and caption.
        shape.keyIn = shape.keyOut = shape.nameIn = shape.nameOut = u"khlx"_s;
    }
    return foldGroups(shape, groups);
}

QString customerRankingLinesSql(const CustomerRankingFilter &f)
{
    return u"SELECT s.id, s.Zt, s.Ztsm, s.P_ID, p.P_Name, s.T_P_Unit, s.dzl, s.dj, s.sl, s.dj * s.sl * s.dzl AS zje, "
           "(s.dj * s.dzl - s.cb) * s.sl AS lr, s.Date_Time, s.U_Name, s.W_Name, s.DW_Name, s.Personnel_Name, s.bz "
           "FROM StockChange s JOIN PartBasic p ON p.P_ID = s.P_ID JOIN CustomerBasic c ON c.C_ID = s.DW_ID"_s +
           rankingConditions(f) + u" ORDER BY s.Date_Time DESC, s.Auto_ID DESC"_s;
}

} // namespace reports
