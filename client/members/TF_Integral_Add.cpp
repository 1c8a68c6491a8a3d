/*
 * A dialog that raises or lowers the points of a customer or a member. The constructor fixes the
 * direction, asMember switches from customer to member, and showOwner supplies the balance that
 * the preview and the check on saving work from. Saving sends one signed change to the server and
 * closes the dialog only when that succeeded. A panel inside the dialog edits the stored remark
 * choices, separately from the change of points.
 */
#include "members/TF_Integral_Add.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "members/member_lists.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel *label(QWidget *parent, const QString &name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

// `lowering` selects the texts and the remark list here, and later the sign of the change and the
// column the choices are saved in.
TF_Integral_Change::TF_Integral_Change(bool lowering, QWidget *parent) : QDialog(parent), m_lowering(lowering)
{
    setObjectName(lowering ? u"F_Integral_Dec"_s : u"F_Integral_Add"_s);
    setWindowTitle(lowering ? u"客户积分减少"_s : u"客户积分增加"_s);
    GroupBox1 = new QGroupBox(lowering ? u"会员信息"_s : u"客户信息"_s, this);
    Label1 = label(this, u"Label1"_s, u"客户编号："_s);
    Label2 = label(this, u"Label2"_s, u"客户姓名："_s);
    Label3 = label(this, u"Label3"_s, u"客户类型："_s);
    auto *pointsCaption = label(this, u"Label4"_s, u"当前积分："_s);
    Label5 = label(this, u"Label5"_s);
    Label6 = label(this, u"Label6"_s);
    Label7 = label(this, u"Label7"_s);
    Label8 = label(this, u"Label8"_s);
    auto *info = new QGridLayout(GroupBox1);
    const QList<std::pair<QLabel *, QLabel *>> lines{
        {Label1, Label5}, {Label2, Label6}, {Label3, Label7}, {pointsCaption, Label8}};
    for (int i = 0; i < lines.size(); ++i) {
        info->addWidget(lines[i].first, i, 0, Qt::AlignRight);
        info->addWidget(lines[i].second, i, 1);
    }
    info->setColumnStretch(1, 1);

    auto *points = new QGroupBox(u"积分信息"_s, this);
    AdvEdit1 = new QLineEdit(u"0"_s, points);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    // No minus can be typed, so the direction comes from m_lowering alone. Nine digits also keep
    // the amount within the qint32 that the message call takes.
    AdvEdit1->setValidator(new QIntValidator(0, 999999999, AdvEdit1));
    AdvEdit2 = new QLineEdit(points);
    AdvEdit2->setObjectName(u"AdvEdit2"_s);
    AdvEdit2->setReadOnly(true);
    AdvComboBox1 = new QComboBox(points);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    AdvComboBox1->setEditable(true);
    U_Public::Load_jfbz(AdvComboBox1, lowering ? 1 : 0);
    // Starts with no remark, whatever entry the loading left selected.
    AdvComboBox1->setCurrentText(QString());
    SpeedButton1 = new QPushButton(u"…"_s, points);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setToolTip(u"编辑备注信息"_s);
    SpeedButton1->setFixedWidth(28);
    auto *remark = new QWidget(points);
    auto *remarkLayout = new QHBoxLayout(remark);
    remarkLayout->setContentsMargins(0, 0, 0, 0);
    remarkLayout->addWidget(AdvComboBox1, 1);
    remarkLayout->addWidget(SpeedButton1);
    auto *rows = new kit::FormRows;
    rows->add(lowering ? u"积分减少："_s : u"积分增加："_s, AdvEdit1);
    rows->add(u"剩余积分："_s, AdvEdit2);
    rows->add(u"积分备注："_s, remark);
    points->setLayout(rows);
    connect(AdvEdit1, &QLineEdit::textChanged, this, &TF_Integral_Change::follow);
    // Return leads on to the remark. With a validator set, the signal comes only for an acceptable
    // number, so an empty field keeps the focus.
    connect(AdvEdit1, &QLineEdit::returnPressed, AdvComboBox1, [this] { AdvComboBox1->setFocus(); });

    Panel1 = new QFrame(this);
    Panel1->setObjectName(u"Panel1"_s);
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(u"Memo1"_s);
    const kit::ToolRow panelTools =
        kit::toolButtons(*Panel1, {
                                      {u"Button3", u"保存", {}, [this] { saveRemarkChoices(); }},
                                      {u"Button4", u"退出", {}, [this] { Panel1->hide(); }},
                                  });
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addWidget(Memo1, 1);
    panelLayout->addLayout(panelTools.layout);
    Panel1->hide();
    // The memo is refilled from the combo box at each opening, so edits left unsaved earlier are
    // dropped. The remark typed for the current change is not among them unless it is also a list
    // entry.
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        QStringList choices;
        for (int i = 0; i < AdvComboBox1->count(); ++i) {
            choices << AdvComboBox1->itemText(i);
        }
        Memo1->setPlainText(choices.join(u'\n'));
        Panel1->show();
        Memo1->setFocus();
    });

    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    // The positions follow the order of the list above.
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(points);
    layout->addWidget(Panel1);
    layout->addStretch();
    layout->addLayout(tools.layout);
    resize(380, 400);
}

