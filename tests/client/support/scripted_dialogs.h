// A modal seam for tests: records every text shown, answers questions from a queue, runs dialogs
// through scripted handlers instead of a nested event loop, and records an end of the program
// instead of exiting.
#pragma once

#include "base/dialogs.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>

struct ShownText
{
    QString kind; // "inform", "error", "ask", "plain"
    QString title;
    QString text;
};

class ScriptedDialogs : public core::DialogService
{
public:
    // Receives the dialog, acts on it as an operator would (the dialog is not shown); the result is
    // the dialog's result after the handler, so a handler that clicks OK yields Accepted.
    using DialogHandler = std::function<void(QDialog &)>;

    void inform(const QString &text, const QString &title) override;
    void error(const QString &text, const QString &title) override;
    bool ask(const QString &text, const QString &title) override;
    void plain(const QString &text) override;
    std::optional<QString> input(const QString &title, const QString &prompt, const QString &value) override;
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    int exec(QDialog &dialog) override;
    void endProgram() override { ended = true; }

    void onDialog(DialogHandler handler) { handlers.push_back(std::move(handler)); }
    QStringList texts() const;
    void clear() { shown.clear(); }

    std::vector<ShownText> shown;
    std::deque<bool> answers; // for ask(); No when empty
    std::deque<DialogHandler> handlers;
    QStringList executed; // objectName of every dialog run
    bool ended = false;
};

// Installs a ScriptedDialogs for the life of the object.
class ScopedScriptedDialogs
{
public:
    ScopedScriptedDialogs();
    ~ScopedScriptedDialogs();
    ScriptedDialogs &operator*() { return *m_dialogs; }
    ScriptedDialogs *operator->() { return m_dialogs; }

private:
    ScriptedDialogs *m_dialogs;
    std::unique_ptr<core::DialogService> m_previous;
};
