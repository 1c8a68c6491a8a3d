// The JSON text of the archive requests. The archive compares bodies as bytes, so the writer is
// fixed: every value is a string, an object or an array; members leave in ascending ordinal order
// of their names whatever order they were set in; the body is plain ASCII ("/" as "\/", everything
// outside 32..127 as "\u" with four lower-case hex digits, characters beyond the first plane as
// their two surrogate halves).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <map>
#include <memory>
#include <variant>

namespace archive_upload {

class JsonValue;
using JsonObject = std::map<QString, JsonValue>; // QString's operator< is the ordinal order of UTF-16 units
using JsonArray = QList<JsonValue>;

class JsonValue
{
public:
    JsonValue(const QString &text) : m_value(text) {}
    JsonValue(JsonObject object) : m_value(std::make_shared<JsonObject>(std::move(object))) {}
    JsonValue(JsonArray array) : m_value(std::make_shared<JsonArray>(std::move(array))) {}

    const QString *text() const { return std::get_if<QString>(&m_value); }
    const JsonObject *object() const;
    const JsonArray *array() const;

private:
    std::variant<QString, std::shared_ptr<JsonObject>, std::shared_ptr<JsonArray>> m_value;
};

enum class JsonLayout {
    Compact,  // one line, no spaces
    Indented, // LF between members and elements, two spaces per level, "name": value
};

// The quoted, escaped form of one string.
QByteArray jsonString(const QString &text);
QByteArray writeJson(const JsonValue &value, JsonLayout layout);

} // namespace archive_upload