// Sets more than captions: tag 1 makes Button1Click use the member packet and the member call, and
// send the message afterwards. It has to run before the save.
void TF_Integral_Change::asMember(const QString &caption)
{
    tag = 1;
    setWindowTitle(caption);
    Label1->setText(u"会员编号："_s);
    Label2->setText(u"会员姓名："_s);
    Label3->setText(u"会员类型："_s);
}

// Label5 must hold the bare code, as Button1Click reads it back from there. The balance is kept as
// a number in hyjf because Label8 carries the unit. The remaining points shown fit an entered
// amount of 0.
void TF_Integral_Change::showOwner(const QString &code, const QString &name, const QString &type, qint64 points)
{
    Label5->setText(code);
    Label6->setText(name);
    Label7->setText(type);
    Label8->setText(QString::number(points) + u"分"_s);
    hyjf = points;
    AdvEdit2->setText(QString::number(points));
}

// An empty or unreadable text counts as 0.
qint64 TF_Integral_Change::entered() const
{
    return AdvEdit1->text().trimmed().toLongLong();
}

void TF_Integral_Change::follow()
{
    // With a balance of 120 and 20 entered, this shows 100 when lowering and 140 when raising.
    // While typing, the result may go below zero; the check is made on saving.
    AdvEdit2->setText(QString::number(m_lowering ? hyjf - entered() : hyjf + entered()));
}

void TF_Integral_Change::Button1Click()
{
    const qint64 n = entered();
    // Lowering by the whole balance is allowed and leaves 0.
    if (m_lowering && n > hyjf) {
        core::dialogs().inform(u"客户(会员)积分小于要减少的积分，请重新输入！"_s, u"系统信息"_s);
        AdvEdit1->setFocus();
        return;
    }
    // Stays until the method returns, and is created only after the check so that the message
    // above appears with the normal cursor.
    const core::WaitCursor wait;
    const QString code = Label5->text();
    // The server receives the difference, not the new balance: lowering by 20 sends -20.
    const qint64 change = m_lowering ? -n : n;
    const QString remark = AdvComboBox1->currentText();
    // The packet and the call below must be chosen by the same tag, as each call goes with its own
    // packet.
    const VariantValue packet = tag == 1 ? members::memberPointsPacket(code, change, remark)
                                         : members::customerPointsPacket(code, change, remark);
    const bool saved = core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return tag == 1 ? server.Update_Hyjf_BD(U_Public::Client_Database, U_Public::Result_Str, packet)
                        : server.Update_Khjf_BD(U_Public::Client_Database, U_Public::Result_Str, packet);
    });
    // The dialog stays open with the entries kept, so the operator can try again.
    if (!saved) {
        return;
    }
    // Only members get a message. It follows the save, so none goes out for a change that was not
    // stored.
    if (tag == 1) {
        // The points are stored; a message the official account cannot take is no reason to say otherwise.
        const QString kind = m_lowering ? u"积分减少"_s : u"积分增加"_s;
        core::callQuietly([&](TServerMethods1Client &server) {
            return server.SendTemplate_Hyjf(U_Public::Client_Database, U_Public::Result_Str, code, kind,
                                            qint32(change));
        });
    }
    accept();
}

void TF_Integral_Change::saveRemarkChoices()
{
    const QString text = Memo1->toPlainText().trimmed();
    const QString column = m_lowering ? u"jfbz_dec"_s : u"jfbz_add"_s;
    // The column is one of two fixed names, while the text is quoted. Both go into a single arg
    // call, so a "%1" typed in a remark is not taken for a placeholder. When the update fails, the
    // panel stays open and the combo box keeps its old list.
    if (!U_Public::Exec_SQL(u"UPDATE Sys_Setup SET %1 = %2"_s.arg(column, sql::quoted(text)))) {
        return;
    }
    // Refilling an editable combo box clears its text and then selects the first entry, so the
    // remark being typed is saved here and put back afterwards.
    const QString typed = AdvComboBox1->currentText();
    AdvComboBox1->clear();
    // Each line becomes one choice, and empty lines are left out.
    AdvComboBox1->addItems(text.split(u'\n', Qt::SkipEmptyParts));
    AdvComboBox1->setCurrentText(typed);
    Panel1->hide();
}
