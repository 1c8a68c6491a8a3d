/*
 * Checks that readFirstSheet turns .xls and .xlsx files into the cell texts a user would see, and
 * that unusable input ends in an error text. The input comes from fixtures, from a BIFF8 stream
 * put together record by record, from the project's own writers and from an office converter.
 * Helpers put bytes into a temporary folder, and mustRead turns a failed read into a test failure
 * plus an empty sheet. Expected cells are listed as CellCase rows, so that several producers can
 * be held to the same table. The last tests cover LoadedSheet's own storage rules and randomly
 * damaged files.
 */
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
#include <cstring>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using spreadsheet::LoadedSheet;
using spreadsheet::readFirstSheet;

namespace {

// SPREADSHEET_FIXTURES has to expand to a string literal, because it is joined with "/" at compile
// time.
QString fixture(const QString &name)
{
    return QStringLiteral(SPREADSHEET_FIXTURES "/") + name;
}

// An existing file of the same name is truncated, so loops can reuse one name. The QFile closes
// when the function returns, which puts the bytes on disk before the caller opens the path. The
// check is EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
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

// A failed read is recorded with the reader's error text and the test goes on with an empty sheet,
// so that the callers can compare cells without testing an optional first.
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
    // In a zip directory entry the name starts at byte 46 and the inflated size lies at byte 24,
    // hence 46 - 22. lastIndexOf is needed because the name also stands in the member's local
    // header nearer the front, where these offsets do not hold.
    qToLittleEndian<quint32>(1000, bytes.data() + name - 22);
    return bytes;
}

