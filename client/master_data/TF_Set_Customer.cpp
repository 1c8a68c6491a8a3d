/*
 * Runs the customer tab: a category tree on the left filters a grid of customers on the right, and
 * every change goes to the server before the list shows it. BitBtn1Click is the one query behind
 * the search, the switch and the tree, and it combines the search text, the check box and
 * SelectID. Actions that reload the list then look up their customer by code, because row
 * positions do not survive a new query. A single deletion and a category move instead patch the
 * loaded rows in CDS_Khxx.
 */
#include "master_data/TF_Set_Customer.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/rows_to_tree_drop.h"
#include "kit/tool_buttons.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_settings.h"
#include "lookups/U_Public_trees.h"
#include "master_data/TF_Customer_ChangeID.h"
#include "master_data/TF_InputCustomer.h"
#include "master_data/TF_Set_CustomerAdd.h"
#include "master_data/customer_category_tree.h"
#include "master_data/customers.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;
using master_data::Customer;

TF_Set_Customer::TF_Set_Customer(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_Set_Customer"_s);
    setWindowTitle(u"客户信息"_s);

    // The category panel.
    auto *treePanel = new QWidget(this);
    RzTreeView1 = new QTreeWidget(treePanel);
    RzTreeView1->setObjectName(u"RzTreeView1"_s);
    RzTreeView1->setHeaderHidden(true);
    RzTreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    m_categories = new master_data::CustomerCategoryTree(RzTreeView1);
    const kit::ToolRow treeTools =
        kit::toolButtons(*treePanel, {
                                         {u"SpeedButton1", u"增加", {}, [this] { m_categories->addCategory(); }},
                                         {u"SpeedButton2", u"修改", {}, [this] { m_categories->renameCategory(); }},
                                         {u"SpeedButton3", u"删除", {}, [this] { m_categories->deleteCategory(); }},
                                     });
    // toolButtons returns the buttons in the order of the list passed in, so these indexes have to
    // change together with that list.
    SpeedButton1 = treeTools.buttons[0];
    SpeedButton2 = treeTools.buttons[1];
    SpeedButton3 = treeTools.buttons[2];
    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(u"增加子类型"_s, m_categories, &master_data::CustomerCategoryTree::addCategory);
    PopupMenu2->addAction(u"修改类型"_s, m_categories, &master_data::CustomerCategoryTree::renameCategory);
    PopupMenu2->addAction(u"删除类型"_s, m_categories, &master_data::CustomerCategoryTree::deleteCategory);
    // Makes the node under the pointer current before the menu opens. A click on empty space keeps
    // the node that was current. The position arrives in viewport coordinates, hence the mapping
    // through the viewport.
    connect(RzTreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (QTreeWidgetItem *node = RzTreeView1->itemAt(at)) {
            RzTreeView1->setCurrentItem(node);
        }
        PopupMenu2->popup(RzTreeView1->viewport()->mapToGlobal(at));
    });
    // itemClicked rather than a change of the current item: the setCurrentItem of the context menu
    // does not rerun the query.
    connect(RzTreeView1, &QTreeWidget::itemClicked, this, &TF_Set_Customer::chooseNode);
    auto *treeLayout = new QVBoxLayout(treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addLayout(treeTools.layout);
    treeLayout->addWidget(RzTreeView1, 1);
    treePanel->setFixedWidth(220);

    // Search bar and toolbar.
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    BitBtn1 = new QPushButton(u"查询"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    CheckBox1 = new QCheckBox(u"显示禁用客户"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    // Enter, the button and the check box all run the same query, so ticking the box refreshes the
    // list at once.
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_Set_Customer::BitBtn1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_Set_Customer::BitBtn1Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TF_Set_Customer::BitBtn1Click);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(u"客户编号或车牌号码："_s, this));
    search->addWidget(AdvEdit1);
    search->addWidget(BitBtn1);
    search->addWidget(CheckBox1);
    search->addStretch(1);

    // Export and print test the right inside the shared lambdas, so the toolbar and the grid's
    // menu pass through the same check.
    const auto exportList = [this] {
        if (core::checkRight(1, 30)) {
            U_Public::SaveExcel(DBGridEh1);
        }
    };
    const auto printList = [this] {
        if (core::checkRight(1, 30)) {
            U_Public::PrintGrid(DBGridEh1, windowTitle());
        }
    };
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"SpeedButton5", u"添加", {}, [this] { SpeedButton5Click(); }},
                                    {u"SpeedButton7", u"修改", {}, [this] { SpeedButton7Click(); }},
                                    {u"SpeedButton8", u"删除", {}, [this] { SpeedButton8Click(); }},
                                    {u"SpeedButton10", u"导出", {}, exportList},
                                    {u"SpeedButton12", u"打印", {}, printList},
                                    {u"SpeedButton13", u"退出", {}, [this] { close(); }},
                                    {u"SpeedButton11", u"导入", {}, [this] { SpeedButton11Click(); }},
                                });
    // SpeedButton11 is the last entry of the list above and therefore index 6, whatever its number
    // suggests.
    SpeedButton5 = tools.buttons[0];
    SpeedButton7 = tools.buttons[1];
    SpeedButton8 = tools.buttons[2];
    SpeedButton10 = tools.buttons[3];
    SpeedButton12 = tools.buttons[4];
    SpeedButton13 = tools.buttons[5];
    SpeedButton11 = tools.buttons[6];

    // The grid.
    CDS_Khxx.setObjectName(u"CDS_Khxx"_s);
    // The footer reads across two columns: the caption stands under the code and the count under
    // the name.
    grids::GridColumn code = kit::textColumn(u"C_ID"_s, u"客户编号"_s, 80);
    code.footer = grids::FooterKind::Text;
    code.footerText = u"记录数："_s;
    grids::GridColumn name = kit::textColumn(u"C_Name"_s, u"客户名称"_s, 140);
    name.footer = grids::FooterKind::Count;
    grids::GridColumn points = kit::textColumn(u"c_jf"_s, u"客户积分"_s, 70);
    points.alignment = Qt::AlignRight | Qt::AlignVCenter;
    points.footer = grids::FooterKind::Sum;
    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, &CDS_Khxx,
        {code, name, kit::textColumn(u"NoteName"_s, u"客户类型"_s, 90), kit::textColumn(u"CarNO"_s, u"车牌号码"_s, 110),
         kit::textColumn(u"C_Linkman"_s, u"联系人"_s, 70), points, kit::moneyColumn(u"C_Money"_s, u"客户欠款"_s, 80),
         kit::textColumn(u"PJ_zk"_s, u"配件折扣"_s, 60), kit::textColumn(u"WX_zk"_s, u"维修折扣"_s, 60),
         kit::textColumn(u"C_Personnel_Name"_s, u"业务员"_s, 70), kit::textColumn(u"C_Tel"_s, u"联系电话"_s, 100),
         kit::textColumn(u"C_Address"_s, u"联系地址"_s, 150), kit::textColumn(u"mrsjbz"_s, u"默认售价"_s, 70),
         kit::textColumn(u"C_Xyed"_s, u"信用额度"_s, 70), kit::tickColumn(u"mr"_s, u"默认客户"_s, 60),
         kit::tickColumn(u"C_Stop"_s, u"是否禁用"_s, 60), kit::textColumn(u"C_Birthday"_s, u"客户生日"_s, 60),
         kit::textColumn(u"C_BZ"_s, u"备注"_s, 150)});
    // A double click takes the same path as the button, including its tests for an empty list and
    // for the right.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_Set_Customer::SpeedButton7Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(u"添加客户"_s, this, &TF_Set_Customer::SpeedButton5Click);
    PopupMenu1->addAction(u"修改客户"_s, this, &TF_Set_Customer::SpeedButton7Click);
    PopupMenu1->addAction(u"删除客户"_s, this, &TF_Set_Customer::SpeedButton8Click);
    PopupMenu1->addAction(u"更换客户编号"_s, this, &TF_Set_Customer::N14Click);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(u"导    出"_s, this, exportList);
    PopupMenu1->addAction(u"打    印"_s, this, printList);
    kit::popupMenuOn(DBGridEh1, PopupMenu1);

    auto *right = new QVBoxLayout;
    right->addLayout(tools.layout);
    right->addLayout(search);
    right->addWidget(DBGridEh1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(treePanel);
    layout->addLayout(right, 1);
    U_Public::SetDBGrid(this);
    // Set after SetDBGrid so that these two settings have the last word. Whole rows matter because
    // selectedRows(), used by selectedStoredRows, reports only rows that are selected in full.
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The drop passes on only the target node; which customers move is read from the grid's
    // selection at that moment.
    new kit::RowsToTreeDrop(DBGridEh1, RzTreeView1, [this](QTreeWidgetItem *node) { moveSelectedTo(node); });
    // Comes last, since the grid and its columns must exist before a saved layout can be put on
    // them. closeEvent writes the layout back.
    grids::restoreGridLayouts(*this);
}

