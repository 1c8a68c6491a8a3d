// Grid printing to PDF, read back with pdftotext: title, repeated column titles, rows in order,
// the footer row and the page footer on every page.
#include "grid_fixture.h"
#include "grids/U_Public_grid.h"
#include "grids/grid_printer.h"

#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using grids::DataGrid;

namespace {

// Prints a 120-row part grid to an A4 PDF with GridPrinter, turns the file back into text with the
// external pdftotext program and checks what stands on which page. The fixture gives each test a
// fresh data set, grid and temporary directory. The page count that print returns must agree with
// the pages found in the text. A second test narrows the rows with a filter until the footer row
// just spills over, and the last looks only at the preview dialog.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    // An empty string stands for a program that did not start, ran over a minute or failed; it
    // splits into no pages at all.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        DataPacket packet({{u"P_ID"_s, FieldType::String, 20},
                           {u"P_Name"_s, FieldType::String, 50},
                           {u"Price"_s, FieldType::Currency, 0},
                           {u"Qty"_s, FieldType::Float, 0},
                           {u"Note"_s, FieldType::Memo, 0}});
        // Row i has the ID P0000 to P0119 and the price i, so the prices add up to 119 × 120 / 2 =
        // 7140.
        for (int i = 0; i < 120; ++i) {
            const int row = packet.appendRow();
            packet.setText(row, 0, u"P%1"_s.arg(i, 4, 10, QChar(u'0')));
            packet.setText(row, 1, u"配件%1"_s.arg(i));
            packet.setCurrency(row, 2, Currency::fromInteger(i));
            packet.setNumber(row, 3, 1);
        }
        ds.loadPacket(std::move(packet));
        grid.setColumns(partColumns());
        grid.setDataSet(&ds);
        grid.applyUniformLook();
    }

    QTemporaryDir dir;
    // Members are destroyed in reverse order, so the grid goes before the data set it points to.
    ClientDataSet ds;
    DataGrid grid;
};

TEST_F(PrintTest, PagesCarryTitlesRowsFooterAndPageFooter)
{
    grids::GridPrinter printer(grid, u"配件资料"_s);
    printer.setPrintTime(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7)));
    const QString pdf =
        qEnvironmentVariableIsSet("WX_KEEP_PDF") ? qEnvironmentVariable("WX_KEEP_PDF") : dir.filePath(u"grid.pdf"_s);
    int pages = 0;
    {
        // The inner block destroys the writer before pdftotext reads the file, so the PDF is
        // complete by then.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        pages = printer.print(writer);
    }
    ASSERT_GE(pages, 2);
    EXPECT_EQ(printer.pageFooter(2, 3), u"第2页/共3页     打印时间：2026-12-15 09:05:07 "_s);
    const QString text = pdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext missing or failed";
    // pdftotext ends each page with a form feed; skipping the empty part after the last one leaves
    // one text per page.
    const QStringList pageTexts = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pageTexts.size(), pages);

    EXPECT_TRUE(pageTexts.first().contains(u"配件资料"_s));
    EXPECT_FALSE(pageTexts.last().contains(u"配件资料"_s)) << "the title stands above the first page only";
    for (int p = 0; p < pages; ++p) {
        EXPECT_TRUE(pageTexts[p].contains(u"编号"_s) && pageTexts[p].contains(u"单价"_s)) << "page " << p + 1;
        // pdftotext narrows runs of blanks; the exact text is checked below.
        EXPECT_TRUE(pageTexts[p].contains(
            QRegularExpression(u"第%1页/共%2页 +打印时间：2026-12-15 09:05:07"_s.arg(p + 1).arg(pages))))
            << "page " << p + 1;
    }
    // Every row once, in order, and the sums after the last.
    qsizetype at = 0;
    for (int i = 0; i < 120; ++i) {
        const qsizetype found = text.indexOf(u"P%1"_s.arg(i, 4, 10, QChar(u'0')), at);
        // A missing ID gives -1, and the search starts at the previous hit, so a row printed too
        // early fails here as well.
        ASSERT_GT(found, at - 1) << "row " << i;
        at = found;
    }
    EXPECT_TRUE(pageTexts.last().contains(u"合计"_s));
    EXPECT_TRUE(pageTexts.last().contains(u"7140.00"_s)); // 0 + 1 + ... + 119
    EXPECT_GT(text.indexOf(u"7140.00"_s), text.indexOf(u"P0119"_s));
}

TEST_F(PrintTest, FooterRowOnAFreshPageWhenTheLastIsFull)
{
    // Find a row count that fills pages exactly: the footer row must still be printed.
    grids::GridPrinter printer(grid, QString());
    const QString pdf = dir.filePath(u"a.pdf"_s);
    auto printRows = [&](int rows) {
        // `rows` is captured by value because the filter stays on the data set after this call
        // returns.
        ds.setFilter([rows](const DataPacket &, int row) { return row < rows; });
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        return printer.print(writer);
    };
    int rows = 1;
    const int onePage = printRows(rows);
    // Ends with the PDF of rows + 1 rows on disk, which is the file read below. The 120 rows must
    // exceed one page, or the count would never change and the loop would not end.
    while (printRows(rows + 1) == onePage)
        ++rows;
    // `rows` rows and the footer fill one page; one more row pushes the footer to page two.
    const QString text = pdfText(pdf);
    const QStringList pageTexts = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pageTexts.size(), 2);
    EXPECT_TRUE(pageTexts[1].contains(u"合计"_s));
    EXPECT_TRUE(pageTexts[1].contains(u"第2页/共2页"_s));
}

TEST_F(PrintTest, PrintGridOpensThePreviewWithTheTitle)
{
    ScopedGridDialogs dialogs;
    QString title;
    dialogs->handlers.push_back([&](QDialog &d) { title = d.windowTitle(); });
    U_Public::PrintGrid(&grid, u"配件资料"_s);
    EXPECT_EQ(dialogs->executed, QStringList{u"QPrintPreviewDialog"_s});
    EXPECT_EQ(title, u"配件资料"_s);
}

} // namespace
