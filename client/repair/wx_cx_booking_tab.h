// "车辆预约查询" inside the repair query: the members' bookings of a range of days, of one state and
// plate when asked, with the state of the current booking changed from the grid menu.
#pragma once

#include "repair/wx_cx_tab.h"

class ClientDataSet;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;

namespace repair {

class WxCxBookingTab : public WxCxTab
{
public:
    explicit WxCxBookingTab(QWidget *parent = nullptr);

    grids::DataGrid *mainGrid() const override { return DBGridEh_Hyyy; }
    QDateEdit *fromDate() const override { return DateTimePicker1; }
    QDateEdit *toDate() const override { return DateTimePicker2; }
    QPushButton *queryButton() const override { return BitBtn_Hyyy; }
    QPushButton *morePresetsButton() const override { return BitBtn_More; }
    QList<grids::DataGrid *> rememberedGrids() const override { return {DBGridEh_Hyyy}; }

    QDateEdit *DateTimePicker1 = nullptr;  // 预约时间： from
    QDateEdit *DateTimePicker2 = nullptr;  // to
    QComboBox *AdvComboBox_Yyzt = nullptr; // 预约状态： "所有状态", then the four states
    QLineEdit *AdvEdit_Yycphm = nullptr;   // 车牌号码：
    QPushButton *BitBtn_Hyyy = nullptr;    // 查询
    QPushButton *BitBtn_More = nullptr;    // 更多查询
    ClientDataSet *Cds_Hyyy = nullptr;
    grids::DataGrid *DBGridEh_Hyyy = nullptr;
    QMenu *PopupMenu_Hyyy = nullptr; // 设置显示列, 预约状态 ▸
    QList<QAction *> stateItems;     // 已预约 … 已过期, data 0 to 3

    void QueryClick();
    // Ticks the state item of the current booking's zt.
    void PopupMenuPopup();
    // Sets the current booking to state `zt` on the server, queries again and returns to it.
    void StateItemClick(int zt);
};

} // namespace repair
