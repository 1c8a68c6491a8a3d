/*
 * Lists the member types and offers add, change and delete, as free functions that take the
 * dataset as a parameter so that another screen can use them on its own list. Add and change open
 * the TF_M_TypeBasic editor and query the list again once it is accepted; delete asks first, calls
 * the server and then drops the row locally. The screen class only wires buttons and a double
 * click to these functions and runs the first query.
 */
#include "members/TF_member_hylx.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "members/TF_M_TypeBasic.h"
#include "members/member_lists.h"
#include "transport/TServerMethods1Client.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace members {

grids::DataGrid *memberTypeGrid(QWidget *parent, ClientDataSet *types)
{
    // Rates are built as text columns and only aligned to the right like numbers.
    auto rate = [](const QString &field, const QString &title) {
        grids::GridColumn c = kit::textColumn(field, title, 100);
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    };
    return kit::grid(parent, u"DBGridEh1"_s, types,
                     {kit::textColumn(u"M_T_Name"_s, u"会员类型名称"_s, 110), rate(u"dzl"_s, u"维修配件折扣率"_s),
                      rate(u"Dzl_Wx"_s, u"维修项目折扣率"_s), rate(u"Mr_cpDzl"_s, u"美容产品折扣率"_s),
                      rate(u"Mr_Dzl"_s, u"美容项目折扣率"_s), rate(u"M_T_Jf"_s, u"多少元积一分"_s),
                      kit::textColumn(u"sjbz"_s, u"升级区间"_s, 220)});
}

// Writes nothing itself: once the editor is accepted, it reads the list again and moves to the
// last row. A cancelled editor leaves both the list and newName untouched.
bool addType(QWidget *parent, ClientDataSet &types, QString *newName)
{
    TF_M_TypeBasic editor(parent);
    if (core::dialogs().exec(editor) != QDialog::Accepted) {
        return false;
    }
    if (newName) {
        *newName = editor.AdvEdit1->text().trimmed();
    }
    U_Public::Select_SQL(memberTypesSql(), types);
    types.Last();
    return true;
}

// Works on the current row, which modify() loads into the editor. oldName and newName together let
// a caller follow a renamed type; both are set only after the editor was accepted.
bool changeType(QWidget *parent, ClientDataSet &types, QString *oldName, QString *newName)
{
    if (types.IsEmpty()) {
        return false;
    }
    TF_M_TypeBasic editor(parent);
    editor.modify(types);
    if (core::dialogs().exec(editor) != QDialog::Accepted) {
        return false;
    }
    if (oldName) {
        *oldName = editor.M_T_Name;
    }
    if (newName) {
        *newName = editor.AdvEdit1->text().trimmed();
    }
    // Reading the list again loses the position, so the row number is kept across the query.
    const int row = types.RecNo();
    U_Public::Select_SQL(memberTypesSql(), types);
    types.setRecNo(row);
    return true;
}

bool deleteType(ClientDataSet &types, QString *deletedName)
{
    // The empty check comes first, so no question is asked when there is nothing to delete.
    if (types.IsEmpty() || !core::dialogs().ask(u"是否要删除该会员类型?"_s, u"系统提示"_s)) {
        return false;
    }
    const core::WaitCursor wait;
    // Both values are read before Delete(), after which the current row is no longer the deleted
    // type.
    const QString id = types.FieldByName(u"id").asString();
    const QString name = types.FieldByName(u"M_T_Name").asString();
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_hylx(U_Public::Client_Database, U_Public::Result_Str, id);
        })) {
        // On a failed call the row stays in the list and deletedName is not set.
        return false;
    }
    types.Delete();
    if (deletedName) {
        *deletedName = name;
    }
    return true;
}

} // namespace members

TF_member_hylx::TF_member_hylx(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_member_hylx"_s);
    setWindowTitle(u"会员类型设置"_s);
    // The results of the three operations are dropped here, since each one has already brought
    // CDS_hylx up to date.
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"添加", {}, [this] { members::addType(this, CDS_hylx); }},
                                    {u"Button2", u"修改", {}, [this] { members::changeType(this, CDS_hylx); }},
                                    {u"Button3", u"删除", {}, [this] { members::deleteType(CDS_hylx); }},
                                    {u"Button4", u"退出", {}, [this] { close(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    Button4 = tools.buttons[3];
    CDS_hylx.setObjectName(u"CDS_hylx"_s);
    DBGridEh1 = members::memberTypeGrid(this, &CDS_hylx);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { members::changeType(this, CDS_hylx); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh1, 1);
    U_Public::SetDBGrid(this);
    // Runs last, when the grid is already attached to the dataset.
    Query();
}

void TF_member_hylx::Query()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(members::memberTypesSql(), CDS_hylx);
}

void TF_member_hylx::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}
