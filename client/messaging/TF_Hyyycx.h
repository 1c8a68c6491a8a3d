// "车辆预约查询": the members' bookings of a range of days, of one state and plate when asked, with
// the state of the current booking changed from the grid menu.
#pragma once

#include "shell/U_Public_tabs.h"

#include <client_dataset.h>

class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;

namespace grids {
class DataGrid;
}

class TF_Hyyycx : public core::TabScreen
{
    Q_OBJECT

public:
    explicit TF_Hyyycx(QWidget *parent = nullptr);

    QPushButton *Button1 = nullptr;       // 导出
    QPushButton *Button2 = nullptr;       // 打印
    QPushButton *Button3 = nullptr;       // 退出
    QDateEdit *DateTimePicker1 = nullptr; // 预约时间： from
    QDateEdit *DateTimePicker2 = nullptr; // to
    QComboBox *AdvComboBox1 = nullptr;    // 预约状态： "所有状态", then the four states
    QPushButton *BitBtn1 = nullptr;       // 查询
    QLineEdit *AdvEdit1 = nullptr;        // 车牌号码：
    ClientDataSet CDS_Hyyy;
    grids::DataGrid *DBGridEh1 = nullptr;
    QMenu *PopupMenu1 = nullptr; // 设置显示列, 预约状态 ▸
    QList<QAction *> stateItems; // 已预约 … 已过期, data 0 to 3

    void BitBtn1Click();
    // Ticks the state item of the current booking's zt.
    void PopupMenu1Popup();
    // Sets the current booking to the item's state, queries again and returns to the booking.
    void StateItemClick(int zt);
    void FormKeyDown(QKeyEvent *event) override;

protected:
    void closeEvent(QCloseEvent *event) override;
};
