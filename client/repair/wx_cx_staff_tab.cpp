/*
 * Builds a two-part page: a summary grid of mechanics on top and the commission lines of the
 * current mechanic below. The 查询 button and the staff list run QueryClick, which fills CDS_Ygtc
 * from the filter bar. A click in the summary runs LoadCommissionLines, which takes the current
 * row's ygmc and fills CDS_YgtcMx. Both methods read the date editors at the moment they run; no
 * range is stored between them.
 */
#include "repair/wx_cx_staff_tab.h"

#include "base/U_Public.h"
#include "base/row_reader.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "lookups/U_Public_lookups.h"
#include "repair/line_grid_tools.h"
#include "repair/repair_query_pages_sql.h"
#include "repair/wx_cx_filters.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

const QString caption = u"维修员工业绩"_s;

} // namespace

WxCxStaffTab::WxCxStaffTab(QWidget *parent) : WxCxTab(parent)
{
    setObjectName(u"TabSheet_Ygtc"_s);
    setWindowTitle(caption);
    CDS_Ygtc = new ClientDataSet(this);
    CDS_Ygtc->setObjectName(u"CDS_Ygtc"_s);
    CDS_YgtcMx = new ClientDataSet(this);
    CDS_YgtcMx->setObjectName(u"CDS_YgtcMx"_s);

    auto *filter = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    // The range starts on the first day of the current month: a page built on 17 May begins at 1
    // May.
    const DateBar dates = presetDates(this, filter, u"查询日期："_s, QDate(today.year(), today.month(), 1));
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    BitBtn_More = dates.presets;
    filter->addWidget(new QLabel(u"维修员工："_s, this));
    // QueryClick reads position 0 as "no restriction", so 所有员工 has to stay the first entry. Its
    // text is never compared.
    AdvComboBox_Ygmc = kit::loadedFilterList(
        this, u"AdvComboBox_Ygmc"_s, u"所有员工"_s, [](QComboBox *c) { U_Public::Load_Ygxx(c, 1, false); },
        [this] { QueryClick(); });
    filter->addWidget(AdvComboBox_Ygmc);
    BitBtn_Ygtc = new QPushButton(u"查询"_s, this);
    BitBtn_Ygtc->setObjectName(u"BitBtn_Ygtc"_s);
    // Without this, Enter in a surrounding dialog could press the button as its auto-default.
    BitBtn_Ygtc->setAutoDefault(false);
    connect(BitBtn_Ygtc, &QPushButton::clicked, this, &WxCxStaffTab::QueryClick);
    filter->addWidget(BitBtn_Ygtc);
    filter->addWidget(BitBtn_More);
    filter->addStretch(1);

    DBGridEh_Ygtc =
        kit::grid(this, u"DBGridEh_Ygtc"_s, CDS_Ygtc,
                  {kit::textColumn(u"ygmc"_s, u"维修员工"_s, 120),
                   numberColumn(u"cs"_s, u"维修次数"_s, 90, u"0.##"_s, grids::FooterKind::Sum),
                   kit::moneyColumn(u"zje"_s, u"维修总额"_s, 110), kit::moneyColumn(u"tcje"_s, u"提成金额"_s, 110)});
    // No index is passed on: LoadCommissionLines relies on the clicked row being the dataset's
    // current row.
    connect(DBGridEh_Ygtc, &QAbstractItemView::clicked, this, &WxCxStaffTab::LoadCommissionLines);

    PopupMenu_Ygtc = new QMenu(DBGridEh_Ygtc);
    PopupMenu_Ygtc->setObjectName(u"PopupMenu_Ygtc"_s);
    PopupMenu_Ygtc->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh_Ygtc); });
    PopupMenu_Ygtc->addAction(u"导    出"_s, this, [this] { U_Public::SaveExcel(DBGridEh_Ygtc); });
    PopupMenu_Ygtc->addAction(u"打    印"_s, this, [this] { U_Public::PrintGrid(DBGridEh_Ygtc, caption); });
    // This action and the next are created without a handler; one stays visible but greyed, the
    // other is taken off the menu.
    N_ViewBill = PopupMenu_Ygtc->addAction(u"查看单据"_s);
    N_ViewBill->setEnabled(false);
    N_StaffItems = PopupMenu_Ygtc->addAction(u"查看该员工的维修项目"_s);
    N_StaffItems->setVisible(false);
    kit::popupMenuOn(DBGridEh_Ygtc, PopupMenu_Ygtc);

    // sl asks for a footer sum, while dj and dzl ask for none: unit prices and discount rates
    // added up over lines mean nothing.
    DBGridEh_YgtcMx = kit::grid(
        this, u"DBGridEh_YgtcMx"_s, CDS_YgtcMx,
        {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
         kit::counted(kit::dateColumn(u"Date_Time"_s, u"维修日期"_s, 140)),
         kit::textColumn(u"DW_Name"_s, u"客户名称"_s, 120), kit::hidden(kit::textColumn(u"P_ID"_s, u"项目编码"_s, 80)),
         kit::textColumn(u"R_Name"_s, u"维修项目名称"_s, 130), numberColumn(u"dj"_s, u"单价"_s, 70, u"0.00"_s),
         numberColumn(u"dzl"_s, u"折扣率"_s, 60, u"0.000"_s),
         numberColumn(u"sl"_s, u"数量/次数"_s, 75, u"0.##"_s, grids::FooterKind::Sum),
         kit::moneyColumn(u"ze"_s, u"总金额"_s, 90), kit::moneyColumn(u"tcje"_s, u"提成金额"_s, 90),
         kit::textColumn(u"CarNO"_s, u"车牌号码"_s, 90), kit::textColumn(u"CType"_s, u"品牌车型"_s, 100),
         kit::dateColumn(u"jrrq"_s, u"制单日期"_s, 140)});

    Button_ExportMx = new QPushButton(u"导出"_s, this);
    Button_ExportMx->setObjectName(u"Button_ExportMx"_s);
    Button_ExportMx->setAutoDefault(false);
    connect(Button_ExportMx, &QPushButton::clicked, this, [this] { U_Public::SaveExcel(DBGridEh_YgtcMx); });
    auto *detailBar = new QHBoxLayout;
    detailBar->addWidget(new QLabel(u"员工提成明细"_s, this));
    detailBar->addStretch(1);
    detailBar->addWidget(Button_ExportMx);
    // layOutSplit takes a single widget for the lower pane, so the caption bar and the grid are
    // packed into one. Zero margins keep the grid flush with the one above.
    auto *detail = new QWidget(this);
    detail->setObjectName(u"Panel_YgtcMx"_s);
    auto *detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addLayout(detailBar);
    detailLayout->addWidget(DBGridEh_YgtcMx);

    layOutSplit(filter, DBGridEh_Ygtc, detail);
    // Gets the page rather than a grid, so it runs once both grids have been created on it.
    U_Public::SetDBGrid(this);
}

void WxCxStaffTab::QueryClick()
{
    StaffResultFilter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    // Position 0 and -1 (nothing selected) both give an empty name, which leaves the staff open.
    // From position 1 on the visible text is the filter, so staff are matched by name and not by
    // an id.
    f.staff = AdvComboBox_Ygmc->currentIndex() > 0 ? AdvComboBox_Ygmc->currentText() : QString();
    const core::WaitCursor wait;
    U_Public::Select_SQL(staffSummarySql(f), *CDS_Ygtc);
}

void WxCxStaffTab::LoadCommissionLines()
{
    // The active check comes first, so IsEmpty is asked of an open dataset only. Closing the lines
    // keeps those of an earlier mechanic from standing under an empty summary.
    if (!CDS_Ygtc->active() || CDS_Ygtc->IsEmpty()) {
        CDS_YgtcMx->close();
        return;
    }
    // The link between the two grids is the name in ygmc; the summary statement has to deliver
    // that field.
    U_Public::Select_SQL(
        staffCommissionLinesSql(DateTimePicker1->date(), DateTimePicker2->date(), rows::text(*CDS_Ygtc, u"ygmc")),
        *CDS_YgtcMx);
}

} // namespace repair
