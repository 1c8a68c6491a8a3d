// The top-up bonus tiers (table hyczyh), written with SQL text: the list, the description a tier
// stores, its insert or update and its delete.
#pragma once

#include <QString>
#include <currency.h>

namespace members {

struct BonusTier
{
    qint64 id = 0; // 0 for a new tier
    QString name;
    Currency threshold;
    Currency bonus;
};

QString bonusTiersQuery();
// "储值[500.00]元，赠送[50.00]元".
QString bonusTierDescription(Currency threshold, Currency bonus);
// "优惠名称不能为空！" or empty.
QString bonusTierRefusal(const BonusTier &tier);
QString bonusTierSaveSql(const BonusTier &tier);
QString bonusTierDeleteSql(qint64 id);

} // namespace members
