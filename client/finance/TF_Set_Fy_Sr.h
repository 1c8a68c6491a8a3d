// "费用设置" / "收入设置": the categories of one kind. Adds and renames them through the category
// dialog; deletes one through the server, which refuses a category that entries of either kind
// still name.
#pragma once

#include <QDialog>

class ClientDataSet;
class QLabel;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_Set_Fy_Sr : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Set_Fy_Sr(const QString &kindText, QWidget *parent = nullptr);

    ClientDataSet *CDS = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *SpeedButton1 = nullptr; // 添加 F2
    QPushButton *SpeedButton2 = nullptr; // 修改 F3
    QPushButton *SpeedButton3 = nullptr; // 删除 F4
    QPushButton *SpeedButton4 = nullptr; // 退出
    QLabel *StatusBar1 = nullptr;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

private:
    void load();
    QString m_kindText;
};
