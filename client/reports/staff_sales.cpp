/*
 * Builds the SQL for staff sales and commissions, and folds the rows those queries return into the
 * tables shown. On the sales side, foldStaffSales takes the rows of staffSalesGroupsSql, one per
 * handler and kind, and merges them into one row per handler. On the commission side,
 * staffCommissions takes the results of six queries, matches amounts by staff name and tiers by
 * staff id, and works out the commission by each person's mode. Nothing here runs a query or keeps
 * state between calls: the caller executes the text and hands the packets back.
 */
#include "reports/staff_sales.h"

#include <QHash>
#include <commission_tiers.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

// Sales, sales returns, repair sales and car-care sales in the stock ledger.
constexpr int salesReturn = 5;
// Must keep containing salesReturn: foldStaffSales splits the returns out of the same result rows.
const QString salesKinds = u"4, 5, 6, 46"_s;
// PJ_CK headers: sale, return, repair bill, car-care bill.
const QString salesBillKinds = u"1, 2, 4, 5"_s;

// The numbers are the ones stored in Personnel_Tc and also index modeTexts, so neither order can
// change alone.
enum Mode { NoCommission, ByPart, TierPercent, ProfitPercent, TierAmount };

const QString modeTexts[] = {u"不提成"_s, u"按商品销售提成"_s, u"按销售额分等级百分比提成"_s, u"按销售利润百分比提成"_s,
                             u"按销售额分等级固定金额提成"_s};

// The fragment starts with " AND", so it has to follow an existing condition. An empty name gives
// no text and thus no restriction.
QString staffCondition(const QString &column, const QString &staff)
{
    return staff.isEmpty() ? QString() : u" AND %1 = %2"_s.arg(column, sql::quoted(staff));
}

// The codes go into the text as they stand, so they must arrive already quoted.
QString categoryCondition(const QString &column, const QString &codes)
{
    return codes.isEmpty() ? QString() : u" AND %1 IN (%2)"_s.arg(column, codes);
}

// Part lines of the sales kinds in the range, read as `s`, with their part as `p`.
QString salesLinesFrom(const StaffSalesFilter &f, const QString &kinds)
{
    // The LEFT JOIN keeps lines whose part has no PartBasic row; a category condition drops them
    // again, as NULL is in no list. All four values are filled in by one arg call, so a "%1"
    // inside a staff name is not taken for a placeholder.
    return u"FROM StockChange s LEFT JOIN PartBasic p ON p.P_ID = s.P_ID "
           "WHERE s.wx_zt = 0 AND s.zt IN (%1) AND %2%3%4"_s.arg(
               kinds, dayCondition(u"s.Date_Time"_s, f.days), staffCondition(u"s.Personnel_Name"_s, f.staff),
               categoryCondition(u"p.P_Specifications"_s, f.categoryCodes));
}

QString handlerName(const QString &column)
{
    // NULLIF turns an empty name into NULL, so lines with '' and with NULL end up in the same
    // group.
    return u"COALESCE(NULLIF(%1, ''), %2)"_s.arg(column, sql::quoted(noHandler));
}

// Sums of `value` per name of column `key`.
QHash<QString, Currency> sumsByName(const DataPacket &p, QStringView key, QStringView value)
{
    QHash<QString, Currency> sums;
    const int k = p.fieldIndex(key);
    const int v = p.fieldIndex(value);
    // A packet without one of the columns yields an empty map, and every lookup in it then reads
    // as zero.
    if (k < 0 || v < 0) {
        return sums;
    }
    for (int r = 0; r < p.rowCount(); ++r) {
        sums[p.text(r, k)] += p.currency(r, v);
    }
    return sums;
}

// One sales band of a staff member. `value` is a percentage in mode TierPercent and a fixed amount
// in TierAmount; `text` becomes the note of the result row.
struct Tier
{
    Currency from, to, value;
    QString text;
};

// Keyed by Personnel_id, unlike the sums, which are keyed by name. Each list keeps the row order
// of the packet.
QHash<QString, QList<Tier>> tiersByStaff(const DataPacket &p)
{
    QHash<QString, QList<Tier>> tiers;
    const int id = p.fieldIndex(u"Personnel_id");
    const int from = p.fieldIndex(u"Tc_SX");
    const int to = p.fieldIndex(u"Tc_XX");
    const int value = p.fieldIndex(u"Tc_JE");
    const int text = p.fieldIndex(u"Tc_bz");
    for (int r = 0; r < p.rowCount(); ++r) {
        tiers[p.text(r, id)] << Tier{p.currency(r, from), p.currency(r, to), p.currency(r, value), p.text(r, text)};
    }
    return tiers;
}

