/*
 * Lets the user set, for one part category, a discount rate per member type directly in a grid.
 * The constructor copies the stored rates into the local set CDS_Hylx_Setup, which the grid edits.
 * Button1Click() checks every row and then sends the whole set in one call, closing the dialog
 * only on success.
 */
#include "master_data/TForm_Hyxfdzl.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "master_data/parts_list.h"
#include "transport/TServerMethods1Client.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The member type's name is shown, not typed.
class ShownOnly : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // With no editor returned, the view opens none, so this column stays read-only in a grid that
    // is otherwise editable.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }
};

} // namespace

TForm_Hyxfdzl::TForm_Hyxfdzl(const QString &categoryCode, QWidget *parent) : QDialog(parent), P_ID(categoryCode)
{
    setObjectName(u"Form_Hyxfdzl"_s);
    setWindowTitle(u"按会员类型设置折扣"_s);
    // Button1Click() reads name and rate by position, so these two fields must remain 0 and 1.
    CDS_Hylx_Setup.createDataSet(
        {{u"M_T_Name"_s, FieldType::String, 50}, {u"Dzl"_s, FieldType::Float}, {u"P_ID"_s, FieldType::String, 20}});
    ClientDataSet stored;
    if (U_Public::Select_SQL(master_data::categoryRatesSql(P_ID), stored)) {
        // The query's columns are taken by position, name first and rate second. Each row also
        // gets the category code, so the packet carries it to the server.
        for (stored.First(); !stored.Eof(); stored.Next()) {
            CDS_Hylx_Setup.Append();
            CDS_Hylx_Setup.FieldByName(u"M_T_Name").setString(stored.fieldAt(0).asString());
            CDS_Hylx_Setup.FieldByName(u"Dzl").setFloat(stored.fieldAt(1).asFloat());
            CDS_Hylx_Setup.FieldByName(u"P_ID").setString(P_ID);
            CDS_Hylx_Setup.Post();
        }
        // Appending leaves the cursor on the last row; this puts it back on the first.
        CDS_Hylx_Setup.First();
    }

    auto *box = new QGroupBox(u"设置会员类型消费该类型配件的折扣(在下列表格中直接设置折扣)"_s, this);
    DBGridEh1 = new grids::DataGrid(box);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    DBGridEh1->Tag = 1; // editable
    DBGridEh1->setDataSet(&CDS_Hylx_Setup);
    using grids::FooterKind;
    DBGridEh1->setColumns({
        {u"M_T_Name"_s, u"会员类型名称"_s, 160, true, {}, {}, FooterKind::Text, u"记录数："_s},
        {u"Dzl"_s, u"消费折扣率"_s, 120, true, {}, {}, FooterKind::Count, {}},
    });
    DBGridEh1->setFooterVisible(true);
    // Column 0 is the member type name in the column list above.
    DBGridEh1->setItemDelegateForColumn(0, new ShownOnly(DBGridEh1));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(DBGridEh1);

    Button1 = new QPushButton(u"保存"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出(Esc)"_s, this);
    Button2->setObjectName(u"Button2"_s);
    // Keeps Enter, which is used while editing the grid, from pressing a button.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TForm_Hyxfdzl::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box, 1);
    layout->addLayout(buttons);
    resize(420, 360);
    U_Public::SetDBGrid(this);
}

void TForm_Hyxfdzl::Button1Click()
{
    // With no rows there is nothing to send, and the dialog stays open.
    if (CDS_Hylx_Setup.IsEmpty()) {
        return;
    }
    const DataPacket &rows = CDS_Hylx_Setup.packet();
    // The first refused rate stops the save before anything is sent, so the server gets all the
    // rows or none.
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (const QString why = master_data::rateRefusal(rows.text(r, 0), rows.number(r, 1)); !why.isEmpty()) {
            core::dialogs().inform(why, u"系统信息"_s);
            return;
        }
    }
    // Created after the checks, so their message appears with the normal cursor.
    const core::WaitCursor wait;
    const VariantValue packet = rows;
    if (core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
            return server.Update_Pj_Hyzk(U_Public::Client_Database, U_Public::Result_Str, packet);
        })) {
        accept();
    }
}
