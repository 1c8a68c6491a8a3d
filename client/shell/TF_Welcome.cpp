#include "shell/TF_Welcome.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int startDelayMs = 1000;
constexpr int serverPauseMs = 1500; // as the start sequence always paused before connecting
constexpr int finalPauseMs = 1000;  // leaves the last status readable

} // namespace

TF_Welcome::TF_Welcome(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Welcome"_s);
    setWindowFlag(Qt::FramelessWindowHint);
    Image1 = new QLabel(core::systemTitle(), this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setAlignment(Qt::AlignCenter);
    QFont font = Image1->font();
    font.setPointSize(font.pointSize() * 3);
    font.setBold(true);
    Image1->setFont(font);
    Label1 = new QLabel(u"正在启动....."_s, this);
    Label1->setObjectName(u"Label1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Image1, 1);
    layout->addWidget(Label1);
    resize(714, 511);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(startDelayMs);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TF_Welcome::Timer1Timer);
}

void TF_Welcome::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Timer1->start();
}

void TF_Welcome::runOnceDrawn(std::function<void()> work)
{
    m_onceDrawn = std::move(work);
}

void TF_Welcome::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (m_onceDrawn) {
        // The next turn of the event loop, once this paint has been put on the screen.
        QTimer::singleShot(0, this, [this] { runPendingWork(); });
    }
}

void TF_Welcome::runPendingWork()
{
    if (const std::function<void()> work = std::exchange(m_onceDrawn, {})) {
        work();
    }
}

void TF_Welcome::setStatus(const QString &text)
{
    Label1->setText(text);
    QApplication::processEvents();
}

void TF_Welcome::Timer1Timer()
{
    Timer1->stop();
    runPendingWork();
    U_Public::Set_Ys();
    U_Public::Set_Initialization();
    setStatus(u"正在连接服务器...."_s);
    U_Public::Open_Server(u"Pelund_Wx_Server"_s);
    QThread::msleep(serverPauseMs);
    const core::ServerAddress saved = core::savedServerAddress();
    U_Public::LinkData(saved.host, saved.port);
    if (!U_Public::_Server) {
        reject(); // the program is ending
        return;
    }
    setStatus(u"正在加载账套信息...."_s);
    U_Public::Select_Account(0);
    setStatus(u"正在加载系统参数...."_s);
    // Shop settings, company data and the category trees follow the login (TForm1::FormCreate): the
    // server serves an account set's data only to a session logged in to that set.
    setStatus(u"正在验证用户信息...."_s);
    // The owner's phone number and the SMS state follow the login as well.
    QThread::msleep(finalPauseMs);
    QApplication::processEvents();
    accept();
}
