/*
 * Shows business totals for a period and branch as a grid of labelled figures, and passes the same
 * figures to a printed report or a text message. groups() is the single table of what appears: the
 * constructor builds a label for each entry and files it in figures under the entry's figure name.
 * Query gathers values by those names, adds the derived totals and writes them into the labels.
 * Printing and messaging read the label texts back, so they depend on Query having run.
 */
#include "finance/TF_R_Zhtj.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "finance/TF_yybb_sms.h"
#include "finance/composite_statistics.h"
#include "kit/query_bar.h"
#include "lookups/U_Public_lookups.h"
#include "printing/U_Print_report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Pairs the caption beside a value with the name that identifies it. Captions repeat, as 现金： does
// in several rows; figure names must be unique, because they are the keys of figures.
struct Shown
{
    const char16_t *caption;
    const char16_t *figure;
};

struct FigureRow
{
    const char16_t *title;
    QList<Shown> values;
};

struct FigureGroup
{
    const char16_t *title;
    QList<FigureRow> rows;
};

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. A figure added here also needs a column under the same name from compositeSelects, or a
// total from addCompositeTotals, to show more than its default value.
const QList<FigureGroup> &groups()
{
    static const QList<FigureGroup> all = {
        {u"会员数据统计",
         {{u"新增会员统计",
           {{u"新增会员数：", u"新增会员数"},
            {u"储值卡交费：", u"新增会员储值卡交费"},
            {u"套餐交费：", u"新增会员套餐交费"},
            {u"实收：", u"新增会员实收"}}},
          {u"交费明细",
           {{u"现金：", u"新增会员现金"},
            {u"信用卡：", u"新增会员信用卡"},
            {u"代金券：", u"新增会员代金券"},
            {u"微信：", u"新增会员微信"},
            {u"支付宝：", u"新增会员支付宝"}}},
          {u"会员交费统计",
           {{u"储值卡交费：", u"会员交费储值卡交费"},
            {u"套餐交费：", u"会员交费套餐交费"},
            {u"实收：", u"会员交费实收"}}},
          {u"交费明细",
           {{u"现金：", u"会员交费现金"},
            {u"信用卡：", u"会员交费信用卡"},
            {u"代金券：", u"会员交费代金券"},
            {u"储值卡：", u"会员交费储值卡"},
            {u"微信：", u"会员交费微信"},
            {u"支付宝：", u"会员交费支付宝"}}},
          {u"会员退费统计", {{u"储值卡退费：", u"储值卡退费"}, {u"套餐退费：", u"套餐退费"}, {u"实退：", u"实退"}}},
          {u"退费明细",
           {{u"现金：", u"会员退费现金"},
            {u"信用卡：", u"会员退费信用卡"},
            {u"代金券：", u"会员退费代金券"},
            {u"微信：", u"会员退费微信"},
            {u"支付宝：", u"会员退费支付宝"}}}}},
        {u"会员消费数据",
         {{u"会员消费统计",
           {{u"单次护理：", u"单次护理"},
            {u"产品消费：", u"产品消费"},
            {u"套餐消费：", u"套餐消费"},
            {u"实收金额：", u"实收金额"}}},
          {u"消费明细",
           {{u"现金：", u"会员消费现金"},
            {u"信用卡：", u"会员消费信用卡"},
            {u"代金券：", u"会员消费代金券"},
            {u"储值卡：", u"会员消费储值卡"},
            {u"微信：", u"会员消费微信"},
            {u"支付宝：", u"会员消费支付宝"}}}}},
        {u"会员还款数据",
         {{u"会员还款明细",
           {{u"现金：", u"会员还款现金"},
            {u"信用卡：", u"会员还款信用卡"},
            {u"代金券：", u"会员还款代金券"},
            {u"储值卡：", u"会员还款储值卡"},
            {u"合计：", u"会员还款合计"},
            {u"微信：", u"会员还款微信"},
            {u"支付宝：", u"会员还款支付宝"}}}}},
        {u"综合数据",
         {{u"",
           {{u"营业总额：", u"营业总额"},
            {u"现金收入：", u"现金收入"},
            {u"信用卡收入：", u"信用卡收入"},
            {u"代金券收入：", u"代金券收入"}}},
          {u"", {{u"微信收入：", u"微信收入"}, {u"支付宝收入：", u"支付宝收入"}, {u"储值卡消费：", u"储值卡消费"}}}}},
    };
    return all;
}

