// PcscCardReader against a real pcscd: a private daemon with the virtual reader driver, and cards
// of this test (virtual_card.h) put on and taken off its two slots. Skips itself where the daemon
// cannot run (not root, packages missing).
#include "card_commands.h"
#include "pcsc_card_reader.h"
#include "private_pcscd.h"
#include "routines/U_Public_card.h"
#include "virtual_card.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <winscard.h>

using namespace Qt::Literals::StringLiterals;
using namespace platform::card_reader;
using card_test::PrivatePcscd;
using card_test::VirtualCard;

QT_BEGIN_NAMESPACE
// Readable QString values in failure messages.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

constexpr int cardStateTimeoutMs = 10000; // the daemon looks at its slots a few times a second
constexpr int noWaitLimitMs = 1000;       // far above a status query, far below any wait for a card

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// How many of the daemon's readers hold a card, or -1 when it cannot be asked.
int readersWithCard()
{
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS) {
        return -1;
    }
    int count = -1;
    char names[1024];
    DWORD length = sizeof names;
    if (SCardListReaders(context, nullptr, names, &length) == SCARD_S_SUCCESS) {
        SCARD_READERSTATE states[8]{};
        DWORD n = 0;
        for (const char *name = names; *name && n < 8; name += strlen(name) + 1) {
            states[n].szReader = name;
            states[n++].dwCurrentState = SCARD_STATE_UNAWARE;
        }
        const LONG rv = SCardGetStatusChange(context, 0, states, n);
        if (rv == SCARD_S_SUCCESS || rv == SCARD_E_TIMEOUT) {
            count = 0;
            for (DWORD i = 0; i < n; ++i) {
                count += (states[i].dwEventState & SCARD_STATE_PRESENT) ? 1 : 0;
            }
        }
    }
    SCardReleaseContext(context);
    return count;
}

bool waitForReadersWithCard(int expected)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < cardStateTimeoutMs) {
        if (readersWithCard() == expected) {
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

struct Read
{
    QString number;
    QString error;
};

Read readM1()
{
    PcscCardReader reader;
    Read r;
    r.number = reader.Read_M1(&r.error);
    return r;
}

Read read4442()
{
    PcscCardReader reader;
    Read r;
    r.number = reader.Read_4442(&r.error);
    return r;
}

class PcscEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString why = PrivatePcscd::unavailableReason(); !why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
    }

    void startDaemon(bool withVirtualReader = true)
    {
        QString why;
        ASSERT_TRUE(m_daemon.start(withVirtualReader, &why)) << why.toStdString();
    }

    // Puts card on slot (0 or 1) and waits until the daemon sees it.
    void putOn(VirtualCard &card, int slot = 0, int cardsAfter = 1)
    {
        ASSERT_TRUE(card.insert(m_daemon.firstSlotPort() + slot)) << "the virtual reader does not listen";
        ASSERT_TRUE(waitForReadersWithCard(cardsAfter)) << m_daemon.log().toStdString();
    }

    void takeOff(VirtualCard &card, int cardsAfter = 0)
    {
        card.remove();
        ASSERT_TRUE(waitForReadersWithCard(cardsAfter)) << m_daemon.log().toStdString();
    }

    PrivatePcscd m_daemon;
};

// Needs no daemon, so it runs everywhere: none ever listens on this process's socket outside PcscEndToEnd.
TEST(PcscWithoutService, everyReadSaysSo)
{
    EXPECT_EQ(readM1().error, u"读卡服务未启动"_s);
    const Read r = read4442();
    EXPECT_TRUE(r.number.isEmpty());
    EXPECT_EQ(r.error, u"读卡服务未启动"_s);
}

TEST_F(PcscEndToEnd, withoutAReaderEveryReadSaysSo)
{
    startDaemon(false);
    EXPECT_EQ(readM1().error, noReaderText());
    EXPECT_EQ(read4442().error, noReaderText());
}

