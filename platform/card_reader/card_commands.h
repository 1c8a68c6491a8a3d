// The commands the reader sends to a member card and the decoding of the card's answers into a card
// number. Pure byte work: nothing here talks to a reader, so every rule is testable on bytes alone.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::card_reader {

// A card number, or the text saying why the card gave none.
struct CardAnswer
{
    QString number;
    QString error;

    bool ok() const { return error.isEmpty(); }
    static CardAnswer success(const QString &number) { return {number, {}}; }
    static CardAnswer failure(const QString &why) { return {{}, why}; }
};

// Where a 4442 card keeps the member's card number: the user area after the 32 protected bytes.
constexpr quint8 memoryNumberAddress = 0x20;
constexpr quint8 memoryNumberLength = 32;

// GET DATA for the contactless card's UID.
QByteArray getUidCommand();
// Tells a contact reader that the card in it is a 4442-type memory card.
QByteArray selectMemoryCardCommand();
// Reads length bytes of a memory card's main memory from address.
QByteArray readMemoryCommand(quint8 address, quint8 length);

// An empty text when the answer ends in the status 90 00, otherwise why the command failed.
QString statusError(const QByteArray &answer);

// The M1 card number from the answer to getUidCommand(): a 4-byte UID as a ten-digit decimal of
// the bytes read little-endian, a 7- or 10-byte UID as upper-case hex.
CardAnswer numberFromUidAnswer(const QByteArray &answer);

// The 4442 card number from the answer to readMemoryCommand(memoryNumberAddress, ...): the bytes
// before the first 0x00 or 0xFF (blank memory), which must all be ASCII digits or letters.
CardAnswer numberFromMemoryAnswer(const QByteArray &answer);

// The texts a failed read reports.
QString noCardText();
QString noNumberText();

} // namespace platform::card_reader
