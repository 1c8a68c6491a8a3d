// The service lines of a repair screen as the operator edits them: added from the service item
// picker, changed in the service line dialog, deleted, found by the quick search and typed into
// their cells, with the staff commissions tied to each line by its key; and the datasets, search
// list and new service item those screens build it from. The quick repair order (and the forms
// built on it) and the dispatch each own one; how a row of the quick search's list becomes a line
// stays the screen's own.
#pragma once

#include "master_data/service_items.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class ClientDataSet;
class QLineEdit;
class QWidget;

namespace grids {
class DataGrid;
}

namespace repair {

struct ServiceLineEntry;

// CDS_Wx_Items of a screen, empty, owned by `owner`.
ClientDataSet *newServiceLines(QObject *owner);
// CDS_Wx_Items_Ygtc of a screen, empty, owned by `owner`.
ClientDataSet *newCommissionRows(QObject *owner);
// The quick search's list of service items: CDS_Items, owned by `owner`, in DBGrid_Items on the
// hidden Panel_wxxm under `parent`, whose "选中" and double click run `take`.
struct ServiceSearchList
{
    ClientDataSet *found = nullptr;
    grids::DataGrid *grid = nullptr;
    QWidget *panel = nullptr;
};
ServiceSearchList serviceSearchList(QObject *owner, QWidget *parent, std::function<void()> take);
// "新增维修项目": the item the operator added to the master data, after the add right; nothing
// when refused or cancelled.
std::optional<master_data::ServiceItem> newServiceItem();

// A child of the screen, made after the controls it works on, so it is destroyed after them.
class ServiceLineEditor : public QObject
{
public:
    // The screen's controls and datasets the editor works on; the screen owns them all.
    struct Parts
    {
        QWidget *screen = nullptr;            // parent of the picker and the line dialog
        ClientDataSet *lines = nullptr;       // CDS_Wx_Items
        ClientDataSet *commissions = nullptr; // CDS_Wx_Items_Ygtc
        grids::DataGrid *grid = nullptr;      // DBGridEh1
        QLineEdit *search = nullptr;          // AdvEdit_wxxm
        ClientDataSet *found = nullptr;       // CDS_Items, the quick search's rows
        QWidget *foundPanel = nullptr;        // Panel_wxxm
        grids::DataGrid *foundGrid = nullptr; // DBGrid_Items
    };
    struct Hooks
    {
        std::function<void(ClientDataSet &row)> take; // one line from the quick search's current row
        std::function<void()> changed;                // after the lines changed
    };

    ServiceLineEditor(Parts parts, Hooks hooks);

    // A quotation names no staff: the picker and the line dialog show no commission group, and a
    // picked line keeps its item's list price, commission and remark.
    void leaveOutStaff();

    // The picker at the bill's service rate, with a member's own rates when memberId is given.
    void add(double rate, const QString &memberId);
    // The line dialog for the current line.
    void edit();
    // The current line and its commission rows, once the operator agreed.
    void remove();
    // Enter in the quick search: one row found is taken at once, several open the list.
    void quickSearch();
    // "选中" of the quick search's list.
    void takeFound();

    // The price, rate, quantity and remark typed into the grid's cells, the double click on any
    // other cell, and the grid's "修改" and "删除" columns.
    void editInGrid();
    // The "修改" and "删除" columns again, after the grid's columns moved.
    void useButtonColumns();

private:
    // The dialog's entry into the current line: its commission rows are replaced.
    void store(qint64 key, const ServiceLineEntry &entry);
    // The operator may not change a service line's price and rate (repair right 4).
    static bool pricesLocked();

    Parts m_parts;
    Hooks m_hooks;
    bool m_withStaff = true;
};

} // namespace repair
