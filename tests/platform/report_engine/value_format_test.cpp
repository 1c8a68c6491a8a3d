// Display formats and the exact arithmetic behind them.
#include "currency.h"
#include "report_engine/value_format.h"

#include <gtest/gtest.h>

using namespace platform::report_engine;
using namespace Qt::Literals::StringLiterals;

TEST(ValueFormat, formatsByTable)
{
    struct Case
    {
        QVariant value;
        QString format;
        QString expected;
    };
    const Case cases[] = {
        // general form: fewest decimals, text untouched (part codes keep their zeros)
        {12.5, u""_s, u"12.5"_s},
        {100.0, u""_s, u"100"_s},
        {0.0, u""_s, u"0"_s},
        {u"00012"_s, u""_s, u"00012"_s},
        {QVariant::fromValue(Currency::fromUnits(-30700)), u""_s, u"-3.07"_s},
        // fixed decimals round halves away from zero from the exact value, not the binary double
        {1.005, u"0.00"_s, u"1.01"_s},
        {24.695, u"0.00"_s, u"24.70"_s},
        {-2.5, u"0"_s, u"-3"_s},
        {-0.004, u"0.00"_s, u"0.00"_s},
        {u"10.005"_s, u"0.00"_s, u"10.01"_s},
        {1234567.891, u"#,##0.00"_s, u"1,234,567.89"_s},
        {2.5, u"0.##"_s, u"2.5"_s},
        {qint64(7), u"0.00"_s, u"7.00"_s},
        // text that is no number stays as it is under a number format
        {u"无"_s, u"0.00"_s, u"无"_s},
        // dates, also from the stored date text
        {u"2026-12-15 08:05:09"_s, u"yyyy-MM-dd"_s, u"2026-12-15"_s},
        {QDate(2026, 1, 2), u"yyyy年M月d日"_s, u"2026年1月2日"_s},
        {QVariant(), u"0.00"_s, u""_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatValue(c.value, c.format).toStdString(), c.expected.toStdString())
            << c.value.toString().toStdString() << " / " << c.format.toStdString();
}

TEST(ValueFormat, exactUnitsRefusesWhatIsNoNumber)
{
    EXPECT_EQ(exactUnits(u" -12.34567 "_s), -123457); // the fifth decimal rounds
    EXPECT_EQ(exactUnits(u"+.5"_s), 5000);
    for (const QString &bad : {u""_s, u"1e5"_s, u"12a"_s, u"."_s, u"1.2.3"_s, u"99999999999999999999"_s})
        EXPECT_FALSE(exactUnits(bad)) << bad.toStdString();
    EXPECT_FALSE(exactUnits(QVariant()));
    EXPECT_FALSE(exactUnits(QByteArray("12")));
}
