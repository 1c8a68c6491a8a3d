/*
 * Edits one package definition: header fields on top and its service and product lines in CDS_TC
 * below. The dialog starts in adding mode with default values and a proposed code; setPackage
 * switches it to changing mode by filling it and disabling AdvEdit1, and Button1Click later reads
 * the mode from that field. Line edits stay in memory until saving, when header and lines go to
 * the server in a single Update_Package call. After a save in adding mode the dialog either closes
 * or clears itself for the next package.
 */
#include "member_money/TF_B_Package_Add.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/server_call.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "member_money/TFtcfwAdd.h"
#include "member_money/package_line_commands.h"
#include "member_money/package_lines.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <data_packet.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sent in the zt field of the header to tell Update_Package whether the package is added or
// changed.
constexpr int newPackage = 0;
constexpr int changedPackage = 1;
constexpr int daysMaxLength = 4;

QLineEdit *edit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// Right-aligned field that accepts amounts from 0 to 1e12 with two decimals. The field owns its
// validator, so both are destroyed together.
QLineEdit *amountEdit(QWidget *parent, const QString &name)
{
    QLineEdit *e = edit(parent, name);
    e->setAlignment(Qt::AlignRight);
    e->setValidator(new QDoubleValidator(0, 1e12, 2, e));
    return e;
}

// Builds the one-row header for Update_Package. Values are set by column number, so the numbers
// must follow the field list: p.days goes to 6 because Package_QX is the seventh field. Inserting
// a field in the middle shifts every number after it.
DataPacket headerPacket(const PackageDefinition &p, int zt)
{
    DataPacket packet({{u"Package_ID"_s, FieldType::String, 20},
                       {u"Package_Name"_s, FieldType::String, 50},
                       {u"Package_Value"_s, FieldType::Float, 0},
                       {u"Package_Price"_s, FieldType::Float, 0},
                       {u"Package_zt"_s, FieldType::Boolean, 0},
                       {u"Package_bz"_s, FieldType::String, 200},
                       {u"Package_QX"_s, FieldType::Integer, 0},
                       {u"U_Name"_s, FieldType::String, 20},
                       {u"zt"_s, FieldType::Integer, 0}});
    const int r = packet.appendRow();
    packet.setText(r, 0, p.code);
    packet.setText(r, 1, p.name);
    packet.setNumber(r, 2, p.value);
    packet.setNumber(r, 3, p.price);
    packet.setBoolean(r, 4, p.disabled);
    packet.setText(r, 5, p.remark);
    packet.setInteger(r, 6, p.days);
    // Records the current user's name with the package, not something entered in this dialog.
    packet.setText(r, 7, U_Public::U_Name);
    packet.setInteger(r, 8, zt);
    return packet;
}

} // namespace

