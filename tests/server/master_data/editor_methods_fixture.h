// What the tests of the customer, staff and payment-method methods share: packets built from
// name/value pairs, a logged-in admin, an operator lacking one right, and direct reads.
#pragma once

#include "db/transaction.h"
#include "posting/books_check.h"
#include "server_fixture.h"

#include <utility>
#include <vector>

namespace editor_methods {

using namespace Qt::Literals::StringLiterals;

struct Cell
{
    QString name;
    QJsonValue value;
};

// The type the packet declares for a value: strings as string(250), whole numbers as integer,
// booleans as boolean, other numbers as float.
inline QJsonObject fieldOf(const Cell &c)
{
    QJsonObject f{{u"name"_s, c.name}};
    if (c.value.isBool()) {
        f.insert(u"type"_s, u"boolean"_s);
    } else if (c.value.isDouble()) {
        const double d = c.value.toDouble();
        f.insert(u"type"_s, d == double(qint64(d)) ? u"integer"_s : u"float"_s);
    } else {
        f.insert(u"type"_s, u"string"_s);
        f.insert(u"size"_s, 250);
    }
    return f;
}

// A packet of the given fields and rows; every row has the fields in the same order.
inline QJsonObject packet(const QList<Cell> &fields, const QList<QJsonArray> &rows)
{
    QJsonArray defs;
    for (const Cell &c : fields) {
        defs.append(fieldOf(c));
    }
    QJsonArray rowArray;
    for (const QJsonArray &r : rows) {
        rowArray.append(r);
    }
    return QJsonObject{{u"fields"_s, defs}, {u"rows"_s, rowArray}};
}

// A one-row packet of `cells`.
inline QJsonObject row(const QList<Cell> &cells)
{
    QJsonArray values;
    for (const Cell &c : cells) {
        values.append(c.value);
    }
    return packet(cells, {values});
}

// Defaults overridden (or extended) by `changes`, in the defaults' order.
inline QList<Cell> with(QList<Cell> defaults, const QList<Cell> &changes)
{
    for (const Cell &change : changes) {
        bool found = false;
        for (Cell &d : defaults) {
            if (d.name == change.name) {
                d.value = change.value;
                found = true;
            }
        }
        if (!found) {
            defaults << change;
        }
    }
    return defaults;
}

class Fixture : public ServerFixture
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

    // Calls `method` on the demo set with the parameters after Result_Str.
    Reply run(const QString &method, const QJsonArray &params, const QString &clientId = defaultClient)
    {
        QJsonArray all{u"demo"_s, u""_s};
        for (const QJsonValue &v : params) {
            all.append(v);
        }
        return call(method, all, clientId);
    }
    void accepted(const QString &method, const QJsonArray &params)
    {
        const Reply r = run(method, params);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    }
    // The method refuses with `message` (any message when empty).
    void refused(const QString &method, const QJsonArray &params, const QString &message = {},
                 const QString &clientId = defaultClient)
    {
        const Reply r = run(method, params, clientId);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_NE(r.code(), 0);
        if (!message.isEmpty()) {
            EXPECT_EQ(r.text(0), message);
        }
    }
    int count(const QString &sql, const QVariantList &binds = {}) { return scalar(sql, binds).toInt(); }
    QString text(const QString &sql, const QVariantList &binds = {}) { return scalar(sql, binds).toString(); }
    // An operator with every right except position `position` of group 1, logged in.
    QString clerkWithout(int position)
    {
        QString setup(40, u'1');
        setup[position - 1] = u'0';
        execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Setup) VALUES ('02', 'clerk', 1, ?)"_s, {setup});
        execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
        const QString clerk = u"tamrix-clerk0000000000000000000000000000"_s;
        logIn(clerk, u"clerk"_s, u"pw"_s);
        return clerk;
    }
    QStringList booksViolations()
    {
        db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Read);
        QStringList texts;
        for (const posting::Violation &v : posting::checkBooks(tx)) {
            texts << v.text;
        }
        return texts;
    }
};

} // namespace editor_methods
