// The amount fields' key filter: what typing character by character leaves in the field.
#include "finance/amount_key_filter.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Types `keys` into an empty field, one at a time, dropping the refused ones; "\b" erases.
QString typed(const QString &keys)
{
    QString field;
    for (const QChar key : keys) {
        if (!finance::amountKeyAccepted(field, false, key)) {
            continue;
        }
        if (key == finance::backspaceKey) {
            field.chop(1);
        } else if (key != finance::enterKey) {
            field += key;
        }
    }
    return field;
}

TEST(AmountKeyFilter, typingKeepsOnlyAWellFormedAmount)
{
    struct Case
    {
        QString keys;
        QString field;
    };
    const Case cases[] = {
        {u"-12.5"_s, u"-12.5"_s},  // a negative amount into an empty field
        {u"12.3.4"_s, u"12.34"_s}, // a second "." is refused
        {u"1.234"_s, u"1.23"_s},   // a third decimal is refused
        {u".5"_s, u"5"_s},         // "." is refused in an empty field
        {u"12-3"_s, u"123"_s},     // "-" only at the start
        {u"1a2 b,3"_s, u"123"_s},  // anything but digits, "." and "-" is refused
        {u"1.23\b4"_s, u"1.24"_s}, // Backspace is always taken, and frees the second decimal
        {u"1.2\r3"_s, u"1.23"_s},  // Enter moves on and leaves the field as it is
        {u"--5"_s, u"-5"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(typed(c.keys), c.field) << c.keys.toStdString();
    }
}

TEST(AmountKeyFilter, selectedTextLetsTheKeyReplaceIt)
{
    struct Case
    {
        QString text;
        bool selected;
        QChar key;
        bool accepted;
    };
    const Case cases[] = {
        {u"12.34"_s, true, u'5', true},  {u"12.34"_s, false, u'5', false}, {u"12"_s, true, u'-', true},
        {u"12"_s, false, u'-', false},   {u"12.34"_s, false, u'\b', true}, {u"12.3"_s, true, u'.', false},
        {u"12.34"_s, true, u'x', false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(finance::amountKeyAccepted(c.text, c.selected, c.key), c.accepted)
            << c.text.toStdString() << " selected " << c.selected << " key " << QString(c.key).toStdString();
    }
}

} // namespace
