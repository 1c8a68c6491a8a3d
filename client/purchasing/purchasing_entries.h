// The purchasing screens other subsystems open, as typed entry points: a subsystem links this
// header's library, never the purchasing screens. Installed by purchasing::registerScreens.
#pragma once

#include "shell/entry_point.h"

#include <QString>
#include <optional>

namespace purchasing {

// The receipt a return or an issue refers to, chosen in "进退货查询".
struct PickedReceipt
{
    QString id;
    QString supplierId; // Provide_id
    QString date;       // Date_Time
};
// "进退货查询" as a picker: a receipt not yet returned against; nothing when cancelled.
inline core::EntryPoint<std::optional<PickedReceipt>()> pickPurchaseReceipt{u"进退货查询"};

// A temporary goods receipt (kind 2) or purchase return (3) as the temporary-bill list hands it
// over: its current bill row, with the warehouse of its current line row.
struct TemporaryPurchase
{
    int kind = 2;
    QString id;
    QString supplierId; // Provide_id
    QString dateTime;   // Date_Time
    QString warehouse;  // W_Name of the current line row
    QString handler;    // Personnel_Name
    QString account;    // Settlement
    QString remark;     // dj_bz
};
// "打开临时保存单" of the goods receipt and the purchase return: the temporary-bill list of that
// kind as a picker; nothing when cancelled. Installed by the screens that hold the list.
inline core::EntryPoint<std::optional<TemporaryPurchase>(int kind)> chooseTemporaryPurchase{u"查询临时保存单"};
// "过账" of the docked temporary-bill list: the entry form of the bill's kind loaded with it and
// shown modally; true when it was saved.
inline core::EntryPoint<bool(const TemporaryPurchase &bill)> completeTemporaryPurchase{u"查询临时保存单"};

} // namespace purchasing
