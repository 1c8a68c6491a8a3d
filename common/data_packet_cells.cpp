// DataPacket's typed cell reads and writes. Each converts between the caller's kind and the field's
// type the way a client dataset's fields do; a value the field cannot take throws PacketError with
// a text that names the field, and leaves the cell as it was.
#include "data_packet.h"
#include "data_packet_storage.h"
#include "date_time_text.h"
#include "number_text.h"
#include "utf8_text.h"

#include <bit>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Kept as 64-bit constants so that storeInteger compares the full value before it is narrowed.
constexpr qint64 int32Min = std::numeric_limits<qint32>::min();
constexpr qint64 int32Max = std::numeric_limits<qint32>::max();
// The largest whole amount a Currency holds.
constexpr qint64 currencyWholeMax = std::numeric_limits<qint64>::max() / Currency::unitsPerOne;
// Doubles at or beyond 2^63 do not fit an int64.
constexpr double int64Bound = 9223372036854775808.0;

// An empty text counts as blank too. Numeric reads turn blank text into zero, and writeUtf8 turns
// it into NULL for fields that do not hold text.
bool isBlankText(QByteArrayView text)
{
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            return false;
        }
    }
    return true;
}

// Accepts the listed words in any case and with blanks around them; other texts, "2" among them,
// give nullopt. Empty text is false, which is how an empty String cell reads. A blank written to a
// Boolean field becomes NULL in writeUtf8 before it gets here.
std::optional<bool> booleanFromText(QByteArrayView text)
{
    const QByteArray lower = text.trimmed().toByteArray().toLower();
    if (lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "1") {
        return true;
    }
    if (lower.isEmpty() || lower == "false" || lower == "f" || lower == "no" || lower == "n" || lower == "0") {
        return false;
    }
    return std::nullopt;
}

// An integral value of a text: "12" and "12.0" are 12, "12.5" is not integral.
std::optional<qint64> integralFromText(QByteArrayView text)
{
    // The exact parse has to come first: 9007199254740993 taken through a double would turn into
    // 9007199254740992.
    if (const std::optional<qint64> value = number_text::parseInteger(text)) {
        return value;
    }
    const std::optional<double> number = number_text::parseDouble(text);
    // The bound is tested before the cast, because converting a double outside the int64 range is
    // undefined. NaN fails the comparison with its own truncation and is refused as well.
    if (number && std::trunc(*number) == *number && std::abs(*number) < int64Bound) {
        return qint64(*number);
    }
    return std::nullopt;
}

std::optional<Currency> currencyFromText(QByteArrayView text)
{
    // The exact decimal parse keeps large amounts out of double. It refuses more than four
    // decimals, so "1.23456" goes on to the second parse and is rounded to 1.2346.
    if (const std::optional<Currency> value = Currency::parseAscii(text)) {
        return value;
    }
    const std::optional<double> number = number_text::parseDouble(text);
    return number ? Currency::fromDouble(*number) : std::nullopt;
}

// These are the words writeBoolean stores in a text field, and booleanFromText reads them back
// regardless of case.
QString booleanText(bool value)
{
    return value ? u"True"_s : u"False"_s;
}

} // namespace

// --- helpers shared by reads and writes

namespace {

// Marked noreturn, as are the three helpers after it, so a switch branch may end in the call
// without a return or break.
[[noreturn]] void throwNotNumber(const FieldDef &def, QByteArrayView text)
{
    throw PacketError(u"'%1' is not a valid number for field '%2'"_s.arg(QString::fromUtf8(text), def.name));
}

// Used by the writes, when the field's type has no conversion from the given kind at all;
// throwCannotRead is its counterpart for reads.
[[noreturn]] void throwWrongKind(const FieldDef &def, QStringView what)
{
    throw PacketError(u"Field '%1' (%2) cannot hold %3"_s.arg(def.name, fieldTypeName(def.type), what));
}

[[noreturn]] void throwCannotRead(const FieldDef &def, QStringView what)
{
    throw PacketError(u"Field '%1' (%2) cannot be read as %3"_s.arg(def.name, fieldTypeName(def.type), what));
}

// Takes the value as text because callers arrive with integers, doubles and dates.
[[noreturn]] void throwOutOfRange(const FieldDef &def, const QString &value)
{
    throw PacketError(u"%1 is out of range for field '%2' (%3)"_s.arg(value, def.name, fieldTypeName(def.type)));
}

} // namespace

