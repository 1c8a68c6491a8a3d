// The account-set choice "选择账套": the sets of the server in a grid; confirming takes the current
// row. The dialog moves the given dataset's cursor to the chosen row.
#pragma once

#include <QDialog>

class ClientDataSet;
class QLabel;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_Account : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Account(ClientDataSet &sets, QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    QLabel *Label1 = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr; // on ClientDataSet1
    QPushButton *Button1 = nullptr;       // 确定(F5)
    QPushButton *Button2 = nullptr;       // 退出(Esc)

    void Button1Click();

private:
    ClientDataSet &ClientDataSet1;
    int m_tag = 0;
};
