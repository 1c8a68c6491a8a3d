// "打开盘点单": the sheets saved open on the server for this branch; "选中" loads one into the
// stocktaking window's counting list with the book quantities stored with it, "删除" deletes it
// through the server.
#pragma once

#include "inventory/stock_count.h"

#include <QDialog>

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_OpenPD : public QDialog
{
    Q_OBJECT

public:
    explicit TF_OpenPD(ClientDataSet &countingList, QWidget *parent = nullptr);

    const inventory::SheetLabels &sheet() const { return m_sheet; }

    QComboBox *AdvComboBox1 = nullptr; // 盘点仓库：
    QComboBox *AdvComboBox2 = nullptr; // 操作员：
    QCheckBox *CheckBox1 = nullptr;    // 盘点时间
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *BitBtn_More = nullptr;
    QPushButton *Button1 = nullptr; // 查询
    QPushButton *Button2 = nullptr; // 删除
    QPushButton *Button3 = nullptr; // 选中
    ClientDataSet *CDS = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;

    void Query();
    void DeleteSheet();
    void Choose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void preset(int which);

    ClientDataSet &m_list;
    inventory::SheetLabels m_sheet;
};
