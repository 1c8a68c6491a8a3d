/*
 * Runs the text-message dialog: account and template settings, two lists to pick phone numbers
 * from, a page to write and send, and a log of what was sent. The member and customer pages put
 * their numbers into Memo_Tel and switch to the free page, where Button7Click checks, sends, shows
 * the result and records it. Settings are read once, at construction; after that each switch or
 * template is written by its own handler, which also updates the session's copy in U_Public once
 * the database has accepted the change. The gateway is reached through U_SMS.
 */
#include "messaging/TF_SMS.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_trees.h"
#include "messaging/TF_SMS_Excel.h"
#include "messaging/TF_SMS_Pass.h"
#include "messaging/TF_SMS_Txt.h"
#include "messaging/U_Public_sms.h"
#include "messaging/U_SMS.h"
#include "messaging/sms_numbers.h"
#include "messaging/sms_queries.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <sms_gateway/sms_gateway.h>

using namespace Qt::Literals::StringLiterals;
using messaging::SmsTemplate;

namespace {

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Without this, Enter in a line edit of the dialog could also press a button, on top of the
    // slot connected to returnPressed.
    b->setAutoDefault(false);
    return b;
}

QLabel *note(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(u"color: red;"_s);
    return label;
}

void selectText(QPlainTextEdit *memo, qsizetype from, qsizetype length)
{
    memo->setFocus();
    QTextCursor cursor = memo->textCursor();
    // The first call sets cursor and anchor together, and the second moves only the cursor, which
    // makes the selection: from 4 with length 2 selects characters 4 and 5. textCursor() returns a
    // copy, so the selection shows only after setTextCursor.
    cursor.setPosition(int(from));
    cursor.setPosition(int(from + length), QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
}

// The session's copy of a template: whether it is sent and its text.
struct TemplateGlobals
{
    // These are references, so assigning through a returned TemplateGlobals changes the U_Public
    // variables themselves.
    bool &sends;
    QString &text;
};

TemplateGlobals templateGlobals(SmsTemplate kind)
{
    // There is no default case, so a compiler that checks enum switches can point out a new kind
    // not handled here. PointsRedemption leaves the switch and gets the final return, which also
    // gives the function a value on every path.
    switch (kind) {
    case SmsTemplate::Birthday:
        return {U_Public::hysr_SMS, U_Public::hysr_nr};
    case SmsTemplate::TopUp:
        return {U_Public::hyjf_SMS, U_Public::hyjf_nr};
    case SmsTemplate::Consumption:
        return {U_Public::hyxf_SMS, U_Public::hyxf_nr};
    case SmsTemplate::CustomerPurchase:
        return {U_Public::khxf_sms, U_Public::khxf_nr};
    case SmsTemplate::PointsRedemption:
        break;
    }
    return {U_Public::dhjf_SMS, U_Public::dhjf_nr};
}

// The trimmed phone of each visible row, in row order.
QStringList phonesOf(ClientDataSet &rows, const QString &phoneField)
{
    QStringList phones;
    const int column = rows.packet().fieldIndex(phoneField);
    // A query without this field gives an empty list, not a read from column -1.
    if (column < 0) {
        return phones;
    }
    // Only visible rows count, so a filter set by showWithPhone also narrows what is collected. A
    // row without a phone still adds an empty string; dropping it is not done here.
    for (const int row : rows.visibleRows()) {
        phones << rows.packet().text(row, column).trimmed();
    }
    return phones;
}

// The code of the category and of every category below it.
void appendCategoryCodes(const QTreeWidgetItem *node, QStringList &codes)
{
    // A node without data adds no code of its own, but its children are still visited. Where all
    // nodes have data, a category with two children, one of which has a child itself, gives four
    // codes, the parent's first.
    if (const TTree_NodeDate *data = SystemCell::nodeData(node)) {
        codes << data->Num;
    }
    for (int i = 0; i < node->childCount(); ++i) {
        appendCategoryCodes(node->child(i), codes);
    }
}

} // namespace

