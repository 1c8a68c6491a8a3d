/*
 * Works out how many whole points a consumption earns a member, from its service and product lines
 * and its day. The scheme row, the member's row and the products' own rates are read first. Each
 * line is then turned into ten-thousandths of a point, either by the scheme's mode or by the
 * part's own rate. The sum is multiplied on bonus days and only then cut to whole points, so
 * fractions from several lines can add up.
 */
#include "consumption_points.h"

#include "batched_statements.h"
#include "stored_values.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <case_blind.h>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// Points are summed in ten-thousandths, as money is, so that no rule loses a fraction before the
// bill's sum is rounded down.
constexpr qint64 unitsPerPoint = Currency::unitsPerOne;

// The numbers are the values stored in jf_zt, and those of Multiple the ones in jf_Double_zt, so
// they must not be renumbered.
enum class Mode { PerAmount = 0, ByMemberType = 1, ByCategory = 2 };
enum class Multiple { Off = 0, OnDates = 1, OnWeekdays = 2 };

struct Scheme
{
    Mode mode = Mode::PerAmount;
    Currency perAmount; // jf_je
    Currency points;    // jf_jf
    Multiple multiple = Multiple::Off;
    QString firstDay, lastDay, weekdays;
    bool onBirthday = false;
    qint64 multiplier = 1;
};

// schemeOf reads these columns by position, so both must change together.
const QString schemeSql = u"SELECT jf_zt, jf_je, jf_jf, jf_Double_zt, rq1, rq2, rq3, jf_Double_sr, jf_Double_sl "
                          "FROM Member_JF"_s;

Scheme schemeOf(QSqlQuery &q)
{
    Scheme s;
    // Without a scheme row the defaults stand: perAmount is zero, so byMode yields nothing, while
    // parts with their own points still earn them.
    if (!q.next()) {
        return s;
    }
    s.mode = Mode(q.value(0).toInt());
    s.perAmount = storedMoney(q.value(1));
    s.points = storedMoney(q.value(2));
    s.multiple = Multiple(q.value(3).toInt());
    s.firstDay = q.value(4).toString().left(10);
    s.lastDay = q.value(5).toString().left(10);
    s.weekdays = q.value(6).toString();
    s.onBirthday = q.value(7).toInt() != 0;
    // A stored multiplier of zero or null would wipe out the points on a bonus day, hence the
    // floor of 1.
    s.multiplier = std::max<qint64>(1, q.value(8).toLongLong());
    return s;
}

// Ten-thousandths of a point for `amount` at `yuanPerPoint`; nothing when the rate is not set.
qint64 pointsAt(Currency amount, Currency yuanPerPoint)
{
    if (yuanPerPoint <= Currency() || amount <= Currency()) {
        return 0;
    }
    // Multiplying before dividing keeps the fraction: 100 yuan at 30 yuan per point gives 33333
    // units, or 3.3333 points.
    return amount.units() * unitsPerPoint / yuanPerPoint.units();
}

bool multipliedOn(const Scheme &s, const QDate &day, const QString &solarBirthday)
{
    const QString date = day.toString(u"yyyy-MM-dd"_s);
    // Dates as yyyy-MM-dd text sort in calendar order, so comparing strings is enough; both end
    // days count.
    if (s.multiple == Multiple::OnDates && !s.firstDay.isEmpty() && s.firstDay <= date && date <= s.lastDay) {
        return true;
    }
    // The mask starts on Sunday; Qt counts Monday 1 … Sunday 7.
    const int weekday = day.dayOfWeek() % 7;
    if (s.multiple == Multiple::OnWeekdays && s.weekdays.size() > weekday && s.weekdays[weekday] == u'1') {
        return true;
    }
    return s.onBirthday && !solarBirthday.isEmpty() && solarBirthday == day.toString(u"MM-dd"_s);
}

} // namespace

