// Shared by the engine's tests: a report input read from a golden folder's data.json
//   {"variables": {"单位名称": "..."}, "sources": {"RMDBDataSet1": [{"P_ID": "A1", ...}, ...]}}
// and a stand-in for the client's amount-in-words routine.
#pragma once

#include "report_engine/layout_engine.h"
#include "report_engine/report_data_source.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <memory>

namespace report_test {

using namespace platform::report_engine;

// Owns the sources, while input() hands out raw pointers to them and to the template. Both must
// therefore outlive the LayoutInput made from them.
struct Fixture
{
    QHash<QString, QVariant> variables;
    std::map<QString, std::unique_ptr<TableDataSource>> sources;

    LayoutInput input(const ReportTemplate &report) const
    {
        LayoutInput in;
        in.report = &report;
        in.variables = variables;
        // Source names go in lowercased, so names differing only in case share one entry and the
        // later one in map order stays.
        for (const auto &[name, source] : sources)
            in.sources.insert(name.toLower(), source.get());
        // Puts the raw unit count after 大写, so 305000 gives 大写305000 and a test can see the exact
        // number passed.
        in.moneyWords = [](qint64 units) { return QStringLiteral("大写%1").arg(units); };
        // A fixed moment, so the layout does not depend on the day the tests run.
        in.now = QDateTime(QDate(2026, 12, 15), QTime(9, 30));
        return in;
    }
};

// Text that is not valid JSON yields an empty fixture rather than an error.
inline Fixture fixtureFromJson(const QByteArray &json)
{
    Fixture f;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const QJsonObject vars = root.value(QStringLiteral("variables")).toObject();
    for (auto it = vars.begin(); it != vars.end(); ++it)
        f.variables.insert(it.key(), it.value().toVariant());
    const QJsonObject sources = root.value(QStringLiteral("sources")).toObject();
    for (auto it = sources.begin(); it != sources.end(); ++it) {
        auto source = std::make_unique<TableDataSource>();
        source->loadJson(QJsonDocument(it.value().toArray()).toJson(), nullptr);
        f.sources[it.key()] = std::move(source);
    }
    return f;
}

} // namespace report_test