TF_SMS::TF_SMS(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SMS"_s);
    setWindowTitle(u"短信群发"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    // Pages are selected by position through SettingsTab and FreeTab, so the order of these calls
    // has to agree with those constants. Each call also creates the widgets that the code below
    // fills, so none of that can move above this block.
    PageControl1->addTab(settingsTab(), u"短信设置"_s);
    PageControl1->addTab(memberTab(), u"会员短信群发"_s);
    PageControl1->addTab(customerTab(), u"客户短信群发"_s);
    PageControl1->addTab(freeTab(), u"自定义短信群发"_s);
    PageControl1->addTab(logTab(), u"短信发送查询"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(1040, 680);

    U_Public::SetDBGrid(this);
    U_Public::LoadTree_Khlx(RzTreeView2);
    U_Public::Load_Hylx(AdvComboBox1);
    // The entry goes in after the types are loaded so that it sits at position 0, which
    // Button1Click reads as no restriction on type.
    AdvComboBox1->insertItem(0, u"所有类型"_s);
    AdvComboBox1->setCurrentIndex(0);
    // Connected only now because filling the list changes its current index; an earlier connection
    // would run the member query while the dialog is still being set up.
    connect(AdvComboBox1, &QComboBox::currentIndexChanged, this, &TF_SMS::Button1Click);
    PageControl1->setCurrentIndex(SettingsTab);
    PageControl2->setCurrentIndex(0);
    // This needs the kind of each template group, which settingsTab has set by now.
    loadSettings();
    // The log starts with today as both ends of its range, but no query runs until the user asks
    // for one.
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
}

TF_SMS::~TF_SMS() = default;

QWidget *TF_SMS::settingsTab()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet1"_s);

    auto *account = new QGroupBox(u"短信账号"_s, page);
    AdvEdit1 = new QLineEdit(account);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMaxLength(50);
    AdvEdit2 = new QLineEdit(account);
    AdvEdit2->setObjectName(u"AdvEdit2"_s);
    AdvEdit2->setEchoMode(QLineEdit::Password);
    AdvEdit2->setMaxLength(50);
    ComboBox1 = new QComboBox(account);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->addItems(messaging::networkNames());
    BitBtn1 = button(account, u"BitBtn1"_s, u"登录"_s);
    BitBtn2 = button(account, u"BitBtn2"_s, u"显示余额"_s);
    BitBtn10 = button(account, u"BitBtn10"_s, u"修改密码"_s);
    Label18 = new QLabel(u"0条"_s, account);
    Label18->setObjectName(u"Label18"_s);
    Label18->setStyleSheet(u"color: red; font-weight: bold;"_s);
    CheckBox5 = new QCheckBox(u"软件启动时自动登录"_s, account);
    CheckBox5->setObjectName(u"CheckBox5"_s);
    auto *fields = new QGridLayout(account);
    fields->addWidget(new QLabel(u"用户名称："_s, account), 0, 0);
    fields->addWidget(AdvEdit1, 0, 1);
    fields->addWidget(new QLabel(u"用户密码："_s, account), 0, 2);
    fields->addWidget(AdvEdit2, 0, 3);
    fields->addWidget(new QLabel(u"选择网络："_s, account), 0, 4);
    fields->addWidget(ComboBox1, 0, 5);
    fields->addWidget(BitBtn1, 0, 6);
    fields->addWidget(BitBtn2, 1, 6);
    fields->addWidget(BitBtn10, 1, 5);
    fields->addWidget(new QLabel(u"剩余条数："_s, account), 1, 0);
    fields->addWidget(Label18, 1, 1);
    fields->addWidget(CheckBox5, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    // Enter leads from the name to the password and on to the login button. The empty qOverload
    // picks the setFocus without arguments, since the overloaded name alone would be ambiguous.
    connect(AdvEdit1, &QLineEdit::returnPressed, AdvEdit2, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit2, &QLineEdit::returnPressed, BitBtn1, qOverload<>(&QWidget::setFocus));
    connect(BitBtn1, &QPushButton::clicked, this, &TF_SMS::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TF_SMS::BitBtn2Click);
    connect(BitBtn10, &QPushButton::clicked, this, &TF_SMS::BitBtn10Click);
    // The clicked signal comes from the user's action and not from setChecked, so neither loading
    // the settings nor putting the box back after a failed write starts another write. The
    // template switches below rely on the same thing.
    connect(CheckBox5, &QCheckBox::clicked, this, &TF_SMS::CheckBox5Click);

    struct Layout
    {
        SmsTemplate kind;
        const char16_t *box, *caption, *memo, *save, *clear, *counter;
    };
    // Row i describes templates[i]. The object names follow no sequence, so they are listed here
    // and not computed. The loop below runs to a fixed 5, which has to follow when a row is added
    // or removed.
    const Layout layouts[] = {
        {SmsTemplate::Birthday, u"CheckBox1", u"会员生日提醒发送短信", u"Memo1", u"BitBtn4", u"BitBtn5", u"Label6"},
        {SmsTemplate::TopUp, u"CheckBox2", u"会员交费时发送短信", u"Memo2", u"BitBtn6", u"BitBtn7", u"Label8"},
        {SmsTemplate::Consumption, u"CheckBox3", u"会员消费时发送短信", u"Memo3", u"BitBtn8", u"BitBtn9", u"Label10"},
        {SmsTemplate::CustomerPurchase, u"CheckBox6", u"客户消费时发送短信", u"Memo9", u"BitBtn13", u"BitBtn14",
         u"Label22"},
        {SmsTemplate::PointsRedemption, u"CheckBox4", u"会员兑换积分时发送短信", u"Memo8", u"BitBtn11", u"BitBtn12",
         u"Label24"},
    };
    auto *groups = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        const Layout &l = layouts[i];
        // The lambdas below capture t by reference and so refer to the array element, which
        // outlasts the loop. Anything that moved or reallocated the elements of templates later
        // would leave those lambdas dangling.
        TemplateGroup &t = templates[i];
        t.kind = l.kind;
        t.group = new QGroupBox(page);
        t.box = new QCheckBox(QString::fromUtf16(l.caption), t.group);
        t.box->setObjectName(QString::fromUtf16(l.box));
        t.memo = new QPlainTextEdit(t.group);
        t.memo->setObjectName(QString::fromUtf16(l.memo));
        t.memo->setMinimumHeight(56);
        t.save = button(t.group, QString::fromUtf16(l.save), u"保存"_s);
        t.clear = button(t.group, QString::fromUtf16(l.clear), u"清空"_s);
        // The label starts with the count for an empty text because textChanged does not fire
        // until the memo is first changed.
        t.counter = new QLabel(messaging::sendWindowCounter({}), t.group);
        t.counter->setObjectName(QString::fromUtf16(l.counter));
        t.counter->setStyleSheet(u"color: red;"_s);
        auto *g = new QGridLayout(t.group);
        g->addWidget(t.box, 0, 0, 1, 2);
        g->addWidget(t.counter, 0, 2, Qt::AlignRight);
        g->addWidget(t.memo, 1, 0, 2, 2);
        g->addWidget(t.save, 1, 2);
        g->addWidget(t.clear, 2, 2);
        QLabel *groupNote = note(t.group, messaging::templateNote());
        groupNote->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        g->addWidget(groupNote, 3, 0, 1, 3);
        g->setColumnStretch(1, 1);
        g->setRowStretch(1, 1); // the template takes the height that is left
        g->setRowStretch(2, 1);
        connect(t.box, &QCheckBox::clicked, this, [this, &t] { templateSwitchClick(t); });
        connect(t.save, &QPushButton::clicked, this, [this, &t] { templateSaveClick(t); });
        // This empties the memo only. The stored template and the session's copy stay as they are
        // until the user saves.
        connect(t.clear, &QPushButton::clicked, t.memo, &QPlainTextEdit::clear);
        connect(t.memo, &QPlainTextEdit::textChanged, this,
                [&t] { t.counter->setText(messaging::sendWindowCounter(t.memo->toPlainText())); });
        // The group for this kind is built but neither shown nor placed in the grid, so
        // loadSettings can fill all the elements alike. The others go two to a row: i = 3 lands in
        // row 1, column 1. As the hidden one is last, it leaves no gap.
        if (l.kind == SmsTemplate::PointsRedemption) {
            t.group->hide();
        } else {
            groups->addWidget(t.group, i / 2, i % 2);
        }
    }

    auto *parameters = new QGroupBox(u"参数说明"_s, page);
    Memo4 = new QPlainTextEdit(messaging::placeholderList(), parameters);
    Memo4->setObjectName(u"Memo4"_s);
    Memo4->setReadOnly(true);
    Memo4->setFixedHeight(72);
    auto *p = new QVBoxLayout(parameters);
    p->addWidget(Memo4);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(account);
    layout->addLayout(groups, 1);
    layout->addWidget(parameters);
    return page;
}

QWidget *TF_SMS::memberTab()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet2"_s);
    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setPlaceholderText(u"请输入会员编号、会员姓名、姓名简码、电话号码等信息查询"_s);
    Edit1->setToolTip(Edit1->placeholderText());
    Edit1->setMinimumWidth(340);
    Button1 = button(page, u"Button1"_s, u"查询"_s);
    AdvComboBox1 = new QComboBox(page);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    AdvComboBox1->setMinimumWidth(120);
    Button3 = button(page, u"Button3"_s, u"群发短信"_s);
    auto *bar = new QHBoxLayout;
    bar->addWidget(Edit1);
    bar->addWidget(Button1);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(u"会员类型："_s, page));
    bar->addWidget(AdvComboBox1);
    bar->addSpacing(16);
    bar->addWidget(Button3);
    bar->addStretch(1);

    CDS_Hy.setObjectName(u"CDS_Hy"_s);
    grids::GridColumn code = kit::textColumn(u"M_ID"_s, u"会员编号"_s, 90);
    // The text footer here and the count footer of the next column read together as one line, the
    // caption followed by the number of records. The two columns need to stay side by side for
    // that.
    code.footer = grids::FooterKind::Text;
    code.footerText = u"记录数："_s;
    grids::GridColumn name = kit::textColumn(u"M_Name"_s, u"会员姓名"_s, 80);
    name.footer = grids::FooterKind::Count;
    DBGridEh1 = kit::grid(
        page, u"DBGridEh1"_s, &CDS_Hy,
        {code, name, kit::textColumn(u"M_Type"_s, u"会员类型"_s, 80),
         kit::textColumn(u"M_Integral"_s, u"会员积分"_s, 70), kit::moneyColumn(u"M_Money"_s, u"卡内金额"_s),
         kit::moneyColumn(u"M_Consume"_s, u"累计消费"_s), kit::textColumn(u"M_Tel"_s, u"联系电话"_s, 100),
         kit::tickColumn(u"M_State"_s, u"会员状态"_s, 60), kit::textColumn(u"Add_RQ"_s, u"加入日期"_s, 80),
         kit::textColumn(u"M_Sex"_s, u"性别"_s, 40), kit::textColumn(u"M_Birthday"_s, u"会员生日"_s, 70),
         kit::textColumn(u"End_Data"_s, u"到期日期"_s, 80), kit::textColumn(u"M_Credentials"_s, u"证件号码"_s, 120),
         kit::textColumn(u"M_Address"_s, u"联系地址"_s, 150), kit::textColumn(u"M_Bz"_s, u"备注"_s, 150)});
    PopupMenu1 = new QMenu(this);
    // The double click does the same as this entry, and the 群发短信 button the same as the next one.
    // All of them hand over the data set and the name of its phone field, which lets the customer
    // page use the same three methods with CDS_Kh and C_Tel.
    PopupMenu1->addAction(u"给当前选中的会员发短信"_s, this, [this] { collectCurrent(CDS_Hy, u"M_Tel"_s); });
    PopupMenu1->addAction(u"给当前查到的所有会员发短信"_s, this, [this] { collectAll(CDS_Hy, u"M_Tel"_s); });
    PopupMenu1->addAction(u"只显示有电话的会员"_s, this, [this] { showWithPhone(CDS_Hy, u"M_Tel"_s); });
    kit::popupMenuOn(DBGridEh1, PopupMenu1);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { collectCurrent(CDS_Hy, u"M_Tel"_s); });
    connect(Edit1, &QLineEdit::returnPressed, this, &TF_SMS::Button1Click);
    connect(Button1, &QPushButton::clicked, this, &TF_SMS::Button1Click);
    connect(Button3, &QPushButton::clicked, this, [this] { collectAll(CDS_Hy, u"M_Tel"_s); });

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(DBGridEh1, 1);
    return page;
}

