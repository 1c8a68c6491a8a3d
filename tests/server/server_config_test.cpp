// The server's limits as options: each takes a whole number in its range, and the command line carries
// them to the server's settings.
#include "command_line.h"
#include "server_config.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(HttpLimitOptions, setEachLimitFromAWholeNumberInItsRange)
{
    ServerConfig config;
    // A reference, so each check below sees what the latest setLimit wrote into config.
    const HttpLimits &limits = config.http;
    QString error;
    EXPECT_TRUE(setLimit(&config, u"max-body-mb"_s, u"8"_s, &error));
    // Options in megabytes are stored in bytes: 8 becomes 8 * 1024 * 1024 = 8388608.
    EXPECT_EQ(limits.maxBodyBytes, 8u * 1024 * 1024);
    EXPECT_TRUE(setLimit(&config, u"read-timeout"_s, u"3"_s, &error));
    EXPECT_EQ(limits.readTimeoutSeconds, 3);
    EXPECT_TRUE(setLimit(&config, u"max-connections-per-address"_s, u"200"_s, &error));
    EXPECT_EQ(limits.maxConnectionsPerAddress, 200);
    EXPECT_TRUE(setLimit(&config, u"max-bodies-mb"_s, u"96"_s, &error));
    EXPECT_EQ(limits.bodyBudgetBytes, 96u * 1024 * 1024);
    EXPECT_TRUE(setLimit(&config, u"max-replies-mb"_s, u"300"_s, &error));
    EXPECT_EQ(config.sqlText.replyBudgetBytes, 300ll * 1024 * 1024);
    EXPECT_TRUE(setLimit(&config, u"sql-per-address"_s, u"2"_s, &error));
    EXPECT_EQ(config.sqlText.statementsPerAddress, 2);
    EXPECT_TRUE(setLimit(&config, u"max-bill-lines"_s, u"500"_s, &error));
    EXPECT_EQ(config.maxBillLines, 500);
    // Zero, a word, a negative number and empty text are each refused.
    for (const auto &[option, value] :
         {std::pair{u"read-timeout"_s, u"0"_s}, std::pair{u"idle-timeout"_s, u"ten"_s},
          std::pair{u"max-body-mb"_s, u"-1"_s}, std::pair{u"worker-threads"_s, u""_s},
          std::pair{u"max-bill-lines"_s, u"0"_s}, std::pair{u"sql-per-login"_s, u"0"_s}}) {
        EXPECT_FALSE(setLimit(&config, option, value, &error)) << option.toStdString();
        // error is not cleared between rounds, but no option follows itself in the list, so a
        // message left over from the round before would not contain this name.
        EXPECT_TRUE(error.contains(option)) << error.toStdString();
    }
    EXPECT_EQ(limits.readTimeoutSeconds, 3); // a refused value changes nothing

    // The parser only collects limits: the value stays the text "30", filed under the option's
    // name without its dashes. Turning it into a number is left to setLimit.
    const std::optional<CommandLine> cl =
        parseCommandLine({u"--data"_s, u"d"_s, u"--listen"_s, u"127.0.0.1:1"_s, u"--connection-password-file"_s, u"f"_s,
                          u"--idle-timeout"_s, u"30"_s},
                         &error);
    // Must stop the test on failure, since the next line dereferences cl.
    ASSERT_TRUE(cl) << error.toStdString();
    EXPECT_EQ(cl->limits.value(u"idle-timeout"_s), u"30"_s);
}

} // namespace