TEST_F(PcscEndToEnd, contactlessCardOnAndOffTheReader)
{
    startDaemon();
    ASSERT_TRUE(waitForReadersWithCard(0)) << m_daemon.log().toStdString();
    // Without a card the read fails at once instead of waiting for one (the counter's GUI waits on it).
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(readM1().error, noCardText());
    EXPECT_LT(timer.elapsed(), noWaitLimitMs);

    const auto card = VirtualCard::contactless(hex("DEADBEEF"));
    putOn(*card);
    const Read r = readM1();
    EXPECT_EQ(r.number, u"4022250974"_s);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(card->commands(), QList<QByteArray>{getUidCommand()});

    // A contactless card is no 4442 card: its refusal of the card-type selection is reported.
    const Read wrongKind = read4442();
    EXPECT_TRUE(wrongKind.number.isEmpty());
    EXPECT_EQ(wrongKind.error, u"读卡失败：卡片应答 6A 81"_s);

    takeOff(*card);
    const Read gone = readM1();
    EXPECT_TRUE(gone.number.isEmpty());
    EXPECT_EQ(gone.error, noCardText());

    // The next card on the same slot is read, not the previous one.
    const auto next = VirtualCard::contactless(hex("04A1B2C3D4E5F6"));
    putOn(*next);
    EXPECT_EQ(readM1().number, u"04A1B2C3D4E5F6"_s);
}

TEST_F(PcscEndToEnd, memoryCardNumberIsReadWithoutWriting)
{
    startDaemon();
    QByteArray memory(32, char(0xA5)); // the protected area, never part of the number
    memory += QByteArray("88001234");
    memory += QByteArray(8, '\0');
    const auto card = VirtualCard::memory4442(memory);
    putOn(*card);

    const Read r = read4442();
    EXPECT_EQ(r.number, u"88001234"_s);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // Exactly the selection and one read of the user area: no password check, no write.
    EXPECT_EQ(card->commands(), (QList<QByteArray>{selectMemoryCardCommand(), readMemoryCommand(0x20, 32)}));

    EXPECT_EQ(readM1().error, u"读卡失败：卡片应答 6A 81"_s);

    takeOff(*card);
    EXPECT_EQ(read4442().error, noCardText());
}

TEST_F(PcscEndToEnd, blankMemoryCardHasNoNumber)
{
    startDaemon();
    const auto card = VirtualCard::memory4442(QByteArray(32, char(0xA5)));
    putOn(*card);
    const Read r = read4442();
    EXPECT_TRUE(r.number.isEmpty());
    EXPECT_EQ(r.error, noNumberText());
}

TEST_F(PcscEndToEnd, cardOnTheSecondSlotIsFound)
{
    startDaemon();
    const auto card = VirtualCard::contactless(hex("01000000"));
    putOn(*card, 1);
    EXPECT_EQ(readM1().number, u"0000000001"_s);
}

// What F12 does on a member screen: the settings file says which card type, the program's installed
// reader reads it through the daemon, and the number lands selected in the search field.
TEST_F(PcscEndToEnd, counterReadPutsTheCardNumberIntoTheField)
{
    static int argc = 1;
    static char name[] = "card_reader_pcscd_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = QApplication::instance() ? nullptr : new QApplication(argc, argv); // never destroyed
    Q_UNUSED(app);
    setCurrentReader(makeSystemReader());

    startDaemon();
    const auto card = VirtualCard::contactless(hex("78563412"));
    putOn(*card);
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"Sys_Setup.ini"_s);
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[IC]\nICzt=true\nIClx=1\n");
    file.close();

    QLineEdit field;
    field.setText(u"old"_s);
    ASSERT_TRUE(U_Public::Read_IC(&field, ini));
    EXPECT_EQ(field.text(), u"0305419896"_s);
    EXPECT_EQ(field.selectedText(), field.text());

    takeOff(*card);
    EXPECT_FALSE(U_Public::Read_IC(&field, ini));
    EXPECT_EQ(field.text(), u"0305419896"_s); // a failed read leaves the field as it was
    setCurrentReader(nullptr);
}

class SocketFolderCleanup : public ::testing::Environment
{
public:
    void SetUp() override { PrivatePcscd::routeClientHere(); }
    void TearDown() override { PrivatePcscd::removeSocketFolder(); }
};

const auto *const cleanup = ::testing::AddGlobalTestEnvironment(new SocketFolderCleanup);

} // namespace