// A BIFF8 workbook whose first sheet holds formula cells with their saved results, as a spreadsheet
// program writes them: number, text (in a STRING record, one of them going on in a CONTINUE record),
// boolean, error, empty text and a date, a plain number cell beside them, and `moreRows` rows of
// number formulas below (enough of them put the stream past the compound file's mini streams).
QByteArray formulaWorkbook(int moreRows)
{
    QByteArray stream;
    // The helpers append in little-endian order on any host, as BIFF stores its numbers.
    auto u16 = [](QByteArray &b, quint16 v) {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    };
    auto u32 = [](QByteArray &b, quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    };
    auto f64 = [&](QByteArray &b, double v) {
        // The double is copied into an integer of the same size so that its bytes can be put in
        // order like those of the other numbers.
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char c[8];
        qToLittleEndian(bits, c);
        b.append(c, 8);
    };
    // Each record is its type, the length of its body and the body. The length has 16 bits and is
    // not checked here, so bodies must stay small.
    auto record = [&](quint16 type, const QByteArray &body) {
        u16(stream, type);
        u16(stream, quint16(body.size()));
        stream += body;
    };
    auto bof = [&](quint16 kind) {
        QByteArray b;
        u16(b, 0x0600);
        u16(b, kind);
        u16(b, 0x0DBB);
        u16(b, 0x07CC);
        u32(b, 0x41);
        u32(b, 0x06);
        record(0x0809, b);
    };
    // These are positions, not identifiers: a cell names its format by the index of the XF record,
    // so they must agree with the order in which the loop below writes the records.
    constexpr quint16 generalXf = 15;
    constexpr quint16 dateXf = 16;
    bof(0x0005);
    record(0x0042, QByteArray::fromHex("b004"));                                           // CODEPAGE 1200
    record(0x0022, QByteArray::fromHex("0000"));                                           // DATEMODE 1900
    record(0x0031, QByteArray::fromHex("c8000000ff7f9001000000000000050041726961") + "l"); // FONT Arial
    {
        // The body is the format's number 164, the length 10 of "yyyy-mm-dd", a zero byte for
        // 8-bit characters and the text. The XF record at dateXf refers to the same 164.
        QByteArray b;
        u16(b, 164);
        u16(b, 10);
        b.append('\0');
        b.append("yyyy-mm-dd");
        record(0x041E, b);
    }
    // Writes 17 records, 0 to 16. Only the last one uses the date format, and only the two from
    // generalXf on carry the flags of a cell format.
    for (quint16 xf = 0; xf <= dateXf; ++xf) {
        QByteArray b;
        u16(b, 0);
        u16(b, xf == dateXf ? 164 : 0);
        u16(b, xf < generalXf ? 0xFFF5 : 0x0001);
        b.append(QByteArray::fromHex("20000000"));
        u32(b, 0);
        u32(b, 0);
        u16(b, 0x20C0);
        record(0x00E0, b);
    }
    // The sheet's position is not known yet. The record about to be written has a 4-byte header,
    // so its body, which begins with the four zero bytes kept for that position, starts 4 bytes
    // after the current end.
    const qsizetype sheetOffsetAt = stream.size() + 4;
    record(0x0085, QByteArray::fromHex("00000000") + QByteArray::fromHex("0000") + QByteArray::fromHex("0200") + "S1");
    record(0x000A, {});
    // The workbook part is complete and the sheet's first record comes next, so the present size
    // is the offset where the sheet begins. Anything added between this line and the next bof
    // would make it wrong.
    qToLittleEndian(quint32(stream.size()), stream.data() + sheetOffsetAt);

    bof(0x0010);
    {
        // The used range is given as first row, last row plus one, first column and last column
        // plus one. Columns 0 to 6 give 7, and two rows plus the extra ones give 2 + moreRows.
        QByteArray b;
        u32(b, 0);
        u32(b, quint32(2 + moreRows));
        u16(b, 0);
        u16(b, 7);
        u16(b, 0);
        record(0x0200, b);
    }
    // Every formula cell holds the same expression, =6, whatever result is saved with it. Cell (0,
    // 1) therefore has to read as "07" from its saved result; a reader that worked out the
    // expression would show 6 and fail.
    auto formula = [&](quint16 row, quint16 column, quint16 xf, const QByteArray &result) {
        QByteArray b;
        u16(b, row);
        u16(b, column);
        u16(b, xf);
        b += result;
        u16(b, 0);
        u32(b, 0);
        u16(b, 3);
        b += QByteArray::fromHex("1e0600"); // =6
        record(0x0006, b);
    };
    auto number = [&](double v) {
        QByteArray b;
        f64(b, v);
        return b;
    };
    // Builds the 8 result bytes for anything but a number. The last two bytes, 0xFF each, are the
    // top of a little-endian double and would make it a NaN, so no ordinary number looks like
    // this. Byte 0 tells text (0), boolean (1), error (2) and empty text (3) apart, and byte 2
    // holds the boolean or the error code.
    auto special = [](quint8 kind, quint8 value) {
        QByteArray b(8, '\0');
        b[0] = char(kind);
        b[2] = char(value);
        b[6] = b[7] = char(0xFF);
        return b;
    };
    formula(0, 0, generalXf, number(6));
    formula(0, 1, generalXf, special(0, 0));
    // A STRING record holds no cell address: it belongs to the formula written just before it, so
    // the two must stay together.
    record(0x0207, QByteArray::fromHex("0200") + QByteArray::fromHex("00") + "07");
    formula(0, 2, generalXf, special(1, 1));
    formula(0, 3, generalXf, special(2, 0x07));
    formula(0, 4, generalXf, special(3, 0));
    // Day 45356 of the 1900 date system is 2024-03-05.
    formula(0, 5, dateXf, number(45356));
    formula(0, 6, generalXf, special(0, 0));
    const QString longText = u"机油滤清器"_s;
    {
        // The length counts all five characters, although only two are in this record. The
        // CONTINUE record starts with a flag byte of its own for 16-bit characters, which the
        // reader must not take for text, and then holds the other three.
        QByteArray b;
        u16(b, quint16(longText.size()));
        b.append('\1');
        for (QChar c : longText.left(2))
            u16(b, c.unicode());
        record(0x0207, b);
        QByteArray rest("\1", 1);
        for (QChar c : longText.mid(2))
            u16(rest, c.unicode());
        record(0x003C, rest);
    }
    {
        QByteArray b;
        u16(b, 1);
        u16(b, 0);
        u16(b, generalXf);
        f64(b, 12.5);
        record(0x0203, b); // NUMBER
    }
    // Each saved result is the one-based row number, so a row that is lost or shifted shows up. A
    // formula record takes 4 + 25 = 29 bytes, so 400 of them add 11600 bytes, well beyond the 4096
    // below which a compound file uses its mini stream.
    for (int row = 2; row < 2 + moreRows; ++row)
        formula(quint16(row), 0, generalXf, number(row + 1));
    record(0x000A, {});
    return spreadsheet::compoundFileWithStream(u"Workbook"_s, stream);
}

