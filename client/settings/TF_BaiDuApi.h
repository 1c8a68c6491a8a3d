// "扫描车牌接口设置": the plate-recognition service's key pair that the mobile client uses
// (Update_PlateKeys). The secret key is kept sealed on the server and never shown: the field starts
// empty, says whether one is set, and an empty field keeps it.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_BaiDuApi : public QDialog
{
    Q_OBJECT

public:
    explicit TF_BaiDuApi(QWidget *parent = nullptr);

    QLineEdit *AdvEdit_APIKey = nullptr;    // API Key：
    QLineEdit *AdvEdit_SecretKey = nullptr; // Secret Key： (masked)
    QLabel *Label_Doc = nullptr;            // 查看设置文档
    QPushButton *Button1 = nullptr;         // 保存
    QPushButton *Button2 = nullptr;         // 退出(Esc)

    void Button1Click();
    // Opens 移动端车牌扫描说明.doc of the program's folder with its default application; a missing
    // document is not reported.
    void DocClick();

private:
    void FormShow();
};
