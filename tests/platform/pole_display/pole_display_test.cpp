// The pole display as the counter drives it: the command bytes, the device of a port number, and
// the bytes that reach a pseudo-terminal standing in for the serial port, with the failures that
// must not stop the checkout.
#include "pole_display/pole_commands.h"
#include "pole_display/pole_display.h"

#include <QElapsedTimer>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace pole_display;

namespace {

TEST(PoleCommands, amountsAreTheirShortestDecimalText)
{
    struct Case
    {
        double amount;
        QByteArray text;
    };
    const Case cases[] = {{12.50, "12.5"}, {100, "100"},       {0, "0"},
                          {-0.0, "0"},     {0.1 + 0.2, "0.3"}, {1234567.89, "1234567.89"},
                          {-3.07, "-3.07"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.constData());
        EXPECT_EQ(amountCommand(c.amount), QByteArray("\x1bQA") + c.text + '\r');
    }
    EXPECT_EQ(indicatorCommand(2), QByteArray("\x1bs2"));
    EXPECT_EQ(clearCommand(), QByteArray("\x0c"));
}

TEST(PoleCommands, aPortNumberNamesItsDeviceUnlessAPathIsSet)
{
    EXPECT_EQ(devicePath(1), u"/dev/ttyS0"_s);
    EXPECT_EQ(devicePath(3), u"/dev/ttyS2"_s);
    EXPECT_EQ(devicePath(2, u" /dev/ttyUSB0 "_s), u"/dev/ttyUSB0"_s);
    EXPECT_EQ(devicePath(0, u"/dev/ttyUSB0"_s), QString());
    EXPECT_EQ(devicePath(-1), QString());
}

// The master side of a pseudo-terminal in raw mode; the display writes to its slave device.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
            return;
        }
        m_slave = QString::fromLocal8Bit(ptsname(m_master));
        termios raw{};
        tcgetattr(m_master, &raw);
        cfmakeraw(&raw);
        tcsetattr(m_master, TCSANOW, &raw);
    }
    ~PseudoTerminal()
    {
        if (m_master >= 0) {
            close(m_master);
        }
    }
    QString slave() const { return m_slave; }
    // What arrives within a short time, until `expected` bytes are in.
    QByteArray read(qsizetype expected)
    {
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        while (got.size() < expected && timer.elapsed() < 2000) {
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
                char buffer[256];
                const ssize_t n = ::read(m_master, buffer, sizeof buffer);
                if (n > 0) {
                    got.append(buffer, n);
                }
            }
        }
        return got;
    }

private:
    int m_master = -1;
    QString m_slave;
};

TEST(PoleDisplay, theCheckoutsBytesReachThePortInOrder)
{
    PseudoTerminal pty;
    if (pty.slave().isEmpty()) {
        GTEST_SKIP() << "no pseudo-terminal";
    }
    {
        PoleDisplay display;
        ASSERT_TRUE(display.open(pty.slave()));
        EXPECT_EQ(pty.read(1), QByteArray("\x0c"));
        EXPECT_TRUE(display.showAmount(totalIndicator, 12.50));
        EXPECT_EQ(pty.read(11), QByteArray("\x1bs2\x1bQA12.5\r"));
        // The last line removed: the total shows 0.
        EXPECT_TRUE(display.showAmount(totalIndicator, 0));
        EXPECT_EQ(pty.read(8), QByteArray("\x1bs2\x1bQA0\r"));
        EXPECT_TRUE(display.clear());
        EXPECT_EQ(pty.read(1), QByteArray("\x0c"));
    }
    // Closed with the checkout: the slave can be opened again at once.
    PoleDisplay again;
    EXPECT_TRUE(again.open(pty.slave()));
}

TEST(PoleDisplay, aDisplayThatCannotBeOpenedIsIgnored)
{
    PoleDisplay display;
    EXPECT_FALSE(display.open(u"/dev/no-such-pole-display"_s));
    EXPECT_FALSE(display.isOpen());
    // Every later command fails quietly instead of stopping the caller.
    EXPECT_FALSE(display.showAmount(totalIndicator, 12.5));
    EXPECT_FALSE(display.clear());
}

} // namespace
