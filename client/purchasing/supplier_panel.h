// The supplier drop panel of "进退货查询": the supplier category tree beside the suppliers not
// stopped, with "选中" and "取消". A category other than the root limits the list to that category
// and those below it; choosing a supplier hands its name on.
#pragma once

#include <QFrame>
#include <client_dataset.h>
#include <functional>

class QTreeWidget;

namespace grids {
class DataGrid;
}

namespace purchasing {

class SupplierPanel : public QFrame
{
    Q_OBJECT

public:
    SupplierPanel(QWidget *parent, std::function<void(const QString &name)> chosen);

    ClientDataSet CDS_Ghs;
    QTreeWidget *RzTreeView2 = nullptr;
    grids::DataGrid *DBGridEh_ghs = nullptr;

    // ">": every supplier not stopped, then the panel shows.
    void showAll();
    // The suppliers not stopped whose id, name, short name or phone contains `text`, of any
    // category; their count, -1 when the read failed and the list kept its rows.
    int search(const QString &text);
    // Up and Down of the supplier box while the panel is open.
    void moveCurrent(int step);
    // "选中", Enter or a double click in the list: hides the panel and hands on the current name.
    void choose();

protected:
    // Enter in the list chooses.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The suppliers not stopped matching `text` (any text when empty) in the quoted category codes
    // (any category when empty); their count, -1 when the read failed and the list kept its rows.
    int read(const QString &text, const QString &categoryCodes);

    std::function<void(const QString &)> m_chosen;
};

} // namespace purchasing
