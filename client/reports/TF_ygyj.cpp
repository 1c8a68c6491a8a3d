/*
 * Shows staff results on three tabs, each with its own dataset and grid: a summary computed by a
 * server method, and product and service lines read by SQL. The query button and a pick in the
 * staff combo both end in BitBtn1Click, which refills the dataset of the tab in front and leaves
 * the other two alone. The tabs share the date range and staff choice, so after a filter change a
 * tab keeps its earlier rows until it is queried again. Printing and export act on the grid in
 * front. Column layouts are restored on construction and saved on close.
 */
#include "reports/TF_ygyj.h"

#include "base/U_Public.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "reports/car_care_staff.h"
#include "transport/TServerMethods1Client.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// The values are tab indexes, so they must follow the order of the addTab calls in the constructor
// and of the array in gridInFront. A tab inserted before the others would send queries to the
// wrong dataset.
enum Page { Overall, Products, Services };

} // namespace

TF_ygyj::TF_ygyj(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_ygyj"_s);
    setWindowTitle(u"员工业绩查询"_s);
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"打印", {}, [this] { PrintClick(); }},
                                                           {u"Button2", u"导出", {}, [this] { ExportClick(); }},
                                                           {u"Button3", u"退出", {}, [this] { close(); }},
                                                       });
    tools.buttons[0]->setToolTip(u"打印 (F5)"_s);
    tools.buttons[1]->setToolTip(u"导出 (F6)"_s);
    tools.buttons[2]->setToolTip(u"退出 (Esc)"_s);

    // Created first because dateRange and endFilterRow are both given this button.
    BitBtn1 = queryButton(this);
    dates = dateRange(this, BitBtn1, QDate::currentDate());
    AdvComboBox1 = staffList(this, true);
    addFilter(dates.row, u"员工姓名："_s, AdvComboBox1);
    endFilterRow(dates.row, BitBtn1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    CDS_Ygyj.setObjectName(u"CDS_Ygyj"_s);
    DBGridEh1 = kit::grid(
        PageControl1, u"DBGridEh1"_s, &CDS_Ygyj,
        {kit::labelled(kit::textColumn(u"ygmc"_s, u"员工姓名"_s)), quantityColumn(u"fwcs"_s, u"服务次数"_s),
         kit::moneyColumn(u"fwje"_s, u"服务金额"_s), kit::moneyColumn(u"cpze"_s, u"销售产品总额"_s, 100),
         kit::moneyColumn(u"tcze"_s, u"销售套餐总额"_s, 100), kit::moneyColumn(u"hykze"_s, u"销售会员卡总额"_s, 110)});
    PageControl1->addTab(DBGridEh1, u"员工综合业绩"_s);
    // Both detail tabs show the same seven fields, which creditedLinesSql selects under these
    // names; just the captions differ. The unit price is wrapped in unsummed because adding up the
    // prices of different lines gives no useful total.
    const auto lineColumns = [](const QString &code, const QString &name, const QString &count, const QString &amount,
                                const QString &staff) {
        return QList<grids::GridColumn>{kit::labelled(kit::textColumn(u"Date_Time"_s, u"消费日期"_s, 140)),
                                        kit::counted(kit::textColumn(u"T_ID"_s, code)),
                                        kit::textColumn(u"T_Name"_s, name, 160),
                                        unsummed(kit::moneyColumn(u"dj"_s, u"单价"_s)),
                                        quantityColumn(u"sl"_s, count),
                                        kit::moneyColumn(u"zje"_s, amount),
                                        kit::textColumn(u"tcyg"_s, staff, 160)};
    };
    CDS_Cpyj.setObjectName(u"CDS_Cpyj"_s);
    DBGridEh2 = kit::grid(PageControl1, u"DBGridEh2"_s, &CDS_Cpyj,
                          lineColumns(u"产品编号"_s, u"产品名称"_s, u"消费数量"_s, u"消费金额"_s, u"销售员工"_s));
    PageControl1->addTab(DBGridEh2, u"员工产品业绩"_s);
    CDS_Fwyj.setObjectName(u"CDS_Fwyj"_s);
    DBGridEh3 = kit::grid(PageControl1, u"DBGridEh3"_s, &CDS_Fwyj,
                          lineColumns(u"服务编号"_s, u"项目名称"_s, u"服务次数"_s, u"服务金额"_s, u"服务员工"_s));
    PageControl1->addTab(DBGridEh3, u"员工服务业绩"_s);
    for (grids::DataGrid *grid : {DBGridEh1, DBGridEh2, DBGridEh3}) {
        // The title is read from the tab when the callback runs, so the same lambda serves all
        // three grids.
        reportGridMenu(grid, [this] { return PageControl1->tabText(PageControl1->currentIndex()); });
    }

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(dates.row);
    main->addWidget(PageControl1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_ygyj::BitBtn1Click);
    // activated fires when the operator picks an entry, even the current one again, and not when
    // code changes the index, so filling the combo starts no query.
    connect(AdvComboBox1, &QComboBox::activated, this, &TF_ygyj::BitBtn1Click);

    // Both calls work on the whole screen, so the grids must exist by now. The object name is the
    // key under which closeEvent saves the layouts.
    U_Public::SetDBGrid(this);
    grids::restoreGridLayouts(*this, objectName());
}

