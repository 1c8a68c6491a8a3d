/*
 * Builds the application's main window and drives it from the splash to the exit question. The
 * constructor assembles the top bar, the hub pages, the status bar and the menu in that order,
 * since the pages take in the top bar's panel and the clock needs its status pane. The static
 * start() shows the splash, has the window built meanwhile, then logs in and loads the account
 * set's data, which needs that session. The first show event opens the first hub and starts the
 * delayed reminder timers. Esc, the exit button and tab double clicks pass through the event
 * filter or close(), and closeEvent decides whether the session ends.
 */
#include "shell/TForm1.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/date_formats.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "lookups/U_Public_settings.h"
#include "lookups/U_Public_trees.h"
#include "routines/U_Public_dates.h"
#include "shell/TF_ChangePassword.h"
#include "shell/TF_Welcome.h"
#include "shell/U_Public_tabs.h"
#include "shell/birthday_job.h"
#include "shell/hubs/TF_KC.h"
#include "shell/hubs/TF_Money.h"
#include "shell/hubs/TF_Mr.h"
#include "shell/hubs/TF_Purchase.h"
#include "shell/hubs/TF_Sale.h"
#include "shell/hubs/TF_Setup.h"
#include "shell/hubs/TF_hygl.h"
#include "shell/hubs/TF_wx.h"
#include "shell/main_menu.h"
#include "shell/screen_openers.h"
#include "style/app_style.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// Set by the first TForm1 to be constructed and reset to null by that window's destructor, so it
// must be tested for null outside the window's lifetime.
TForm1 *Form1 = nullptr;

namespace {

constexpr int topBarHeight = 106;
constexpr int startupTimerMs = 1000;
constexpr int birthdayDelayMs = 7000;
constexpr int clockTickMs = 1000;

// Builds the tooltip as rich text: a fixed bold heading, then the note, then the hint in grey.
// Both texts are HTML-escaped because they land inside markup, and an empty one leaves out its
// line break too.
QString officeHint(const QString &note, const QString &hint)
{
    QString text = u"<b>系统提示</b>"_s;
    if (!note.isEmpty()) {
        text += u"<br/>"_s + note.toHtmlEscaped();
    }
    if (!hint.isEmpty()) {
        text += u"<br/><span style=\"color:#6a6a6a\">"_s + hint.toHtmlEscaped() + u"</span>"_s;
    }
    return text;
}

// Once in the program: applied again it would style every open window anew, the splash included.
void applyStyleOnce()
{
    static bool applied = false;
    if (!applied) {
        applied = true;
        style::applyApplicationStyle(*qApp);
    }
}

// The timer is returned configured but not running; FormShow decides whether to start it. The
// parent owns it, so nobody deletes it by hand.
QTimer *singleShotTimer(QObject *parent, const QString &name, int interval)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(interval);
    timer->setSingleShot(true);
    return timer;
}

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(u"Form1"_s);
    // Only the first window registers itself; a second instance leaves the pointer alone.
    if (!Form1) {
        Form1 = this;
    }
    applyStyleOnce();
    setWindowTitle(core::systemTitle());

    // buildTopBar must come before buildPages, which puts AdvPanel1 into the central column.
    buildTopBar();
    buildPages();
    buildStatusBar();
    main_menu::build(*this);

    // The three trees are never laid out, only hidden children of the window. loadAccountSetData
    // fills them after the login, so they must exist before logInAndLoad runs.
    for (auto [tree, name] : {std::pair{&RzTreeView1, u"RzTreeView1"_s}, std::pair{&RzTreeView2, u"RzTreeView2"_s},
                              std::pair{&RzTreeView3, u"RzTreeView3"_s}}) {
        *tree = new QTreeWidget(this);
        (*tree)->setObjectName(name);
        (*tree)->hide();
    }

    Timer_Mrtx = singleShotTimer(this, u"Timer_Mrtx"_s, startupTimerMs);
    connect(Timer_Mrtx, &QTimer::timeout, this, &TForm1::Timer_MrtxTimer);
    Timer_ShowTx = singleShotTimer(this, u"Timer_ShowTx"_s, startupTimerMs);
    connect(Timer_ShowTx, &QTimer::timeout, this, &TForm1::Timer_ShowTxTimer);
    Timer5 = singleShotTimer(this, u"Timer5"_s, birthdayDelayMs);
    connect(Timer5, &QTimer::timeout, this, &TForm1::Timer5Timer);
    // Unlike the three timers above, this one repeats. The direct updateClock call below fills the
    // pane at once instead of leaving it empty for the first second.
    clockTimer = new QTimer(this);
    clockTimer->setInterval(clockTickMs);
    connect(clockTimer, &QTimer::timeout, this, &TForm1::updateClock);
    clockTimer->start();
    updateClock();

    // Key preview: Esc reaches the main window before the focused control.
    qApp->installEventFilter(this);
    // Maximised; the screen's whole work area as well, for displays without a window manager to
    // carry out the maximising.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->availableGeometry());
    }
    setWindowState(Qt::WindowMaximized);
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    // Destroying a window that is not the registered one must not clear the pointer to the one
    // that is.
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

