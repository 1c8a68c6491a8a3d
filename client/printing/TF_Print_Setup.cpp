/*
 * Shows and saves one section of an ini file through a form. The constructor builds the fields,
 * lists the printers and then loads the saved values, so a newly built dialog is ready to show.
 * Button1Click insists on a printer, writes the eight values back and accepts once all of them are
 * written. Loading and saving share the file and section constants but spell out each key
 * separately, so a key renamed on one side has to be renamed on the other.
 */
#include "printing/TF_Print_Setup.h"

#include "base/client_settings.h"
#include "base/dialogs.h"
#include "printing/named_widget.h"
#include "printing/printer_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using printing::named;

namespace {

const QString settingsFile = u"SysSetup.ini"_s;
// Also used as the dialog's object name; a change here makes the dialog look in a different ini
// section, and values already saved would no longer be found.
const QString section = u"F_Print_Setup"_s;

} // namespace

TF_Print_Setup::TF_Print_Setup(QWidget *parent) : QDialog(parent)
{
    setObjectName(section);
    setWindowTitle(u"小票设置"_s);
    AdvComboBox2 = named(new QComboBox(this), u"AdvComboBox2"_s);
    AdvEdit1 = named(new QLineEdit(this), u"AdvEdit1"_s);
    AdvEdit2 = named(new QLineEdit(this), u"AdvEdit2"_s);
    AdvEdit3 = named(new QLineEdit(this), u"AdvEdit3"_s);
    AdvEdit4 = named(new QLineEdit(this), u"AdvEdit4"_s);
    CheckBox1 = named(new QCheckBox(u"打印小票时打开钱箱"_s, this), u"CheckBox1"_s);
    AdvEdit5 = named(new QLineEdit(this), u"AdvEdit5"_s);
    AdvEdit10 = named(new QLineEdit(this), u"AdvEdit10"_s);
    // QLineEdit emits returnPressed only for input its validator accepts, so Enter moves on from
    // these two fields only while they hold a number from 0 to 99.
    AdvEdit5->setValidator(new QIntValidator(0, 99, AdvEdit5));
    AdvEdit10->setValidator(new QIntValidator(0, 99, AdvEdit10));
    Button1 = named(new QPushButton(u"保存"_s, this), u"Button1"_s);
    Button2 = named(new QPushButton(u"退出"_s, this), u"Button2"_s);
    // Push buttons in a QDialog are auto-default. Left that way, Enter in a title field would also
    // click Save instead of just moving the focus.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(u"选择打印机："_s, AdvComboBox2);
    form->addRow(u"小票标题1："_s, AdvEdit1);
    form->addRow(u"小票标题2："_s, AdvEdit2);
    form->addRow(u"小票脚注1："_s, AdvEdit3);
    form->addRow(u"小票脚注2："_s, AdvEdit4);
    form->addRow(QString(), CheckBox1);
    auto *counts = new QHBoxLayout;
    counts->addWidget(new QLabel(u"小票结尾空"_s, this));
    counts->addWidget(AdvEdit5);
    counts->addWidget(new QLabel(u"行"_s, this));
    counts->addWidget(new QLabel(u"小票打印"_s, this));
    counts->addWidget(AdvEdit10);
    counts->addWidget(new QLabel(u"份"_s, this));
    form->addRow(counts);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    form->addRow(buttons);
    setLayout(form);

    // Enter moves on through the fields; in the last footer it saves.
    const QList<std::pair<QLineEdit *, QWidget *>> next = {
        {AdvEdit1, AdvEdit2}, {AdvEdit2, AdvEdit3}, {AdvEdit3, AdvEdit4}, {AdvEdit5, AdvEdit10}, {AdvEdit10, Button1}};
    // The pairs are gone when the constructor returns, so each lambda captures a copy of the
    // widget pointer. With the target as context object, Qt drops the connection when that widget
    // is destroyed.
    for (const auto &[from, to] : next) {
        QWidget *target = to;
        connect(from, &QLineEdit::returnPressed, target, [target] { target->setFocus(); });
    }
    connect(AdvEdit4, &QLineEdit::returnPressed, Button1, &QPushButton::click);
    connect(Button1, &QPushButton::clicked, this, &TF_Print_Setup::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // FormCreate: the printers, then the saved values.
    AdvComboBox2->addItems(printing::systemPrinters());
    const core::IniFile ini(settingsFile);
    // Needs the filled list. A saved printer that is no longer installed gives index -1, which
    // leaves the box without a choice, and Button1Click then asks for one.
    AdvComboBox2->setCurrentIndex(AdvComboBox2->findText(ini.readString(section, u"Print_Name"_s)));
    AdvEdit1->setText(ini.readString(section, u"bt1"_s));
    AdvEdit2->setText(ini.readString(section, u"bt2"_s));
    AdvEdit3->setText(ini.readString(section, u"jz1"_s));
    AdvEdit4->setText(ini.readString(section, u"jz2"_s));
    CheckBox1->setChecked(ini.readBool(section, u"qx"_s, false));
    // A section that has not been saved yet starts with 10 blank lines and 1 copy.
    AdvEdit5->setText(QString::number(ini.readInteger(section, u"kh"_s, 10)));
    AdvEdit10->setText(QString::number(ini.readInteger(section, u"fs"_s, 1)));
}

void TF_Print_Setup::Button1Click()
{
    if (AdvComboBox2->currentIndex() < 0) {
        core::dialogs().inform(u"请选择打印机！"_s, u"系统信息"_s);
        AdvComboBox2->setFocus();
        return;
    }
    core::IniFile ini(settingsFile);
    const QList<std::pair<QString, QString>> values = {
        {u"Print_Name"_s, AdvComboBox2->currentText()},
        {u"bt1"_s, AdvEdit1->text()},
        {u"bt2"_s, AdvEdit2->text()},
        {u"jz1"_s, AdvEdit3->text()},
        {u"jz2"_s, AdvEdit4->text()},
        {u"qx"_s, CheckBox1->isChecked() ? u"1"_s : u"0"_s},
        {u"kh"_s, AdvEdit5->text()},
        {u"fs"_s, AdvEdit10->text()},
    };
    bool written = true;
    for (const auto &[key, value] : values) {
        // The && stops writing at the first failure: if bt2 fails, jz1 and the keys after it are
        // not tried, while Print_Name and bt1 keep their new values.
        written = written && ini.writeString(section, key, value);
    }
    if (!written) {
        // The dialog stays open with the input intact, so the user can try again or leave with
        // Button2.
        core::dialogs().inform(u"设置文件无法写入："_s + ini.path(), u"系统信息"_s);
        return;
    }
    core::dialogs().inform(u"保存成功！"_s, u"系统信息"_s);
    accept();
}

void TF_Print_Setup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
