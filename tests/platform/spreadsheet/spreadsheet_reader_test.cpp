#include "compound_file.h"
#include "spreadsheet_reader.h"
#include "xls_writer.h"
#include "xlsx_writer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using spreadsheet::LoadedSheet;
using spreadsheet::readFirstSheet;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(SPREADSHEET_FIXTURES "/") + name;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

LoadedSheet mustRead(const QString &path)
{
    QString error;
    auto sheet = readFirstSheet(path, &error);
    EXPECT_TRUE(sheet) << path.toStdString() << ": " << error.toStdString();
    return sheet.value_or(LoadedSheet());
}

// A bomb whose directory claims that the styles inflate to 1000 bytes, so that only the limit on
// inflating stops them.
QByteArray understatedBomb()
{
    QByteArray bytes = fileBytes(fixture(u"bomb_styles.xlsx"_s));
    // The directory entry comes after the member itself; its size field is 22 bytes before the name.
    const qsizetype name = bytes.lastIndexOf("xl/styles.xml");
    qToLittleEndian<quint32>(1000, bytes.data() + name - 22);
    return bytes;
}

struct CellCase
{
    int row;
    int column;
    QString text;
    const char *what;
};

// The same cells, written once by each producer.
const CellCase producedCases[] = {
    {1, 1, u"编号"_s, "header text"},
    {1, 6, u""_s, "empty header cell"},
    {2, 1, u"00123"_s, "leading zeros of a text cell"},
    {2, 2, u"机油滤清器"_s, "Chinese text"},
    {2, 3, u"12.5"_s, "decimal number"},
    {2, 4, u"13800138000"_s, "phone number stored as a number"},
    {2, 5, u"2024-03-05"_s, "date without time"},
    {2, 6, u""_s, "cell never written"},
    {2, 7, u"2024-03-05 14:30:15"_s, "date with time"},
    {3, 1, u"0001"_s, "leading zeros of a text cell"},
    {3, 3, u"0.3"_s, "binary rounding noise"},
    {3, 4, u"123456789012345"_s, "15-digit integer"},
    {3, 5, u"-7"_s, "negative integer"},
    {3, 7, u"100"_s, "whole number stored as a double"},
    {4, 1, u""_s, "row never written"},
    {65535, 1, u"末行"_s, "last row the imports read"},
    {65536, 1, u""_s, "row past the last one read"},
};

class ProducedFile : public testing::TestWithParam<const char *>
{
};

TEST_P(ProducedFile, CellsReadAsTheSheetShowsThem)
{
    const LoadedSheet sheet = mustRead(fixture(QString::fromLatin1(GetParam())));
    for (const CellCase &c : producedCases)
        EXPECT_EQ(sheet.cell(c.row, c.column), c.text) << c.what << " at row " << c.row << ", column " << c.column;
    EXPECT_EQ(sheet.headers(50), (QStringList{u"编号"_s, u"名称"_s, u"数量"_s, u"单价"_s, u"日期"_s}));
    EXPECT_EQ(sheet.headers(3), (QStringList{u"编号"_s, u"名称"_s, u"数量"_s}));
    EXPECT_NE(sheet.cell(1, 1), u"second"_s) << "the active sheet was read, not the first";
}

INSTANTIATE_TEST_SUITE_P(Producers, ProducedFile, testing::Values("cases.xlsx", "cases.xls"), [](const auto &info) {
    return QString::fromLatin1(info.param).replace(u'.', u'_').toStdString();
});

TEST(XlsxReader, ReadsWhatOtherProducersWrite)
{
    const LoadedSheet sheet = mustRead(fixture(u"hand_made.xlsx"_s));
    const CellCase cases[] = {
        {1, 1, u"内联"_s, "inline string"},
        {1, 2, u"2"_s, "cached value of a number formula"},
        {1, 3, u"07"_s, "cached value of a text formula"},
        {1, 4, u"富文本 "_s, "rich shared string without its phonetic run"},
        {1, 5, u"5"_s, "cell without a reference follows the previous one"},
        {1, 6, u"TRUE"_s, "boolean"},
        {1, 8, u"#DIV/0!"_s, "error value"},
        {2, 1, u"1904-01-01"_s, "custom date format in the 1904 date system"},
        {2, 2, u"1234.5"_s, "number format that is no date"},
        {2, 3, u"2024-03-05"_s, "ISO date cell"},
        {2, 4, u""_s, "shared string index out of range"},
    };
    for (const CellCase &c : cases)
        EXPECT_EQ(sheet.cell(c.row, c.column), c.text) << c.what << " at row " << c.row << ", column " << c.column;
    EXPECT_NE(sheet.cell(1, 1), u"乙"_s) << "sheet1.xml was read, not the first sheet of the workbook";
}