QWidget *TF_SMS::customerTab()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet3"_s);
    Edit3 = new QLineEdit(page);
    Edit3->setObjectName(u"Edit3"_s);
    Edit3->setPlaceholderText(u"请输入客户编号、客户姓名、姓名简码、电话号码等信息查询"_s);
    Edit3->setToolTip(Edit3->placeholderText());
    Edit3->setMinimumWidth(340);
    Button10 = button(page, u"Button10"_s, u"查询"_s);
    AdvEditBtn2 = new QLineEdit(u"所有客户"_s, page);
    AdvEditBtn2->setObjectName(u"AdvEditBtn2"_s);
    // The field only displays the choice. It is changed by chooseCategory, which sets SelectID in
    // the same step, so typing here would let the text and the query drift apart.
    AdvEditBtn2->setReadOnly(true);
    AdvEditBtn2->setMinimumWidth(140);
    AdvEditBtn2Button = new QToolButton(page);
    AdvEditBtn2Button->setObjectName(u"AdvEditBtn2Button"_s);
    AdvEditBtn2Button->setText(u">"_s);
    Button12 = button(page, u"Button12"_s, u"群发短信"_s);
    auto *bar = new QHBoxLayout;
    bar->addWidget(Edit3);
    bar->addWidget(Button10);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(u"客户类型："_s, page));
    bar->addWidget(AdvEditBtn2);
    bar->addWidget(AdvEditBtn2Button);
    bar->setSpacing(4);
    bar->addSpacing(16);
    bar->addWidget(Button12);
    bar->addStretch(1);

    CDS_Kh.setObjectName(u"CDS_Kh"_s);
    grids::GridColumn code = kit::textColumn(u"C_ID"_s, u"客户编号"_s, 90);
    code.footer = grids::FooterKind::Text;
    code.footerText = u"记录数："_s;
    grids::GridColumn name = kit::textColumn(u"C_Name"_s, u"客户名称"_s, 160);
    name.footer = grids::FooterKind::Count;
    DBGridEh2 =
        kit::grid(page, u"DBGridEh2"_s, &CDS_Kh,
                  {code, name, kit::textColumn(u"NoteName"_s, u"客户类型"_s, 90),
                   kit::textColumn(u"C_Linkman"_s, u"联系人"_s, 80), kit::textColumn(u"C_Tel"_s, u"联系电话"_s, 110),
                   kit::textColumn(u"C_Address"_s, u"联系地址"_s, 180), kit::tickColumn(u"C_Stop"_s, u"是否禁用"_s, 60),
                   kit::textColumn(u"C_BZ"_s, u"备注"_s, 160)});
    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(u"给当前选中的客户发短信"_s, this, [this] { collectCurrent(CDS_Kh, u"C_Tel"_s); });
    PopupMenu2->addAction(u"给当前查到的所有客户发短信"_s, this, [this] { collectAll(CDS_Kh, u"C_Tel"_s); });
    PopupMenu2->addAction(u"只显示有电话的客户"_s, this, [this] { showWithPhone(CDS_Kh, u"C_Tel"_s); });
    kit::popupMenuOn(DBGridEh2, PopupMenu2);
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, [this] { collectCurrent(CDS_Kh, u"C_Tel"_s); });
    connect(Edit3, &QLineEdit::returnPressed, this, &TF_SMS::Button10Click);
    connect(Button10, &QPushButton::clicked, this, &TF_SMS::Button10Click);
    connect(Button12, &QPushButton::clicked, this, [this] { collectAll(CDS_Kh, u"C_Tel"_s); });

    // The floating category panel.
    Panel4 = new QFrame(page);
    Panel4->setObjectName(u"Panel4"_s);
    Panel4->setFrameShape(QFrame::Box);
    Panel4->setAutoFillBackground(true);
    RzTreeView2 = new QTreeWidget(Panel4);
    RzTreeView2->setObjectName(u"RzTreeView2"_s);
    RzTreeView2->setHeaderHidden(true);
    Button13 = button(Panel4, u"Button13"_s, u"确定"_s);
    Button14 = button(Panel4, u"Button14"_s, u"取消"_s);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addStretch(1);
    panelButtons->addWidget(Button13);
    panelButtons->addWidget(Button14);
    auto *panel = new QVBoxLayout(Panel4);
    panel->addWidget(RzTreeView2, 1);
    panel->addLayout(panelButtons);
    Panel4->resize(260, 320);
    // The panel belongs to no layout, which is why it has a size of its own and stays hidden until
    // the > button places and shows it.
    Panel4->hide();
    connect(AdvEditBtn2Button, &QToolButton::clicked, this, [this] {
        // The point just below the field's lower left corner is converted to the coordinates of
        // the panel's parent, which has to be an ancestor of the field for mapTo to work. It is
        // worked out at each opening because the field may have moved with the window. raise()
        // then puts the panel above the grid.
        Panel4->move(AdvEditBtn2->mapTo(Panel4->parentWidget(), QPoint(0, AdvEditBtn2->height())));
        Panel4->show();
        Panel4->raise();
        RzTreeView2->setFocus();
    });
    // currentItem() may be null when nothing is selected; chooseCategory takes that as all
    // customers.
    connect(Button13, &QPushButton::clicked, this, [this] { chooseCategory(RzTreeView2->currentItem()); });
    connect(RzTreeView2, &QTreeWidget::itemDoubleClicked, this, &TF_SMS::chooseCategory);
    connect(Button14, &QPushButton::clicked, Panel4, &QWidget::hide);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(DBGridEh2, 1);
    return page;
}

