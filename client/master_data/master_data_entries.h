// The master-data screens other subsystems open, as typed entry points: a subsystem links this
// header's library, never the master-data screens. Installed by master_data::registerScreens.
#pragma once

#include "master_data/customers.h"
#include "master_data/line_entry.h"
#include "master_data/lookup_lists.h"
#include "master_data/payment_methods.h"
#include "master_data/service_items.h"
#include "shell/entry_point.h"

namespace master_data {

// "编辑信息" on that page; the changes the operator made, for the opener to mirror in its lists.
inline core::EntryPoint<QList<LookupEdit>(LookupPage)> editLookupLists{u"编辑信息"};

// "添加客户" from a picker or a repair screen, preset with what the opener knows; the new
// customer's code, name, contact and phone, or nullopt when the operator cancelled.
inline core::EntryPoint<std::optional<CustomerContact>(const CustomerPreset &)> addCustomer{u"添加客户"};

// "添加员工" from a bill screen, with or without the branch list; the new staff member's name, or
// empty when the operator cancelled.
inline core::EntryPoint<QString(bool withBranch)> addStaff{u"添加员工"};

// "付款方式" from a bill or money screen: the method added, or nullopt.
inline core::EntryPoint<std::optional<PaymentMethod>()> addPaymentMethod{u"付款方式"};
// "输入配件数量" for one part line; the line as the operator entered it, nothing when cancelled.
inline core::EntryPoint<std::optional<LineEntry>(const LineRequest &)> enterLine{u"输入配件数量"};
// "添加服务项目" from a repair screen or the service-item picker, after the add right; the saved
// item, nothing when cancelled or refused.
inline core::EntryPoint<std::optional<ServiceItem>()> addServiceItem{u"添加服务项目"};
// "选择价格" among the listed prices; the chosen price, nothing when cancelled.
inline core::EntryPoint<std::optional<Currency>(const QList<PriceOption> &)> choosePrice{u"选择价格"};
// "添加配件信息" from a picker, after the add right: the new part's code, nothing when none was saved.
inline core::EntryPoint<std::optional<QString>()> addPart{u"添加配件信息"};

} // namespace master_data