// The band that pays for the sales; none for no sales.
const Tier *tierFor(const QList<Tier> &tiers, Currency sales)
{
    // Tested before the lookup, so even a band starting at 0 pays nothing for zero sales.
    if (sales.isZero()) {
        return nullptr;
    }
    // Built in the same order as `tiers`, so that the index found among the bands also fits the
    // tiers.
    QList<commission::Band> bands;
    for (const Tier &t : tiers) {
        bands << commission::Band{t.from, t.to};
    }
    const qsizetype found = commission::bandFor(bands, sales);
    return found < 0 ? nullptr : &tiers[found];
}

} // namespace

QString dayCondition(const QString &column, const DayRange &days)
{
    // The upper bound is the day after the last, compared with <. A range ending on the 31st
    // therefore still takes in a line written at 23:59:59 that day.
    return u"%1 >= %2 AND %1 < %3"_s.arg(column, sql::quoted(days.from.toString(u"yyyy-MM-dd"_s)),
                                         sql::quoted(days.to.addDays(1).toString(u"yyyy-MM-dd"_s)));
}

QString staffSalesGroupsSql(const StaffSalesFilter &f)
{
    const QString name = handlerName(u"s.Personnel_Name"_s);
    // dj is multiplied by dzl but cb is not: sl 2, dzl 10, dj 3 and cb 25 give je 60, cb 50 and lr
    // 10.
    return u"SELECT %1 AS Personnel_Name, s.zt, SUM(s.sl) AS sl, SUM(s.sl * s.dzl * s.dj) AS je, "
           "SUM(s.cb * s.sl) AS cb, SUM(s.sl * s.dzl * s.dj) - SUM(s.cb * s.sl) AS lr %2 "
           "GROUP BY %1, s.zt ORDER BY %1, s.zt"_s.arg(name, salesLinesFrom(f, salesKinds));
}

DataPacket foldStaffSales(const DataPacket &groups)
{
    // These column numbers must follow the order of the field list below.
    enum { name, xssl, xsje, thsl, thje, zsl, zje, cb, lr };
    DataPacket out({{u"ygmc"_s, FieldType::String, 50},
                    {u"xssl"_s, FieldType::Float},
                    {u"xsje"_s, FieldType::Currency},
                    {u"thsl"_s, FieldType::Float},
                    {u"thje"_s, FieldType::Currency},
                    {u"zsl"_s, FieldType::Float},
                    {u"zje"_s, FieldType::Currency},
                    {u"cb"_s, FieldType::Currency},
                    {u"lr"_s, FieldType::Currency}});
    const int gName = groups.fieldIndex(u"Personnel_Name");
    const int gKind = groups.fieldIndex(u"zt");
    const int gQuantity = groups.fieldIndex(u"sl");
    const int gAmount = groups.fieldIndex(u"je");
    const int gCost = groups.fieldIndex(u"cb");
    const int gProfit = groups.fieldIndex(u"lr");
    // Output row of each handler met so far; the second and later kinds of a handler are added to
    // that row.
    QHash<QString, int> rowOf;
    const auto addMoney = [&out](int r, int c, Currency v) { out.setCurrency(r, c, out.currency(r, c) + v); };
    const auto addNumber = [&out](int r, int c, double v) { out.setNumber(r, c, out.number(r, c) + v); };
    for (int g = 0; g < groups.rowCount(); ++g) {
        const QString who = groups.text(g, gName);
        auto it = rowOf.find(who);
        if (it == rowOf.end()) {
            const int r = out.appendRow();
            out.setText(r, name, who);
            // The add lambdas read a cell before writing it, so every figure starts at zero. The
            // loop relies on xssl to lr being adjacent.
            for (int c = xssl; c <= lr; ++c) {
                out.setNumber(r, c, 0);
            }
            it = rowOf.insert(who, r);
        }
        const int r = *it;
        const double quantity = groups.number(g, gQuantity);
        const Currency amount = groups.currency(g, gAmount);
        // Return groups are expected with negative sums. Sales of 10 for 200 and returns of -3 for
        // -60 give thsl 3 and thje 60, while the signed values below make zsl 7 and zje 140.
        if (groups.integer(g, gKind) == salesReturn) {
            addNumber(r, thsl, -quantity);
            addMoney(r, thje, -amount);
        } else {
            addNumber(r, xssl, quantity);
            addMoney(r, xsje, amount);
        }
        addNumber(r, zsl, quantity);
        addMoney(r, zje, amount);
        addMoney(r, cb, groups.currency(g, gCost));
        addMoney(r, lr, groups.currency(g, gProfit));
    }
    return out;
}

