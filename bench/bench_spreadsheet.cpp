// A full import sheet of 65 535 rows x 24 columns (.xlsx: shared and inline strings, codes with
// leading zeros, whole and decimal numbers, dates, date-times and formulas with cached values)
// read through readFirstSheet and then cell by cell as the import screens read it, beside its
// floor from the same run: unzipping the same file with QuaZip and parsing its sheet XML and shared
// strings with a bare QXmlStreamReader loop. Goal: within 2x the floor.
// --rows=N makes a smaller sheet (the CTest form).
#include "best_runs.h"
#include "spreadsheet_reader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <heap_reuse.h>
#include <quazip.h>
#include <quazipfile.h>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts the title row too, so a sheet holds rowCount - 1 rows of data. It is not const because
// main may lower it, which has to happen before the sheet is written.
int rowCount = 65535;
constexpr int columnCount = 24;

// Set once by main before the benchmarks run; both of them open this same file.
QString sheetFile;
// Non-empty cells of the latest completed reader pass. It stays 0 when no pass completes, and main
// then exits with 1.
qsizetype cellsRead = 0;

// "A".."X" for columns 1..24.
char columnLetter(int column)
{
    // Holds only for single-letter columns: 1 gives 'A', 24 gives 'X', and anything past 26 would
    // leave the alphabet.
    return char('A' + column - 1);
}

// The shared strings of the sheet: the titles, then per row its code, name and address, then a few
// texts many rows repeat.
struct SharedStrings
{
    // Only the <si> elements; writeSheet puts the <sst> element around them.
    QByteArray xml;
    int count = 0;

    // Appends without looking for an equal text, so a caller that repeats a text must keep the
    // index it got. The index is zero-based and equals the position of the <si> element, which is
    // what a cell with t="s" refers to.
    int add(const QString &text)
    {
        // The escaping keeps a text with &, < or > from breaking the XML.
        xml += "<si><t>" + text.toHtmlEscaped().toUtf8() + "</t></si>";
        return count++;
    }
};

