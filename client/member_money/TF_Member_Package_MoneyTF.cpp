/*
 * Runs the refund window for a member's packages. setBalances loads the refundable lines into
 * CDS_Tcxx, and ticks or typed counts change that dataset. Its rowChanged signal leads to
 * totalsFollow, which recomputes the refund value and proposes it as the amount to pay out.
 * Button1Click checks the entries, has the pay-out split in TF_xfsf and sends header, lines and
 * commission in one server call. The opener has to fill the member labels and the public member
 * fields first, because the header, the pay-out request and the receipt are read from them.
 */
#include "member_money/TF_Member_Package_MoneyTF.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/line_dialog_parts.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_member.h"
#include "member_money/TF_xfsf.h"
#include "member_money/commission_panel.h"
#include "member_money/member_packages.h"
#include "printing/U_Print_member.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using member_money::amountOf;
using member_money::amountText;

namespace {

// Section of SysSetup.ini under which the last chosen refund account is stored and looked up
// again.
const QString section = u"F_Member_Package_MoneyTF"_s;
const QString tickField = u"xzzt"_s;
const QString countField = u"Package_TFCS"_s;
constexpr int commissionPanelTop = 169;

} // namespace

TF_Member_Package_MoneyTF::TF_Member_Package_MoneyTF(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Member_Package_MoneyTF"_s);
    setWindowTitle(u"会员套餐退费"_s);
    const QString memberCaptions[4] = {u"会员卡号："_s, u"会员姓名："_s, u"会员类型："_s, u"卡内余额："_s};
    QLabel *memberFigures[4] = {};
    auto *member = kit::figureRowBox(this, u"会员信息"_s, memberCaptions, memberFigures);
    Label2 = memberFigures[0];
    Label4 = memberFigures[1];
    Label6 = memberFigures[2];
    Label8 = memberFigures[3];

    auto *lines = new QGroupBox(u"所有可用的套餐(请在下面列表中选择要退的项目并输入退回次数)"_s, this);
    CDS_Tcxx.setObjectName(u"CDS_Tcxx"_s);
    CDS_Tcxx.createDataSet(member_money::refundLineFields());
    DBGridEh1 = kit::grid(
        lines, u"DBGridEh1"_s, &CDS_Tcxx,
        {kit::textColumn(tickField, u"选择"_s, 40), kit::labelled(kit::textColumn(u"S_ID"_s, u"项目编号"_s, 90)),
         kit::counted(kit::textColumn(u"S_Name"_s, u"项目名称"_s, 160)),
         kit::unsummed(kit::moneyColumn(u"S_Price"_s, u"原价"_s)),
         kit::unsummed(kit::moneyColumn(u"Package_DJ"_s, u"优惠价"_s)),
         kit::quantityColumn(u"Package_SYCS"_s, u"可用次数/数量"_s, 100),
         kit::quantityColumn(countField, u"退回次数/数量"_s, 100), kit::textColumn(u"BZ"_s, u"备注"_s, 160)},
        1);
    // The count column is the one left with the grid's own editor. The tick column gets its own
    // cell, and the other columns get the shown-only cell because their figures come from the
    // member's balances.
    for (int column = 0; column < DBGridEh1->columns().size(); ++column) {
        const QString field = DBGridEh1->columns()[column].fieldName;
        if (field == tickField) {
            DBGridEh1->setItemDelegateForColumn(column, new grids::TickCell(DBGridEh1));
        } else if (field != countField) {
            DBGridEh1->setItemDelegateForColumn(column, new grids::ShownOnlyCell(DBGridEh1));
        }
    }
    // A click on the tick cell flips it. Model rows count from 0 and record numbers from 1, so row
    // 0 is record 1; the record must be made current before its old tick is read, or another
    // line's state would be inverted.
    connect(DBGridEh1, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (DBGridEh1->columns().value(index.column()).fieldName == tickField) {
            CDS_Tcxx.setRecNo(index.row() + 1);
            tick(index.row(), !CDS_Tcxx.FieldByName(tickField).asBoolean());
        }
    });
    // This also overwrites the refund amount, so an amount typed by hand lasts only until the next
    // row change.
    connect(&CDS_Tcxx, &ClientDataSet::rowChanged, this, [this] { totalsFollow(); });

    Label9 = new QLabel(u"退费总值0.00元"_s, lines);
    Label9->setObjectName(u"Label9"_s);
    Label9->setStyleSheet(u"color: red; font-weight: bold;"_s);
    AdvEdit12 = new QLineEdit(u"0.00"_s, lines);
    AdvEdit12->setObjectName(u"AdvEdit12"_s);
    AdvEdit12->setAlignment(Qt::AlignRight);
    // Takes up to twelve digits and two decimals, with no minus sign. Empty text passes as well,
    // which is why Button1Click still handles an empty field.
    AdvEdit12->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,12}(\\.\\d{0,2})?"_s), AdvEdit12));
    // Text that cannot be read as an amount becomes zero when editing ends.
    connect(AdvEdit12, &QLineEdit::editingFinished, this,
            [this] { AdvEdit12->setText(amountText(amountOf(AdvEdit12->text()).value_or(Currency()))); });
    AdvEdit3 = new QLineEdit(lines);
    AdvEdit3->setObjectName(u"AdvEdit3"_s);
    AdvComboBox1 = new QComboBox(lines);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    AdvComboBox1->setMinimumWidth(120);
    auto *below = new QHBoxLayout;
    below->addWidget(Label9);
    below->addSpacing(16);
    below->addWidget(new QLabel(u"退费金额："_s, lines));
    below->addWidget(AdvEdit12);
    below->addWidget(new QLabel(u"退费备注："_s, lines));
    below->addWidget(AdvEdit3, 1);
    below->addWidget(new QLabel(u"退款账户："_s, lines));
    below->addWidget(AdvComboBox1);
    auto *linesLayout = new QVBoxLayout(lines);
    linesLayout->addWidget(DBGridEh1, 1);
    linesLayout->addLayout(below);

    QHash<QString, bool> onAccount;
    U_Public::Load_Settlement(AdvComboBox1, onAccount, 1);
    core::IniFile settings(u"SysSetup.ini"_s);
    // The list has to be loaded before this lookup. A remembered account that is no longer listed
    // gives -1, and the first entry is taken instead; with an empty list nothing is selected and
    // Button1Click refuses to go on. The change handler is connected only after this selection, so
    // opening the window does not rewrite the setting.
    const int at = AdvComboBox1->findText(settings.readString(section, u"AdvComboBox1"_s));
    AdvComboBox1->setCurrentIndex(at >= 0 ? at : (AdvComboBox1->count() > 0 ? 0 : -1));
    // The choice is remembered, so that the next refund proposes the same account.
    connect(AdvComboBox1, &QComboBox::currentTextChanged, this, [](const QString &name) {
        core::IniFile(u"SysSetup.ini"_s).writeString(section, u"AdvComboBox1"_s, name);
    });

    CheckBox1 = new QCheckBox(u"保存后打印小票"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setChecked(true);
    // Hidden unless the print setting is on. The box stays checked while hidden, so Button1Click
    // has to test both its visibility and its tick.
    CheckBox1->setVisible(core::IniFile(u"Sys_Setup.ini"_s).readBool(u"Print"_s, u"CheckBox_Print_TcT"_s, false));
    Panel1 = new member_money::CommissionPanel(this);
    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button3", u"员工提成设置", {}, [this] { Panel1->showOver(*this, commissionPanelTop); }},
                   {u"Button1", u"退款(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                   {u"Button2", u"退出(Esc)", Qt::Key_Escape, [this] { reject(); }},
               });
    // The indexes follow the order of the list above; moving an entry there means changing these
    // too.
    Button3 = tools.buttons[0];
    Button1 = tools.buttons[1];
    Button2 = tools.buttons[2];
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox1);
    bottom->addLayout(tools.layout, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(member);
    layout->addWidget(lines, 1);
    layout->addLayout(bottom);
    resize(900, 520);
    U_Public::SetDBGrid(this);
}

