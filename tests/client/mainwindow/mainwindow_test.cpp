// The main window against the real application server: rights decide what the hub controls open,
// one tab per screen name, closing tabs, Esc and the close question, the account-set switch and the
// shop settings it reloads.
#include "base/TDM.h"
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/date_formats.h"
#include "base/server_call.h"
#include "grids/data_grid.h"
#include "logged_in_client.h"
#include "lookups/U_Public_settings.h"
#include "routines/DES.h"
#include "routines/U_Public_image.h"
#include "routines/ic_settings.h"
#include "shell/TF_Account.h"
#include "shell/TF_Login.h"
#include "shell/TF_Welcome.h"
#include "shell/TForm1.h"
#include "shell/U_Public_tabs.h"
#include "shell/application.h"
#include "shell/birthday_job.h"
#include "shell/hubs/TF_KC.h"
#include "shell/hubs/TF_Mr.h"
#include "shell/hubs/TF_Purchase.h"
#include "shell/hubs/TF_Sale.h"
#include "shell/hubs/TF_Setup.h"
#include "shell/hubs/TF_hygl.h"
#include "shell/hubs/TF_wx.h"
#include "shell/hubs/hub_frame.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString secondSet = u"wx_mainwindow_second"_s;
const QString popedom = u"F_Popedom"_s;

// A tab screen of the tests: one grid with two columns, and a record of the keys it was given.
class ProbeScreen : public core::TabScreen
{
public:
    explicit ProbeScreen(const QString &caption)
    {
        setWindowTitle(caption);
        grid = new grids::DataGrid(this);
        grid->setObjectName(u"DBGridEh1"_s);
        grid->setColumns({{u"P_ID"_s, u"编号"_s, 80}, {u"P_Name"_s, u"名称"_s, 120}});
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(grid);
    }
    void FormKeyDown(QKeyEvent *event) override { keys << event->key(); }

    grids::DataGrid *grid = nullptr;
    QList<int> keys;
};

class MainWindow : public LoggedInClient
{
protected:
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        if (server->ok()) {
            server->createAccountSet(secondSet, u"第二账套"_s, false);
        }
    }

    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        if (HasFatalFailure()) {
            return;
        }
        for (const QString &name : probes) {
            screens::registerTabScreen(name, [name] {
                auto *screen = new ProbeScreen(screens::find(name)->caption);
                created << screen;
                return screen;
            });
        }
    }
    void TearDown() override
    {
        for (const QString &name : probes) {
            screens::unregisterScreen(name);
        }
        created.clear();
        LoggedInClient::TearDown();
    }

    // An operator whose rights are exactly the given strings (groups 1 to 9).
    void operatorWithRights(const std::array<QString, 10> &rights)
    {
        U_Public::U_Name = u"li"_s;
        for (int g = 1; g <= 9; ++g) {
            U_Public::Qx[g] = rights[g];
        }
    }

    int tabs() const { return form.AdvPageControl1->count(); }
    QString tabCaption(int index) const { return form.AdvPageControl1->tabText(index); }
    QString currentSheet() const { return form.AdvPageControl1->currentWidget()->objectName(); }
    QStringList notices()
    {
        QStringList found;
        for (const QString &text : dialogs->texts()) {
            if (text.startsWith(u"此版本尚未提供该功能："_s)) {
                found << text;
            }
        }
        return found;
    }
    QWidget *openScreen(const QString &name) const { return U_Public::findOpenForm(name); }

    static inline QList<QPointer<ProbeScreen>> created;
    // The classes registered as real tab screens in these tests; every other screen is unavailable.
    const QStringList probes = {u"TF_P_Purchase"_s, u"TF_SK"_s,       u"TF_member_hycz"_s,
                                u"TF_Temp_dj"_s,    u"TF_KC_Stock"_s, u"TF_S_XS"_s,
                                u"TF_hygztj"_s,     u"TF_Part"_s,     u"TF_Set_Customer"_s};
    TForm1 form;
};

