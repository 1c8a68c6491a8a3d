// "配件返厂维修": parts a customer brought back, registered as sent to the factory for repair
// (tab "配件返厂登记", with its part picker panel) and listed with their state (tab "配件返厂记录"),
// where "修改" opens TF_fcwx_xg. Modal, opened from the main menu under sales right 8. Both writes
// go through the server, which checks that right again.
#pragma once

#include "repair/factory_return_groups.h"

#include <QDialog>
#include <client_dataset.h>
#include <memory>

class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
namespace grids {
class DataGrid;
}

class TF_fcwx : public QDialog
{
    Q_OBJECT

public:
    explicit TF_fcwx(QWidget *parent = nullptr);
    ~TF_fcwx() override;

    ClientDataSet CDS_Xfpj; // parts this customer bought
    ClientDataSet CDS_Pjxx; // all parts in use
    ClientDataSet CDS_Wxjl; // the return records

    QTabWidget *PageControl1 = nullptr; // 配件返厂登记, 配件返厂记录
    std::unique_ptr<repair::FactoryReturnGroups> groups;
    QPushButton *Button_Save = nullptr;  // 保存(F5)
    QPushButton *Button_Close = nullptr; // 退出(Esc)

    QFrame *Panel_pj = nullptr;           // the part picker, hidden until a part search
    QTabWidget *PageControl_pj = nullptr; // 该客户消费过的配件, 所有配件信息
    grids::DataGrid *DBGridEh_xfpj = nullptr;
    grids::DataGrid *DBGridEh_pjxx = nullptr;
    QPushButton *Button_Choose = nullptr;     // 选中 (F8)
    QPushButton *Button_PanelClose = nullptr; // 退出

    QDateEdit *DateTimePicker1 = nullptr; // 返厂日期： from
    QDateEdit *DateTimePicker2 = nullptr; // to
    QPushButton *BitBtn_More = nullptr;   // the window's own presets
    QComboBox *AdvComboBox_kh = nullptr;  // 客户名称：, any text may be typed
    QLineEdit *AdvEdit_pjmc = nullptr;    // 配件名称：
    QPushButton *BitBtn_cx = nullptr;     // 查询
    QPushButton *Button_Export = nullptr;
    QPushButton *Button_Print = nullptr;
    QPushButton *Button_Change = nullptr; // 修改
    QPushButton *Button_Exit = nullptr;
    grids::DataGrid *DBGridEh1 = nullptr; // the records
    QMenu *PopupMenu1 = nullptr;

    void SpeedButton_khClick();
    void PartSearch();
    void ChoosePart();
    void SaveClick();
    void QueryClick();
    // Sets both dates to the preset at `index` of U_Public::yearPresets and runs the query.
    void PresetClick(int index);
    void ChangeClick();

    void done(int result) override;

private:
    QWidget *registrationPage();
    QWidget *recordsPage();
    void buildPicker(QWidget *page);
    void placePicker();
    bool eventFilter(QObject *watched, QEvent *event) override;
};