void TForm1::buildTopBar()
{
    // Created without a parent; it gets one when buildPages adds it to the central widget's
    // column.
    AdvPanel1 = new QFrame;
    AdvPanel1->setObjectName(u"AdvPanel1"_s);
    AdvPanel1->setFixedHeight(topBarHeight);
    auto *row = new QHBoxLayout(AdvPanel1);
    row->setContentsMargins(20, 6, 12, 6);
    row->setSpacing(6);

    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(core::systemTitle(), AdvPanel1);
    title->setObjectName(u"AppTitle"_s);
    auto *subtitle = new QLabel(u"汽配销售 · 维修车间 · 会员管理"_s, AdvPanel1);
    subtitle->setObjectName(u"AppSubtitle"_s);
    titles->addStretch(1);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    titles->addStretch(1);
    row->addLayout(titles);
    row->addStretch(1);

    // One row per button. `button` is the address of the window's member pointer, which the loop
    // fills in, and `handler` is the slot called on this window. The order of the rows is the
    // order from left to right.
    struct TopButton
    {
        QToolButton **button;
        QString name, label, icon, hint, note;
        void (TForm1::*handler)();
    };
    const TopButton buttons[] = {
        {&AdvShapeButton2, u"AdvShapeButton2"_s, u"客户管理"_s, u"address-book-new"_s, u"快捷键是F2"_s, u"客户管理"_s,
         &TForm1::AdvShapeButton2Click},
        {&AdvShapeButton3, u"AdvShapeButton3"_s, u"库存查询"_s, u"system-search"_s, u"快捷键是F3"_s,
         u"查看当前库存数量、库存分布情况、进销存变动情况。"_s, &TForm1::AdvShapeButton3Click},
        {&AdvShapeButton4, u"AdvShapeButton4"_s, u"营业报表"_s, u"applications-office"_s, u"快捷键是F4"_s,
         u"查看当前的日报表、月报表。"_s, &TForm1::AdvShapeButton4Click},
        {&AdvShapeButton6, u"AdvShapeButton6"_s, u"提醒查询"_s, u"appointment-soon"_s, u"快捷键是F6"_s,
         u"查看客户还款、会员生日、其它情况的提醒。"_s, &TForm1::AdvShapeButton6Click},
        {&AdvShapeButton7, u"AdvShapeButton7"_s, u"交班"_s, u"system-users"_s, u"快捷键是F7"_s, u"更换其它的操作员。"_s,
         &TForm1::AdvShapeButton7Click},
        {&AdvShapeButton1, u"AdvShapeButton1"_s, u"短信中心"_s, u"mail-message-new"_s, QString(), QString(),
         &TForm1::AdvShapeButton1Click},
        {&AdvShapeButton16, u"AdvShapeButton16"_s, u"退出"_s, u"application-exit"_s, u"快捷键是Esc"_s,
         u"退出本系统。"_s, &TForm1::AdvShapeButton16Click},
    };
    for (const TopButton &entry : buttons) {
        auto *button = new QToolButton(AdvPanel1);
        button->setObjectName(entry.name);
        button->setText(entry.label);
        button->setIcon(style::icon(entry.icon));
        button->setIconSize(QSize(44, 44));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedSize(88, 84);
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("wxRole", u"topButton"_s);
        // The hint alone decides whether there is a tooltip: the AdvShapeButton1 row has none and
        // so gets no tooltip, and a row with only a note would get none either.
        if (!entry.hint.isEmpty()) {
            button->setToolTip(officeHint(entry.note, entry.hint));
        }
        connect(button, &QToolButton::clicked, this, entry.handler);
        row->addWidget(button);
        *entry.button = button;
    }
}

