#include "pg_copy_row.h"

#include <hex_digit.h>

namespace db {

namespace {

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

} // namespace

bool PgCopyRow::parse(QByteArrayView data, int columns)
{
    if (data.endsWith('\n')) {
        data.chop(1);
    }
    m_text.resize(data.size()); // unescaping only shortens
    m_fields.clear();
    char *out = m_text.data();
    qsizetype written = 0;
    qsizetype fieldStart = 0;
    // Only a field that is "\N" as a whole is a NULL ("\\N" is the text \N).
    const auto endField = [&](qsizetype rawStart, qsizetype rawEnd) {
        const bool null = rawEnd - rawStart == 2 && data[rawStart] == '\\' && data[rawStart + 1] == 'N';
        m_fields.push_back({fieldStart, null ? -1 : written - fieldStart});
        fieldStart = written;
    };
    qsizetype rawStart = 0;
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c == '\t') {
            endField(rawStart, i);
            rawStart = i + 1;
            continue;
        }
        if (c != '\\' || i + 1 == n) {
            out[written++] = c;
            continue;
        }
        const char e = data[++i];
        switch (e) {
        case 'b':
            out[written++] = '\b';
            break;
        case 'f':
            out[written++] = '\f';
            break;
        case 'n':
            out[written++] = '\n';
            break;
        case 'r':
            out[written++] = '\r';
            break;
        case 't':
            out[written++] = '\t';
            break;
        case 'v':
            out[written++] = '\v';
            break;
        case 'x':
            if (i + 1 < n && hexDigitValue(data[i + 1]) >= 0) {
                int value = hexDigitValue(data[++i]);
                if (i + 1 < n && hexDigitValue(data[i + 1]) >= 0) {
                    value = value * 16 + hexDigitValue(data[++i]);
                }
                out[written++] = char(value);
            } else {
                out[written++] = 'x';
            }
            break;
        default:
            if (isOctal(e)) {
                int value = e - '0';
                for (int k = 0; k < 2 && i + 1 < n && isOctal(data[i + 1]); ++k) {
                    value = value * 8 + (data[++i] - '0');
                }
                out[written++] = char(value);
            } else {
                out[written++] = e;
            }
            break;
        }
    }
    endField(rawStart, n);
    return int(m_fields.size()) == columns;
}

} // namespace db