// Each value takes two grid columns, caption and label, after the title in column 0, so seven
// values fill columns 1 to 14. A wider row needs a larger number here.
constexpr int valuesPerRow = 7; // the widest row, 会员还款明细

} // namespace

TF_R_Zhtj::TF_R_Zhtj(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_R_Zhtj"_s);
    setWindowTitle(u"综合统计"_s);
    const QDate today = QDate::currentDate();
    DateTimePicker1 = kit::dateField(this, u"DateTimePicker1"_s, today);
    DateTimePicker2 = kit::dateField(this, u"DateTimePicker2"_s, today);
    BitBtn1 = new QPushButton(u"查询"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn_More = kit::datePresetButton(this, DateTimePicker1, DateTimePicker2, BitBtn1);
    AdvComboBox_Fd = new QComboBox(this);
    AdvComboBox_Fd->setObjectName(u"AdvComboBox_Fd"_s);
    AdvComboBox_Fd->setMinimumWidth(110);
    U_Public::Load_Chain(AdvComboBox_Fd, m_branchIds);
    // The entry for all branches is put in front of both the combo and m_branchIds, so one index
    // serves for both; its id is empty.
    AdvComboBox_Fd->insertItem(0, u"所有分店"_s);
    m_branchIds.prepend(QString());
    AdvComboBox_Fd->setCurrentIndex(0);
    BitBtn2 = new QPushButton(u"打印"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    PopupMenu1 = new QMenu(BitBtn2);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    const QStringList printChoices{u"58毫米小票"_s, u"76毫米小票"_s, u"标准A4"_s};
    for (int i = 0; i < printChoices.size(); ++i) {
        // i is captured by value and selects the template in PrintClick: 0 for the 58 mm receipt,
        // 1 for 76 mm, 2 for A4.
        PopupMenu1->addAction(printChoices[i], this, [this, i] { PrintClick(i); });
    }
    BitBtn2->setMenu(PopupMenu1);
    BitBtn3 = new QPushButton(u"退出"_s, this);
    BitBtn3->setObjectName(u"BitBtn3"_s);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"查询日期："_s, this));
    top->addWidget(DateTimePicker1);
    top->addWidget(new QLabel(u"至"_s, this));
    top->addWidget(DateTimePicker2);
    top->addWidget(BitBtn_More);
    top->addWidget(new QLabel(u"分店名称："_s, this));
    top->addWidget(AdvComboBox_Fd);
    top->addWidget(BitBtn1);
    top->addWidget(BitBtn2);
    top->addWidget(BitBtn3);
    top->addStretch();

    auto *title = new QLabel(u"综合统计"_s, this);
    title->setObjectName(u"Label_Title"_s);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(u"font-size: 16pt; font-weight: bold;"_s);
    auto *body = new QVBoxLayout;
    body->addWidget(title);
    for (const FigureGroup &g : groups()) {
        auto *box = new QGroupBox(QString::fromUtf16(g.title), this);
        auto *grid = new QGridLayout(box);
        grid->setHorizontalSpacing(6);
        int line = 0;
        for (const FigureRow &r : g.rows) {
            auto *rowTitle = new QLabel(QString::fromUtf16(r.title), box);
            rowTitle->setStyleSheet(u"font-weight: bold;"_s);
            grid->addWidget(rowTitle, line, 0);
            int at = 1;
            for (const Shown &s : r.values) {
                const QString figure = QString::fromUtf16(s.figure);
                auto *value = new QLabel(box);
                value->setObjectName(figure);
                value->setMinimumWidth(70);
                value->setStyleSheet(u"color: blue;"_s);
                grid->addWidget(new QLabel(QString::fromUtf16(s.caption), box), line, at, Qt::AlignRight);
                grid->addWidget(value, line, at + 1);
                figures.insert(figure, value);
                at += 2;
            }
            ++line;
        }
        // Column 15 lies beyond the widest row and takes the spare width, which keeps the values
        // packed to the left.
        grid->setColumnStretch(valuesPerRow * 2 + 1, 1);
        // Matched by the title text, so a group renamed in groups() has to be renamed here too;
        // otherwise the two buttons connected further down are never created. This group has two
        // rows, so line is 2 here: the formula goes to row 2 and the buttons to row 3.
        if (QStringView(g.title) == u"综合数据") {
            auto *formula = new QLabel(
                u"营业总额=新增会员实收+会员交费实收-会员退费实退+会员消费实收金额+会员还款合计-储值卡支付"_s, box);
            formula->setStyleSheet(u"color: red;"_s);
            grid->addWidget(formula, line, 0, 1, valuesPerRow * 2);
            Button_Sms = new QPushButton(u"给老板发短信"_s, box);
            Button_Sms->setObjectName(u"Button_Sms"_s);
            Button_Tel = new QPushButton(u"设置电话"_s, box);
            Button_Tel->setObjectName(u"Button_Tel"_s);
            Button_Tel->setToolTip(u"设置手机号码"_s);
            auto *buttons = new QHBoxLayout;
            buttons->addWidget(Button_Sms);
            buttons->addWidget(Button_Tel);
            buttons->addStretch();
            grid->addLayout(buttons, line + 1, 0, 1, valuesPerRow * 2);
        }
        body->addWidget(box);
    }
    body->addStretch();

    // Belongs to no layout: it floats over the figures, and its place is set each time 设置电话 is
    // clicked.
    Panel_Tel = new QFrame(this);
    Panel_Tel->setObjectName(u"Panel_Tel"_s);
    Panel_Tel->setFrameShape(QFrame::Box);
    Panel_Tel->setAutoFillBackground(true);
    Edit_Tel = new QLineEdit(core::IniFile(u"SysSetup.ini"_s).readString(u"Tel"_s, u"Tel"_s), Panel_Tel);
    Edit_Tel->setObjectName(u"Edit_Tel"_s);
    Button_TelSave = new QPushButton(u"保存"_s, Panel_Tel);
    Button_TelSave->setObjectName(u"Button_TelSave"_s);
    Button_TelSave->setToolTip(u"保存手机号码"_s);
    Button_TelClose = new QPushButton(u"关闭"_s, Panel_Tel);
    Button_TelClose->setObjectName(u"Button_TelClose"_s);
    Button_TelClose->setToolTip(u"取消关闭"_s);
    auto *telRow = new QHBoxLayout(Panel_Tel);
    telRow->addWidget(new QLabel(u"手机号码："_s, Panel_Tel));
    telRow->addWidget(Edit_Tel);
    telRow->addWidget(Button_TelSave);
    telRow->addWidget(Button_TelClose);
    Panel_Tel->setFixedSize(420, 44);
    Panel_Tel->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_R_Zhtj::Query);
    connect(AdvComboBox_Fd, &QComboBox::activated, this, &TF_R_Zhtj::Query);
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);
    connect(Button_Sms, &QPushButton::clicked, this, &TF_R_Zhtj::SmsClick);
    connect(Button_Tel, &QPushButton::clicked, this, [this] {
        // Maps a point 8 pixels right of the button and 8 above its top edge into this screen's
        // coordinates, the ones move() expects for a child widget.
        Panel_Tel->move(Button_Tel->mapTo(this, QPoint(Button_Tel->width() + 8, -8)));
        Panel_Tel->raise();
        Panel_Tel->show();
        Edit_Tel->setFocus();
    });
    connect(Button_TelSave, &QPushButton::clicked, this, &TF_R_Zhtj::SaveTel);
    connect(Edit_Tel, &QLineEdit::returnPressed, this, &TF_R_Zhtj::SaveTel);
    connect(Button_TelClose, &QPushButton::clicked, Panel_Tel, &QWidget::hide);
    // Comes last because it reads the dates and the branch combo and writes to the labels built
    // above.
    Query();
}

