// "汽车电子档案设置": the region, the upload switch and the repair company's name, code and login
// password for the maintenance-record archive (Update_ArchiveSettings). The password is kept
// sealed on the server: the field starts empty, says whether one is set, and an empty field keeps it.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Set_Dzda : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Set_Dzda(QWidget *parent = nullptr);

    QComboBox *AdvComboBox_Add = nullptr; // 选择地区：
    QLabel *Label_NoRegion = nullptr;     // shown when the account set has no region's endpoints
    QCheckBox *CheckBox1 = nullptr;       // 启用汽车电子档案上传功能
    QLineEdit *companyname = nullptr;     // 维修企业名称：
    QLineEdit *companypassword = nullptr; // 维修企业登录密码： (masked)
    QLineEdit *AdvEdit_No = nullptr;      // 维修企业编码：
    QPushButton *Button1 = nullptr;       // 保存

    void Button1Click();

private:
    void FormCreate();
    bool m_passwordSet = false;
};
