/*
 * Edits the receipt printing settings and keeps them in an ini file. run is the way in: it builds
 * the dialog, sets Tag, has FormShow load the saved values and then shows it. Tag picks the
 * section that holds the texts, counts, pictures and switches, while the printer sits in one
 * section shared by all tags. Button1Click checks the entries, fills in empty counts and writes
 * everything back; leaving by Button2 or Escape writes nothing.
 */
#include "printing/TF_Print_Set.h"

#include "base/client_settings.h"
#include "base/dialogs.h"
#include "printing/named_widget.h"
#include "printing/printer_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using printing::named;

namespace {

const QString settingsFile = u"Sys_Setup.ini"_s;
// Holds just the chosen printer; the other settings go to section().
const QString printerSection = u"Print58"_s;

QString flag(bool on)
{
    return on ? u"1"_s : u"0"_s;
}

} // namespace

TF_Print_Set::TF_Print_Set(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Print_Set"_s);
    setWindowTitle(u"设置打印小票"_s);
    AdvComboBox1 = named(new QComboBox(this), u"AdvComboBox1"_s);
    CheckBox1 = named(new QCheckBox(u"打印小票时打开钱箱"_s, this), u"CheckBox1"_s);
    AdvEdit1 = named(new QLineEdit(this), u"AdvEdit1"_s);
    AdvEdit2 = named(new QLineEdit(this), u"AdvEdit2"_s);
    AdvEdit3 = named(new QLineEdit(this), u"AdvEdit3"_s);
    AdvEdit4 = named(new QLineEdit(this), u"AdvEdit4"_s);
    AdvEdit5 = named(new QLineEdit(this), u"AdvEdit5"_s);
    AdvEdit6 = named(new QLineEdit(this), u"AdvEdit6"_s);
    // The validators act on typing alone: a field can still be left empty, and setText in FormShow
    // does not consult them. Button1Click therefore looks at both fields again.
    AdvEdit5->setValidator(new QIntValidator(0, 99, AdvEdit5));
    AdvEdit6->setValidator(new QIntValidator(0, 99, AdvEdit6));
    CheckBox2 = named(new QCheckBox(u"小票开头打印公司图标"_s, this), u"CheckBox2"_s);
    CheckBox3 = named(new QCheckBox(u"小票结尾打印公司二维码"_s, this), u"CheckBox3"_s);
    AdvEdit11 = named(new QLineEdit(this), u"AdvEdit11"_s);
    AdvEdit12 = named(new QLineEdit(this), u"AdvEdit12"_s);
    SpeedButton5 = named(new QToolButton(this), u"SpeedButton5"_s);
    SpeedButton6 = named(new QToolButton(this), u"SpeedButton6"_s);
    SpeedButton5->setText(u"..."_s);
    SpeedButton6->setText(u"..."_s);
    CheckBox4 = named(new QCheckBox(u"打印会员电话"_s, this), u"CheckBox4"_s);
    Label7 = named(new QLabel(u"图片像素不能超过500*500。二维码图片可由第三方软件生成。"_s, this), u"Label7"_s);
    Label7->setStyleSheet(u"color: blue"_s);
    Button1 = named(new QPushButton(u"保存"_s, this), u"Button1"_s);
    Button2 = named(new QPushButton(u"退出"_s, this), u"Button2"_s);
    // Without this, Enter in a text field would press a button and could save or close the dialog
    // halfway through the entries.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(u"选择打印机："_s, AdvComboBox1);
    form->addRow(QString(), CheckBox1);
    form->addRow(u"标题一："_s, AdvEdit1);
    form->addRow(u"标题二："_s, AdvEdit2);
    form->addRow(u"脚注一："_s, AdvEdit3);
    form->addRow(u"脚注二："_s, AdvEdit4);
    auto *counts = new QHBoxLayout;
    counts->addWidget(new QLabel(u"打印"_s, this));
    counts->addWidget(AdvEdit5);
    counts->addWidget(new QLabel(u"张小票"_s, this));
    counts->addWidget(new QLabel(u"小票结尾留"_s, this));
    counts->addWidget(AdvEdit6);
    counts->addWidget(new QLabel(u"行空行"_s, this));
    form->addRow(counts);
    form->addRow(QString(), CheckBox2);
    auto *logo = new QHBoxLayout;
    logo->addWidget(AdvEdit11);
    logo->addWidget(SpeedButton5);
    form->addRow(u"选择图片："_s, logo);
    form->addRow(QString(), CheckBox3);
    auto *qr = new QHBoxLayout;
    qr->addWidget(AdvEdit12);
    qr->addWidget(SpeedButton6);
    form->addRow(u"选择图片："_s, qr);
    form->addRow(QString(), CheckBox4);
    form->addRow(Label7);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    form->addRow(buttons);
    setLayout(form);

    // toggled fires for a change made by setChecked as well as by a click, so loading the settings
    // updates the picture fields too.
    connect(CheckBox2, &QCheckBox::toggled, this, &TF_Print_Set::CheckBox2Click);
    connect(CheckBox3, &QCheckBox::toggled, this, &TF_Print_Set::CheckBox3Click);
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { choosePicture(AdvEdit11); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { choosePicture(AdvEdit12); });
    connect(Button1, &QPushButton::clicked, this, &TF_Print_Set::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // FormCreate: the printers of the system, the first one chosen.
    AdvComboBox1->addItems(printing::systemPrinters());
    // With no printer installed the index is -1, and Button1Click then refuses to save.
    AdvComboBox1->setCurrentIndex(AdvComboBox1->count() > 0 ? 0 : -1);
    // Both boxes start unticked and no toggled signal tells of it, so these calls disable the
    // picture fields.
    CheckBox2Click();
    CheckBox3Click();
}

int TF_Print_Set::run(int tag, QWidget *parent)
{
    TF_Print_Set dialog(parent);
    // Tag has to be set before FormShow, which builds the section name from it.
    dialog.Tag = tag;
    dialog.FormShow();
    return core::dialogs().exec(dialog);
}

QString TF_Print_Set::section() const
{
    // Tag 2 reads and writes Print58_2, so each tag keeps its own texts and counts.
    return u"Print58_"_s + QString::number(Tag);
}

void TF_Print_Set::FormShow()
{
    const core::IniFile ini(settingsFile);
    const QString s = section();
    // Nothing saved yet keeps the first printer; a saved printer that is gone selects none.
    const QString printer = ini.readString(printerSection, u"AdvComboBox1"_s);
    if (!printer.isEmpty()) {
        AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(printer));
    }
    CheckBox1->setChecked(ini.readBool(s, u"CheckBox1"_s, false));
    AdvEdit1->setText(ini.readString(s, u"AdvEdit1"_s));
    AdvEdit2->setText(ini.readString(s, u"AdvEdit2"_s));
    AdvEdit3->setText(ini.readString(s, u"AdvEdit3"_s));
    AdvEdit4->setText(ini.readString(s, u"AdvEdit4"_s));
    // The defaults of 1 copy and 10 blank lines are the ones Button1Click puts into empty fields.
    AdvEdit5->setText(QString::number(ini.readInteger(s, u"AdvEdit5"_s, 1)));
    AdvEdit6->setText(QString::number(ini.readInteger(s, u"AdvEdit6"_s, 10)));
    CheckBox2->setChecked(ini.readBool(s, u"CheckBox2"_s, false));
    CheckBox3->setChecked(ini.readBool(s, u"CheckBox3"_s, false));
    AdvEdit11->setText(ini.readString(s, u"AdvEdit11"_s));
    AdvEdit12->setText(ini.readString(s, u"AdvEdit12"_s));
    CheckBox4->setChecked(ini.readBool(s, u"CheckBox4"_s, false));
    // setChecked emits nothing when the state stays as it was, so the fields are set here once
    // more whatever was loaded.
    CheckBox2Click();
    CheckBox3Click();
}