QString staffSalesLinesSql(const StaffSalesFilter &f)
{
    // A line with TempSpxx_Kc_SP = 1 carries its own part name; other lines take it from
    // PartBasic. Auto_ID settles the order of lines with the same time.
    return u"SELECT s.id, s.zt AS Zt, s.ztsm AS Ztsm, s.P_ID, "
           "CASE WHEN s.TempSpxx_Kc_SP = 1 THEN s.TempSpxx_Spmc ELSE p.P_Name END AS P_Name, s.T_P_Unit, s.dzl, "
           "s.dj AS Dj, s.sl, s.dj * s.sl * s.dzl AS zje, (s.dj * s.dzl - s.cb) * s.sl AS lr, s.Date_Time, s.U_Name, "
           "s.W_Name, s.DW_Name, s.Personnel_Name, s.bz %1 ORDER BY s.Date_Time DESC, s.Auto_ID DESC"_s.arg(
               salesLinesFrom(f, salesKinds));
}

QString commissionStaffSql(const QString &staff)
{
    // The constant 1 = 1 gives the optional " AND" fragment something to follow.
    return u"SELECT Personnel_id, Personnel_Name, Personnel_Tc, Personnel_Tc_Je, Personnel_Stop FROM PersonnelBasic "
           "WHERE 1 = 1%1 ORDER BY Personnel_id"_s.arg(staffCondition(u"Personnel_Name"_s, staff));
}

QString commissionSalesSql(const StaffSalesFilter &f)
{
    // Sums bill headers, not part lines, so the category filter has no effect on these figures.
    return u"SELECT Personnel_Name, SUM(YS_je - YH_je) AS ze, SUM(YS_je - YH_je - XS_CB) AS lr FROM PJ_CK "
           "WHERE Dj_zt IN (%1) AND %2%3 GROUP BY Personnel_Name"_s.arg(
               salesBillKinds, dayCondition(u"Date_Time"_s, f.days), staffCondition(u"Personnel_Name"_s, f.staff));
}

QString partCommissionSql(const StaffSalesFilter &f)
{
    return u"SELECT Personnel_Name, SUM(tcje) AS tc FROM StockChange WHERE wx_zt = 0 AND zt IN (%1) AND %2%3 "
           "GROUP BY Personnel_Name"_s.arg(salesKinds, dayCondition(u"Date_Time"_s, f.days),
                                           staffCondition(u"Personnel_Name"_s, f.staff));
}

QString commissionTiersSql()
{
    return u"SELECT Personnel_id, Tc_SX, Tc_XX, Tc_JE, Tc_bz FROM Personnel_Tc ORDER BY Personnel_id, Tc_SX"_s;
}

QString repairCommissionSql(const StaffSalesFilter &f)
{
    // EXISTS counts each commission row once. A join would repeat i.tcje for every ledger line
    // with the same id and tc_id and inflate the sum.
    return u"SELECT i.ygmc, SUM(i.tcje) AS tcje FROM Items_Ygtc i WHERE EXISTS (SELECT 1 FROM StockChange s "
           "WHERE s.id = i.djid AND s.tc_id = i.tc_id AND %1)%2 GROUP BY i.ygmc"_s.arg(
               dayCondition(u"s.Date_Time"_s, f.days), staffCondition(u"i.ygmc"_s, f.staff));
}

QString carCareCommissionSql(const StaffSalesFilter &f)
{
    return u"SELECT ygmc, SUM(tcje) AS tcje FROM ygtcjl WHERE %1%2 GROUP BY ygmc"_s.arg(
        dayCondition(u"Date_Time"_s, f.days), staffCondition(u"ygmc"_s, f.staff));
}

QString commissionLinesSql(const StaffSalesFilter &f, const QString &staff)
{
    StaffSalesFilter own = f;
    own.staff = staff;
    // partCommissionSql ignores categories too; with a category left in, the listed tcje would no
    // longer add up to the commission in mode ByPart.
    own.categoryCodes.clear();
    return u"SELECT s.P_ID, CASE WHEN s.TempSpxx_Kc_SP = 1 THEN s.TempSpxx_Spmc ELSE p.P_Name END AS P_Name, "
           "s.T_P_Unit, s.dj, s.sl, s.dj * s.sl AS zje, s.tcje %1 ORDER BY s.Date_Time DESC, s.Auto_ID DESC"_s.arg(
               salesLinesFrom(own, salesKinds));
}

Currency percentOf(Currency amount, Currency percent)
{
    // units × percent units / (100 × 10000): exact in 128 bits, then halves to even.
    const __int128 product = __int128(amount.units()) * percent.units();
    // 100 at 5 percent is 1,000,000 × 50,000 units; divided by 1,000,000 that leaves 50,000 units,
    // which is 5.
    const __int128 divisor = __int128(100) * Currency::unitsPerOne;
    __int128 quotient = product / divisor;
    const __int128 rest = product % divisor;
    // The division cuts towards zero and the rest has the sign of the product. Comparing twice its
    // absolute value with the divisor finds the half without fractions: a quotient of 2 with rest
    // 500,000 stays 2, 3 becomes 4 and -3 becomes -4.
    const __int128 twice = (rest < 0 ? -rest : rest) * 2;
    if (twice > divisor || (twice == divisor && quotient % 2 != 0)) {
        quotient += product < 0 ? -1 : 1;
    }
    return Currency::fromUnits(std::int64_t(quotient));
}

