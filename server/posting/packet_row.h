// Reads the cells of one row of a data packet into typed values, once, at the edge. A field that
// is missing where it is needed, a number that is not one, a date that is not a date or a text
// longer than its column throws BadParameters naming the field (the dispatcher answers 400).
#pragma once

#include <QDateTime>
#include <currency.h>
#include <data_packet.h>

namespace posting {

enum class Need { Required, Optional };

class PacketRow
{
public:
    PacketRow(const DataPacket &packet, int row) : m_packet(packet), m_row(row) {}
    // The row of a packet that must hold exactly one; `what` names the packet in the refusal.
    static PacketRow onlyRow(const DataPacket &packet, QStringView what);

    bool has(QStringView field) const { return m_packet.fieldIndex(field) >= 0; }
    // Trimmed; '' for NULL or a missing optional field. `width` 0 means no limit.
    QString text(QStringView field, int width, Need need = Need::Optional) const;
    // A Float or number cell; NULL reads as 0. Not finite, or text that is not a number, is refused.
    double number(QStringView field, Need need = Need::Optional) const;
    // A quantity as it will be stored: number() rounded to four decimals, so that checks such as
    // "more than 0" see what the ledger will hold.
    double quantity(QStringView field, Need need = Need::Optional) const;
    // A Currency or Float cell at four decimals (Currency::fromDouble for a Float).
    Currency money(QStringView field, Need need = Need::Optional) const;
    qint64 integer(QStringView field, Need need = Need::Optional) const;
    // A Boolean cell, or a number other than 0; NULL or a missing field reads as false.
    bool flag(QStringView field) const;
    // "yyyy-mm-dd", "yyyy-mm-dd hh:mm" or "yyyy-mm-dd hh:mm:ss"; invalid for a missing optional field.
    QDateTime dateTime(QStringView field, Need need = Need::Optional) const;

private:
    // The column of `field`, or -1 for a missing optional one.
    int column(QStringView field, Need need) const;
    [[noreturn]] void refuse(QStringView field, const QString &why) const;

    const DataPacket &m_packet;
    int m_row;
};

} // namespace posting