QWidget *TF_SMS::freeTab()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet4"_s);

    auto *numbers = new QGroupBox(u"要发送的手机号"_s, page);
    Memo_Tel = new QPlainTextEdit(numbers);
    Memo_Tel->setObjectName(u"Memo_Tel"_s);
    Label_Tel = new QLabel(messaging::numberCountText({}), numbers);
    Label_Tel->setObjectName(u"Label_Tel"_s);
    Button5 = button(numbers, u"Button5"_s, u"导入文本文件"_s);
    Button6 = button(numbers, u"Button6"_s, u"导入EXCEL文件"_s);
    // The label is a link only so that it emits linkActivated when clicked. The target text is not
    // used, as the connected slot takes no argument.
    Label_Check = new QLabel(u"<a href=\"check\">检查手机号</a>"_s, numbers);
    Label_Check->setObjectName(u"Label_Check"_s);
    auto *imports = new QHBoxLayout;
    imports->addWidget(Label_Tel);
    imports->addStretch(1);
    imports->addWidget(Label_Check);
    auto *importButtons = new QHBoxLayout;
    importButtons->addWidget(Button5);
    importButtons->addWidget(Button6);
    auto *n = new QVBoxLayout(numbers);
    n->addWidget(note(numbers, u"用户可以自己输入电话号码，一行一个号码；也可以用文本文件或EXCEL文件导入电话号码。"_s));
    n->addWidget(Memo_Tel, 1);
    n->addLayout(imports);
    n->addLayout(importButtons);
    numbers->setFixedWidth(300);
    connect(Memo_Tel, &QPlainTextEdit::textChanged, this,
            [this] { Label_Tel->setText(messaging::numberCountText(Memo_Tel->toPlainText())); });
    connect(Button5, &QPushButton::clicked, this, [this] {
        TF_SMS_Txt dialog(this);
        // The callback is run inside importNumbers, after the dialog was accepted and while this
        // local object still exists. It must not be kept for later use.
        importNumbers(dialog, [&dialog] { return dialog.numbers(); });
    });
    connect(Button6, &QPushButton::clicked, this, [this] {
        TF_SMS_Excel dialog(this);
        importNumbers(dialog, [&dialog] { return dialog.numbers(); });
    });
    connect(Label_Check, &QLabel::linkActivated, this, &TF_SMS::checkNumbersClick);

    PageControl2 = new QStackedWidget(page);
    PageControl2->setObjectName(u"PageControl2"_s);
    auto *first = new QWidget(PageControl2);
    first->setObjectName(u"TabSheet6"_s);
    auto *content = new QGroupBox(u"发送内容"_s, first);
    Memo_SMS = new QPlainTextEdit(content);
    Memo_SMS->setObjectName(u"Memo_SMS"_s);
    Label_Sms = new QLabel(messaging::sendWindowCounter({}), content);
    Label_Sms->setObjectName(u"Label_Sms"_s);
    Label_Sms->setStyleSheet(u"color: red;"_s);
    // The counter follows the memo as shown, spaces at the ends included, whereas Button7Click
    // trims the text before it measures and sends it.
    connect(Memo_SMS, &QPlainTextEdit::textChanged, this,
            [this] { Label_Sms->setText(messaging::sendWindowCounter(Memo_SMS->toPlainText())); });
    Button7 = button(content, u"Button7"_s, u"发送"_s);
    Button8 = button(content, u"Button8"_s, u"退出"_s);
    Button9 = button(content, u"Button9"_s, u"内容检查"_s);
    connect(Button7, &QPushButton::clicked, this, &TF_SMS::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button9, &QPushButton::clicked, this, &TF_SMS::Button9Click);
    auto *sendButtons = new QHBoxLayout;
    sendButtons->addWidget(Label_Sms);
    sendButtons->addStretch(1);
    sendButtons->addWidget(Button9);
    sendButtons->addWidget(Button7);
    sendButtons->addWidget(Button8);
    auto *c = new QVBoxLayout(content);
    c->addWidget(note(content, messaging::freeTextNote()));
    c->addWidget(Memo_SMS, 1);
    c->addLayout(sendButtons);
    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->setContentsMargins(0, 0, 0, 0);
    firstLayout->addWidget(content);

    auto *second = new QWidget(PageControl2);
    second->setObjectName(u"TabSheet7"_s);
    auto *result = new QGroupBox(u"返回信息"_s, second);
    Memo_Resut = new QPlainTextEdit(result);
    Memo_Resut->setObjectName(u"Memo_Resut"_s);
    Memo_Resut->setReadOnly(true);
    auto *r = new QVBoxLayout(result);
    r->addWidget(Memo_Resut);
    Button11 = button(second, u"Button11"_s, u"返回"_s);
    // Going back only turns the page: the numbers and the text are still there and can be changed
    // and sent again.
    connect(Button11, &QPushButton::clicked, this, [this] { PageControl2->setCurrentIndex(0); });
    auto *back = new QHBoxLayout;
    back->addStretch(1);
    back->addWidget(Button11);
    auto *secondLayout = new QVBoxLayout(second);
    secondLayout->setContentsMargins(0, 0, 0, 0);
    secondLayout->addWidget(result, 1);
    secondLayout->addLayout(back);
    // Position 0 is the page for writing and position 1 the result page. Button7Click, Button11
    // and the constructor select them by these numbers.
    PageControl2->addWidget(first);
    PageControl2->addWidget(second);

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(numbers);
    layout->addWidget(PageControl2, 1);
    return page;
}