// Builds the sheet's XML and, as it goes, fills `strings` with the texts the cells point to, so
// `strings` is complete only after this returns.
QByteArray worksheet(SharedStrings &strings)
{
    static const char *const titles[columnCount] = {
        "配件编号",  "配件名称",  "单位",     "类别",     "品牌",     "条形码", "计划进价1", "计划进价2",
        "批发价格1", "批发价格2", "零售价格", "最低售价", "会员售价", "成本价", "库存数量",  "生产日期",
        "入库日期",  "最后盘点",  "联系电话", "备注",     "金额",     "产地",   "地址",      "差额"};
    static const char *const units[] = {"个", "只", "套", "件", "瓶"};
    static const char *const kinds[] = {"滤清器", "刹车片", "火花塞", "机油", "轮胎", "雨刷", "灯泡"};
    static const char *const brands[] = {"博远", "恒力", "金盾", "长青"};

    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                     R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    // Room for about 40 bytes a cell, some 63 MB for the full sheet, so that the appends below
    // seldom have to move the buffer.
    xml.reserve(qsizetype(rowCount) * columnCount * 40);
    xml += R"(<row r="1">)";
    for (int c = 1; c <= columnCount; ++c) {
        xml += "<c r=\"" + QByteArray(1, columnLetter(c)) + "1\" t=\"s\"><v>" +
               QByteArray::number(strings.add(QString::fromUtf8(titles[c - 1]))) + "</v></c>";
    }
    xml += "</row>";
    // Indexes of the texts that many rows share: units, kinds and brands. The titles take 0 to 23
    // and these 16 texts take 24 to 39, so row 2 starts its own strings at 40. The lists have 5, 7
    // and 4 entries; the slots filled with 0 are not read, because the rows below index with r %
    // 5, r % 7 and r % 4.
    int repeated[3][7];
    for (int i = 0; i < 7; ++i) {
        repeated[0][i] = i < 5 ? strings.add(QString::fromUtf8(units[i])) : 0;
        repeated[1][i] = strings.add(QString::fromUtf8(kinds[i]));
        repeated[2][i] = i < 4 ? strings.add(QString::fromUtf8(brands[i])) : 0;
    }
    for (int r = 2; r <= rowCount; ++r) {
        const QByteArray row = QByteArray::number(r);
        // Appends one cell to the open row, so the calls must go in column order. `attributes` is
        // empty or starts with its own space: column 1 of row 2 becomes <c r="A2"
        // t="s"><v>40</v></c>.
        const auto cell = [&](int c, const char *attributes, const QByteArray &inner) {
            xml += "<c r=\"";
            xml += columnLetter(c);
            xml += row;
            xml += '"';
            xml += attributes;
            xml += '>';
            xml += inner;
            xml += "</c>";
        };
        const auto value = [](const QByteArray &v) { return "<v>" + v + "</v>"; };
        const auto shared = [&](int index) { return value(QByteArray::number(index)); };
        // Writes the fewest digits that read back as the same double.
        const auto number = [&](double v) { return value(QByteArray::number(v, 'g', QLocale::FloatingPointShortest)); };
        // Runs from 10 to 378.52 and repeats after 997 rows; row 2 gets 10 + 2 * 0.37 = 10.74.
        const double price = 10 + (r % 997) * 0.37;
        xml += "<row r=\"" + row + "\">";
        // Padded to six digits and stored as text, which is what preserves the zeros: row 2 has
        // "000002".
        cell(1, " t=\"s\"", shared(strings.add(u"%1"_s.arg(r, 6, 10, u'0'))));
        cell(2, " t=\"s\"", shared(strings.add(u"配件名称%1"_s.arg(r))));
        cell(3, " t=\"s\"", shared(repeated[0][r % 5]));
        cell(4, " t=\"s\"", shared(repeated[1][r % 7]));
        cell(5, " t=\"s\"", shared(repeated[2][r % 4]));
        // Thirteen digits do not fit in 32 bits, but a double holds them exactly.
        cell(6, "", number(6901234500000.0 + r));
        for (int c = 7; c <= 14; ++c) {
            // Factors 1.00 to 1.35 in steps of 0.05, so most of these prices have several
            // decimals.
            cell(c, "", number(price * (1 + (c - 7) * 0.05)));
        }
        // Zero in rows divisible by 300, but still a written value: main expects all 24 cells of
        // each data row to be read as non-empty.
        cell(15, "", number(r % 300));
        // A date is a plain number of days; only the style index marks it as a date.
        cell(16, " s=\"1\"", number(45000 + r % 1000));
        cell(17, " s=\"1\"", number(44000 + r % 3000));
        // The fraction is the time of day, r seconds out of 86400: row 43200 gets 45200.5, which
        // is noon.
        cell(18, " s=\"2\"", number(45000 + r % 1000 + (r % 86400) / 86400.0));
        cell(19, "", number(13800138000.0 + r));
        // The text sits in the cell itself and takes no index in the shared strings.
        cell(20, " t=\"inlineStr\"", "<is><t>备注第" + row + "行</t></is>");
        // The cached value has to agree with the formula: K is column 11, the price times 1.2, and
        // O is column 15, r % 300. In row 2 that is 12.888 * 2 = 25.776.
        cell(21, "", "<f>K" + row + "*O" + row + "</f>" + number(price * 1.2 * (r % 300)));
        // t="str" marks a formula whose cached result is text. The formula's & operator must be
        // written as &amp;, and the cached text starts with the same kind that column 4 shows.
        cell(22, " t=\"str\"", "<f>D" + row + "&amp;\"产\"</f>" + value(kinds[r % 7] + QByteArray("产")));
        cell(23, " t=\"s\"", shared(strings.add(u"某市某区第%1号"_s.arg(r))));
        // The integer is negated before the multiplication, so rows divisible by 500 get 0 and not
        // a negative zero.
        cell(24, "", number(-(r % 500) * 1.25));
        xml += "</row>";
    }
    xml += "</sheetData></worksheet>";
    return xml;
}

