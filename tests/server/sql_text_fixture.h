// A server whose default client is logged in as admin, and the two methods of the client's SQL
// text: GetSearchData for queries, Exe_SQL for commands.
#pragma once

#include "server_fixture.h"

#include <QJsonValue>

class SqlTextFixture : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (!IsSkipped()) {
            logIn();
        }
    }
    Reply query(const QString &sql, const QString &clientId = defaultClient)
    {
        return call(QStringLiteral("GetSearchData"), {QStringLiteral("demo"), QString(), sql, QJsonValue()}, clientId);
    }
    Reply command(const QString &sql, const QString &clientId = defaultClient)
    {
        return call(QStringLiteral("Exe_SQL"), {QStringLiteral("demo"), QString(), sql}, clientId);
    }
};
