// "营业报表": the server's business figures per day and per month, the detail of a clicked row
// with the server's item list of that day or month, its print through the yybb_mr / yybb_my
// templates, the owner's phone list (Sys_Setup.Tel, read at each opening) and the owner's SMS.
#pragma once

#include "shell/U_Public_tabs.h"

#include <QHash>
#include <QStringList>

class ClientDataSet;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace grids {
class DataGrid;
}

// One tab of the report: the daily or the monthly figures.
struct ReportPage
{
    bool monthly = false;
    QDateEdit *from = nullptr;
    QDateEdit *to = nullptr;
    QPushButton *more = nullptr;
    QComboBox *warehouse = nullptr;
    QComboBox *branch = nullptr;
    QStringList branchIds; // beside the branch combo, "" for "所有分店"
    QPushButton *query = nullptr;
    QPushButton *ownerSms = nullptr; // 给老板发短信
    QPushButton *setPhones = nullptr;
    ClientDataSet *rows = nullptr;
    ClientDataSet *items = nullptr;
    grids::DataGrid *grid = nullptr;
    grids::DataGrid *itemGrid = nullptr;
    QMenu *menu = nullptr;
    QLabel *period = nullptr;         // 查询日期
    QLabel *warehouseShown = nullptr; // 仓库名称
    QHash<QString, QLabel *> figures; // by caption
    QPushButton *print = nullptr;
};

class TF_yybb : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_yybb(QWidget *parent = nullptr);
    ~TF_yybb() override;

    void FormKeyDown(QKeyEvent *event) override;

    QPushButton *Button1 = nullptr; // 导出 F2
    QPushButton *Button2 = nullptr; // 打印 F3
    QPushButton *Button3 = nullptr; // 退出
    QTabWidget *PageControl1 = nullptr;
    ReportPage daily, monthly;
    QFrame *Panel_Tel = nullptr;
    QPlainTextEdit *Memo_Tel = nullptr;
    QPushButton *Button_TelSave = nullptr;
    QPushButton *Button_TelCancel = nullptr;

    void Query(ReportPage &page);
    // Fills the detail panel from the page's current row and asks for its items.
    void RowClick(ReportPage &page);
    void PrintDetail(ReportPage &page);
    void ExportSummary();
    void PrintSummary();
    void OwnerSmsClick(ReportPage &page);
    void SaveTel();
    ReportPage &shownPage();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildPage(ReportPage &page);
};
