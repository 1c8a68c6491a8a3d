// "选择维修项目": the service items usable in repair, searched, each priced with its serving staff
// in the service line dialog and collected until "保存". The opener reads ClientDataSet1 (the
// chosen lines) and CDS_Items_Ygtc (their commission rows, tied by ID) after OK.
#pragma once

#include <QDialog>

class ClientDataSet;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

class TF_SelectItems : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SelectItems(QWidget *parent = nullptr);

    double wxzk = 1; // default service rate
    QString Hykh;    // member id, empty for a customer
    int Tag = 0;     // 1 hides the staff of the service line dialog

    // The price and rate columns of the chosen lines read only.
    void lockPrices();

    QLineEdit *Edit1 = nullptr; // 维修编号或名称
    ClientDataSet *CDS_Items = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    ClientDataSet *ClientDataSet1 = nullptr;
    ClientDataSet *CDS_Items_Ygtc = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr;

    void Search();     // 查询
    void Choose();     // 选中
    void AddItem();    // 新增
    void SaveClick();  // 保存
    void DeleteLine(); // 删除 of the chosen lines

private:
    void lineEdited(int row, const QString &field, const QString &text);
    bool m_pricesLocked = false;
    qint64 m_nextKey = 1;
};
