/*
 * Builds a page that lists vehicles by arrival range, repair state and plate, with two tabs below
 * for the service work and parts of the current one. QueryClick fills CDS_CarZT, moves to its
 * first row and loads the detail at once; a later click on a row loads it again. LoadVehicleDetail
 * turns the row's state, plate and bill number into two statements, one for Cds_Clzt_Fw and one
 * for Cds_Clzt_Pj.
 */
#include "repair/wx_cx_vehicle_tab.h"

#include "base/U_Public.h"
#include "base/row_reader.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "repair/line_grid_tools.h"
#include "repair/repair_query_pages_sql.h"
#include "repair/wx_cx_filters.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

WxCxVehicleTab::WxCxVehicleTab(QWidget *parent) : WxCxTab(parent)
{
    setObjectName(u"TabSheet_CarZT"_s);
    setWindowTitle(u"维修车辆状态"_s);
    CDS_CarZT = new ClientDataSet(this);
    CDS_CarZT->setObjectName(u"CDS_CarZT"_s);
    Cds_Clzt_Fw = new ClientDataSet(this);
    Cds_Clzt_Fw->setObjectName(u"Cds_Clzt_Fw"_s);
    Cds_Clzt_Pj = new ClientDataSet(this);
    Cds_Clzt_Pj->setObjectName(u"Cds_Clzt_Pj"_s);

    auto *filter = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    // Opens on the current month: built on 9 March, the range starts at 1 March.
    const DateBar dates = presetDates(this, filter, u"进厂时间："_s, QDate(today.year(), today.month(), 1));
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    BitBtn_More = dates.presets;
    filter->addWidget(new QLabel(u"维修状态："_s, this));
    // The position in this list is cast to WorkshopState in QueryClick, so the order must match
    // that enum: 所有车辆 is 0, 待修车辆 1, 正在维修 2 and 维修完成 3. Inserting or sorting entries would shift
    // the states.
    AdvComboBox_Wxzt = kit::filterList(this, u"AdvComboBox_Wxzt"_s, u"所有车辆"_s,
                                       {u"待修车辆"_s, u"正在维修"_s, u"维修完成"_s}, [this] { QueryClick(); });
    filter->addWidget(AdvComboBox_Wxzt);
    filter->addWidget(new QLabel(u"车牌号码："_s, this));
    AdvEdit_Cphm = new QLineEdit(this);
    AdvEdit_Cphm->setObjectName(u"AdvEdit_Cphm"_s);
    // Longer pasted text is cut to 50 characters.
    AdvEdit_Cphm->setMaxLength(50);
    connect(AdvEdit_Cphm, &QLineEdit::returnPressed, this, &WxCxVehicleTab::QueryClick);
    filter->addWidget(AdvEdit_Cphm);
    BitBtn_CarZT = new QPushButton(u"查询"_s, this);
    BitBtn_CarZT->setObjectName(u"BitBtn_CarZT"_s);
    // Enter in the plate field already runs the query; this keeps a surrounding dialog from
    // treating the button as its auto-default.
    BitBtn_CarZT->setAutoDefault(false);
    connect(BitBtn_CarZT, &QPushButton::clicked, this, &WxCxVehicleTab::QueryClick);
    filter->addWidget(BitBtn_CarZT);
    filter->addWidget(BitBtn_More);
    filter->addStretch(1);

    // LoadVehicleDetail also reads xs_zt and Wxdid from this dataset. They have no column here, so
    // the statement must go on delivering them even though the grid doesn't show them.
    DBGridEh_CarZT = kit::grid(
        this, u"DBGridEh_CarZT"_s, CDS_CarZT,
        {kit::labelled(kit::textColumn(u"CarNO"_s, u"车牌号码"_s, 100)),
         kit::textColumn(u"C_Name"_s, u"客户名称"_s, 130),
         kit::counted(kit::textColumn(u"C_Linkman"_s, u"联系人"_s, 90)),
         kit::textColumn(u"C_Tel"_s, u"联系电话"_s, 110), kit::dateColumn(u"Begin_Date_Time"_s, u"开始维修时间"_s, 140),
         kit::dateColumn(u"End_Date_Time"_s, u"预计交车时间"_s, 140),
         kit::textColumn(u"wxzt"_s, u"维修车辆状态"_s, 100), kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 80)});
    connect(DBGridEh_CarZT, &QAbstractItemView::clicked, this, &WxCxVehicleTab::LoadVehicleDetail);

    // Only the quantity asks numberColumn for a sum; the unit price and the discount rate have no
    // useful total.
    DBGridEh_Clzt_Fw = kit::grid(
        this, u"DBGridEh_Clzt_Fw"_s, Cds_Clzt_Fw,
        {kit::textColumn(u"P_id"_s, u"维修项目代码"_s, 100), kit::textColumn(u"r_name"_s, u"维修项目名称"_s, 150),
         numberColumn(u"dj"_s, u"服务单价"_s, 80, u"0.00"_s), numberColumn(u"dzl"_s, u"折扣率"_s, 60, u"0.000"_s),
         numberColumn(u"sl"_s, u"数量/次数"_s, 75, u"0.##"_s, grids::FooterKind::Sum),
         kit::moneyColumn(u"zje"_s, u"总金额"_s, 90), kit::textColumn(u"bz"_s, u"备注"_s, 200)});
    DBGridEh_Clzt_Pj = kit::grid(
        this, u"DBGridEh_Clzt_Pj"_s, Cds_Clzt_Pj,
        {kit::textColumn(u"w_name"_s, u"仓库名称"_s, 90), kit::counted(kit::textColumn(u"P_ID"_s, u"配件编码"_s, 90)),
         kit::textColumn(u"P_Name"_s, u"配件名称"_s, 130), kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 50),
         kit::textColumn(u"T_P_Tm"_s, u"条码"_s, 90), kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
         kit::textColumn(u"P_Brand"_s, u"品牌"_s, 80), numberColumn(u"dj"_s, u"单价"_s, 70, u"0.00"_s),
         numberColumn(u"dzl"_s, u"折扣率"_s, 60, u"0.000"_s),
         numberColumn(u"sl"_s, u"数量"_s, 60, u"0.##"_s, grids::FooterKind::Sum),
         kit::moneyColumn(u"zje"_s, u"总金额"_s, 90), kit::textColumn(u"bz"_s, u"备注"_s, 150)});
    // addTab reparents both grids from the page to the tab widget, which then goes into the lower
    // pane as one widget.
    PageControl_Clzt = new QTabWidget(this);
    PageControl_Clzt->setObjectName(u"PageControl_Clzt"_s);
    PageControl_Clzt->addTab(DBGridEh_Clzt_Fw, u"维修项目"_s);
    PageControl_Clzt->addTab(DBGridEh_Clzt_Pj, u"配件项目"_s);

    layOutSplit(filter, DBGridEh_CarZT, PageControl_Clzt);
    U_Public::SetDBGrid(this);
}

