// The posting fixture (its master data, and the books checked after every test) with an operator
// who lacks one right, for the rights test of each write.
#pragma once

#include "bill_packets.h"

class ServicesFixture : public PostingFixture
{
protected:
    // Logs in "clerk", who holds every right of every group except `position` of the rights
    // column `group` (U_Setup, U_mr, ...), on a client id of its own, and returns that id.
    QString clerkWithout(const QString &group, int position)
    {
        QString rights(35, u'1');
        rights[position - 1] = u'0';
        return clerkHolding(group, rights);
    }
    // The operator "clerk", logged in, with `rights` in the rights column `group` and no other right.
    QString clerkHolding(const QString &group, const QString &rights)
    {
        execDirect(QStringLiteral("DELETE FROM Users WHERE U_Name = 'clerk'"));
        execDirect(QStringLiteral("DELETE FROM UserSecret WHERE U_Name = 'clerk'"));
        execDirect(QStringLiteral("INSERT INTO Users (id, U_Name, u_ht, %1) VALUES ('02', 'clerk', 1, ?)").arg(group),
                   {rights});
        execDirect(QStringLiteral("INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"),
                   {passwordHash(QStringLiteral("pw"))});
        const QString clerk = QStringLiteral("tamrix-clerk0000000000000000000000000000");
        logIn(clerk, QStringLiteral("clerk"), QStringLiteral("pw"));
        return clerk;
    }
};
