// The inline counterparty picker of the summary and analysis screens: a box with ">" that drops a
// panel with the category tree and the list of active customers and members, customers or
// suppliers. Enter searches the box's text: no match keeps the focus in the box, exactly one is
// taken at once, more put the focus in the list. A choice puts the name into the box.
#pragma once

#include "reports/counterparty_search.h"

#include <QWidget>
#include <client_dataset.h>

class QFrame;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace grids {
class DataGrid;
}

namespace reports {

class CounterpartyBox : public QWidget
{
    Q_OBJECT

public:
    // `screen` holds the panel; `editName` and `buttonName` are the box's and the button's names.
    CounterpartyBox(QWidget *screen, Counterparties kind, const QString &editName, const QString &buttonName,
                    const QString &hint);

    QLineEdit *edit = nullptr;
    QPushButton *button = nullptr;
    QFrame *panel = nullptr;
    QTreeWidget *tree = nullptr;
    grids::DataGrid *list = nullptr;
    ClientDataSet rows;

    QString text() const;
    // ">": every active counterparty, the panel shown.
    void openPanel();
    // Refills the list with the matches of the box's text; the number of matches.
    int search();
    // Takes the list's current row: its name into the box, the panel hidden, chosen() emitted.
    void take();

signals:
    void chosen();
    // Enter in a blank box while the panel is hidden.
    void blankEnter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enterPressed();
    void showCategory();
    void placePanel();

    Counterparties m_kind;
    QWidget *m_screen;
};

} // namespace reports
