/*
 * Edits one member type and saves it through Update_hylx. A fresh dialog starts with the defaults
 * for a new type, while modify loads an existing row and sets tag to its id. On saving, entered
 * gathers the controls into a MemberType, typeRefusal checks it, and typePacket turns it into what
 * the server receives. The tag decides whether the save adds or changes, so it must be set before
 * Button1Click runs.
 */
#include "members/TF_M_TypeBasic.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The validator uses the C locale, so the decimal sign is a point on any machine. This matches
// numberOf and the texts that modify writes; with a system locale that uses a comma, input and
// parsing would disagree.
QLineEdit *numberEdit(QWidget *parent, const QString &name, const QString &value)
{
    auto *e = new QLineEdit(value, parent);
    e->setObjectName(name);
    auto *validator = new QDoubleValidator(e);
    validator->setLocale(QLocale::c());
    e->setValidator(validator);
    return e;
}

// Text that is not a number, an empty field included, yields 0, so a missing value reaches
// typeRefusal as zero.
double numberOf(const QLineEdit *e)
{
    return QLocale::c().toDouble(e->text().trimmed());
}

// Puts several widgets on one line so they can serve as a single field of FormRows. The layout
// makes them children of the new row widget, and the stretch keeps them to the left.
QWidget *inRow(QWidget *parent, const QList<QWidget *> &widgets)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets) {
        layout->addWidget(w);
    }
    layout->addStretch();
    return row;
}

} // namespace

TF_M_TypeBasic::TF_M_TypeBasic(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_M_TypeBasic"_s);
    setWindowTitle(u"添加会员类型"_s);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit2 = numberEdit(this, u"AdvEdit2"_s, u"1.000"_s);
    AdvEdit3 = numberEdit(this, u"AdvEdit3"_s, u"1.000"_s);
    AdvEdit4 = numberEdit(this, u"AdvEdit4"_s, u"1.000"_s);
    AdvEdit5 = numberEdit(this, u"AdvEdit5"_s, u"1.000"_s);
    AdvEdit6 = numberEdit(this, u"AdvEdit6"_s, u"0.00"_s);
    AdvEdit7 = numberEdit(this, u"AdvEdit7"_s, u"0.00"_s);
    AdvEdit8 = numberEdit(this, u"AdvEdit8"_s, u"0.00"_s);
    CheckBox1 = new QCheckBox(u"该类型会员可以使用会员价"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);

    auto *rows = new kit::FormRows;
    rows->add(u"会员类型名称："_s, AdvEdit1);
    rows->add(u"维修配件折扣："_s, AdvEdit2);
    rows->add(u"维修项目折扣："_s, AdvEdit3);
    rows->add(u"美容产品折扣："_s, AdvEdit4);
    rows->add(u"美容项目折扣："_s, AdvEdit5);
    rows->add(u"升级区间："_s, inRow(this, {AdvEdit6, new QLabel(u"至"_s, this), AdvEdit7, new QLabel(u"元"_s, this)}));
    rows->add(u"该类型会员消费"_s, inRow(this, {AdvEdit8, new QLabel(u"元积一分"_s, this)}));
    auto *note = new QLabel(u"升级区间是会员的消费金额达到该区间时自动\n升级为该类型，在会员信息中必须选中“该会员\n"
                            "根据消费金额自动升级”选项。"_s,
                            this);
    note->setObjectName(u"Label10"_s);

    const QList<QLineEdit *> order{AdvEdit1, AdvEdit2, AdvEdit3, AdvEdit4, AdvEdit5, AdvEdit6, AdvEdit7, AdvEdit8};
    // Enter moves from each edit to the next. The loop stops one short of the end because AdvEdit8
    // has no next edit; its Enter goes to the save button, connected below once that button
    // exists.
    for (int i = 0; i + 1 < order.size(); ++i) {
        QLineEdit *next = order[i + 1];
        connect(order[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"保存", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    connect(AdvEdit8, &QLineEdit::returnPressed, Button1, [this] { Button1->setFocus(); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(CheckBox1);
    layout->addWidget(note);
    layout->addStretch();
    layout->addLayout(tools.layout);
    resize(420, 380);
}

// Reads the current row of the dataset, so the opener must have placed the cursor on the type to
// edit before calling.
void TF_M_TypeBasic::modify(ClientDataSet &types)
{
    setWindowTitle(u"修改会员类型"_s);
    AdvEdit1->setText(types.FieldByName(u"M_T_Name").asString());
    const std::pair<QLineEdit *, const char16_t *> rates[] = {
        {AdvEdit2, u"dzl"}, {AdvEdit3, u"Dzl_Wx"}, {AdvEdit4, u"Mr_cpDzl"}, {AdvEdit5, u"Mr_Dzl"}};
    // Rates are written with three decimals and amounts with two, like the defaults of a new type:
    // a rate of 0.85 shows as "0.850".
    for (const auto &[edit, field] : rates) {
        edit->setText(QString::number(types.FieldByName(QString::fromUtf16(field)).asFloat(), 'f', 3));
    }
    AdvEdit6->setText(QString::number(types.FieldByName(u"sx").asFloat(), 'f', 2));
    AdvEdit7->setText(QString::number(types.FieldByName(u"xx").asFloat(), 'f', 2));
    AdvEdit8->setText(QString::number(types.FieldByName(u"M_T_Jf").asFloat(), 'f', 2));
    CheckBox1->setChecked(types.FieldByName(u"Usehydj").asInteger() != 0);
    M_T_Name = AdvEdit1->text();
    tag = types.FieldByName(u"id").asInteger();
}

members::MemberType TF_M_TypeBasic::entered() const
{
    members::MemberType t;
    t.id = QString::number(tag);
    t.name = AdvEdit1->text();
    t.partsRate = numberOf(AdvEdit2);
    t.itemsRate = numberOf(AdvEdit3);
    t.careProductsRate = numberOf(AdvEdit4);
    t.careItemsRate = numberOf(AdvEdit5);
    t.bandStart = numberOf(AdvEdit6);
    t.bandEnd = numberOf(AdvEdit7);
    t.yuanPerPoint = numberOf(AdvEdit8);
    t.memberPrices = CheckBox1->isChecked();
    return t;
}

void TF_M_TypeBasic::Button1Click()
{
    const members::MemberType type = entered();
    if (const auto why = members::typeRefusal(type)) {
        core::dialogs().inform(why->text, u"系统信息"_s);
        // The refusal's field number indexes this array, 0 for AdvEdit1 up to 5 for AdvEdit6. Its
        // order must stay in step with the field enumeration, or the focus lands on the wrong
        // edit.
        QLineEdit *fields[] = {AdvEdit1, AdvEdit2, AdvEdit3, AdvEdit4, AdvEdit5, AdvEdit6};
        fields[int(why->field)]->setFocus();
        return;
    }
    const core::WaitCursor wait;
    const VariantValue packet = members::typePacket(type);
    // 1 tells the server to change the type whose id is in the packet, 0 to add a new one.
    const int zt = tag != 0 ? 1 : 0;
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_hylx(U_Public::Client_Database, U_Public::Result_Str, packet, zt);
        })) {
        accept();
    }
}