TF_B_Package_Add::TF_B_Package_Add(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_B_Package_Add"_s);
    setWindowTitle(u"添加套餐"_s);

    auto *info = new QGroupBox(u"套餐信息"_s, this);
    AdvEdit1 = edit(info, u"AdvEdit1"_s);
    AdvEdit2 = edit(info, u"AdvEdit2"_s);
    AdvEdit3 = amountEdit(info, u"AdvEdit3"_s);
    AdvEdit4 = amountEdit(info, u"AdvEdit4"_s);
    RadioButton1 = new QRadioButton(u"可用"_s, info);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton2 = new QRadioButton(u"禁用"_s, info);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    auto *state = new QWidget(info);
    auto *stateRow = new QHBoxLayout(state);
    stateRow->setContentsMargins(0, 0, 0, 0);
    // Adding the radio buttons to this layout makes state their parent. Radio buttons with the
    // same parent exclude each other, so exactly these two form the choice.
    stateRow->addWidget(RadioButton1);
    stateRow->addWidget(RadioButton2);
    stateRow->addStretch();
    AdvEdit5 = edit(info, u"AdvEdit5"_s);
    AdvEdit5->setMaxLength(daysMaxLength);
    AdvEdit5->setValidator(new QIntValidator(0, 9999, AdvEdit5));
    AdvEdit5->setToolTip(u"购买该套餐后多少天内有效，0为无期限"_s);
    AdvEdit5->setMaximumWidth(80);
    auto *days = new QWidget(info);
    auto *daysRow = new QHBoxLayout(days);
    daysRow->setContentsMargins(0, 0, 0, 0);
    daysRow->addWidget(AdvEdit5);
    daysRow->addWidget(new QLabel(u"天"_s, days));
    daysRow->addStretch();
    AdvEdit6 = edit(info, u"AdvEdit6"_s);
    auto *left = new kit::FormRows;
    left->add(u"套餐编号："_s, AdvEdit1);
    left->add(u"套餐价值："_s, AdvEdit3);
    left->add(u"套餐状态："_s, state);
    auto *right = new kit::FormRows;
    right->add(u"套餐名称："_s, AdvEdit2);
    right->add(u"售    价："_s, AdvEdit4);
    right->add(u"有效期限："_s, days);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto *remark = new kit::FormRows;
    remark->add(u"备    注："_s, AdvEdit6);
    auto *infoLayout = new QVBoxLayout(info);
    infoLayout->addLayout(columns);
    infoLayout->addLayout(remark);

    auto *contents = new QGroupBox(u"套餐所包含的服务项目和产品"_s, this);
    CDS_TC = new ClientDataSet(this);
    CDS_TC->setObjectName(u"CDS_TC"_s);
    // Creates the empty line table with its fields right away, so lines can be added and IsEmpty
    // asked without any query having run.
    CDS_TC->createDataSet(member_money::packageLineFields());
    DBGridEh1 = kit::grid(contents, u"DBGridEh1"_s, CDS_TC,
                          {kit::labelled(kit::textColumn(u"S_ID"_s, u"编号"_s, 80)),
                           kit::counted(kit::textColumn(u"S_Name"_s, u"名称"_s, 140)),
                           kit::unsummed(kit::moneyColumn(u"S_Price"_s, u"原价"_s, 70)),
                           kit::quantityColumn(u"Package_CS"_s, u"可用次数/数量"_s, 95),
                           kit::unsummed(kit::moneyColumn(u"Package_DJ"_s, u"优惠价"_s, 70)),
                           kit::moneyColumn(u"ZJE"_s, u"合计"_s, 80), kit::textColumn(u"Lx"_s, u"类型"_s, 50),
                           kit::textColumn(u"BZ"_s, u"备注"_s, 110)});
    const member_money::PackageLineCommands commands = member_money::packageLineCommands(
        this, contents, DBGridEh1, [this] { AddLineClick(); }, [this] { ModifyLineClick(); },
        [this] { DeleteLineClick(); });
    Button3 = commands.add;
    Button4 = commands.modify;
    Button5 = commands.remove;
    QVBoxLayout *lineButtons = commands.column;
    auto *contentsLayout = new QHBoxLayout(contents);
    contentsLayout->addWidget(DBGridEh1, 1);
    contentsLayout->addLayout(lineButtons);

    CheckBox3 = new QCheckBox(u"保存后继续添加"_s, this);
    CheckBox3->setObjectName(u"CheckBox3"_s);
    CheckBox3->setChecked(true);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    // Push buttons in a QDialog are auto-default, so Enter in a field could also click one. With
    // that off for these two, Enter only does what the connections below define.
    for (QPushButton *b : tools.buttons) {
        b->setAutoDefault(false);
    }
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox3);
    bottom->addLayout(tools.layout, 1);

    // Enter moves code → name → value → price → validity → remark, and saves from the remark.
    const std::pair<QLineEdit *, QWidget *> enterMoves[] = {
        {AdvEdit1, AdvEdit2}, {AdvEdit2, AdvEdit3}, {AdvEdit3, AdvEdit4}, {AdvEdit4, AdvEdit5}, {AdvEdit5, AdvEdit6}};
    // Qt emits returnPressed from a field with a validator only when its text is acceptable, so
    // Enter does not leave an amount or the validity while it is blank.
    for (const auto &[from, to] : enterMoves) {
        connect(from, &QLineEdit::returnPressed, to, qOverload<>(&QWidget::setFocus));
    }
    connect(AdvEdit6, &QLineEdit::returnPressed, this, &TF_B_Package_Add::Button1Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(contents, 1);
    layout->addLayout(bottom);
    resize(860, 520);
    U_Public::SetDBGrid(this);
    // The order matters: showPackage writes the empty default code into AdvEdit1, so the proposal
    // has to come after it. When a package is changed, setPackage later replaces both.
    showPackage(PackageDefinition{});
    proposeCode();
}

// Derives the proposal from the codes already stored. If they cannot be read the field stays
// blank, and Button1Click then insists on a code typed by the user.
void TF_B_Package_Add::proposeCode()
{
    const std::optional<QStringList> codes = query::firstColumn(member_money::packageCodesSql());
    AdvEdit1->setText(codes ? member_money::nextPackageCode(*codes) : QString());
}

