// The main window: main menu, top bar of picture buttons, the page control whose first tab holds the
// navigation column with the eight hub pages and whose other tabs hold the screens opened as tabs,
// and the status bar (clock, operator, account set with the switch link, branch, SMS state). It
// owns the start-up timers, the close question, the Esc routing and the grid title sorting.
#pragma once

#include <QMainWindow>
#include <memory>

class QFrame;
class QKeyEvent;
class QLabel;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class TF_KC;
class TF_Money;
class TF_Mr;
class TF_Purchase;
class TF_Sale;
class TF_Setup;
class TF_hygl;
class TF_wx;

namespace grids {
class DataGrid;
}

class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The program's start: the splash comes up first, the main window is made while the splash waits
    // to begin its start sequence, and then follows the first login as in FormCreate. Null when the
    // program is to end.
    static std::unique_ptr<TForm1> start();
    // The start sequence (splash, connection, account set, settings) and the first login. False when
    // the program is to end.
    bool FormCreate();
    // Shop settings with the lookup lists, company data and the three category trees of the current
    // account set.
    void loadAccountSetData();
    // The owner's phone number, the SMS settings and the optional gateway login.
    void loadSmsState();
    // The status-bar link "点击更换账套": another account set, its data, and a new login.
    void Label1Click();
    // The menu entry "修改密码".
    void changePassword();
    // Business history: right 7/1, then the tab "fzhcx".
    void jylc();
    // The title click of a grid: sorts its dataset by the column (index "px"), alternating the order.
    void DsSort(grids::DataGrid *grid, int SortColumn);
    // The close button of a tab and a double click on the tab strip: closes the active screen.
    void TabClose();
    // Esc: on a screen tab it goes to that screen, on the navigation tab it closes the window.
    void FormKeyDown(QKeyEvent *event);
    // Keeps the hub panels in place.
    void FormResize();
    // Errors that no screen handled: shown and logged, whatever their text.
    void ApplicationEvents1Exception(const QString &message);

    // top bar
    void AdvShapeButton2Click();  // customers
    void AdvShapeButton3Click();  // stock overview
    void AdvShapeButton4Click();  // business report
    void AdvShapeButton6Click();  // reminders
    void AdvShapeButton7Click();  // shift hand-over
    void AdvShapeButton1Click();  // SMS centre
    void AdvShapeButton16Click(); // exit
    // navigation column: brings a hub to the front
    void showHub(QWidget *hub);

    QLabel *RzClockStatus1 = nullptr;
    QLabel *RzStatusPane1 = nullptr; // operator
    QLabel *RzStatusPane2 = nullptr; // account set
    QLabel *RzStatusPane4 = nullptr; // branch
    QLabel *RzStatusPane3 = nullptr; // SMS gateway login and balance
    QLabel *Label1 = nullptr;        // "点击更换账套"

    QFrame *AdvPanel1 = nullptr; // top bar
    QToolButton *AdvShapeButton2 = nullptr, *AdvShapeButton3 = nullptr, *AdvShapeButton4 = nullptr,
                *AdvShapeButton6 = nullptr, *AdvShapeButton7 = nullptr, *AdvShapeButton1 = nullptr,
                *AdvShapeButton16 = nullptr;

    QTabWidget *AdvPageControl1 = nullptr;
    QWidget *AdvTabSheet1 = nullptr; // "功能导航窗口 "
    QFrame *AdvPanel2 = nullptr;     // navigation column
    QWidget *Panel1 = nullptr;
    QToolButton *AdvShapeButton10 = nullptr, *AdvShapeButton11 = nullptr, *AdvShapeButton12 = nullptr,
                *AdvShapeButton9 = nullptr, *AdvShapeButton13 = nullptr, *AdvShapeButton5 = nullptr,
                *AdvShapeButton14 = nullptr, *AdvShapeButton15 = nullptr;
    QStackedWidget *hubStack = nullptr;
    TF_Purchase *F_Purchase1 = nullptr;
    TF_Sale *F_Sale1 = nullptr;
    TF_wx *F_wx1 = nullptr;
    TF_Mr *F_Mr1 = nullptr;
    TF_KC *F_KC1 = nullptr;
    TF_hygl *F_hygl1 = nullptr;
    TF_Money *F_Money1 = nullptr;
    TF_Setup *F_Setup1 = nullptr;

    QTreeWidget *RzTreeView1 = nullptr; // part categories
    QTreeWidget *RzTreeView2 = nullptr; // customer categories
    QTreeWidget *RzTreeView3 = nullptr; // supplier categories

    QTimer *Timer_Mrtx = nullptr;   // the reminder window after the first show
    QTimer *Timer_ShowTx = nullptr; // the reminder pop-ups after the first show
    QTimer *Timer5 = nullptr;       // the birthday messages
    QTimer *clockTimer = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What follows the splash: the first login and the account set's data.
    bool logInAndLoad();
    void buildTopBar();
    void buildStatusBar();
    void buildPages();
    QToolButton *navButton(const QString &name, const QString &label, const QString &iconName, QWidget *hub);
    void FormShow();
    void FormClose();
    void Timer_MrtxTimer();
    void Timer_ShowTxTimer();
    void Timer5Timer();
    void updateClock();
    bool m_shown = false;
};

extern TForm1 *Form1;
