/*
 * Turns a tree of strings, objects and arrays into JSON bytes. writeJson starts an empty buffer at
 * depth 0 and write appends to it, calling itself one level deeper for each member or element.
 * Member names and text values both pass through jsonString, which keeps the output ASCII. The
 * layout changes only the white space between tokens.
 */
#include "archive_upload/archive_json.h"

namespace archive_upload {

namespace {

constexpr int indentWidth = 2;

void appendEscaped(QByteArray &out, char16_t c)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\u";
    out += hex[(c >> 12) & 0xf];
    out += hex[(c >> 8) & 0xf];
    out += hex[(c >> 4) & 0xf];
    out += hex[c & 0xf];
}

// Adds nothing in the compact layout, so write calls it without asking; indented, depth 2 gives LF
// and four spaces.
void newLine(QByteArray &out, JsonLayout layout, int depth)
{
    if (layout == JsonLayout::Indented) {
        out += '\n';
        out += QByteArray(depth * indentWidth, ' ');
    }
}

void write(QByteArray &out, const JsonValue &value, JsonLayout layout, int depth)
{
    if (const QString *text = value.text()) {
        out += jsonString(*text);
        return;
    }
    if (const JsonObject *object = value.object()) {
        out += '{';
        bool first = true;
        for (const auto &[name, member] : *object) {
            if (!first) {
                out += ',';
            }
            first = false;
            newLine(out, layout, depth + 1);
            out += jsonString(name);
            out += layout == JsonLayout::Indented ? ": " : ":";
            write(out, member, layout, depth + 1);
        }
        // An empty object stays {} in both layouts.
        if (!object->empty()) {
            newLine(out, layout, depth);
        }
        out += '}';
        return;
    }
    // Neither text nor object, so the value holds an array and the pointer is not null.
    const JsonArray &array = *value.array();
    out += '[';
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        newLine(out, layout, depth + 1);
        write(out, array[i], layout, depth + 1);
    }
    if (!array.isEmpty()) {
        newLine(out, layout, depth);
    }
    out += ']';
}

} // namespace

const JsonObject *JsonValue::object() const
{
    // get_if gives null for a value of another kind; write picks its branch by that.
    const auto *held = std::get_if<std::shared_ptr<JsonObject>>(&m_value);
    return held ? held->get() : nullptr;
}

const JsonArray *JsonValue::array() const
{
    const auto *held = std::get_if<std::shared_ptr<JsonArray>>(&m_value);
    return held ? held->get() : nullptr;
}

QByteArray jsonString(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        switch (c) {
        case u'\b':
            out += "\\b";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'/':
            out += "\\/";
            break;
        default:
            // 127 itself goes out unescaped.
            if (c < 32 || c > 127) {
                appendEscaped(out, c);
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
    return out;
}

QByteArray writeJson(const JsonValue &value, JsonLayout layout)
{
    QByteArray out;
    write(out, value, layout, 0);
    return out;
}

} // namespace archive_upload
