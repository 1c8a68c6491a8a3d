// "保存单据提示": the bill's amounts and the choice between a temporary save and a settlement, the
// operator's last choice remembered on this workstation. Writes nothing else; the opener reads
// mode() after OK.
#pragma once

#include "pickers/bill_dialogs.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TF_Hint : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Hint(QWidget *parent = nullptr);

    void setRequest(const pickers::SaveModeRequest &request);
    pickers::SaveMode mode() const;

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QLineEdit *AdvEdit1 = nullptr;        // due
    QLineEdit *AdvEdit2 = nullptr;        // paid
    QLineEdit *AdvEdit3 = nullptr;        // discount
    QLineEdit *AdvEdit4 = nullptr;        // debt
    QLineEdit *AdvEdit5 = nullptr;        // prepayment or card deduction
    QRadioButton *RadioButton1 = nullptr; // 临时保存
    QRadioButton *RadioButton2 = nullptr; // 直接结算
    QPushButton *Button1 = nullptr;       // 确定(F5)
    QPushButton *Button2 = nullptr;       // 取消(Esc)
};
