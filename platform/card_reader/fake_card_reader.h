// A card reader for tests: hands back the numbers it was given and counts the reads of each kind.
#pragma once

#include "card_reader.h"

namespace platform::card_reader {

class FakeCardReader final : public CardReader
{
public:
    QString number4442; // what Read_4442 returns; empty means no card
    QString numberM1;   // what Read_M1 returns
    QString errorText = QStringLiteral("no card");
    int reads4442 = 0;
    int readsM1 = 0;

    QString Read_4442(QString *error) override { return answer(number4442, reads4442, error); }
    QString Read_M1(QString *error) override { return answer(numberM1, readsM1, error); }

private:
    QString answer(const QString &number, int &count, QString *error)
    {
        ++count;
        if (number.isEmpty() && error) {
            *error = errorText;
        }
        return number;
    }
};

} // namespace platform::card_reader
