// The spreadsheet export: files read back with freexl (.xls) and by unzipping (.xlsx), file names,
// empty grids, and the writers' limits.
#include "grid_fixture.h"
#include "grids/U_Public_grid.h"
#include "grids/grid_export.h"

#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <freexl.h>
#include <gtest/gtest.h>
#include <xls_writer.h>
#include <xlsx_writer.h>

using namespace Qt::Literals::StringLiterals;
using grids::DataGrid;
using spreadsheet::SheetCell;

namespace {

// One worksheet of an .xls file through freexl; a cell reads as its text or "#number".
class XlsSheet
{
public:
    // The calls depend on each other, and && stops at the first that fails. ok() is true only when
    // the file is open, its first sheet is selected and its size is known, so tests must check it
    // before reading cells.
    explicit XlsSheet(const QString &path)
    {
        m_ok = freexl_open(QFile::encodeName(path).constData(), &m_handle) == FREEXL_OK &&
               freexl_select_active_worksheet(m_handle, 0) == FREEXL_OK &&
               freexl_worksheet_dimensions(m_handle, &m_rows, &m_columns) == FREEXL_OK;
    }
    // The handle is closed even when a later step of opening failed, and skipped when there is
    // none.
    ~XlsSheet()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    bool ok() const { return m_ok; }
    unsigned rows() const { return m_rows; }
    unsigned columns() const { return m_columns; }
    // The "#" tells a stored number from a text that looks like one, so a quantity exported as
    // text would fail the comparison. "<error>" keeps an unreadable cell apart from an empty one,
    // which gives an empty string.
    QString cell(unsigned row, unsigned column) const
    {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(m_handle, row, quint16(column), &value) != FREEXL_OK)
            return u"<error>"_s;
        switch (value.type) {
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            return QString::fromUtf8(value.value.text_value);
        case FREEXL_CELL_DOUBLE:
            // Fifteen digits are enough to show 0.1 as 0.1, without the tail of its binary form.
            return u"#"_s + QString::number(value.value.double_value, 'g', 15);
        case FREEXL_CELL_INT:
            return u"#"_s + QString::number(value.value.int_value);
        default:
            return {};
        }
    }
    QStringList row(unsigned r) const
    {
        QStringList cells;
        for (unsigned c = 0; c < m_columns; ++c)
            cells << cell(r, c);
        return cells;
    }

private:
    const void *m_handle = nullptr;
    unsigned m_rows = 0;
    unsigned short m_columns = 0;
    bool m_ok = false;
};

// Runs the program set by the build in WX_ZIP_MEMBER_DUMP and returns the text of one archive
// member. A timeout or an error code gives an empty string, so a failed dump cannot pass a check
// that looks for some text.
QString zippedText(const QString &zipPath, const QString &member)
{
    QProcess dump;
    dump.start(QStringLiteral(WX_ZIP_MEMBER_DUMP), {zipPath, member});
    if (!dump.waitForFinished(60000) || dump.exitCode() != 0)
        return {};
    return QString::fromUtf8(dump.readAllStandardOutput());
}

// Prepares a grid whose shown state differs from its data: one column hidden, one moved and the
// rows sorted. An export that read the dataset directly would give other cells.
class ExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        loadParts(ds, {{"A2", "机油滤清器", "12.5", 3, "备注一"},
                       {"A1", "刹车片", "0.1", 1.5, ""},
                       {"B7", "火花塞", nullptr, 2, "x"}});
        grid.setColumns(partColumns());
        grid.setDataSet(&ds);
        grid.applyUniformLook();
        grid.setColumnVisible(4, false);            // 备注 is not exported
        grid.horizontalHeader()->moveSection(3, 0); // 数量 first
        // The rows were loaded as A2, A1, B7; with this index the export has to write A1, A2, B7.
        ds.setIndex({SortKey{u"P_ID"_s}}, u"px"_s);
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    ClientDataSet ds;
    DataGrid grid;
    ScopedGridDialogs dialogs;
};

