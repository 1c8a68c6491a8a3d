// The quick customer and member picker that the first three pages of the repair query share: a
// panel with the list CDS_Khxx under the page's counterparty box, "选中" and "取消". Each page
// attaches its box, its client-type list and its query; choosing a row puts its name into the box
// and runs that page's query.
#pragma once

#include <QFrame>
#include <client_dataset.h>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace grids {
class DataGrid;
}

namespace repair {

class WxCxCustomerPicker : public QFrame
{
public:
    explicit WxCxCustomerPicker(QWidget *window);

    ClientDataSet CDS_Khxx;
    grids::DataGrid *DBGridEh_Khxx = nullptr;
    QPushButton *Button_Choose = nullptr; // 选中
    QPushButton *Button_Cancel = nullptr; // 取消

    // Wires the box's Enter and arrow keys and the ">" button to this picker for one page.
    void attach(QLineEdit *edit, QComboBox *kind, QPushButton *more, std::function<void()> query);
    // ">": every usable counterparty of the page's kind, panel shown.
    void listAll(QLineEdit *edit);
    void choose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Target
    {
        QLineEdit *edit = nullptr;
        QComboBox *kind = nullptr;
        std::function<void()> query;
    };
    int targetOf(const QObject *edit) const;
    void entered(QLineEdit *edit);
    bool load(int target, const QString &search);
    void showUnder(QLineEdit *edit);

    QList<Target> m_targets;
    int m_current = -1; // the page whose box the panel serves
};

} // namespace repair
