// Password hashes: round trip, salting, the iteration count, and stored forms that must never verify.
#include "password_hash.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

// At the production count, as a shop's hashes are made.
TEST(PasswordHash, verifiesOnlyTheSamePasswordAndSaltsEveryHash)
{
    const QString hash = auth::hashPassword(u"秘密 pass"_s, auth::fullStrengthIterations);
    EXPECT_TRUE(hash.startsWith(u"pbkdf2-sha256$"_s));
    EXPECT_TRUE(auth::verifyPassword(u"秘密 pass"_s, hash));
    EXPECT_FALSE(auth::verifyPassword(u"秘密 Pass"_s, hash));
    EXPECT_FALSE(auth::verifyPassword(u""_s, hash));
    EXPECT_NE(auth::hashPassword(u"秘密 pass"_s, auth::fullStrengthIterations), hash);
}

// Verification reads the count from the stored form, so hashes made at different counts verify side
// by side; a count outside the server's range is never used for a new hash.
TEST(PasswordHash, aHashNamesItsIterationsAndVerifiesAtThem)
{
    for (const int iterations : {auth::minimumIterations, 2500}) {
        const QString hash = auth::hashPassword(u"pass"_s, iterations);
        EXPECT_EQ(hash.section(u'$', 1, 1), QString::number(iterations));
        EXPECT_TRUE(auth::verifyPassword(u"pass"_s, hash)) << iterations;
        EXPECT_FALSE(auth::verifyPassword(u"Pass"_s, hash)) << iterations;
        // The same salt and hash under another count is another password's hash.
        const QStringList parts = hash.split(u'$');
        const QString relabelled =
            parts[0] + u'$' + QString::number(iterations + 1) + u'$' + parts[2] + u'$' + parts[3];
        EXPECT_FALSE(auth::verifyPassword(u"pass"_s, relabelled)) << iterations;
    }
    EXPECT_THROW(auth::hashPassword(u"pass"_s, auth::minimumIterations - 1), std::invalid_argument);
    EXPECT_THROW(auth::hashPassword(u"pass"_s, auth::maximumIterations + 1), std::invalid_argument);
}

TEST(PasswordHash, unreadableStoredFormsNeverMatch)
{
    const QString good = auth::hashPassword(u"x"_s, auth::minimumIterations);
    const QStringList parts = good.split(u'$');
    const QString bad[] = {
        u""_s,
        u"x"_s,                                                   // a clear-text password
        u"md5$1$abc$def"_s,                                       // another scheme
        parts[0] + u"$0$"_s + parts[2] + u'$' + parts[3],         // no iterations
        parts[0] + u"$999999999$"_s + parts[2] + u'$' + parts[3], // absurd cost
        parts[0] + u'$' + parts[1] + u"$!!$"_s + parts[3],        // broken salt
        parts[0] + u'$' + parts[1] + u'$' + parts[2] + u"$"_s,    // no hash
        parts[0] + u'$' + parts[1] + u'$' + parts[2] + u'$' + parts[3] + u"$extra"_s,
    };
    for (const QString &stored : bad) {
        EXPECT_FALSE(auth::verifyPassword(u"x"_s, stored)) << stored.toStdString();
    }
}

TEST(PasswordHash, newPasswordsMustBeTypeableAndNotBlank)
{
    for (const QString &good : {u"x"_s, u"秘密 pass"_s, u" leading blank"_s, u"😀"_s, u"\u200bx"_s, u"a\u200db"_s}) {
        EXPECT_TRUE(auth::isAcceptableNewPassword(good)) << good.toStdString();
    }
    // Invisible ones: zero-width space, byte-order mark, joiners and direction marks, soft hyphen,
    // no-break and thin spaces, a Hangul filler, a variation selector, a tag character.
    const QString bad[] = {u""_s,
                           u"   "_s,
                           u"\u3000"_s,
                           u"line\n"_s,
                           u"tab\there"_s,
                           u"nul"_s + QChar(0),
                           u"\u007f"_s,
                           QString(QChar(0xd800)) + u"x"_s,
                           u"\u200b"_s,
                           u"\ufeff\ufeff"_s,
                           u" \u200b\u200c\u200d\u2060 "_s,
                           u"\u200e\u200f\u00ad"_s,
                           u"\u00a0\u2009\u202f"_s,
                           u"\u3164"_s,
                           u"\ufe0f"_s,
                           QString::fromUcs4(U"\U000E0041")};
    for (const QString &password : bad) {
        EXPECT_FALSE(auth::isAcceptableNewPassword(password)) << password.toStdString();
    }
}
