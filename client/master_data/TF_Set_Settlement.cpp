/*
 * Lists the payment methods in a dialog and lets the user add, change and delete them. The
 * constructor loads them once into CDS, and there is no reload later. The editor dialog does the
 * saving itself and this class repeats the accepted values in the local row, whereas deletion
 * calls the server from here. CDS therefore changes only after the outside step has succeeded.
 */
#include "master_data/TF_Set_Settlement.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "master_data/TF_Set_SettlementAdd.h"
#include "master_data/payment_methods.h"
#include "transport/TServerMethods1Client.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using master_data::PaymentMethod;

namespace {

// Fills the open row and posts it. The caller must have called Append or Edit first, and that call
// decides whether a row is added or replaced.
void writeRow(ClientDataSet &rows, const PaymentMethod &m)
{
    rows.FieldByName(u"Settlement").setString(m.name);
    rows.FieldByName(u"S_Money").setCurrency(m.opening);
    rows.FieldByName(u"jhqk").setBoolean(m.onAccountPurchases);
    rows.FieldByName(u"xsqk").setBoolean(m.onAccountSales);
    rows.Post();
}

} // namespace

TF_Set_Settlement::TF_Set_Settlement(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Set_Settlement"_s);
    setWindowTitle(u"付款方式(现金银行)设置"_s);

    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"SpeedButton1", u"添加", Qt::Key_F2, [this] { SpeedButton1Click(); }},
                                    {u"SpeedButton2", u"修改", Qt::Key_F3, [this] { SpeedButton2Click(); }},
                                    {u"SpeedButton3", u"删除", Qt::Key_F4, [this] { SpeedButton3Click(); }},
                                    {u"SpeedButton4", u"退出", {}, [this] { reject(); }},
                                });
    SpeedButton1 = tools.buttons[0];
    SpeedButton2 = tools.buttons[1];
    SpeedButton3 = tools.buttons[2];
    SpeedButton4 = tools.buttons[3];
    // Without this, Enter could trigger one of the buttons, as QDialog makes its push buttons
    // auto-default.
    for (QPushButton *b : tools.buttons) {
        b->setAutoDefault(false);
    }

    CDS.setObjectName(u"CDS"_s);
    if (!U_Public::Select_SQL(master_data::paymentMethodsSql(), CDS)) {
        // When the query fails, an empty set with the same four fields takes its place, so the
        // grid has its columns and writeRow finds its fields. A field that writeRow starts to use
        // has to be added here too.
        CDS.createDataSet({{u"Settlement"_s, FieldType::String, 50},
                           {u"S_Money"_s, FieldType::Currency, 0},
                           {u"jhqk"_s, FieldType::Boolean, 0},
                           {u"xsqk"_s, FieldType::Boolean, 0}});
    }
    grids::GridColumn name = kit::textColumn(u"Settlement"_s, u"付款方式"_s, 200);
    name.footer = grids::FooterKind::Text;
    name.footerText = u"记录数："_s;
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, &CDS, {name, kit::moneyColumn(u"S_Money"_s, u"期初金额"_s, 120)});
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_Set_Settlement::SpeedButton2Click);

    StatusBar1 = new QLabel(u"  F2-添加 F3-修改 F4-删除 Esc-退出"_s, this);
    StatusBar1->setObjectName(u"StatusBar1"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(StatusBar1);
    resize(460, 400);
    U_Public::SetDBGrid(this);
}

void TF_Set_Settlement::SpeedButton1Click()
{
    TF_Set_SettlementAdd editor(this);
    if (core::dialogs().exec(editor) != QDialog::Accepted) {
        return;
    }
    // The editor accepts only after its own server call succeeded, so all that is left is to show
    // the new method in the list.
    CDS.Append();
    writeRow(CDS, editor.method());
}

void TF_Set_Settlement::SpeedButton2Click()
{
    if (CDS.IsEmpty()) {
        return;
    }
    // Matched by position: name, opening amount, on account for purchases, on account for sales.
    const PaymentMethod current{CDS.FieldByName(u"Settlement").asString(), CDS.FieldByName(u"S_Money").asCurrency(),
                                CDS.FieldByName(u"jhqk").asBoolean(), CDS.FieldByName(u"xsqk").asBoolean()};
    ClientDataSet uses;
    // If the uses cannot be counted, the editor does not open, since it would be unknown whether
    // the opening amount may be changed.
    if (!U_Public::Select_SQL(master_data::paymentMethodUseSql(current.name), uses)) {
        return;
    }
    TF_Set_SettlementAdd editor(this);
    // The opening amount of a method already used on bills stays as it is.
    editor.setChange(current, uses.fieldAt(0).asInteger() < 1);
    if (core::dialogs().exec(editor) != QDialog::Accepted) {
        return;
    }
    // The editor is modal, so the cursor is still on the row that was read above, and that row
    // receives the new values even if the name changed.
    CDS.Edit();
    writeRow(CDS, editor.method());
}

void TF_Set_Settlement::SpeedButton3Click()
{
    if (CDS.IsEmpty()) {
        return;
    }
    // The name is what identifies the method to the server, so it is taken from the row before
    // anything is removed.
    const QString name = CDS.FieldByName(u"Settlement").asString();
    if (!core::dialogs().ask(u"是否要删除该付款方式吗?"_s, u"系统提示"_s)) {
        return;
    }
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Settlement(U_Public::Client_Database, U_Public::Result_Str, name);
        })) {
        return;
    }
    // A refused or failed call has already returned, which keeps the row in the list.
    CDS.Delete();
}
