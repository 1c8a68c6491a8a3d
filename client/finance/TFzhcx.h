// "经营历程": every bill that moved stock in a period, one row per bill and line kind, filtered by
// kind, warehouse, handler, branch, number and counterparty; a row opens its bill's print preview.
#pragma once

#include "shell/U_Public_tabs.h"

#include <QStringList>

class ClientDataSet;
class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

class TFzhcx : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TFzhcx(QWidget *parent = nullptr);
    ~TFzhcx() override;

    void FormKeyDown(QKeyEvent *event) override;

    QPushButton *Button1 = nullptr; // 导出 F2
    QPushButton *Button2 = nullptr; // 打印 F3
    QPushButton *Button3 = nullptr; // 查看单据 F4
    QPushButton *Button4 = nullptr; // 退出 Esc
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *BitBtn_More = nullptr;
    QComboBox *AdvComboBox1 = nullptr;   // 单据类型
    QComboBox *AdvComboBox_Ck = nullptr; // 仓库名称
    QComboBox *AdvComboBox_Jbr = nullptr;
    QComboBox *AdvComboBox_Fd = nullptr;
    QLineEdit *Edit_Djh = nullptr;    // 单据号码
    QLineEdit *Edit_Dw = nullptr;     // 往来单位
    QPushButton *Button_Dw = nullptr; // ">"
    QPushButton *BitBtn1 = nullptr;   // 查询
    ClientDataSet *CDS_DJ = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QFrame *Panel_Dw = nullptr;
    ClientDataSet *CDS_GhsKh = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr;
    QPushButton *Button_Select = nullptr; // 选中
    QPushButton *Button_Cancel = nullptr; // 取消

    void Query();
    void ShowBill();
    // Enter in the counterparty field.
    void CounterpartyEnter();
    void ChooseCounterparty();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showCounterparties(const QString &search);
    QStringList m_branchIds; // beside AdvComboBox_Fd, "" for "所有分店"
};