QWidget *TF_SMS::logTab()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet5"_s);
    const auto dateEdit = [page](const QString &name) {
        auto *edit = new QDateEdit(page);
        edit->setObjectName(name);
        edit->setDisplayFormat(u"yyyy-MM-dd"_s);
        edit->setCalendarPopup(true);
        return edit;
    };
    DateTimePicker1 = dateEdit(u"DateTimePicker1"_s);
    DateTimePicker2 = dateEdit(u"DateTimePicker2"_s);
    Edit2 = new QLineEdit(page);
    Edit2->setObjectName(u"Edit2"_s);
    Edit2->setPlaceholderText(u"可以输入电话号码、短信内容查询"_s);
    Edit2->setToolTip(Edit2->placeholderText());
    Edit2->setMinimumWidth(220);
    SpeedButton1 = new QToolButton(page);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setText(u"…"_s);
    // With this mode a press opens the menu at once, so the button needs no click handler of its
    // own.
    SpeedButton1->setPopupMode(QToolButton::InstantPopup);
    auto *presets = new QMenu(SpeedButton1);
    const std::pair<const char16_t *, messaging::LogPreset> presetItems[] = {
        {u"今天", messaging::LogPreset::Today},     {u"本周", messaging::LogPreset::ThisWeek},
        {u"本月", messaging::LogPreset::ThisMonth}, {u"本年", messaging::LogPreset::ThisYear},
        {u"所有", messaging::LogPreset::All},
    };
    for (const auto &[caption, preset] : presetItems) {
        // The preset is captured by value, because the loop variable is gone by the time an entry
        // is chosen.
        presets->addAction(QString::fromUtf16(caption), this, [this, preset] { applyPreset(preset); });
    }
    SpeedButton1->setMenu(presets);
    Button15 = button(page, u"Button15"_s, u"查询"_s);
    Button16 = button(page, u"Button16"_s, u"导出"_s);
    Button17 = button(page, u"Button17"_s, u"清除"_s);
    // The lambda captures this and reads dxDBGrid1 when it runs, so it can be defined before the
    // grid is created further down. The button and the menu entry share it.
    const auto exportLog = [this] { U_Public::SaveExcel(dxDBGrid1); };
    connect(Edit2, &QLineEdit::returnPressed, this, &TF_SMS::Button15Click);
    connect(Button15, &QPushButton::clicked, this, &TF_SMS::Button15Click);
    connect(Button16, &QPushButton::clicked, this, exportLog);
    connect(Button17, &QPushButton::clicked, this, &TF_SMS::Button17Click);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"查询时间："_s, page));
    bar->addWidget(DateTimePicker1);
    bar->addWidget(new QLabel(u"至"_s, page));
    bar->addWidget(DateTimePicker2);
    bar->addWidget(SpeedButton1);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(u"查询条件："_s, page));
    bar->addWidget(Edit2);
    bar->addWidget(Button15);
    bar->addWidget(Button16);
    bar->addWidget(Button17);
    bar->addStretch(1);

    CDS_Sms.setObjectName(u"CDS_Sms"_s);
    grids::GridColumn date = kit::textColumn(u"Date_Time"_s, u"日期"_s, 140);
    date.footer = grids::FooterKind::Text;
    date.footerText = u"记录数："_s;
    grids::GridColumn tel = kit::textColumn(u"Tel"_s, u"电话号码"_s, 110);
    tel.footer = grids::FooterKind::Count;
    dxDBGrid1 = kit::grid(page, u"dxDBGrid1"_s, &CDS_Sms,
                          {date, tel, kit::textColumn(u"nr"_s, u"发送内容"_s, 320),
                           kit::textColumn(u"zt"_s, u"发送状态"_s, 140), kit::textColumn(u"U_Name"_s, u"操作员"_s, 70),
                           kit::textColumn(u"bz"_s, u"短信类型"_s, 90)});
    PopupMenu3 = new QMenu(this);
    PopupMenu3->addAction(u"导出"_s, this, exportLog);
    PopupMenu3->addAction(u"查看"_s);
    PopupMenu3->addAction(u"清除"_s, this, &TF_SMS::Button17Click);
    kit::popupMenuOn(dxDBGrid1, PopupMenu3);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(dxDBGrid1, 1);
    return page;
}

