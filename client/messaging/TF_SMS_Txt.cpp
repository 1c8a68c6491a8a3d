/*
 * Turns a text file into an editable list of phone numbers. Loading decodes the bytes, unifies the
 * line ends and puts the text into the memo and, trimmed, into T_Str. Each split starts again from
 * T_Str and not from the memo, so separator choices do not build on one another, and a split
 * replaces edits made by hand. Every change of the memo refreshes the count label, and the opener
 * gets the memo as it stands when it asks.
 */
#include "messaging/TF_SMS_Txt.h"

#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "kit/tool_buttons.h"
#include "messaging/sms_numbers.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// A file with a byte-order mark in its encoding; otherwise UTF-8 when it is valid UTF-8, else the
// Chinese code page the shops' files are written in.
QString decodedText(const QByteArray &bytes)
{
    // Only a mark at the very start decides here, for example the bytes EF BB BF for UTF-8; text
    // without one goes on to the trials below.
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes)) {
        return QStringDecoder(*bom).decode(bytes); // the mark itself is dropped
    }
    // Stateless makes a multi-byte character cut off at the end of the data count as an error. A
    // decoder with state would keep the partial bytes for a next call and report nothing.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    // A decoder made by name is valid only where the Qt in use supports that encoding, hence the
    // check before decoding.
    QStringDecoder chinese("GB18030");
    if (chinese.isValid()) {
        return chinese.decode(bytes);
    }
    // Latin-1 gives every byte a character, so this last resort cannot fail, and digits and plain
    // separators stay readable.
    return QString::fromLatin1(bytes);
}

// The list shows one number a line, whatever line ends the text had.
QString asLines(QString text)
{
    // The pair has to be replaced before the single return. In the other order "138\r\n139" would
    // become "138\n\n139", with an empty line between the numbers.
    return text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
}

} // namespace

TF_SMS_Txt::TF_SMS_Txt(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SMS_Txt"_s);
    setWindowTitle(u"导入手机号"_s);

    Button3 = new QPushButton(u"选择文件"_s, this);
    Button3->setObjectName(u"Button3"_s);
    // Otherwise Enter in Edit1 could press this button and open the file dialog.
    Button3->setAutoDefault(false);
    connect(Button3, &QPushButton::clicked, this, [this] {
        const QString path = core::dialogs().openFileName(windowTitle(), {}, u"*.txt (*.txt)"_s);
        if (!path.isEmpty()) {
            loadFile(path);
        }
    });

    auto *separators = new QGroupBox(u"选择手机号之间的分隔符："_s, this);
    separators->setObjectName(u"GroupBox1"_s);
    const auto choice = [separators](const QString &name, const QString &caption) {
        auto *button = new QRadioButton(caption, separators);
        button->setObjectName(name);
        return button;
    };
    RadioButton1 = choice(u"RadioButton1"_s, u"回车"_s);
    RadioButton2 = choice(u"RadioButton2"_s, u"逗号(,)"_s);
    RadioButton3 = choice(u"RadioButton3"_s, u"分号(;)"_s);
    RadioButton4 = choice(u"RadioButton4"_s, u"空格( )"_s);
    RadioButton5 = choice(u"RadioButton5"_s, u"其它"_s);
    RadioButton1->setChecked(true);
    Edit1 = new QLineEdit(separators);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setMaximumWidth(60);
    auto *choices = new QGridLayout(separators);
    choices->addWidget(RadioButton1, 0, 0);
    choices->addWidget(RadioButton2, 0, 1);
    choices->addWidget(RadioButton3, 0, 2);
    choices->addWidget(RadioButton4, 1, 0);
    choices->addWidget(RadioButton5, 1, 1);
    choices->addWidget(Edit1, 1, 2);
    auto *hint = new QLabel(u"您导入的文本文件中手机号之间是什么分隔的，系统会自动转换成回车。"_s, separators);
    hint->setWordWrap(true);
    hint->setStyleSheet(u"color: red;"_s);
    choices->addWidget(hint, 2, 0, 1, 3);
    for (QRadioButton *button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5}) {
        // The clicked signal comes from the operator only, so the setChecked above starts no
        // split, while clicking the chosen button again splits again.
        connect(button, &QRadioButton::clicked, this, [this, button] { separatorChosen(button); });
    }
    // Comes on Enter and when the field loses the focus, so a typed separator needs no button of
    // its own.
    connect(Edit1, &QLineEdit::editingFinished, this, &TF_SMS_Txt::otherSeparatorLeft);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setMinimumSize(320, 220);
    Label2 = new QLabel(messaging::numberCountText({}), this);
    Label2->setObjectName(u"Label2"_s);
    connect(Memo1, &QPlainTextEdit::textChanged, this,
            [this] { Label2->setText(messaging::numberCountText(Memo1->toPlainText())); });

    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"确定", {}, [this] { accept(); }},
                                                           {u"Button2", u"退出", {}, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    for (QPushButton *button : tools.buttons) {
        button->setAutoDefault(false);
    }

    auto *file = new QHBoxLayout;
    file->addWidget(Button3);
    file->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label2);
    bottom->addLayout(tools.layout, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addWidget(separators);
    layout->addWidget(Memo1, 1);
    layout->addLayout(bottom);
    resize(380, 460);
}

void TF_SMS_Txt::loadFile(const QString &path)
{
    const core::WaitCursor wait;
    QFile file(path);
    // A file that cannot be opened leaves both the memo and T_Str with their earlier content.
    if (!file.open(QIODevice::ReadOnly)) {
        core::dialogs().inform(file.errorString());
        return;
    }
    Memo1->setPlainText(asLines(decodedText(file.readAll())));
    // Read back from the memo so that T_Str has the same line ends as the list. The trim takes
    // whitespace from both ends only; separators between numbers stay for the split.
    T_Str = Memo1->toPlainText().trimmed();
}

QString TF_SMS_Txt::numbers() const
{
    return Memo1->toPlainText();
}

void TF_SMS_Txt::separatorChosen(QRadioButton *choice)
{
    // The separator is not known until it is typed, so the split waits for otherSeparatorLeft.
    if (choice == RadioButton5) {
        Edit1->setFocus();
        return;
    }
    // RadioButton1 is not named in this chain and takes the last branch. A new radio button needs
    // a branch of its own or it would be treated the same way.
    const QString separator = choice == RadioButton2   ? u","_s
                              : choice == RadioButton3 ? u";"_s
                              : choice == RadioButton4 ? u" "_s
                                                       : QString();
    Memo1->setPlainText(asLines(messaging::splitBySeparator(T_Str, separator)));
}

void TF_SMS_Txt::otherSeparatorLeft()
{
    // Edit1 can also be left while another radio button is chosen. Splitting then would overwrite
    // the list made for that button.
    if (RadioButton5->isChecked()) {
        Memo1->setPlainText(asLines(messaging::splitBySeparator(T_Str, Edit1->text())));
    }
}
