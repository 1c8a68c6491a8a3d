/*
 * Drives the card reading helper with settings files written on the spot and a fake reader that
 * counts its reads, so no device is needed. An ini text goes to disk, its path goes to Read_IC
 * with the line edit and the reader, and the test then checks the returned flag, the field's text
 * and the read counters. The last test takes scramble keys from such a file instead. The edit and
 * the reader live as long as one test, so a loop over cases must reset them itself.
 */
#include "fake_card_reader.h"
#include "routines/U_Public_card.h"
#include "routines/ic_settings.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using platform::card_reader::FakeCardReader;

namespace {

class CardReading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no case goes on to write into a
        // folder that was never created.
        ASSERT_TRUE(dir.isValid());
        edit.setText(u"old"_s);
    }
    // A new file each time: QSettings may keep what it read from a file changed within the same second.
    QString writeIni(const QByteArray &text)
    {
        const QString path = dir.filePath(u"Sys_Setup_%1.ini"_s.arg(++files));
        QFile file(path);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns one. The file is flushed and closed when it goes out of
        // scope, before the caller reads it.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }

    QTemporaryDir dir;
    int files = 0;
    QLineEdit edit;
    FakeCardReader reader;
};

} // namespace

TEST_F(CardReading, readsTheCardTypeOfTheSettings)
{
    reader.number4442 = u"4442-0001"_s;
    reader.numberM1 = u"M1-0002"_s;
    const struct
    {
        QByteArray ini;
        bool read;
        QString text;
        // The counts show that only the chosen card type is tried, and that a refused case does
        // not touch the reader at all.
        int reads4442, readsM1;
    } cases[] = {
        {"[IC]\nICzt=1\nIClx=0\n", true, u"4442-0001"_s, 1, 0},
        {"[IC]\nICzt=1\nIClx=1\n", true, u"M1-0002"_s, 0, 1},
        {"[ic]\nICZT=1\niclx=1\n", true, u"M1-0002"_s, 0, 1}, // names match without case
        {"[IC]\nICzt=1\nIClx=2\n", false, u"old"_s, 0, 0},
        {"[IC]\nICzt=0\nIClx=1\n", false, u"old"_s, 0, 0},
        {"[IC]\nIClx=0\n", false, u"old"_s, 0, 0}, // off by default
        {"", false, u"old"_s, 0, 0},
    };
    for (const auto &c : cases) {
        edit.setText(u"old"_s);
        reader.reads4442 = reader.readsM1 = 0;
        const QString path = writeIni(c.ini);
        EXPECT_EQ(U_Public::Read_IC(&edit, path, reader), c.read) << c.ini.toStdString();
        EXPECT_EQ(edit.text(), c.text) << c.ini.toStdString();
        EXPECT_EQ(reader.reads4442, c.reads4442) << c.ini.toStdString();
        EXPECT_EQ(reader.readsM1, c.readsM1) << c.ini.toStdString();
    }
}

TEST_F(CardReading, selectsTheNumberReadAndKeepsTheFieldWhenNoCardIsThere)
{
    // The reader has no 4442 number yet, which the fake answers with "no card"; the old text must
    // survive that.
    const QString path = writeIni("[IC]\nICzt=1\nIClx=0\n");
    QString error;
    EXPECT_FALSE(U_Public::Read_IC(&edit, path, reader, &error));
    EXPECT_EQ(edit.text(), u"old"_s);
    EXPECT_EQ(error, u"no card"_s);

    reader.number4442 = u"88001234"_s;
    EXPECT_TRUE(U_Public::Read_IC(&edit, path, reader));
    EXPECT_EQ(edit.text(), u"88001234"_s);
    EXPECT_EQ(edit.selectedText(), u"88001234"_s);
}

TEST_F(CardReading, withoutAReaderSaysSo)
{
    const QString path = writeIni("[IC]\nICzt=1\nIClx=1\n");
    QString error;
    platform::card_reader::NoCardReader none;
    EXPECT_FALSE(U_Public::Read_IC(&edit, path, none, &error));
    EXPECT_EQ(error, platform::card_reader::noReaderText());
    EXPECT_FALSE(U_Public::Read_IC(&edit, path)); // the installed reader is none until one is set
    EXPECT_EQ(edit.text(), u"old"_s);
}

TEST_F(CardReading, scrambleKeysComeFromTheInstallationSettings)
{
    EXPECT_EQ(core::readScrambleKeys(dir.filePath(u"missing.ini"_s)).cardKey, core::ScrambleKeys().cardKey);
    const QString path = writeIni("[Install]\ncard_key=qwerty\n");
    const core::ScrambleKeys keys = core::readScrambleKeys(path);
    EXPECT_EQ(keys.cardKey, u"qwerty"_s);
    // A key the file does not name keeps its default, so reading card_key alone must leave
    // defaultKey as it was.
    EXPECT_EQ(keys.defaultKey, core::ScrambleKeys().defaultKey);
}
