// "按商品类型积分": the yuan per point of one part category, and whether its direct sub-categories
// take the same. The opener saves what rate() and forChildren() give after the OK result.
#pragma once

#include <QDialog>
#include <currency.h>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_splxjf : public QDialog
{
    Q_OBJECT

public:
    explicit TF_splxjf(QWidget *parent = nullptr);

    void showCategory(const QString &name, Currency jf);
    // The typed rate; an empty field is 0.
    Currency rate() const;
    bool forChildren() const;

    QLabel *Label2 = nullptr;       // the category after "商品类型："
    QLineEdit *AdvEdit1 = nullptr;  // 会员消费该类商品时消费 … 元积一分
    QCheckBox *CheckBox1 = nullptr; // 该商品类型下的类型都按此设置
    QPushButton *Button1 = nullptr; // 保存(F5)
    QPushButton *Button2 = nullptr; // 退出(Esc)
};
