/*
 * Lists members by one of three conditions: days without a visit, days until expiry or a low card
 * balance, and can send a message to the phone numbers found. The index of the condition box both
 * turns the stacked parameter lines and is cast to MemberCondition, so the entries, the stacked
 * lines and the enum must keep one order. The query button fills CDS; the message button works on
 * the rows CDS then holds, even if the condition has been changed since.
 */
#include "reports/TF_hygztj.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "messaging/messaging_entries.h"
#include "reports/member_tracking.h"
#include "reports/report_parts.h"
#include "reports/screen_parts.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// Sets the field between two labels so that the line reads as a sentence. The field is moved under
// the line, which then owns it.
QWidget *parameterLine(QWidget *parent, const QString &before, QLineEdit *edit, const QString &after)
{
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(before, line));
    edit->setParent(line);
    edit->setMaximumWidth(80);
    row->addWidget(edit);
    row->addWidget(new QLabel(after, line));
    row->addStretch();
    return line;
}

// The field starts without a parent, so each one must be handed to parameterLine to be owned and
// shown.
QLineEdit *numberEdit(const QString &name, const QString &text)
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(name);
    return edit;
}

} // namespace

TF_hygztj::TF_hygztj(QWidget *parent) : reports::ReportTab(reports::GridLayouts::Kept, parent)
{
    setObjectName(u"F_hygztj"_s);
    setWindowTitle(u"会员跟踪统计"_s);
    const kit::ToolRow tools = exportPrintQuit(
        *this, [this] { U_Public::SaveExcel(DBGridEh1); },
        [this] { U_Public::PrintGrid(DBGridEh1, u"会员跟踪统计"_s); }, false, u"F2"_s, u"F3"_s);

    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    AdvComboBox1->addItems({u"会员消费跟踪"_s, u"会员到期跟踪"_s, u"储值卡余额跟踪"_s});
    AdvEdit1 = numberEdit(u"AdvEdit1"_s, u"0"_s);
    // The range keeps the typed number well within what toInt can hold. An empty field is still
    // possible while typing; it reads as 0.
    AdvEdit1->setValidator(new QIntValidator(0, 36500, AdvEdit1));
    AdvEdit2 = numberEdit(u"AdvEdit2"_s, u"0"_s);
    AdvEdit2->setValidator(new QIntValidator(0, 36500, AdvEdit2));
    AdvEdit3 = numberEdit(u"AdvEdit3"_s, u"0.00"_s);
    // The lower bound is negative, so a balance limit below zero can be entered as well.
    auto *amount = new QDoubleValidator(-1e9, 1e9, 2, AdvEdit3);
    // The validator's default notation would also accept exponents such as 1e5; this limits input
    // to plain decimals.
    amount->setNotation(QDoubleValidator::StandardNotation);
    AdvEdit3->setValidator(amount);
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(u"Notebook1"_s);
    Notebook1->addWidget(parameterLine(Notebook1, u"超过"_s, AdvEdit1, u"天没来消费的会员"_s));
    Notebook1->addWidget(parameterLine(Notebook1, u"还有"_s, AdvEdit2, u"天到期的会员"_s));
    Notebook1->addWidget(parameterLine(Notebook1, u"卡内余额少于"_s, AdvEdit3, u"元的会员"_s));
    BitBtn1 = queryButton(this);
    BitBtn2 = new QPushButton(u"群发短信"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    auto *conditions = new QHBoxLayout;
    conditions->addWidget(new QLabel(u"查询条件："_s, this));
    conditions->addWidget(AdvComboBox1);
    conditions->addWidget(Notebook1, 1);
    conditions->addWidget(BitBtn1);
    conditions->addWidget(BitBtn2);

    CDS.setObjectName(u"CDS"_s);
    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, &CDS,
        {kit::labelled(kit::textColumn(u"M_ID"_s, u"会员编号"_s)),
         kit::counted(kit::textColumn(u"M_Name"_s, u"会员姓名"_s)),
         kit::textColumn(u"End_Rq"_s, u"最后消费日期"_s, 140), kit::textColumn(u"M_Type"_s, u"会员类型"_s),
         unsummed(kit::textColumn(u"M_Integral"_s, u"会员积分"_s, 70)), kit::moneyColumn(u"M_Money"_s, u"卡内金额"_s),
         kit::moneyColumn(u"M_Consume"_s, u"累计消费"_s), kit::tickColumn(u"M_State"_s, u"会员状态"_s, 60),
         kit::textColumn(u"Add_RQ"_s, u"加入日期"_s, 90), kit::textColumn(u"M_Sex"_s, u"性别"_s, 40),
         kit::textColumn(u"M_Birthday"_s, u"会员生日"_s, 80), kit::textColumn(u"End_Data"_s, u"到期日期"_s, 90),
         kit::textColumn(u"M_Tel"_s, u"联系电话"_s), kit::textColumn(u"M_Credentials"_s, u"证件号码"_s, 140),
         kit::textColumn(u"M_Address"_s, u"联系地址"_s, 160), kit::textColumn(u"M_Bz"_s, u"备注"_s, 150)});
    reportGridMenu(DBGridEh1, [] { return u"会员跟踪统计"_s; });

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(conditions);
    main->addWidget(DBGridEh1, 1);

    // Both sides start at index 0, so they agree before the first change and need no initial call.
    connect(AdvComboBox1, &QComboBox::currentIndexChanged, Notebook1, &QStackedWidget::setCurrentIndex);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_hygztj::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TF_hygztj::BitBtn2Click);

    U_Public::SetDBGrid(this);
    // Comes after the grid and the object name are set, since layouts are restored under that
    // name.
    grids::restoreGridLayouts(*this, objectName());
}

// Every condition goes through one builder, which is given both a day count and an amount; the
// condition tells it what to look for.
void TF_hygztj::BitBtn1Click()
{
    const core::WaitCursor wait;
    const auto condition = static_cast<MemberCondition>(AdvComboBox1->currentIndex());
    // Only the expiry condition reads AdvEdit2: with 30 there and 90 in AdvEdit1 it passes 30,
    // while the other two conditions pass 90.
    const int days = (condition == MemberCondition::Expiring ? AdvEdit2 : AdvEdit1)->text().toInt();
    // Text that does not parse falls back to a default Currency, so the query runs all the same.
    const Currency amount = Currency::parse(AdvEdit3->text()).value_or(Currency());
    U_Public::Select_SQL(trackedMembersSql(condition, days, amount, QDate::currentDate()), CDS);
}

void TF_hygztj::BitBtn2Click()
{
    // Before the first query, or when it found nobody, there are no numbers to send to, and the
    // button does nothing.
    if (!CDS.active() || CDS.IsEmpty()) {
        return;
    }
    // The record number is kept across the calls, so the user's row is current again wherever
    // collecting the numbers from the same data set leaves the cursor. It is put back once
    // sendToNumbers returns.
    const int current = CDS.RecNo();
    messaging::sendToNumbers(phonesOf(CDS, u"M_Tel"_s));
    CDS.setRecNo(current);
}