void TF_SMS::loadSettings()
{
    ClientDataSet settings;
    // If the read fails or returns no row, the network, the boxes and the templates keep the state
    // they were built with.
    if (U_Public::Select_SQL(messaging::smsSettingsSql(), settings) && !settings.IsEmpty()) {
        settings.First();
        ComboBox1->setCurrentIndex(messaging::networkOfChoice(int(settings.FieldByName(u"net").asInteger())));
        CheckBox5->setChecked(settings.FieldByName(u"Auto_dl").asInteger() != 0);
        for (TemplateGroup &t : templates) {
            const messaging::TemplateColumns columns = messaging::templateColumns(t.kind);
            t.box->setChecked(settings.FieldByName(columns.switchColumn).asInteger() != 0);
            // Setting the text fires textChanged, which brings the group's counter up to date as
            // well.
            t.memo->setPlainText(settings.FieldByName(columns.templateColumn).asString());
        }
    }
    QString name, noPassword;
    // The account name comes through a separate call that is made even when the settings could not
    // be read. The last argument has to be supplied, but what comes back in it is dropped.
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Get_SmsAccount(U_Public::Client_Database, U_Public::Result_Str, name, noPassword);
        })) {
        AdvEdit1->setText(name); // the password stays on the server: a new login types it again
    }
}

void TF_SMS::setNumbers(const QStringList &numbers)
{
    // The new list replaces the old one, and the change of text updates the number count.
    Memo_Tel->setPlainText(numbers.join(u'\n'));
    PageControl1->setCurrentIndex(FreeTab);
}

void TF_SMS::BitBtn1Click()
{
    // A blank name gets the focus first, even when the password is blank too; otherwise the focus
    // goes to the password. Both are trimmed below, before they are used.
    if (const QString refusal = messaging::loginRefusal(AdvEdit1->text(), AdvEdit2->text()); !refusal.isEmpty()) {
        core::dialogs().inform(refusal);
        (AdvEdit1->text().trimmed().isEmpty() ? AdvEdit1 : AdvEdit2)->setFocus();
        return;
    }
    const QString name = AdvEdit1->text().trimmed();
    const QString password = AdvEdit2->text().trimmed();
    const int net = messaging::networkOfChoice(ComboBox1->currentIndex());
    const QString addresses = messaging::networkAddressList(net);
    // The server tries the account at these addresses and keeps it when the gateway takes it.
    const int result = U_SMS::SMS_dl(name, password, addresses, net);
    core::dialogs().inform(messaging::loginResultText(result));
    // On a failed login the method ends here, so the session's account, network and address list,
    // as well as the ini file, keep their earlier values. A wrong password puts the focus on the
    // password field, and other failures put it on the name.
    if (result != 0) {
        (result == platform::sms_gateway::code::wrongPassword ? AdvEdit2 : AdvEdit1)->setFocus();
        return;
    }
    U_Public::SMS_Name = name;
    U_Public::SMS_Net = net;
    U_Public::Net_Str = addresses;
    core::IniFile(u"Sys_Setup.ini"_s).writeString(u"SMS"_s, u"Net"_s, addresses);
    // The balance is fetched right away so that the label belongs to the account just logged in.
    // It comes after the assignments above, when the session already holds the new account.
    BitBtn2Click();
}

