// The finance days with the screens' SQL run through GetSearchData: the reply's rows by field
// name, the first row's cells in column order, or the composite statistics as the screen reads them.
#pragma once

#include "finance/composite_statistics.h"
#include "finance_days_fixture.h"

namespace finance_days {

using Cells = QMap<QString, QJsonValue>;

// An amount cell: currency arrives as a decimal string, other numbers as JSON numbers.
inline double amount(const QJsonValue &v)
{
    return v.isString() ? v.toString().toDouble() : v.toDouble();
}

class SearchedBills : public FinanceDays
{
protected:
    QJsonObject searched(const QString &sql)
    {
        const Reply r = call(u"GetSearchData"_s, {u"demo"_s, u""_s, sql, QJsonValue()});
        EXPECT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString() << "\n" << sql.toStdString();
        return r.result().at(1).toObject();
    }
    // Each row's cells by lower-case field name.
    QList<Cells> rows(const QString &sql) { return cellsOf(searched(sql)); }
    static QList<Cells> cellsOf(const QJsonObject &packet)
    {
        QStringList names;
        for (const QJsonValue &f : packet.value(u"fields"_s).toArray()) {
            names << f.toObject().value(u"name"_s).toString().toLower();
        }
        QList<Cells> out;
        for (const QJsonValue &v : packet.value(u"rows"_s).toArray()) {
            Cells row;
            for (int i = 0; i < names.size(); ++i) {
                row[names[i]] = v.toArray().at(i);
            }
            out << row;
        }
        return out;
    }
    // The first row's cells in column order; fails the test unless there is exactly one row.
    QJsonArray onlyRow(const QString &sql)
    {
        const QJsonArray found = searched(sql).value(u"rows"_s).toArray();
        EXPECT_EQ(found.size(), 1) << sql.toStdString();
        return found.at(0).toArray();
    }
    // The composite statistics' selects read as the screen reads them, each figure from its column,
    // and their totals.
    finance::CompositeFigures compositeFigures(const QDate &from, const QDate &to, const QString &branch = {})
    {
        finance::CompositeFigures f;
        for (const finance::CompositeSelect &s : finance::compositeSelects(from, to, branch)) {
            const QJsonArray cells = onlyRow(s.sql);
            for (int c = 0; c < s.figures.size(); ++c) {
                if (!s.figures[c].isEmpty()) {
                    const double v = amount(cells.at(c));
                    f[s.figures[c]] = Currency::fromDouble(s.absolute ? std::abs(v) : v).value();
                }
            }
        }
        finance::addCompositeTotals(f);
        return f;
    }
};

} // namespace finance_days
