// "调整均价": the new average cost of one part in one warehouse, typed with two decimals.
#pragma once

#include <QDialog>
#include <currency.h>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_ChangeCB : public QDialog
{
    Q_OBJECT

public:
    TF_ChangeCB(const QString &partId, const QString &partName, const QString &warehouse, double cost,
                QWidget *parent = nullptr);

    // The typed cost after "确定"; nullopt when the text is no amount.
    std::optional<Currency> newCost() const;

    QLabel *Label2 = nullptr; // 商品编码
    QLabel *Label4 = nullptr; // 商品名称
    QLabel *Label6 = nullptr; // 所在仓库
    QLabel *Label8 = nullptr; // 成本均价
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr; // 确定
    QPushButton *Button2 = nullptr; // 取消
};
