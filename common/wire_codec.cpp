// Calls, replies and error bodies as JSON, checked against the method catalogue.
#include "wire_codec.h"

#include "date_time_text.h"
#include "json_reader.h"
#include "json_writer.h"
#include "number_text.h"
#include "packet_json.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;
using catalogue::Kind;

namespace wire {

namespace {

// Top-level object, its array, then a packet's members, rows and cells.
constexpr int packetDepth = 2;

// Picks the branch at compile time from the alternative held. The last else stands for
// VariantValue, the one alternative not named above it; a further alternative added to WireValue
// would land there and fail to compile at std::get_if, so it needs its own branch.
void writeValue(json::Writer &w, const WireValue &value)
{
    std::visit(
        [&w](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>) {
                w.string(v);
            } else if constexpr (std::is_same_v<T, qint32>) {
                w.integer(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                w.boolean(v);
            } else if constexpr (std::is_same_v<T, Currency>) {
                w.currency(v);
            } else if constexpr (std::is_same_v<T, QDateTime>) {
                char buffer[date_time_text::maxLength];
                const int length = date_time_text::fromDateTime(v, buffer);
                // A negative length becomes an empty string, which readValue decodes to a default
                // QDateTime.
                w.stringUtf8(QByteArrayView(buffer, length < 0 ? 0 : length));
            } else {
                if (const auto *packet = std::get_if<DataPacket>(&v)) {
                    packet_json::write(w, *packet);
                } else if (const auto *bytes = std::get_if<Bytes>(&v)) {
                    // The key "bytes" is what readVariant tests to tell this object from a data
                    // packet.
                    w.raw("{\"bytes\":");
                    w.stringBase64(bytes->data);
                    w.raw('}');
                } else {
                    w.null();
                }
            }
        },
        value);
}

// Tells the three forms apart without looking ahead: null, then an object whose first key decides.
// On failure the value is left as it was and the fault stays in the reader.
bool readVariant(json::Reader &r, VariantValue &value)
{
    if (r.consumeNull()) {
        value = std::monostate();
        return true;
    }
    if (!r.expect('{')) {
        return false;
    }
    QByteArray scratch;
    QByteArrayView key;
    if (r.consume('}')) {
        return r.fail(u"An empty object is neither a data packet nor bytes"_s);
    }
    if (!r.readString(key, scratch) || !r.expect(':')) {
        return false;
    }
    if (key == "bytes") {
        // The key is no longer needed once it has matched, so its scratch buffer can serve the
        // text too.
        QByteArrayView text;
        if (!r.readString(text, scratch)) {
            return false;
        }
        std::optional<QByteArray> bytes = packet_json::fromBase64(text);
        if (!bytes) {
            return r.fail(u"\"bytes\" is not base64"_s);
        }
        // "bytes" must be the object's only member: {"bytes":"AA==","x":1} fails here at the
        // comma.
        if (!r.expect('}')) {
            return false;
        }
        value = Bytes{std::move(*bytes)};
        return true;
    }
    DataPacket packet;
    // The reader has already moved past the first key, so it is handed over for readMembers to go
    // on from there.
    if (!packet_json::readMembers(r, key, packet, packetDepth)) {
        return false;
    }
    value = std::move(packet);
    return true;
}

// Looks into plain text and into the String and Memo cells of a packet. Bytes values, other kinds
// and packet columns of other types report false, since a zero byte is ordinary content in binary
// data.
bool carriesNul(const WireValue &value)
{
    if (const QString *text = std::get_if<QString>(&value)) {
        return text->contains(QChar(u'\0'));
    }
    const VariantValue *variant = std::get_if<VariantValue>(&value);
    // When the value is not a variant, both pointers are null and the column loop is skipped.
    if (const DataPacket *packet = variant ? std::get_if<DataPacket>(variant) : nullptr) {
        for (int column = 0; column < packet->fieldCount(); ++column) {
            const FieldType type = packet->fields().at(column).type;
            if (type != FieldType::String && type != FieldType::Memo) {
                continue;
            }
            for (int row = 0; row < packet->rowCount(); ++row) {
                if (!packet->isNull(row, column) && packet->utf8(row, column).contains('\0')) {
                    return true;
                }
            }
        }
    }
    return false;
}

// One value of the given kind; nullopt with the fault left in the reader.
std::optional<WireValue> readValue(json::Reader &r, Kind kind)
{
    // The text is only a view, so each case turns it into an owned value before these locals go
    // away.
    QByteArray scratch;
    QByteArrayView text;
    switch (kind) {
    case Kind::Text:
        if (!r.readString(text, scratch)) {
            return std::nullopt;
        }
        return WireValue(QString::fromUtf8(text));
    case Kind::Integer: {
        bool isInteger = false;
        if (!r.readNumber(text, isInteger)) {
            return std::nullopt;
        }
        // Parsed as 64 bits first, so that 2147483648 is refused by the range test instead of
        // wrapping to -2147483648. A number the reader does not flag as an integer becomes nullopt
        // and takes the same error.
        const std::optional<qint64> value = isInteger ? number_text::parseInteger(text) : std::nullopt;
        if (!value || *value < std::numeric_limits<qint32>::min() || *value > std::numeric_limits<qint32>::max()) {
            r.fail(u"%1 is not a 32-bit integer"_s.arg(QString::fromLatin1(text)));
            return std::nullopt;
        }
        return WireValue(qint32(*value));
    }
    case Kind::Boolean: {
        bool value = false;
        if (!r.readBoolean(value)) {
            return std::nullopt;
        }
        return WireValue(value);
    }
    case Kind::Currency: {
        if (!r.readString(text, scratch)) {
            return std::nullopt;
        }
        const std::optional<Currency> value = Currency::parseAscii(text);
        if (!value) {
            r.fail(u"\"%1\" is not an amount with at most four decimals"_s.arg(QString::fromUtf8(text)));
            return std::nullopt;
        }
        return WireValue(*value);
    }
    case Kind::DateTime: {
        if (!r.readString(text, scratch)) {
            return std::nullopt;
        }
        // An empty string is the wire form of "no date" and gives an invalid QDateTime, the
        // default of this kind. Any other text must parse to a valid one.
        if (text.isEmpty()) {
            return WireValue(QDateTime());
        }
        const QDateTime value = date_time_text::toDateTime(text);
        if (!value.isValid()) {
            r.fail(u"\"%1\" is not a date and time (yyyy-mm-dd hh:mm:ss)"_s.arg(QString::fromUtf8(text)));
            return std::nullopt;
        }
        return WireValue(value);
    }
    case Kind::Variant: {
        VariantValue value;
        if (!readVariant(r, value)) {
            return std::nullopt;
        }
        return WireValue(std::move(value));
    }
    }
    // Reached only by a kind that none of the cases covers.
    return std::nullopt;
}

// What one slot of a value list must hold. The description for error texts is written only when a
// value fails, so that a call that decodes allocates nothing for it.
struct ExpectedValue
{
    Kind kind;
    int ordinal = -1;           // the parameter's ordinal, or -1 for the result
    // Borrowed from the catalogue's method, not copied, so the method must outlive the slot. It
    // stays null for the result, whose description never reads it.
    const char *name = nullptr; // the parameter's name

