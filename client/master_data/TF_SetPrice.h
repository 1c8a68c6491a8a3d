// "批量调价": up to nine rules, one per price, each setting that price of every part of the parts
// list from another price of the part or from its average stock cost. The server applies them in
// the order of the prices in one transaction and refuses a run that leaves a price below 0.
#pragma once

#include "master_data/parts_list.h"

#include <QDialog>
#include <array>

class ClientDataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_SetPrice : public QDialog
{
    Q_OBJECT

public:
    // `parts` is the parts list; every row of it is repriced.
    explicit TF_SetPrice(ClientDataSet &parts, QWidget *parent = nullptr);

    // The rules whose source is not blank, in the order of their prices.
    QList<master_data::PriceRule> rules() const;

    std::array<QComboBox *, 9> source{}; // ComboBox1 to ComboBox9
    std::array<QComboBox *, 9> op{};     // ComboBox10 to ComboBox18
    std::array<QLineEdit *, 9> value{};  // Edit1 to Edit9
    std::array<QLabel *, 9> percent{};   // the "%" signs
    QPushButton *Button1 = nullptr;      // 确定
    QPushButton *Button2 = nullptr;      // 退出

    void Button1Click();

private:
    ClientDataSet &m_parts;
};
