// "商品分布": one part's stock in each of the operator's warehouses, with its sales of today, of
// this month and of this year and its stock totals.
#pragma once

#include <QDialog>

class ClientDataSet;
class QLabel;
class QTableWidget;

namespace grids {
class DataGrid;
}

class TF_KC_FB : public QDialog
{
    Q_OBJECT

public:
    explicit TF_KC_FB(QWidget *parent = nullptr);

    void setPart(const QString &partId, const QString &partName);
    // Loads the stock grid and the statistics of the part.
    void OpenDate();

    QLabel *Label2 = nullptr; // the part's name after "商品名称："
    ClientDataSet *CDS_Kcfb = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QTableWidget *StringGrid1 = nullptr; // label, value

private:
    QString m_partId;
};
