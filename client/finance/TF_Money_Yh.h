// "现金银行": each account's balance before, movements within and balance after a period, and every
// movement of every source with one opening row per account. Books deposits, withdrawals and
// transfers; changes and deletes those manual entries only, through the server, which restates
// the accounts' balances.
#pragma once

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

class TF_Money_Yh : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Money_Yh(QWidget *parent = nullptr);

    QPushButton *Button1 = nullptr; // 入款 F2
    QPushButton *Button2 = nullptr; // 出款 F3
    QPushButton *Button3 = nullptr; // 转账 F4
    QPushButton *Button4 = nullptr; // 导出 F5
    QPushButton *Button5 = nullptr; // 打印 F6
    QPushButton *Button6 = nullptr; // 退出
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *BitBtn_More = nullptr;
    QComboBox *AdvComboBox1 = nullptr; // 账户名称: "所有" and every account
    QPushButton *BitBtn1 = nullptr;    // 查询
    QTabWidget *PageControl1 = nullptr;
    ClientDataSet *CDS_Hz = nullptr;
    ClientDataSet *CDS_Mx = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr; // 账户情况汇总
    grids::DataGrid *DBGridEh2 = nullptr; // 账户情况明细
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QLabel *StatusBar1 = nullptr;

    void Query();
    void Button1Click(); // 入款
    void Button2Click(); // 出款
    void Button3Click(); // 转账
    void N4Click();      // 查看账户明细
    void ChangeClick();  // 修    改
    void DeleteClick();  // 删    除

protected:
    void done(int result) override;

private:
    grids::DataGrid *shownGrid() const;
    void loadAccounts(const QStringList &accounts);
    void locateEntry(const QString &entryId);
    QString m_account; // the account a summary row opened when the combo does not list it
};
