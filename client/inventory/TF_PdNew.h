// "新增盘点单": a new stocktaking sheet from the stock of one warehouse, narrowed by part class and
// by comparisons of the book quantity and the unit cost; the counting rows go into the list the
// stocktaking window passes.
#pragma once

#include "inventory/stock_count.h"

#include <QDialog>

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QTreeWidgetItem;

namespace kit {
class ClassPanel;
}
class QLineEdit;
class QPushButton;
class QRadioButton;

class TF_PdNew : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PdNew(ClientDataSet &countingList, QWidget *parent = nullptr);

    // The header of the sheet made on "确定".
    const inventory::SheetLabels &sheet() const { return m_sheet; }

    QComboBox *AdvComboBox1 = nullptr; // 仓库名称：
    QLineEdit *AdvEdit_splx = nullptr; // 配件类型：
    QPushButton *SpeedButton_splx = nullptr;
    kit::ClassPanel *Panel_splx = nullptr;
    QCheckBox *CheckBox1 = nullptr; // 库存数量
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QCheckBox *CheckBox2 = nullptr; // 库存金额
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QRadioButton *RadioButton1 = nullptr; // 盘点数量默认为0
    QRadioButton *RadioButton2 = nullptr; // 盘点数量默认为库存数量
    QPushButton *Button1 = nullptr;       // 确定
    QPushButton *Button2 = nullptr;       // 取消

    void ChooseClass(QTreeWidgetItem *node);
    void Button1Click();

private:
    ClientDataSet &m_list;
    QString m_classCode;
    inventory::SheetLabels m_sheet;
};
