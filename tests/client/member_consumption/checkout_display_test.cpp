// The checkout drives the customer pole display of [KX] COM_KX: a pseudo-terminal stands in for
// the serial port and reads the bytes back. Port 0 opens nothing; a display that cannot be opened
// leaves the checkout working.
#include "base/client_settings.h"
#include "checkout_fixture.h"
#include "lookups/U_Public_settings.h"
#include "member_money/TF_xjsf.h"
#include "pole_display/pole_display.h"

#include <QElapsedTimer>
#include <QLabel>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace member_consumption;

namespace {

// The master side of a pseudo-terminal in raw mode.
class PseudoTerminal
{
public:
    // If a step fails, the slave name stays empty, and the test takes that as the sign to skip
    // itself.
    PseudoTerminal()
    {
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process.
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
            return;
        }
        m_slave = QString::fromLocal8Bit(ptsname(m_master));
        termios raw{};
        tcgetattr(m_master, &raw);
        // Raw mode switches off echo, line buffering and output processing, so the bytes written
        // on the slave side arrive unchanged.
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
    // Waits until `expected` bytes have come or two seconds have passed. It may return fewer bytes
    // after the timeout, or more when a read brings extra ones, and either makes the caller's
    // comparison fail.
    QByteArray read(qsizetype expected)
    {
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        while (got.size() < expected && timer.elapsed() < 2000) {
            // Waiting in slices of 100 ms lets the loop check its deadline when nothing arrives.
            // POLLIN is tested as well, because poll also returns a positive number for a hang-up
            // or an error.
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
                char buffer[256];
                if (const ssize_t n = ::read(m_master, buffer, sizeof buffer); n > 0) {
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

class CheckoutDisplay : public CheckoutFixture
{
protected:
    // Read when the fixture is built, before a test body can change the setting, and put back in
    // TearDown.
    int m_decimals = U_Public::htxsw;
    // Both tests call this before they build the checkout, so that the checkout finds the port
    // settings in place.
    void usePort(int port, const QString &device)
    {
        core::IniFile ini(u"Sys_Setup.ini"_s);
        ini.writeString(u"KX"_s, u"COM_KX"_s, QString::number(port));
        ini.writeString(u"KX"_s, u"COM_KX_Device"_s, device);
    }
    void TearDown() override
    {
        // The ini file outlives the test, so the port goes back to 0; otherwise a later checkout
        // would try to open a terminal that is gone.
        usePort(0, {});
        U_Public::htxsw = m_decimals;
        CheckoutFixture::TearDown();
    }
};

TEST_F(CheckoutDisplay, TheBillTotalReachesTheDisplayAndTheCheckoutClearsIt)
{
    PseudoTerminal pty;
    if (pty.slave().isEmpty()) {
        GTEST_SKIP() << "no pseudo-terminal";
    }
    usePort(1, pty.slave());
    TF_Consumption_Hyxf w;
    w.setRequest(memberRequest(0));
    ASSERT_TRUE(w.KX_Com);
    // One form feed on opening the port. It has to be read here, or it would stand in front of the
    // bytes of the first total.
    EXPECT_EQ(pty.read(1), QByteArray("\x0c"));
    w.AdvEdit10->setText(u"12.50"_s); // typed by the operator
    // Eleven bytes: ESC s 2, then ESC Q A, the amount and a carriage return. The typed 12.50 is
    // sent as 12.5, without the trailing zero.
    EXPECT_EQ(pty.read(11), QByteArray::fromHex("1b7332") + QByteArray::fromHex("1b514131322e350d"));
    // A line, then its removal: the total goes back to 0.
    nextLine(1);
    // The wash costs 40 and is taken once, which gives the total 40 on the display. nextLine must
    // come first, as the line dialog opens inside addService.
    addService(w, u"jzxc"_s);
    EXPECT_EQ(pty.read(9), QByteArray("\x1bs2\x1bQA40\r"));
    // Answers the question asked before a line is removed.
    dialogs->answers.push_back(true);
    w.DeleteServiceClick();
    EXPECT_EQ(pty.read(8), QByteArray("\x1bs2\x1bQA0\r"));
    w.reject();
    EXPECT_EQ(pty.read(1), QByteArray("\x0c"));
    EXPECT_EQ(w.display(), nullptr); // the port is closed with the checkout
}

TEST_F(CheckoutDisplay, NoPortOpensNothingAndABrokenDisplayStopsNothing)
{
    // /dev/null could be opened, so only the port number 0 can be what keeps the display off.
    usePort(0, u"/dev/null"_s);
    {
        TF_Consumption_Hyxf w;
        EXPECT_FALSE(w.KX_Com);
        EXPECT_EQ(w.display(), nullptr);
    }
    // Here the port is switched on but the device does not exist, and the checkout must still go
    // through to payment.
    usePort(1, u"/dev/no-such-pole-display"_s);
    // With no decimals the total of 12.6 becomes 13, while Label10 goes on showing the exact sum.
    U_Public::htxsw = 0;
    TF_Consumption_Hyxf w;
    w.setRequest(memberRequest(0));
    nextLine(1);
    addService(w, u"xby"_s); // 12.6: shown to the cent, charged as 13
    EXPECT_EQ(w.Label10->text(), u"12.60元"_s);
    EXPECT_EQ(w.AdvEdit10->text(), u"13"_s);
    QString due;
    // The handler for the line dialog was used up by addService, so this one meets the cash
    // window. It copies the amount due before Button1 confirms.
    dialogs->onDialog([&due](QDialog &d) {
        auto &cash = static_cast<TF_xjsf &>(d);
        due = cash.AdvEdit3->text();
        cash.Button1->click();
    });
    // Cash has to be selected before Button1Click, which opens the window for the chosen payment.
    w.RadioButton1->setChecked(true);
    w.Button1Click();
    EXPECT_EQ(due, u"13.00"_s);
    EXPECT_EQ(w.result(), QDialog::Accepted) << shownTexts();
    // The cast drops the decimals, so the text does not depend on how the database prints money.
    // The member belongs to this test alone, so no other bill turns up in the result.
    EXPECT_EQ(
        stored(u"SELECT CAST(YS AS INTEGER) FROM Member_Account WHERE Member_ID = '%1' AND Consumption_ZT = 2"_s.arg(
            card)),
        u"13"_s);
}

} // namespace
