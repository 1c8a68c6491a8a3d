// "储值优惠": one top-up bonus tier, new (tag 0) or the tier whose id is the tag. Closes with OK only
// once the tier is stored.
#pragma once

#include "members/bonus_tiers.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TF_hyczyh : public QDialog
{
    Q_OBJECT

public:
    explicit TF_hyczyh(QWidget *parent = nullptr);

    void showTier(const members::BonusTier &tier);

    qint64 tag = 0;
    QLineEdit *AdvEdit1 = nullptr;  // 优惠名称：
    QLineEdit *AdvEdit2 = nullptr;  // 储值金额：
    QLineEdit *AdvEdit3 = nullptr;  // 赠送金额：
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 退出

    void Button1Click();
};
