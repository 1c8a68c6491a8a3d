// Output of a page list: PDF read back with pdftotext, the spreadsheet grid, printing to a file,
// and the preview window.
#include "report_engine/preview/preview_dialog.h"
#include "report_engine/report.h"
#include "report_engine/report_template_xml.h"
#include "report_engine/xlsx_export.h"
#include "report_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace report_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Sends one laid-out sample report of two pages through the PDF writer, the printer path, the
// spreadsheet export and the preview window. samplePages() supplies the page list, and the
// expected texts, counts and sizes come from that sample, so a change to its template or data has
// to be followed here. The PDF is judged by outside programs started through run(), the
// spreadsheet mostly by its cell list before it is written, and the preview by its widgets.
const QString caseDir = QString::fromUtf8(WX_REPORT_TESTS_DIR) + u"/page_break_repeats_headers/"_s;

LayoutResult samplePages()
{
    QFile data(caseDir + u"data.json"_s);
    data.open(QIODevice::ReadOnly);
    // The data and template are parsed on the first call and kept until the program ends; the
    // layout itself is made anew for each caller.
    static const Fixture fixture = fixtureFromJson(data.readAll());
    static const ReportTemplate report = *loadTemplateFile(caseDir + u"template.xml"_s, nullptr);
    return layoutReport(fixture.input(report));
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // A program that cannot be started, runs longer than 30 seconds or exits with an error gives
    // an empty string.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(Output, pdfCarriesTheTextsAndPageSizes)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"sale.pdf"_s);
    QString error;
    ASSERT_TRUE(writePdf(samplePages().pages, pdf, &error)) << error.toStdString();
    // The final "-" sends the text to standard output, where run() picks it up.
    const QString text = run(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList pages = text.split(u'\f');
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty.
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(u"鑫达汽配销售单"_s));
    EXPECT_TRUE(pages[0].contains(u"机油滤清器9"_s));
    // Items 9 and 10 stand on either side of the page break. Item 1 would be no use for this
    // check, since its name is also the beginning of item 10's.
    EXPECT_FALSE(pages[0].contains(u"机油滤清器10"_s));
    EXPECT_TRUE(pages[0].contains(u"第1页 共2页"_s));
    EXPECT_TRUE(pages[1].contains(u"鑫达汽配销售单"_s)); // the page header again
    EXPECT_TRUE(pages[1].contains(u"名称"_s));           // and the table header
    EXPECT_TRUE(pages[1].contains(u"962.97"_s));
    const QString info = run(u"pdfinfo"_s, {pdf});
    // The line end after the 2 keeps counts such as 20 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+2\\n"_s))) << info.toStdString();
    // 210 x 95 mm is 595.28 x 269.29 pt; the wide form must not be turned upright.
    EXPECT_TRUE(info.contains(QRegularExpression(u"Page size:\\s+595(\\.\\d+)? x 269(\\.\\d+)? pts"_s)))
        << info.toStdString();
}

TEST(Output, printingToAFileGoesThroughThePrinterPath)
{
    QTemporaryDir dir;
    PrintOptions options;
    options.outputFile = dir.filePath(u"printed.pdf"_s);
    QString error;
    ASSERT_TRUE(printPages(samplePages().pages, options, nullptr, &error)) << error.toStdString();
    EXPECT_GT(QFileInfo(options.outputFile).size(), 1000);

    // Without an output file the named printer is looked up, and the message must carry the name
    // that was not found.
    PrintOptions unknown;
    unknown.printerName = u"没有这台打印机"_s;
    EXPECT_FALSE(printPages(samplePages().pages, unknown, nullptr, &error));
    EXPECT_EQ(error, u"打印机不存在：没有这台打印机"_s);
}

