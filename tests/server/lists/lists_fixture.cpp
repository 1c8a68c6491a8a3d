/*
 * Builds table packets and makes server calls for tests that work as a logged-in user. The packet
 * functions pair a list of fields with rows of values in the same column order. Calls pass through
 * demoCall, which adds the two leading parameters; ok and refused then judge the reply. SetUp logs
 * in the default client, and logInClerk supplies a client id for calls as another user.
 */
#include "lists_fixture.h"

using namespace Qt::Literals::StringLiterals;

QJsonObject packetOf(const QList<Cell> &cells)
{
    QJsonArray fields;
    QJsonArray row;
    for (const Cell &c : cells) {
        QJsonObject f{{u"name"_s, c.name}, {u"type"_s, c.type}};
        if (c.size > 0) {
            f.insert(u"size"_s, c.size);
        }
        fields.append(f);
        row.append(c.value);
    }
    return {{u"fields"_s, fields}, {u"rows"_s, QJsonArray{row}}};
}

QJsonObject columnPacket(const QString &name, const QStringList &values)
{
    QJsonArray rows;
    for (const QString &v : values) {
        rows.append(QJsonArray{v});
    }
    return {{u"fields"_s, QJsonArray{QJsonObject{{u"name"_s, name}, {u"type"_s, u"string"_s}, {u"size"_s, 50}}}},
            {u"rows"_s, rows}};
}

void ListsFixture::SetUp()
{
    ServerFixture::SetUp();
    if (IsSkipped()) {
        return;
    }
    logIn();
}

Reply ListsFixture::demoCall(const QString &method, QJsonArray params, const QString &clientId)
{
    // Prepending reverses the order, so the parameters start with "demo" and then the empty
    // string.
    params.prepend(u""_s);
    params.prepend(u"demo"_s);
    return call(method, params, clientId);
}

void ListsFixture::ok(const QString &method, const QJsonArray &params, const QString &clientId)
{
    const Reply r = demoCall(method, params, clientId);
    ASSERT_EQ(r.status, 200) << method.toStdString() << ": " << r.error().toStdString();
    ASSERT_EQ(r.code(), 0) << method.toStdString() << ": " << r.text(0).toStdString();
}

QString ListsFixture::refused(const QString &method, const QJsonArray &params, const QString &clientId)
{
    // A refusal is an ordinary HTTP 200 reply with a non-zero code; the text is returned for the
    // test to compare.
    const Reply r = demoCall(method, params, clientId);
    EXPECT_EQ(r.status, 200) << method.toStdString() << ": " << r.error().toStdString();
    EXPECT_NE(r.code(), 0) << method.toStdString() << " was taken";
    return r.text(0);
}

int ListsFixture::count(const QString &sql, const QVariantList &binds)
{
    return scalar(sql, binds).toInt();
}

QString ListsFixture::logInClerk(const QString &name, const QString &setupRights)
{
    // The id is built from the name, so clerks with different names can exist side by side.
    execDirect(
        u"INSERT INTO Users (id, U_Name, u_ht, U_Setup, Chain_ID, Chain_Name) VALUES (?, ?, 1, ?, '01', '总店')"_s,
        {u"9"_s + name, name, setupRights});
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES (?, ?)"_s, {name, passwordHash(u"pw"_s)});
    const QString clientId = (u"tamrix-"_s + name).leftJustified(39, u'0');
    logIn(clientId, name, u"pw"_s);
    return clientId;
}