TF_Set_Customer::~TF_Set_Customer() = default;

// Refills CDS_Khxx from the current filters. The employee in Ht_Myyg is handed over only while
// Setup_Mrkh is on, otherwise the handler is empty.
void TF_Set_Customer::BitBtn1Click()
{
    const QString handler = U_Public::Setup_Mrkh ? U_Public::Ht_Myyg : QString();
    U_Public::Select_SQL(master_data::customerListSql(AdvEdit1->text(), CheckBox1->isChecked(), SelectID, handler),
                         CDS_Khxx);
}

// SelectID holds a piece of SQL, not a bare code: the quoted code of the node followed directly by
// what GetString returns for it. No node, a node without a code and the root all give an empty
// filter. The null test comes first in the condition, so GetString is not reached without a node.
void TF_Set_Customer::chooseNode(QTreeWidgetItem *node)
{
    const QString code = master_data::CustomerCategoryTree::codeOf(node);
    SelectID = !node || code.isEmpty() || code == SystemCell::rootCode ? QString()
                                                                       : sql::quoted(code) + U_Public::GetString(node);
    BitBtn1Click();
}

// Meant to be called after a reload; it finds the customer by code and does not rely on the
// earlier row number.
void TF_Set_Customer::moveTo(const QString &code)
{
    CDS_Khxx.Locate({u"C_ID"_s}, {code});
}

