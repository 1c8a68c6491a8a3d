// Service items (RepairBasic): the list's query, the editor's checks and packets, the discount
// rows of an item and the rows of an import. No widgets: tested without a window.
#pragma once

#include "master_data/import_mapping.h"

#include <QList>
#include <QString>
#include <currency.h>
#include <data_packet.h>

namespace master_data {

// RepairBasic.MrORWx: where an item may be charged.
enum class ItemUsage { Common = 0, RepairOnly = 1, CarCareOnly = 2 };

struct ServiceItem
{
    QString code;        // R_ID, trimmed
    QString name;        // R_Name, trimmed
    Currency price;      // R_Expense
    Currency commission; // R_FetchMoney
    QString remark;      // R_BZ
    Currency pointsBase; // R_Jf: money per point, 0 earns none
    int hours = 1;       // Man_Haur
    ItemUsage usage = ItemUsage::Common;
};

// How Update_Wxxm is asked to save the packet.
enum class ItemSave { Add = 0, Change = 1, ToggleDisabled = 2, ImportRow = 3 };

// The list: every column with the usage text `wxmr`, only enabled items unless `showDisabled`,
// and with a search text only the items whose code, name or short code contains it; by tID.
QString itemsSql(const QString &search, bool showDisabled);
// The number of other items of that name (`exceptCode` empty for a new item).
QString sameNameCountSql(const QString &name, const QString &exceptCode);
// The first failing check of the editor ("服务编码不能为空，请重新输入！", then the name), or empty.
QString itemRefusal(const ServiceItem &item);
DataPacket itemPacket(const ServiceItem &item);
// The bulk-delete packet: one R_ID row per code.
DataPacket codeListPacket(const QStringList &codes);

// Every member type with its rate for the item, 1 where none is stored (M_T_Name, Dzl, R_ID).
QString discountsSql(const QString &code);
// "折扣率必须大于0且不大于1" naming the type, or empty: the server refuses such rates as well.
QString discountRefusal(const QString &memberType, double rate);

// The mapping rows of the import, in order, and what each maps to (a column title, or "无").
inline const QStringList importFields = {QStringLiteral("服务编码"), QStringLiteral("服务名称"), QStringLiteral("单价"),
                                         QStringLiteral("提成金额"), QStringLiteral("备注")};
// A number cell of the import: the number it holds, or 0 for an empty or non-numeric cell.
Currency importedAmount(const QString &cell);

} // namespace master_data
