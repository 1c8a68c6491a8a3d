// What the purchase-side and the stock-side part pickers share: the search field, the category
// tree, two candidate pages, the quantity dialog for a picked candidate, the grid of picked lines
// with its price, quantity and remark edits, its price choice and delete, and saving or leaving.
// Each picker adds its queries, its starting price and its buttons.
#pragma once

#include "kit/grid_columns.h"
#include "pickers/picked_lines.h"

#include <QDialog>
#include <client_dataset.h>
#include <master_data/line_entry.h>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace grids {
class DataGrid;
}

class PartPickerBase : public QDialog
{
    Q_OBJECT

public:
    // The lines picked; meaningful after the OK result.
    QList<pickers::PickedStockLine> chosen();
    // The opener's price lock: the price column and the quantity dialog's price stay as given.
    void setPriceLocked(bool locked);
    bool priceLocked() const { return m_priceLocked; }
    void setSupplierPageVisible(bool visible);

    QString SelectID; // the category filter: quoted codes, empty for none
    ClientDataSet CDS_Spxx;
    ClientDataSet CDS_Spxx_Ghs;
    ClientDataSet CDS_Select;
    QLineEdit *AdvEdit1 = nullptr;       // 配件编码或名称：
    QPushButton *SpeedButton6 = nullptr; // 查询
    QPushButton *SpeedButton1 = nullptr; // 选中
    QPushButton *SpeedButton7 = nullptr; // 保存
    QPushButton *SpeedButton3 = nullptr; // 退出
    QTreeWidget *RzTreeView1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;    // first page
    grids::DataGrid *supplierGrid = nullptr; // second page
    grids::DataGrid *DBGridEh3 = nullptr;    // the picked lines
    QMenu *PopupMenu1 = nullptr;             // of the candidate grids
    QMenu *PopupMenu2 = nullptr;             // of the picked lines
    QLabel *StatusBar1 = nullptr;

    void SpeedButton1Click(); // picks the current candidate of the active page
    void SpeedButton3Click(); // leaves, asking first when lines are picked
    void SpeedButton6Click(); // the query of the active page
    void SpeedButton7Click(); // saves
    // "..." in the price cell of the current picked line.
    void choosePrice();
    // "删除" of the current picked line, after the question.
    void deleteLine();

protected:
    struct Layout
    {
        const char16_t *firstPage;
        const char16_t *secondPage;
        const char16_t *secondGridName;
        const char16_t *searchHint;
        const char16_t *status;
        QList<grids::GridColumn> firstColumns;
        QList<grids::GridColumn> secondColumns;
        QList<grids::GridColumn> lineColumns;
    };
    PartPickerBase(QWidget *parent, const QString &objectName);
    // Builds the screen; `extra` are the picker's own buttons, placed after "选中".
    void build(const Layout &layout, QList<QPushButton *> extra);
    QHBoxLayout *toolBar() const { return m_toolBar; }

    virtual QString firstPageSql() = 0;
    virtual QString secondPageSql() = 0;
    // What the quantity dialog starts with for the current row of `candidates`.
    virtual master_data::LineRequest lineRequest(ClientDataSet &candidates) = 0;

    bool onFirstPage() const;
    ClientDataSet &activeCandidates();
    // Picks the current row of `candidates` through the quantity dialog.
    void pick(ClientDataSet &candidates);
    void keyPressEvent(QKeyEvent *event) override;
    // The three grids keep their layouts in Grid.ini under the picker's name.
    void done(int result) override;

private:
    void searchAndMove();
    bool m_priceLocked = false;
    bool m_refreshing = false;
    QHBoxLayout *m_toolBar = nullptr;
};

namespace pickers {
// The candidate columns of a part grid that both pickers show, in their order.
grids::GridColumn fixedColumn(const QString &field, const QString &title, int width);
grids::GridColumn priceColumn(const QString &field, const QString &title);
QList<grids::GridColumn> pickedLineColumns(bool withCategory);
} // namespace pickers