// Is const and yet returns a column that can be changed: constness of the packet does not extend
// through the pointer to Data. That lets reads and writes share one check, after which the row may
// index the column's vectors directly.
PacketColumn &DataPacket::checkedColumn(int row, int column) const
{
    if (column < 0 || column >= int(d->columns.size()) || row < 0 || row >= d->rows) {
        throw PacketError(u"Cell (row %1, field %2) is out of range"_s.arg(row).arg(column));
    }
    return d->columns[size_t(column)];
}

// --- reads

bool DataPacket::isNull(int row, int column) const
{
    PacketColumn &cell = checkedColumn(row, column);
    return cell.isNull(row);
}

void DataPacket::setNull(int row, int column)
{
    PacketColumn &cell = checkedColumn(row, column);
    cell.setNull(row);
}

QByteArrayView DataPacket::utf8(int row, int column) const
{
    PacketColumn &cell = checkedColumn(row, column);
    // An empty view stands for NULL, for an empty text and for a numeric field alike; a caller
    // that must tell them apart asks isNull() or the field's type.
    if (cell.isNull(row) || !storesBytes(cell.def.type)) {
        return QByteArrayView();
    }
    return cell.cellBytes(row);
}

QString DataPacket::text(int row, int column) const
{
    PacketColumn &cell = checkedColumn(row, column);
    if (cell.isNull(row)) {
        return QString();
    }
    // A column that stores bytes has an empty numbers vector, so its element must not be touched;
    // 0 is a filler that the byte cases below do not use.
    const qint64 n = storesBytes(cell.def.type) ? 0 : cell.numbers[size_t(row)];
    switch (cell.def.type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::DateTime:
    case FieldType::Blob:
        return QString::fromUtf8(cell.cellBytes(row));
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::number(n);
    case FieldType::Boolean:
        return booleanText(n != 0);
    case FieldType::Float:
        return number_text::displayText(std::bit_cast<double>(n));
    case FieldType::Currency:
        // The wire form has no trailing zeros: 125000 units read as "12.5".
        return Currency::fromUnits(n).toWire();
    }
    return QString();
}

// Fractions are rounded, halves away from zero, whether they come from a Currency, a Float or a
// text. NULL and blank text give 0.
qint64 DataPacket::integer(int row, int column) const
{
    PacketColumn &cell = checkedColumn(row, column);
    const FieldDef &def = cell.def;
    if (cell.isNull(row)) {
        return 0;
    }
    switch (cell.def.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        return cell.numbers[size_t(row)];
    case FieldType::Currency:
        // Rounding first leaves a multiple of unitsPerOne, so the division is exact: 12.5 is
        // 125000 units, becomes 130000 and gives 13. Dividing directly would cut it to 12.
        return Currency::fromUnits(cell.numbers[size_t(row)]).rounded(0).units() / Currency::unitsPerOne;
    case FieldType::Float: {
        const double value = std::round(std::bit_cast<double>(cell.numbers[size_t(row)]));
        // Written as a negated "less than" so that NaN, for which comparisons are false, is
        // refused together with infinities and values too large for the cast below.
        if (!(std::abs(value) < int64Bound)) {
            throwOutOfRange(def, number_text::displayText(value));
        }
        return qint64(value);
    }
    case FieldType::String:
    case FieldType::Memo: {
        const QByteArrayView bytes = cell.cellBytes(row);
        if (isBlankText(bytes)) {
            return 0;
        }
        // Every whole number is a number too, so the exact integer parse comes first and the
        // parse as double only serves texts with a fraction or exponent.
        if (const std::optional<qint64> exact = number_text::parseInteger(bytes)) {
            return *exact;
        }
        if (const std::optional<double> value = number_text::parseDouble(bytes)) {
            // "12.5" reads as 13 here, whereas writing that text to an Integer field is refused by
            // integralFromText. A number outside the int64 range falls through to the error.
            if (std::abs(std::round(*value)) < int64Bound) {
                return qint64(std::round(*value));
            }
        }
        throwNotNumber(def, bytes);
    }
    case FieldType::DateTime:
    case FieldType::Blob:
        break;
    }
    throwCannotRead(def, u"an integer");
}

