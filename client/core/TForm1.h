// The main window. For now it holds the status bar of the login state and the account-set switch;
// the menus, hub pages and tabbed screens grow here.
#pragma once

#include <QMainWindow>

class QLabel;

class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The start sequence (splash, connection, account set) and the first login. False when the
    // program is to end.
    bool FormCreate();
    // The status-bar link "点击更换账套": another account set and a new login.
    void Label1Click();
    // The menu entry "修改密码".
    void changePassword();

    QLabel *RzStatusPane1 = nullptr; // operator
    QLabel *RzStatusPane2 = nullptr; // account set
    QLabel *RzStatusPane4 = nullptr; // branch
    QLabel *Label1 = nullptr;        // "点击更换账套"

protected:
    void closeEvent(QCloseEvent *event) override;
};

extern TForm1 *Form1;
