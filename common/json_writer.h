// A direct JSON writer into a QByteArray: no document tree, no intermediate strings. Text is written
// as UTF-8 with quote, backslash and control characters escaped. Internal to wx_common.
#pragma once

#include "currency.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <algorithm>

namespace json {

class Writer
{
public:
    // Appends to `out`; the bytes are final once finish() has run (or the writer is destroyed).
    explicit Writer(QByteArray &out);
    // Writes into the `capacity` bytes at `region`, a part of a buffer that something else owns and
    // keeps in place, and never past them: once a write would not fit, it and every later write go
    // to a scratch buffer of the writer's own and are lost (overflowed()). For the pieces of a text
    // written at once into one buffer.
    Writer(char *region, qsizetype capacity);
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
    // Whether a writer into a region ran out of it.
    bool overflowed() const { return m_overflowed; }
    // The output so far, until the writer next grows it.
    char *data() const { return m_data; }
    // Drops what was written after the first `size` bytes.
    void truncate(qsizetype size) { m_size = std::min(m_size, size); }
    // Makes the next `count` bytes part of the output and returns where they start, for a caller
    // that fills them itself (from other threads too) before this writer is used again.
    char *extend(qsizetype count)
    {
        reserve(count);
        char *start = m_data + m_size;
        m_size += count;
        return start;
    }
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

    QByteArray *m_out = nullptr; // null for a writer into a region
    QByteArray m_scratch;        // where an overflowed region writer's writes go
    char *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
    bool m_overflowed = false;
};

} // namespace json
