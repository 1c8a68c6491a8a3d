/*
 * Turns the loosely typed cells of one packet row into strings, numbers, money, flags and dates,
 * and throws BadParameters for what does not fit. The readers look a field up through column(),
 * where a negative index means a missing optional field, and leave through refuse() when a value
 * is bad. quantity() and integer() build on number(), as money() and flag() do for cells not of
 * their own type, so its handling of empty, malformed and infinite input holds for them too.
 */
#include "packet_row.h"

#include "errors.h"
#include "stored_values.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

bool isTextField(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo || type == FieldType::DateTime;
}

} // namespace

PacketRow PacketRow::onlyRow(const DataPacket &packet, QStringView what)
{
    if (packet.rowCount() != 1) {
        throw BadParameters(u"%1应为一行，收到 %2 行"_s.arg(what).arg(packet.rowCount()));
    }
    return PacketRow(packet, 0);
}

// Required asks for the column, not for a value: a NULL cell passes here. Callers must test for -1
// before they index the row with the result.
int PacketRow::column(QStringView field, Need need) const
{
    const int c = m_packet.fieldIndex(field);
    if (c < 0 && need == Need::Required) {
        throw BadParameters(u"数据包缺少字段 %1"_s.arg(field));
    }
    return c;
}

void PacketRow::refuse(QStringView field, const QString &why) const
{
    throw BadParameters(u"字段 %1（第 %2 行）%3"_s.arg(field).arg(m_row + 1).arg(why));
}

QString PacketRow::text(QStringView field, int width, Need need) const
{
    const int c = column(field, need);
    if (c < 0) {
        return {};
    }
    // Trimmed before it is measured, so padding causes no refusal: with width 3, " abc " passes
    // and "abcd" does not.
    const QString value = m_packet.text(m_row, c).trimmed();
    if (width > 0 && value.size() > width) {
        refuse(field, u"超过 %1 个字符"_s.arg(width));
    }
    return value;
}

double PacketRow::number(QStringView field, Need need) const
{
    const int c = column(field, need);
    if (c < 0 || m_packet.isNull(m_row, c)) {
        return 0;
    }
    double value = 0;
    if (isTextField(m_packet.fields().at(c).type)) {
        const QString text = m_packet.text(m_row, c).trimmed();
        if (text.isEmpty()) {
            return 0;
        }
        bool ok = false;
        value = text.toDouble(&ok);
        if (!ok) {
            refuse(field, u"不是数字：%1"_s.arg(text));
        }
    } else {
        value = m_packet.number(m_row, c);
    }
    if (!std::isfinite(value)) {
        refuse(field, u"不是有限的数字"_s);
    }
    return value;
}

double PacketRow::quantity(QStringView field, Need need) const
{
    return storedQuantity(number(field, need));
}

Currency PacketRow::money(QStringView field, Need need) const
{
    const int c = column(field, need);
    if (c < 0 || m_packet.isNull(m_row, c)) {
        return {};
    }
    if (m_packet.fields().at(c).type == FieldType::Currency) {
        return m_packet.currency(m_row, c);
    }
    const std::optional<Currency> value = Currency::fromDouble(number(field, need));
    if (!value) {
        refuse(field, u"超出金额范围"_s);
    }
    return *value;
}

qint64 PacketRow::integer(QStringView field, Need need) const
{
    const double value = number(field, need);
    // 2.5 is refused, and so is anything beyond 2147483647 in either direction, before the cast.
    if (value != std::floor(value) || std::fabs(value) > 2147483647.0) {
        refuse(field, u"不是整数"_s);
    }
    return qint64(value);
}

bool PacketRow::flag(QStringView field) const
{
    const int c = column(field, Need::Optional);
    if (c < 0 || m_packet.isNull(m_row, c)) {
        return false;
    }
    if (m_packet.fields().at(c).type == FieldType::Boolean) {
        return m_packet.boolean(m_row, c);
    }
    return number(field) != 0;
}

QDateTime PacketRow::dateTime(QStringView field, Need need) const
{
    const QString value = text(field, 0, need);
    if (value.isEmpty()) {
        // Unlike in number(), an empty cell of a required field is refused.
        if (need == Need::Required) {
            refuse(field, u"为空"_s);
        }
        return {};
    }
    // Each format must match the whole text; a bare day gives midnight.
    for (const QString format : {u"yyyy-MM-dd HH:mm:ss"_s, u"yyyy-MM-dd HH:mm"_s, u"yyyy-MM-dd"_s}) {
        const QDateTime parsed = QDateTime::fromString(value, format);
        if (parsed.isValid()) {
            return parsed;
        }
    }
    refuse(field, u"不是日期：%1"_s.arg(value));
}

} // namespace posting
