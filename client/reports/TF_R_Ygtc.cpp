/*
 * Shows commissions as totals per staff member, with the entries of the current one beside them,
 * and as a full list on a second page. One press of the query button fills all three data sets,
 * whichever page is in front. The entries take their name from the current record of the totals,
 * so the totals must be loaded first; a click on a total later reloads the entries alone. Grid
 * layouts are restored on construction and saved on closing.
 */
#include "reports/TF_R_Ygtc.h"

#include "base/U_Public.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "reports/car_care_staff.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// Gives ten columns with the staff name and nine without. The counted mark goes to the name when
// it is there and to the item number otherwise, so exactly one column carries it.
QList<grids::GridColumn> entryColumns(bool withStaff)
{
    QList<grids::GridColumn> columns{kit::labelled(kit::textColumn(u"Date_Time"_s, u"日期"_s, 140))};
    if (withStaff) {
        columns << kit::counted(kit::textColumn(u"ygmc"_s, u"员工名称"_s));
    }
    columns << (withStaff ? kit::textColumn(u"t_id"_s, u"项目/产品编号"_s)
                          : kit::counted(kit::textColumn(u"t_id"_s, u"项目/产品编号"_s)))
            << kit::textColumn(u"t_name"_s, u"项目/产品名称"_s, 140) << kit::textColumn(u"m_id"_s, u"会员编号"_s)
            << kit::textColumn(u"m_name"_s, u"会员姓名"_s) << kit::moneyColumn(u"xfje"_s, u"消费金额"_s)
            << kit::moneyColumn(u"tcje"_s, u"提成金额"_s) << kit::textColumn(u"u_name"_s, u"操作员"_s, 70)
            << kit::textColumn(u"bz"_s, u"备注"_s, 150);
    return columns;
}

} // namespace

TF_R_Ygtc::TF_R_Ygtc(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_R_Ygtc"_s);
    setWindowTitle(u"员工提成统计"_s);
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"打印", {}, [this] { PrintClick(); }},
                                                           {u"Button2", u"导出", {}, [this] { ExportClick(); }},
                                                           {u"Button3", u"退出", {}, [this] { close(); }},
                                                       });
    // The buttons are addressed by their place in the list above; reordering that list would put
    // the tips on the wrong ones.
    tools.buttons[0]->setToolTip(u"打印 (F5)"_s);
    tools.buttons[1]->setToolTip(u"导出 (F6)"_s);
    tools.buttons[2]->setToolTip(u"退出 (Esc)"_s);

    BitBtn1 = queryButton(this);
    dates = dateRange(this, BitBtn1, QDate::currentDate());
    AdvComboBox1 = staffList(this, false);
    addFilter(dates.row, u"员工姓名："_s, AdvComboBox1);
    endFilterRow(dates.row, BitBtn1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto *summary = new QWidget(PageControl1);
    CDS_Tchz.setObjectName(u"CDS_Tchz"_s);
    DBGridEh1 = kit::grid(summary, u"DBGridEh1"_s, &CDS_Tchz,
                          {kit::labelled(kit::textColumn(u"Staff_name"_s, u"员工姓名"_s, 120)),
                           kit::moneyColumn(u"zje"_s, u"提成金额"_s, 100)});
    // The two columns take 220 of these 260 pixels; the entries, with stretch 1, get the width
    // that is left.
    DBGridEh1->setMaximumWidth(260);
    Label_mx = new QLabel(u"  []的提成明细"_s, summary);
    Label_mx->setObjectName(u"Label_mx"_s);
    CDS_Tcmx.setObjectName(u"CDS_Tcmx"_s);
    DBGridEh2 = kit::grid(summary, u"DBGridEh2"_s, &CDS_Tcmx, entryColumns(false));
    auto *entries = new QVBoxLayout;
    entries->addWidget(Label_mx);
    entries->addWidget(DBGridEh2, 1);
    auto *summaryLayout = new QHBoxLayout(summary);
    summaryLayout->addWidget(DBGridEh1);
    summaryLayout->addLayout(entries, 1);
    PageControl1->addTab(summary, u"员工提成汇总"_s);
    CDS_Tclb.setObjectName(u"CDS_Tclb"_s);
    DBGridEh3 = kit::grid(PageControl1, u"DBGridEh3"_s, &CDS_Tclb, entryColumns(true));
    PageControl1->addTab(DBGridEh3, u"员工提成明细"_s);
    // This grid is the second page, so its caption is fixed to tab 1 rather than to the page in
    // front.
    reportGridMenu(DBGridEh3, [this] { return PageControl1->tabText(1); });

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(dates.row);
    main->addWidget(PageControl1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_R_Ygtc::BitBtn1Click);
    // lineEdit() is null for a combo box that is not editable, so this connection relies on
    // staffList returning an editable one.
    connect(AdvComboBox1->lineEdit(), &QLineEdit::returnPressed, this, &TF_R_Ygtc::BitBtn1Click);
    // The slot ignores the clicked index and goes by the data set's current record.
    connect(DBGridEh1, &QAbstractItemView::clicked, this, &TF_R_Ygtc::loadEntries);

    U_Public::SetDBGrid(this);
    grids::restoreGridLayouts(*this, objectName());
}

// The range and name are read once and shared by the totals and the list, so both pages answer the
// same question.
void TF_R_Ygtc::BitBtn1Click()
{
    const DayRange days = daysOf(dates);
    // Trimming lets a name typed with stray blanks still match, and turns a text of blanks into
    // the empty name.
    const QString staff = AdvComboBox1->currentText().trimmed();
    U_Public::Select_SQL(carCareCommissionTotalsSql(days, staff), CDS_Tchz);
    // Must follow the totals query, as it reads the record that query has made current.
    loadEntries();
    U_Public::Select_SQL(carCareCommissionListSql(days, staff), CDS_Tclb);
}

// The entries of the summary's current staff member; an empty summary asks for an empty name.
void TF_R_Ygtc::loadEntries()
{
    const QString staff =
        CDS_Tchz.active() && !CDS_Tchz.IsEmpty() ? CDS_Tchz.FieldByName(u"Staff_name").asString() : QString();
    Label_mx->setText(u"  ["_s + staff + u"]的提成明细"_s);
    // The date controls are read afresh on each call, including one from a click on a total.
    U_Public::Select_SQL(carCareCommissionEntriesSql(daysOf(dates), staff), CDS_Tcmx);
}

// Picks the main grid of the page for print and export; the entries grid beside the totals is
// never chosen.
grids::DataGrid *TF_R_Ygtc::gridInFront() const
{
    return PageControl1->currentIndex() == 0 ? DBGridEh1 : DBGridEh3;
}

void TF_R_Ygtc::PrintClick()
{
    U_Public::PrintGrid(gridInFront(), PageControl1->tabText(PageControl1->currentIndex()));
}

void TF_R_Ygtc::ExportClick()
{
    U_Public::SaveExcel(gridInFront());
}

// Escape goes through close(), as the exit button does, so closeEvent saves the layouts either
// way. It returns at once, and other keys go on to the base class.
void TF_R_Ygtc::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    core::TabScreen::FormKeyDown(event);
}

void TF_R_Ygtc::closeEvent(QCloseEvent *event)
{
    // The name must be the one the constructor restores with, or the saved layouts would not be
    // found again. Saving comes before the base class handles the event, so it happens whatever
    // the base does with the close.
    grids::saveGridLayouts(*this, objectName());
    core::TabScreen::closeEvent(event);
}