// Writes one complete member of the archive; false if it cannot be opened, is written short or
// fails on closing.
bool addMember(QuaZip &zip, const QString &name, const QByteArray &bytes)
{
    QuaZipFile member(&zip);
    if (!member.open(QIODevice::WriteOnly, QuaZipNewInfo(name))) {
        return false;
    }
    const bool written = member.write(bytes) == bytes.size();
    // Closing finishes the compressed data, so the member's error is read only afterwards.
    member.close();
    return written && member.getZipError() == 0;
}

// Writes the smallest set of parts that makes up the workbook; on failure returns false with the
// reason in *error.
bool writeSheet(QString *error)
{
    SharedStrings strings;
    // Must come before sharedStrings is built, since this call is what fills `strings`.
    const QByteArray sheet = worksheet(strings);
    const QByteArray sharedStrings =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" uniqueCount=")" +
        QByteArray::number(strings.count) + "\">" + strings.xml + "</sst>";
    const QByteArray contentTypes =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
        R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
        R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
        R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
        R"(</Types>)";
    const QByteArray packageRelations =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
        R"(</Relationships>)";
    const QByteArray workbook = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                                R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                                R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                                R"(<sheets><sheet name="配件" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    // Resolves the r:id="rId1" that the workbook gives its sheet, so the two ids must match. The
    // targets are relative to xl/.
    const QByteArray workbookRelations =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
        R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        R"(</Relationships>)";
    // Style 1 shows a date (built-in format 14), style 2 a date and time (22).
    const QByteArray styles = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                              R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                              R"(<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="22"/></cellXfs>)"
                              R"(</styleSheet>)";

    QuaZip zip(sheetFile);
    if (!zip.open(QuaZip::mdCreate)) {
        *error = u"cannot create "_s + sheetFile;
        return false;
    }
    // Stops at the first member that fails; the archive is closed either way.
    const bool written =
        addMember(zip, u"[Content_Types].xml"_s, contentTypes) && addMember(zip, u"_rels/.rels"_s, packageRelations) &&
        addMember(zip, u"xl/workbook.xml"_s, workbook) &&
        addMember(zip, u"xl/_rels/workbook.xml.rels"_s, workbookRelations) &&
        addMember(zip, u"xl/styles.xml"_s, styles) && addMember(zip, u"xl/sharedStrings.xml"_s, sharedStrings) &&
        addMember(zip, u"xl/worksheets/sheet1.xml"_s, sheet);
    // Closing writes the archive's directory, which can fail as well, and the file has its final
    // size only from here on.
    zip.close();
    if (!written || zip.getZipError() != 0) {
        *error = u"cannot write "_s + sheetFile;
        return false;
    }
    std::printf("sheet of %d rows x %d columns: %lld bytes of sheet XML, %lld of shared strings, file %lld bytes\n",
                rowCount, columnCount, static_cast<long long>(sheet.size()),
                static_cast<long long>(sharedStrings.size()), static_cast<long long>(QFileInfo(sheetFile).size()));
    return true;
}

void BM_Reader_AllCells(benchmark::State &state)
{
    for (auto _ : state) {
        // Declared first and so destroyed last, after the loaded sheet has been freed.
        const bench::BestOf timing("BM_Reader_AllCells");
        QString error;
        const std::optional<spreadsheet::LoadedSheet> sheet = spreadsheet::readFirstSheet(sheetFile, &error);
        if (!sheet) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        const QStringList headers = sheet->headers(columnCount);
        qsizetype read = 0;
        // Starts below the titles and stops at the first row without a code, as no row count is
        // asked for. A missing code would end the pass early and show up in main's count.
        for (int row = 2; !sheet->cell(row, 1).isEmpty(); ++row) {
            for (int column = 1; column <= headers.size(); ++column) {
                const QString text = sheet->cell(row, column);
                read += text.isEmpty() ? 0 : 1;
            }
        }
        // Overwritten by each pass, so it holds the count of one pass and not the sum of three.
        cellsRead = read;
    }
}
BENCHMARK(BM_Reader_AllCells)->Unit(benchmark::kMillisecond)->Iterations(3);

