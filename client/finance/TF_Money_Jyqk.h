// "经营情况表(利润表)": the profit of a period as a tree of 18 lines, computed from one query over
// the books, and its export to a spreadsheet. Writes nothing to the database.
#pragma once

#include "finance/profit_statement.h"

#include <QDialog>
#include <optional>

class QDateEdit;
class QPushButton;
class QTreeWidget;

class TF_Money_Jyqk : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Money_Jyqk(QWidget *parent = nullptr);

    QPushButton *Button1 = nullptr; // 导出
    QPushButton *Button2 = nullptr; // 退出
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *BitBtn_More = nullptr;
    QPushButton *BitBtn1 = nullptr; // 查询
    QTreeWidget *TreeView1 = nullptr;

    // Recomputes every line for the dates in the pickers. After a failed query the amounts are
    // cleared, never left half from this period and half from the last.
    void LoadData_Mx();
    void Button1Click();
    // The amounts shown, nullopt after a failed query.
    const std::optional<std::array<Currency, finance::profitLineCount>> &amounts() const { return m_amounts; }

private:
    std::optional<std::array<Currency, finance::profitLineCount>> m_amounts;
};
