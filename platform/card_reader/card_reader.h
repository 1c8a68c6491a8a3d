// The counter's IC-card reader: reads the member's card number from a 4442 contact card or an M1
// contactless card. Nothing here shows a window; a failed read returns an empty number and says why.
#pragma once

#include <QString>
#include <memory>

namespace platform::card_reader {

class CardReader
{
public:
    virtual ~CardReader() = default;
    // The card number on a 4442 contact card; empty when no card was read, with *error (when given)
    // saying why.
    virtual QString Read_4442(QString *error) = 0;
    // The same for an M1 contactless card.
    virtual QString Read_M1(QString *error) = 0;
};

// The reader of a workstation without a supported reader: every read fails with "no reader".
class NoCardReader final : public CardReader
{
public:
    QString Read_4442(QString *error) override;
    QString Read_M1(QString *error) override;
};

// The text every read of NoCardReader reports.
QString noReaderText();

// The reader of this workstation: its PC/SC readers. The client installs it at start.
std::unique_ptr<CardReader> makeSystemReader();

// The reader that Read_IC uses; a NoCardReader until the program installs another.
CardReader &currentReader();
void setCurrentReader(std::unique_ptr<CardReader> reader);

} // namespace platform::card_reader