// Makes one checkable button for the navigation column. Panel1 becomes its parent, so it must
// exist before the first call. The hub pointer is captured for the click; hub and button are both
// children of this window and go away with it.
QToolButton *TForm1::navButton(const QString &name, const QString &label, const QString &iconName, QWidget *hub)
{
    auto *button = new QToolButton(Panel1);
    button->setObjectName(name);
    button->setText(label);
    button->setIcon(style::icon(iconName));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    button->setMinimumHeight(56);
    button->setMaximumHeight(84);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("wxRole", u"navButton"_s);
    connect(button, &QToolButton::clicked, this, [this, hub] { showHub(hub); });
    return button;
}

void TForm1::buildPages()
{
    // Built from the window down: under the application's style sheet every widget moved into a new
    // parent is styled again with all its children, so the hub pages are made in their final place.
    auto *central = new QWidget;
    central->setObjectName(u"centralArea"_s);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);
    // From here the central widget owns the top bar through its layout.
    column->addWidget(AdvPanel1);

    AdvPageControl1 = new QTabWidget(central);
    AdvPageControl1->setObjectName(u"AdvPageControl1"_s);
    AdvPageControl1->setTabsClosable(true);
    AdvPageControl1->setDocumentMode(false);
    connect(AdvPageControl1, &QTabWidget::tabCloseRequested, this, [this](int index) {
        // Tab 0 is the navigation page and stays. TabClose works on the current tab, so the
        // requested one is made current first: closing tab 3 while tab 1 is shown switches to 3
        // and then closes the screen there.
        if (index > 0) {
            AdvPageControl1->setCurrentIndex(index);
            TabClose();
        }
    });
    // Double clicks go to the tab bar itself, not to the tab widget; eventFilter turns them into
    // TabClose.
    AdvPageControl1->tabBar()->installEventFilter(this);

    column->addWidget(AdvPageControl1, 1);

    AdvTabSheet1 = new QWidget;
    AdvTabSheet1->setObjectName(u"AdvTabSheet1"_s);
    AdvPageControl1->addTab(AdvTabSheet1, u"功能导航窗口 "_s);
    // The navigation tab has no close button.
    for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide}) {
        // The style decides on which side the close button sits, so both are tried, and tabButton
        // gives null for the empty one. Shrinking it to nothing as well as hiding it keeps the tab
        // from reserving room for it.
        if (QWidget *close = AdvPageControl1->tabBar()->tabButton(0, side)) {
            close->resize(0, 0);
            close->hide();
        }
    }
    auto *sheetRow = new QHBoxLayout(AdvTabSheet1);
    sheetRow->setContentsMargins(0, 0, 0, 0);
    sheetRow->setSpacing(0);

    AdvPanel2 = new QFrame(AdvTabSheet1);
    AdvPanel2->setObjectName(u"AdvPanel2"_s);
    AdvPanel2->setFixedWidth(112);
    auto *panelColumn = new QVBoxLayout(AdvPanel2);
    panelColumn->setContentsMargins(0, 6, 0, 6);
    Panel1 = new QWidget(AdvPanel2);
    Panel1->setObjectName(u"Panel1"_s);
    panelColumn->addWidget(Panel1);
    auto *navColumn = new QVBoxLayout(Panel1);
    navColumn->setContentsMargins(0, 0, 0, 0);
    navColumn->setSpacing(2);

    hubStack = new QStackedWidget(AdvTabSheet1);
    hubStack->setObjectName(u"hubStack"_s);
    F_Purchase1 = new TF_Purchase(hubStack);
    F_Sale1 = new TF_Sale(hubStack);
    F_wx1 = new TF_wx(hubStack);
    F_Mr1 = new TF_Mr(hubStack);
    F_KC1 = new TF_KC(hubStack);
    F_hygl1 = new TF_hygl(hubStack);
    F_Money1 = new TF_Money(hubStack);
    F_Setup1 = new TF_Setup(hubStack);
    // Lets eventFilter call FormResize when the stack changes size.
    hubStack->installEventFilter(this);

    auto *group = new QButtonGroup(this);
    // Checking one navigation button unchecks the previous one, which showHub relies on when it
    // marks only the new button.
    group->setExclusive(true);
    struct Nav
    {
        QToolButton **button;
        QString name, label, icon;
        QWidget *hub;
    };
    // The order of these rows sets both the buttons from top to bottom and the page indexes in
    // hubStack. The button list in showHub must follow the same order, so a new or moved hub has
    // to be changed in both places.
    const Nav nav[] = {
        {&AdvShapeButton10, u"AdvShapeButton10"_s, u"采购管理"_s, u"emblem-downloads"_s, F_Purchase1},
        {&AdvShapeButton11, u"AdvShapeButton11"_s, u"销售管理"_s, u"document-send"_s, F_Sale1},
        {&AdvShapeButton12, u"AdvShapeButton12"_s, u"维修管理"_s, u"applications-engineering"_s, F_wx1},
        {&AdvShapeButton9, u"AdvShapeButton9"_s, u"汽车美容"_s, u"emblem-favorite"_s, F_Mr1},
        {&AdvShapeButton13, u"AdvShapeButton13"_s, u"库存管理"_s, u"system-file-manager"_s, F_KC1},
        {&AdvShapeButton5, u"AdvShapeButton5"_s, u"会员管理"_s, u"system-users"_s, F_hygl1},
        {&AdvShapeButton14, u"AdvShapeButton14"_s, u"钱流管理"_s, u"accessories-calculator"_s, F_Money1},
        {&AdvShapeButton15, u"AdvShapeButton15"_s, u"基本设置"_s, u"preferences-system"_s, F_Setup1},
    };
    for (const Nav &entry : nav) {
        hubStack->addWidget(entry.hub);
        *entry.button = navButton(entry.name, entry.label, entry.icon, entry.hub);
        group->addButton(*entry.button);
        navColumn->addWidget(*entry.button);
    }
    navColumn->addStretch(1);

    sheetRow->addWidget(AdvPanel2);
    sheetRow->addWidget(hubStack, 1);
}

