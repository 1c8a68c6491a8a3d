// The one seam for everything modal: message boxes, input boxes, file dialogs, running a dialog and
// ending the program. Screens call dialogs().inform(...) and never QMessageBox directly, so that tests
// can install a scripted service that answers and records every text shown.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace core {

class DialogService
{
public:
    virtual ~DialogService();

    // A notice with the information icon; "系统信息" is the title of every notice and validation failure.
    virtual void inform(const QString &text, const QString &title);
    void inform(const QString &text);
    // The standard error box (critical icon).
    virtual void error(const QString &text, const QString &title);
    // A question with Yes and No, No being the default and the answer on Esc. True for Yes.
    virtual bool ask(const QString &text, const QString &title);
    bool ask(const QString &text);
    // The plain message dialog (no icon, application title) of the server-call convention.
    virtual void plain(const QString &text);
    // A line of text; nullopt when cancelled.
    virtual std::optional<QString> input(const QString &title, const QString &prompt, const QString &value);
    // Empty when cancelled.
    virtual QString openFileName(const QString &caption, const QString &dir, const QString &filter);
    virtual QString saveFileName(const QString &caption, const QString &dir, const QString &filter);
    // Runs a dialog modally and returns its result code (QDialog::Accepted or Rejected).
    virtual int exec(QDialog &dialog);
    // Ends the program at once with exit code 0, without closing windows. Only a scripted service
    // returns from it (recording that the program would have ended); callers return right after.
    virtual void endProgram();
};

DialogService &dialogs();
// Replaces the service (tests); returns the previous one.
std::unique_ptr<DialogService> setDialogs(std::unique_ptr<DialogService> service);

// The application's title, used for the plain message dialog and window captions.
QString systemTitle();

} // namespace core