    QString description() const
    {
        return ordinal < 0 ? u"the result"_s : u"parameter %1 (%2)"_s.arg(ordinal).arg(QString::fromLatin1(name));
    }
};

// Reads {"<member>":[v...]} with one value per slot. Error texts start with the method's name.
std::optional<std::vector<WireValue>> readValueList(QByteArrayView body, QByteArrayView member, const char *methodName,
                                                    const std::vector<ExpectedValue> &expected, QString *error)
{
    // The number of values read so far doubles as the index of the next slot, so each value is
    // decoded by the kind its position demands. The first fault ends the reading, and no partial
    // list is returned.
    json::Reader r(body);
    std::vector<WireValue> values;
    values.reserve(expected.size());
    // Returns nullopt so that each failure can be a single return statement. The caller may pass a
    // null error when it does not want the text.
    const auto failWith = [&](const QString &text) {
        if (error) {
            *error = QString::fromLatin1(methodName) + u": "_s + text;
        }
        return std::nullopt;
    };
    QByteArray scratch;
    QByteArrayView key;
    if (!r.expect('{') || !r.readString(key, scratch) || !r.expect(':')) {
        return failWith(r.error());
    }
    if (key != member) {
        return failWith(
            u"expected the member \"%1\" but found \"%2\""_s.arg(QString::fromLatin1(member), QString::fromUtf8(key)));
    }
    if (!r.expect('[')) {
        return failWith(r.error());
    }
    // Takes the closing bracket of an empty list at once, because the loop below expects at least
    // one value. After a comma another value is required: with one slot, [1,] fails as having too
    // many values.
    if (!r.consume(']')) {
        do {
            // Must come before the indexing below, which would run past the end of the slots on a
            // surplus value. It also keeps an overlong list from growing the vector.
            if (values.size() == expected.size()) {
                return failWith(u"more than the %1 values expected"_s.arg(expected.size()));
            }
            const ExpectedValue &want = expected[values.size()];
            std::optional<WireValue> value = readValue(r, want.kind);
            if (!value) {
                return failWith(u"%1 must be %2: %3"_s.arg(
                    want.description(), QString::fromLatin1(catalogue::kindName(want.kind)), r.error()));
            }
            values.push_back(std::move(*value));
        } while (r.consume(','));
        if (!r.expect(']')) {
            return failWith(r.error());
        }
    }
    // Catches lists that are too short, the empty one included: [] for a method with two
    // parameters gives "expected 2 values, got 0".
    if (values.size() != expected.size()) {
        return failWith(u"expected %1 values, got %2"_s.arg(expected.size()).arg(values.size()));
    }
    if (!r.expect('}') || !r.atEnd()) {
        // Data left after the body need not be a fault of the reader's own, so its text is used
        // only if it has failed.
        return failWith(r.failed() ? r.error() : u"unexpected data after the body"_s);
    }
    return values;
}

// Writes the values and then, if given, one more from *last, which saves a reply from copying its
// result into the list. The member name goes out unescaped, so it must be plain text such as the
// two literals passed here.
QByteArray encodeList(QByteArrayView member, const std::vector<WireValue> &values, const WireValue *last)
{
    QByteArray out;
    {
        // The inner block ends the writer before out is returned, so the buffer is complete by
        // then.
        json::Writer w(out);
        w.raw("{\"");
        w.raw(member);
        w.raw("\":[");
        bool first = true;
        for (const WireValue &value : values) {
            if (!first) {
                w.raw(',');
            }
            first = false;
            writeValue(w, value);
        }
        if (last) {
            // With no values before it the last one needs no comma: a method without var
            // parameters yields {"result":[r]}.
            if (!first) {
                w.raw(',');
            }
            writeValue(w, *last);
        }
        w.raw("]}");
    }
    return out;
}

} // namespace

QByteArray encodePacket(const DataPacket &packet)
{
    QByteArray out;
    {
        json::Writer w(out);
        packet_json::write(w, packet);
    }
    return out;
}

std::optional<DataPacket> decodePacket(QByteArrayView body, QString *error)
{
    json::Reader r(body);
    QByteArray scratch;
    QByteArrayView key;
    DataPacket packet;
    // The chain stops at the first step that fails, and the reader keeps that fault for the error
    // text below.
    if (r.expect('{') && r.readString(key, scratch) && r.expect(':') && packet_json::readMembers(r, key, packet, 1)) {
        if (r.atEnd()) {
            return packet;
        }
        // Stored in the reader so that the exit below reports trailing data in the same way as a
        // syntax fault.
        r.fail(u"Unexpected data after the data packet"_s);
    }
    if (error) {
        *error = u"Invalid data packet: %1"_s.arg(r.error());
    }
    return std::nullopt;
}

// Writes the values as they come. Their count and kinds are matched against the catalogue when
// decodeCall reads the body.
QByteArray encodeCall(const catalogue::Method &method, const std::vector<WireValue> &parameters)
{
    return encodeList("_parameters", parameters, nullptr);
}

std::optional<std::vector<WireValue>> decodeCall(const catalogue::Method &method, QByteArrayView body, QString *error)
{
    // One slot per parameter in catalogue order, so values[i] belongs to method.parameters[i]. The
    // NUL check below relies on this.
    std::vector<ExpectedValue> expected;
    expected.reserve(method.parameters.size());
    for (size_t i = 0; i < method.parameters.size(); ++i) {
        expected.push_back(ExpectedValue{method.parameters[i].kind, int(i), method.parameters[i].name});
    }
    std::optional<std::vector<WireValue>> values = readValueList(body, "_parameters", method.name, expected, error);
    if (!values) {
        return std::nullopt;
    }
    // No text column of either backend keeps a NUL character (PostgreSQL refuses it, SQLite cuts the
    // text there for most readers): a call carrying one is malformed, not a database failure.
    for (size_t i = 0; i < values->size(); ++i) {
        // The incoming result text is the caller's previous message, which the server drops.
        const bool resultText = QLatin1StringView(method.parameters[i].name) == "Result_Str"_L1;
        if (!resultText && carriesNul((*values)[i])) {
            if (error) {
                *error = u"%1: parameter %2 (%3) contains a NUL character"_s.arg(QString::fromLatin1(method.name))
                             .arg(i)
                             .arg(QString::fromLatin1(method.parameters[i].name));
            }
            return std::nullopt;
        }
    }
    return values;
}

// With var parameters v0 and v1 and the result r the body is {"result":[v0,v1,r]}, the order
// decodeReply expects.
QByteArray encodeReply(const catalogue::Method &method, const std::vector<WireValue> &varValues,
                       const WireValue &result)
{
    return encodeList("result", varValues, &result);
}

// Builds the slots from the var parameters alone and adds one for the result, then splits the
// decoded list again.
std::optional<Reply> decodeReply(const catalogue::Method &method, QByteArrayView body, QString *error)
{
    std::vector<ExpectedValue> expected;
    for (size_t i = 0; i < method.parameters.size(); ++i) {
        if (method.parameters[i].direction == catalogue::Direction::Var) {
            // The ordinal is the parameter's place in the method, not in the reply. If only
            // parameter 1 is var, its value comes first in the list but errors still call it
            // parameter 1.
            expected.push_back(ExpectedValue{method.parameters[i].kind, int(i), method.parameters[i].name});
        }
    }
    // Keeps the default ordinal of -1, which makes errors say "the result". This slot also
    // guarantees that a decoded list is not empty, so back() below is valid.
    expected.push_back(ExpectedValue{method.result});
    std::optional<std::vector<WireValue>> values = readValueList(body, "result", method.name, expected, error);
    if (!values) {
        return std::nullopt;
    }
    Reply reply;
    // The result is moved out before pop_back destroys its element; what remains is exactly the
    // var values.
    reply.result = std::move(values->back());
    values->pop_back();
    reply.varValues = std::move(*values);
    return reply;
}

QByteArray encodeError(const QString &text)
{
    QByteArray out;
    {
        json::Writer w(out);
        w.raw("{\"error\":");
        w.string(text);
        w.raw('}');
    }
    return out;
}

// Has no failure of its own: a body that strays from the expected form at some step, such as a
// plain "Bad Gateway" or an error object followed by more data, is returned whole.
QString decodeError(QByteArrayView body)
{
    json::Reader r(body);
    QByteArray scratch;
    QByteArrayView key;
    QByteArrayView text;
    if (r.expect('{') && r.readString(key, scratch) && key == "error" && r.expect(':')) {
        QByteArray textScratch;
        if (r.readString(text, textScratch) && r.expect('}') && r.atEnd()) {
            return QString::fromUtf8(text);
        }
    }
    return QString::fromUtf8(body);
}

} // namespace wire
