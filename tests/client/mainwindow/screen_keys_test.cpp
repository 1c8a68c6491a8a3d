// Esc on every registered screen that names it (an exit button "退出(Esc)", a hint "快捷键是：Esc", a
// key list "… Esc-退出") leaves as its exit button does: the same questions, and closed exactly when
// the button closes it. The screens are the program's own, opened through the main window against
// the real server.
#include "all_screens.h"
#include "base/U_Public.h"
#include "kit/escape_key.h"
#include "logged_in_client.h"
#include "shell/TForm1.h"
#include "shell/U_Public_tabs.h"
#include "shell/registered_screens.h"
#include "shell/screen_openers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Leaving
{
    bool closed = false;
    QStringList asked; // every text the seam showed, in order
};

class ScreenKeys : public LoggedInClient
{
protected:
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        screens::registerAllScreens();
    }

    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        form.show();
        form.Timer_Mrtx->stop();
        form.Timer_ShowTx->stop();
    }

    // Opens the screen afresh, lets `leave` act on it, and says what came of it. A screen still
    // open afterwards is taken out of its tab without being asked again.
    std::optional<Leaving> leaveBy(const QString &className, const std::function<void(QWidget &)> &leave)
    {
        QWidget *opened = screens::openTab(className);
        if (!opened || form.AdvPageControl1->currentIndex() <= 0) {
            return std::nullopt;
        }
        const QPointer<QWidget> screen = opened;
        const QString name = screen->objectName();
        dialogs->clear();
        dialogs->executed.clear();
        leave(*screen);
        Leaving result{!U_Public::FindForm(name), dialogs->texts() + dialogs->executed};
        if (screen && U_Public::FindForm(name)) {
            U_Public::CloseDockForm(screen);
            delete screen.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialogs->clear();
        return result;
    }

    TForm1 form;
};

TEST_F(ScreenKeys, escOnEveryScreenThatNamesItLeavesAsItsExitButtonDoes)
{
    U_Public::U_Name = u"admin"_s;
    QStringList walked;
    for (const QString &className : screens::registeredTabScreens()) {
        SCOPED_TRACE(className.toStdString());
        bool namesEsc = false;
        bool hasButton = false;
        const std::optional<Leaving> byButton = leaveBy(className, [&](QWidget &screen) {
            namesEsc = kit::namesEscape(screen);
            if (QAbstractButton *exit = kit::escapeButton(screen)) {
                hasButton = true;
                exit->click();
            }
        });
        if (!byButton || !namesEsc) {
            continue;
        }
        const std::optional<Leaving> byEsc = leaveBy(className, [](QWidget &screen) {
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused && screen.isAncestorOf(focused) ? focused : &screen, Qt::Key_Escape);
        });
        ASSERT_TRUE(byEsc);
        if (hasButton) {
            EXPECT_EQ(byEsc->closed, byButton->closed);
            EXPECT_EQ(byEsc->asked, byButton->asked);
        } else {
            EXPECT_TRUE(byEsc->closed); // only its key list names Esc
        }
        EXPECT_TRUE(byEsc->closed || !byEsc->asked.isEmpty()) << "Esc did nothing";
        walked << className;
    }
    for (const QString &screen : {u"TF_S_XS"_s, u"TF_wx_wxd"_s, u"TF_wx_pgd"_s}) {
        EXPECT_TRUE(walked.contains(screen)) << screen.toStdString() << " in " << walked.join(u' ').toStdString();
    }
}

} // namespace
