// Turns one call (method name, JSON body, client id) into one reply, driven by the catalogue:
//   404 unknown method · 403 no session (except the methods a client needs to log in) · 400 body
//   that does not match the catalogue · 200 with the var parameters and the result · 500 when the
//   method throws. A standard-form method's Client_Database is resolved against the registry first
//   ("账套不存在" when unknown); a method without a handler answers "此版本尚未提供该功能：<name>".
#pragma once

#include "db/memory_budget.h"
#include "method_table.h"
#include "registry.h"

#include <QByteArray>
#include <memory>

struct DispatchReply
{
    int httpStatus = 200;
    QByteArray body;
    // The reply's share of the server's reply budget, to be kept until the body has been sent.
    std::shared_ptr<BudgetHold> hold;
};

class Dispatcher
{
public:
    Dispatcher(Registry &registry, const methods::MethodTable &table);
    DispatchReply call(const QString &methodName, QByteArrayView body, const QString &clientId,
                       const CallOrigin &origin = {});

    // The methods a client may call before it has logged in.
    static bool allowedBeforeLogin(QStringView methodName);

private:
    Registry &m_registry;
    const methods::MethodTable &m_table;
    // Every reply being built or sent at once (SqlTextLimits::replyBudgetBytes).
    MemoryBudget m_replyBudget;
    SqlTextShares m_sqlTextShares;
};
