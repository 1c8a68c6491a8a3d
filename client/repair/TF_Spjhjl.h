// "配件进货记录": the purchase receipts and returns of one part at every branch, opened from the
// parts list of the repair query.
#pragma once

#include <QDialog>
#include <client_dataset.h>

class QPushButton;
namespace grids {
class DataGrid;
}

class TF_Spjhjl : public QDialog
{
public:
    explicit TF_Spjhjl(QWidget *parent = nullptr);

    QString Spid; // the part to show, set by the opener
    ClientDataSet Cds_Jhjl;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *Button1 = nullptr; // 退出(Esc)

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    bool m_loaded = false;
};
