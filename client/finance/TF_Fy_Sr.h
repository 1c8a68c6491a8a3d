// The category dialog of expenses and other income: adds a category or renames one through
// Update_Money_FyZc_Mc, which also carries a new name into the entries booked under the old one.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_Fy_Sr : public QDialog
{
    Q_OBJECT

public:
    // kindText "费用" or "收入"; an empty oldName and id 0 add a category.
    TF_Fy_Sr(const QString &kindText, const QString &oldName, const QString &remark, int id, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;       // kind + "名称："
    QLineEdit *Edit1 = nullptr;     // name
    QLineEdit *Edit2 = nullptr;     // 备    注
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 退出

    void Button1Click();

private:
    QString m_kindText, m_oldName;
    int m_id;
};
