// The screen both event trackings share: the date range with its presets, the party field with its
// picker panel, the event list, and "查看单据" through the reprint routine of the bill's kind.
#pragma once

#include "reports/event_tracking.h"
#include "reports/report_parts.h"
#include "reports/report_tab.h"

#include <client_dataset.h>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace grids {
class DataGrid;
}

namespace reports {

class EventTrackingScreen : public ReportTab
{
    Q_OBJECT

public:
    DateRangeControls dates;
    QLineEdit *AdvEditBtn1 = nullptr;     // the party's name
    QPushButton *Button_Party = nullptr;  // ">": the picker panel with every active party
    QComboBox *AdvComboBox1 = nullptr;    // 事件类型：
    QPushButton *BitBtn1 = nullptr;       // 查询
    QFrame *Panel_Party = nullptr;        // the picker panel
    QPushButton *BitBtn_Choose = nullptr; // 选中
    QPushButton *BitBtn_Cancel = nullptr; // 取消
    grids::DataGrid *DBGridEh1 = nullptr; // the events
    QTreeWidget *RzTreeView1 = nullptr;   // the picker's category tree
    grids::DataGrid *DBGridEh6 = nullptr; // the picker's parties

    void BitBtn1Click();
    // "查看单据": the current bill's preview by its kind; other kinds do nothing.
    void ViewBillClick();
    // Enter in the party field.
    void partyEntered();
    void showAllParties();
    void choosePartyClick();
    // The active parties of `node`'s category and all below it; the top node lists every one.
    void showCategory(QTreeWidgetItem *node);

protected:
    EventTrackingScreen(Counterparty side, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void searchParties(const QString &text);
    Counterparty m_side;

protected:
    ClientDataSet m_events;  // the events
    ClientDataSet m_parties; // the picker's parties
};

} // namespace reports
