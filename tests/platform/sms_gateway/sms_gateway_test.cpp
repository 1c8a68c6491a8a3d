// The gateway client against the simulator on an ephemeral port of 127.0.0.1.
#include <QTcpServer>
#include <gateway_simulator.h>
#include <gtest/gtest.h>
#include <sms_gateway/sms_gateway.h>

using namespace Qt::Literals::StringLiterals;
namespace code = platform::sms_gateway::code;

namespace {

// GoogleTest builds a new fixture for each test, so balance, passwords, refused numbers and forced
// codes set in one test do not reach another.
class SmsGateway : public ::testing::Test
{
protected:
    // Logs in with the account the simulator was created with and returns the code; tests assert
    // it before calls that need a session.
    int login() { return gateway->SkInit(sim.address(), u"shop"_s, u"pass-1"_s, 0, {}, 0, {}, {}); }

    // Declared before the client, so it is destroyed after it and still exists while the client
    // shuts down.
    sms_sim::GatewaySimulator sim{u"shop"_s, u"pass-1"_s};
    std::unique_ptr<platform::sms_gateway::Gateway> gateway = platform::sms_gateway::makeHttpGateway(2000);
};

// A port of 127.0.0.1 that nobody listens on.
int closedPort()
{
    // Port 0 lets the system choose a free port. Closing the probe leaves a number where a
    // connection finds no listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// The same client logs in repeatedly, so a refused login must not stand in the way of the next
// attempt. An address without a port gives the same code as a port that does not answer.
TEST_F(SmsGateway, loginAnswersEachOutcomeWithItsCode)
{
    struct Case
    {
        QString account, password;
        int expected;
    };
    const Case cases[] = {
        {u"shop"_s, u"pass-1"_s, code::ok},
        {u"nobody"_s, u"pass-1"_s, code::noSuchAccount},
        {u"shop"_s, u"wrong"_s, code::wrongPassword},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(gateway->SkInit(sim.address(), c.account, c.password, 0, {}, 0, {}, {}), c.expected)
            << c.account.toStdString();
    }
    EXPECT_EQ(gateway->SkInit(u"127.0.0.1:%1"_s.arg(closedPort()), u"shop"_s, u"pass-1"_s, 0, {}, 0, {}, {}),
              code::networkFault);
    EXPECT_EQ(gateway->SkInit(u"no port here"_s, u"shop"_s, u"pass-1"_s, 0, {}, 0, {}, {}), code::networkFault);
}

TEST_F(SmsGateway, loginGoesToTheFirstGatewayOfTheListThatAnswers)
{
    // Addresses are separated by a semicolon. The dead one stands first, so the login succeeds
    // only if the client moves on to the second.
    const QString list = u"127.0.0.1:%1;%2"_s.arg(closedPort()).arg(sim.address());
    ASSERT_EQ(gateway->SkInit(list, u"shop"_s, u"pass-1"_s, 0, {}, 0, {}, {}), code::ok);
    // Starts at a value that is no balance, so 10000, the simulator's opening balance, must have
    // been written by the call.
    qint32 points = -1;
    EXPECT_EQ(gateway->SkQueryAccu(&points), code::ok);
    EXPECT_EQ(points, 10000);
}

TEST_F(SmsGateway, fixedLoginArgumentsAreChecked)
{
    // The fourth argument is 1 here and 0 in the other logins; the account and password are right,
    // so the refusal comes from that argument.
    EXPECT_EQ(gateway->SkInit(sim.address(), u"shop"_s, u"pass-1"_s, 1, {}, 0, {}, {}), code::dataCheckFailed);
}

TEST_F(SmsGateway, everyCallBeforeALoginIsRefusedWithTheMissingLoginCode)
{
    QString refused, error;
    qint32 points = 0;
    // Sending has a missing-login code of its own; the other three calls share notLoggedIn.
    EXPECT_EQ(gateway->SkMultiSend(101, {}, {}, u"13800000001"_s, u"hi"_s, &refused), code::notLoggedInSend);
    EXPECT_EQ(gateway->SkQueryAccu(&points), code::notLoggedIn);
    EXPECT_EQ(gateway->SkCheckContent(u"hi"_s, &error), code::notLoggedIn);
    EXPECT_EQ(gateway->SkModifyPwd(u"x"_s), code::notLoggedIn);
    ASSERT_EQ(login(), code::ok);
    gateway->SkLogout();
    // After a logout the client answers as it did before its first login.
    EXPECT_EQ(gateway->SkQueryAccu(&points), code::notLoggedIn);
    // each login holds a session of its own (every workstation, every server call): another login
    // and its logout leave this one working
    ASSERT_EQ(login(), code::ok);
    // Two clients on one account make two sessions. Logging the second one out must close its own
    // and leave the first able to send.
    auto other = platform::sms_gateway::makeHttpGateway(2000);
    ASSERT_EQ(other->SkInit(sim.address(), u"shop"_s, u"pass-1"_s, 0, {}, 0, {}, {}), code::ok);
    EXPECT_EQ(sim.openSessions(), 2);
    other->SkLogout();
    EXPECT_EQ(gateway->SkMultiSend(101, {}, {}, u"13800000001"_s, u"hi"_s, &refused), code::ok);
    gateway->SkLogout();
    EXPECT_EQ(sim.openSessions(), 0);
}

// Numbers are separated by a carriage return and line feed, with none after the last. The cases
// share one session and simulator, so the counts after the loop also show that the refused cases
// sent nothing.
TEST_F(SmsGateway, sendChecksTheNumberListAndTheText)
{
    ASSERT_EQ(login(), code::ok);
    struct Case
    {
        const char *what;
        QString numbers, text;
        int expected;
    };
    // The first case is the one that sends, and the checks on messages and balance after the loop
    // depend on it. The last has 501 characters and is refused for its content, not its format.
    const Case cases[] = {
        {"two numbers", u"13800000001\r\n13800000002"_s, u"您好，欢迎光临"_s, code::ok},
        {"no numbers", u""_s, u"hi"_s, code::emptyNumbersOrText},
        {"no text", u"13800000001"_s, u""_s, code::emptyNumbersOrText},
        {"lone line feed", u"13800000001\n13800000002"_s, u"hi"_s, code::badFormat},
        {"trailing separator", u"13800000001\r\n"_s, u"hi"_s, code::badFormat},
        {"letters", u"1380000000a"_s, u"hi"_s, code::badFormat},
        {"text too long", u"13800000001"_s, QString(501, u'字'), code::contentInvalid},
    };
    for (const Case &c : cases) {
        QString refused;
        EXPECT_EQ(gateway->SkMultiSend(101, {}, {}, c.numbers, c.text, &refused), c.expected) << c.what;
    }
    ASSERT_EQ(sim.sent().size(), 2);
    EXPECT_EQ(sim.sent()[1].number, u"13800000002"_s);
    EXPECT_EQ(sim.sent()[1].text, u"您好，欢迎光临"_s);
    qint32 points = 0;
    EXPECT_EQ(gateway->SkQueryAccu(&points), code::ok);
    // Ten points for each message: two numbers cost 20 and leave 9980. Refused calls cost nothing.
    EXPECT_EQ(points, 10000 - 20);
    QString refused;
    // Numbers and text are fine here; 102 in place of 101 is what gets refused.
    EXPECT_EQ(gateway->SkMultiSend(102, {}, {}, u"13800000001"_s, u"hi"_s, &refused), code::badFormat);
}

// A short text to many refused numbers: the refused list is as long as the gateway's answer, not
// cut to a size taken from the text.
TEST_F(SmsGateway, everyRefusedNumberComesBackHoweverShortTheText)
{
    ASSERT_EQ(login(), code::ok);
    QStringList numbers;
    for (int i = 0; i < 30; ++i) {
        // Pads the counter to eight digits, so 7 gives 13900000007, a full eleven-digit number.
        numbers << u"139%1"_s.arg(i, 8, 10, QChar(u'0'));
    }
    // Stops one short of the list, leaving the last number to be accepted.
    for (int i = 0; i < 29; ++i) {
        sim.refuseNumber(numbers[i]);
    }
    QString refused;
    EXPECT_EQ(gateway->SkMultiSend(101, {}, {}, numbers.join(u"\r\n"_s), u"hi"_s, &refused), code::numbersRefused);
    // The refused numbers come back in the order sent and with the same separator: 29 numbers of
    // 11 characters and 28 separators of 2 make 375 characters, against a text of two.
    EXPECT_EQ(refused, numbers.mid(0, 29).join(u"\r\n"_s));
    // A result of numbersRefused does not mean that nothing went out: the accepted number has its
    // message, so sending the whole list again would repeat it.
    ASSERT_EQ(sim.sent().size(), 1);
    EXPECT_EQ(sim.sent()[0].number, numbers[29]);
}

TEST_F(SmsGateway, aBalanceBelowTheMessagesSendsNothing)
{
    ASSERT_EQ(login(), code::ok);
    // Enough for one message at ten points but not for two. The call is refused as a whole,
    // without sending the first message or taking points.
    sim.setBalance(15);
    QString refused;
    EXPECT_EQ(gateway->SkMultiSend(101, {}, {}, u"13800000001\r\n13800000002"_s, u"hi"_s, &refused),
              code::balanceTooLow);
    EXPECT_TRUE(sim.sent().isEmpty());
    EXPECT_EQ(sim.balance(), 15);
}

TEST_F(SmsGateway, aRejectedWordIsNamedInParentheses)
{
    ASSERT_EQ(login(), code::ok);
    sim.rejectWord(u"发票"_s);
    // Filled beforehand to show that a successful check clears the text, so a caller never shows
    // an old reason.
    QString error = u"left over"_s;
    EXPECT_EQ(gateway->SkCheckContent(u"欢迎光临"_s, &error), code::ok);
    EXPECT_TRUE(error.isEmpty());
    const int result = gateway->SkCheckContent(u"代开发票"_s, &error);
    EXPECT_NE(result, code::ok);
    // Takes what lies between the parentheses: in "x(发票)" they are at 1 and 4, so 4 - 1 - 1 = 2
    // characters are read from position 2. Callers can find the word this way whatever the text
    // around it says.
    const qsizetype open = error.indexOf(u'(');
    EXPECT_EQ(error.mid(open + 1, error.indexOf(u')') - open - 1), u"发票"_s);
}

TEST_F(SmsGateway, aChangedPasswordIsTheOneTheNextLoginNeeds)
{
    ASSERT_EQ(login(), code::ok);
    EXPECT_EQ(gateway->SkModifyPwd(u"pass-2"_s), code::ok);
    // The old password must stop working at once, even though this client logged in with it
    // earlier.
    EXPECT_EQ(gateway->SkInit(sim.address(), u"shop"_s, u"pass-1"_s, 0, {}, 0, {}, {}), code::wrongPassword);
    EXPECT_EQ(gateway->SkInit(sim.address(), u"shop"_s, u"pass-2"_s, 0, {}, 0, {}, {}), code::ok);
}

TEST_F(SmsGateway, anyCodeTheGatewayAnswersPassesThrough)
{
    ASSERT_EQ(login(), code::ok);
    // Includes a negative and a six-digit value, so the client may not limit codes to a known list
    // or range or turn them into a fault of its own.
    for (const int forced : {7002, 7020, 7061, -3, 123456}) {
        sim.forceCode(u"SkMultiSend"_s, forced);
        QString refused;
        EXPECT_EQ(gateway->SkMultiSend(101, {}, {}, u"13800000001"_s, u"hi"_s, &refused), forced);
    }
    sim.forceCode(u"SkQueryAccu"_s, 9999);
    qint32 points = 0;
    EXPECT_EQ(gateway->SkQueryAccu(&points), 9999);
}

TEST_F(SmsGateway, theSimulatorRecordsCallsWithoutPrintingPasswords)
{
    QStringList lines;
    // The callback holds a reference to the local list, so the simulator must receive no further
    // call once this test body has ended.
    sim.onCall([&lines](const QString &line) { lines << line; });
    ASSERT_EQ(login(), code::ok);
    ASSERT_EQ(sim.calls().size(), 1);
    // The recorded request keeps the password, so tests can check what was sent; the line given to
    // the callback must leave it out, since such lines may be shown or logged.
    EXPECT_EQ(sim.calls()[0].request.value(u"password"_s).toString(), u"pass-1"_s);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_FALSE(lines[0].contains(u"pass-1"_s));
}

} // namespace
