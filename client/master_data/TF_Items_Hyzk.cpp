/*
 * Edits the discount rates of one service item, one row per member type. setR_ID copies the rates
 * from a query into the in-memory dataset CDS_Hylx_Setup, the grid edits that dataset, and
 * Button1Click checks its rows and sends them to the server as one packet. Nothing reaches the
 * database before that call.
 */
#include "master_data/TF_Items_Hyzk.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "master_data/service_items.h"
#include "transport/TServerMethods1Client.h"

#include <QGroupBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The member type names are shown, not edited.
class ReadOnlyColumn : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Without an editor widget the view cannot start editing, while the cell is still painted and
    // can be selected.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }
};

} // namespace

TF_Items_Hyzk::TF_Items_Hyzk(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Items_Hyzk"_s);
    setWindowTitle(u"按会员类型设置折扣"_s);
    CDS_Hylx_Setup = new ClientDataSet(this);
    CDS_Hylx_Setup->setObjectName(u"CDS_Hylx_Setup"_s);
    // The order of the fields matters: Button1Click reads the type name as column 0 and the rate
    // as column 1. R_ID is not shown in the grid but travels in the packet, naming the item in
    // each row.
    CDS_Hylx_Setup->createDataSet(
        {{u"M_T_Name"_s, FieldType::String, 50}, {u"Dzl"_s, FieldType::Float}, {u"R_ID"_s, FieldType::String, 20}});
    grids::GridColumn typeColumn = kit::textColumn(u"M_T_Name"_s, u"会员类型名称"_s, 200);
    typeColumn.footer = grids::FooterKind::Text;
    typeColumn.footerText = u"记录数："_s;
    grids::GridColumn rateColumn = kit::textColumn(u"Dzl"_s, u"消费折扣率"_s, 120);
    // Affects the display only: a rate of 0.85 is shown as 0.850.
    rateColumn.displayFormat = u"0.000"_s;
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, CDS_Hylx_Setup, {typeColumn, rateColumn}, 1);
    // Column 0 is typeColumn, first in the list above; moving it means changing this index. The
    // rate column keeps its editor.
    DBGridEh1->setItemDelegateForColumn(0, new ReadOnlyColumn(DBGridEh1));

    auto *group = new QGroupBox(u"设置会员类型消费该项目的折扣(在下列表格中直接设置折扣)"_s, this);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(DBGridEh1);

    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"保存", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"退出(Esc)", {}, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(tools.layout);
    resize(460, 360);
    U_Public::SetDBGrid(this);
}

void TF_Items_Hyzk::setR_ID(const QString &code)
{
    R_ID = code;
    ClientDataSet types;
    if (!U_Public::Select_SQL(master_data::discountsSql(code), types)) {
        return;
    }
    // Emptied only after a successful read, so that rows of a previously shown item do not mix
    // with the new ones.
    CDS_Hylx_Setup->emptyDataSet();
    for (types.First(); !types.Eof(); types.Next()) {
        CDS_Hylx_Setup->Append();
        // The query's fields are taken by position, so discountsSql has to give the type name
        // first and the rate second.
        CDS_Hylx_Setup->FieldByName(u"M_T_Name").setString(types.fieldAt(0).asString());
        CDS_Hylx_Setup->FieldByName(u"Dzl").setFloat(types.fieldAt(1).asFloat());
        CDS_Hylx_Setup->FieldByName(u"R_ID").setString(code);
        CDS_Hylx_Setup->Post();
    }
    // Appending leaves the cursor on the last row; this brings the grid back to the top.
    CDS_Hylx_Setup->First();
}

void TF_Items_Hyzk::Button1Click()
{
    if (CDS_Hylx_Setup->IsEmpty()) {
        return;
    }
    const DataPacket &rows = CDS_Hylx_Setup->packet();
    // All rows are checked before anything is sent, so a single refused rate holds back the whole
    // packet. If the second of three rows is refused, its reason is shown, the third is not looked
    // at, and the dialog stays open for a correction.
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (const QString why = master_data::discountRefusal(rows.text(r, 0), rows.number(r, 1)); !why.isEmpty()) {
            core::dialogs().inform(why);
            return;
        }
    }
    if (core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
            return server.Update_Items_Hyzk(U_Public::Client_Database, U_Public::Result_Str, rows);
        })) {
        accept();
    }
}
