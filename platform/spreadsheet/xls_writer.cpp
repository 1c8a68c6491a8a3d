// The BIFF8 workbook stream: globals (code page, fonts, cell formats, the sheet's directory entry,
// the shared string table) followed by the one worksheet (dimensions, window, column widths, cells).
// Texts go into the shared string table once each, as Latin-1 bytes when every character fits and
// as UTF-16 otherwise; numbers are NUMBER records holding the double.
#include "xls_writer.h"

#include "compound_file.h"

#include <QHash>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace spreadsheet {

namespace {

// The longest record body BIFF8 allows; longer data goes on in CONTINUE records.
constexpr int maxRecordBody = 8224;
// A cell holds at most this many characters.
constexpr int maxCellChars = 32767;

enum Record : quint16 {
    BOF = 0x0809,
    EOF_ = 0x000A,
    CODEPAGE = 0x0042,
    WINDOW1 = 0x003D,
    FONT = 0x0031,
    XF = 0x00E0,
    STYLE = 0x0293,
    BOUNDSHEET = 0x0085,
    SST = 0x00FC,
    EXTSST = 0x00FF,
    CONTINUE = 0x003C,
    DIMENSIONS = 0x0200,
    WINDOW2 = 0x023E,
    COLINFO = 0x007D,
    LABELSST = 0x00FD,
    NUMBER = 0x0203,
};

// Cell formats written after the 15 style formats.
constexpr quint16 xfNormal = 15;
constexpr quint16 xfBold = 16;

class Stream
{
public:
    QByteArray bytes;

    void u8(quint8 v) { bytes.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        bytes.append(b, 8);
    }

    // Starts a record whose length is filled in by end().
    void begin(quint16 type)
    {
        m_start = bytes.size();
        u16(type);
        u16(0);
    }
    void end() { qToLittleEndian(quint16(bytes.size() - m_start - 4), bytes.data() + m_start + 2); }
    qsizetype recordStart() const { return m_start; }
    int recordBody() const { return int(bytes.size() - m_start - 4); }

private:
    qsizetype m_start = 0;
};

bool fitsLatin1(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

void appendChars(Stream &s, QStringView text, bool wide)
{
    for (QChar c : text) {
        if (wide)
            s.u16(c.unicode());
        else
            s.u8(quint8(c.unicode()));
    }
}

// A name of a font or sheet: one-byte length, option byte, characters.
void appendShortString(Stream &s, QStringView text)
{
    const QStringView t = text.left(255);
    const bool wide = !fitsLatin1(t);
    s.u8(quint8(t.size()));
    s.u8(wide ? 1 : 0);
    appendChars(s, t, wide);
}

void writeFont(Stream &s, bool bold)
{
    s.begin(FONT);
    s.u16(200);    // 10 pt in twips
    s.u16(0);      // no italic, strike-out
    s.u16(0x7FFF); // automatic colour
    s.u16(bold ? 700 : 400);
    s.u16(0); // no super/subscript
    s.u8(0);  // no underline
    s.u8(0);  // family
    s.u8(0);  // character set
    s.u8(0);
    appendShortString(s, u"Arial");
    s.end();
}

void writeXf(Stream &s, quint16 font, bool style)
{
    s.begin(XF);
    s.u16(font);
    s.u16(0);                       // General number format
    s.u16(style ? 0xFFF5 : 0x0001); // style: locked, parent 0xFFF; cell: locked, parent style 0
    s.u8(0x20);                     // aligned to the bottom
    s.u8(0);
    s.u8(0);
    s.u8(style ? 0 : 0xF8); // a cell format states its own attributes
    s.u32(0);
    s.u32(0);
    s.u16(0x20C0); // pattern colours: automatic
    s.end();
}

class StringTable
{
public:
    quint32 indexOf(const QString &text)
    {
        ++m_total;
        auto it = m_index.constFind(text);
        if (it != m_index.constEnd())
            return *it;
        const quint32 index = quint32(m_strings.size());
        m_index.insert(text, index);
        m_strings.push_back(text);
        return index;
    }

    // SST and its CONTINUE records, then EXTSST with the position of every bucket's first string.
    void write(Stream &s) const
    {
        const int bucket = std::max(8, int((m_strings.size() + 127) / 128));
        std::vector<std::pair<quint32, quint16>> buckets;

        s.begin(SST);
        s.u32(m_total);
        s.u32(quint32(m_strings.size()));
        for (size_t i = 0; i < m_strings.size(); ++i) {
            const QStringView text = m_strings[i];
            const bool wide = !fitsLatin1(text);
            const int charSize = wide ? 2 : 1;
            // The header and the first character stay in one record.
            if (s.recordBody() + 3 + charSize > maxRecordBody) {
                s.end();
                s.begin(CONTINUE);
            }
            if (i % size_t(bucket) == 0)
                buckets.emplace_back(quint32(s.bytes.size()), quint16(s.bytes.size() - s.recordStart()));
            s.u16(quint16(text.size()));
            s.u8(wide ? 1 : 0);
            qsizetype done = 0;
            while (done < text.size()) {
                qsizetype room = (maxRecordBody - s.recordBody()) / charSize;
                if (room == 0) {
                    // A string split over records starts its CONTINUE with its option byte again.
                    s.end();
                    s.begin(CONTINUE);
                    s.u8(wide ? 1 : 0);
                    room = (maxRecordBody - s.recordBody()) / charSize;
                }
                const qsizetype n = std::min(room, text.size() - done);
                appendChars(s, text.mid(done, n), wide);
                done += n;
            }
        }
        s.end();

        s.begin(EXTSST);
        s.u16(quint16(bucket));
        for (const auto &[position, offset] : buckets) {
            s.u32(position);
            s.u16(offset);
            s.u16(0);
        }
        s.end();
    }

private:
    QHash<QString, quint32> m_index;
    std::vector<QString> m_strings;
    quint32 m_total = 0;
};

void writeBof(Stream &s, quint16 kind)
{
    s.begin(BOF);
    s.u16(0x0600); // BIFF8
    s.u16(kind);
    s.u16(0x0DBB); // build
    s.u16(0x07CC); // year
    s.u32(0);
    s.u32(0x06); // lowest version that can read the file
    s.end();
}

void writeRecord(Stream &s, quint16 type, std::initializer_list<quint16> words)
{
    s.begin(type);
    for (quint16 w : words)
        s.u16(w);
    s.end();
}

QByteArray workbookStream(const SheetContents &sheet)
{
    int columns = 0;
    for (const auto &row : sheet.rows)
        columns = std::max(columns, int(row.size()));
    columns = std::max<int>(columns, int(sheet.columnWidths.size()));

    StringTable strings;
    // The sheet's cells are written first into their own stream: the string table must be complete
    // before the globals end.
    Stream cells;
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        const quint16 xf = int(r) < sheet.boldRows ? xfBold : xfNormal;
        const auto &row = sheet.rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            const SheetCell &cell = row[c];
            if (cell.kind == SheetCell::Kind::Text) {
                cells.begin(LABELSST);
                cells.u16(quint16(r));
                cells.u16(quint16(c));
                cells.u16(xf);
                cells.u32(strings.indexOf(cell.text.left(maxCellChars)));
                cells.end();
            } else if (cell.kind == SheetCell::Kind::Number) {
                cells.begin(NUMBER);
                cells.u16(quint16(r));
                cells.u16(quint16(c));
                cells.u16(xf);
                cells.f64(cell.number);
                cells.end();
            }
        }
    }

