/*
 * Builds a query page that shows one result set in one grid. The constructor lays out the date
 * range, the warehouse combo, the search box and the grid, and binds the grid to CDS_TempSpxx. The
 * query button, Return in the search box and a choice in the combo lead to QueryClick, which
 * gathers the filter values, has the sales module turn them into SQL and fills the dataset.
 * Nothing is queried by the constructor itself, so the dataset has to be filled by a QueryClick
 * call.
 */
#include "sales/TF_TempSpxxCx.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "sales/sales_form_parts.h"
#include "sales/temporary_part_sales.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int salesRights = 3;
constexpr int costRight = 32;
// Zero-based positions in the column list given to kit::grid: id is 0, P_Name is 4, cb is 8 and lr
// is 9. A column inserted before cb shifts both numbers, and the rights check would then hide the
// wrong columns.
constexpr int costColumn = 8;
constexpr int profitColumn = 9;

// Takes the column by value, changes that copy and returns it, so a column can be wrapped in place
// inside the grid's initializer list.
grids::GridColumn withFooter(grids::GridColumn c, grids::FooterKind kind, const QString &text = {})
{
    c.footer = kind;
    c.footerText = text;
    return c;
}

grids::GridColumn numberColumn(const QString &field, const QString &title, int width = 70)
{
    grids::GridColumn c = kit::textColumn(field, title, width);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

} // namespace

TF_TempSpxxCx::TF_TempSpxxCx(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_TempSpxxCx"_s);
    setWindowTitle(u"临时配件销售查询"_s);
    CDS_TempSpxx.setObjectName(u"CDS_TempSpxx"_s);

    auto *note = new QLabel(QString::fromUtf16(sales::temporaryPartNote), this);
    note->setObjectName(u"Label_Note"_s);
    const QDate today = QDate::currentDate();
    DateTimePicker1 = sales::dateEdit(this, u"DateTimePicker1"_s, today);
    DateTimePicker2 = sales::dateEdit(this, u"DateTimePicker2"_s, today);
    BitBtn_cx = sales::namedButton(this, u"BitBtn_cx"_s, u"查询"_s);
    AdvComboBox_ck = new QComboBox(this);
    AdvComboBox_ck->setObjectName(u"AdvComboBox_ck"_s);
    AdvComboBox_ck->setMinimumWidth(120);
    // Must stay the first entry: QueryClick reads index 0 as no particular warehouse and takes a
    // higher index as a warehouse name.
    AdvComboBox_ck->addItem(u"所有仓库"_s);
    AdvComboBox_ck->addItems(U_Public::Ware_Name);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setPlaceholderText(u"也可以输入其它的相关信息进行查询"_s);
    AdvEdit1->setToolTip(AdvEdit1->placeholderText());
    AdvEdit1->setMinimumWidth(220);
    QHBoxLayout *filter = sales::dateRangeRow(this, DateTimePicker1, DateTimePicker2, BitBtn_cx);
    filter->addWidget(new QLabel(u"出货仓库："_s, this));
    filter->addWidget(AdvComboBox_ck);
    filter->addWidget(new QLabel(u"配件名称："_s, this));
    filter->addWidget(AdvEdit1);
    filter->addWidget(BitBtn_cx);
    filter->addStretch();
    connect(BitBtn_cx, &QPushButton::clicked, this, &TF_TempSpxxCx::QueryClick);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_TempSpxxCx::QueryClick);
    // activated fires only when the user picks an entry, so filling the combo or setting its index
    // in code starts no query.
    connect(AdvComboBox_ck, &QComboBox::activated, this, &TF_TempSpxxCx::QueryClick);

    // The lambdas capture this and read DBGridEh1 when a button is pressed, which is why the
    // buttons can be built before the grid exists.
    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button_Export", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"Button_Print", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); }},
                   {u"Button_Close", u"退出", {}, [this] { close(); }},
               });

    // The footer caption under id and the count under Date_Time are read together as one record
    // count. Dj gets no footer because a sum of unit prices means nothing.
    DBGridEh1 =
        kit::grid(this, u"DBGridEh1"_s, &CDS_TempSpxx,
                  {withFooter(kit::textColumn(u"id"_s, u"单据号"_s, 120), grids::FooterKind::Text, u"记录数："_s),
                   withFooter(kit::dateColumn(u"Date_Time"_s, u"日期"_s, 140), grids::FooterKind::Count),
                   kit::textColumn(u"DW_Name"_s, u"客户名称"_s, 140), kit::textColumn(u"W_Name"_s, u"仓库名称"_s, 90),
                   kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140),
                   withFooter(kit::moneyColumn(u"Dj"_s, u"单价"_s), grids::FooterKind::None),
                   withFooter(numberColumn(u"sl"_s, u"销售数量"_s), grids::FooterKind::Sum),
                   withFooter(kit::moneyColumn(u"zje"_s, u"总金额"_s, 90), grids::FooterKind::Sum),
                   withFooter(kit::moneyColumn(u"cb"_s, u"成本"_s), grids::FooterKind::Sum),
                   withFooter(kit::moneyColumn(u"lr"_s, u"利润"_s), grids::FooterKind::Sum),
                   kit::textColumn(u"bz"_s, u"备注"_s, 120), kit::textColumn(u"U_Name"_s, u"操作员"_s, 70)});
    if (!core::hasRight(salesRights, costRight)) {
        DBGridEh1->setColumnVisible(costColumn, false);
        DBGridEh1->setColumnVisible(profitColumn, false);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(filter);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh1, 1);
    U_Public::SetDBGrid(this);
}

void TF_TempSpxxCx::QueryClick()
{
    sales::TemporaryPartFilter f;
    // Dates travel as text in a fixed year-month-day form, whatever the display format of the
    // editors: 5 March 2024 becomes 2024-03-05.
    f.from = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    f.to = DateTimePicker2->date().toString(u"yyyy-MM-dd"_s);
    f.search = AdvEdit1->text();
    // Index 0, and -1 for no selection, both give an empty name, so the caption of the first entry
    // never reaches the filter as a warehouse.
    f.warehouse = AdvComboBox_ck->currentIndex() > 0 ? AdvComboBox_ck->currentText() : QString();
    f.listedWarehouses = U_Public::Get_Selectck(AdvComboBox_ck);
    const core::WaitCursor wait;
    U_Public::Select_SQL(sales::temporaryPartSalesSql(f), CDS_TempSpxx);
}

void TF_TempSpxxCx::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}
