// The frame of a dialog that shows one bill above the history of what was paid or received on it:
// the bill's read-only fields two to a row in "单据信息", the history grid in its own box taking the
// height, and "查看单据" and "退出(Esc)" at the right.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace grids {
class DataGrid;
}

namespace kit {

struct BillHistoryParts
{
    QList<QLineEdit *> fields; // one per caption, named AdvEdit1, AdvEdit2, …
    grids::DataGrid *grid = nullptr;
    QPushButton *view = nullptr;  // Button1 "查看单据"; a double click on the grid does the same
    QPushButton *close = nullptr; // Button2 "退出(Esc)", rejects the dialog
};

// Lays out `dialog`. `makeGrid` makes the history grid as a child of the box it is given; `view`
// runs on the view button and on a double click in the grid.
BillHistoryParts layOutBillHistory(QDialog &dialog, const QStringList &captions, const QString &historyTitle,
                                   const std::function<grids::DataGrid *(QWidget *box)> &makeGrid,
                                   const std::function<void()> &view);

} // namespace kit