qint64 consumptionPoints(db::SqlRunner &tx, const QString &card, const QList<ConsumptionLine> &services,
                         const QList<ConsumptionLine> &products, const QDate &day)
{
    // The scheme, the member and the products' own rates in one round trip.
    QList<db::PendingStatement> reads{
        {schemeSql, {}},
        {u"SELECT t.M_T_Jf, m.BirState, m.M_Birthday FROM Member m LEFT JOIN Member_Type t ON t.M_T_Name = m.M_Type "
         "WHERE m.M_ID = ?"_s,
         {card}},
    };
    QList<QVariantList> parts;
    QSet<QString> asked;
    // Ids differing only in case share one key, so each part is asked for once.
    for (const ConsumptionLine &line : products) {
        if (!asked.contains(case_blind::key(line.item))) {
            asked.insert(case_blind::key(line.item));
            parts << QVariantList{line.item};
        }
    }
    const CaseBlindIn id = caseBlindIn(tx.backend(), u"P_ID"_s);
    reads << batchedStatements(u"SELECT P_ID, P_jf_zt, P_jf FROM PartBasic WHERE "_s + id.condition, id.term, u", "_s,
                               parts);
    QList<QSqlQuery> rows = tx.execTogether(reads);
    const Scheme s = schemeOf(rows[0]);
    QSqlQuery &member = rows[1];
    if (!member.next()) {
        return 0;
    }
    struct PartRate
    {
        bool own = false; // P_jf_zt: the part's own points per unit, P_jf
        qint64 points = 0;
    };
    QHash<QString, PartRate> partRates; // by lower-case P_ID
    // The first two results are the scheme and the member; the rest are the batches of parts.
    eachRow(std::span(rows.data() + 2, std::size_t(rows.size() - 2)), [&](const QSqlQuery &q) {
        partRates.insert(case_blind::key(q.value(0).toString()),
                         PartRate{q.value(1).toInt() != 0, q.value(2).toLongLong()});
    });
    const Currency typeRate = Currency::fromDouble(member.value(0).toDouble()).value_or(Currency());
    const QString solarBirthday = member.value(1).toInt() == 0 ? member.value(2).toString().trimmed() : QString();

    const auto byMode = [&](Currency amount, const QString &categorySql, const QString &item) -> qint64 {
        switch (s.mode) {
        case Mode::PerAmount:
            // Proportional, not by full steps: with 1 point per 10 yuan, 25 yuan earns 2.5 points.
            return s.perAmount > Currency() && amount > Currency()
                       ? amount.units() * s.points.units() / s.perAmount.units()
                       : 0;
        case Mode::ByMemberType:
            return pointsAt(amount, typeRate);
        case Mode::ByCategory:
            return pointsAt(amount, storedMoney(tx.scalar(categorySql, {item})));
        }
        return 0;
    };

    qint64 units = 0;
    for (const ConsumptionLine &line : services) {
        units += byMode(line.total, u"SELECT R_Jf FROM RepairBasic WHERE R_ID = ?"_s, line.item);
    }
    for (const ConsumptionLine &line : products) {
        const auto rate = partRates.constFind(case_blind::key(line.item));
        if (rate != partRates.cend() && rate->own) {
            // Own points go by quantity and ignore the line's total and the scheme's mode.
            units += rate->points * money::quantityUnits(line.quantity);
            continue;
        }
        units += byMode(line.total,
                        u"SELECT c.jf FROM PartBasic p JOIN Part_Class c ON c.Child_Num = p.P_Specifications "
                        "WHERE p.P_ID = ?"_s,
                        line.item);
    }
    // Applied once to the whole sum, even when a date and a birthday coincide. Multiplying before
    // rounding matters: 3.6 points doubled give 7, not 6.
    if (multipliedOn(s, day, solarBirthday)) {
        units *= s.multiplier;
    }
    return units > 0 ? units / unitsPerPoint : 0;
}

} // namespace posting
