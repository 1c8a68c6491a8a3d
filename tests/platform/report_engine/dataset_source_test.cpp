// A report over a client dataset prints its visible rows in the grid's order (filter and sort
// index applied), and money columns keep their exact value.
#include "client_dataset.h"
#include "report_engine/report.h"

#include <gtest/gtest.h>

using namespace platform::report_engine;
using namespace Qt::Literals::StringLiterals;

// Fills a dataset in memory, hides one row with a filter, sorts the rest by name and lays the
// result out through a template with a data band and a footer. The printed texts are then compared
// in page order, so one list checks row choice, order, number format and sum.
TEST(ClientDataSetSource, followsFilterAndIndexAndKeepsCurrencyExact)
{
    ClientDataSet lines;
    lines.createDataSet({{u"P_Name"_s, FieldType::String, 50}, {u"zje"_s, FieldType::Currency, 0}});
    const std::pair<QString, qint64> rows[] = {{u"C件"_s, 10050}, {u"A件"_s, 5}, {u"B件"_s, 20000}};
    for (const auto &[name, units] : rows) {
        lines.Append();
        // Field names are found whatever their case: the column was created as P_Name.
        lines.FieldByName(u"p_name").setString(name);
        lines.FieldByName(u"ZJE").setCurrency(Currency::fromUnits(units));
        lines.Post();
    }
    lines.setIndex({SortKey{u"P_Name"_s}});
    lines.setFilter([](const DataPacket &p, int row) { return p.currency(row, 1).units() != 20000; });

    ReportTemplate t;
    Band data;
    data.kind = BandKind::MasterData;
    data.dataSource = u"RMDBDataSet1"_s;
    data.height = 5;
    ReportObject cell;
    cell.rect = QRectF(0, 0, 60, 5);
    cell.text = u"[RMDBDataSet1.\"P_Name\"] [RMDBDataSet1.\"zje\"]"_s;
    cell.format = u"0.00"_s;
    data.objects << cell;
    Band footer;
    footer.kind = BandKind::DataFooter;
    footer.height = 5;
    ReportObject total = cell;
    total.text = u"[SUM(RMDBDataSet1.\"zje\")]"_s;
    total.format = u"0.0000"_s;
    footer.objects << total;
    t.bands << data << footer;

    Report report;
    report.setTemplate(t);
    report.setDataSet(u"RMDBDataSet1"_s, lines);
    const std::optional<LayoutResult> result = report.prepare();
    ASSERT_TRUE(result);
    QStringList texts;
    for (const Primitive &p : result->pages.pages.at(0).items)
        texts << p.text;
    // One unit is a ten-thousandth: 10050 is 1.0050 and prints as 1.01, 5 is 0.0005 and prints as
    // 0.00. The sum adds the exact values, 1.0050 + 0.0005 = 1.0055, not the rounded texts, and
    // leaves out the filtered 20000.
    EXPECT_EQ(texts, (QStringList{u"A件 0.00"_s, u"C件 1.01"_s, u"1.0055"_s}));
}
