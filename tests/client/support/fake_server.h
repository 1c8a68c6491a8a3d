// A scripted stand-in for the application server, for client behaviour the real server does not
// produce on demand (an empty returned variant, a refused registration, several unmarked account
// sets). Each method answers from a handler that gets the decoded parameters.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <wire_codec.h>

namespace httplib {
class Server;
}

class FakeServer
{
public:
    struct Answer
    {
        int httpStatus = 200;
        std::vector<WireValue> varValues; // for 200
        WireValue result;                 // for 200
        QString error;                    // for other statuses
    };
    using Handler = std::function<Answer(const std::vector<WireValue> &parameters)>;

    FakeServer();
    ~FakeServer();
    int port() const { return m_port; }
    void on(const QString &method, Handler handler);
    // The methods called so far, in order.
    QStringList calls() const;

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<QString, Handler> m_handlers;
    QStringList m_calls;
};