TEST(SpreadsheetReader, ToldApartByContentNotByName)
{
    QTemporaryDir dir;
    const QString xlsNamedXlsx = writeFile(dir, u"a.xlsx"_s, fileBytes(fixture(u"cases.xls"_s)));
    const QString xlsxNamedXls = writeFile(dir, u"b.xls"_s, fileBytes(fixture(u"cases.xlsx"_s)));
    EXPECT_EQ(mustRead(xlsNamedXlsx).cell(2, 4), u"13800138000"_s);
    EXPECT_EQ(mustRead(xlsxNamedXls).cell(2, 4), u"13800138000"_s);
}

TEST(SpreadsheetReader, UnreadableFilesGiveAnErrorText)
{
    QTemporaryDir dir;
    const QByteArray xlsx = fileBytes(fixture(u"cases.xlsx"_s));
    const QByteArray xls = fileBytes(fixture(u"cases.xls"_s));
    const struct
    {
        const char *what;
        QString path;
    } cases[] = {
        {"missing file", dir.filePath(u"none.xlsx"_s)},
        {"empty file", writeFile(dir, u"empty.xlsx"_s, {})},
        {"text file", writeFile(dir, u"text.xls"_s, "编号,名称\n1,2\n")},
        {"truncated zip", writeFile(dir, u"truncated.xlsx"_s, xlsx.left(xlsx.size() / 2))},
        {"truncated compound file", writeFile(dir, u"truncated.xls"_s, xls.left(1024))},
        {"zip without a workbook",
         writeFile(dir, u"nobook.xlsx"_s,
                   fileBytes(fixture(u"hand_made.xlsx"_s)).replace("xl/workbook.xml", "xl/workbook.xmX"))},
        // Password-protected .xlsx files are compound documents holding the encrypted package.
        {"encrypted workbook",
         writeFile(dir, u"encrypted.xlsx"_s,
                   spreadsheet::compoundFileWithStream(u"EncryptionInfo"_s, QByteArray(600, '\x04')))},
        {"zip bomb", fixture(u"bomb.xlsx"_s)},
        {"zip bomb whose directory understates the size", writeFile(dir, u"lying.xlsx"_s, understatedBomb())},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(readFirstSheet(c.path, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

// Reading our own export files back gives the cells that were exported.
TEST(SpreadsheetReader, ReadsTheGridExportBack)
{
    using spreadsheet::SheetCell;
    spreadsheet::SheetContents contents;
    contents.rows = {
        {SheetCell::ofText(u"编号"_s), SheetCell::ofText(u"电话"_s), SheetCell::ofText(u"金额"_s)},
        {SheetCell::ofText(u"007"_s), SheetCell::ofNumber(13800138000), SheetCell::ofNumber(12.5)},
        {SheetCell::ofText(u"008"_s), SheetCell(), SheetCell::ofNumber(-0.25)},
    };
    contents.boldRows = 1;
    QTemporaryDir dir;
    const QString xls = dir.filePath(u"export.xls"_s);
    const QString xlsx = dir.filePath(u"export.xlsx"_s);
    QString error;
    ASSERT_TRUE(spreadsheet::writeXls(contents, xls, &error)) << error.toStdString();
    ASSERT_TRUE(spreadsheet::writeXlsx(contents, xlsx, &error)) << error.toStdString();
    for (const QString &path : {xls, xlsx}) {
        const LoadedSheet sheet = mustRead(path);
        EXPECT_EQ(sheet.headers(30), (QStringList{u"编号"_s, u"电话"_s, u"金额"_s})) << path.toStdString();
        EXPECT_EQ(sheet.cell(2, 1), u"007"_s);
        EXPECT_EQ(sheet.cell(2, 2), u"13800138000"_s);
        EXPECT_EQ(sheet.cell(2, 3), u"12.5"_s);
        EXPECT_EQ(sheet.cell(3, 2), u""_s);
        EXPECT_EQ(sheet.cell(3, 3), u"-0.25"_s);
    }
}

// An office suite's converter is a third producer; the test runs where one is installed.
TEST(SpreadsheetReader, ReadsWhatAnOfficeSuiteConverts)
{
    const QString office = QStandardPaths::findExecutable(u"libreoffice"_s);
    if (office.isEmpty())
        GTEST_SKIP() << "no office suite installed";
    QTemporaryDir dir;
    QProcess convert;
    convert.start(office, {u"--headless"_s, u"-env:UserInstallation=file://"_s + dir.filePath(u"profile"_s),
                           u"--convert-to"_s, u"xlsx"_s, u"--outdir"_s, dir.path(), fixture(u"cases.xls"_s)});
    if (!convert.waitForFinished(60000) || convert.exitCode() != 0)
        GTEST_SKIP() << "the office suite could not convert";
    const LoadedSheet sheet = mustRead(dir.filePath(u"cases.xlsx"_s));
    for (const CellCase &c : producedCases)
        EXPECT_EQ(sheet.cell(c.row, c.column), c.text) << c.what;
}

// Sheets write cells left to right, but a hand-made file may not; every cell reads back wherever
// it was written, the last text of a cell written twice winning.
TEST(LoadedSheet, CellsWrittenInAnyOrderReadBack)
{
    LoadedSheet sheet;
    sheet.setCell(3, 5, u"e3"_s);
    sheet.setCell(3, 2, u"b3"_s); // left of the row's last cell
    sheet.setCell(3, 9, u"i3"_s);
    sheet.setCell(3, 5, u"E3"_s); // written again in place
    sheet.setCell(3, 2, u"B3"_s); // written again out of order
    sheet.setCell(1, 1, u"a1"_s); // a row above the last one written
    sheet.setCell(1, 2, u"b1"_s);
    sheet.setCell(LoadedSheet::maxRows + 1, 1, u"dropped"_s);
    const struct
    {
        int row, column;
        QString text;
    } cells[] = {{1, 1, u"a1"_s}, {1, 2, u"b1"_s}, {1, 3, {}},      {2, 1, {}},
                 {3, 2, u"B3"_s}, {3, 5, u"E3"_s}, {3, 9, u"i3"_s}, {3, 4, {}},
                 {3, 10, {}},     {4, 1, {}},      {0, 1, {}},      {LoadedSheet::maxRows + 1, 1, {}}};
    for (const auto &c : cells)
        EXPECT_EQ(sheet.cell(c.row, c.column), c.text) << c.row << "," << c.column;
    EXPECT_EQ(sheet.headers(5), (QStringList{u"a1"_s, u"b1"_s}));
}

// Random damage to the fixtures must end in a sheet or an error text, never in a crash.
TEST(SpreadsheetReader, DamagedFilesNeverCrash)
{
    QTemporaryDir dir;
    const QByteArray originals[] = {fileBytes(fixture(u"cases.xlsx"_s)), fileBytes(fixture(u"cases.xls"_s)),
                                    fileBytes(fixture(u"hand_made.xlsx"_s))};
    QRandomGenerator random(20240305);
    QElapsedTimer timer;
    timer.start();
    int round = 0;
    while (timer.elapsed() < 1500 && round < 3000) {
        QByteArray bytes = originals[round % 3];
        const int damages = 1 + int(random.bounded(8));
        for (int i = 0; i < damages; ++i) {
            const qsizetype at = random.bounded(int(bytes.size()));
            switch (random.bounded(3)) {
            case 0:
                bytes[at] = char(random.bounded(256));
                break;
            case 1:
                bytes[at] = char(bytes[at] ^ (1 << random.bounded(8)));
                break;
            default:
                bytes.truncate(std::max<qsizetype>(at, 8));
                break;
            }
        }
        const QString path = writeFile(dir, u"fuzz.bin"_s, bytes);
        QString error;
        const auto sheet = readFirstSheet(path, &error);
        EXPECT_TRUE(sheet || !error.isEmpty()) << "round " << round;
        ++round;
    }
}

} // namespace
