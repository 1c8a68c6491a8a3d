// Screens docked as closable tabs of the main window's page control, one instance per screen name.
//
// Every tab screen derives from core::TabScreen. Its sheet and its form are linked both ways (the
// form is the sheet's only child; the sheet is the form's parent while docked). The grid layouts of a
// screen are restored from Grid.ini, section = the screen name, when it is docked, and saved when it
// leaves its tab.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace core {

class TabScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TabScreen(QWidget *parent = nullptr);

    // The screen's own key handling; the main window passes Esc here when the screen's tab is active.
    virtual void FormKeyDown(QKeyEvent *event);

protected:
    // A screen that may refuse closing ignores the event before calling this; an accepted close
    // takes the screen out of its tab and frees it.
    void closeEvent(QCloseEvent *event) override;
};

} // namespace core

namespace U_Public {

// The tab sheet created last.
extern QPointer<QWidget> Adv_Ts;

// Opens the screen named Form_Str, made by `create`, in a new tab, or activates its tab when it is
// open already (caption and state unchanged). Ts_Name is the tab caption, empty for the screen's
// window title. Returns the screen.
QWidget *Load_TabSheet(const std::function<core::TabScreen *()> &create, const QString &Form_Str,
                       const QString &Ts_Name = {});
// The screen docked in a tab sheet, or nullptr.
core::TabScreen *screenOfSheet(QWidget *sheet);
// True when an open screen or window of the application has that object name (case-sensitive).
bool FindForm(const QString &T_Name);
// The open screen of that name, docked or not; nullptr when none.
QWidget *findOpenForm(const QString &T_Name);
// Saves the closing screen's grid layouts, activates the tab to the left of its sheet, takes the
// screen out of the sheet and frees the sheet.
void CloseDockForm(QWidget *Form);

} // namespace U_Public