TEST(Output, spreadsheetCellsFollowRowsAndSharedColumns)
{
    const PageList pages = samplePages().pages;
    const std::vector<SheetCell> cells = sheetCells(pages, 0);
    // Gives an empty string when no cell has that position, so a misplaced cell shows up as a text
    // mismatch.
    auto at = [&cells](int row, int column) {
        for (const SheetCell &c : cells) {
            if (c.row == row && c.column == column)
                return c.text;
        }
        return QString();
    };
    // row 0 the title, row 1 customer and number, row 2 the table header, rows 3.. the lines
    EXPECT_EQ(at(0, 0), u"鑫达汽配销售单"_s);
    EXPECT_EQ(at(2, 1), u"名称"_s);
    // The heading in row 2 and the value in row 3 come from different bands but must share column
    // 1.
    EXPECT_EQ(at(3, 1), u"机油滤清器1"_s);
    EXPECT_EQ(at(3, 3), u"1"_s);
    EXPECT_EQ(at(3, 4), u"12.35"_s);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"sale.xlsx"_s);
    QString error;
    ASSERT_TRUE(exportXlsx(pages, path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(2) == "PK"); // a zip container, as .xlsx is
    // The parent folders do not exist, so the export has to report failure and not only skip the
    // file.
    EXPECT_FALSE(exportXlsx(pages, dir.filePath(u"missing/dir/x.xlsx"_s), &error));
}

// The window used to open with the page drawn at the width its scroll area had before it was ever
// shown (a few pixels), so "页宽" showed a stamp-sized page until the operator resized the window.
TEST(Preview, opensWithThePageAsWideAsItsView)
{
    PreviewDialog dialog(samplePages().pages);
    dialog.show();
    const QWidget *page = dialog.findChild<QWidget *>(u"pageWidget"_s);
    ASSERT_TRUE(page);
    // For a window 1000 pixels wide, the page must be wider than 900 and at most 1000.
    EXPECT_GT(page->width(), dialog.width() * 9 / 10);
    EXPECT_LE(page->width(), dialog.width());
}

TEST(Preview, navigatesZoomsAndSaves)
{
    PreviewDialog dialog(samplePages().pages);
    dialog.resize(900, 700);
    dialog.show();
    auto *label = dialog.findChild<QLabel *>(u"pageLabel"_s);
    ASSERT_TRUE(label);
    // The label counts pages from 1, while currentPage() counts from 0.
    EXPECT_EQ(label->text(), u"第 1 / 2 页"_s);
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"nextButton"_s), Qt::LeftButton);
    EXPECT_EQ(dialog.currentPage(), 1);
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"nextButton"_s), Qt::LeftButton);
    EXPECT_EQ(dialog.currentPage(), 1); // stays on the last page
    EXPECT_EQ(label->text(), u"第 2 / 2 页"_s);
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"firstButton"_s), Qt::LeftButton);
    EXPECT_EQ(dialog.currentPage(), 0);

    dialog.findChild<QComboBox *>(u"zoomBox"_s)->setCurrentText(u"200%"_s);
    const double twice = dialog.scale();
    dialog.setZoomText(u"100%"_s);
    // One zoom is set through the combo box and the other by the method, so both ways must agree.
    // Only the ratio is checked, which does not depend on the screen's resolution.
    EXPECT_NEAR(twice, 2 * dialog.scale(), 1e-9);
    dialog.setZoomText(u"整页"_s);
    const QWidget *page = dialog.findChild<QWidget *>(u"pageWidget"_s);
    EXPECT_LE(page->width(), dialog.width());

    QTemporaryDir dir;
    QString asked;
    QStringList messages;
    // Stands in for the file dialog and the message box, which would otherwise wait for an
    // operator. The caption tells the two exports apart. The lambdas refer to local variables of
    // this test, so they must be replaced before it returns, as the second setPreviewHooks() call
    // does.
    setPreviewHooks({[&](QWidget *, const QString &caption, const QString &, const QString &) {
                         asked = caption;
                         return caption.contains(u"PDF"_s) ? dir.filePath(u"p.pdf"_s) : dir.filePath(u"p.xlsx"_s);
                     },
                     [&](QWidget *, const QString &text) { messages << text; }});
    EXPECT_TRUE(dialog.saveAsPdf());
    EXPECT_TRUE(QFile::exists(dir.filePath(u"p.pdf"_s)));
    EXPECT_TRUE(dialog.exportSpreadsheet());
    EXPECT_TRUE(QFile::exists(dir.filePath(u"p.xlsx"_s)));
    EXPECT_TRUE(messages.isEmpty());
    // An empty path is what a file dialog gives when the operator cancels.
    setPreviewHooks({[](QWidget *, const QString &, const QString &, const QString &) { return QString(); }, {}});
    EXPECT_FALSE(dialog.saveAsPdf()); // cancelled: nothing written, nothing shown
    EXPECT_TRUE(messages.isEmpty());
}
