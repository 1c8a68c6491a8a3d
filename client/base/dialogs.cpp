/*
 * Routes the program's message boxes, questions, text input and file choosers through one
 * replaceable DialogService, reached by dialogs(). The default service shows real Qt dialogs, each
 * blocking until it is answered. setDialogs swaps the service and hands back the former one, so a
 * caller can restore it later.
 */
#include "base/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace core {

namespace {

std::unique_ptr<DialogService> &current()
{
    // Created on the first call, so the service exists however early dialogs() or setDialogs() is
    // used.
    static std::unique_ptr<DialogService> service = std::make_unique<DialogService>();
    return service;
}

QWidget *parentWindow()
{
    // Null when no window of the program is active; the dialog then opens without a parent.
    return QApplication::activeWindow();
}

} // namespace

DialogService::~DialogService() = default;

void DialogService::inform(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parentWindow());
    box.exec();
}

void DialogService::inform(const QString &text)
{
    inform(text, u"系统信息"_s);
}

void DialogService::error(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parentWindow());
    box.exec();
}

bool DialogService::ask(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parentWindow());
    // Both Enter and Escape answer No, so a Yes takes a deliberate choice.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool DialogService::ask(const QString &text)
{
    return ask(text, u"系统提示"_s);
}

void DialogService::plain(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, systemTitle(), text, QMessageBox::Ok, parentWindow());
    box.exec();
}

std::optional<QString> DialogService::input(const QString &title, const QString &prompt, const QString &value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parentWindow(), title, prompt, QLineEdit::Normal, value, &ok);
    // Keeps a cancel (nullopt) apart from an empty text confirmed with OK.
    if (!ok) {
        return std::nullopt;
    }
    return text;
}

QString DialogService::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    // Cancelling yields an empty string, which callers have to test for.
    return QFileDialog::getOpenFileName(parentWindow(), caption, dir, filter);
}

QString DialogService::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(parentWindow(), caption, dir, filter);
}

int DialogService::exec(QDialog &dialog)
{
    return dialog.exec();
}

void DialogService::endProgram()
{
    // Does not return or unwind the stack: local objects of the callers are not destroyed, while
    // static ones are.
    std::exit(0);
}

DialogService &dialogs()
{
    return *current();
}

std::unique_ptr<DialogService> setDialogs(std::unique_ptr<DialogService> service)
{
    // The service must not be null, since dialogs() dereferences it unchecked. References obtained
    // earlier from dialogs() still mean the previous service and last only as long as the returned
    // pointer keeps it.
    std::unique_ptr<DialogService> previous = std::move(current());
    current() = std::move(service);
    return previous;
}

QString systemTitle()
{
    return u"汽配维修管理系统"_s;
}

} // namespace core