TEST_F(MainWindow, rightsDecideWhatHubControlsOpen)
{
    // Group 1 denies positions 1 and 17, group 2 position 1, group 5 position 9, group 8 position 10.
    std::array<QString, 10> rights;
    rights[1] = u"01111111111111110111111111111"_s;
    rights[2] = u"0111111111111111111111"_s;
    rights[3] = QString(40, u'1');
    rights[5] = u"11111111011111"_s;
    rights[8] = u"111111111011"_s;
    operatorWithRights(rights);

    struct Case
    {
        const char *what;
        std::function<void()> press;
        bool denied;
        QString opens; // the screen name, or the caption of the notice for an unavailable screen
    };
    const Case cases[] = {
        {"purchase receipt 2/1 denied", [&] { form.F_Purchase1->AdvShapeButton1Click(); }, true, {}},
        {"purchase return 2/3 unavailable", [&] { form.F_Purchase1->AdvShapeButton2Click(); }, false, u"配件退货"_s},
        {"sale 3/1 granted", [&] { form.F_Sale1->AdvShapeButton1Click(); }, false, u"F_S_XS"_s},
        {"purchasing hub presses settings 1/1", [&] { form.F_Purchase1->AdvShapeButton6Click(); }, true, {}},
        {"settings hub itself 1/1", [&] { form.F_Setup1->AdvShapeButton1Click(); }, true, {}},
        {"stock button 5/9 from the top bar", [&] { form.AdvShapeButton3->click(); }, true, {}},
        {"stock through the inventory hub", [&] { form.F_KC1->Label7Click(); }, true, {}},
        {"member tracking 8/10 on the sales hub", [&] { form.F_Sale1->Label3Click(); }, true, {}},
        {"member tracking 8/10 on the members hub", [&] { form.F_hygl1->Label9Click(); }, true, {}},
        {"customers 1/13 from the top bar", [&] { form.AdvShapeButton2->click(); }, false, u"F_Set_Customer"_s},
        {"sales order without a rights test", [&] { form.F_Sale1->AdvShapeButton11Click(); }, false, u"销售订单"_s},
        {"backup 1/17 denied", [&] { form.F_Setup1->AdvShapeButton13Click(); }, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        dialogs->executed.clear();
        const int before = tabs();
        c.press();
        if (c.denied) {
            EXPECT_EQ(dialogs->executed, QStringList{popedom});
            EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(u'|').toStdString();
            EXPECT_EQ(tabs(), before);
        } else if (c.opens.startsWith(u"F_"_s)) {
            EXPECT_TRUE(dialogs->executed.isEmpty());
            EXPECT_EQ(currentSheet(), c.opens);
        } else {
            EXPECT_TRUE(dialogs->executed.isEmpty());
            EXPECT_EQ(notices(), QStringList{screens::notAvailableText(c.opens)});
            EXPECT_EQ(tabs(), before);
        }
    }

    // With the right, backup only tells where backups are made.
    U_Public::Qx[1] = QString(30, u'1');
    dialogs->clear();
    form.F_Setup1->AdvShapeButton13Click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"请使用数据服务端备份数据库！"_s});
}

// Every picture button, link, top button and menu entry is wired to a screen of the table: as admin
// each one opens a screen, shows its notice, or runs its own dialog, and none names an unknown class.
TEST_F(MainWindow, everyControlReachesAKnownScreen)
{
    form.show();
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();
    std::vector<std::pair<QString, std::function<void()>>> controls;
    for (hubs::HubFrame *hub : form.hubStack->findChildren<hubs::HubFrame *>()) {
        for (QToolButton *button : hub->findChildren<QToolButton *>()) {
            controls.emplace_back(hub->objectName() + u'.' + button->objectName(), [button] { button->click(); });
        }
        for (hubs::HubLink *link : hub->findChildren<hubs::HubLink *>()) {
            controls.emplace_back(hub->objectName() + u'.' + link->objectName(), [this, hub, link] {
                form.showHub(hub);
                QTest::mouseClick(link, Qt::LeftButton);
            });
        }
    }
    for (QToolButton *button : form.AdvPanel1->findChildren<QToolButton *>()) {
        if (button != form.AdvShapeButton16) {
            controls.emplace_back(button->objectName(), [button] { button->click(); });
        }
    }
    for (QAction *action : form.findChildren<QAction *>()) {
        if (!action->isSeparator() && !action->menu() && !action->objectName().isEmpty()) {
            controls.emplace_back(action->objectName(), [action] { action->trigger(); });
        }
    }

    for (const auto &[name, press] : controls) {
        SCOPED_TRACE(name.toStdString());
        dialogs->clear();
        dialogs->executed.clear();
        const int before = tabs();
        const QWidget *current = form.AdvPageControl1->currentWidget();
        press();
        const bool reacted = !dialogs->shown.empty() || !dialogs->executed.isEmpty() || tabs() != before ||
                             form.AdvPageControl1->currentWidget() != current;
        EXPECT_TRUE(reacted);
        for (const QString &text : dialogs->texts()) {
            EXPECT_FALSE(text.contains(u"未知的窗口"_s)) << text.toStdString();
        }
        form.AdvPageControl1->setCurrentIndex(0);
    }
}