TEST_F(ExportTest, XlsHoldsTitlesRowsInGridOrderAndFooters)
{
    // Chosen without an extension, so the file is expected under the same name with .xls added.
    dialogs->fileName = path(u"配件"_s);
    U_Public::SaveExcel(&grid);
    EXPECT_EQ(dialogs->shown, QStringList{u"导出完成！"_s});
    EXPECT_TRUE(dialogs->lastFilter.contains(u"*.xls"_s) && dialogs->lastFilter.contains(u"*.xlsx"_s));

    XlsSheet sheet(path(u"配件.xls"_s));
    ASSERT_TRUE(sheet.ok());
    // One title row, three parts and the footer make five rows. Hiding 备注 leaves four of the five
    // columns.
    ASSERT_EQ(sheet.rows(), 5u);
    ASSERT_EQ(sheet.columns(), 4u);
    EXPECT_EQ(sheet.row(0), (QStringList{u"数量"_s, u"编号"_s, u"名称"_s, u"单价"_s}));
    EXPECT_EQ(sheet.row(1), (QStringList{u"#1.5"_s, u"A1"_s, u"刹车片"_s, u"#0.1"_s}));
    EXPECT_EQ(sheet.row(2), (QStringList{u"#3"_s, u"A2"_s, u"机油滤清器"_s, u"#12.5"_s}));
    // A missing price must be an empty cell, not a zero.
    EXPECT_EQ(sheet.row(3), (QStringList{u"#2"_s, u"B7"_s, u"火花塞"_s, u""_s}));
    // The footer is written as numbers: 1.5 + 3 + 2 = 6.5, a count of 3, and 0.1 + 12.5 = 12.6.
    EXPECT_EQ(sheet.row(4), (QStringList{u"#6.5"_s, u"合计"_s, u"#3"_s, u"#12.6"_s}));
}

TEST_F(ExportTest, XlsxHoldsTheSameCells)
{
    // The capitals check that the extension is recognised in any case and kept as typed, with no
    // .xls added behind it.
    dialogs->fileName = path(u"list.XLSX"_s);
    U_Public::SaveExcel(&grid);
    EXPECT_EQ(dialogs->shown, QStringList{u"导出完成！"_s});
    ASSERT_TRUE(QFile::exists(path(u"list.XLSX"_s)));
    EXPECT_FALSE(QFile::exists(path(u"list.XLSX.xls"_s)));
    const QString xml = zippedText(path(u"list.XLSX"_s), u"xl/worksheets/sheet1.xml"_s);
    ASSERT_FALSE(xml.isEmpty());
    for (const QString &text : {u"数量"_s, u"机油滤清器"_s, u"合计"_s})
        EXPECT_TRUE(xml.contains(text)) << text.toStdString();
    EXPECT_TRUE(xml.contains(u"<v>12.5</v>"_s));
    EXPECT_TRUE(xml.contains(u"<v>6.5</v>"_s));
    EXPECT_EQ(xml.count(u"<row "_s), 5);
}

