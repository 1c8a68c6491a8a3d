/*
 * Builds the SQL text for the top-up bonus tiers in hyczyh and the check on a tier's name. A save
 * trims and quotes the name and rebuilds the description from the two amounts, so the stored text
 * follows them.
 */
#include "members/bonus_tiers.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace members {

QString bonusTiersQuery()
{
    return u"SELECT id, mc, czje, yhje, bz FROM hyczyh ORDER BY id"_s;
}

QString bonusTierDescription(Currency threshold, Currency bonus)
{
    return u"储值[%1]元，赠送[%2]元"_s.arg(threshold.toString(2), bonus.toString(2));
}

QString bonusTierRefusal(const BonusTier &tier)
{
    return tier.name.trimmed().isEmpty() ? u"优惠名称不能为空！"_s : QString();
}

QString bonusTierSaveSql(const BonusTier &t)
{
    const QString name = sql::quoted(t.name.trimmed());
    const QString description = sql::quoted(bonusTierDescription(t.threshold, t.bonus));
    // Id 0 selects the insert, which leaves the id column out. Filling all placeholders in one arg
    // call keeps a "%2" typed inside the name from being replaced.
    if (t.id == 0) {
        return u"INSERT INTO hyczyh (mc, czje, yhje, bz) VALUES (%1, %2, %3, %4)"_s.arg(name, t.threshold.toWire(),
                                                                                        t.bonus.toWire(), description);
    }
    return u"UPDATE hyczyh SET mc = %1, czje = %2, yhje = %3, bz = %4 WHERE id = %5"_s.arg(
        name, t.threshold.toWire(), t.bonus.toWire(), description, QString::number(t.id));
}

QString bonusTierDeleteSql(qint64 id)
{
    return u"DELETE FROM hyczyh WHERE id = %1"_s.arg(id);
}

} // namespace members
