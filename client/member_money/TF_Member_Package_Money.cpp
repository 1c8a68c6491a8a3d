/*
 * Sells a package of services or goods to a member. Choosing an entry loads its lines into
 * CDS_Tcxx, the working set that the line buttons change and that the save, the receipt and the
 * message all read. AdvEdit12 holds the price to be charged, Label9 the total value. Button1Click
 * charges the price, sends header, commission and lines in one server call, and only after success
 * lowers knje, prints and sends the message. showMember must come first, because Label2 supplies
 * the card number throughout.
 */
#include "member_money/TF_Member_Package_Money.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/line_dialog_parts.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_member.h"
#include "member_money/TF_xfsf.h"
#include "member_money/TFtcfwAdd.h"
#include "member_money/commission_panel.h"
#include "member_money/member_packages.h"
#include "member_money/package_line_commands.h"
#include "member_money/package_lines.h"
#include "printing/U_Print_member.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <data_packet.h>
#include <messaging/messaging_entries.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString iniSection = u"F_Member_Package_Money"_s;
// The box of existing balances gets the difference between the two heights less 8: 585 - 427 - 8 =
// 150 pixels.
constexpr int heightWithBalances = 585;
constexpr int heightWithoutBalances = 427;
constexpr int balancesShift = 120;

// For the Float fields of the header, which are set as doubles; its Currency fields take the
// amount unconverted.
double amount(Currency c)
{
    return c.toDouble();
}

} // namespace

