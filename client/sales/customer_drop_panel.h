// The drop panel of a customer box: the customer category tree beside the list of customers not
// stopped, with "选中" and "取消". The box it serves searches through it on Enter, Up and Down
// move the list while it is open, and choosing writes the name into the box and runs the owner's
// query.
#pragma once

#include <QFrame>
#include <client_dataset.h>
#include <functional>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace grids {
class DataGrid;
}

namespace sales {

// The customer-type filter of a category node: ",'code'…" of the categories below it and its own.
QString categoryCodes(const QTreeWidgetItem *node);

class CustomerDropPanel : public QFrame
{
    Q_OBJECT

public:
    // `query` runs the owner's query after a choice, or for Enter in a blank box.
    CustomerDropPanel(QWidget *parent, QLineEdit *box, std::function<void()> query);

    QTreeWidget *RzTreeView2 = nullptr;
    grids::DataGrid *DBGridEh_kh = nullptr;
    ClientDataSet CDS_kh; // id, mc, lx, dh, dz

    // ">": lists every customer and opens the panel.
    void showAll();
    // Enter in the box. With the panel open: no match stays in the box, one is taken, several
    // move to the list. With it closed: a blank box runs the query, one match is taken, else the
    // panel opens with the matches.
    void search();
    // "选中", Enter or a double click in the list: takes the current customer.
    void choose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void list(const QString &search, const QString &categories);

    QLineEdit *m_box = nullptr;
    std::function<void()> m_query;
};

} // namespace sales