TEST_F(MainWindow, menuSeparatorsStandAfterTheirEntries)
{
    QStringList before;
    for (QMenu *menu : form.menuBar()->findChildren<QMenu *>()) {
        const QList<QAction *> actions = menu->actions();
        for (int i = 1; i < actions.size(); ++i) {
            if (actions[i]->isSeparator()) {
                before << actions[i - 1]->text();
            }
        }
    }
    before.sort();
    QStringList expected = {u"采购退货"_s, u"返厂维修"_s, u"费用结算"_s, u"库存报溢"_s};
    expected.sort();
    EXPECT_EQ(before, expected);
}

TEST_F(MainWindow, oneTabPerScreenNameAndTheFirstCaptionStays)
{
    form.F_wx1->AdvShapeButton4Click(); // "收款分析" opens F_SK
    ASSERT_EQ(tabs(), 2);
    ProbeScreen *first = created.value(0);
    form.AdvPageControl1->setCurrentIndex(0);
    form.F_Sale1->AdvShapeButton4Click(); // "客户往来账务", the same screen
    EXPECT_EQ(tabs(), 2);
    EXPECT_EQ(created.size(), 1);
    EXPECT_EQ(openScreen(u"F_SK"_s), first);
    EXPECT_EQ(form.AdvPageControl1->currentIndex(), 1);
    EXPECT_EQ(tabCaption(1), u"收款账务"_s);

    // A tab caption given by the first opener stays when another opener activates the tab.
    form.F_Mr1->AdvShapeButton2Click();
    ASSERT_EQ(tabs(), 3);
    EXPECT_EQ(tabCaption(2), u"会员交费"_s);
    form.F_hygl1->AdvShapeButton5Click();
    EXPECT_EQ(tabs(), 3);
    EXPECT_EQ(tabCaption(2), u"会员交费"_s);

    // The temporary bills: the link used last decides zt, also when the tab is open already.
    form.F_Purchase1->Label9Click();
    QWidget *temp = openScreen(u"F_Temp_dj"_s);
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->property("zt").toInt(), 6);
    form.F_Sale1->Label14Click();
    EXPECT_EQ(openScreen(u"F_Temp_dj"_s), temp);
    EXPECT_EQ(temp->property("zt").toInt(), 7);
    EXPECT_EQ(tabs(), 4);
}