// Indexes the amounts first, then makes one pass over the staff rows. Amounts under a name that
// has no staff row do not appear in the result.
DataPacket staffCommissions(const CommissionSources &in)
{
    enum { ygmc, xsje, xslr, tczt, tcms, tcje, wxtc, mrtc, tczje, bz };
    DataPacket out({{u"ygmc"_s, FieldType::String, 50},
                    {u"xsje"_s, FieldType::Currency},
                    {u"xslr"_s, FieldType::Currency},
                    {u"tczt"_s, FieldType::Integer},
                    {u"tcms"_s, FieldType::String, 50},
                    {u"tcje"_s, FieldType::Currency},
                    {u"wxtc"_s, FieldType::Currency},
                    {u"mrtc"_s, FieldType::Currency},
                    {u"tczje"_s, FieldType::Currency},
                    {u"bz"_s, FieldType::String, 200}});
    const QHash<QString, Currency> sales = sumsByName(in.sales, u"Personnel_Name", u"ze");
    const QHash<QString, Currency> profits = sumsByName(in.sales, u"Personnel_Name", u"lr");
    const QHash<QString, Currency> parts = sumsByName(in.partCommissions, u"Personnel_Name", u"tc");
    const QHash<QString, Currency> repair = sumsByName(in.repair, u"ygmc", u"tcje");
    const QHash<QString, Currency> carCare = sumsByName(in.carCare, u"ygmc", u"tcje");
    const QHash<QString, QList<Tier>> tiers = tiersByStaff(in.tiers);

    const DataPacket &staff = in.staff;
    const int sId = staff.fieldIndex(u"Personnel_id");
    const int sName = staff.fieldIndex(u"Personnel_Name");
    const int sMode = staff.fieldIndex(u"Personnel_Tc");
    const int sPercent = staff.fieldIndex(u"Personnel_Tc_Je");
    const int sStopped = staff.fieldIndex(u"Personnel_Stop");
    for (int s = 0; s < staff.rowCount(); ++s) {
        const QString name = staff.text(s, sName);
        // A name without an entry gives a zero amount.
        const Currency sold = sales.value(name);
        const Currency profit = profits.value(name);
        const int mode = int(staff.integer(s, sMode));
        Currency commission;
        QString note;
        switch (mode) {
        case ByPart:
            commission = parts.value(name);
            break;
        case TierPercent:
        case TierAmount:
            // `t` points into list data that the hash `tiers` shares with the temporary copy from
            // value(), so it outlives that copy as long as the hash is left unchanged.
            if (const Tier *t = tierFor(tiers.value(staff.text(s, sId)), sold)) {
                // With 12,000 sold and a tier value of 2, TierPercent pays 240 and TierAmount pays
                // 2.
                commission = mode == TierPercent ? percentOf(sold, t->value) : t->value;
                note = t->text;
            } else {
                // Zero sales get this note as well, since tierFor finds no tier for them.
                note = notInTiers;
            }
            break;
        case ProfitPercent: {
            const Currency percent = staff.currency(s, sPercent);
            // A negative profit gives a negative commission, which lowers the total.
            commission = percentOf(profit, percent);
            note = u"按销售利润的"_s + percent.toWire() + u"%提成"_s;
            break;
        }
        // NoCommission and unknown modes leave the commission at zero and the note empty.
        default:
            break;
        }
        const Currency repairs = repair.value(name);
        const Currency care = carCare.value(name);
        // Without a Personnel_Stop column everybody counts as active.
        const bool stopped = sStopped >= 0 && staff.integer(s, sStopped) != 0;
        // The commission is tested by itself because ByPart takes it from the ledger lines, not
        // from `sold`. Active staff are listed even when every amount is zero.
        if (stopped && sold.isZero() && profit.isZero() && commission.isZero() && repairs.isZero() && care.isZero()) {
            continue;
        }
        const int r = out.appendRow();
        out.setText(r, ygmc, name);
        out.setCurrency(r, xsje, sold);
        out.setCurrency(r, xslr, profit);
        out.setInteger(r, tczt, mode);
        // The range check keeps an unknown mode from indexing past modeTexts; tczt still shows the
        // stored number.
        out.setText(r, tcms, mode >= NoCommission && mode <= TierAmount ? modeTexts[mode] : modeTexts[NoCommission]);
        out.setCurrency(r, tcje, commission);
        out.setCurrency(r, wxtc, repairs);
        out.setCurrency(r, mrtc, care);
        out.setCurrency(r, tczje, commission + repairs + care);
        out.setText(r, bz, note);
    }
    return out;
}

} // namespace reports
