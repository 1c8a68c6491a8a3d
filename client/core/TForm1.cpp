/*
 * Builds the main window and runs the steps that lead to a logged-in operator. The constructor
 * only lays out the status bar and menu; FormCreate has to be called afterwards, and its false
 * result tells the caller to stop. Switching the account set later goes through the same U_Login
 * as the start does.
 */
#include "TForm1.h"

#include "TF_ChangePassword.h"
#include "TF_Welcome.h"
#include "U_Public.h"
#include "dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>

using namespace Qt::Literals::StringLiterals;

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(core::systemTitle());
    // Makes a status-bar label, which the window owns; the order of the calls is the order from
    // left to right.
    auto pane = [this](const QString &name) {
        auto *label = new QLabel(this);
        label->setObjectName(name);
        statusBar()->addWidget(label);
        return label;
    };
    RzStatusPane1 = pane(u"RzStatusPane1"_s);
    RzStatusPane2 = pane(u"RzStatusPane2"_s);
    RzStatusPane4 = pane(u"RzStatusPane4"_s);
    Label1 = new QLabel(u"<a href=\"#\">点击更换账套</a>"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setTextFormat(Qt::RichText);
    statusBar()->addPermanentWidget(Label1);
    connect(Label1, &QLabel::linkActivated, this, &TForm1::Label1Click);

    QMenu *system = menuBar()->addMenu(u"系统"_s);
    system->addAction(u"修改密码"_s, this, &TForm1::changePassword);
    system->addAction(u"退出"_s, this, &QWidget::close);
    resize(1024, 720);
    // The first window takes the global pointer, and the destructor clears it only for the window
    // that holds it.
    if (!Form1) {
        Form1 = this;
    }
}

TForm1::~TForm1()
{
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

bool TForm1::FormCreate()
{
    {
        // The inner block destroys the splash before the login starts.
        TF_Welcome welcome;
        if (core::dialogs().exec(welcome) != QDialog::Accepted) {
            return false;
        }
    }
    if (!U_Public::U_Login(0)) {
        return false;
    }
    setWindowTitle(core::systemTitle());
    QApplication::setApplicationDisplayName(core::systemTitle());
    return true;
}

void TForm1::Label1Click()
{
    // When no other set is chosen, the present login is left as it is.
    if (!U_Public::Select_Account(1)) {
        return;
    }
    // Shop settings, company data, the category trees and the SMS state of the new set are reloaded
    // here once their loaders exist.
    U_Public::U_Login(0);
}

void TForm1::changePassword()
{
    TF_ChangePassword dialog(this);
    // The operator's name is filled in before the dialog runs.
    dialog.AdvEdit1->setText(U_Public::U_Name);
    core::dialogs().exec(dialog);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The menu's exit entry also calls close(), so it leads to this question too; ignoring the
    // event keeps the window open.
    if (core::dialogs().ask(u"是否要退出该系统?"_s, u"系统提示"_s)) {
        event->accept();
    } else {
        event->ignore();
    }
}