TEST_F(MainWindow, closingATabActivatesItsLeftNeighbourAndFreesTheScreen)
{
    form.F_Purchase1->AdvShapeButton1Click();
    form.F_Sale1->AdvShapeButton1Click();
    form.F_wx1->AdvShapeButton4Click();
    ASSERT_EQ(tabs(), 4);

    // The third screen tab: its left neighbour, the second, comes to the front.
    form.TabClose();
    EXPECT_EQ(tabs(), 3);
    EXPECT_EQ(currentSheet(), u"F_S_XS"_s);
    EXPECT_FALSE(U_Public::FindForm(u"F_SK"_s));

    // The first screen tab: the navigation tab comes to the front.
    form.AdvPageControl1->setCurrentIndex(1);
    QPointer<ProbeScreen> purchase = created.value(0);
    emit form.AdvPageControl1->tabCloseRequested(1);
    EXPECT_EQ(tabs(), 2);
    EXPECT_EQ(form.AdvPageControl1->currentIndex(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(purchase.isNull());

    // Neither a double click nor the close request closes the navigation tab.
    form.AdvPageControl1->setCurrentIndex(0);
    QTest::mouseDClick(form.AdvPageControl1->tabBar(), Qt::LeftButton, {},
                       form.AdvPageControl1->tabBar()->tabRect(0).center());
    emit form.AdvPageControl1->tabCloseRequested(0);
    EXPECT_EQ(tabs(), 2);

    // A double click on a screen tab closes it.
    form.AdvPageControl1->setCurrentIndex(1);
    QTest::mouseDClick(form.AdvPageControl1->tabBar(), Qt::LeftButton, {},
                       form.AdvPageControl1->tabBar()->tabRect(1).center());
    EXPECT_EQ(tabs(), 1);
}

TEST_F(MainWindow, aReopenedScreenStartsFreshWithTheLayoutSavedAtClose)
{
    form.F_Purchase1->AdvShapeButton1Click();
    ProbeScreen *first = created.value(0);
    ASSERT_TRUE(first);
    first->grid->setColumnWidth(1, 233);
    first->setProperty("state", 1);
    form.TabClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    form.F_Purchase1->AdvShapeButton1Click();
    ASSERT_EQ(created.size(), 2);
    ProbeScreen *second = created.value(1);
    EXPECT_FALSE(second->property("state").isValid());
    EXPECT_EQ(second->grid->layoutWidth(1), 233);
    EXPECT_FALSE(core::IniFile(u"Grid.ini"_s).readString(u"F_P_Purchase"_s, u"DBGridEh1"_s).isEmpty());
}

TEST_F(MainWindow, escAndTheCloseQuestion)
{
    form.show();
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();
    EXPECT_EQ(form.hubStack->currentWidget(), static_cast<QWidget *>(form.F_Purchase1));

    // On a screen tab Esc goes to the screen and asks nothing.
    form.F_Purchase1->AdvShapeButton1Click();
    ProbeScreen *screen = created.value(0);
    ASSERT_TRUE(screen);
    QTest::keyClick(screen->grid, Qt::Key_Escape);
    EXPECT_EQ(screen->keys, QList<int>{Qt::Key_Escape});
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_TRUE(form.isVisible());

    // On the navigation tab Esc asks; No keeps everything open, Yes closes.
    form.AdvPageControl1->setCurrentIndex(0);
    dialogs->answers = {false};
    QTest::keyClick(form.F_Sale1, Qt::Key_Escape);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, u"ask"_s);
    EXPECT_EQ(dialogs->shown[0].text, u"是否要退出该系统?"_s);
    EXPECT_EQ(dialogs->shown[0].title, u"系统提示"_s);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(tabs(), 2);

    U_Public::Unit_List = QStringList{u"个"_s};
    dialogs->answers = {true};
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(U_Public::Unit_List.isEmpty());
}

// Closing the program used to leave its login on the server, so that the next start on the same
// computer was told the operator was logged in on another computer.
TEST_F(MainWindow, closingTheProgramEndsItsLoginSoOnlyAStartAfterACrashIsTold)
{
    // An operator of this test alone, so that the logins of the other tests do not count.
    exec({u"insert into Users (id, U_Name, u_ht, Chain_ID, Chain_Name) values ('07', 'wang', 1, '01', '总店')"_s,
          u"insert into UserSecret (U_Name, Pass_Hash) select 'wang', Pass_Hash from UserSecret "
          "where U_Name = 'admin'"_s});
    const QString elsewhere = u"已在另一台电脑上登录"_s;
    // A start of the program on this computer: a new client id, and the login as wang; the notices
    // the login showed.
    const auto start = [&] {
        connect();
        dialogs->clear();
        dialogs->onDialog([](QDialog &d) {
            auto &login = static_cast<TF_Login &>(d);
            login.AdvComboBox1->setEditText(u"wang"_s);
            login.AdvEdit1->setText(adminPassword());
            login.AdvShapeButton1->click();
        });
        EXPECT_TRUE(U_Public::U_Login(0)) << shownTexts();
        return dialogs->texts().filter(elsewhere);
    };
    // The HTTP status of a query on the current connection: 403 once its login has ended.
    const auto queryStatus = [] {
        QString message;
        VariantValue rows;
        try {
            U_Public::_Server->GetSearchData(U_Public::Client_Database, message, u"select 1 as a"_s, rows);
            return 200;
        } catch (const transport::TransportError &e) {
            return e.httpStatus();
        }
    };
    EXPECT_TRUE(start().isEmpty());
    form.show();
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();

    dialogs->answers = {false};
    form.AdvShapeButton16->click(); // 退出, then 否
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(queryStatus(), 200);

    dialogs->answers = {true};
    form.AdvShapeButton16->click(); // 退出, then 是
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(queryStatus(), 403);

    EXPECT_TRUE(start().isEmpty()); // the next start is not told of the closed one
    EXPECT_EQ(start().size(), 1);   // but the one after a start that never closed is

    // A login cancelled at the account-set switch ends the program, and with it the login.
    dialogs->onDialog([](QDialog &d) {
        auto &account = static_cast<TF_Account &>(d);
        const QAbstractItemModel &rows = *account.DBGridEh1->model();
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (rows.index(row, account.DBGridEh1->columnIndex(u"S_Name")).data().toString() ==
                QString::fromLatin1(TestServer::accountSet)) {
                account.DBGridEh1->setCurrentIndex(rows.index(row, 0));
            }
        }
        account.Button1->click();
    });
    dialogs->onDialog([](QDialog &d) { d.reject(); });
    form.Label1Click();
    EXPECT_TRUE(dialogs->ended);
    EXPECT_EQ(queryStatus(), 403);
    exec({u"delete from UserSecret where U_Name = 'wang'"_s, u"delete from Users where U_Name = 'wang'"_s});
}