// Reruns the list and brings the detail in line with it, so the tabs don't wait for a click.
void WxCxVehicleTab::QueryClick()
{
    WorkshopFilter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    // Only the number links list and enum: 正在维修 at position 2 becomes WorkshopState(2).
    f.state = WorkshopState(AdvComboBox_Wxzt->currentIndex());
    f.plate = AdvEdit_Cphm->text();
    const core::WaitCursor wait;
    U_Public::Select_SQL(workshopVehiclesSql(f), *CDS_CarZT);
    // Puts the dataset on the first vehicle, because LoadVehicleDetail works on the current row.
    // An empty result is handled there.
    CDS_CarZT->First();
    // Filling the dataset emits no clicked signal, so the detail has to be loaded by hand.
    LoadVehicleDetail();
}

void WxCxVehicleTab::LoadVehicleDetail()
{
    // With no current vehicle both tabs are emptied, or they would go on showing the work and
    // parts of an earlier one.
    if (!CDS_CarZT->active() || CDS_CarZT->IsEmpty()) {
        Cds_Clzt_Fw->close();
        Cds_Clzt_Pj->close();
        return;
    }
    // The numeric state chooses the statements; the wxzt column is only the text shown for it.
    const int state = int(rows::integer(*CDS_CarZT, u"xs_zt"));
    const QString plate = rows::text(*CDS_CarZT, u"CarNO");
    const QString bill = rows::text(*CDS_CarZT, u"Wxdid");
    const QString services = vehicleServicesSql(state, plate, bill);
    // With no services statement the method ends before either dataset is touched, so services and
    // parts are queried together or not at all.
    if (services.isEmpty()) {
        return;
    }
    // Set only once there is something to run. When called from QueryClick, that method's own wait
    // cursor is still alive and the two nest.
    const core::WaitCursor wait;
    U_Public::Select_SQL(services, *Cds_Clzt_Fw);
    U_Public::Select_SQL(vehiclePartsSql(state, plate, bill), *Cds_Clzt_Pj);
}

} // namespace repair
