// Turns one call (method name, JSON body, client id) into one reply, driven by the catalogue:
//   404 unknown method · 403 no session (except the methods a client needs to log in) · 400 body
//   that does not match the catalogue · 200 with the var parameters and the result · 500 when the
//   method throws. A standard-form method's Client_Database is resolved against the registry first
//   ("账套不存在" when unknown); a method without a handler answers "此版本尚未提供该功能：<name>".
#pragma once

#include "method_table.h"
#include "registry.h"

#include <QByteArray>

struct DispatchReply
{
    int httpStatus = 200;
    QByteArray body;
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
};
