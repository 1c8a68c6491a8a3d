// "本单位基本信息": the own company's data and logo (Update_Company). The logo is kept as a JPEG
// picture; a file that cannot be read as a picture leaves the previous one in place.
#pragma once

#include <QByteArray>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_Company : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Company(QWidget *parent = nullptr);

    // Shows the picture of the file as JPEG; false (the shown picture kept) when it is not a picture.
    bool openPicture(const QString &fileName);
    void deletePicture();
    const QByteArray &jpeg() const { return m_jpeg; }

    QLineEdit *C_Name = nullptr;       // 单位名称：
    QLineEdit *C_Address = nullptr;    // 单位地址：
    QLineEdit *C_PostalCode = nullptr; // 邮政编码：
    QLineEdit *C_Tel = nullptr;        // 联系电话：
    QLineEdit *C_Fax = nullptr;        // 传真号码：
    QLineEdit *C_Net = nullptr;        // 网    址：
    QLabel *Image1 = nullptr;          // 企业标识(鼠标右键操作)
    QPushButton *Button1 = nullptr;    // 保存(F5)
    QPushButton *Button2 = nullptr;    // 退出(Esc)

    void N1Click(); // 打开图片
    void Button1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(const QByteArray &jpeg);
    QByteArray m_jpeg;
};