TEST_F(MainWindow, errorsThatNoScreenHandlesAreShownEvenTheDatasetModeError)
{
    core::runGuarded([] { throw DataSetError(u"Dataset not in edit or insert mode"_s); });
    core::runGuarded([] { throw std::runtime_error("disk full"); });
    EXPECT_EQ(dialogs->texts(), (QStringList{u"Dataset not in edit or insert mode"_s, u"disk full"_s}));
}

// A slot that threw used to unwind through the event loop and end the program; now the one guard of
// the application object shows the error in the error box, whatever screen the slot belongs to.
TEST_F(MainWindow, anErrorEscapingAnySlotIsShownInTheErrorBoxAndTheProgramGoesOn)
{
    form.show();
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();
    form.F_Purchase1->AdvShapeButton1Click();
    ProbeScreen *screen = created.value(0);
    ASSERT_TRUE(screen);
    auto *button = new QPushButton(u"保存"_s, screen);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, screen, [&clicks] {
        if (++clicks == 1) {
            throw core::ClientError(u"保存失败"_s);
        }
        throw std::runtime_error("disk full");
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QTimer::singleShot(0, screen, [] { throw DataSetError(u"Field 'x' not found"_s); });
    QTest::qWait(20);

    ASSERT_EQ(dialogs->shown.size(), 3u) << dialogs->texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs->texts(), (QStringList{u"保存失败"_s, u"disk full"_s, u"Field 'x' not found"_s}));
    for (const ShownText &shown : dialogs->shown) {
        EXPECT_EQ(shown.kind, u"error"_s);
        EXPECT_EQ(shown.title, core::systemTitle());
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(tabs(), 2);
}

// The window used to open at a fixed size, and the reminder timer opened a screen that is not built
// yet, so "此版本尚未提供该功能" greeted every operator right after the login.
TEST_F(MainWindow, opensMaximisedWithoutNoticesOfScreensNotBuiltWhoseButtonsStillSaySo)
{
    form.Timer_Mrtx->setInterval(0);
    form.Timer_ShowTx->setInterval(0);
    form.show();
    QTest::qWait(20);
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form.frameGeometry().size(), QGuiApplication::primaryScreen()->availableGeometry().size());
    EXPECT_FALSE(form.Timer_Mrtx->isActive());
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(u'|').toStdString();

    form.AdvShapeButton6->click();
    EXPECT_EQ(notices(), QStringList{u"此版本尚未提供该功能：提醒查询"_s});

    // Once the reminder window exists, the timer opens it.
    dialogs->clear();
    bool opened = false;
    screens::registerModalScreen(u"TF_Remind"_s, [&opened] {
        opened = true;
        return std::make_unique<QDialog>();
    });
    TForm1 second;
    second.Timer_Mrtx->setInterval(0);
    second.show();
    QTest::qWait(20);
    screens::unregisterScreen(u"TF_Remind"_s);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(notices().isEmpty());
}

// The birthday job's worker used to run the whole job, server calls included, although the proxy is
// not thread-safe: now each step runs on the main thread and the worker only keeps the pace.
TEST_F(MainWindow, theBirthdayJobCallsTheServerOnlyFromTheMainThread)
{
    QThread *const main = QThread::currentThread();
    QStringList steps;
    bool offMain = false;
    auto note = [&](const QString &step) {
        offMain = offMain || QThread::currentThread() != main;
        steps << step;
    };
    core::setBirthdayJob({[&] {
                              note(u"select"_s);
                              ClientDataSet members; // a real call, as the job makes it
                              EXPECT_TRUE(U_Public::Select_SQL(u"select M_ID from Member"_s, members));
                              return 2;
                          },
                          [&](int member) { note(u"send%1"_s.arg(member)); },
                          [&](int member) { note(u"mark%1"_s.arg(member)); }, std::chrono::milliseconds(1)});
    screens::hooks().birthdayMessagesOn = [] { return true; };
    form.Timer_Mrtx->stop();
    form.Timer5->setInterval(0);
    form.show();
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();
    const QStringList all = {u"select"_s, u"send0"_s, u"mark0"_s, u"send1"_s, u"mark1"_s};
    for (int waited = 0; steps.size() < all.size() && waited < 2000; waited += 10) {
        QTest::qWait(10);
    }
    screens::hooks().birthdayMessagesOn = {};
    core::setBirthdayJob({});
    EXPECT_EQ(steps, all);
    EXPECT_FALSE(offMain);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(u'|').toStdString();
}

