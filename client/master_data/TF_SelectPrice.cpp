/*
 * Offers a list of price kinds in a dialog and hands back the price of the row the operator stood
 * on. The opener fills the list with setPrices, runs the dialog and, after OK, reads chosen. In
 * between, the in-memory CDS_Price holds the rows, with the prices as two-decimal text.
 */
#include "master_data/TF_SelectPrice.h"

#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

TF_SelectPrice::TF_SelectPrice(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SelectPrice"_s);
    setWindowTitle(u"选择价格"_s);
    CDS_Price = new ClientDataSet(this);
    CDS_Price->setObjectName(u"CDS_Price"_s);
    CDS_Price->createDataSet({{u"jglx"_s, FieldType::String, 50}, {u"jg"_s, FieldType::String, 20}});
    grids::GridColumn price = kit::textColumn(u"jg"_s, u"价格"_s, 100);
    price.alignment = Qt::AlignRight | Qt::AlignVCenter;
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, CDS_Price, {kit::textColumn(u"jglx"_s, u"价格类型"_s, 140), price});
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"确定", {}, [this] { accept(); }},
                                                           {u"Button2", u"取消", {}, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(tools.layout);
    resize(300, 240);
    U_Public::SetDBGrid(this);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// Replaces the earlier rows, then goes back to the top: Append moves the current row, so without
// First the last price would be the preselected one.
void TF_SelectPrice::setPrices(const QList<master_data::PriceOption> &prices)
{
    CDS_Price->emptyDataSet();
    for (const master_data::PriceOption &option : prices) {
        CDS_Price->Append();
        CDS_Price->FieldByName(u"jglx").setString(option.kind);
        CDS_Price->FieldByName(u"jg").setString(option.price.toString(2));
        CDS_Price->Post();
    }
    CDS_Price->First();
}

// Reads the current row however the dialog was closed, so the opener must check for Accepted
// first. A price of 12.5 is stored as 12.50 and parsed back from that text; an empty list gives
// nullopt even after OK.
std::optional<Currency> TF_SelectPrice::chosen() const
{
    if (CDS_Price->IsEmpty()) {
        return std::nullopt;
    }
    return Currency::parse(CDS_Price->FieldByName(u"jg").asString());
}
