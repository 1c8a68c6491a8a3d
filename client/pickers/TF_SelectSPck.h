// "选择配件": the sales-side part picker. Lists the parts in use with their stock per permitted
// warehouse, or the parts the counterparty bought before; each chosen part passes through
// "输入金额或配件数量" preset with the counterparty's price and rate and lands in CDS_Select, where
// price, rate, quantity and remark can still be changed. Writes nothing; the opener reads lines()
// after OK.
#pragma once

#include "pickers/sales_part_picker.h"

#include <QDialog>

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace grids {
class DataGrid;
}

class TF_SelectSPck : public QDialog
{
    Q_OBJECT

public:
    explicit TF_SelectSPck(QWidget *parent = nullptr);

    void setRequest(const pickers::SalesPickerRequest &request);
    QList<pickers::PickedLine> lines() const;

    // Set by the opener (setRequest).
    QString dw_id;
    QString dw_name;
    int khmrsj = 0;
    double xszk = 1;
    QString kcmc;
    QString SelectID; // quoted category codes of the chosen node and its descendants

    QPushButton *Button_Query = nullptr;  // 查询 (F3)
    QPushButton *Button_Select = nullptr; // 选中 (F8)
    QPushButton *Button_Save = nullptr;   // 保存 (F5)
    QPushButton *Button_Exit = nullptr;   // 退出 (Esc)
    QLineEdit *AdvEdit1 = nullptr;        // search
    QCheckBox *CheckBox1 = nullptr;       // 隐藏0库存配件
    QPushButton *Button1 = nullptr;       // 销售临时配件
    QComboBox *AdvComboBox_ck = nullptr;  // 所有仓库, then the permitted warehouses
    QTreeWidget *RzTreeView1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    ClientDataSet *CDS_Spxx = nullptr;
    ClientDataSet *CDS_Spxx_kh = nullptr;
    ClientDataSet *CDS_Select = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr;  // 所有配件
    grids::DataGrid *DBGridEh2 = nullptr;  // 该客户销售过的配件
    grids::DataGrid *DBGridEh3 = nullptr;  // the picked lines
    QToolButton *SpeedButton_dj = nullptr; // the price chooser of the current picked line
    QPushButton *Button_Delete = nullptr;  // 删除
    QMenu *PopupMenu1 = nullptr;           // 设置显示列 of the list in front
    QMenu *PopupMenu2 = nullptr;           // 删除该商品, 设置显示列 of the picked lines

    void Query();
    void SelectPart();
    void TemporaryPart();
    void ChoosePrice();
    void DeleteLine();
    void Save();

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    ClientDataSet &front() const;
    grids::DataGrid *frontGrid() const;
    void categoryChosen(QTreeWidgetItem *node);
    void searchEntered();
    // A value typed into the picked-lines grid.
    void lineEdited(int row, const QString &field, const QString &text);
    void postPendingEdit();

    bool m_priceLocked = false;
    bool m_rateLocked = false;
};
