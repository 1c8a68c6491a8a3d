// A direct JSON writer into a QByteArray: no document tree, no intermediate strings. Text is written
// as UTF-8 with quote, backslash and control characters escaped. Internal to wx_common.
#pragma once

#include "currency.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

namespace json {

class Writer
{
public:
    // Appends to `out`; the bytes are final once finish() has run (or the writer is destroyed).
    explicit Writer(QByteArray &out);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    void finish();

    void raw(char c)
    {
        reserve(1);
        m_data[m_size++] = c;
    }
    void raw(QByteArrayView text);
    void string(QStringView text);
    // `utf8` must be valid UTF-8 (packet text is, by construction).
    void stringUtf8(QByteArrayView utf8);
    void stringBase64(QByteArrayView bytes);
    void integer(qint64 value);
    // Shortest round-trip form; NaN and infinities, which JSON cannot carry, are written as null.
    void number(double value);
    void boolean(bool value) { raw(value ? QByteArrayView("true") : QByteArrayView("false")); }
    void null() { raw(QByteArrayView("null")); }
    void currency(Currency value);

    // Bytes written so far.
    qsizetype size() const { return m_size; }
    // Makes room for `extra` more bytes at once, so that a writer that can foretell its output
    // does not grow (and copy) its buffer step by step.
    void reserve(qsizetype extra)
    {
        if (m_size + extra > m_capacity) {
            grow(extra);
        }
    }

private:
    void grow(qsizetype extra);

    QByteArray &m_out;
    char *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
};

} // namespace json
