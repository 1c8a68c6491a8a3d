// "添加套餐" / "修改套餐信息": one package with its lines, saved in one call of Update_Package. A new
// package proposes the next code; "保存后继续添加" keeps the editor open for the next one.
#pragma once

#include <QDialog>
#include <currency.h>

class ClientDataSet;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace grids {
class DataGrid;
}

// A stored package as the list shows it.
struct PackageDefinition
{
    QString code;
    QString name;
    double value = 0;
    double price = 0;
    bool disabled = false;
    qint64 days = 0; // validity, 0 for none
    QString remark;
};

class TF_B_Package_Add : public QDialog
{
    Q_OBJECT

public:
    explicit TF_B_Package_Add(QWidget *parent = nullptr);

    // Opens the editor on a stored package: caption, fixed code, its lines loaded, no "保存后继续添加".
    void setPackage(const PackageDefinition &package);
    // The code of the package saved last.
    QString savedCode() const { return m_savedCode; }

    QLineEdit *AdvEdit1 = nullptr;        // code
    QLineEdit *AdvEdit2 = nullptr;        // name
    QLineEdit *AdvEdit3 = nullptr;        // value
    QLineEdit *AdvEdit4 = nullptr;        // price
    QRadioButton *RadioButton1 = nullptr; // 可用
    QRadioButton *RadioButton2 = nullptr; // 禁用
    QLineEdit *AdvEdit5 = nullptr;        // validity in days
    QLineEdit *AdvEdit6 = nullptr;        // remark
    ClientDataSet *CDS_TC = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *Button3 = nullptr; // 添加 (line)
    QPushButton *Button4 = nullptr; // 修改 (line)
    QPushButton *Button5 = nullptr; // 删除 (line)
    QCheckBox *CheckBox3 = nullptr; // 保存后继续添加
    QPushButton *Button1 = nullptr; // 保存(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void AddLineClick();
    void ModifyLineClick();
    void DeleteLineClick();
    void Button1Click();

private:
    PackageDefinition enteredPackage() const;
    void showPackage(const PackageDefinition &package);
    void proposeCode();
    QString m_savedCode;
};
