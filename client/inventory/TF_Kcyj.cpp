/*
 * Shows the latest stock closing, works out the period of the next one from the typed month and
 * asks the server to carry it out. The constructor stores the end of the latest closing in
 * m_latestEnd. Both showPeriod and Button1Click hand that date, the typed month and today's date
 * to inventory::closingPeriod, so the period on screen and the one sent follow the same rule.
 * Before it calls the server, Button1Click looks up whether the month is already closed.
 */
#include "inventory/TF_Kcyj.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "inventory/stock_closing.h"
#include "transport/TServerMethods1Client.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString info = u"系统信息"_s;

} // namespace

TF_Kcyj::TF_Kcyj(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Kcyj"_s);
    setWindowTitle(u"库存月结"_s);
    auto *note = new QGroupBox(u"提示"_s, this);
    auto *noteText =
        new QLabel(u"1、库存月结可以把指定月份的库存数量、库存金额、入库数量、入库金额、出库数量、出库金额保存。\n"
                   "2、使用库存月结功能，必须每月结算，不能中间有空月份。\n"
                   "3、月结时间为上次月结的截止时间的次日至当天的时间，如上次月结时间为2020-06-30日，那么本次\n"
                   "月结时间为2020-07-01至当天。\n"
                   "4、当日月结后，当日不能再有库存变化，否则会出现结算数据不准确。建议下班时做月结。\n"
                   "5、如果库存月结有问题，可以在“库存状态--->进销存变动情况”中有“删除月结”的功能，删除月结\n"
                   "只有删除最近一次的月结。\n"
                   "6、库存月结完，可以在“库存状态--->进销存变动情况”中查询。"_s,
                   note);
    auto *noteLayout = new QVBoxLayout(note);
    noteLayout->addWidget(noteText);

    Label2 = new QLabel(u"无"_s, this);
    Label2->setObjectName(u"Label2"_s);
    Label4 = new QLabel(u"无"_s, this);
    Label4->setObjectName(u"Label4"_s);
    Label6 = new QLabel(this);
    Label6->setObjectName(u"Label6"_s);
    // The current month is offered with two digits, for example 03 in March.
    Edit1 = new QLineEdit(QDate::currentDate().toString(u"MM"_s), this);
    Edit1->setObjectName(u"Edit1"_s);
    // The validator only keeps the number between 0 and 99. A value such as 13 can still be typed,
    // and typedMonth decides whether the text counts as a month.
    Edit1->setValidator(new QIntValidator(0, 99, Edit1));
    Edit1->setFixedWidth(40);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"上次月结时间："_s, this), 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(new QLabel(u"月结月份："_s, this), 0, 2);
    grid->addWidget(Label4, 0, 3);
    grid->addWidget(new QLabel(u"本次月结时间："_s, this), 1, 0);
    grid->addWidget(Label6, 1, 1);
    grid->addWidget(new QLabel(u"月结月份："_s, this), 1, 2);
    auto *monthRow = new QHBoxLayout;
    monthRow->addWidget(Edit1);
    monthRow->addWidget(new QLabel(u"月"_s, this));
    monthRow->addStretch();
    grid->addLayout(monthRow, 1, 3);
    Button1 = new QPushButton(u"开始月结"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出(Esc)"_s, this);
    Button2->setObjectName(u"Button2"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TF_Kcyj::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::textChanged, this, &TF_Kcyj::showPeriod);

    ClientDataSet latest;
    // If the query fails or finds no closing, both labels keep 无 and m_latestEnd stays invalid,
    // which closingPeriod receives as it is.
    if (U_Public::Select_SQL(inventory::latestClosingSql(), latest) && !latest.IsEmpty()) {
        // Ten characters are the length of yyyy-MM-dd, so a stored 2020-06-30 00:00:00 is cut to
        // 2020-06-30 before it is shown or parsed.
        const QString from = latest.FieldByName(u"Yj_Ksrq").asString().left(10);
        const QString to = latest.FieldByName(u"Yj_Jzrq").asString().left(10);
        Label2->setText(from + u"至"_s + to);
        Label4->setText(latest.FieldByName(u"Yj_Yf").asString() + u"月"_s);
        m_latestEnd = inventory::storedDay(to);
    }
    // Edit1 got its text before textChanged was connected, so the first period has to be shown by
    // hand. This must come after m_latestEnd is set, or the period would ignore the latest
    // closing.
    showPeriod();
}

// Runs on each change of the month text. Text that is no month clears the label, so no period of
// an earlier entry stays beside it.
void TF_Kcyj::showPeriod()
{
    const std::optional<int> month = inventory::typedMonth(Edit1->text());
    const std::optional<inventory::ClosingPeriod> p =
        month ? inventory::closingPeriod(*month, QDate::currentDate(), m_latestEnd) : std::nullopt;
    Label6->setText(p ? p->from.toString(u"yyyy-MM-dd"_s) + u"至"_s + p->to.toString(u"yyyy-MM-dd"_s) : QString());
}

void TF_Kcyj::Button1Click()
{
    // The text is parsed again here because Edit1 can hold an empty or unusable month when the
    // button is pressed.
    const std::optional<int> month = inventory::typedMonth(Edit1->text());
    if (!month) {
        core::dialogs().inform(u"请输入正确的月份！"_s, info);
        Edit1->setFocus();
        return;
    }
    const inventory::ClosingPeriod p = *inventory::closingPeriod(*month, QDate::currentDate(), m_latestEnd);
    ClientDataSet closed;
    // A failed lookup ends the attempt, since it leaves open whether the month was closed before.
    if (!U_Public::Select_SQL(inventory::closedMonthSql(p.month), closed)) {
        return;
    }
    // One row is enough to show that the month is closed. The focus returns to the month so that
    // another can be typed.
    if (!closed.IsEmpty()) {
        core::dialogs().inform(u"["_s + p.month + u"]月已经做过月结，不能重复月结！"_s, info);
        Edit1->setFocus();
        return;
    }
    const core::WaitCursor wait;
    const QString from = p.from.toString(u"yyyy-MM-dd"_s);
    const QString to = p.to.toString(u"yyyy-MM-dd"_s);
    // The period goes to the server as yyyy-MM-dd text, the same form as in Label6, together with
    // the name of the current user.
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Yj(U_Public::Client_Database, U_Public::Result_Str, p.month, from, to,
                                    U_Public::U_Name);
        })) {
        core::dialogs().inform(u"月结完成！"_s, info);
    }
}
