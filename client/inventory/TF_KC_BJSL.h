// "修改库存上限" or "修改库存下限": the limit of one alarm row, written to the part when confirmed.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_KC_BJSL : public QDialog
{
    Q_OBJECT

public:
    explicit TF_KC_BJSL(QWidget *parent = nullptr);

    // The row's part, its total stock, which limit and its current value.
    void setLimit(const QString &partId, const QString &partName, double stock, bool upper, qint64 limit);

    QLabel *Label2 = nullptr;       // the part name
    QLabel *Label4 = nullptr;       // the total stock
    QLabel *Label5 = nullptr;       // "库存上限：" or "库存下限："
    QLabel *Label6 = nullptr;       // the current limit
    QLabel *Label7 = nullptr;       // "输入库存上限：" or "输入库存下限："
    QLineEdit *Edit1 = nullptr;     // the new limit, a whole number
    QPushButton *Button1 = nullptr; // 确定
    QPushButton *Button2 = nullptr; // 退出

    void Button1Click();

private:
    QString m_partId;
    bool m_upper = true;
};