// The package list is filled last, because its handler writes to CDS_Tcxx, AdvEdit12 and Label9,
// which have to exist by then. The remembered account is selected before its handler is connected,
// so opening the dialog does not write the setting.
TF_Member_Package_Money::TF_Member_Package_Money(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Member_Package_Money"_s);
    setWindowTitle(u"会员套餐交费"_s);

    const QString memberCaptions[4] = {u"会员卡号："_s, u"会员姓名："_s, u"会员类型："_s, u"卡内余额："_s};
    QLabel *memberFigures[4] = {};
    auto *member = kit::figureRowBox(this, u"会员信息"_s, memberCaptions, memberFigures, 110);
    Label2 = memberFigures[0];
    Label4 = memberFigures[1];
    Label6 = memberFigures[2];
    Label8 = memberFigures[3];

    auto *choice = new QGroupBox(u"选择交费套餐"_s, this);
    AdvComboBox5 = new QComboBox(choice);
    AdvComboBox5->setObjectName(u"AdvComboBox5"_s);
    AdvComboBox5->setMinimumWidth(220);
    auto *choiceRow = new QHBoxLayout;
    choiceRow->addWidget(new QLabel(u"选择套餐："_s, choice));
    choiceRow->addWidget(AdvComboBox5);
    choiceRow->addStretch();
    CDS_Tcxx = new ClientDataSet(this);
    CDS_Tcxx->setObjectName(u"CDS_Tcxx"_s);
    // The fields are created up front so that lines can be added by hand before any stored package
    // has been loaded.
    CDS_Tcxx->createDataSet(member_money::packageLineFields());
    DBGridEh1 = kit::grid(choice, u"DBGridEh1"_s, CDS_Tcxx,
                          {kit::labelled(kit::textColumn(u"S_ID"_s, u"项目编号"_s, 80)),
                           kit::counted(kit::textColumn(u"S_Name"_s, u"项目名称"_s, 120)),
                           kit::unsummed(kit::moneyColumn(u"S_Price"_s, u"原价"_s, 65)),
                           kit::quantityColumn(u"Package_CS"_s, u"可用次数/数量"_s, 95),
                           kit::unsummed(kit::moneyColumn(u"Package_DJ"_s, u"优惠价"_s, 65)),
                           kit::moneyColumn(u"ZJE"_s, u"合计"_s, 75), kit::textColumn(u"Lx"_s, u"类型"_s, 45),
                           kit::textColumn(u"BZ"_s, u"备注"_s, 90)});
    const member_money::PackageLineCommands commands = member_money::packageLineCommands(
        this, choice, DBGridEh1, [this] { AddLineClick(); }, [this] { ModifyLineClick(); },
        [this] { DeleteLineClick(); });
    Button3 = commands.add;
    Button4 = commands.modify;
    Button5 = commands.remove;
    QVBoxLayout *lineButtons = commands.column;
    auto *linesRow = new QHBoxLayout;
    linesRow->addWidget(DBGridEh1, 1);
    linesRow->addLayout(lineButtons);

    Label9 = new QLabel(u"套餐总值0.00元"_s, choice);
    Label9->setObjectName(u"Label9"_s);
    Label9->setStyleSheet(u"color: red; font-weight: bold;"_s);
    AdvEdit12 = kit::numberEdit(choice, u"AdvEdit12"_s);
    // The price is a field of its own with at most two decimals, so a package can be sold for
    // something other than the sum of its lines.
    AdvEdit12->setValidator(new QDoubleValidator(0, 1e12, 2, AdvEdit12));
    AdvEdit12->setMaximumWidth(110);
    AdvEdit3 = new QLineEdit(choice);
    AdvEdit3->setObjectName(u"AdvEdit3"_s);
    Button6 = new QPushButton(u"员工提成设置"_s, choice);
    Button6->setObjectName(u"Button6"_s);
    Button6->setAutoDefault(false);
    AdvComboBox1 = new QComboBox(choice);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    AdvComboBox1->setMinimumWidth(120);
    auto *priceRow = new QHBoxLayout;
    priceRow->addWidget(Label9);
    priceRow->addStretch();
    priceRow->addWidget(new QLabel(u"套餐售价："_s, choice));
    priceRow->addWidget(AdvEdit12);
    auto *remarkRow = new QHBoxLayout;
    remarkRow->addWidget(new QLabel(u"交费备注："_s, choice));
    remarkRow->addWidget(AdvEdit3, 1);
    remarkRow->addWidget(Button6);
    remarkRow->addWidget(new QLabel(u"收款账户："_s, choice));
    remarkRow->addWidget(AdvComboBox1);
    auto *choiceLayout = new QVBoxLayout(choice);
    choiceLayout->addLayout(choiceRow);
    choiceLayout->addLayout(linesRow, 1);
    choiceLayout->addLayout(priceRow);
    choiceLayout->addLayout(remarkRow);

    CheckBox2 = new QCheckBox(u"显示本会员已存在的服务项目"_s, this);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    connect(CheckBox2, &QCheckBox::clicked, this, &TF_Member_Package_Money::CheckBox2Click);
    GroupBox3 = new QGroupBox(u"该会员已存在的服务项目"_s, this);
    GroupBox3->setObjectName(u"GroupBox3"_s);
    // Gets no fields here; CheckBox2Click hands it to the loader each time the box is ticked.
    CDS_Hytc = new ClientDataSet(this);
    CDS_Hytc->setObjectName(u"CDS_Hytc"_s);
    DBGridEh2 = kit::grid(
        GroupBox3, u"DBGridEh2"_s, CDS_Hytc,
        {kit::textColumn(u"s_id"_s, u"项目编号"_s, 80), kit::textColumn(u"s_name"_s, u"项目名称"_s, 150),
         kit::unsummed(kit::moneyColumn(u"s_price"_s, u"原价"_s, 65)),
         kit::quantityColumn(u"Package_SYCS"_s, u"可用次数/数量"_s, 95),
         kit::unsummed(kit::moneyColumn(u"Package_dj"_s, u"优惠价"_s, 65)), kit::moneyColumn(u"zje"_s, u"合计"_s, 75),
         kit::textColumn(u"lx"_s, u"类型"_s, 45), kit::textColumn(u"bz"_s, u"备注"_s, 100)});
    auto *balancesLayout = new QVBoxLayout(GroupBox3);
    balancesLayout->addWidget(DBGridEh2);
    // The group takes what the window grows by, so the lines above keep their room.
    GroupBox3->setFixedHeight(heightWithBalances - heightWithoutBalances - 8);
    GroupBox3->hide();

    CheckBox1 = new QCheckBox(u"保存后打印小票"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    // The box stays checked even when the print choice hides it, so its check mark alone does not
    // mean that a receipt is wanted; Button1Click tests both.
    CheckBox1->setChecked(true);
    CheckBox1->setVisible(U_Print::memberPrintChoice(U_Print::MemberDocument::Tc).print);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"收款(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    // An auto-default button in a QDialog can be pressed by Enter in an edit field, while Enter in
    // the remark is wired below to move the focus on.
    for (QPushButton *b : tools.buttons) {
        b->setAutoDefault(false);
    }
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox1);
    bottom->addLayout(tools.layout, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(member);
    layout->addWidget(choice, 1);
    layout->addWidget(CheckBox2);
    layout->addWidget(GroupBox3);
    layout->addLayout(bottom);
    resize(800, heightWithoutBalances);
    U_Public::SetDBGrid(this);

    // The panel belongs to no layout; the button brings it up over the dialog, and its rows are
    // read at the save whether or not it was opened.
    Panel1 = new member_money::CommissionPanel(this);
    connect(Button6, &QPushButton::clicked, this, [this] { Panel1->showOver(*this, 96); });
    connect(AdvEdit3, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

    QHash<QString, bool> onAccount;
    U_Public::Load_Settlement(AdvComboBox1, onAccount, 1);
    // A remembered account missing from the list falls back to the first entry. With an empty list
    // nothing is selected, and Button1Click asks for an account.
    const int at = AdvComboBox1->findText(core::IniFile(u"SysSetup.ini"_s).readString(iniSection, u"AdvComboBox1"_s));
    AdvComboBox1->setCurrentIndex(at >= 0 ? at : (AdvComboBox1->count() > 0 ? 0 : -1));
    connect(AdvComboBox1, &QComboBox::currentTextChanged, this, [](const QString &name) {
        core::IniFile(u"SysSetup.ini"_s).writeString(iniSection, u"AdvComboBox1"_s, name);
    });

    // Package_Str holds the code for the combo entry at the same index. Since 自定义 goes in at the
    // front, an empty code must go in front too: with packages A and B the entries are 自定义, A, B
    // and the codes empty, A, B. Without it each entry would load the package after it.
    U_Public::Load_Package(AdvComboBox5, Package_Str);
    AdvComboBox5->insertItem(0, u"自定义"_s);
    Package_Str.prepend(QString());
    AdvComboBox5->setCurrentIndex(0);
    // Connected only after the first index is set, so the call below is the single run that
    // prepares the starting state.
    connect(AdvComboBox5, &QComboBox::currentIndexChanged, this, &TF_Member_Package_Money::AdvComboBox5Change);
    AdvComboBox5Change();
}

// Besides the labels, this stores what the later steps need: knje for the charge window, srzt and
// csrq for the header, lxdh for the receipt and CarNo for the message.
void TF_Member_Package_Money::showMember(const member_money::PackageMember &buyer)
{
    Label2->setText(buyer.card);
    Label4->setText(buyer.name);
    Label6->setText(buyer.type);
    Label8->setText(buyer.balanceText);
    knje = buyer.balance;
    srzt = buyer.birthdayKind;
    csrq = buyer.birthday;
    lxdh = buyer.phone;
    CarNo = buyer.plate;
}

// Starts the lines afresh, so changes made to them before are dropped. An empty code means 自定义: no
// lines and a price of zero. For a stored package, price and total come from its own record and
// not from the lines, so one worth 600 can be offered at 500.
void TF_Member_Package_Money::AdvComboBox5Change()
{
    const core::WaitCursor wait;
    CDS_Tcxx->emptyDataSet();
    const int at = AdvComboBox5->currentIndex();
    // An index outside the list gives an empty code and is treated like 自定义.
    const QString code = at >= 0 && at < Package_Str.size() ? Package_Str.at(at) : QString();
    if (code.isEmpty()) {
        AdvEdit12->setText(member_money::amountText(Currency()));
        return;
    }
    if (const std::unique_ptr<ClientDataSet> package = query::firstRow(member_money::packageValueSql(code))) {
        AdvEdit12->setText(member_money::amountText(package->FieldByName(u"Package_Price").asCurrency()));
        Label9->setText(
            member_money::packageTotalText(u"套餐总值"_s, package->FieldByName(u"Package_Value").asCurrency()));
    }
    // The lines are copied into the working set, where they can be changed for this one sale.
    ClientDataSet selected;
    if (U_Public::Select_Package(code, selected)) {
        member_money::copyPackageLines(selected, *CDS_Tcxx);
    }
}

// After a change to the lines, total and price both become the sum of ZJE, replacing a package
// price or one typed by hand. Lines of 100, 50 and 30 give 180 in both places. A sum that does not
// convert counts as zero.
void TF_Member_Package_Money::linesChanged()
{
    const Currency sum = Currency::fromDouble(CDS_Tcxx->sum(u"ZJE")).value_or(Currency());
    Label9->setText(member_money::packageTotalText(u"套餐总值"_s, sum));
    AdvEdit12->setText(member_money::amountText(sum));
}

void TF_Member_Package_Money::AddLineClick()
{
    member_money::addLineThroughDialog(this, *CDS_Tcxx);
    linesChanged();
}

// Works on the current record of CDS_Tcxx, so an empty set has to return first.
void TF_Member_Package_Money::ModifyLineClick()
{
    if (CDS_Tcxx->IsEmpty()) {
        return;
    }
    member_money::modifyLineThroughDialog(this, *CDS_Tcxx, u"修改套餐包含服务项目"_s, u"修改套餐包含服务项目"_s);
    linesChanged();
}

// The question is not asked when there is no line to delete. Once the last line is gone the chosen
// entry is loaded again: a stored package gets its lines and price back, while 自定义 stays empty.
void TF_Member_Package_Money::DeleteLineClick()
{
    if (CDS_Tcxx->IsEmpty() || !core::dialogs().ask(u"是否要删除该服务项目或产品?"_s, u"系统提示"_s)) {
        return;
    }
    CDS_Tcxx->Delete();
    linesChanged();
    if (CDS_Tcxx->IsEmpty()) {
        AdvComboBox5Change();
    }
}

// The balances are loaded anew at each tick, by the card number in Label2. Only height and
// position change; the width stays.
void TF_Member_Package_Money::CheckBox2Click()
{
    if (CheckBox2->isChecked()) {
        U_Public::Select_Package_Hy(Label2->text(), *CDS_Hytc, false);
        GroupBox3->show();
        // Moves the window up as it grows, but not past the top of the usable screen: at y = 80
        // the shift would give -40, so with a screen top of 0 the window is placed at 0.
        setGeometry(x(), std::max(screen()->availableGeometry().top(), y() - balancesShift), width(),
                    heightWithBalances);
    } else {
        GroupBox3->hide();
        setGeometry(x(), y() + balancesShift, width(), heightWithoutBalances);
    }
}

// Describes the sale as text: one entry for package and price, then one for each line, each closed
// by a carriage return. It walks CDS_Tcxx with the set's own cursor, so the current record is no
// longer the one selected before.
QString TF_Member_Package_Money::contentText() const
{
    QString text = u"套餐类型："_s + AdvComboBox5->currentText() + u";套餐售价："_s + AdvEdit12->text() + u"\r"_s;
    for (CDS_Tcxx->First(); !CDS_Tcxx->Eof(); CDS_Tcxx->Next()) {
        text += u"服务次数："_s + QString::number(CDS_Tcxx->FieldByName(u"Package_CS").asInteger()) + u";合计金额："_s +
                member_money::packageTotalText({}, CDS_Tcxx->FieldByName(u"ZJE").asCurrency()) + u"\r"_s;
    }
    return text;
}

// The order protects the sale: checks, charge window and server call each return early with the
// dialog still open, and what depends on a stored sale comes after them.
void TF_Member_Package_Money::Button1Click()
{
    if (AdvComboBox1->currentText().isEmpty()) {
        core::dialogs().inform(u"请先选择收款账户！"_s, u"系统信息"_s);
        AdvComboBox1->setFocus();
        return;
    }
    if (CDS_Tcxx->IsEmpty()) {
        core::dialogs().inform(u"请选择要交费的套餐！"_s, u"系统提示"_s);
        AdvComboBox5->setFocus();
        return;
    }
    const Currency price = member_money::amountOf(AdvEdit12->text()).value_or(Currency());
    member_money::SplitCharge paid;
    // A price of zero has nothing to collect, so the charge window is skipped and the header takes
    // the default parts of paid.
    if (!price.isZero()) {
        TF_xfsf charge(this);
        charge.setRequest({price, price, {}, knje, false});
        if (core::dialogs().exec(charge) != QDialog::Accepted) {
            return;
        }
        paid = charge.charge();
    }
    const int at = AdvComboBox5->currentIndex();
    // The setters below address these 21 fields by position, 0 to 20. A field added or moved here
    // shifts the numbers after it, and they have to be changed along with it.
    DataPacket header({{u"Member_ID"_s, FieldType::String, 20},  {u"ys"_s, FieldType::Float, 0},
                       {u"ss"_s, FieldType::Float, 0},           {u"yh"_s, FieldType::Float, 0},
                       {u"bz"_s, FieldType::String, 100},        {u"U_Name"_s, FieldType::String, 20},
                       {u"Chain_ID"_s, FieldType::String, 20},   {u"Chain_Name"_s, FieldType::String, 100},
                       {u"Package_id"_s, FieldType::String, 20}, {u"Package_Name"_s, FieldType::String, 100},
                       {u"Package_Sj"_s, FieldType::Float, 0},   {u"ssxj"_s, FieldType::Float, 0},
                       {u"CZK"_s, FieldType::Float, 0},          {u"DJQ"_s, FieldType::Float, 0},
                       {u"XYK"_s, FieldType::Float, 0},          {u"NR"_s, FieldType::Memo, 0},
                       {u"srzt"_s, FieldType::Integer, 0},       {u"csrq"_s, FieldType::String, 20},
                       {u"Fkfs"_s, FieldType::String, 50},       {u"wx"_s, FieldType::Currency, 0},
                       {u"zfb"_s, FieldType::Currency, 0}});
    const int r = header.appendRow();
    header.setText(r, 0, Label2->text());
    header.setNumber(r, 1, amount(paid.due));
    header.setNumber(r, 2, amount(paid.paid));
    header.setNumber(r, 3, amount(paid.discount));
    header.setText(r, 4, u"套餐交费;"_s + AdvEdit3->text());
    header.setText(r, 5, U_Public::U_Name);
    header.setText(r, 6, U_Public::Chain_ID);
    header.setText(r, 7, U_Public::Chain_Name);
    // A sale under 自定义 goes out with an empty code, while the next field carries the entry's
    // caption.
    header.setText(r, 8, at >= 0 && at < Package_Str.size() ? Package_Str.at(at) : QString());
    header.setText(r, 9, AdvComboBox5->currentText());
    header.setNumber(r, 10, amount(price));
    // cashKept() is sent here and not a raw cash entry; the receipt uses the same figure, so the
    // two agree.
    header.setNumber(r, 11, amount(paid.cashKept()));
    header.setNumber(r, 12, amount(paid.card));
    header.setNumber(r, 13, amount(paid.voucher));
    header.setNumber(r, 14, amount(paid.creditCard));
    // The whole content text: a large package would lose lines in a field of 100 characters.
    header.setText(r, 15, contentText());
    header.setInteger(r, 16, srzt);
    header.setText(r, 17, csrq);
    header.setText(r, 18, AdvComboBox1->currentText());
    header.setCurrency(r, 19, paid.weChat);
    header.setCurrency(r, 20, paid.alipay);
    const VariantValue v0 = header;
    const VariantValue v1 = member_money::commissionPacket(Panel1->rows());
    // Holds the lines as they stand in the dialog, with every change made to them, and not those
    // of the stored package.
    const VariantValue v3 = CDS_Tcxx->packet();
    {
        // The block ends the wait cursor before printing and messaging begin.
        const core::WaitCursor wait;
        if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
                return server.Update_Member_Package_Money(U_Public::Client_Database, U_Public::Result_Str, v0, v1, v3);
            })) {
            return;
        }
    }
    // Only a stored sale takes the card part off the balance the opener gets back.
    knje = knje - paid.card;
    // isHidden() tells whether the box itself was hidden by the print choice; isVisible() would
    // also be false whenever the dialog is not on screen.
    if (!CheckBox1->isHidden() && CheckBox1->isChecked() && !CDS_Tcxx->IsEmpty()) {
        printReceipt(paid);
    }
    // Does not depend on the print choice: the message step runs after every stored sale.
    sendMessage(paid);
    accept();
}

