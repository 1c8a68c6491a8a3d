// The typed failures of a server method. The dispatcher is the one place that catches them:
//   Refusal        a normal reply: status (default 1) and the message in Result_Str
//   BadParameters  HTTP 400, nothing changed
//   NotLoggedIn    HTTP 403
// Anything else thrown inside a method becomes HTTP 500. Every one rolls the transaction back.
#pragma once

#include <QString>

class Refusal
{
public:
    explicit Refusal(QString text, int status = 1) : m_text(std::move(text)), m_status(status) {}
    const QString &text() const { return m_text; }
    int status() const { return m_status; }

private:
    QString m_text;
    int m_status;
};

class BadParameters
{
public:
    explicit BadParameters(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

class NotLoggedIn
{
public:
    explicit NotLoggedIn(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};
