/*
 * Reads, tests and replaces sealed secrets by name, within the caller's transaction, which the
 * caller must commit. Values are sealed before the insert and opened after the select, so their
 * clear text never enters a statement.
 */
#include "settings_secret_rows.h"

#include "errors.h"
#include "secret_box.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace methods {

QString storedSecret(db::Transaction &tx, QStringView name)
{
    QSqlQuery q = tx.exec(u"SELECT Value_Sealed FROM SettingsSecret WHERE Name = ?"_s, {name.toString()});
    const QString sealed = q.next() ? q.value(0).toString() : QString();
    q.finish();
    if (sealed.isEmpty()) {
        return {};
    }
    const std::optional<QString> clear = secret_box::open(sealed);
    if (!clear) {
        throw Refusal(u"保存的密钥无法解开，请重新输入并保存"_s);
    }
    return *clear;
}

// Does not open the value, so it can be true where storedSecret throws.
bool hasSecret(db::Transaction &tx, QStringView name)
{
    return tx.scalar(u"SELECT 1 FROM SettingsSecret WHERE Name = ? AND Value_Sealed <> ''"_s, {name.toString()})
        .isValid();
}

void storeSecret(db::Transaction &tx, QStringView name, const QString &value)
{
    if (value.isEmpty()) {
        return;
    }
    // Deleting first keeps one row per name.
    tx.exec(u"DELETE FROM SettingsSecret WHERE Name = ?"_s, {name.toString()});
    tx.exec(u"INSERT INTO SettingsSecret (Name, Value_Sealed) VALUES (?, ?)"_s,
            {name.toString(), secret_box::seal(value)});
}

} // namespace methods
