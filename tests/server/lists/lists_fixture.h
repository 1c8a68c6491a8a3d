// The fixture of the settings-list methods' tests: the demo set with admin logged in, one-row
// packets built from (name, type, size, value) cells, and a clerk whose desktop settings rights
// are given as a string.
#pragma once

#include "server_fixture.h"

#include <QList>

struct Cell
{
    QString name;
    QString type;
    int size;
    QJsonValue value;
};

QJsonObject packetOf(const QList<Cell> &cells);
// A packet of one column and one row per value.
QJsonObject columnPacket(const QString &name, const QStringList &values);

class ListsFixture : public ServerFixture
{
protected:
    void SetUp() override;

    // The call with the demo set and an empty message before `params`.
    Reply demoCall(const QString &method, QJsonArray params, const QString &clientId = defaultClient);
    // Fails the test unless the call succeeds.
    void ok(const QString &method, const QJsonArray &params, const QString &clientId = defaultClient);
    // The message of a refusal; fails the test when the call succeeds.
    QString refused(const QString &method, const QJsonArray &params, const QString &clientId = defaultClient);
    int count(const QString &sql, const QVariantList &binds = {});
    // Adds the operator `name` (password "pw") with U_Setup `setupRights`, logged in as clientId.
    QString logInClerk(const QString &name, const QString &setupRights);
};
