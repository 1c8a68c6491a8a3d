#include "pg_function_grants.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

// Volatile functions that only compute a value, which queries of the client may use.
const char16_t volatileButPure[] = u"'random', 'clock_timestamp', 'timeofday', 'gen_random_uuid', 'pg_sleep'";

// The functions of the list, as regprocedure texts, among those for which `who` holds EXECUTE.
QString listQuery(const QString &who)
{
    return u"SELECT p.oid::regprocedure::text FROM pg_proc p WHERE ("
           // volatile, bar the pure ones
           "(p.provolatile = 'v' AND p.proname NOT IN (%1)) "
           // runs SQL text it is given: a text argument named like a query
           "OR EXISTS (SELECT 1 FROM unnest(p.proargnames, p.proargtypes::oid[]) AS a(name, type) "
           "           WHERE a.type = 'text'::regtype AND (a.name ILIKE '%query%' OR a.name ILIKE 'sql%')) "
           "OR p.proname ~ '_to_xml' OR p.proname IN ('ts_stat', 'ts_rewrite') "
           // the families, whatever their volatility
           "OR p.proname ~ '^(lo_|pg_advisory_|pg_try_advisory_)' OR p.proname IN ('loread', 'lowrite', "
           "'set_config', 'pg_terminate_backend', 'pg_cancel_backend', 'pg_notify')"
           ") AND has_function_privilege(%2, p.oid, 'EXECUTE') ORDER BY 1"_s.arg(QString::fromUtf16(volatileButPure),
                                                                                 who);
}

QStringList functions(Transaction &tx, const QString &who)
{
    QStringList names;
    QSqlQuery q = tx.exec(listQuery(who));
    while (q.next()) {
        names << q.value(0).toString();
    }
    return names;
}

} // namespace

void revokeSideEffectFunctions(Transaction &tx)
{
    if (tx.backend() != Backend::PostgreSQL) {
        return;
    }
    const QStringList names = functions(tx, u"'public'"_s);
    if (!names.isEmpty()) {
        // regprocedure texts are the catalogue's own, quoted where needed.
        tx.exec(u"REVOKE EXECUTE ON ROUTINE %1 FROM PUBLIC"_s.arg(names.join(u", "_s)));
    }
}

QStringList sideEffectFunctionsOf(Transaction &tx, const QString &role)
{
    // The role's name goes in as a literal made from the server's own setting.
    QString literal = role;
    literal.replace(u"'"_s, u"''"_s);
    return functions(tx, u"'"_s + literal + u"'"_s);
}

} // namespace db
