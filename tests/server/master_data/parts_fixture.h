// The parts methods through the real server, logged in as admin, with a clerk whose rights lack
// chosen positions of the parts group.
#pragma once

#include "server_fixture.h"

#include <initializer_list>

class PartsFixture : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        logIn();
    }

    int count(const QString &sql, const QVariantList &binds = {}) { return scalar(sql, binds).toInt(); }

    // Logs in (again) the operator "clerk" with every right except the given positions of the
    // parts group; returns the clerk's client id.
    QString clerkWithout(std::initializer_list<int> positions)
    {
        execDirect(QStringLiteral("DELETE FROM Users WHERE U_Name = 'clerk'"));
        execDirect(QStringLiteral("DELETE FROM UserSecret WHERE U_Name = 'clerk'"));
        QString setup(30, u'1');
        for (const int position : positions) {
            setup[position - 1] = u'0';
        }
        execDirect(QStringLiteral("INSERT INTO Users (id, U_Name, u_ht, U_Setup) VALUES ('02', 'clerk', 1, ?)"),
                   {setup});
        execDirect(QStringLiteral("INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"),
                   {passwordHash(QStringLiteral("pw"))});
        const QString clerk = QStringLiteral("tamrix-clerk0000000000000000000000000000");
        logIn(clerk, QStringLiteral("clerk"), QStringLiteral("pw"));
        return clerk;
    }
};