double DataPacket::number(int row, int column) const
{
    PacketColumn &cell = checkedColumn(row, column);
    const FieldDef &def = cell.def;
    if (cell.isNull(row)) {
        return 0;
    }
    switch (cell.def.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        // Whole numbers beyond 2^53 come back as the nearest double, so integer() is the read to
        // use where each digit counts.
        return double(cell.numbers[size_t(row)]);
    case FieldType::Float:
        return std::bit_cast<double>(cell.numbers[size_t(row)]);
    case FieldType::Currency:
        return Currency::fromUnits(cell.numbers[size_t(row)]).toDouble();
    case FieldType::String:
    case FieldType::Memo: {
        const QByteArrayView bytes = cell.cellBytes(row);
        // Blank text reads as 0, just as NULL does, and is not treated as a malformed number.
        if (isBlankText(bytes)) {
            return 0;
        }
        if (const std::optional<double> value = number_text::parseDouble(bytes)) {
            return *value;
        }
        throwNotNumber(def, bytes);
    }
    case FieldType::DateTime:
    case FieldType::Blob:
        break;
    }
    throwCannotRead(def, u"a number");
}

Currency DataPacket::currency(int row, int column) const
{
    PacketColumn &cell = checkedColumn(row, column);
    const FieldDef &def = cell.def;
    if (cell.isNull(row)) {
        return Currency();
    }
    const qint64 n = storesBytes(cell.def.type) ? 0 : cell.numbers[size_t(row)];
    switch (cell.def.type) {
    case FieldType::Currency:
        return Currency::fromUnits(n);
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        // Scaling multiplies by 10000, so the range is tested beforehand: the largest whole amount
        // is 922337203685477, and one more would overflow int64.
        if (n > currencyWholeMax || n < -currencyWholeMax) {
            throwOutOfRange(def, QString::number(n));
        }
        return Currency::fromInteger(n);
    case FieldType::Float: {
        const double value = std::bit_cast<double>(n);
        // fromDouble gives nothing for NaN, infinities and amounts outside the range, and those
        // cases end in the error below.
        if (const std::optional<Currency> amount = Currency::fromDouble(value)) {
            return *amount;
        }
        throwOutOfRange(def, number_text::displayText(value));
    }
    case FieldType::String:
    case FieldType::Memo: {
        const QByteArrayView bytes = cell.cellBytes(row);
        if (isBlankText(bytes)) {
            return Currency();
        }
        // Text takes the exact route where it can, so "0.1" in a String field gives exactly 1000
        // units.
        if (const std::optional<Currency> amount = currencyFromText(bytes)) {
            return *amount;
        }
        throwNotNumber(def, bytes);
    }
    case FieldType::DateTime:
    case FieldType::Blob:
        break;
    }
    throwCannotRead(def, u"an amount");
}

bool DataPacket::boolean(int row, int column) const
{
    PacketColumn &cell = checkedColumn(row, column);
    const FieldDef &def = cell.def;
    if (cell.isNull(row)) {
        return false;
    }
    switch (cell.def.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
    case FieldType::Currency:
        // Works on the stored number, so any amount other than zero is true, even the smallest one
        // of 0.0001.
        return cell.numbers[size_t(row)] != 0;
    case FieldType::Float:
        // Compared as a double and not by its bits, since -0.0 has a bit set and would otherwise
        // read as true.
        return std::bit_cast<double>(cell.numbers[size_t(row)]) != 0;
    case FieldType::String:
    case FieldType::Memo:
        // Text is stricter than numbers: an Integer cell holding 2 reads as true, the text "2"
        // throws.
        if (const std::optional<bool> value = booleanFromText(cell.cellBytes(row))) {
            return *value;
        }
        throw PacketError(
            u"'%1' is not a valid boolean for field '%2'"_s.arg(QString::fromUtf8(cell.cellBytes(row)), def.name));
    case FieldType::DateTime:
    case FieldType::Blob:
        break;
    }
    throwCannotRead(def, u"a boolean");
}

QByteArray DataPacket::bytes(int row, int column) const
{
    PacketColumn &cell = checkedColumn(row, column);
    if (cell.isNull(row)) {
        return QByteArray();
    }
    if (storesBytes(cell.def.type)) {
        return cell.cellBytes(row).toByteArray();
    }
    // Numeric cells give their text form, the same as text() returns, and not the bytes of the
    // stored number.
    return text(row, column).toUtf8();
}