void TF_B_Package_Add::showPackage(const PackageDefinition &p)
{
    AdvEdit1->setText(p.code);
    AdvEdit2->setText(p.name);
    AdvEdit3->setText(member_money::priceText(p.value));
    AdvEdit4->setText(member_money::priceText(p.price));
    // Qt ignores setChecked(false) on the checked button of an exclusive pair; it is the call with
    // true that switches. For a disabled package the first call may do nothing, and the second
    // then selects 禁用 and clears 可用.
    RadioButton1->setChecked(!p.disabled);
    RadioButton2->setChecked(p.disabled);
    AdvEdit5->setText(QString::number(p.days));
    AdvEdit6->setText(p.remark);
}

// Called on a freshly built dialog, before the user sees it. If the lines cannot be read the grid
// stays empty, and Button1Click refuses to save a package without lines.
void TF_B_Package_Add::setPackage(const PackageDefinition &package)
{
    setWindowTitle(u"修改套餐信息"_s);
    showPackage(package);
    // Besides protecting the code as the key of the package, the disabled field is what marks the
    // changing mode for Button1Click.
    AdvEdit1->setEnabled(false);
    CheckBox3->setChecked(false);
    CheckBox3->hide();
    // The stored lines are read into a temporary set and copied over, so CDS_TC keeps the field
    // structure it was created with, which the grid and the saved packet rely on.
    ClientDataSet selected;
    if (U_Public::Select_Package(package.code, selected)) {
        member_money::copyPackageLines(selected, *CDS_TC);
    }
}

// Blank or unreadable numbers become 0, so an empty validity means no time limit, as the field's
// tooltip says. Code and name are trimmed, so one made of spaces alone counts as empty; the remark
// is kept as typed.
PackageDefinition TF_B_Package_Add::enteredPackage() const
{
    PackageDefinition p;
    p.code = AdvEdit1->text().trimmed();
    p.name = AdvEdit2->text().trimmed();
    p.value = AdvEdit3->text().trimmed().toDouble();
    p.price = AdvEdit4->text().trimmed().toDouble();
    p.disabled = RadioButton2->isChecked();
    p.days = AdvEdit5->text().trimmed().toLongLong();
    p.remark = AdvEdit6->text();
    return p;
}

void TF_B_Package_Add::AddLineClick()
{
    member_money::addLineThroughDialog(this, *CDS_TC);
}

void TF_B_Package_Add::ModifyLineClick()
{
    member_money::modifyLineThroughDialog(this, *CDS_TC, u"修改套餐包含服务项目"_s, u"修改套餐包含产品"_s);
}

void TF_B_Package_Add::DeleteLineClick()
{
    // An empty list is tested first, so no question appears when there is nothing to delete. The
    // line leaves only the local table; the server learns of it at the next save.
    if (CDS_TC->IsEmpty() || !core::dialogs().ask(u"是否要从套餐中删除该服务项目或产品?"_s, u"系统提示"_s)) {
        return;
    }
    CDS_TC->Delete();
}

// Checks code, name and lines in that order and stops at the first gap, moving the focus to the
// field where there is one. Nothing is sent until all three are present.
void TF_B_Package_Add::Button1Click()
{
    const PackageDefinition p = enteredPackage();
    if (p.code.isEmpty()) {
        core::dialogs().inform(u"套餐编号不能为空！"_s, u"系统提示"_s);
        AdvEdit1->setFocus();
        return;
    }
    if (p.name.isEmpty()) {
        core::dialogs().inform(u"套餐名称不能为空！"_s, u"系统提示"_s);
        AdvEdit2->setFocus();
        return;
    }
    if (CDS_TC->IsEmpty()) {
        core::dialogs().inform(u"请选择套餐中包含的项目或产品！"_s, u"系统提示"_s);
        return;
    }
    const bool adding = AdvEdit1->isEnabled();
    const VariantValue header = headerPacket(p, adding ? newPackage : changedPackage);
    const VariantValue lines = CDS_TC->packet();
    // On failure the dialog stays open with everything entered, so the user can correct it and
    // save again.
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Package(U_Public::Client_Database, U_Public::Result_Str, header, lines);
        })) {
        return;
    }
    // Kept before the dialog closes or clears itself, so the list screen learns of the save even
    // if the user adds one package and then leaves with Esc.
    m_savedCode = p.code;
    // Stays open only when adding with the box ticked. In changing mode any of the conditions
    // would do, since setPackage both unticks and hides the box.
    if (!adding || CheckBox3->isHidden() || !CheckBox3->isChecked()) {
        accept();
        return;
    }
    // Resets for the next package. The code is proposed last, because showPackage clears it and
    // the package just saved should count among the stored codes.
    showPackage(PackageDefinition{});
    CDS_TC->emptyDataSet();
    proposeCode();
    AdvEdit1->setFocus();
}