// The program's date and time formats were set and never read: editors showed the locale's format.
TEST_F(MainWindow, theProgramsDateFormatsReachEditorsGridsAndTheClock)
{
    U_Public::SetDateFormat();
    const QDate day(2026, 12, 15);
    const QDateTime moment(day, QTime(9, 5, 7));
    auto shownBy = [&](QDateTimeEdit *editor) {
        editor->setDateTime(moment);
        editor->show();
        const QString text = editor->findChild<QLineEdit *>()->text();
        delete editor;
        return text;
    };
    EXPECT_EQ(shownBy(new QDateEdit), u"2026-12-15"_s);
    EXPECT_EQ(shownBy(new QTimeEdit), u"09:05:07"_s);
    EXPECT_EQ(shownBy(new QDateTimeEdit), u"2026-12-15 09:05:07"_s);
    auto *ownFormat = new QDateEdit;
    ownFormat->setDisplayFormat(u"yyyy年MM月"_s);
    EXPECT_EQ(shownBy(ownFormat), u"2026年12月"_s); // a screen's own format stays

    ClientDataSet rows;
    rows.createDataSet({{u"rq"_s, FieldType::DateTime}});
    rows.Append();
    rows.FieldByName(u"rq").setValue(moment);
    rows.Post();
    auto inGrid = [&rows] {
        grids::DataGrid grid;
        grid.setColumns({{u"rq"_s, u"日期"_s, 120}});
        grid.setDataSet(&rows);
        return grid.model()->index(0, 0).data().toString();
    };
    EXPECT_EQ(inGrid(), u"2026-12-15 09:05:07"_s);

    // The globals are what counts: another format changes what is shown.
    U_Public::ShortDateFormat = u"dd.MM.yyyy"_s;
    EXPECT_EQ(shownBy(new QDateEdit), u"15.12.2026"_s);
    EXPECT_EQ(inGrid(), u"15.12.2026 09:05:07"_s);
    EXPECT_EQ(core::dateTimeFormat(), u"dd.MM.yyyy HH:mm:ss"_s);
    U_Public::SetDateFormat();
    EXPECT_EQ(U_Public::ShortDateFormat, u"yyyy-MM-dd"_s);
}

// Open_Image used to throw on the first call in the running program: its services were installed
// only where a test gave them.
TEST_F(MainWindow, partPicturesOpenThroughTheServicesOfTheRunningProgram)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPEG"));
    exec({u"delete from Part_image where p_id in ('IMG1', 'IMG2')"_s});
    // A byte literal has no form common to both databases, and the method that stores pictures comes
    // with the part screens.
    const QString hex = QString::fromLatin1(jpeg.toHex());
    const QString bytes = server->postgres() ? u"decode('%1', 'hex')"_s.arg(hex) : u"X'%1'"_s.arg(hex);
    exec({u"insert into Part_image (p_id, p_image) values ('IMG1', %1)"_s.arg(bytes)});

    QSize shown;
    dialogs->onDialog([&](QDialog &d) {
        if (auto *label = d.findChild<QLabel *>(u"Image1"_s)) {
            shown = label->pixmap().size();
        }
    });
    U_Public::Open_Image(u"IMG1"_s);
    EXPECT_EQ(dialogs->executed, QStringList{u"F_Image"_s});
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(u'|').toStdString();

    U_Public::Open_Image(u"IMG2"_s);
    EXPECT_EQ(dialogs->texts(), QStringList{u"该商品没有图片！"_s});
    EXPECT_EQ(dialogs->executed.size(), 1);
}

// The scramble keys of the installation were readable but never read: the program always used the
// built-in defaults.
TEST_F(MainWindow, theStartSequenceReadsTheScrambleKeysOfTheInstallation)
{
    core::IniFile install(u"SysSetup.ini"_s);
    ASSERT_TRUE(install.writeString(u"install"_s, u"card_key"_s, u"shop-card-7"_s));
    ASSERT_TRUE(install.writeString(u"install"_s, u"scramble_default_key"_s, u"shop-key-9"_s));
    U_Public::Set_Initialization();
    EXPECT_EQ(core::scrambleKeys().cardKey, u"shop-card-7"_s);
    EXPECT_EQ(core::scrambleKeys().defaultKey, u"shop-key-9"_s);
    EXPECT_EQ(DES::defaultKey(), u"shop-key-9"_s);
    const QString scrambled = DES::EncrypStr(u"123456"_s, QString());
    EXPECT_EQ(DES::UncrypStr(scrambled, u"shop-key-9"_s), u"123456"_s);

    ASSERT_TRUE(install.writeString(u"install"_s, u"card_key"_s, QString()));
    ASSERT_TRUE(install.writeString(u"install"_s, u"scramble_default_key"_s, QString()));
    U_Public::Set_Initialization();
    EXPECT_EQ(core::scrambleKeys().cardKey, core::ScrambleKeys().cardKey);
    EXPECT_EQ(DES::defaultKey(), core::ScrambleKeys().defaultKey);
}

