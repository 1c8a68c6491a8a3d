// Opening stock per part and warehouse: the list, the check for other movements, the entry packet
// of Spxx_Qcjz and the amounts of the entry dialog. No widgets.
#pragma once

#include <QString>
#include <data_packet.h>

namespace master_data {

// Stock-managed parts in use with their stock in the warehouse (empty where there is none),
// category name `cx` and total `Part_ZJE`; with a search text only the parts whose code, name, short
// code, barcode or fitting vehicles contain it.
QString openingListSql(const QString &warehouse, const QString &search);
// How many movements other than opening stock the part has in the warehouse (column n).
QString otherMovementsSql(const QString &partId, const QString &warehouse);
inline const QString movedPartRefusal = QStringLiteral("该配件已经发生过业务，不能期初建帐！");

struct OpeningEntry
{
    QString warehouse;
    QString partId;
    double unitCost = 0;
    double quantity = 0;
    QString operatorName;
    QString unit;
    QString barcode;
    QString branchId;
};
DataPacket openingPacket(const OpeningEntry &entry);

// The entry dialog's chain: the total follows quantity × cost; a typed total sets the cost to
// total ÷ quantity, or 0 for quantity 0.
double openingTotal(double quantity, double unitCost);
double openingCost(double total, double quantity);

} // namespace master_data