void TF_SMS::BitBtn2Click()
{
    qint32 points = 0;
    const int result = U_SMS::SMS_Cxye(points);
    // The label changes only on 0. Being not logged in gets a message, while other codes leave the
    // earlier figure standing without one.
    if (result == 0) {
        Label18->setText(messaging::balanceText(points));
    } else if (result == platform::sms_gateway::code::notLoggedIn) {
        core::dialogs().inform(u"用户未登录，请先登录！"_s);
    }
}

void TF_SMS::BitBtn10Click()
{
    TF_SMS_Pass dialog(this);
    core::dialogs().exec(dialog);
}

// A write the server refused leaves the box as stored.
void TF_SMS::CheckBox5Click()
{
    // The box has already flipped when clicked arrives, so isChecked() is the wanted state and its
    // negation the former one.
    if (!U_Public::Exec_SQL(messaging::autoLoginSql(CheckBox5->isChecked()))) {
        CheckBox5->setChecked(!CheckBox5->isChecked());
    }
}

void TF_SMS::templateSwitchClick(TemplateGroup &t)
{
    const bool on = t.box->isChecked();
    // The database is written first and the session's copy only after that succeeded. On a failure
    // the box goes back and the method returns before it touches the copy, so the three stay in
    // step.
    if (!U_Public::Exec_SQL(messaging::switchSql(t.kind, on))) {
        t.box->setChecked(!on);
        return;
    }
    templateGlobals(t.kind).sends = on;
}

void TF_SMS::templateSaveClick(TemplateGroup &t)
{
    const QString text = t.memo->toPlainText();
    if (const std::optional<messaging::TemplateRefusal> refusal = messaging::templateRefusal(t.kind, text)) {
        core::dialogs().inform(refusal->text);
        t.memo->setFocus();
        // Not every refusal concerns a particular character. When one does, its position was found
        // in the untrimmed text, so it matches the memo and can be selected directly.
        if (refusal->illegal) {
            selectText(t.memo, refusal->illegal->position, 1);
        }
        return;
    }
    if (!U_Public::Exec_SQL(messaging::templateSql(t.kind, text))) {
        return;
    }
    // The session keeps the trimmed text, while the memo goes on showing it as typed. A failed
    // write returns above, so the session never holds a template that was not stored.
    templateGlobals(t.kind).text = text.trimmed();
    core::dialogs().inform(u"保存成功！"_s);
}

void TF_SMS::Button1Click()
{
    const core::WaitCursor wait;
    // Position 0 is the entry for all types and -1 means no selection; both pass a null type. This
    // slot also runs whenever the selected type changes, so the text typed in Edit1 applies then
    // too.
    const QString type = AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString();
    U_Public::Select_SQL(messaging::memberQuerySql(Edit1->text(), type), CDS_Hy);
}

void TF_SMS::Button10Click()
{
    const core::WaitCursor wait;
    // SelectID holds the codes gathered by chooseCategory and is empty while all customers are
    // chosen. The query uses these codes and not the caption shown in AdvEditBtn2.
    U_Public::Select_SQL(messaging::customerQuerySql(Edit3->text(), SelectID), CDS_Kh);
}

void TF_SMS::chooseCategory(QTreeWidgetItem *node)
{
    // Cleared first, because appendCategoryCodes only adds; without this the codes of an earlier
    // choice would stay in the query.
    SelectID.clear();
    const TTree_NodeDate *data = node ? SystemCell::nodeData(node) : nullptr;
    // A null node, a node without data and the entry 所有客户 itself all mean no restriction. The last
    // one is recognised by its caption, so the text compared here has to match the one in the
    // tree.
    if (data && node->text(0) != u"所有客户"_s) {
        AdvEditBtn2->setText(node->text(0));
        // The subcategories are included, so choosing a parent also finds customers filed under
        // one of its children.
        appendCategoryCodes(node, SelectID);
    } else {
        AdvEditBtn2->setText(u"所有客户"_s);
    }
    Panel4->hide();
    // The query runs at once, with the text in Edit3 still applied, and the focus then returns
    // there for narrowing the search.
    Button10Click();
    Edit3->setFocus();
}

void TF_SMS::collectAll(ClientDataSet &rows, const QString &phoneField)
{
    // With no rows the method returns without a message, and the number list and the current page
    // stay as they are.
    if (rows.IsEmpty()) {
        return;
    }
    Memo_Tel->setPlainText(messaging::collectNumbers(phonesOf(rows, phoneField)).join(u'\n'));
    PageControl1->setCurrentIndex(FreeTab);
}

void TF_SMS::collectCurrent(ClientDataSet &rows, const QString &phoneField)
{
    if (rows.IsEmpty()) {
        return;
    }
    // Cleared before the phone is looked at, so a row without one leaves an empty list and not the
    // numbers of an earlier pick. The page changes in both cases. Unlike in collectAll, the phone
    // is only trimmed and does not pass through collectNumbers.
    Memo_Tel->clear();
    if (const QString phone = rows.FieldByName(phoneField).asString().trimmed(); !phone.isEmpty()) {
        Memo_Tel->setPlainText(phone);
    }
    PageControl1->setCurrentIndex(FreeTab);
}

void TF_SMS::showWithPhone(ClientDataSet &rows, const QString &phoneField)
{
    if (rows.IsEmpty()) {
        return;
    }
    const int column = rows.packet().fieldIndex(phoneField);
    // The column is looked up once and captured by value, because the filter runs later, row by
    // row, after this method has returned. The text is not trimmed here, so a phone made up of
    // spaces keeps its row visible.
    rows.setFilter([column](const DataPacket &packet, int row) { return !packet.text(row, column).isEmpty(); });
}

void TF_SMS::importNumbers(QDialog &dialog, const std::function<QString()> &numbers)
{
    if (core::dialogs().exec(dialog) == QDialog::Accepted) {
        // The result replaces the whole list and is not added to it. If the dialog is cancelled,
        // numbers() is not called and the list stays.
        Memo_Tel->setPlainText(numbers().trimmed());
    }
}