// Translates the grid's selection into row numbers of the packet. With visible rows {4, 0, 7} and
// grid rows 2 and 0 selected, the result is 4 and 7: sorted by stored row, not by the order of
// clicking. Without a selection the current row stands in for it, and without a current row the
// list is empty.
QList<int> TF_Set_Customer::selectedStoredRows() const
{
    QList<int> rows;
    const std::vector<int> &visible = CDS_Khxx.visibleRows();
    if (DBGridEh1->selectionModel()) {
        for (const QModelIndex &index : DBGridEh1->selectionModel()->selectedRows()) {
            // An index beyond the visible rows is dropped, so a selection that no longer fits the
            // data cannot read outside the vector.
            if (index.row() >= 0 && index.row() < int(visible.size())) {
                rows << visible[index.row()];
            }
        }
    }
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() && CDS_Khxx.currentRow() >= 0) {
        rows << CDS_Khxx.currentRow();
    }
    return rows;
}

// Reads the codes straight from the packet, which leaves the current row alone, so callers can
// still rely on it.
QStringList TF_Set_Customer::selectedCodes() const
{
    QStringList codes;
    const int column = CDS_Khxx.packet().fieldIndex(u"C_ID");
    for (int row : selectedStoredRows()) {
        codes << CDS_Khxx.packet().text(row, column);
    }
    return codes;
}

void TF_Set_Customer::SpeedButton5Click()
{
    TF_Set_CustomerAdd editor(this);
    core::dialogs().exec(editor);
    // The editor has a category menu of its own, so the tree is reloaded even when no customer was
    // saved.
    U_Public::LoadTree_Khlx(RzTreeView1);
    // The editor may stay open for several customers and close with the cancel result; the list
    // still shows what was saved.
    const QString code = editor.lastSavedCode();
    if (code.isEmpty()) {
        return;
    }
    // The reload has to come first, because moveTo can only find a customer that is already in
    // CDS_Khxx.
    BitBtn1Click();
    moveTo(code);
}

// Works on the current row, not on the selection: with several rows selected, one customer is
// edited.
void TF_Set_Customer::SpeedButton7Click()
{
    if (CDS_Khxx.IsEmpty() || !core::checkRight(1, 28)) {
        return;
    }
    auto text = [this](QStringView field) { return CDS_Khxx.FieldByName(field).asString(); };
    // The editor gets a copy of the row, so nothing in the list changes while it is open. The copy
    // also keeps the code for finding the customer again after the reload, and that code stays
    // valid because the editor locks the code field for an existing customer.
    Customer c;
    c.code = text(u"C_ID");
    c.name = text(u"C_Name");
    c.linkman = text(u"C_Linkman");
    c.tel = text(u"C_Tel");
    c.address = text(u"C_Address");
    c.remark = text(u"C_BZ");
    c.categoryName = text(u"NoteName");
    c.category = text(u"C_Type");
    c.partsRate = CDS_Khxx.FieldByName(u"PJ_zk").asFloat();
    c.labourRate = CDS_Khxx.FieldByName(u"WX_zk").asFloat();
    c.points = CDS_Khxx.FieldByName(u"c_jf").asFloat();
    c.memberCard = text(u"M_ID");
    c.salesman = text(u"C_Personnel_Name");
    c.priceLevel = int(CDS_Khxx.FieldByName(u"mrsj").asInteger());
    c.opening = CDS_Khxx.FieldByName(u"Customer_Qcje").asCurrency();
    c.stopped = CDS_Khxx.FieldByName(u"C_Stop").asBoolean();
    c.isDefault = CDS_Khxx.FieldByName(u"mr").asBoolean();
    c.creditLimit = CDS_Khxx.FieldByName(u"C_Xyed").asCurrency();
    c.birthday = text(u"C_Birthday");
    c.openId = text(u"OpenID");
    c.nickName = text(u"NickName");
    TF_Set_CustomerAdd editor(this);
    editor.setChange(c);
    const int result = core::dialogs().exec(editor);
    // Reloaded before the result is looked at, since categories may have been edited in a dialog
    // that was then cancelled.
    U_Public::LoadTree_Khlx(RzTreeView1);
    if (result != QDialog::Accepted) {
        return;
    }
    BitBtn1Click();
    moveTo(c.code);
}

