// What the sales and purchase summaries share: the filter panel (bill kind, warehouse, days with
// presets, handler, part category, counterparty, part text, "查询"), "表格显示" / "图表显示", one
// SummaryPage per grouping, the toolbar on the summary of the tab in front, and the layouts of the
// summary grids kept in Grid.ini.
#pragma once

#include "reports/counterparty_search.h"
#include "reports/report_parts.h"
#include "reports/report_tab.h"
#include "reports/summary_filter.h"
#include "reports/summary_page.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace reports {

class CounterpartyBox;

struct SummaryScreenShape
{
    QString objectName, caption;
    QStringList kindItems; // "所有单据" first
    Counterparties counterparties;
    QString counterpartyCaption, counterpartyEdit, counterpartyHint;
    QString partTextCaption, partTextHint;
    QString categoryStart; // the category box's first text
};

class SummaryScreen : public ReportTab
{
    Q_OBJECT

public:
    SummaryScreen(const SummaryScreenShape &shape, QWidget *parent = nullptr);

    DateRangeControls dates;
    QComboBox *AdvComboBox_djlx = nullptr; // 单据类型：
    QComboBox *AdvComboBox_ck = nullptr;   // 仓库名称：
    QComboBox *AdvComboBox1 = nullptr;     // 经办人：
    QLineEdit *AdvEditBtn1 = nullptr;      // 商品类型：
    QPushButton *SpeedButton1 = nullptr;   // its ">"
    CounterpartyBox *counterparty = nullptr;
    QLineEdit *AdvEdit_cx = nullptr;      // the part text
    QPushButton *BitBtn1 = nullptr;       // 查询
    QRadioButton *RadioButton1 = nullptr; // 表格显示
    QRadioButton *RadioButton2 = nullptr; // 图表显示
    QTabWidget *PageControl1 = nullptr;
    QList<SummaryPage *> summaryPages;
    QString SelectID;

    void BitBtn1Click();
    void chooseCategory();
    void ExportClick();
    void PrintClick();
    SummaryFilter filter() const;
    SummaryPage *pageInFront() const;

protected:
    // The grouping query of tab `tab`, its merge, and the lines of the current row of that tab.
    virtual QString groupsSql(int tab, const SummaryFilter &f) const = 0;
    virtual DataPacket merged(int tab, const DataPacket &groups) const = 0;
    virtual QString linesSql(int tab, const SummaryFilter &f, ClientDataSet &current) const = 0;
    virtual QList<int> kindsAt(int item) const = 0;
    // Adds the tabs; called once by the subclass's constructor.
    void addPages(const QList<SummaryPageShape> &shapes);

private:
    void loadDetail(SummaryPage *page);
    SummaryScreenShape m_shape;
};

} // namespace reports