// The member inflated by QuaZip, walked by a bare QXmlStreamReader loop; the texts of the shared
// strings are kept, as any reader must keep them.
bool parseMember(QuaZip &zip, const QString &name, QStringList *texts)
{
    if (!zip.setCurrentFile(name)) {
        return false;
    }
    QuaZipFile member(&zip);
    if (!member.open(QIODevice::ReadOnly)) {
        return false;
    }
    // The whole member is inflated into memory before parsing starts.
    const QByteArray bytes = member.readAll();
    member.close();
    QXmlStreamReader xml(bytes);
    qsizetype characters = 0;
    // A parse error also ends this loop, which is why hasError decides the result.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::Characters) {
            if (texts) {
                // text() is only a view into the reader, valid until the next readNext, so the
                // string has to be copied.
                texts->append(xml.text().toString());
            } else {
                characters += xml.text().size();
            }
        }
    }
    // Uses the sum, so that the compiler cannot drop the work of reading the texts.
    benchmark::DoNotOptimize(characters);
    return !xml.hasError();
}

void BM_Floor_UnzipAndParse(benchmark::State &state)
{
    for (auto _ : state) {
        const bench::BestOf timing("BM_Floor_UnzipAndParse");
        // Opened anew in each pass, so that the floor pays for opening the file as the reader
        // does.
        QuaZip zip(sheetFile);
        QStringList strings;
        if (!zip.open(QuaZip::mdUnzip) || !parseMember(zip, u"xl/sharedStrings.xml"_s, &strings) ||
            !parseMember(zip, u"xl/worksheets/sheet1.xml"_s, nullptr)) {
            state.SkipWithError("the floor could not read the sheet");
            return;
        }
        benchmark::DoNotOptimize(strings.size());
    }
}
BENCHMARK(BM_Floor_UnzipAndParse)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    heap_reuse::keepFreedBlocksForReuse(); // as the client does
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rows=", 7) == 0) {
            // Text that is not a number counts as 0 and becomes 2, one data row; larger values are
            // cut to 65535.
            rowCount = std::clamp(std::atoi(argv[i] + 7), 2, 65535);
        }
    }
    benchmark::Initialize(&argc, argv);
    // Deletes the folder and the sheet when main returns, so it must outlive the benchmark run.
    QTemporaryDir dir;
    sheetFile = dir.filePath(u"parts.xlsx"_s);
    QString error;
    if (!dir.isValid() || !writeSheet(&error)) {
        std::fprintf(stderr, "bench_spreadsheet: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    bench::MeanTimes means;
    benchmark::RunSpecifiedBenchmarks(&means);
    // The title row is not counted: 65534 * 24 = 1572816 cells for the full sheet.
    const qsizetype expected = qsizetype(rowCount - 1) * columnCount;
    std::printf("%lld of %lld cells read\n", static_cast<long long>(cellsRead), static_cast<long long>(expected));
    bench::printRatio("xlsx sheet read cell by cell", means, "BM_Reader_AllCells", "BM_Floor_UnzipAndParse", 2);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB. The peak is that of the whole process, so it includes
    // generating the sheet and the floor.
    std::printf("peak resident memory %ld MiB\n", usage.ru_maxrss / 1024);
    // Only the cell count decides the exit status; missing the time goal does not fail the run.
    return cellsRead == expected ? 0 : 1;
}
