/*
 * Starts a stocktaking sheet by filling the caller's counting list with the stock of one
 * warehouse, narrowed by part class and up to two number comparisons. ChooseClass keeps the code
 * of the chosen class in m_classCode while the edit shows its name. Button1Click reads all the
 * conditions, queries the stock, appends a counting row for each result and accepts the dialog.
 * Only the list and m_sheet are filled; the server is read but nothing is saved there. The list is
 * held by reference and must outlive the dialog.
 */
#include "inventory/TF_PdNew.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "kit/class_panel.h"
#include "lookups/SystemCell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The check box, its comparison and its number, the last two enabled while the box is ticked.
void comparisonRow(QDialog *dialog, QGridLayout *grid, int row, QCheckBox *&box, QComboBox *&comparison,
                   QLineEdit *&number, const QString &caption, int index)
{
    // The three pointers are references to the dialog's members, so this function sets them. The
    // index completes the object names: 1 gives CheckBox1, ComboBox1 and Edit1.
    box = new QCheckBox(caption, dialog);
    box->setObjectName(u"CheckBox%1"_s.arg(index));
    comparison = new QComboBox(dialog);
    comparison->setObjectName(u"ComboBox%1"_s.arg(index));
    comparison->addItems({u"="_s, u">"_s, u"<"_s, u"<>"_s, u">="_s, u"<="_s});
    number = new QLineEdit(u"0.00"_s, dialog);
    number->setObjectName(u"Edit%1"_s.arg(index));
    number->setValidator(new QDoubleValidator(-1e12, 1e12, 2, number));
    // The casts give both pointers one type, which the braced list needs.
    for (QWidget *w : {static_cast<QWidget *>(comparison), static_cast<QWidget *>(number)}) {
        w->setEnabled(false);
        QObject::connect(box, &QCheckBox::toggled, w, &QWidget::setEnabled);
    }
    grid->addWidget(box, row, 0);
    grid->addWidget(comparison, row, 1);
    grid->addWidget(number, row, 2);
}

// Packs one row of controls for stockSql. A ticked box with >= and 10.50 gives {true, ">=", 10.5};
// text that is no number counts as 0. The values of an unticked row are passed too, with false in
// front.
inventory::NumberTest testOf(const QCheckBox *box, const QComboBox *comparison, const QLineEdit *number)
{
    return {box->isChecked(), comparison->currentText(), sql::numberFromInput(number->text()).value_or(0)};
}

} // namespace

TF_PdNew::TF_PdNew(ClientDataSet &countingList, QWidget *parent) : QDialog(parent), m_list(countingList)
{
    setObjectName(u"F_PdNew"_s);
    setWindowTitle(u"新增盘点单"_s);

    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    AdvComboBox1->addItems(U_Public::Ware_Name);
    AdvComboBox1->setCurrentIndex(U_Public::Ware_Name.isEmpty() ? -1 : 0);
    // Starts with the name for all classes, which matches the empty m_classCode. The edit is
    // read-only so that typed text cannot drift away from the code; only ChooseClass changes both.
    AdvEdit_splx = new QLineEdit(kit::allClasses, this);
    AdvEdit_splx->setObjectName(u"AdvEdit_splx"_s);
    AdvEdit_splx->setReadOnly(true);
    SpeedButton_splx = new QPushButton(u">"_s, this);
    SpeedButton_splx->setObjectName(u"SpeedButton_splx"_s);
    SpeedButton_splx->setFixedWidth(24);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"仓库名称："_s, this), 0, 0);
    grid->addWidget(AdvComboBox1, 0, 1, 1, 2);
    grid->addWidget(new QLabel(u"配件类型："_s, this), 1, 0);
    auto *classRow = new QHBoxLayout;
    classRow->addWidget(AdvEdit_splx);
    classRow->addWidget(SpeedButton_splx);
    grid->addLayout(classRow, 1, 1, 1, 2);
    comparisonRow(this, grid, 2, CheckBox1, ComboBox1, Edit1, u"库存数量"_s, 1);
    comparisonRow(this, grid, 3, CheckBox2, ComboBox2, Edit2, u"库存金额"_s, 2);
    RadioButton1 = new QRadioButton(u"盘点数量默认为0"_s, this);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton2 = new QRadioButton(u"盘点数量默认为库存数量"_s, this);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    // Radio buttons with the same parent exclude each other, so testing RadioButton2 alone in
    // Button1Click is enough.
    RadioButton2->setChecked(true);
    grid->addWidget(RadioButton1, 4, 0, 1, 3);
    grid->addWidget(RadioButton2, 5, 0, 1, 3);

    Panel_splx = new kit::ClassPanel(this, [this](QTreeWidgetItem *node) { ChooseClass(node); });
    connect(SpeedButton_splx, &QPushButton::clicked, this,
            [this] { Panel_splx->setVisible(!Panel_splx->isVisible()); });

    Button1 = new QPushButton(u"确定"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button1->setToolTip(u"创建满足以上条件的所有商品的盘点单"_s);
    Button2 = new QPushButton(u"取消"_s, this);
    Button2->setObjectName(u"Button2"_s);
    connect(Button1, &QPushButton::clicked, this, &TF_PdNew::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(Panel_splx);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(380, 260);
}

void TF_PdNew::ChooseClass(QTreeWidgetItem *node)
{
    if (!node) {
        return;
    }
    const TTree_NodeDate *data = SystemCell::nodeData(node);
    // An empty code stands for no class restriction. It is used for the entry of all classes and
    // also for a node without data, which has no code to give.
    m_classCode = node->text(0) == kit::allClasses || !data ? QString() : data->Num;
    AdvEdit_splx->setText(node->text(0));
}

void TF_PdNew::Button1Click()
{
    if (AdvComboBox1->currentText().isEmpty()) {
        core::dialogs().inform(u"请先选择盘点仓库！"_s, u"系统信息"_s);
        AdvComboBox1->setFocus();
        return;
    }
    // The clock is read once, so the sheet's date and number come from the same moment even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // The last label, the handler, stays empty because this dialog does not ask for one.
    m_sheet = {AdvComboBox1->currentText(), now.date().toString(u"yyyy-MM-dd"_s), inventory::newSheetNumber(now), {}};
    const core::WaitCursor wait;
    // Rows of an earlier sheet are removed first, since the loop below only appends.
    m_list.emptyDataSet();
    ClientDataSet stock;
    if (U_Public::Select_SQL(inventory::stockSql(m_sheet.warehouse, m_classCode, testOf(CheckBox1, ComboBox1, Edit1),
                                                 testOf(CheckBox2, ComboBox2, Edit2)),
                             stock)) {
        for (stock.First(); !stock.Eof(); stock.Next()) {
            // With a stock quantity of 12, the counted quantity starts at 12 under RadioButton2
            // and at 0 under RadioButton1.
            inventory::appendCountingRow(
                m_list, stock, RadioButton2->isChecked() ? stock.FieldByName(u"Part_SL").asFloat() : 0, false);
        }
    }
    accept();
}