QDateTime DataPacket::dateTime(int row, int column) const
{
    PacketColumn &cell = checkedColumn(row, column);
    // Numeric and Blob fields give an invalid date-time, unlike the other typed reads, which throw
    // for a type they cannot convert.
    if (cell.isNull(row) || !storesBytes(cell.def.type) || cell.def.type == FieldType::Blob) {
        return QDateTime();
    }
    return date_time_text::toDateTime(cell.cellBytes(row));
}

QVariant DataPacket::value(int row, int column) const
{
    PacketColumn &cell = checkedColumn(row, column);
    if (cell.isNull(row)) {
        return QVariant();
    }
    const qint64 n = storesBytes(cell.def.type) ? 0 : cell.numbers[size_t(row)];
    switch (cell.def.type) {
    case FieldType::String:
    case FieldType::Memo:
        return QString::fromUtf8(cell.cellBytes(row));
    case FieldType::Integer:
        // The typed writes keep an Integer cell within 32 bits through storeInteger, so narrowing
        // loses nothing that was written that way.
        return int(n);
    case FieldType::LargeInt:
        return n;
    case FieldType::Boolean:
        return n != 0;
    case FieldType::Float:
        return std::bit_cast<double>(n);
    case FieldType::Currency:
        // Currency is a custom type, so it has to be wrapped with fromValue; setValue recognises
        // it again by its type id.
        return QVariant::fromValue(Currency::fromUnits(n));
    case FieldType::DateTime:
        return date_time_text::toDateTime(cell.cellBytes(row));
    case FieldType::Blob:
        return cell.cellBytes(row).toByteArray();
    }
    return QVariant();
}

// --- writes

