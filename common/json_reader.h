// A strict recursive-descent JSON reader over bytes, for input that nobody vouches for: every read
// checks the remaining length, strings must be valid UTF-8 with well-formed escapes (surrogate
// pairs included), nesting is limited, and the first fault stops the reader with a message that
// gives its byte offset. Internal to wx_common.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace json {

class Reader
{
public:
    // Deep enough for a packet inside a call (5 levels), small enough that hostile nesting costs nothing.
    static constexpr int maxDepth = 32;

    explicit Reader(QByteArrayView input) : m_begin(input.data()), m_p(input.data()), m_end(input.data() + input.size())
    {
    }

    bool failed() const { return !m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    // Records the first fault only; always returns false, for `return fail(...)`.
    bool fail(const QString &message);

    // The next byte after blanks, or 0 at the end of the input.
    char peek();
    // Consumes `c` (after blanks) or fails. The reads a packet's every cell makes are inline.
    bool expect(char c)
    {
        skipBlanks();
        if (m_p < m_end && *m_p == c && !failed()) {
            ++m_p;
            return true;
        }
        return expectFailed(c);
    }
    // Consumes `c` (after blanks) when it is next.
    bool consume(char c)
    {
        skipBlanks();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    // True when only blanks are left.
    bool atEnd();

    // A string: the view points into the input when the string has no escapes, otherwise into
    // `scratch`. Fails unless a string is next.
    bool readString(QByteArrayView &value, QByteArray &scratch);
    // A number token, checked against the JSON grammar. `isInteger` tells whether it has neither a
    // fraction nor an exponent.
    bool readNumber(QByteArrayView &token, bool &isInteger);
    bool readBoolean(bool &value);
    // Consumes null when it is next.
    bool consumeNull()
    {
        skipBlanks();
        if (m_end - m_p >= 4 && m_p[0] == 'n' && m_p[1] == 'u' && m_p[2] == 'l' && m_p[3] == 'l') {
            m_p += 4;
            return true;
        }
        return false;
    }
    // Skips one value of any kind, checking it.
    bool skipValue(int depth);

    // For a reader that must come back to a part of the input.
    const char *position() const { return m_p; }
    void setPosition(const char *p) { m_p = p; }
    qsizetype remaining() const { return m_end - m_p; }

private:
    void skipBlanks()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) {
            ++m_p;
        }
    }
    bool literal(QByteArrayView word);
    // expect's refusal: an earlier fault stands, or `c` is not next.
    bool expectFailed(char c);
    bool readEscapedTail(const char *start, QByteArray &scratch);

    const char *m_begin;
    const char *m_p;
    const char *m_end;
    QString m_error;
};

} // namespace json
