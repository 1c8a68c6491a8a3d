/*
 * Chooses the label template and which code is printed on a label. The template name is kept in
 * SysSetup.ini, the code choice in the Sys_Setup table and in U_Public::Tm_lx, which the label
 * print reads. The constructor shows the current state of both, and Button2Click saves them in the
 * order database, global, ini file, closing only after all three. The link opens the selected
 * template in the designer and does not save the selection.
 */
#include "printing/TF_TM_SetReport.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "printing/U_Public_labels.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <labels/label_report.h>
#include <report_engine/designer/report_designer.h>

using namespace Qt::Literals::StringLiterals;

TF_TM_SetReport::TF_TM_SetReport(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_TM_SetReport"_s);
    setWindowTitle(u"条码设置"_s);
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    RadioButton1 = new QRadioButton(u"打印时只打印条码"_s, this);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton2 = new QRadioButton(u"打印时只打印商品编号"_s, this);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    RadioButton3 = new QRadioButton(u"条码为空是打商品编号"_s, this);
    RadioButton3->setObjectName(u"RadioButton3"_s);
    // The href is just a marker: a QLabel does not open links by itself unless told to, so it
    // emits linkActivated, which leads to Label4Click.
    Label4 = new QLabel(u"<a href=\"design\">设计条码报表</a>"_s, this);
    Label4->setObjectName(u"Label4"_s);
    Button2 = new QPushButton(u"保存(F5)"_s, this);
    Button2->setObjectName(u"Button2"_s);
    Button3 = new QPushButton(u"退出(Esc)"_s, this);
    Button3->setObjectName(u"Button3"_s);
    // Keeps Enter from triggering one of the buttons by way of the dialog's default button; saving
    // by key is left to F5.
    Button2->setAutoDefault(false);
    Button3->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"选择使用的条码类型："_s, this));
    layout->addWidget(AdvComboBox1);
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    layout->addWidget(RadioButton3);
    layout->addWidget(new QLabel(u"如果用户使用的条码没有在上面列表中，请与软件销售商联系。"_s, this));
    layout->addWidget(Label4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    layout->addLayout(buttons);

    connect(Label4, &QLabel::linkActivated, this, &TF_TM_SetReport::Label4Click);
    connect(Button2, &QPushButton::clicked, this, &TF_TM_SetReport::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);

    AdvComboBox1->addItems(platform::labels::labelTemplates(labels::barcodeFolder()));
    // The list must be filled first. If the chosen template is no longer in the folder, findText
    // gives -1 and the box shows no selection.
    AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(labels::chosenTemplate()));
    QRadioButton *current[] = {RadioButton1, RadioButton2, RadioButton3};
    // The value is the index into the array: 0, 1 and 2 select RadioButton1, RadioButton2 and
    // RadioButton3. The check guards the array access; any other value leaves all three unchecked.
    if (U_Public::Tm_lx >= 0 && U_Public::Tm_lx <= 2) {
        current[U_Public::Tm_lx]->setChecked(true);
    }
}

void TF_TM_SetReport::Label4Click()
{
    if (AdvComboBox1->currentIndex() < 0) {
        core::dialogs().inform(u"请选择条码模板！"_s);
        return;
    }
    platform::report_engine::ReportDesigner designer(this);
    if (!designer.open(QDir(labels::barcodeFolder()).filePath(AdvComboBox1->currentText()))) {
        core::dialogs().inform(designer.statusText());
    }
    // Gives the designer the label source and its field names before it is shown, taken from the
    // label library so that the names are not repeated here.
    designer.setFields(QString::fromLatin1(platform::labels::labelSourceName), platform::labels::labelFieldNames());
    core::dialogs().exec(designer);
}

void TF_TM_SetReport::Button2Click()
{
    // The reverse of the constructor's mapping: RadioButton2 gives 1, RadioButton3 gives 2, and
    // RadioButton1 or no selection gives 0. Both places must change together.
    const int tmLx = RadioButton2->isChecked() ? 1 : RadioButton3->isChecked() ? 2 : 0;
    if (!U_Public::Exec_SQL(u"UPDATE Sys_Setup SET Tm_lx = "_s + QString::number(tmLx))) {
        return; // the refusal has been shown; nothing changes in this client
    }
    // Follows the accepted update, so this client and the database agree. From here on the next
    // print uses the new choice, even if writing the ini file below fails and the dialog stays
    // open.
    U_Public::Tm_lx = tmLx;
    if (!core::IniFile(u"SysSetup.ini"_s).writeString(u"TM_Report"_s, u"AdvComboBox1"_s, AdvComboBox1->currentText())) {
        core::dialogs().inform(u"设置文件无法写入：SysSetup.ini"_s);
        return;
    }
    core::dialogs().inform(u"保存完成！"_s, u"系统信息"_s);
    accept();
}

void TF_TM_SetReport::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        // Same path as a mouse click, so a disabled button also blocks F5.
        Button2->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