// tcje is the sum of the lines and jfje the price charged, so lines worth 300 sold for 250 print
// both figures. It runs after the save, so Get_Hyjf is asked once the sale is stored.
void TF_Member_Package_Money::printReceipt(const member_money::SplitCharge &paid)
{
    U_Record::THycz_Tcjf receipt;
    receipt.hykh = Label2->text();
    receipt.hymx = Label4->text();
    receipt.hylx = Label6->text();
    receipt.lxdh = lxdh;
    receipt.czrq = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
    receipt.hyjf = U_Public::Get_Hyjf(Label2->text());
    receipt.tcje = Currency::fromDouble(CDS_Tcxx->sum(u"ZJE")).value_or(Currency());
    receipt.jfje = member_money::amountOf(AdvEdit12->text()).value_or(Currency());
    receipt.xj = paid.cashKept();
    receipt.czk = paid.card;
    receipt.xyk = paid.creditCard;
    receipt.djq = paid.voucher;
    receipt.wx = paid.weChat;
    receipt.zfb = paid.alipay;
    receipt.bz = AdvEdit3->text();
    receipt.u_name = U_Public::U_Name;
    U_Print::Print_hyjf_Tcjf(receipt, *CDS_Tcxx);
}

// Reads the member again after the sale, so balance, points and consumption come from the database
// and not from the figures the dialog was opened with.
void TF_Member_Package_Money::sendMessage(const member_money::SplitCharge &paid)
{
    const std::unique_ptr<ClientDataSet> m =
        query::firstRow(u"SELECT M_ID, M_Name, M_Integral, M_Money, M_Consume, M_Tel FROM Member WHERE M_ID = %1"_s.arg(
            sql::quoted(Label2->text())));
    // Without a member row no message goes out; the sale is already stored and the dialog still
    // closes as accepted.
    if (!m) {
        return;
    }
    QStringList names;
    qint64 uses = 0;
    // Gathers one name per line and adds up the uses: lines A with 5 and B with 10 give the text
    // A;B and 15 uses. The receipt is printed before this, so moving the cursor here does not
    // affect it.
    for (CDS_Tcxx->First(); !CDS_Tcxx->Eof(); CDS_Tcxx->Next()) {
        names << CDS_Tcxx->FieldByName(u"S_Name").asString();
        uses += CDS_Tcxx->FieldByName(u"Package_CS").asInteger();
    }
    U_Record::Thyxx_SMS sms;
    sms.hykh = Label2->text();
    sms.hymc = m->FieldByName(u"M_Name").asString();
    sms.lxdh = m->FieldByName(u"M_Tel").asString();
    sms.jfje = member_money::amountOf(AdvEdit12->text()).value_or(Currency());
    sms.knje = m->FieldByName(u"M_Money").asCurrency();
    sms.ljxf = m->FieldByName(u"M_Consume").asCurrency();
    sms.dqjf = int(m->FieldByName(u"M_Integral").asInteger());
    // These four figures come from the charge window's split, while the balance and the running
    // totals above come from the member row.
    sms.ysje = paid.due;
    sms.ssje = paid.paid;
    sms.yhje = paid.discount;
    sms.qkje = paid.debt;
    sms.xfmc = names.join(u";"_s);
    sms.sycs = int(uses);
    sms.CarNo = CarNo;
    sms.Sms_lx = u"会员交费"_s;
    sms.tcmc = AdvComboBox5->currentText();
    sms.Send_zt = true;
    messaging::sendMemberPaymentSms(sms);
}
