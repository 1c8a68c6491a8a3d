// Opening, finding and closing the tab screens of the main window.
#include "shell/U_Public_tabs.h"

#include "base/wait_cursor.h"
#include "grids/grid_layout.h"
#include "kit/escape_key.h"
#include "shell/TForm1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace core {

TabScreen::TabScreen(QWidget *parent) : QWidget(parent) {}

void TabScreen::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        kit::leaveOnEscape(*this);
    }
}

// CloseDockForm must run first, because it lifts the screen out of the sheet it is about to free.
// The screen itself goes by deleteLater, since it is still inside its own event handler here.
void TabScreen::closeEvent(QCloseEvent *event)
{
    if (!event->isAccepted()) {
        return;
    }
    U_Public::CloseDockForm(this);
    deleteLater();
}

} // namespace core

namespace U_Public {

QPointer<QWidget> Adv_Ts;

// Looks at direct children only, so a TabScreen nested deeper inside a screen is not mistaken for
// the docked one.
core::TabScreen *screenOfSheet(QWidget *sheet)
{
    return sheet ? sheet->findChild<core::TabScreen *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Docked screens come first, from tab 1 on, since tab 0 is the navigation page. Top-level windows
// must be visible to count, so a screen that CloseDockForm has just hidden and detached, but that
// is not yet deleted, does not block opening a new one.
QWidget *findOpenForm(const QString &T_Name)
{
    if (Form1) {
        QTabWidget *pages = Form1->AdvPageControl1;
        for (int i = 1; i < pages->count(); ++i) {
            QWidget *form = screenOfSheet(pages->widget(i));
            if (form && form->objectName() == T_Name) {
                return form;
            }
        }
    }
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == T_Name && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

bool FindForm(const QString &T_Name)
{
    return findOpenForm(T_Name) != nullptr;
}

QWidget *Load_TabSheet(const std::function<core::TabScreen *()> &create, const QString &Form_Str,
                       const QString &Ts_Name)
{
    if (!Form1) {
        return nullptr;
    }
    const core::WaitCursor wait;
    QTabWidget *pages = Form1->AdvPageControl1;
    if (QWidget *open = findOpenForm(Form_Str)) {
        // A screen that is open outside the tabs has no sheet at an index above 0. It is returned
        // as it is, without being activated.
        if (QWidget *sheet = open->parentWidget(); sheet && pages->indexOf(sheet) > 0) {
            pages->setCurrentWidget(sheet);
        }
        return open;
    }

    core::TabScreen *form = create();
    if (!form) {
        return nullptr;
    }
    auto *sheet = new QWidget;
    sheet->setObjectName(Form_Str);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    form->setObjectName(Form_Str);
    // Clears window flags the screen may have set for itself, so that it is embedded in the sheet
    // instead of floating as its own window.
    form->setWindowFlags(Qt::Widget);
    form->setAttribute(Qt::WA_QuitOnClose, false);
    layout->addWidget(form);
    // Needs the form complete and uses the same name as saveGridLayouts in CloseDockForm; if the
    // two names differed, saved layouts would not come back.
    grids::restoreGridLayouts(*form, Form_Str);
    Adv_Ts = sheet;
    const QString caption = Ts_Name.isEmpty() ? form->windowTitle() : Ts_Name;
    const int index = pages->addTab(sheet, caption);
    form->show();
    pages->setCurrentIndex(index);
    return form;
}

void CloseDockForm(QWidget *Form)
{
    if (!Form || !Form1) {
        return;
    }
    QWidget *sheet = Form->parentWidget();
    QTabWidget *pages = Form1->AdvPageControl1;
    const int index = sheet ? pages->indexOf(sheet) : -1;
    // Index -1 means the form is not docked and 0 is the navigation page, which must stay. Nothing
    // is saved or freed in either case.
    if (index <= 0) {
        return;
    }
    grids::saveGridLayouts(*Form, Form->objectName());
    // Done before removeTab, while the index is still valid: closing tab 3 activates tab 2, and
    // closing tab 1 returns to the navigation page.
    pages->setCurrentIndex(index - 1);
    Form->hide();
    // Without this the form would be deleted together with its sheet. From here on the caller owns
    // it. removeTab does not delete the page, hence the separate deleteLater for the sheet.
    Form->setParent(nullptr);
    pages->removeTab(index);
    sheet->deleteLater();
}

} // namespace U_Public
