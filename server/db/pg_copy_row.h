// One row of PostgreSQL's COPY text format, as COPY ... TO STDOUT sends it: fields split at tabs,
// the row ended by a newline, a NULL written as \N, and backslash escapes for the characters that
// would break the layout (\t \n \r \\ and the others of the format: \b \f \v, octal \ooo, hex \xhh,
// any other escaped character standing for itself).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace db {

class PgCopyRow
{
public:
    // Reads the row in `data` (its newline included or not); false when it does not hold exactly
    // `columns` fields.
    bool parse(QByteArrayView data, int columns);
    bool isNull(int i) const { return m_fields[i].length < 0; }
    // The unescaped value of field i; valid until the next parse.
    QByteArrayView value(int i) const
    {
        return QByteArrayView(m_text.constData() + m_fields[i].offset, m_fields[i].length);
    }

private:
    struct Field
    {
        qsizetype offset;
        qsizetype length; // -1 for NULL
    };
    QByteArray m_text;
    std::vector<Field> m_fields;
};

} // namespace db
