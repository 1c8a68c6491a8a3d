// A walk over the records of the workbook stream: the globals give the date system, the number
// formats and the cell formats, and where the first sheet starts; the first sheet's FORMULA records
// carry their last result, a text result following in a STRING record.
#include "xls_formula_results.h"

#include "cell_text.h"

#include <QHash>
#include <QtEndian>
#include <cstring>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace spreadsheet {

namespace {

enum Record : quint16 {
    FORMULA = 0x0006,
    EOF_ = 0x000A,
    DATEMODE = 0x0022,
    CONTINUE = 0x003C,
    BOUNDSHEET = 0x0085,
    XF = 0x00E0,
    STRING = 0x0207,
    FORMAT = 0x041E,
};

// The result field of a FORMULA record holds a double unless its last two bytes are 0xFFFF; then
// its first byte says what it holds.
enum ResultKind : quint8 { TextResult = 0, BooleanResult = 1, ErrorResult = 2, EmptyResult = 3 };

struct RecordView
{
    quint16 type = 0;
    QByteArray body;
};

class Records
{
public:
    explicit Records(const QByteArray &stream, qsizetype from = 0) : m_stream(stream), m_at(from) {}

    std::optional<RecordView> next()
    {
        if (m_at < 0 || m_at + 4 > m_stream.size())
            return std::nullopt;
        RecordView r;
        r.type = qFromLittleEndian<quint16>(m_stream.constData() + m_at);
        const quint16 length = qFromLittleEndian<quint16>(m_stream.constData() + m_at + 2);
        if (m_at + 4 + length > m_stream.size())
            return std::nullopt;
        r.body = m_stream.mid(m_at + 4, length);
        m_at += 4 + length;
        return r;
    }

    // The type of the record next() returns, or 0 at the end.
    quint16 nextType() const
    {
        return m_at >= 0 && m_at + 4 <= m_stream.size() ? qFromLittleEndian<quint16>(m_stream.constData() + m_at) : 0;
    }

private:
    const QByteArray &m_stream;
    qsizetype m_at;
};

quint16 u16(const QByteArray &b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + at) : 0;
}

// A BIFF8 unicode string of `chars` characters starting at `at` with its option byte; a string
// cut by the end of its record goes on in the CONTINUE records `more`, each with an option byte
// of its own.
QString unicodeString(const QByteArray &body, qsizetype at, int chars, const std::vector<QByteArray> &more)
{
    QString text;
    QByteArray piece = body.mid(at);
    // Only the first piece carries the counts of formatting runs and phonetic bytes, which come
    // after the characters and are not read.
    qsizetype i = 1;
    if (!piece.isEmpty()) {
        i += (piece.at(0) & 0x08 ? 2 : 0) + (piece.at(0) & 0x04 ? 4 : 0);
    }
    size_t next = 0;
    while (text.size() < chars && !piece.isEmpty()) {
        const bool wide = piece.at(0) & 0x01;
        while (text.size() < chars && i + (wide ? 1 : 0) < piece.size()) {
            text +=
                wide ? QChar(qFromLittleEndian<quint16>(piece.constData() + i)) : QChar(char16_t(quint8(piece.at(i))));
            i += wide ? 2 : 1;
        }
        piece = next < more.size() ? more[next++] : QByteArray();
        i = 1;
    }
    return text;
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return u"#NULL!"_s;
    case 0x07:
        return u"#DIV/0!"_s;
    case 0x0F:
        return u"#VALUE!"_s;
    case 0x17:
        return u"#REF!"_s;
    case 0x1D:
        return u"#NAME?"_s;
    case 0x24:
        return u"#NUM!"_s;
    default:
        return u"#N/A"_s;
    }
}

struct Globals
{
    bool dateSystem1904 = false;
    std::vector<bool> dateFormats; // per cell format (XF index)
    qsizetype firstSheet = -1;
};

Globals readGlobals(const QByteArray &stream)
{
    Globals g;
    QHash<int, bool> customFormats; // format index → shows a date
    std::vector<int> formatOfXf;
    Records records(stream);
    for (std::optional<RecordView> r = records.next(); r && r->type != EOF_; r = records.next()) {
        const QByteArray &b = r->body;
        switch (r->type) {
        case DATEMODE:
            g.dateSystem1904 = u16(b, 0) != 0;
            break;
        case FORMAT:
            if (b.size() >= 5)
                customFormats.insert(u16(b, 0), isDateFormatCode(unicodeString(b, 4, u16(b, 2), {})));
            break;
        case XF:
            formatOfXf.push_back(u16(b, 2));
            break;
        case BOUNDSHEET:
            if (g.firstSheet < 0 && b.size() >= 4)
                g.firstSheet = qFromLittleEndian<quint32>(b.constData());
            break;
        default:
            break;
        }
    }
    for (int format : formatOfXf)
        g.dateFormats.push_back(customFormats.contains(format) ? customFormats.value(format)
                                                               : isBuiltInDateFormat(format));
    return g;
}

} // namespace

std::vector<FormulaResult> xlsFormulaResults(const QByteArray &workbook)
{
    std::vector<FormulaResult> results;
    const Globals g = readGlobals(workbook);
    if (g.firstSheet <= 0)
        return results;
    Records records(workbook, g.firstSheet);
    std::optional<FormulaResult> awaitingText;
    for (std::optional<RecordView> r = records.next(); r && r->type != EOF_; r = records.next()) {
        const QByteArray &b = r->body;
        if (r->type == STRING && awaitingText && b.size() >= 3) {
            std::vector<QByteArray> more;
            while (records.nextType() == CONTINUE)
                more.push_back(records.next()->body);
            awaitingText->text = unicodeString(b, 2, u16(b, 0), more);
            results.push_back(*awaitingText);
            awaitingText.reset();
            continue;
        }
        awaitingText.reset();
        if (r->type != FORMULA || b.size() < 14)
            continue;
        FormulaResult cell{u16(b, 0) + 1, u16(b, 2) + 1, {}};
        const int xf = u16(b, 4);
        if (u16(b, 12) != 0xFFFF) {
            const quint64 bits = qFromLittleEndian<quint64>(b.constData() + 6);
            double value = 0;
            std::memcpy(&value, &bits, sizeof value);
            const bool showsDate = xf < int(g.dateFormats.size()) && g.dateFormats[size_t(xf)];
            cell.text = showsDate ? serialDateText(value, g.dateSystem1904) : numberText(value);
            results.push_back(cell);
            continue;
        }
        switch (quint8(b.at(6))) {
        case TextResult:
            awaitingText = cell;
            break;
        case BooleanResult:
            cell.text = b.at(8) ? u"TRUE"_s : u"FALSE"_s;
            results.push_back(cell);
            break;
        case ErrorResult:
            cell.text = errorText(quint8(b.at(8)));
            results.push_back(cell);
            break;
        default:
            break;
        }
    }
    return results;
}

} // namespace spreadsheet