void TForm1::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(u"RzStatusBar1"_s);
    bar->setSizeGripEnabled(false);
    // Makes a named label with a minimum width; the bar takes it over when it is added below.
    auto pane = [this](const QString &name, int width) {
        auto *label = new QLabel(this);
        label->setObjectName(name);
        label->setMinimumWidth(width);
        return label;
    };
    RzClockStatus1 = pane(u"RzClockStatus1"_s, 145);
    RzStatusPane1 = pane(u"RzStatusPane1"_s, 184);
    RzStatusPane1->setText(u"当前操作员："_s);
    auto *accountPane = new QWidget(this);
    accountPane->setObjectName(u"accountPane"_s);
    accountPane->setMinimumWidth(232);
    auto *accountRow = new QHBoxLayout(accountPane);
    accountRow->setContentsMargins(0, 0, 0, 0);
    accountRow->setSpacing(0);
    // This pane is a small widget of its own, so that the account set's name and the link for
    // changing it stay side by side as one status bar item.
    RzStatusPane2 = new QLabel(u"当前账套："_s, accountPane);
    RzStatusPane2->setObjectName(u"RzStatusPane2"_s);
    Label1 = new QLabel(u"<a href=\"#\" style=\"color:#1d5fae\">点击更换账套</a>"_s, accountPane);
    Label1->setObjectName(u"Label1"_s);
    Label1->setTextFormat(Qt::RichText);
    Label1->setCursor(Qt::PointingHandCursor);
    connect(Label1, &QLabel::linkActivated, this, &TForm1::Label1Click);
    accountRow->addWidget(RzStatusPane2, 1);
    accountRow->addWidget(Label1);
    RzStatusPane4 = pane(u"RzStatusPane4"_s, 138);
    RzStatusPane4->setText(u"所属分店："_s);
    // No minimum width, but the only pane added with a stretch factor, so it takes the room the
    // others leave.
    RzStatusPane3 = pane(u"RzStatusPane3"_s, 0);
    bar->addWidget(RzClockStatus1);
    bar->addWidget(RzStatusPane1);
    bar->addWidget(accountPane);
    bar->addWidget(RzStatusPane4);
    bar->addWidget(RzStatusPane3, 1);
}

