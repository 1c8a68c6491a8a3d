/*
 * Shows one prepared message with its recipient and sends it on confirmation. fill() loads the
 * widgets, and the window's tool tip carries the kind of message from there to the send call. The
 * phone number is held twice: Label6 displays it and AdvEdit1 edits it and supplies the number
 * that is sent, so the two are kept in step. m_outcome stays empty until a send was made, which
 * lets the opener tell a cancelled window from a send that failed.
 */
#include "messaging/TF_Send_SMS.h"

#include "base/dialogs.h"
#include "kit/line_dialog_parts.h"
#include "messaging/sms_texts.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel *captionLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

TF_Send_SMS::TF_Send_SMS(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Send_SMS"_s);
    setWindowTitle(u"发送短信"_s);

    GroupBox1 = new QGroupBox(u"会员信息"_s, this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    Label1 = captionLabel(GroupBox1, u"Label1"_s, u"会员卡号："_s);
    Label2 = kit::emphasisedValueLabel(GroupBox1, u"Label2"_s, 140);
    Label3 = captionLabel(GroupBox1, u"Label3"_s, u"会员姓名："_s);
    Label4 = kit::emphasisedValueLabel(GroupBox1, u"Label4"_s, 140);
    Label5 = captionLabel(GroupBox1, u"Label5"_s, u"联系电话："_s);
    Label6 = kit::emphasisedValueLabel(GroupBox1, u"Label6"_s, 140);
    Label6->setStyleSheet(u"color: blue; font-weight: bold; text-decoration: underline;"_s);
    Label6->setToolTip(u"点击修改联系电话"_s);
    Label6->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so eventFilter turns a mouse release on it into Label6Click.
    Label6->installEventFilter(this);
    AdvEdit1 = new QLineEdit(GroupBox1);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMaxLength(50);
    AdvEdit1->hide();
    auto *info = new QGridLayout(GroupBox1);
    info->addWidget(Label1, 0, 0);
    info->addWidget(Label2, 0, 1);
    info->addWidget(Label3, 0, 2);
    info->addWidget(Label4, 0, 3);
    info->addWidget(Label5, 1, 0);
    info->addWidget(Label6, 1, 1, 1, 3);
    info->addWidget(AdvEdit1, 1, 1, 1, 2); // over the phone label while it is edited
    info->setColumnStretch(3, 1);

    GroupBox2 = new QGroupBox(u"发送内容"_s, this);
    GroupBox2->setObjectName(u"GroupBox2"_s);
    Memo1 = new QPlainTextEdit(GroupBox2);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setMinimumSize(420, 110);
    Label7 = new QLabel(u"用户可以自己编辑发送内容，短信内容不要存在# % & [ ]等字符。"_s, GroupBox2);
    Label7->setObjectName(u"Label7"_s);
    Label8 = new QLabel(messaging::sendWindowCounter({}), GroupBox2);
    Label8->setObjectName(u"Label8"_s);
    Label8->setStyleSheet(u"color: red;"_s);
    auto *content = new QVBoxLayout(GroupBox2);
    content->addWidget(Memo1, 1);
    content->addWidget(Label7);
    content->addWidget(Label8);

    Button1 = new QPushButton(u"发送(F5)"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"取消(Esc)"_s, this);
    Button2->setObjectName(u"Button2"_s);
    CheckBox1 = new QCheckBox(u"不再显示该窗口"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    // With auto-default off, Enter in the phone field moves to the message and cannot start a
    // send.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox1);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2, 1);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TF_Send_SMS::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_Send_SMS::CheckBox1Click);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TF_Send_SMS::Memo1Change);
    // Moving the focus also finishes the edit, so phoneEdited can run more than once for one
    // Enter. It only copies the text and swaps the two widgets, so a repeat changes nothing.
    connect(AdvEdit1, &QLineEdit::returnPressed, Memo1, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit1, &QLineEdit::editingFinished, this, &TF_Send_SMS::phoneEdited);
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 takes the same path as the button and does nothing while the button is disabled.
    connect(f5, &QShortcut::activated, Button1, &QPushButton::click);
    // Esc closes the window through QDialog itself.

    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed single border
}

void TF_Send_SMS::fill(const U_Record::Thyxx_SMS &values, const QString &text)
{
    // Button1Click reads the kind back with toolTip(), so the tool tip is data here and must not
    // be replaced by other help text.
    setToolTip(values.Sms_lx);
    Label2->setText(values.hykh);
    Label4->setText(values.hymc);
    Label6->setText(values.lxdh);
    // Filled even while the field is hidden, because the send takes the number from it. Without
    // this an operator who never clicks the label would send to no number.
    AdvEdit1->setText(values.lxdh);
    // Sets off textChanged, and Memo1Change brings the counter up to date.
    Memo1->setPlainText(text);
    // setChecked does not emit clicked, so preparing the window leaves the stored choice alone.
    CheckBox1->setChecked(false);
}

void TF_Send_SMS::Memo1Change()
{
    Label8->setText(messaging::sendWindowCounter(Memo1->toPlainText()));
}

void TF_Send_SMS::CheckBox1Click()
{
    // The choice is handed on at the click itself and so holds even if the window is then
    // cancelled.
    messaging::setSendsWithoutWindow(CheckBox1->isChecked());
}

void TF_Send_SMS::Label6Click()
{
    AdvEdit1->setText(Label6->text());
    // Label and field share grid cells, so one is hidden before the other is shown; phoneEdited
    // swaps them back.
    Label6->hide();
    AdvEdit1->show();
    AdvEdit1->setFocus();
}

void TF_Send_SMS::phoneEdited()
{
    Label6->setText(AdvEdit1->text());
    AdvEdit1->hide();
    Label6->show();
}

bool TF_Send_SMS::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label6 && event->type() == QEvent::MouseButtonRelease) {
        Label6Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Send_SMS::Button1Click()
{
    const QString text = Memo1->toPlainText();
    // A non-empty text means refusal. Nothing has been sent at this point and m_outcome is
    // untouched.
    if (const QString refusal = messaging::sendRefusal(text); !refusal.isEmpty()) {
        core::dialogs().inform(refusal);
        Memo1->setFocus();
        // The refusal may have another reason than a bad character, so the place is looked up
        // separately and marked only when there is one.
        if (const std::optional<messaging::IllegalCharacter> found = messaging::findIllegalCharacter(text)) {
            QTextCursor cursor = Memo1->textCursor();
            cursor.setPosition(int(found->position));
            // KeepAnchor leaves the anchor where the line above put it. A character at position 2
            // is selected by an anchor at 2 and a cursor at 3.
            cursor.setPosition(int(found->position) + 1, QTextCursor::KeepAnchor);
            Memo1->setTextCursor(cursor);
        }
        return;
    }
    // From here on the window closes whatever the gateway answered. The accepted result therefore
    // means only that a send was tried; the opener has to look at outcome() for its success.
    m_outcome = messaging::SendSms(AdvEdit1->text(), text, toolTip());
    core::dialogs().inform(m_outcome->resultText);
    accept();
}
