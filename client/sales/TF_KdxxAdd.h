// "增加快递或物流": adds a courier of the operator's branch. The courier is stored when the dialog
// closes with OK; a refused insert keeps the dialog open.
#pragma once

#include "sales/sale_lines.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TF_KdxxAdd : public QDialog
{
    Q_OBJECT

public:
    explicit TF_KdxxAdd(QWidget *parent = nullptr);

    // What was stored, for the opener's courier bar.
    sales::NewCourier courier() const;

    QLineEdit *AdvEdit_mc = nullptr;
    QLineEdit *AdvEdit_lxdh = nullptr;
    QLineEdit *AdvEdit_lxr = nullptr;
    QLineEdit *AdvEdit_lxdz = nullptr;
    QLineEdit *AdvEdit_dj = nullptr;
    QLineEdit *AdvEdit_bz = nullptr;
    QLineEdit *AdvEdit_ReportPath = nullptr;
    QPushButton *Button_File = nullptr;
    QPushButton *Button_Design = nullptr; // 设计单据
    QPushButton *Button1 = nullptr;       // 保存(F5)
    QPushButton *Button2 = nullptr;       // 退出(Esc)

    void Button1Click();
    void ChooseTemplate();
    void DesignTemplate();
};
