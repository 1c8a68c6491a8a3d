// "特殊商品积分": the active parts with the part-category tree, where a part is set to earn points
// per piece instead of by amount (TF_tssp_set). Modal.
#pragma once

#include <QDialog>
#include <client_dataset.h>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace grids {
class DataGrid;
}

class TF_tssp : public QDialog
{
    Q_OBJECT

public:
    explicit TF_tssp(QWidget *parent = nullptr);

    ClientDataSet CDS_Spxx;
    QTreeWidget *RzTreeView1 = nullptr;
    QLineEdit *AdvEdit1 = nullptr;  // 请输入商品编码或名称：
    QPushButton *BitBtn1 = nullptr; // 查询
    QPushButton *BitBtn2 = nullptr; // 设置
    QPushButton *BitBtn3 = nullptr; // 退出
    grids::DataGrid *DBGridEh1 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();
    void TreeChange(QTreeWidgetItem *node);
};

// "特殊积分设置": one part's points per piece, saved by Update_Part_Jf; closes with OK after the save.
class TF_tssp_set : public QDialog
{
    Q_OBJECT

public:
    explicit TF_tssp_set(QWidget *parent = nullptr);

    // The current row of the parts list.
    void showPart(ClientDataSet &part);
    bool specialOn() const;
    int pointsPerPiece() const; // 0 while switched off

    QLabel *Label5 = nullptr;       // the code
    QLabel *Label6 = nullptr;       // the name
    QLabel *Label7 = nullptr;       // the retail price
    QLabel *Label8 = nullptr;       // the member price
    QCheckBox *CheckBox1 = nullptr; // 启用特殊积分
    QSpinBox *SpinEdit1 = nullptr;  // 消费一件积 … 分
    QPushButton *Button1 = nullptr; // 保存(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void Button1Click();
};
