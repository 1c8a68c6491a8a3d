// "修改配件价格": the new price and discount rate of one requisition line. "保存" closes with OK
// when the price is not negative and the rate lies within 0..1; the opener reads price() and rate().
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_Lld_Xgdj : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Lld_Xgdj(QWidget *parent = nullptr);

    struct Line
    {
        QString code, name, size, brand;
        double quantity = 0;
        double price = 0;
        double rate = 1;
    };
    void showLine(const Line &line);
    double price() const;
    double rate() const;

    QLabel *Label_id = nullptr;
    QLabel *Label_mc = nullptr;
    QLabel *Label_gg = nullptr;
    QLabel *Label_pp = nullptr;
    QLineEdit *AdvEdit_sl = nullptr;  // 数量：, not editable
    QLineEdit *AdvEdit_dj = nullptr;  // 单价：
    QLineEdit *AdvEdit_dzl = nullptr; // 折扣率：
    QLineEdit *AdvEdit_zje = nullptr; // 总金额：, price × quantity × rate
    QPushButton *Button_Save = nullptr;
    QPushButton *Button_Close = nullptr;

    void SaveClick();

private:
    void showTotal();
};
