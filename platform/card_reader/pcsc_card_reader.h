// The counter's card reader over PC/SC: any contact or contactless reader with a PC/SC driver, through
// the pcscd service of this machine. Each read opens its own connection and closes it again, and
// never waits for a card: a read without a card on a reader fails at once with "请将卡放在读卡器上".
#pragma once

#include "card_reader.h"

namespace platform::card_reader {

class PcscCardReader final : public CardReader
{
public:
    // The number in the user area of the 4442 card on the first reader holding a card.
    QString Read_4442(QString *error) override;
    // The UID of the M1 card on the first reader holding a card.
    QString Read_M1(QString *error) override;
};

// What a failed PC/SC call means for the operator ("读卡服务未启动", "没有可用的读卡器", ...).
QString pcscFailureText(long code);

} // namespace platform::card_reader