void TF_SMS::checkNumbersClick()
{
    const QString list = Memo_Tel->toPlainText();
    if (list.trimmed().isEmpty()) {
        core::dialogs().inform(u"请输入发送短信手机号码！"_s);
        Memo_Tel->setFocus();
        return;
    }
    // One bad number is reported at a time, so the user corrects the selected line and runs the
    // check again until nothing is found.
    if (const std::optional<messaging::BadNumber> bad = messaging::findBadNumber(list)) {
        core::dialogs().inform(messaging::badNumberText(bad->text));
        // Each line of the memo is a block of the document, so the line index serves as the block
        // number. A block's length includes its separator, hence the 1 taken off: for an 11-digit
        // number the length is 12, and 11 characters are selected.
        const QTextBlock block = Memo_Tel->document()->findBlockByNumber(bad->line);
        selectText(Memo_Tel, block.position(), block.length() - 1);
        return;
    }
    core::dialogs().inform(u"检查完成，所有手机号全部合法！"_s);
}

bool TF_SMS::contentCheck()
{
    // Returns true only when the gateway answers 0. In the other cases the user has already been
    // told why, so callers can stop without a message of their own.
    const QString text = Memo_SMS->toPlainText().trimmed();
    if (text.isEmpty()) {
        core::dialogs().inform(u"请输入短信内容！"_s);
        Memo_SMS->setFocus();
        return false;
    }
    QString errorText;
    const int result = U_SMS::SMS_CheckContent(text, errorText);
    if (result == 0) {
        return true;
    }
    if (result == platform::sms_gateway::code::notLoggedIn) {
        core::dialogs().inform(u"用户未登录，请先登录！"_s);
        return false;
    }
    core::dialogs().plain(errorText);
    Memo_SMS->setFocus();
    if (const QString word = messaging::rejectedWord(errorText); !word.isEmpty()) {
        // The word is searched for in the full memo text and not in the trimmed copy, because the
        // selection counts from the start of the memo; two leading spaces would otherwise shift it
        // by two. Only the first occurrence is selected, and a word that is not found leaves the
        // focus alone.
        if (const qsizetype at = Memo_SMS->toPlainText().indexOf(word); at >= 0) {
            selectText(Memo_SMS, at, word.size());
        }
    }
    return false;
}

void TF_SMS::Button9Click()
{
    if (contentCheck()) {
        core::dialogs().inform(u"检查完成，输入内容全部合法！"_s);
    }
}

void TF_SMS::Button7Click()
{
    const QString list = Memo_Tel->toPlainText();
    const QString text = Memo_SMS->toPlainText().trimmed();
    // The checks run from cheap to costly: the local refusal, then the question about length, then
    // the content check at the gateway. Nothing is sent unless all three pass. On a refusal an
    // empty number list gets the focus before the text does.
    if (const QString refusal = messaging::bulkSendRefusal(list, text); !refusal.isEmpty()) {
        core::dialogs().inform(refusal);
        (list.trimmed().isEmpty() ? Memo_Tel : Memo_SMS)->setFocus();
        return;
    }
    // A text of exactly longTextLimit characters passes without a question; the first one beyond
    // it asks. It is only a warning, and the user may go on.
    if (text.size() > messaging::longTextLimit &&
        !core::dialogs().ask(u"短信内容过长，可能会导致内容接收不全，是否继续?"_s, u"系统提示"_s)) {
        return;
    }
    if (!contentCheck()) {
        return;
    }
    const QStringList numbers = messaging::numbersOf(list);
    // The separator stands between numbers only, so three numbers contain two of them. The same
    // string goes to the gateway and into the log.
    const QString tel = numbers.join(u"\r\n"_s);
    QString refused;
    // The call fills both refused and Result_Str, and the result page is made from the two, so it
    // has to come before the next line.
    U_SMS::SMS_Send(tel, text, refused, U_Public::Result_Str);
    Memo_Resut->setPlainText(messaging::resultPageText(U_Public::Result_Str, refused));
    PageControl2->setCurrentIndex(1);

    // The record is written whatever the outcome, since the result text is part of it. That text
    // is read back from the result page, so the page must be filled first. A send to many numbers
    // makes one record, with the count in sl.
    U_Record::TUpdate_SMS line;
    line.Tel = tel;
    line.nr = text;
    line.zt = Memo_Resut->toPlainText().trimmed();
    line.sl = int(numbers.size()); // one message per number
    line.bz = u"自定义发送"_s;
    U_Public::Update_SMS(line);
}

void TF_SMS::Button15Click()
{
    const core::WaitCursor wait;
    // Both dates and the search text are read anew each time, so the buttons and presets need no
    // stored filter.
    U_Public::Select_SQL(messaging::sendLogSql(DateTimePicker1->date(), DateTimePicker2->date(), Edit2->text()),
                         CDS_Sms);
}

void TF_SMS::applyPreset(messaging::LogPreset preset)
{
    const messaging::LogRange range = messaging::logPresetRange(preset, QDate::currentDate());
    // Changing the dates starts no query by itself, so setting both and then calling Button15Click
    // queries once, with the complete range.
    DateTimePicker1->setDate(range.from);
    DateTimePicker2->setDate(range.to);
    Button15Click();
}

void TF_SMS::Button17Click()
{
    // The right is checked first, and the question is asked only when it is held; both have to be
    // met before the records are deleted.
    if (!core::checkRight(1, 22) || !core::dialogs().ask(u"是否要清除所有的短信记录?"_s, u"系统提示"_s)) {
        return;
    }
    if (core::callServer(core::prefix::standard, [](TServerMethods1Client &server) {
            return server.Delete_SmsRecord(U_Public::Client_Database, U_Public::Result_Str);
        })) {
        // Closing the data set drops the rows already loaded without another query. If the call
        // fails they stay, and the next query opens the set again.
        CDS_Sms.close();
    }
}