void TF_Set_Customer::SpeedButton8Click()
{
    if (CDS_Khxx.IsEmpty() || !core::checkRight(1, 29)) {
        return;
    }
    // Collected once before the question, so the number shown and the codes sent come from the
    // same list.
    const QStringList codes = selectedCodes();
    if (!core::dialogs().ask(u"是否要删除选中的[%1]条客户信息?"_s.arg(codes.size()), u"系统提示"_s)) {
        return;
    }
    // One customer goes by plain code and its row is taken out locally without a new query.
    // Several go as one packet and the list is reloaded.
    if (codes.size() == 1) {
        const QString code = codes.first();
        if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
                return server.Delete_KHxx(U_Public::Client_Database, U_Public::Result_Str, code);
            })) {
            return;
        }
        // Delete acts on the current row, which need not be the selected one, so the row is
        // located by code first.
        if (CDS_Khxx.Locate({u"C_ID"_s}, {code})) {
            CDS_Khxx.Delete();
        }
        return;
    }
    const VariantValue list = master_data::codeListPacket(u"c_id"_s, codes);
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Khxx_Pl(U_Public::Client_Database, U_Public::Result_Str, list);
        })) {
        return;
    }
    BitBtn1Click();
}

// Called by the drop on the tree. A node without a code or an empty list ends it before the server
// is asked.
void TF_Set_Customer::moveSelectedTo(QTreeWidgetItem *node)
{
    const QString category = master_data::CustomerCategoryTree::codeOf(node);
    if (category.isEmpty() || CDS_Khxx.IsEmpty()) {
        return;
    }
    // The codes are collected before the loop below, because each Locate there moves the current
    // row that selectedStoredRows may fall back on.
    const QList<int> rows = selectedStoredRows();
    QStringList codes;
    for (int row : rows) {
        codes << CDS_Khxx.packet().text(row, CDS_Khxx.packet().fieldIndex(u"C_ID"));
    }
    const VariantValue list = master_data::codeListPacket(u"C_ID"_s, codes);
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Khxx_lb(U_Public::Client_Database, U_Public::Result_Str, category, list);
        })) {
        return;
    }
    // Reached only once the server has accepted the move, so a refusal leaves the grid as it was.
    // Caption and category code are changed together in each row, which saves a query and keeps
    // the search result in view.
    for (const QString &code : codes) {
        if (CDS_Khxx.Locate({u"C_ID"_s}, {code})) {
            CDS_Khxx.Edit();
            CDS_Khxx.FieldByName(u"NoteName").setString(node->text(0));
            CDS_Khxx.FieldByName(u"C_Type").setString(category);
            CDS_Khxx.Post();
        }
    }
}

// Renumbers the current customer. The list is queried again afterwards and searched for the new
// code, which is still read from the dialog because the dialog lives until the end of this method.
void TF_Set_Customer::N14Click()
{
    if (CDS_Khxx.IsEmpty()) {
        return;
    }
    TF_Customer_ChangeID dialog(this);
    dialog.setCustomer(CDS_Khxx.FieldByName(u"C_ID").asString(), CDS_Khxx.FieldByName(u"C_Name").asString(),
                       CDS_Khxx.FieldByName(u"NoteName").asString());
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return;
    }
    BitBtn1Click();
    moveTo(dialog.newCode());
}

void TF_Set_Customer::SpeedButton11Click()
{
    TF_InputCustomer import(this);
    core::dialogs().exec(import);
}

// Holds what Esc does on this tab; keyPressEvent is what calls it here.
void TF_Set_Customer::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}

// Only Esc is routed to FormKeyDown, and the return ends its handling here. Other keys go directly
// to QWidget.
void TF_Set_Customer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        FormKeyDown(event);
        return;
    }
    QWidget::keyPressEvent(event);
}

// The layout is saved while the grid still exists, and the main window's tree is refreshed because
// categories may have been edited on this tab. The base class handles the event last.
void TF_Set_Customer::closeEvent(QCloseEvent *event)
{
    grids::saveGridLayouts(*this);
    master_data::CustomerCategoryTree::refreshMainWindowTree();
    core::TabScreen::closeEvent(event);
}
