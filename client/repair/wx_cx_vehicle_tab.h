// "维修车辆状态": the vehicles whose jobs arrived in a range of days, waiting, in the workshop or
// done, with the service work and the parts of the chosen vehicle's job in two tabs below.
#pragma once

#include "repair/wx_cx_tab.h"

class ClientDataSet;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace repair {

class WxCxVehicleTab : public WxCxTab
{
public:
    explicit WxCxVehicleTab(QWidget *parent = nullptr);

    grids::DataGrid *mainGrid() const override { return DBGridEh_CarZT; }
    QDateEdit *fromDate() const override { return DateTimePicker1; }
    QDateEdit *toDate() const override { return DateTimePicker2; }
    QPushButton *queryButton() const override { return BitBtn_CarZT; }
    QPushButton *morePresetsButton() const override { return BitBtn_More; }
    QList<grids::DataGrid *> gridsWithServiceLineMenu() const override { return {DBGridEh_CarZT}; }
    QList<grids::DataGrid *> rememberedGrids() const override
    {
        return {DBGridEh_CarZT, DBGridEh_Clzt_Fw, DBGridEh_Clzt_Pj};
    }

    QDateEdit *DateTimePicker1 = nullptr; // 进厂时间： from
    QDateEdit *DateTimePicker2 = nullptr; // to
    QComboBox *AdvComboBox_Wxzt = nullptr; // 维修状态： "所有车辆", "待修车辆", "正在维修", "维修完成"
    QLineEdit *AdvEdit_Cphm = nullptr;     // 车牌号码：
    QPushButton *BitBtn_CarZT = nullptr; // 查询
    QPushButton *BitBtn_More = nullptr;  // 更多查询
    ClientDataSet *CDS_CarZT = nullptr;
    ClientDataSet *Cds_Clzt_Fw = nullptr;
    ClientDataSet *Cds_Clzt_Pj = nullptr;
    grids::DataGrid *DBGridEh_CarZT = nullptr;
    QTabWidget *PageControl_Clzt = nullptr; // 维修项目, 配件项目
    grids::DataGrid *DBGridEh_Clzt_Fw = nullptr;
    grids::DataGrid *DBGridEh_Clzt_Pj = nullptr;

    void QueryClick();
    // The service work and parts of the current vehicle's job by its state; both closed without a
    // current vehicle.
    void LoadVehicleDetail();
};

} // namespace repair