namespace {

// The size is checked before anything is stored, so a text that is too long leaves the cell as it
// was. The error counts code points and not bytes: "Zoë" is 3 characters in 4 bytes.
void storeText(PacketColumn &cell, const FieldDef &def, int row, QByteArrayView utf8)
{
    if (exceedsStringSize(def, utf8)) {
        throw PacketError(
            u"The value is too long for field '%1' (at most %2 characters, got %3)"_s.arg(def.name).arg(def.size).arg(
                codePointCount(utf8)));
    }
    cell.storeBytes(row, utf8, def.name);
}

void storeInteger(PacketColumn &cell, const FieldDef &def, int row, qint64 value)
{
    // LargeInt takes the whole qint64 range, while an Integer field refuses 2147483648, one above
    // its maximum. Writers that convert to whole numbers come through here so that the limit
    // applies to them too.
    if (cell.def.type == FieldType::Integer && (value < int32Min || value > int32Max)) {
        throwOutOfRange(def, QString::number(value));
    }
    cell.storeNumber(row, value);
}

// The typed writes into one column's cell; DataPacket's and PacketFiller's both come here.

void writeUtf8(PacketColumn &cell, int row, QByteArrayView utf8)
{
    const FieldDef &def = cell.def;
    // The fields that keep the text as given are dealt with first, because an empty or blank text
    // is a proper value for them and must not reach the NULL rule below.
    switch (cell.def.type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Blob:
        storeText(cell, def, row, utf8);
        return;
    default:
        break;
    }
    if (isBlankText(utf8)) {
        cell.setNull(row);
        return;
    }
    switch (cell.def.type) {
    case FieldType::DateTime: {
        char canonical[date_time_text::maxLength];
        // Each accepted spelling is stored in one canonical form. compareCells compares DateTime
        // cells as bytes, and that puts them in order of time because year, month and day come
        // first, at fixed width.
        const int length = date_time_text::canonical(utf8, canonical);
        // A negative length means the text was not understood. The throw comes before storeBytes,
        // so the old value remains.
        if (length < 0) {
            throw PacketError(
                u"'%1' is not a valid date and time for field '%2'"_s.arg(QString::fromUtf8(utf8), def.name));
        }
        cell.storeBytes(row, QByteArrayView(canonical, length), def.name);
        return;
    }
    case FieldType::Integer:
    case FieldType::LargeInt:
        // "12.0" is stored as 12 and "12.5" is refused, whereas writeNumber would round 12.5 to
        // 13. The range of an Integer field is still checked in storeInteger.
        if (const std::optional<qint64> value = integralFromText(utf8)) {
            storeInteger(cell, def, row, *value);
            return;
        }
        throw PacketError(u"'%1' is not a valid integer for field '%2'"_s.arg(QString::fromUtf8(utf8), def.name));
    case FieldType::Float:
        if (const std::optional<double> value = number_text::parseDouble(utf8)) {
            cell.storeNumber(row, std::bit_cast<qint64>(*value));
            return;
        }
        throwNotNumber(def, utf8);
    case FieldType::Currency:
        if (const std::optional<Currency> value = currencyFromText(utf8)) {
            // The cell holds ten-thousandths, so "12.5" is stored as 125000.
            cell.storeNumber(row, value->units());
            return;
        }
        throwNotNumber(def, utf8);
    case FieldType::Boolean:
        if (const std::optional<bool> value = booleanFromText(utf8)) {
            cell.storeNumber(row, *value ? 1 : 0);
            return;
        }
        throw PacketError(u"'%1' is not a valid boolean for field '%2'"_s.arg(QString::fromUtf8(utf8), def.name));
    default:
        break;
    }
}

void writeInteger(PacketColumn &cell, int row, qint64 value)
{
    const FieldDef &def = cell.def;
    switch (cell.def.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        storeInteger(cell, def, row, value);
        return;
    case FieldType::Boolean:
        // Any value other than zero is stored as 1, which keeps a Boolean cell at 0 or 1.
        cell.storeNumber(row, value != 0);
        return;
    case FieldType::Float:
        // The number is converted to double first and then stored by its bits. Storing the integer
        // itself would later be read as an unrelated, mostly tiny, fraction.
        cell.storeNumber(row, std::bit_cast<qint64>(double(value)));
        return;
    case FieldType::Currency:
        // Guards the multiplication in fromInteger, which does not check for overflow itself.
        if (value > currencyWholeMax || value < -currencyWholeMax) {
            throwOutOfRange(def, QString::number(value));
        }
        cell.storeNumber(row, Currency::fromInteger(value).units());
        return;
    case FieldType::String:
    case FieldType::Memo:
        // The temporary byte array lives until the call returns, and storeBytes copies the digits
        // into the column's buffer before that.
        storeText(cell, def, row, QByteArray::number(value));
        return;
    case FieldType::DateTime:
    case FieldType::Blob:
        break;
    }
    throwWrongKind(def, u"an integer");
}

void writeNumber(PacketColumn &cell, int row, double value)
{
    const FieldDef &def = cell.def;
    // Checked ahead of the type, so NaN and infinities are refused even for text and Boolean
    // fields, which could otherwise take them in some form.
    if (!std::isfinite(value)) {
        throw PacketError(u"Field '%1' cannot hold %2: not a finite number"_s.arg(def.name).arg(value));
    }
    switch (cell.def.type) {
    case FieldType::Float:
        cell.storeNumber(row, std::bit_cast<qint64>(value));
        return;
    case FieldType::Integer:
    case FieldType::LargeInt: {
        // Halves are rounded away from zero: 2.5 is stored as 3 and -2.5 as -3. The bound is
        // tested on the rounded value, as that is what gets cast.
        const double whole = std::round(value);
        if (!(std::abs(whole) < int64Bound)) {
            throwOutOfRange(def, number_text::displayText(value));
        }
        storeInteger(cell, def, row, qint64(whole));
        return;
    }
    case FieldType::Boolean:
        // The value is not rounded first, so 0.4 is stored as true although an Integer field would
        // take it as 0.
        cell.storeNumber(row, value != 0);
        return;
    case FieldType::Currency:
        // The amount is rounded to four decimals by fromDouble; a value outside its range gives
        // nothing and ends in the error below.
        if (const std::optional<Currency> amount = Currency::fromDouble(value)) {
            cell.storeNumber(row, amount->units());
            return;
        }
        throwOutOfRange(def, number_text::displayText(value));
    case FieldType::String:
    case FieldType::Memo:
        // Uses the same formatting as text() does for a Float cell, so the number reads alike from
        // either kind of field.
        storeText(cell, def, row, number_text::displayText(value).toLatin1());
        return;
    case FieldType::DateTime:
    case FieldType::Blob:
        break;
    }
    throwWrongKind(def, u"a number");
}

void writeCurrency(PacketColumn &cell, int row, Currency value)
{
    const FieldDef &def = cell.def;
    switch (cell.def.type) {
    case FieldType::Currency:
        cell.storeNumber(row, value.units());
        return;
    case FieldType::Float:
        cell.storeNumber(row, std::bit_cast<qint64>(value.toDouble()));
        return;
    case FieldType::Integer:
    case FieldType::LargeInt: {
        // Rounding before the division gives whole units: 7.5 is stored as 8. The result still has
        // to pass storeInteger, so an amount of 3000000000 is refused by an Integer field.
        const Currency whole = value.rounded(0);
        storeInteger(cell, def, row, whole.units() / Currency::unitsPerOne);
        return;
    }
    case FieldType::Boolean:
        cell.storeNumber(row, !value.isZero());
        return;
    case FieldType::String:
    case FieldType::Memo: {
        // The buffer has the size writeWire demands. The returned length bounds the view, so no
        // terminating zero is needed.
        char buffer[Currency::wireMaxLength];
        storeText(cell, def, row, QByteArrayView(buffer, value.writeWire(buffer)));
        return;
    }
    case FieldType::DateTime:
    case FieldType::Blob:
        break;
    }
    throwWrongKind(def, u"an amount");
}

void writeBoolean(PacketColumn &cell, int row, bool value)
{
    const FieldDef &def = cell.def;
    switch (cell.def.type) {
    case FieldType::Boolean:
    case FieldType::Integer:
    case FieldType::LargeInt:
        cell.storeNumber(row, value ? 1 : 0);
        return;
    case FieldType::Float:
        // A Float cell needs the bits of 1.0; the integer 1 taken as bits would be a number next
        // to zero.
        cell.storeNumber(row, std::bit_cast<qint64>(value ? 1.0 : 0.0));
        return;
    case FieldType::Currency:
        // True is the amount 1, which is 10000 units.
        cell.storeNumber(row, value ? Currency::unitsPerOne : 0);
        return;
    case FieldType::String:
    case FieldType::Memo:
        // Goes through storeText, so the size of a String field applies to these words as well.
        storeText(cell, def, row, value ? QByteArrayView("True") : QByteArrayView("False"));
        return;
    case FieldType::DateTime:
    case FieldType::Blob:
        break;
    }
    throwWrongKind(def, u"a boolean");
}

void writeBytes(PacketColumn &cell, int row, QByteArrayView value)
{
    // Blobs bypass both the UTF-8 check and the blank rule: the bytes are kept exactly, and an
    // empty value is stored as an empty blob and not as NULL.
    if (cell.def.type == FieldType::Blob) {
        cell.storeBytes(row, value, cell.def.name);
        return;
    }
    // Anything but a blob holds text: bytes that are not UTF-8 are repaired on the way in.
    if (utf8_text::isValid(value)) {
        writeUtf8(cell, row, value);
    } else {
        // fromUtf8 puts the replacement character U+FFFD in place of malformed sequences, so the
        // text that is stored is valid UTF-8 but no longer byte for byte what came in.
        writeUtf8(cell, row, QString::fromUtf8(value).toUtf8());
    }
}

} // namespace

