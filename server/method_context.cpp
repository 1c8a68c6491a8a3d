#include "method_context.h"

#include "errors.h"

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

MethodContext::MethodContext(Registry &registry, QString clientId, std::optional<ClientSession> session)
    : m_registry(registry), m_clientId(std::move(clientId)), m_session(std::move(session))
{
}

MethodContext::~MethodContext() = default;

const ClientSession &MethodContext::requireSession() const
{
    if (!m_session) {
        throw NotLoggedIn(u"未登录"_s);
    }
    return *m_session;
}

const AccountSet &MethodContext::accountSet() const
{
    if (!m_set) {
        throw std::logic_error("this method has no account set");
    }
    return *m_set;
}

db::DatabaseTarget MethodContext::accountSetTarget() const
{
    return config().accountSetTarget(accountSet().sName);
}

db::Transaction &MethodContext::beginWrite()
{
    return begin(db::Access::Write);
}

db::Transaction &MethodContext::beginRead()
{
    return begin(db::Access::Read);
}

db::Transaction &MethodContext::begin(db::Access access)
{
    if (m_tx) {
        // One transaction per method: a second one could commit half of the method's work.
        throw std::logic_error("a method may open only one transaction");
    }
    m_tx = std::make_unique<db::Transaction>(accountSetTarget(), access);
    return *m_tx;
}
