// "输入费用": the price, quantity, rate and remark of one service line and the staff who served on
// it with their commission. Saves nothing; the opener reads entry() after OK.
#pragma once

#include "repair/service_line.h"

#include <QDialog>

class ClientDataSet;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_Items_Sl : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Items_Sl(QWidget *parent = nullptr);

    // Fills "服务信息" and the line's values.
    void setItem(const repair::ServiceItemInfo &item);
    void setLine(Currency price, double quantity, double rate, const QString &remark);
    // Ticks the staff member with the share's id, with its amount, kind and rate; false when the
    // member is no longer in the list (deactivated).
    bool tick(const repair::StaffShare &share);
    // Price, rate and total locked (the operator may not change service prices).
    void lockPrices();
    // What the operator entered. The ticked staff count whatever the filter shows.
    repair::ServiceLineEntry entry();

    QLabel *Label2 = nullptr;  // item code
    QLabel *Label4 = nullptr;  // item name
    QLabel *Label6 = nullptr;  // list price + "元"
    QLabel *Label8 = nullptr;  // standard commission + "元"
    QLabel *Label10 = nullptr; // item remark
    QLineEdit *AdvEdit_dj = nullptr;
    QLineEdit *AdvEdit_sl = nullptr;
    QLineEdit *AdvEdit_zje = nullptr;
    QLineEdit *AdvEdit_dzl = nullptr;
    QLineEdit *AdvEdit_bz = nullptr;
    QLineEdit *Edit_cx = nullptr; // 输入查询条件
    QGroupBox *GroupBox3 = nullptr;
    ClientDataSet *CDS_Ygtc = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *Button1 = nullptr; // 保存(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)

    void Button1Click();

private:
    void amountsTyped();
    void totalTyped();
    void filterTyped();
    void staffEdited(int row, const QString &field, const QString &text);
    void toggleRow(int row);
    double number(const QLineEdit *edit) const;
};