void DataPacket::setUtf8(int row, int column, QByteArrayView utf8)
{
    // checkedColumn throws for a bad row or column before the writer runs. The writers themselves
    // take the column as given and do not check the row.
    writeUtf8(checkedColumn(row, column), row, utf8);
}

void DataPacket::setText(int row, int column, const QString &value)
{
    // An empty or null QString becomes an empty text in a String or Memo field and NULL in a
    // numeric, Boolean or DateTime field.
    setUtf8(row, column, value.toUtf8());
}

void DataPacket::setInteger(int row, int column, qint64 value)
{
    writeInteger(checkedColumn(row, column), row, value);
}

void DataPacket::setNumber(int row, int column, double value)
{
    writeNumber(checkedColumn(row, column), row, value);
}

void DataPacket::setCurrency(int row, int column, Currency value)
{
    writeCurrency(checkedColumn(row, column), row, value);
}

void DataPacket::setBoolean(int row, int column, bool value)
{
    writeBoolean(checkedColumn(row, column), row, value);
}

void DataPacket::setBytes(int row, int column, const QByteArray &value)
{
    writeBytes(checkedColumn(row, column), row, value);
}

void DataPacket::setDateTime(int row, int column, const QDateTime &value)
{
    PacketColumn &cell = checkedColumn(row, column);
    const FieldDef &def = cell.def;
    // Tested before the field's type, so an invalid date-time sets a field of any type to NULL,
    // while a valid one is refused by numeric and Blob fields.
    if (!value.isValid()) {
        cell.setNull(row);
        return;
    }
    char buffer[date_time_text::maxLength];
    const int length = date_time_text::fromDateTime(value, buffer);
    // A negative length says the date-time cannot be written in the canonical form; nothing has
    // been stored at that point.
    if (length < 0) {
        throwOutOfRange(def, value.toString(Qt::ISODate));
    }
    switch (cell.def.type) {
    case FieldType::DateTime:
        cell.storeBytes(row, QByteArrayView(buffer, length), def.name);
        return;
    case FieldType::String:
    case FieldType::Memo:
        storeText(cell, def, row, QByteArrayView(buffer, length));
        return;
    default:
        break;
    }
    throwWrongKind(def, u"a date and time");
}