// Runs the whole start and hands the finished window to the caller, who owns it and still has to
// show it. Null means the splash was rejected, as when no server is connected, or the login did
// not succeed; a window already built is then destroyed without having been shown.
std::unique_ptr<TForm1> TForm1::start()
{
    // The splash is styled like the rest; the main window, with its menu and hub pages, is not
    // needed before the start sequence reports the account set in its status bar.
    applyStyleOnce();
    // Declared outside the splash's block because the pending work writes to it by reference and
    // the window must outlive the splash.
    std::unique_ptr<TForm1> window;
    {
        TF_Welcome welcome;
        // The window is built while the splash is on screen, inside its event loop, so the time
        // this takes falls into the splash's pause instead of following it.
        welcome.runOnceDrawn([&window] { window = std::make_unique<TForm1>(); });
        if (core::dialogs().exec(welcome) != QDialog::Accepted) {
            return nullptr;
        }
    }
    // Covers a splash that was accepted without having run the pending work.
    if (!window) {
        window = std::make_unique<TForm1>();
    }
    if (!window->logInAndLoad()) {
        return nullptr;
    }
    return window;
}

// The same sequence as start() for a window that already exists, so the splash gets no pending
// work. False means the splash or the login was not completed.
bool TForm1::FormCreate()
{
    {
        TF_Welcome welcome;
        if (core::dialogs().exec(welcome) != QDialog::Accepted) {
            return false;
        }
    }
    return logInAndLoad();
}

bool TForm1::logInAndLoad()
{
    if (!U_Public::U_Login(0)) {
        return false;
    }
    // After the login: the server serves an account set's data only to a session logged in to it.
    loadAccountSetData();
    loadSmsState();
    // The constructor took the title before the login. It is read again now that the account set's
    // data is loaded, and the application's display name follows it.
    setWindowTitle(core::systemTitle());
    QApplication::setApplicationDisplayName(core::systemTitle());
    return true;
}

// Shared by the start and the change of account set. It needs the trees made in the constructor
// and a session logged in to the chosen set.
void TForm1::loadAccountSetData()
{
    U_Public::Set_Setup();
    U_Public::Set_Company();
    U_Public::LoadTree_Ghslx(RzTreeView3);
    U_Public::LoadTree_Khlx(RzTreeView2);
    U_Public::LoadTree_Splx(RzTreeView1);
}

void TForm1::loadSmsState()
{
    // The hook may be unset; the SMS state is then simply not loaded.
    if (const auto &loadSms = screens::hooks().loadSms) {
        loadSms();
    }
}

void TForm1::Label1Click()
{
    // When this returns false, neither the login nor the reloading below takes place.
    if (!U_Public::Select_Account(1)) {
        return;
    }
    // The new set's data can be read only once logged in to it, so the login comes first; cancelling
    // it ends the program.
    if (!U_Public::U_Login(0)) {
        return;
    }
    loadAccountSetData();
    loadSmsState();
}