struct CellCase
{
    // Rows and columns count from 1 here, while the BIFF records above count from 0: formula(0, 6,
    // …) is read back as row 1, column 7.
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
    // Asking for 50 columns must not pad the list with empty names, and asking for 3 must cut it
    // off there.
    EXPECT_EQ(sheet.headers(50), (QStringList{u"编号"_s, u"名称"_s, u"数量"_s, u"单价"_s, u"日期"_s}));
    EXPECT_EQ(sheet.headers(3), (QStringList{u"编号"_s, u"名称"_s, u"数量"_s}));
    EXPECT_NE(sheet.cell(1, 1), u"second"_s) << "the active sheet was read, not the first";
}

// gtest allows only letters, digits and underscores in these names, so "cases.xlsx" becomes
// "cases_xlsx".
INSTANTIATE_TEST_SUITE_P(Producers, ProducedFile, testing::Values("cases.xlsx", "cases.xls"), [](const auto &info) {
    return QString::fromLatin1(info.param).replace(u'.', u'_').toStdString();
});

TEST(XlsxReader, ReadsWhatOtherProducersWrite)
{
    const LoadedSheet sheet = mustRead(fixture(u"hand_made.xlsx"_s));
    // A shared string index out of range costs only that cell, not the whole read. The 1904 case
    // guards the choice of date system: the two systems lie 1462 days apart, so the wrong one
    // would give another year.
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

// Regression: freexl skips FORMULA records, so "=2*3" saved as 6 imported as an empty cell.
TEST(XlsReader, FormulaCellsReadAsTheirSavedResults)
{
    QTemporaryDir dir;
    // Without extra rows the stream is short; with 400 it is stored in ordinary sectors, so both
    // ways of finding a stream are read.
    for (const int moreRows : {0, 400}) {
        const LoadedSheet sheet = mustRead(writeFile(dir, u"formulas.xls"_s, formulaWorkbook(moreRows)));
        const CellCase cases[] = {
            {1, 1, u"6"_s, "number result"},
            {1, 2, u"07"_s, "text result"},
            {1, 3, u"TRUE"_s, "boolean result"},
            {1, 4, u"#DIV/0!"_s, "error result"},
            {1, 5, u""_s, "empty text result"},
            {1, 6, u"2024-03-05"_s, "number result in a date format"},
            {1, 7, u"机油滤清器"_s, "text result going on in a CONTINUE record"},
            {2, 1, u"12.5"_s, "number cell beside the formulas"},
        };
        for (const CellCase &c : cases)
            EXPECT_EQ(sheet.cell(c.row, c.column), c.text) << c.what << " (" << moreRows << " more rows)";
        if (moreRows > 0)
            EXPECT_EQ(sheet.cell(2 + moreRows, 1), QString::number(2 + moreRows)) << "the last formula row";
    }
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
    // Half a zip has lost the directory at its end. The renamed workbook part keeps its length,
    // "xmX" for "xml", so that every offset in the zip still holds and the missing part is the
    // only thing wrong.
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
        // Declared inside the loop so that the text left by one case cannot satisfy the check for
        // the next.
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
    // The text "007" must keep its zeros, the phone number must not turn into exponent form, and
    // the default SheetCell leaves a gap that has to read as empty.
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
    // A profile inside the temporary folder keeps the run apart from the user's own settings and
    // from an instance that is already open.
    convert.start(office, {u"--headless"_s, u"-env:UserInstallation=file://"_s + dir.filePath(u"profile"_s),
                           u"--convert-to"_s, u"xlsx"_s, u"--outdir"_s, dir.path(), fixture(u"cases.xls"_s)});
    // waitForFinished is also false when the program did not start or needed more than a minute.
    // Each of these skips the test, since they say nothing about the reader.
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
    // One row past the limit: the write is ignored without an error, and the list below expects
    // the cell to read as empty.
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
                                    fileBytes(fixture(u"hand_made.xlsx"_s)), formulaWorkbook(0), formulaWorkbook(400)};
    // The fixed seed repeats the same sequence of damage on every run. All rounds draw from one
    // generator, so repeating a reported round means running those before it too.
    QRandomGenerator random(20240305);
    QElapsedTimer timer;
    timer.start();
    int round = 0;
    // The time limit keeps the test short, so a slow machine runs fewer rounds of the same
    // sequence.
    while (timer.elapsed() < 1500 && round < 3000) {
        // Takes the five originals in turn: round 7 damages the third, since 7 % 5 is 2.
        QByteArray bytes = originals[round % std::size(originals)];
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
                // At least 8 bytes stay, so a cut at 3 still leaves 8. The next damage of the
                // round thus has a byte to hit, and bounded() is not called with zero.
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
