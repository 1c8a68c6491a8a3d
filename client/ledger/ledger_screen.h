// The frame that the receivables and the payables screens share: the tool row of the side's action
// with export, print and the bill preview, the filter strip (dates, handler, the party's box with
// its ">" button, 查询), the tabs of which the first sums per party with the party's bills below
// it, and the status line. A screen gives its side's texts, builds the frame in its constructor and
// keeps what each tab lists and does.
#pragma once

#include "grids/dataset_model.h"
#include "shell/U_Public_tabs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace grids {
class DataGrid;
}

namespace ledger {

struct LedgerTexts
{
    QString formName; // the object name, "F_SK"
    QString caption;  // the window title, "收款账务"
    QString action;   // Button1 and its key in the status line, "收款"
    QString party;    // "客户": the party box's hint and the summary detail's captions
};

class LedgerScreen : public core::TabScreen
{
    Q_OBJECT

public:
    QDateEdit *DateTimePicker1 = nullptr; // 查询日期：
    QDateEdit *DateTimePicker2 = nullptr; // 至
    QComboBox *AdvComboBox1 = nullptr;    // 经办人：
    QLineEdit *AdvEdit1 = nullptr;        // the party's name
    QPushButton *SpeedButton1 = nullptr;  // ">" of the party's name
    QPushButton *BitBtn1 = nullptr;       // 查询
    QTabWidget *PageControl1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;       // the summary's first check box
    QLabel *Label_mx = nullptr;           // heading of the summary's detail
    grids::DataGrid *DBGridEh1 = nullptr; // summary
    grids::DataGrid *DBGridEh2 = nullptr; // summary detail

    // Queries the tab in front.
    virtual void BitBtn1Click() = 0;
    // "导出" and "打印" of the tab in front's grid; the print is titled with the tab.
    void ExportClick();
    void PrintClick();

    void FormKeyDown(QKeyEvent *event) override;

protected:
    LedgerScreen(const LedgerTexts &texts, QWidget *parent);

    // Button1 the side's action (F2), Button2 导出 (F3), Button3 打印 (F4), Button4 查看单据 (F5),
    // Button5 退出; the buttons' row goes first in the screen's layout.
    QHBoxLayout *buildTools(std::function<void()> act, std::function<void()> view);
    // The filter strip: `moreFilters` puts the side's own filters after the handler's list.
    QWidget *buildFilterStrip(const std::function<void(QWidget &bar, QHBoxLayout &row)> &moreFilters = {});

    struct SummarySetup
    {
        QString caption;    // the tab
        QStringList checks; // CheckBox1, CheckBox2, … in their order
        QString note;       // beside the check boxes
        ClientDataSet *rows = nullptr;
        QList<grids::GridColumn> columns;
        ClientDataSet *detailRows = nullptr;
        QList<grids::GridColumn> detailColumns;
    };
    // Creates PageControl1 with the summary as its first tab: the check boxes with the note, DBGridEh1
    // over the sums and below it, in the group "<party>帐务明细", Label_mx and DBGridEh2. Returns the
    // check boxes.
    QList<QCheckBox *> addSummaryTab(const SummarySetup &setup);

    // The screen's layout: the tools, the filter strip, `panels`, the tabs and the status line.
    void layOut(QHBoxLayout *tools, QWidget *filterStrip, const QList<QWidget *> &panels = {});
    // The grid of each tab, in tab order, for export and print.
    void setTabGrids(const QList<grids::DataGrid *> &grids) { m_tabGrids = grids; }
    grids::DataGrid *gridInFront() const;

    // "设置显示列", and unless `columnsOnly` "导    出" and "打    印" of `grid`.
    void addGridActions(QMenu &menu, grids::DataGrid *grid, bool columnsOnly = false);
    // "单据过滤": 0 shows every row of `rows`, another kind only the rows of that Dj_zt.
    static void filterByKind(ClientDataSet &rows, int kind);
    // The summary's current party into the party box, then `tab` in front and queried.
    void showPartyOn(ClientDataSet &summary, QStringView nameField, int tab);

private:
    LedgerTexts m_texts;
    QList<grids::DataGrid *> m_tabGrids;
};

} // namespace ledger