// Dispatches on the type the variant holds, not on the field's type; the typed write it calls then
// converts to the field and refuses what does not fit.
void DataPacket::setValue(int row, int column, const QVariant &value)
{
    if (!value.isValid() || value.metaType().id() == QMetaType::Nullptr) {
        setNull(row, column);
        return;
    }
    const int type = value.metaType().id();
    // The id of Currency is assigned when the type is registered at run time, so it cannot be a
    // case label in the switch below.
    if (type == qMetaTypeId<Currency>()) {
        setCurrency(row, column, value.value<Currency>());
        return;
    }
    switch (type) {
    case QMetaType::QString:
        setText(row, column, value.toString());
        return;
    case QMetaType::Bool:
        setBoolean(row, column, value.toBool());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        setInteger(row, column, value.toLongLong());
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong unsignedValue = value.toULongLong();
        // A value above the int64 maximum would turn negative in the cast, so it is refused.
        // Smaller unsigned values go the same way as signed ones.
        if (unsignedValue > qulonglong(std::numeric_limits<qint64>::max())) {
            throwOutOfRange(checkedColumn(row, column).def, QString::number(unsignedValue));
        }
        setInteger(row, column, qint64(unsignedValue));
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        setNumber(row, column, value.toDouble());
        return;
    case QMetaType::QByteArray:
        setBytes(row, column, value.toByteArray());
        return;
    case QMetaType::QDateTime:
        setDateTime(row, column, value.toDateTime());
        return;
    case QMetaType::QDate:
        // A date without a time is stored as midnight of that day.
        setDateTime(row, column, QDateTime(value.toDate(), QTime(0, 0)));
        return;
    default:
        break;
    }
    // Other types that Qt can turn into a string follow the rules for text, so the result must
    // still parse when the field is not a text field.
    if (value.canConvert<QString>()) {
        setText(row, column, value.toString());
        return;
    }
    throw PacketError(u"Field '%1' cannot hold a value of type %2"_s.arg(checkedColumn(row, column).def.name,
                                                                         QString::fromLatin1(value.typeName())));
}

// --- PacketFiller

PacketFiller::PacketFiller(DataPacket &packet) : m_packet(packet)
{
    m_columns.reserve(size_t(packet.fieldCount()));
    for (int c = 0; c < packet.fieldCount(); ++c) {
        // Holds pointers to the packet's own columns, which saves the lookup and range check per
        // cell. Appending rows leaves them valid, because that grows the vectors inside a column
        // and does not move the column. Removing a field or assigning to the packet breaks them
        // just as adding a field does.
        m_columns.push_back(&packet.columnStorage(c));
    }
}

int PacketFiller::appendRow()
{
    // Must be called before the first write, as m_row starts at -1. The index is remembered, so
    // rows inserted or removed in the packet by other means would make the next write hit a
    // different row.
    m_row = m_packet.appendRow();
    return m_row;
}

void PacketFiller::setText(int column, QByteArrayView bytes)
{
    // Neither column nor row is checked here: the column must be from 0 to the field count minus
    // 1. The same holds for the writes that follow, which share their conversions and errors with
    // DataPacket's own.
    writeBytes(*m_columns[size_t(column)], m_row, bytes);
}

void PacketFiller::setInteger(int column, qint64 value)
{
    writeInteger(*m_columns[size_t(column)], m_row, value);
}

void PacketFiller::setNumber(int column, double value)
{
    writeNumber(*m_columns[size_t(column)], m_row, value);
}

void PacketFiller::setCurrency(int column, Currency value)
{
    writeCurrency(*m_columns[size_t(column)], m_row, value);
}

void PacketFiller::setBoolean(int column, bool value)
{
    writeBoolean(*m_columns[size_t(column)], m_row, value);
}
