// "选择价格": the opener lists price kinds with their prices; the operator picks one.
#pragma once

#include "master_data/line_entry.h"

#include <QDialog>
#include <optional>

class ClientDataSet;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_SelectPrice : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SelectPrice(QWidget *parent = nullptr);

    void setPrices(const QList<master_data::PriceOption> &prices);
    // The price of the chosen row, after OK.
    std::optional<Currency> chosen() const;

    ClientDataSet *CDS_Price = nullptr; // jglx, jg
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *Button1 = nullptr; // 确定
    QPushButton *Button2 = nullptr; // 取消
};