TEST_F(ExportTest, NothingHappensForEmptyOrCancelled)
{
    dialogs->fileName = path(u"x"_s);
    // The dataset still has its rows but none is visible. That must end both export and print
    // before any dialog opens.
    ds.setFilter([](const DataPacket &, int) { return false; });
    U_Public::SaveExcel(&grid);
    U_Public::PrintGrid(&grid, u"配件"_s);
    DataGrid unbound;
    U_Public::SaveExcel(&unbound);
    U_Public::SaveExcel(nullptr);
    EXPECT_EQ(dialogs->fileDialogs, 0);
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_TRUE(dialogs->executed.isEmpty());

    ds.setFilter({});
    // An empty file name stands for a cancelled file dialog: it is asked for once, and then
    // neither a file nor a message follows.
    dialogs->fileName.clear();
    U_Public::SaveExcel(&grid);
    EXPECT_EQ(dialogs->fileDialogs, 1);
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(ExportTest, AFailedWriteIsReportedNotCompleted)
{
    // The folder does not exist, so the file cannot be created. Exactly one message must come, and
    // not the one for success.
    dialogs->fileName = path(u"missing/folder/a.xls"_s);
    U_Public::SaveExcel(&grid);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_NE(dialogs->shown.first(), u"导出完成！"_s);
}

// Only a final .xls or .xlsx counts, in capitals or not. "a.xls.bak" and "v1.2" end in something
// else, so they get .xls added and keep what they had.
TEST(ExportFileName, TheExtensionIsAddedOnlyWhenMissing)
{
    const struct
    {
        const char16_t *chosen;
        const char16_t *written;
    } cases[] = {
        {u"/t/report", u"/t/report.xls"},
        {u"/t/a.xls", u"/t/a.xls"},
        {u"/t/a.XLS", u"/t/a.XLS"},
        {u"/t/a.xlsx", u"/t/a.xlsx"},
        {u"/t/a.xls.bak", u"/t/a.xls.bak.xls"},
        {u"/t/v1.2", u"/t/v1.2.xls"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(grids::exportFileName(QString::fromUtf16(c.chosen)), QString::fromUtf16(c.written));
}

TEST(XlsWriter, LongAndManyStringsCrossRecordBoundaries)
{
    QTemporaryDir dir;
    spreadsheet::SheetContents sheet;
    // Texts that fill most of a record, Latin-1 and CJK, among short ones, so that records end inside
    // texts and between them at odd places (freexl reads a text over two records, not three).
    QStringList expected;
    for (int i = 0; i < 3000; ++i) {
        QString text;
        // At i = 7 the text has 3501 Chinese characters, 7002 bytes in UTF-16. The lengths grow
        // with i, so each of these texts ends at a different place.
        if (i % 500 == 7)
            text = QString(3500 + i / 7, QChar(0x6C7D + i % 7));
        else if (i % 500 == 9)
            text = QString(8000, QChar(u'a' + i % 26));
        else
            text = u"配件%1-é"_s.arg(i);
        expected << text;
        sheet.rows.push_back({SheetCell::ofText(text), SheetCell::ofNumber(i * 0.5)});
    }
    QString error;
    ASSERT_TRUE(spreadsheet::writeXls(sheet, dir.filePath(u"s.xls"_s), &error)) << error.toStdString();
    XlsSheet read(dir.filePath(u"s.xls"_s));
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.rows(), 3000u);
    for (int i = 0; i < 3000; ++i) {
        // Asserted, not expected: one text cut wrongly could shift those after it and report
        // thousands of rows.
        ASSERT_EQ(read.cell(unsigned(i), 0), expected[i]) << "row " << i;
        ASSERT_EQ(read.cell(unsigned(i), 1), u"#"_s + QString::number(i * 0.5)) << "row " << i;
    }
}

TEST(XlsWriter, SmallAndLargeFilesAndTheRowLimit)
{
    QTemporaryDir dir;
    QString error;
    // A few bytes of workbook live in the container's mini stream.
    spreadsheet::SheetContents tiny;
    tiny.rows.push_back({SheetCell::ofText(u"汽配"_s)});
    ASSERT_TRUE(spreadsheet::writeXls(tiny, dir.filePath(u"tiny.xls"_s), &error));
    XlsSheet small(dir.filePath(u"tiny.xls"_s));
    ASSERT_TRUE(small.ok());
    EXPECT_EQ(small.cell(0, 0), u"汽配"_s);

    // Beyond 7 MB the sector table no longer fits the header's list.
    spreadsheet::SheetContents big;
    // The largest sheet allowed, filled with r * 8 + c. Each cell has its own number, so a
    // misplaced one shows, and the last must be rows * 8 - 1.
    const int rows = spreadsheet::xlsMaxRows;
    for (int r = 0; r < rows; ++r) {
        std::vector<SheetCell> line;
        for (int c = 0; c < 8; ++c)
            line.push_back(SheetCell::ofNumber(r * 8 + c));
        big.rows.push_back(std::move(line));
    }
    ASSERT_TRUE(spreadsheet::writeXls(big, dir.filePath(u"big.xls"_s), &error));
    // Makes sure the file is really large enough to reach the case described above.
    EXPECT_GT(QFileInfo(dir.filePath(u"big.xls"_s)).size(), 8 * 1024 * 1024);
    XlsSheet large(dir.filePath(u"big.xls"_s));
    ASSERT_TRUE(large.ok());
    ASSERT_EQ(large.rows(), unsigned(rows));
    EXPECT_EQ(large.cell(0, 1), u"#1"_s);
    EXPECT_EQ(large.cell(unsigned(rows - 1), 7), u"#"_s + QString::number(rows * 8 - 1));

    // One row more than the format holds: a clear refusal, and the existing file stays.
    big.rows.push_back({SheetCell::ofNumber(1)});
    // Aims the refused write at the small file from the start of the test. Its size before and
    // after shows whether the writer touched it.
    QFile old(dir.filePath(u"tiny.xls"_s));
    const qint64 before = old.size();
    EXPECT_FALSE(spreadsheet::writeXls(big, dir.filePath(u"tiny.xls"_s), &error));
    // The message has to name .xlsx, the format that can hold this many rows.
    EXPECT_TRUE(error.contains(u".xlsx"_s));
    EXPECT_EQ(QFileInfo(dir.filePath(u"tiny.xls"_s)).size(), before);

    // .xlsx takes it.
    ASSERT_TRUE(spreadsheet::writeXlsx(big, dir.filePath(u"big.xlsx"_s), &error)) << error.toStdString();
    // Row numbers in the sheet start at 1, so 65537 is the extra row that .xls refused.
    EXPECT_TRUE(zippedText(dir.filePath(u"big.xlsx"_s), u"xl/worksheets/sheet1.xml"_s).contains(u"<row r=\"65537\""_s));
}

} // namespace