    Stream s;
    writeBof(s, 0x0005);
    writeRecord(s, CODEPAGE, {1200}); // UTF-16
    writeRecord(s, WINDOW1, {0, 0, 0x3A00, 0x2000, 0x0038, 0, 0, 1, 0x0258});
    // Four fonts, as readers count on font 4 being absent; font 1 is the bold one.
    writeFont(s, false);
    writeFont(s, true);
    writeFont(s, false);
    writeFont(s, false);
    for (int i = 0; i < 15; ++i)
        writeXf(s, 0, true);
    writeXf(s, 0, false);
    writeXf(s, 1, false);
    s.begin(STYLE);
    s.u16(0x8000); // built-in style of format 0
    s.u8(0);       // Normal
    s.u8(0xFF);
    s.end();

    s.begin(BOUNDSHEET);
    const qsizetype sheetPositionAt = s.bytes.size();
    s.u32(0); // filled in below
    s.u8(0);  // visible
    s.u8(0);  // worksheet
    appendShortString(s, sheet.name.isEmpty() ? u"Sheet1"_s : sheet.name);
    s.end();
    strings.write(s);
    writeRecord(s, EOF_, {});

    qToLittleEndian(quint32(s.bytes.size()), s.bytes.data() + sheetPositionAt);
    writeBof(s, 0x0010);
    s.begin(DIMENSIONS);
    s.u32(0);
    s.u32(quint32(sheet.rows.size()));
    s.u16(0);
    s.u16(quint16(columns));
    s.u16(0);
    s.end();
    writeRecord(s, WINDOW2, {0x06B6, 0, 0, 64, 0, 0, 0, 0, 0});
    for (size_t c = 0; c < sheet.columnWidths.size(); ++c) {
        const double chars = sheet.columnWidths[c];
        if (chars <= 0)
            continue;
        const quint16 width = quint16(std::min(255.0, chars) * 256);
        writeRecord(s, COLINFO, {quint16(c), quint16(c), width, xfNormal, 0, 0});
    }
    s.bytes.append(cells.bytes);
    writeRecord(s, EOF_, {});
    return s.bytes;
}

} // namespace

bool writeXls(const SheetContents &sheet, const QString &path, QString *error)
{
    if (sheet.rows.size() > size_t(xlsMaxRows)) {
        *error = u"Excel 97-2003 工作表最多只能保存 %1 行，请导出为 .xlsx 文件。"_s.arg(xlsMaxRows);
        return false;
    }
    for (const auto &row : sheet.rows) {
        if (row.size() > size_t(xlsMaxColumns)) {
            *error = u"Excel 97-2003 工作表最多只能保存 %1 列，请导出为 .xlsx 文件。"_s.arg(xlsMaxColumns);
            return false;
        }
    }
    const QByteArray file = compoundFileWithStream(u"Workbook"_s, workbookStream(sheet));
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit()) {
        *error = u"无法写入文件 %1：%2"_s.arg(path, out.errorString());
        return false;
    }
    return true;
}

} // namespace spreadsheet
