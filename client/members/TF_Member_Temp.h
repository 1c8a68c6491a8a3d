// "意向会员管理": the prospective members of the operator's branch added in a period, with add,
// change and delete under the members' rights, print, export and a group SMS to their phones.
#pragma once

#include <QDialog>
#include <client_dataset.h>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_Member_Temp : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Member_Temp(QWidget *parent = nullptr);

    ClientDataSet CDS_Temp;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *BitBtn_More = nullptr; // the date presets
    QLineEdit *AdvEdit2 = nullptr;      // 会员卡号或姓名：
    QPushButton *BitBtn1 = nullptr;     // 查询
    grids::DataGrid *DBGridEh1 = nullptr;

    void BitBtn1Click();
    void AddMenuClick();
    void EditMenuClick();
    void DeleteMenuClick();
    void PrintClick();
    void ExportClick();
    void SmsClick();

private:
    void requery(qint64 currentId);
};
