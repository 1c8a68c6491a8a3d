#include "sql_login.h"

#include "pg_statement.h"
#include "sql_text_rules.h"

#include <QHash>
#include <QRandomGenerator>
#include <cstring>
#include <libpq-fe.h>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

constexpr int passwordBytes = 32;

struct RecordedPasswords
{
    std::mutex mutex;
    QHash<QString, QString> byRole;
};

RecordedPasswords &recorded()
{
    static RecordedPasswords passwords;
    return passwords;
}

QString recordedPassword(const QString &role)
{
    RecordedPasswords &r = recorded();
    const std::lock_guard lock(r.mutex);
    return r.byRole.value(role);
}

// The SCRAM verifier of the password, as libpq makes it for ALTER ROLE ... PASSWORD.
QByteArray scramVerifier(PGconn *conn, const QString &role, const QString &password)
{
    char *verifier =
        PQencryptPasswordConn(conn, password.toUtf8().constData(), role.toUtf8().constData(), "scram-sha-256");
    if (!verifier) {
        throw DbError(u"cannot make the password verifier of %1: %2"_s.arg(
            role, QString::fromUtf8(PQerrorMessage(conn)).trimmed()));
    }
    char *literal = PQescapeLiteral(conn, verifier, std::strlen(verifier));
    PQfreemem(verifier);
    if (!literal) {
        throw DbError(u"cannot quote the password verifier of %1"_s.arg(role));
    }
    const QByteArray quoted(literal);
    PQfreemem(literal);
    return quoted;
}

// A role without login that inherits what it is granted.
void ensureRole(Transaction &tx, const QString &name)
{
    if (!tx.scalar(u"SELECT 1 FROM pg_roles WHERE rolname = ?"_s, {name}).isValid()) {
        tx.exec(u"CREATE ROLE %1 NOLOGIN INHERIT"_s.arg(quotedIdentifier(name)));
    }
}

} // namespace

QString newSqlLoginPassword()
{
    QByteArray bytes(passwordBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

void setSqlLoginPassword(const QString &role, const QString &password)
{
    RecordedPasswords &r = recorded();
    const std::lock_guard lock(r.mutex);
    r.byRole.insert(role, password);
}

DatabaseTarget sqlTextTarget(const DatabaseTarget &setTarget)
{
    const QString password = recordedPassword(setTarget.sqlRole);
    if (setTarget.sqlRole.isEmpty() || password.isEmpty()) {
        throw DbError(u"the login for SQL text is not set up"_s);
    }
    DatabaseTarget login = setTarget;
    login.pgKeys.insert(u"user"_s, setTarget.sqlRole);
    login.pgKeys.insert(u"password"_s, password);
    return login;
}

void ensureSqlLogin(Transaction &tx, const QString &role)
{
    const QString password = recordedPassword(role);
    if (password.isEmpty()) {
        throw DbError(u"the login for SQL text is not set up"_s);
    }
    const QByteArray verifier = scramVerifier(static_cast<PGconn *>(tx.nativeHandle()), role, password);
    const bool exists = tx.scalar(u"SELECT 1 FROM pg_roles WHERE rolname = ?"_s, {role}).isValid();
    // Only the verifier is in the statement: it proves nothing to whoever reads it in a log.
    const QString statement = u"%1 ROLE %2 LOGIN PASSWORD %3"_s.arg(
        exists ? u"ALTER"_s : u"CREATE"_s, quotedIdentifier(role), QString::fromLatin1(verifier));
    pgExecOwn(static_cast<PGconn *>(tx.nativeHandle()), statement.toUtf8().constData());
    // The login holds nothing itself (NOINHERIT): each call of SQL text sets one of these roles for
    // its transaction, the read role for a query and a right's role for a command.
    tx.exec(u"ALTER ROLE %1 NOINHERIT"_s.arg(quotedIdentifier(role)));
    // Its sessions speak English (lc_messages=C) whatever the cluster or database says, since the
    // names in the operator's error texts are read out of the English words. A setting of the role
    // rather than a grant of the parameter: GRANT SET ON PARAMETER changes one shared catalogue row,
    // which concurrent server starts then fail to update ("tuple concurrently updated").
    tx.exec(u"ALTER ROLE %1 SET lc_messages = 'C'"_s.arg(quotedIdentifier(role)));
    const QString read = sqlReadRole(role);
    ensureRole(tx, read);
    tx.exec(u"GRANT %1 TO %2"_s.arg(quotedIdentifier(read), quotedIdentifier(role)));
    for (const TextRight &right : textRuleRights()) {
        const QString rightRole = sqlRightRole(role, right);
        ensureRole(tx, rightRole);
        tx.exec(u"GRANT %1 TO %2"_s.arg(quotedIdentifier(read), quotedIdentifier(rightRole)));
        tx.exec(u"GRANT %1 TO %2"_s.arg(quotedIdentifier(rightRole), quotedIdentifier(role)));
    }
}

} // namespace db