TEST_F(MainWindow, shopSettingsCompanyAndTheCardReaderCopy)
{
    exec({u"update Sys_Setup set CarID = '粤A', Setup_lc = 5000, Setup_ygxx = 1, IC = 1, IC_LX = 1, IC_DK = 3"_s});
    storeCardPassword(u"SCRAMBLED"_s);
    exec({u"update Sys_Parameter set xsw = 3, Khqk_Remind = 7"_s});
    exec({u"update Company set C_Name = '示范汽修厂', C_Image = NULL"_s});
    exec({u"update Qcdzda set Qy = 0, companycode = 'X1'"_s});
    U_Public::Qcdzda.companycode = u"kept"_s;
    U_Public::C_Jpg = QImage(4, 4, QImage::Format_RGB32);

    form.loadAccountSetData();
    EXPECT_EQ(U_Public::Mrhm, u"粤A"_s);
    EXPECT_EQ(U_Public::Setup_lc, 5000);
    EXPECT_TRUE(U_Public::Setup_ygxx);
    EXPECT_EQ(U_Public::htxsw, 3);
    EXPECT_EQ(U_Public::Khqk_Remind, 7);
    EXPECT_FALSE(U_Public::Qcdzda.Qy);
    EXPECT_EQ(U_Public::Qcdzda.companycode, u"kept"_s); // upload off: nothing else is taken
    EXPECT_EQ(U_Public::C_Name, u"示范汽修厂"_s);
    EXPECT_FALSE(U_Public::C_Jpg.has_value());
    EXPECT_EQ(U_Public::Str_Member, u"select * from member "_s);
    const core::IniFile ini(u"Sys_Setup.ini"_s);
    EXPECT_EQ(ini.readString(u"IC"_s, u"ICzt"_s), u"1"_s);
    EXPECT_EQ(ini.readString(u"IC"_s, u"IClx"_s), u"1"_s);
    EXPECT_EQ(ini.readString(u"IC"_s, u"ICdk"_s), u"3"_s);
    EXPECT_EQ(ini.readString(u"IC"_s, u"ICPWD"_s), u"SCRAMBLED"_s);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(u'|').toStdString();
}

// The login after a switch used to list no operator at all: the list was read as SQL text, which
// the server refuses for a set the session does not belong to yet.
TEST_F(MainWindow, accountSetSwitchReloadsAndAsksForANewLoginWithTabsStayingOpen)
{
    exec({u"update Sys_Setup set IC = 1, IC_LX = 1"_s});
    // only in the first set; SQL text may not add operators
    const QString error = server->execInAccountSet(u"insert into Users (id, U_Name, u_ht, Chain_ID, Chain_Name) "
                                                   "values ('02', 'zhang', 1, '01', '总店')"_s);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    form.loadAccountSetData();
    form.F_Purchase1->AdvShapeButton1Click();
    const QString firstPane = form.RzStatusPane2->text();

    // Cancelled: nothing changes.
    dialogs->onDialog([](QDialog &d) { static_cast<TF_Account &>(d).Button2->click(); });
    form.Label1Click();
    EXPECT_EQ(form.RzStatusPane2->text(), firstPane);
    EXPECT_EQ(U_Public::Client_Database, QString::fromLatin1(TestServer::accountSet));
    EXPECT_FALSE(dialogs->executed.contains(u"F_Login"_s));

    // Confirmed: the second set, its settings, and the login dialog.
    bool loginShown = false;
    bool accountGridSetUp = false;
    dialogs->onDialog([&](QDialog &d) {
        auto &account = static_cast<TF_Account &>(d);
        accountGridSetUp =
            account.DBGridEh1->titleSorting() && account.DBGridEh1->editTriggers() == QAbstractItemView::NoEditTriggers;
        const QAbstractItemModel &rows = *account.DBGridEh1->model();
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (rows.index(row, account.DBGridEh1->columnIndex(u"S_Name")).data().toString() == secondSet) {
                account.DBGridEh1->setCurrentIndex(rows.index(row, 0));
            }
        }
        account.Button1->click();
    });
    QStringList listed;
    dialogs->onDialog([&](QDialog &d) {
        loginShown = qobject_cast<TF_Login *>(&d) != nullptr;
        auto &dialog = static_cast<TF_Login &>(d);
        for (int i = 0; i < dialog.AdvComboBox1->count(); ++i) {
            listed << dialog.AdvComboBox1->itemText(i);
        }
        dialog.AdvComboBox1->setEditText(u"admin"_s);
        dialog.AdvEdit1->setText(adminPassword());
        dialog.AdvShapeButton1->click();
    });
    form.Label1Click();
    EXPECT_EQ(U_Public::Client_Database, secondSet);
    EXPECT_EQ(form.RzStatusPane2->text(), u"当前账套：第二账套"_s);
    EXPECT_TRUE(loginShown);
    EXPECT_EQ(listed, QStringList{u"admin"_s}); // the second set's operators
    EXPECT_TRUE(accountGridSetUp);              // the standard set-up of a list grid
    EXPECT_EQ(core::IniFile(u"Sys_Setup.ini"_s).readString(u"IC"_s, u"ICzt"_s), u"0"_s)
        << dialogs->texts().join(u'|').toStdString();
    EXPECT_TRUE(U_Public::FindForm(u"F_P_Purchase"_s));
    EXPECT_EQ(tabs(), 2);
}