QString TF_ygyj::chosenStaff() const
{
    // Entry 0 stands for all staff and index -1 for no selection; both give an empty string, which
    // callers take as no staff filter.
    return AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString();
}

void TF_ygyj::BitBtn1Click()
{
    const DayRange days = daysOf(dates);
    // An empty staff name makes creditedLinesSql return the lines that credit anybody, whereas the
    // overall tab then sends the full list of names to the server.
    switch (PageControl1->currentIndex()) {
    case Overall:
        queryPerformance();
        break;
    case Products:
        U_Public::Select_SQL(creditedLinesSql(days, chosenStaff(), CreditedLines::Products), CDS_Cpyj);
        break;
    case Services:
        U_Public::Select_SQL(creditedLinesSql(days, chosenStaff(), CreditedLines::Services), CDS_Fwyj);
        break;
    default:
        break;
    }
}

// The combo's names, or the chosen one; a refusal or failure keeps the rows shown before.
void TF_ygyj::queryPerformance()
{
    QStringList names;
    if (const QString one = chosenStaff(); !one.isEmpty()) {
        names << one;
    } else {
        // Starts at 1 to leave out the all-staff entry: with entries "all", "A" and "B" the server
        // gets A and B, each followed by CR LF. If the combo holds just entry 0 the list is empty
        // and the call is still made.
        for (int i = 1; i < AdvComboBox1->count(); ++i) {
            names << AdvComboBox1->itemText(i);
        }
    }
    const QString from = dates.from->date().toString(u"yyyy-MM-dd"_s);
    const QString to = dates.to->date().toString(u"yyyy-MM-dd"_s);
    const QString list = staffListArgument(names);
    VariantValue performance;
    // Lives until the function returns, so the wait cursor also covers loading the packet.
    const core::WaitCursor wait;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Select_Ygyj(U_Public::Client_Database, U_Public::Result_Str, from, to, list, performance);
        })) {
        return;
    }
    // The result is a variant; when it holds something other than a DataPacket, the dataset is
    // left as it is instead of being cleared.
    if (const DataPacket *rows = std::get_if<DataPacket>(&performance)) {
        CDS_Ygyj.loadPacket(*rows);
    }
}

grids::DataGrid *TF_ygyj::gridInFront() const
{
    grids::DataGrid *grids[] = {DBGridEh1, DBGridEh2, DBGridEh3};
    const int page = PageControl1->currentIndex();
    // With no current tab the index is -1 and the result is null, which PrintClick and ExportClick
    // take as nothing to do.
    return page >= 0 && page < 3 ? grids[page] : nullptr;
}

void TF_ygyj::PrintClick()
{
    if (grids::DataGrid *grid = gridInFront()) {
        U_Public::PrintGrid(grid, PageControl1->tabText(PageControl1->currentIndex()));
    }
}

void TF_ygyj::ExportClick()
{
    if (grids::DataGrid *grid = gridInFront()) {
        U_Public::SaveExcel(grid);
    }
}

void TF_ygyj::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // close() leads to closeEvent, so leaving by Escape saves the layouts too.
        close();
        return;
    }
    core::TabScreen::FormKeyDown(event);
}

void TF_ygyj::closeEvent(QCloseEvent *event)
{
    grids::saveGridLayouts(*this, objectName());
    core::TabScreen::closeEvent(event);
}
