// The customer import: the sixteen fields a sheet's columns map to, the mapping preset from the
// header texts, and one row of the sheet as the packets of one Update_Khxx call. No widgets: the
// cells come through a function, so that any sheet reader (or a test) can supply them.
#pragma once

#include <QString>
#include <QStringList>
#include <data_packet.h>
#include <functional>
#include <optional>

namespace master_data {

// "客户编号", "客户名称", … "年审到期", in the order of the mapping grid.
QStringList customerImportLabels();
inline constexpr int customerImportFieldCount = 16;

// For each field, the sheet column (1-based) whose header equals its label exactly; 0 for none.
QList<int> presetImportMapping(const QStringList &headers);

struct CustomerImportRow
{
    QString name; // as the log names the customer
    DataPacket customer;
    DataPacket vehicles; // no row, or one row when a plate is mapped and filled
};

using CellReader = std::function<QString(int row, int column)>;

// Sheet row `row` under `mapping`; nullopt when its customer code is empty, which ends the table.
// An opening amount that is not a number counts as 0.
std::optional<CustomerImportRow> customerImportRow(const CellReader &cell, int row, const QList<int> &mapping,
                                                   const QString &operatorName, const QString &branch);

} // namespace master_data