TF_R_Zhtj::~TF_R_Zhtj() = default;

void TF_R_Zhtj::Query()
{
    const core::WaitCursor wait;
    const QString branch = m_branchIds.value(AdvComboBox_Fd->currentIndex());
    finance::CompositeFigures read;
    ClientDataSet rows;
    for (const finance::CompositeSelect &s :
         finance::compositeSelects(DateTimePicker1->date(), DateTimePicker2->date(), branch)) {
        // One failed or empty select does not stop the others; it just sets none of its figures.
        if (!U_Public::Select_SQL(s.sql, rows) || rows.IsEmpty()) {
            continue;
        }
        // Columns are matched by position: figures[c] names column c, and an empty name marks a
        // column to pass over.
        for (int c = 0; c < s.figures.size(); ++c) {
            if (s.figures[c].isEmpty()) {
                continue;
            }
            const Currency v = rows.fieldAt(c).asCurrency();
            // Only selects marked absolute drop the sign: -120 is stored as 120 there and stays
            // -120 elsewhere.
            read[s.figures[c]] = s.absolute && v < Currency() ? -v : v;
        }
    }
    // Works on the figures of all selects, so it follows the loop and precedes the filling of the
    // labels.
    finance::addCompositeTotals(read);
    // Runs over the labels rather than over read, so a figure without a value is reset too and no
    // text from an earlier query stays.
    for (auto it = figures.begin(); it != figures.end(); ++it) {
        it.value()->setText(finance::compositeFigureText(it.key(), read.value(it.key())));
    }
}