// The dataset is a member, so it is destroyed right after this body, while the child widgets, the
// grid among them, go later in the base class destructor.
TF_Member_Package_MoneyTF::~TF_Member_Package_MoneyTF()
{
    CDS_Tcxx.clearIndex();
}

// The card number put in Label2 is read back as the key of the refund. Label8 is display only: the
// pay-out works with knje, so the opener has to set that separately.
void TF_Member_Package_MoneyTF::showMember(const QString &card, const QString &name, const QString &type,
                                           const QString &balance)
{
    Label2->setText(card);
    Label4->setText(name);
    Label6->setText(type);
    Label8->setText(balance);
}

void TF_Member_Package_MoneyTF::setBalances(ClientDataSet &balances)
{
    member_money::fillRefundLines(balances, CDS_Tcxx);
    totalsFollow();
}

// Ticking proposes the full remaining count, unticking resets it to 0: with 3 left, a tick writes
// 3, which the operator may then lower in the grid. Rows outside the dataset are ignored.
void TF_Member_Package_MoneyTF::tick(int row, bool ticked)
{
    if (row < 0 || row >= CDS_Tcxx.RecordCount()) {
        return;
    }
    CDS_Tcxx.setRecNo(row + 1);
    CDS_Tcxx.Edit();
    CDS_Tcxx.FieldByName(tickField).setBoolean(ticked);
    CDS_Tcxx.FieldByName(countField).setInteger(ticked ? CDS_Tcxx.FieldByName(u"Package_SYCS").asInteger() : 0);
    CDS_Tcxx.Post();
}

