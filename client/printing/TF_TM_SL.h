// TF_TM_SL "设置条码打印数量": the label count of one part, stored in PartBasic.TM_SL.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_TM_SL : public QDialog
{
    Q_OBJECT

public:
    explicit TF_TM_SL(QWidget *parent = nullptr);

    // Filled by the opener; Label6 holds the part code the count is saved for.
    QLabel *Label2 = nullptr;       // name
    QLabel *Label4 = nullptr;       // unit
    QLabel *Label6 = nullptr;       // code
    QLabel *Label8 = nullptr;       // the part's type and size
    QLabel *Label10 = nullptr;      // brand
    QLineEdit *AdvEdit1 = nullptr;  // "打印数量："
    QPushButton *Button1 = nullptr; // "保存(F5)"
    QPushButton *Button2 = nullptr; // "退出(Esc)"

    // The saved count (valid after Accepted).
    int count() const { return m_count; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Button1Click();
    int m_count = 0;
};