void TForm1::changePassword()
{
    // Held in an optional so that it can be dropped before exec: the wait cursor covers only the
    // building of the dialog, not the time the operator spends typing in it.
    std::optional<core::WaitCursor> wait(std::in_place);
    TF_ChangePassword dialog(this);
    dialog.AdvEdit1->setText(U_Public::U_Name);
    wait.reset();
    core::dialogs().exec(dialog);
}

void TForm1::jylc()
{
    screens::openTab(u"TFzhcx"_s, 7, 1);
}

void TForm1::DsSort(grids::DataGrid *grid, int SortColumn)
{
    if (grid) {
        grid->sortByTitle(SortColumn);
    }
}

void TForm1::TabClose()
{
    // Index 0 is the navigation page and -1 means there is no tab; neither has a screen to close.
    if (AdvPageControl1->currentIndex() <= 0) {
        return;
    }
    // The method only asks the screen to close and does not remove the tab itself. A sheet without
    // a screen is left as it is.
    if (core::TabScreen *form = U_Public::screenOfSheet(AdvPageControl1->currentWidget())) {
        form->close();
    }
}

// Gets Esc from eventFilter. On the navigation page it closes the program, by way of the question
// in closeEvent; on another tab the screen there receives the key and decides what Esc means.
void TForm1::FormKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape) {
        return;
    }
    if (AdvPageControl1->currentIndex() <= 0) {
        close();
        return;
    }
    if (core::TabScreen *form = U_Public::screenOfSheet(AdvPageControl1->currentWidget())) {
        form->FormKeyDown(event);
    }
}

void TForm1::ApplicationEvents1Exception(const QString &message)
{
    core::showUnhandledError(message);
}

void TForm1::AdvShapeButton2Click()
{
    F_Setup1->AdvShapeButton4Click();
}

void TForm1::AdvShapeButton3Click()
{
    screens::openTab(u"TF_KC_Stock"_s, 5, 9);
}

void TForm1::AdvShapeButton4Click()
{
    screens::openTab(u"TF_yybb"_s, 7, 6);
}

void TForm1::AdvShapeButton6Click()
{
    screens::openModal(u"TF_Remind"_s);
}

void TForm1::AdvShapeButton7Click()
{
    // The callback presets the period to be handed over: from the login time, which TF_Login
    // stored as text in Dl_Date, to the present moment. After a login at 08:00, a hand-over at
    // 17:30 is preset to 08:00 until 17:30. The pickers are found by object name, and one that is
    // not found is skipped.
    screens::openModal(u"TF_jb"_s, 0, 0, [](QDialog &dialog) {
        if (auto *from = dialog.findChild<QDateTimeEdit *>(u"AdvDateTimePicker1"_s)) {
            from->setDateTime(U_Public::ChangeDateTime(U_Public::Dl_Date));
        }
        if (auto *to = dialog.findChild<QDateTimeEdit *>(u"AdvDateTimePicker2"_s)) {
            to->setDateTime(QDateTime::currentDateTime());
        }
    });
}

void TForm1::AdvShapeButton1Click()
{
    screens::openModal(u"TF_SMS"_s);
}

void TForm1::AdvShapeButton16Click()
{
    close();
}

void TForm1::showHub(QWidget *hub)
{
    hubStack->setCurrentWidget(hub);
    // Same order as the rows of the navigation table in buildPages, because the stack index picks
    // the button: F_Mr1 is the fourth page, index 3, and so marks AdvShapeButton9.
    const QList<QToolButton *> buttons = {AdvShapeButton10, AdvShapeButton11, AdvShapeButton12, AdvShapeButton9,
                                          AdvShapeButton13, AdvShapeButton5,  AdvShapeButton14, AdvShapeButton15};
    const int index = hubStack->indexOf(hub);
    // indexOf gives -1 for a widget that is not in the stack; no button is marked then.
    if (index >= 0 && index < buttons.size()) {
        // setChecked does not emit clicked, so this does not call showHub again. It matters when
        // the hub is changed by code and not by a click on its button.
        buttons[index]->setChecked(true);
    }
    FormResize();
}

