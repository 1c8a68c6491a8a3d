// The login dialog "用户登录": the operators permitted on this client, the password, and the checks
// that lead to a registered login. Tag 0 at start-up and after an account-set switch, 1 at the shift
// hand-over.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Login : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Login(QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    QLabel *Label1 = nullptr;               // the system's title
    QComboBox *AdvComboBox1 = nullptr;      // operator name
    QLineEdit *AdvEdit1 = nullptr;          // password
    QLabel *Label4 = nullptr;               // branch of the chosen operator
    QPushButton *AdvShapeButton1 = nullptr; // login
    QPushButton *AdvShapeButton2 = nullptr; // cancel

    void AdvShapeButton1Click();

private:
    void loadOperators();
    void showBranch(const QString &name);
    bool locateOperator(const QString &name);
    bool m_operatorsLoaded = false;
    int m_tag = 0;
};
