/*
 * Lets the user say how many units of a package's product go on the bill and from which warehouse.
 * The constructor builds every widget in code and restores the warehouse from SysSetup.ini, while
 * the item labels and the hidden AdvEdit1 are left for the opener to fill. Saving runs through
 * Button1Click, which compares the public fields and accepts only when both checks pass. AdvEdit1
 * has to be set before that, since an empty one reads as 0 and even the default quantity of 1 is
 * then refused.
 */
#include "member_consumption/TF_Consumption_tccp.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "kit/line_dialog_parts.h"
#include "kit/tool_buttons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The constructor reads and the combo's handler writes with this same section and key; if they
// differed, a stored choice would not be found again.
const QString iniSection = u"F_Consumption_tccp"_s;
const QString iniKey = u"AdvComboBox_ck"_s;
const QString title = u"系统提示"_s;

} // namespace

TF_Consumption_tccp::TF_Consumption_tccp(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Consumption_tccp"_s);
    setWindowTitle(u"消费套餐产品"_s);

    auto *item = new QGroupBox(u"产品信息"_s, this);
    item->setObjectName(u"GroupBox1"_s);
    const QString captions[] = {u"产品编号："_s, u"产品名称："_s, u"优惠金额："_s, u"剩余数量："_s};
    QLabel **labels[] = {&Label2, &Label4, &Label6, &Label8};
    auto *itemGrid = new QGridLayout(item);
    // Two caption and value pairs per row: i = 3 gives row 1, columns 2 and 3, and the object name
    // Label8.
    for (int i = 0; i < 4; ++i) {
        *labels[i] = kit::valueLabel(item, u"Label%1"_s.arg(2 + 2 * i));
        (*labels[i])->setStyleSheet(u"color: blue;"_s);
        itemGrid->addWidget(new QLabel(captions[i], item), i / 2, (i % 2) * 2, Qt::AlignRight);
        itemGrid->addWidget(*labels[i], i / 2, (i % 2) * 2 + 1);
    }
    itemGrid->setColumnStretch(1, 1);
    itemGrid->setColumnStretch(3, 1);
    Label8->setText(u"无"_s);

    auto *amounts = new QGroupBox(u"消费产品数量"_s, this);
    amounts->setObjectName(u"GroupBox2"_s);
    AdvComboBox_ck = new QComboBox(amounts);
    AdvComboBox_ck->setObjectName(u"AdvComboBox_ck"_s);
    AdvComboBox_ck->addItems(U_Public::Ware_Name);
    // A remembered name that is not in Ware_Name gives -1, which leaves nothing selected, so
    // Button1Click asks for a warehouse.
    AdvComboBox_ck->setCurrentIndex(
        AdvComboBox_ck->findText(core::IniFile(u"SysSetup.ini"_s).readString(iniSection, iniKey)));
    // activated comes from the user's choice and not from setCurrentIndex, so restoring the
    // warehouse above does not write the setting.
    connect(AdvComboBox_ck, &QComboBox::activated, this, [this] {
        core::IniFile(u"SysSetup.ini"_s).writeString(iniSection, iniKey, AdvComboBox_ck->currentText());
    });
    AdvEdit2 = kit::numberEdit(amounts, u"AdvEdit2"_s);
    // Whole numbers only, because Button1Click reads the text with toLongLong, which would turn
    // 1.5 into 0.
    AdvEdit2->setValidator(new QIntValidator(-999999, 999999, AdvEdit2));
    AdvEdit2->setText(u"1"_s);
    AdvEdit1 = kit::numberEdit(amounts, u"AdvEdit1"_s);
    AdvEdit1->setReadOnly(true);
    AdvEdit1->hide();
    AdvEdit_Bz = new QLineEdit(amounts);
    AdvEdit_Bz->setObjectName(u"AdvEdit_Bz"_s);
    auto *grid = new QGridLayout(amounts);
    grid->addWidget(new QLabel(u"出货仓库："_s, amounts), 0, 0, Qt::AlignRight);
    grid->addWidget(AdvComboBox_ck, 0, 1);
    grid->addWidget(new QLabel(u"消费数量："_s, amounts), 1, 0, Qt::AlignRight);
    grid->addWidget(AdvEdit2, 1, 1);
    grid->addWidget(new QLabel(u"消费备注："_s, amounts), 2, 0, Qt::AlignRight);
    grid->addWidget(AdvEdit_Bz, 2, 1);
    grid->setColumnStretch(1, 1);

    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"取消(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons.at(0);
    Button2 = tools.buttons.at(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(item);
    layout->addWidget(amounts);
    layout->addStretch();
    layout->addLayout(tools.layout);
    resize(420, 280);
}

// Each refusal puts the focus on the field to correct and leaves the dialog open. With 3 left, a
// quantity of 3 passes and 4 is refused.
void TF_Consumption_tccp::Button1Click()
{
    if (AdvEdit1->text().trimmed().toLongLong() < AdvEdit2->text().trimmed().toLongLong()) {
        core::dialogs().inform(u"消费数量大于剩余数量！"_s, title);
        AdvEdit2->setFocus();
        return;
    }
    if (AdvComboBox_ck->currentIndex() < 0 || AdvComboBox_ck->currentText().isEmpty()) {
        core::dialogs().inform(u"请选择要出货的仓库！"_s, title);
        AdvComboBox_ck->setFocus();
        return;
    }
    accept();
}
