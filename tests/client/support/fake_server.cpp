/*
 * Answers the method URL on loopback HTTP from handlers a test registers. The constructor sets the
 * route, binds a port the kernel picks and runs the listening loop on a thread of its own. A
 * request is looked up in the method catalogue, decoded, handed to its handler, and its answer
 * encoded. The handlers and the list of calls are shared with the test's thread, so both are used
 * under one mutex.
 */
#include "fake_server.h"

#include <httplib.h>

using namespace Qt::Literals::StringLiterals;

FakeServer::FakeServer() : m_server(std::make_unique<httplib::Server>())
{
    m_server->Post(R"(/datasnap/rest/TServerMethods1/(\w+))", [this](const httplib::Request &req,
                                                                     httplib::Response &res) {
        const QString name = QString::fromStdString(req.matches[1]);
        const catalogue::Method *method = catalogue::find(name);
        Handler handler;
        {
            // The handler is copied out and runs after the lock is released, so it may itself use
            // on() or calls(). The name is recorded before the checks, so a call refused with 404
            // or 400 is listed too.
            const std::lock_guard lock(m_mutex);
            m_calls << name;
            auto it = m_handlers.find(name);
            if (it != m_handlers.end()) {
                handler = it->second;
            }
        }
        if (!method || !handler) {
            res.status = 404;
            res.set_content(wire::encodeError(u"unknown method"_s).toStdString(), "application/json");
            return;
        }
        QString error;
        const auto parameters = wire::decodeCall(*method, QByteArray::fromStdString(req.body), &error);
        if (!parameters) {
            res.status = 400;
            res.set_content(wire::encodeError(error).toStdString(), "application/json");
            return;
        }
        const Answer answer = handler(*parameters);
        res.status = answer.httpStatus;
        const QByteArray body = answer.httpStatus == 200 ? wire::encodeReply(*method, answer.varValues, answer.result)
                                                         : wire::encodeError(answer.error);
        res.set_content(body.toStdString(), "application/json");
    });
    m_server->set_tcp_nodelay(true);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running()) {
        std::this_thread::yield();
    }
}

FakeServer::~FakeServer()
{
    // Ends listen_after_bind; the join below would otherwise wait for ever.
    m_server->stop();
    m_thread.join();
}

void FakeServer::on(const QString &method, Handler handler)
{
    const std::lock_guard lock(m_mutex);
    m_handlers[method] = std::move(handler);
}

QStringList FakeServer::calls() const
{
    const std::lock_guard lock(m_mutex);
    return m_calls;
}