// Recomputes the value from the whole dataset rather than adjusting the old one. m_value is kept
// apart from the amount field because the operator may pay out a different sum.
void TF_Member_Package_MoneyTF::totalsFollow()
{
    const core::WaitCursor wait;
    m_value = member_money::refundValue(CDS_Tcxx.packet());
    Label9->setText(member_money::packageTotalText(u"退费总值"_s, m_value));
    AdvEdit12->setText(amountText(m_value));
}

// Every refusal returns before the server call and leaves the window open with its entries. After
// a failed server call the pay-out split is asked for again, since it lives only in this method.
void TF_Member_Package_MoneyTF::Button1Click()
{
    if (AdvComboBox1->currentText().isEmpty()) {
        core::dialogs().inform(u"请先选择退款账户！"_s, u"系统信息"_s);
        AdvComboBox1->setFocus();
        return;
    }
    if (!member_money::hasChosenLine(CDS_Tcxx.packet())) {
        core::dialogs().inform(u"请先选择要退费的项目！"_s, u"系统信息"_s);
        return;
    }
    // The server refuses a count above what is left as well; saying it here keeps the window's state.
    if (const QString refusal = member_money::refundCountRefusal(CDS_Tcxx.packet()); !refusal.isEmpty()) {
        core::dialogs().inform(refusal, u"系统信息"_s);
        return;
    }
    // The text itself goes into refundContent below, so an empty field is turned into a figure
    // first.
    if (AdvEdit12->text().trimmed().isEmpty()) {
        AdvEdit12->setText(u"0"_s);
    }
    const Currency amount = amountOf(AdvEdit12->text()).value_or(Currency());
    member_money::SplitCharge paid;
    // With a zero amount there is nothing to split: the payment window is skipped, the parts keep
    // their defaults, and the refund is still sent with price 0.
    if (!amount.isZero()) {
        TF_xfsf charge(this);
        charge.setRequest({amount, amount, {}, knje, true});
        if (core::dialogs().exec(charge) != QDialog::Accepted) {
            return;
        }
        paid = charge.charge();
    }
    member_money::PackageHeader h;
    h.card = Label2->text();
    h.charge = paid;
    // The fixed prefix marks the stored remark as a package refund; the receipt below prints the
    // typed remark without it.
    h.remark = u"套餐退费;"_s + AdvEdit3->text();
    h.price = amount;
    h.content = member_money::refundContent(AdvEdit12->text(), CDS_Tcxx.packet());
    h.birthdayKind = srzt;
    h.birthday = csrq;
    h.account = AdvComboBox1->currentText();
    const VariantValue header =
        member_money::packageHeader(h, U_Public::U_Name, U_Public::Chain_ID, U_Public::Chain_Name);
    const VariantValue lines = CDS_Tcxx.packet();
    const VariantValue staff = member_money::commissionPacket(Panel1->rows());
    {
        const core::WaitCursor wait;
        if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
                return server.Update_Member_Package_Money_TF(U_Public::Client_Database, U_Public::Result_Str, header,
                                                             lines, staff);
            })) {
            return;
        }
    }
    // Reached only after the server call succeeded. Only the card part counts: a balance of 200
    // and a refund of 80, 50 of it to the card, give 250.
    knje += paid.card;
    if (!CheckBox1->isHidden() && CheckBox1->isChecked() && !CDS_Tcxx.IsEmpty()) {
        U_Record::THycz_Tcjf receipt;
        receipt.hykh = Label2->text();
        receipt.hymx = Label4->text();
        receipt.hylx = Label6->text();
        receipt.lxdh = lxdh;
        receipt.czrq = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
        // The points are asked for by card number after the refund is stored.
        receipt.hyjf = U_Public::Get_Hyjf(Label2->text());
        // Computed value and paid amount are printed separately: lines worth 120 refunded for 100
        // give 120 here and 100 in the next field.
        receipt.tcje = m_value;
        receipt.jfje = amount;
        receipt.xj = paid.cashKept();
        receipt.czk = paid.card;
        receipt.xyk = paid.creditCard;
        receipt.djq = paid.voucher;
        receipt.wx = paid.weChat;
        receipt.zfb = paid.alipay;
        receipt.bz = AdvEdit3->text();
        receipt.u_name = U_Public::U_Name;
        U_Print::Print_hyjf_Tcjf_TF(receipt, CDS_Tcxx);
    }
    accept();
}
