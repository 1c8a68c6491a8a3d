// The master-data screens other subsystems open, as typed entry points: a subsystem links this
// header's library, never the master-data screens. Installed by master_data::registerScreens.
#pragma once

#include "line_entry.h"
#include "lookup_lists.h"
#include "service_items.h"

#include <entry_point.h>

namespace master_data {

// "编辑信息" on that page; the changes the operator made, for the opener to mirror in its lists.
inline core::EntryPoint<QList<LookupEdit>(LookupPage)> editLookupLists{u"编辑信息"};

// "输入配件数量" for one part line; the line as the operator entered it, nothing when cancelled.
inline core::EntryPoint<std::optional<LineEntry>(const LineRequest &)> enterLine{u"输入配件数量"};
// "添加服务项目" from a repair screen or the service-item picker, after the add right; the saved
// item, nothing when cancelled or refused.
inline core::EntryPoint<std::optional<ServiceItem>()> addServiceItem{u"添加服务项目"};
// "选择价格" among the listed prices; the chosen price, nothing when cancelled.
inline core::EntryPoint<std::optional<Currency>(const QList<PriceOption> &)> choosePrice{u"选择价格"};

} // namespace master_data