void TF_R_Zhtj::PrintClick(int menuIndex)
{
    QList<std::pair<QString, QString>> variables{
        {u"rq1"_s, DateTimePicker1->date().toString(U_Public::ShortDateFormat)},
        {u"rq2"_s, DateTimePicker2->date().toString(U_Public::ShortDateFormat)},
        {u"分店"_s, AdvComboBox_Fd->currentText()},
    };
    // Each name needs a label built from groups(), as the looked-up pointer is used directly.
    for (const QString &name : finance::compositeFigureNames()) {
        variables.append({name, figures.value(name)->text()});
    }
    // The figures travel as variables, so the dataset handed to the report is empty.
    const ClientDataSet none;
    U_Print::Print_Report(finance::compositeTemplate(menuIndex), none, variables);
}

void TF_R_Zhtj::SmsClick()
{
    // Tests the field rather than the saved setting; a blank one opens the phone panel by way of
    // Button_Tel and sends nothing.
    if (Edit_Tel->text().trimmed().isEmpty()) {
        core::dialogs().inform(u"没有设置老板手机号，请先设置手机号码！"_s, u"系统信息"_s);
        Button_Tel->click();
        return;
    }
    QMap<QString, QString> shown;
    for (auto it = figures.begin(); it != figures.end(); ++it) {
        shown.insert(it.key(), it.value()->text());
    }
    const QString text = finance::compositeSmsText(DateTimePicker1->date().toString(U_Public::ShortDateFormat),
                                                   DateTimePicker2->date().toString(U_Public::ShortDateFormat), shown);
    TF_yybb_sms sms(this);
    sms.setMessage(text, Edit_Tel->text().trimmed());
    core::dialogs().exec(sms);
}

void TF_R_Zhtj::SaveTel()
{
    const QString phone = Edit_Tel->text().trimmed();
    Edit_Tel->setText(phone);
    // Uses the same file, section and key as the constructor reads, so the number is there the
    // next time the screen opens.
    core::IniFile(u"SysSetup.ini"_s).writeString(u"Tel"_s, u"Tel"_s, phone);
    Panel_Tel->hide();
}

void TF_R_Zhtj::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}

void TF_R_Zhtj::keyPressEvent(QKeyEvent *event)
{
    // Escape ends here and is not passed on to TabScreen; other keys go to the base class.
    if (event->key() == Qt::Key_Escape) {
        FormKeyDown(event);
        return;
    }
    core::TabScreen::keyPressEvent(event);
}
