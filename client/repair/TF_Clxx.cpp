/*
 * Searches customer vehicles and member vehicles with one condition and shows them in two grids,
 * one per tab. QueryClick() fills both datasets whichever tab is in front, so changing tabs needs
 * no new read. Export and print work on a single grid, the one gridInFront() picks from the
 * current tab. Nothing is read when the screen opens; the grids fill on the first query.
 */
#include "repair/TF_Clxx.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "repair/vehicle_queries.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The columns both grids share after the owner's number, name and phone.
QList<grids::GridColumn> vehicleColumns(const QString &id, const QString &idTitle, const QString &name,
                                        const QString &nameTitle, const QString &tel)
{
    // Only number, name and phone have a field name per kind of owner, such as C_ID against M_ID.
    // The other fields, C_CarNO among them, must come back under the same name from both queries,
    // or one grid loses that column's data.
    return {kit::labelled(kit::textColumn(id, idTitle, 90)),
            kit::counted(kit::textColumn(name, nameTitle, 130)),
            kit::textColumn(u"C_CarNO"_s, u"车牌号码"_s, 90),
            kit::textColumn(tel, u"联系电话"_s, 100),
            kit::textColumn(u"CarType"_s, u"车辆类型"_s, 110),
            kit::textColumn(u"EngineNO"_s, u"发动机号"_s, 100),
            kit::textColumn(u"Car_Ys"_s, u"车辆颜色"_s, 70),
            kit::textColumn(u"ShelfNO"_s, u"车辆识别码(VIN)"_s, 150),
            kit::textColumn(u"InsuranceDate"_s, u"保险到期"_s, 90),
            kit::textColumn(u"CensorDate"_s, u"年审到期"_s, 90)};
}

} // namespace

TF_Clxx::TF_Clxx(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_Clxx"_s);
    setWindowTitle(u"车辆信息查询"_s);
    CDS_Khxx.setObjectName(u"CDS_Khxx"_s);
    Cds_Hyxx.setObjectName(u"Cds_Hyxx"_s);

    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button_Export", u"导出", Qt::Key_F2, [this] { ExportClick(); }},
                                    {u"Button_Print", u"打印", Qt::Key_F3, [this] { PrintClick(); }},
                                    {u"Button_Close", u"退出", {}, [this] { close(); }},
                                });
    Button_Export = tools.buttons[0];
    Button_Print = tools.buttons[1];
    Button_Close = tools.buttons[2];
    Button_Export->setToolTip(u"快捷键是：F2"_s);
    Button_Print->setToolTip(u"快捷键是：F3"_s);
    // The tool row gets no key for this button; Esc is handled in FormKeyDown().
    Button_Close->setToolTip(u"快捷键是：Esc"_s);

    Edit_cx = new QLineEdit(this);
    Edit_cx->setObjectName(u"Edit_cx"_s);
    Edit_cx->setMinimumWidth(240);
    BitBtn_cx = new QPushButton(u"查询"_s, this);
    BitBtn_cx->setObjectName(u"BitBtn_cx"_s);
    // Enter in the box already queries through returnPressed; an auto-default button inside a
    // dialog could answer the same key a second time.
    BitBtn_cx->setAutoDefault(false);
    connect(BitBtn_cx, &QPushButton::clicked, this, &TF_Clxx::QueryClick);
    connect(Edit_cx, &QLineEdit::returnPressed, this, &TF_Clxx::QueryClick);
    // Each insert goes just before the last item of the row, which moves on by one each time, so
    // label, box and button end up in this order. With 4 items at the start they land at 3, 4 and
    // 5.
    tools.layout->insertWidget(tools.layout->count() - 1, new QLabel(u"查询条件："_s, this));
    tools.layout->insertWidget(tools.layout->count() - 1, Edit_cx);
    tools.layout->insertWidget(tools.layout->count() - 1, BitBtn_cx);

    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, &CDS_Khxx,
                          vehicleColumns(u"C_ID"_s, u"客户编号"_s, u"C_Name"_s, u"客户名称"_s, u"C_Tel"_s));
    DBGridEh2 = kit::grid(this, u"DBGridEh2"_s, &Cds_Hyxx,
                          vehicleColumns(u"M_ID"_s, u"会员编号"_s, u"M_Name"_s, u"会员名称"_s, u"M_Tel"_s));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    // The customers' tab must stay first: gridInFront() takes index 0 for it and any other index
    // for the members.
    PageControl1->addTab(DBGridEh1, u"客户车辆信息"_s);
    PageControl1->addTab(DBGridEh2, u"会员车辆信息"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(PageControl1, 1);
    U_Public::SetDBGrid(this);
}

grids::DataGrid *TF_Clxx::gridInFront() const
{
    return PageControl1->currentIndex() == 0 ? DBGridEh1 : DBGridEh2;
}

void TF_Clxx::QueryClick()
{
    const QString condition = Edit_cx->text();
    // A named object, so it lives until both reads are done; an unnamed temporary would be gone
    // before the first one.
    const core::WaitCursor wait;
    // The two reads do not depend on each other: when this one fails, the members' vehicles are
    // still read.
    U_Public::Select_SQL(repair::customerVehiclesSql(condition), CDS_Khxx);
    U_Public::Select_SQL(repair::memberVehiclesSql(condition), Cds_Hyxx);
}

void TF_Clxx::ExportClick()
{
    U_Public::SaveExcel(gridInFront());
}

void TF_Clxx::PrintClick()
{
    // The caption of the front tab goes along as the title, so renaming a tab also changes the
    // printout.
    U_Public::PrintGrid(gridInFront(), PageControl1->tabText(PageControl1->currentIndex()));
}

void TF_Clxx::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}