// The program's start as main() runs it: the splash, then the main window, then the login.
class ProgramStart : public LoggedInClient
{
protected:
    ProgramStart() { loginInSetUp = false; }

    void answerTheLoginAsAdmin()
    {
        dialogs->onDialog([](QDialog &d) {
            auto &login = static_cast<TF_Login &>(d);
            login.AdvComboBox1->setEditText(u"admin"_s);
            login.AdvEdit1->setText(adminPassword());
            login.AdvShapeButton1->click();
        });
    }
};

TEST_F(ProgramStart, theSplashIsDrawnBeforeTheMainWindowIsMade)
{
    bool madeBeforeShown = true, madeWhenShown = true, madeOnceDrawn = false;
    dialogs->onDialog([&](QDialog &d) {
        auto &splash = static_cast<TF_Welcome &>(d);
        madeBeforeShown = Form1 != nullptr;
        splash.show();
        // Connected by the fixture already: the splash's own start sequence is not wanted here.
        splash.Timer1->stop();
        madeWhenShown = Form1 != nullptr;
        madeOnceDrawn = QTest::qWaitFor([] { return Form1 != nullptr; }, 5000);
        splash.accept();
    });
    answerTheLoginAsAdmin();
    const std::unique_ptr<TForm1> window = TForm1::start();
    ASSERT_TRUE(window) << shownTexts();
    EXPECT_FALSE(madeBeforeShown);
    EXPECT_FALSE(madeWhenShown);
    EXPECT_TRUE(madeOnceDrawn);
    EXPECT_EQ(Form1, window.get());
    EXPECT_EQ(dialogs->executed, (QStringList{u"F_Welcome"_s, u"F_Login"_s}));
    EXPECT_EQ(window->RzStatusPane1->text(), u"当前操作员：admin"_s);
    EXPECT_FALSE(window->isVisible());
}

// A start sequence that runs before the splash was ever drawn still reports the account set in the
// main window's status bar; a cancelled start leaves no main window behind.
TEST_F(ProgramStart, theStartSequenceFindsItsMainWindowAndACancelledStartLeavesNone)
{
    core::IniFile ini(u"SysSetup.ini"_s);
    ini.writeString(u"user"_s, u"server_name"_s, u"127.0.0.1"_s);
    ini.writeString(u"user"_s, u"server_port"_s, QString::number(server->port()));
    dialogs->onDialog([](QDialog &d) { static_cast<TF_Welcome &>(d).Timer1Timer(); });
    answerTheLoginAsAdmin();
    std::unique_ptr<TForm1> window = TForm1::start();
    ASSERT_TRUE(window) << shownTexts();
    EXPECT_TRUE(window->RzStatusPane2->text().startsWith(u"当前账套："_s));
    EXPECT_GT(window->RzStatusPane2->text().size(), u"当前账套："_s.size());
    window.reset();

    dialogs->onDialog([](QDialog &d) { d.reject(); });
    EXPECT_FALSE(TForm1::start());
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(dialogs->executed, (QStringList{u"F_Welcome"_s, u"F_Login"_s, u"F_Welcome"_s}));
}

} // namespace
