/*
 * Lists purchase receipt lines for a span, a part category and a free text, and draws the price
 * trend of one part from them. BitBtn1Click loads CDS_DJ from the current filters, and
 * chooseCategory runs it again after a new category is picked. SpeedButton13Click sends no query
 * of its own: it walks the rows already in CDS_DJ, so the chart covers just what the last search
 * found.
 */
#include "reports/TF_p_jjfx.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "reports/TF_p_jjfx_tb.h"
#include "reports/category_choice.h"
#include "reports/supplier_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

TF_p_jjfx::TF_p_jjfx(QWidget *parent) : ReportTab(parent)
{
    setObjectName(u"F_p_jjfx"_s);
    setWindowTitle(u"商品进价分析"_s);
    const kit::ToolRow tools = reportTools(
        *this, [this] { U_Public::SaveExcel(DBGridEh3); }, [this] { U_Public::PrintGrid(DBGridEh3, windowTitle()); },
        kit::Tool{u"SpeedButton13", u"价格走势", {}, [this] { SpeedButton13Click(); }});

    BitBtn1 = queryButton(this);
    const QDate today = QDate::currentDate();
    dates = dateRange(this, BitBtn1, QDate(today.year(), today.month(), 1));
    // The box starts with the text for all part types, matching the empty SelectID. The text is
    // for display; the query gets SelectID.
    const ChoiceBox category = choiceBox(this, u"AdvEditBtn1"_s, allPartTypes);
    AdvEditBtn1 = category.edit;
    SpeedButton1 = category.button;
    AdvEdit_cx = new QLineEdit(this);
    AdvEdit_cx->setObjectName(u"AdvEdit_cx"_s);
    AdvEdit_cx->setToolTip(u"也可以输入相关信息进行查询"_s);
    QHBoxLayout *filters = dates.row;
    filters->addWidget(new QLabel(u"商品类型："_s, this));
    filters->addLayout(category.row);
    addFilter(filters, u"查询条件："_s, AdvEdit_cx);
    endFilterRow(filters, BitBtn1);

    CDS_DJ.setObjectName(u"CDS_DJ"_s);
    // The unit price isn't summed, since only quantities and amounts add up across receipts.
    DBGridEh3 =
        kit::grid(this, u"DBGridEh3"_s, &CDS_DJ,
                  {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
                   kit::counted(kit::textColumn(u"Date_Time"_s, u"日期"_s, 140)),
                   kit::textColumn(u"DW_Name"_s, u"供货商名称"_s, 140), kit::textColumn(u"W_Name"_s, u"仓库名称"_s),
                   kit::textColumn(u"P_ID"_s, u"商品编码"_s), kit::textColumn(u"P_Name"_s, u"商品名称"_s, 140),
                   kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 40), kit::unsummed(kit::moneyColumn(u"dj"_s, u"进价"_s)),
                   kit::quantityColumn(u"sl"_s, u"进货数量"_s), kit::moneyColumn(u"zje"_s, u"总金额"_s)});
    DBGridEh3->setFrozenColumns(2);

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools.layout);
    main->addLayout(filters);
    main->addWidget(DBGridEh3, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_p_jjfx::BitBtn1Click);
    connect(AdvEdit_cx, &QLineEdit::returnPressed, this, &TF_p_jjfx::BitBtn1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_p_jjfx::chooseCategory);
    connect(DBGridEh3, &QAbstractItemView::doubleClicked, this, &TF_p_jjfx::SpeedButton13Click);
    finishGrids(false);
}

// Cancelling leaves text, codes and rows untouched. Otherwise text and codes change together, so
// the box keeps showing the category that the query uses.
void TF_p_jjfx::chooseCategory()
{
    const std::optional<CategoryChoice> chosen = choosePartCategory(this);
    if (!chosen) {
        return;
    }
    AdvEditBtn1->setText(chosen->text);
    SelectID = chosen->codes;
    BitBtn1Click();
    AdvEdit_cx->setFocus();
}

void TF_p_jjfx::BitBtn1Click()
{
    const core::WaitCursor wait;
    // On failure the dataset is closed, which empties the grid and turns the trend tool into a
    // no-op.
    if (!U_Public::Select_SQL(purchasePriceLinesSql(daysOf(dates), AdvEdit_cx->text(), SelectID), CDS_DJ)) {
        CDS_DJ.close();
    }
}

void TF_p_jjfx::SpeedButton13Click()
{
    if (!CDS_DJ.active() || CDS_DJ.IsEmpty()) {
        return;
    }
    // The row number, part and title are read before the walk, while the cursor is still on the
    // user's line.
    const int at = CDS_DJ.RecNo();
    const QString part = CDS_DJ.FieldByName(u"P_ID").asString();
    const QString title = u"进价走势图(商品名称："_s + CDS_DJ.FieldByName(u"P_Name").asString() + u")"_s;
    QList<ChartPoint> points;
    // The grid stays still while the walk moves the cursor.
    DBGridEh3->setUpdatesEnabled(false);
    for (const TrendPoint &p : priceTrend(CDS_DJ, part)) {
        points << ChartPoint{p.label, p.value};
    }
    // The cursor goes back before painting is switched on again, so the grid reappears on the
    // user's line. Both come before the modal chart window, which would otherwise open over a
    // frozen grid.
    CDS_DJ.setRecNo(at);
    DBGridEh3->setUpdatesEnabled(true);
    showChartWindow(this, title, points);
}