void TForm1::FormShow()
{
    // A click instead of a direct showHub call, so the first hub opens the same way as for the
    // operator.
    AdvShapeButton10->click();
    // The reminder is on unless the setting turns it off: a missing entry reads as true.
    if (core::IniFile(u"SysSetup.ini"_s).readBool(u"F_Remind"_s, u"CheckBox1"_s, true)) {
        Timer_Mrtx->start();
    }
    Timer_ShowTx->start();
    const auto &birthdays = screens::hooks().birthdayMessagesOn;
    // The hook is tested before it is called, since calling an empty std::function throws.
    if (birthdays && birthdays()) {
        Timer5->start();
    }
}

void TForm1::Timer_MrtxTimer()
{
    // The timer is single-shot and has already stopped when it fires; the call matters only if
    // this method is run directly while the timer is still waiting.
    Timer_Mrtx->stop();
    // The reminder window opens by itself only once it exists; until then only its button tells
    // the operator that this version does not provide it.
    if (screens::isAvailable(u"TF_Remind")) {
        AdvShapeButton6Click();
    }
}

void TForm1::Timer_ShowTxTimer()
{
    Timer_ShowTx->stop();
    if (const auto &popUps = screens::hooks().showTxPopUp) {
        popUps();
    }
}

void TForm1::Timer5Timer()
{
    Timer5->stop();
    // Asked again because seven seconds have passed since FormShow and the answer may have
    // changed.
    const auto &birthdays = screens::hooks().birthdayMessagesOn;
    if (birthdays && birthdays()) {
        core::startBirthdayJob(core::birthdayJob());
    }
}

void TForm1::updateClock()
{
    RzClockStatus1->setText(QDateTime::currentDateTime().toString(core::dateTimeFormat()));
}

// Called from closeEvent after the session has ended. The lists belong to U_Public and not to the
// window, so they would otherwise keep their contents after it closes.
void TForm1::FormClose()
{
    for (QStringList *list : {&U_Public::Ware_Name, &U_Public::Unit_List, &U_Public::Type_List, &U_Public::Brand_List,
                              &U_Public::hjwz_List, &U_Public::Sycx_List}) {
        list->clear();
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Esc on the navigation page, the exit button and the window frame all lead to this question.
    // Only a yes ends the login and empties the lists; otherwise ignore() keeps the window and its
    // session as they were.
    if (core::dialogs().ask(u"是否要退出该系统?"_s, u"系统提示"_s)) {
        U_Public::endLogin();
        FormClose();
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window can be shown more than once, for example after being hidden. Without the flag each
    // time would jump back to the first hub and start the reminder timers again.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

// Installed on the application as well as on the tab bar and hubStack, so it sees events of other
// objects and windows too. Each branch therefore checks which object is meant before it acts.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Qt also delivers key events to window objects that are not widgets; the cast then gives
        // null and the event passes on.
        auto *widget = qobject_cast<QWidget *>(watched);
        // Esc is taken only from widgets of this window. An open dialog, menu or drop-down list
        // keeps it, so that Esc closes that and not the tab behind it.
        if (key->key() == Qt::Key_Escape && widget && widget->window() == this && !QApplication::activeModalWidget() &&
            !QApplication::activePopupWidget()) {
            FormKeyDown(key);
            // Consuming the key keeps the focused control from handling it a second time.
            return true;
        }
        return false;
    }
    if (watched == AdvPageControl1->tabBar() && event->type() == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // The first press of a double click has already made the tab under the mouse current,
            // which is the one TabClose works on.
            TabClose();
            // The application's filter runs before the one on the tab bar. Returning true ends the
            // event there; otherwise the second call would close the next tab as well.
            return true;
        }
    }
    // Layouts can resize the stack after the window's own resize event, so FormResize is called
    // for this change too.
    if (watched == hubStack && event->type() == QEvent::Resize) {
        FormResize();
    }
    return QMainWindow::eventFilter(watched, event);
}
