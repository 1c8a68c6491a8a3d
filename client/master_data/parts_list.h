// The parts list "配件信息": its query, the stock detail of a part, the code packets of its
// deletes and category moves, the disabling of parts without stock, the batch price change's
// packet and the member-type discounts of a category. No widgets.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <data_packet.h>

namespace master_data {

// The list query: parts whose code, name, short code, size, barcode or brand contains `search`
// (none for blanks), enabled ones only unless `showDisabled`, and of the categories in
// `categoryCodes` (a comma-separated list of quoted codes; empty for all).
QString partsListSql(const QString &search, bool showDisabled, const QString &categoryCodes);
QString stockDetailSql(const QString &code);
QString categoryPartCountSql(const QString &categoryCode);

QString deleteQuestion(int selected);
// One column of codes, `field` String(50).
DataPacket codePacket(const QStringList &codes, const QString &field);

// One rule of the batch price change: target 1 to 9 (the prices in the editor's order), source
// 1 to 9 the same prices or 10 the average stock cost, op '*' (value a percentage), '+' or '-'.
struct PriceRule
{
    int target;
    int source;
    QChar op;
    qint64 value;
};
inline constexpr int costSource = 10;
// The entries of the source chooser: blank, the nine prices, "成本价".
QStringList priceSources();
// The value a rule takes when its operator changes: 100 for '*', else 0.
qint64 valueForOperator(QChar op);
QString batchQuestion(int parts);
// The packet of Update_Pltj: the rules first, then a row per part.
DataPacket batchPacket(const QList<PriceRule> &rules, const QStringList &codes);

// Every member type with its rate for the category, 1 when none is stored.
QString categoryRatesSql(const QString &categoryCode);
// "会员类型“…”的折扣率必须大于0且不大于1" for a rate outside 0 < rate <= 1; empty when it is one.
QString rateRefusal(const QString &memberType, double rate);

} // namespace master_data
