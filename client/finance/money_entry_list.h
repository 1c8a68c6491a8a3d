// The list window of expenses or other income (TF_Money_Out, TF_Money_In): the period's entries by
// category and in detail; adds, changes and deletes entries, the deletes through the server, which
// restates the account's balances.
#pragma once

#include "finance/expense_entries.h"

#include <QDialog>

class ClientDataSet;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

class MoneyEntryList : public QDialog
{
    Q_OBJECT

public:
    explicit MoneyEntryList(const finance::MoneySide &side, QWidget *parent = nullptr);

    QPushButton *Button1 = nullptr; // 添加 F2
    QPushButton *Button2 = nullptr; // 导出 F3
    QPushButton *Button3 = nullptr; // 打印 F4
    QPushButton *Button4 = nullptr; // 退出
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *BitBtn_More = nullptr;
    QComboBox *AdvComboBox1 = nullptr; // "所有" and the side's categories
    QPushButton *BitBtn1 = nullptr;    // 查询
    QTabWidget *PageControl1 = nullptr;
    ClientDataSet *CDS_HZ = nullptr;
    ClientDataSet *CDS_Mx = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;
    grids::DataGrid *DBGridEh2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QLabel *StatusBar1 = nullptr;

    void Query();
    void AddClick();
    void DetailClick(); // 查看明细
    void ChangeClick();
    void DeleteClick();

protected:
    void done(int result) override;

private:
    grids::DataGrid *shownGrid() const;
    void loadCategories(const QStringList &names);
    const finance::MoneySide &m_side;
};

class TF_Money_Out : public MoneyEntryList
{
public:
    explicit TF_Money_Out(QWidget *parent = nullptr) : MoneyEntryList(finance::expenseSide(), parent) {}
};

class TF_Money_In : public MoneyEntryList
{
public:
    explicit TF_Money_In(QWidget *parent = nullptr) : MoneyEntryList(finance::incomeSide(), parent) {}
};
