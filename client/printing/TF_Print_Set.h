// TF_Print_Set "设置打印小票": the layout of one kind of member receipt in Sys_Setup.ini. The printer
// is shared by all kinds ([Print58] AdvComboBox1); titles, footers, copies, blank lines, drawer,
// pictures and the phone switch belong to the kind ([Print58_n], n = Tag: 2 top-up, 3 package
// purchase, 4 stored-value refund, 5 package refund, 6 member consumption).
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TF_Print_Set : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Print_Set(QWidget *parent = nullptr);

    // Creates the dialog for receipt kind tag, shows the saved values and runs it through the
    // modal seam; returns the dialog's result.
    static int run(int tag, QWidget *parent = nullptr);

    int Tag = 0;
    // Shows the saved values of kind Tag.
    void FormShow();

    QComboBox *AdvComboBox1 = nullptr; // printer
    QCheckBox *CheckBox1 = nullptr;    // "打印小票时打开钱箱"
    QLineEdit *AdvEdit1 = nullptr;     // "标题一："
    QLineEdit *AdvEdit2 = nullptr;     // "标题二："
    QLineEdit *AdvEdit3 = nullptr;     // "脚注一："
    QLineEdit *AdvEdit4 = nullptr;     // "脚注二："
    QLineEdit *AdvEdit5 = nullptr;     // copies
    QLineEdit *AdvEdit6 = nullptr;     // blank lines at the end
    QCheckBox *CheckBox2 = nullptr;    // "小票开头打印公司图标"
    QCheckBox *CheckBox3 = nullptr;    // "小票结尾打印公司二维码"
    QLineEdit *AdvEdit11 = nullptr;    // logo path
    QLineEdit *AdvEdit12 = nullptr;    // QR code path
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QCheckBox *CheckBox4 = nullptr; // "打印会员电话"
    QLabel *Label7 = nullptr;
    QPushButton *Button1 = nullptr; // "保存"
    QPushButton *Button2 = nullptr; // "退出"

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CheckBox2Click();
    void CheckBox3Click();
    void choosePicture(QLineEdit *target);
    void Button1Click();
    QString section() const;
};
