// A stand-in SMS gateway on 127.0.0.1 for tests and demonstrations. It speaks the protocol of
// docs/sms_gateway.md, checks every request as a gateway would (login, fields, the CR LF number
// list, the text), keeps one account with a balance, and records every call and every message it
// accepted. Tests can make it answer any code, reject a word, refuse numbers or report a balance.
#pragma once

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

namespace sms_sim {

struct Call
{
    QString function;
    QJsonObject request; // as received, the password fields included
    int code = 0;
    qint64 atMs = 0; // when it arrived, milliseconds since the epoch
};

struct SentMessage
{
    QString number;
    QString text;
};

class GatewaySimulator
{
public:
    // Listens on 127.0.0.1 at `port`, or at a free port for 0.
    GatewaySimulator(const QString &account, const QString &password, int port = 0);
    ~GatewaySimulator();

    int port() const { return m_port; }
    // "127.0.0.1:<port>", an address list of one entry.
    QString address() const;

    void setBalance(qint32 points);
    qint32 balance() const;
    QString password() const;
    // Answers every later call of `function` with `code` and does nothing else, until cleared.
    void forceCode(const QString &function, int code);
    void clearForcedCodes();
    // SkCheckContent rejects a text that holds the word, naming it between "(" and ")".
    void rejectWord(const QString &word);
    // SkMultiSend refuses this number (sends to the others and answers 7061).
    void refuseNumber(const QString &number);

    QList<Call> calls() const;
    QStringList functionsCalled() const;
    // Forgets the calls and messages recorded so far (a test's set-up made them).
    void clearRecords();
    // The logins not logged out yet.
    int openSessions() const;
    QList<SentMessage> sent() const;
    // Called after each call with a line that describes it, passwords left out.
    void onCall(std::function<void(const QString &line)> log);

private:
    QJsonObject answer(const QString &function, const QJsonObject &request, int *code);
    QJsonObject login(const QJsonObject &request, int *code);
    QJsonObject multiSend(const QJsonObject &request, int *code);
    QJsonObject checkContent(const QJsonObject &request, int *code);
    bool knownSession(const QJsonObject &request) const;

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    QString m_account;
    QString m_password;
    qint32 m_balance = 10000;
    // The account's logins not yet logged out: every workstation, and every server call, logs in
    // on its own.
    QSet<QString> m_openSessions;
    int m_sessions = 0;
    QMap<QString, int> m_forced;
    QStringList m_rejectedWords;
    QStringList m_refusedNumbers;
    QList<Call> m_calls;
    QList<SentMessage> m_sent;
    std::function<void(const QString &)> m_log;
};

} // namespace sms_sim
