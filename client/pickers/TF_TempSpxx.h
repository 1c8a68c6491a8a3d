// "销售临时配件": a part sold once and kept out of the part list, with the warehouse it leaves
// from, and the editor of the shop's list of names for such parts. Writes only that list; the
// opener reads part() after OK and makes the line itself.
#pragma once

#include "pickers/bill_dialogs.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TF_TempSpxx : public QDialog
{
    Q_OBJECT

public:
    explicit TF_TempSpxx(QWidget *parent = nullptr);

    // An existing line to edit.
    void setPart(const pickers::TemporaryPart &part);
    pickers::TemporaryPart part() const;

    QComboBox *AdvComboBox_Spmc = nullptr; // name, typed or picked
    QToolButton *SpeedButton1 = nullptr;   // opens the name-list editor
    QLineEdit *AdvEdit_Jj = nullptr;       // cost price
    QLineEdit *AdvEdit_Dj = nullptr;       // sale price
    QLineEdit *AdvEdit_Sl = nullptr;       // quantity
    QLineEdit *AdvEdit_Zje = nullptr;      // price × quantity, shown only
    QComboBox *AdvComboBox_dw = nullptr;   // unit
    QLineEdit *AdvEdit_Bz = nullptr;       // remark
    QComboBox *AdvComboBox_ck = nullptr;   // warehouse
    QFrame *Panel1 = nullptr;              // the name-list editor
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr; // 保存 (the name list)
    QPushButton *Button2 = nullptr; // 关闭
    QPushButton *Button3 = nullptr; // 保存(F5)
    QPushButton *Button4 = nullptr; // 退出(Esc)

    void Button1Click();
    void Button3Click();

private:
    void showTotal();
    void loadNames();
};
