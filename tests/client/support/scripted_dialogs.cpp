/*
 * Stands in for the modal dialogs: each call records what it was given and returns at once, with
 * answers and handlers taken from the front of their queues. An empty queue means No for a
 * question and Rejected for a dialog.
 */
#include "scripted_dialogs.h"

void ScriptedDialogs::inform(const QString &text, const QString &title)
{
    shown.push_back({QStringLiteral("inform"), title, text});
}

void ScriptedDialogs::error(const QString &text, const QString &title)
{
    shown.push_back({QStringLiteral("error"), title, text});
}

bool ScriptedDialogs::ask(const QString &text, const QString &title)
{
    shown.push_back({QStringLiteral("ask"), title, text});
    if (answers.empty()) {
        return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedDialogs::plain(const QString &text)
{
    shown.push_back({QStringLiteral("plain"), QString(), text});
}

std::optional<QString> ScriptedDialogs::input(const QString &title, const QString &prompt, const QString &value)
{
    shown.push_back({QStringLiteral("input"), title, prompt});
    return std::nullopt;
}

int ScriptedDialogs::exec(QDialog &dialog)
{
    executed << dialog.objectName();
    // Set beforehand, so a handler that leaves the dialog open yields Rejected.
    dialog.setResult(QDialog::Rejected);
    if (handlers.empty()) {
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs, so a dialog opened from inside the handler gets the next
    // one.
    DialogHandler handler = std::move(handlers.front());
    handlers.pop_front();
    handler(dialog);
    return dialog.result();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList list;
    for (const ShownText &s : shown) {
        list << s.text;
    }
    return list;
}

ScopedScriptedDialogs::ScopedScriptedDialogs() : m_dialogs(new ScriptedDialogs)
{
    // The seam takes ownership; m_dialogs is only a view of it, valid until the destructor puts
    // the previous service back.
    m_previous = core::setDialogs(std::unique_ptr<core::DialogService>(m_dialogs));
}

ScopedScriptedDialogs::~ScopedScriptedDialogs()
{
    core::setDialogs(std::move(m_previous));
}
