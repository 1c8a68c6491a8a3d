/*
 * Works out which period a month-end closing covers and builds the queries on stored closings. The
 * typed text passes through typedMonth, and the resulting number goes to closingPeriod together
 * with today and the end of the latest closing, which storedDay can read from a stored text. The
 * month text closingPeriod produces has the "yyyy-MM" form that closedMonthSql and closingListSql
 * compare with Yj_Yf.
 */
#include "inventory/stock_closing.h"

#include <QStringList>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace inventory {

// Months written as "yyyy-MM" sort as text in calendar order, so the first row in descending order
// belongs to the latest one.
QString latestClosingSql()
{
    return u"SELECT Yj_Yf, Yj_Ksrq, Yj_Jzrq FROM Stock_Yj ORDER BY Yj_Yf DESC LIMIT 1"_s;
}

QString closedMonthSql(const QString &month)
{
    return u"SELECT Yj_Yf FROM Stock_Yj WHERE Yj_Yf = %1 LIMIT 1"_s.arg(sql::quoted(month));
}

QDate storedDay(const QString &text)
{
    return QDate::fromString(text.trimmed().left(10), u"yyyy-MM-dd"_s);
}

std::optional<int> typedMonth(const QString &text)
{
    const std::optional<qint64> n = sql::integerFromInput(text.trimmed());
    if (!n || *n < 1 || *n > 12) {
        return std::nullopt;
    }
    return int(*n);
}

std::optional<ClosingPeriod> closingPeriod(int typed, const QDate &today, const QDate &latestEnd)
{
    if (typed < 1 || typed > 12) {
        return std::nullopt;
    }
    // With today in March 2024, a typed 11 means November 2023, while 3 means March 2024 itself.
    const int year = typed > today.month() ? today.year() - 1 : today.year();
    const QDate first(year, typed, 1);
    // Stepping back one day from the next month's first gives the right end for months of any
    // length, leap years included.
    const QDate last = first.addMonths(1).addDays(-1);
    ClosingPeriod p;
    p.month = first.toString(u"yyyy-MM"_s);
    p.from = latestEnd.isValid() ? latestEnd.addDays(1) : first;
    p.to = qMin(last, today);
    return p;
}

QString closingListSql(const ClosingListFilter &f)
{
    // The amounts are weighted before summing: 2 pieces at 5 and 3 at 10 give 40.
    QString sql =
        u"SELECT y.P_ID, p.P_Name, p.P_Unit, p.P_Type, c.NoteName, y.Yj_Yf, y.Yj_Ksrq, y.Yj_Jzrq, y.U_Name, "
        "y.Yj_Rq, SUM(y.Yj_Qckc) AS Yj_Qckc, SUM(y.Yj_Qcje * y.Yj_Qckc) AS Yj_Qcje, SUM(y.Yj_Qmkc) AS Yj_Qmkc, "
        "SUM(y.Yj_Qmje * y.Yj_Qmkc) AS Yj_Qmje, SUM(y.Yj_Cksl) AS Yj_Cksl, SUM(y.Yj_Ckje) AS Yj_Ckje, "
        "SUM(y.Yj_Rksl) AS Yj_Rksl, SUM(y.Yj_Rkje) AS Yj_Rkje, SUM(y.Yj_Llsl) AS Yj_Llsl, "
        "SUM(y.Yj_Llje) AS Yj_Llje FROM Stock_Yj y JOIN PartBasic p ON p.P_ID = y.P_ID "
        "LEFT JOIN Part_Class c ON c.Child_Num = p.P_Specifications WHERE y.Yj_Yf = %1"_s.arg(sql::quoted(f.month));
    if (!f.classCodes.isEmpty()) {
        // Drops the leading comma: ",'01','02'" becomes "'01','02'". The codes enter the SQL as
        // they are, so the caller must have quoted them.
        sql += u" AND p.P_Specifications IN (%1)"_s.arg(f.classCodes.mid(1));
    }
    if (!f.warehouse.isEmpty()) {
        sql += u" AND y.W_Name = "_s + sql::quoted(f.warehouse);
    }
    if (!f.search.trimmed().isEmpty()) {
        QStringList tests;
        for (const QString &column :
             {u"y.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.P_Tm"_s, u"p.P_Type"_s, u"p.P_Brand"_s}) {
            tests << column + u" LIKE "_s + sql::likeContains(f.search.trimmed()) +
                         QString::fromLatin1(sql::likeEscape);
        }
        // The brackets keep the OR tests together; without them a match on one column would bypass
        // the month and warehouse conditions.
        sql += u" AND ("_s + tests.join(u" OR "_s) + u')';
    }
    return sql + u" GROUP BY y.P_ID, p.P_Name, p.P_Unit, p.P_Type, c.NoteName, y.Yj_Yf, y.Yj_Ksrq, y.Yj_Jzrq, "
                 "y.U_Name, y.Yj_Rq"_s;
}

} // namespace inventory