void TF_Print_Set::CheckBox2Click()
{
    // The path is left in the disabled field, so unticking the box by mistake loses nothing while
    // the dialog is open.
    AdvEdit11->setEnabled(CheckBox2->isChecked());
    SpeedButton5->setEnabled(CheckBox2->isChecked());
}

void TF_Print_Set::CheckBox3Click()
{
    AdvEdit12->setEnabled(CheckBox3->isChecked());
    SpeedButton6->setEnabled(CheckBox3->isChecked());
}

void TF_Print_Set::choosePicture(QLineEdit *target)
{
    const QString file = core::dialogs().openFileName(u"选择图片"_s, QFileInfo(target->text()).absolutePath(),
                                                      u"Bitmaps (*.bmp);JPEG Image File (*.jpg) (*.bmp *.jpg)"_s);
    // An empty name means the choice was cancelled, and the old path stays. A chosen file is kept
    // as an absolute path, so it does not depend on the working directory.
    if (!file.isEmpty()) {
        target->setText(QFileInfo(file).absoluteFilePath());
    }
}

void TF_Print_Set::Button1Click()
{
    // All three checks return before anything is written, so a refused save leaves the file as it
    // was. Each puts the focus on the field to correct.
    if (AdvComboBox1->currentIndex() < 0) {
        core::dialogs().inform(u"请选择打印机！"_s, u"系统提示"_s);
        AdvComboBox1->setFocus();
        return;
    }
    if (CheckBox2->isChecked() && AdvEdit11->text().trimmed().isEmpty()) {
        core::dialogs().inform(u"请选择要打印的图片！"_s, u"系统信息"_s);
        AdvEdit11->setFocus();
        return;
    }
    if (CheckBox3->isChecked() && AdvEdit12->text().trimmed().isEmpty()) {
        core::dialogs().inform(u"请选择要打印的二维码图片！"_s, u"系统信息"_s);
        AdvEdit12->setFocus();
        return;
    }
    // No copies makes no receipt, so an empty or zero count becomes one copy. An empty blank-lines
    // field becomes 10; 0 stays 0 (a printer with a cutter needs no tear-off lines).
    if (AdvEdit5->text().isEmpty() || AdvEdit5->text().toInt() == 0) {
        AdvEdit5->setText(u"1"_s);
    }
    if (AdvEdit6->text().isEmpty()) {
        AdvEdit6->setText(u"10"_s);
    }
    // Going through a number drops leading zeros: "05" is stored as "5".
    AdvEdit6->setText(QString::number(AdvEdit6->text().toInt()));

    core::IniFile ini(settingsFile);
    const QString s = section();
    // The keys must match those FormShow reads. A picture path is trimmed, and stored empty when
    // its box is unticked, which forgets the old one.
    const QList<std::pair<QString, QString>> values = {
        {u"CheckBox1"_s, flag(CheckBox1->isChecked())},
        {u"AdvEdit1"_s, AdvEdit1->text()},
        {u"AdvEdit2"_s, AdvEdit2->text()},
        {u"AdvEdit3"_s, AdvEdit3->text()},
        {u"AdvEdit4"_s, AdvEdit4->text()},
        {u"AdvEdit5"_s, AdvEdit5->text()},
        {u"AdvEdit6"_s, AdvEdit6->text()},
        {u"CheckBox2"_s, flag(CheckBox2->isChecked())},
        {u"CheckBox3"_s, flag(CheckBox3->isChecked())},
        {u"AdvEdit11"_s, CheckBox2->isChecked() ? AdvEdit11->text().trimmed() : QString()},
        {u"AdvEdit12"_s, CheckBox3->isChecked() ? AdvEdit12->text().trimmed() : QString()},
        {u"CheckBox4"_s, flag(CheckBox4->isChecked())},
    };
    // The printer is stored as the print system lists it: that is the name a raw job is sent to.
    bool written = ini.writeString(printerSection, u"AdvComboBox1"_s, AdvComboBox1->currentText());
    for (const auto &[key, value] : values) {
        // After a failed write the && skips the remaining ones, so written ends true only if every
        // write succeeded.
        written = written && ini.writeString(s, key, value);
    }
    if (!written) {
        // The dialog stays open with the entries, so saving can be tried again.
        core::dialogs().inform(u"设置文件无法写入："_s + ini.path(), u"系统信息"_s);
        return;
    }
    accept();
}

void TF_Print_Set::keyPressEvent(QKeyEvent *event)
{
    // Escape ends the dialog like Button2; other keys keep QDialog's handling.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
