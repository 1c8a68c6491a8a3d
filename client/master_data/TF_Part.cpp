/*
 * Shows the parts list beside a tree of part categories, with an optional grid of stock per
 * warehouse below it. query() loads CDS_Spxx from the search text, the check box and
 * m_categoryCodes, which a click in the tree sets. Moving the cursor in CDS_Spxx refreshes the
 * stock grid while that is switched on. Commands that change parts check the right first, then
 * call the server or open a dialog; after success they either patch the loaded rows or query again
 * and find the part by its code. Category edits go to the server through SystemCell.
 */
#include "master_data/TF_Part.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/rows_to_tree_drop.h"
#include "kit/tool_buttons.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_trees.h"
#include "master_data/TF_M_Input_new.h"
#include "master_data/TF_PartBasic.h"
#include "master_data/TF_Part_ChangeSpid.h"
#include "master_data/TF_SetPrice.h"
#include "master_data/TForm_Hyxfdzl.h"
#include "master_data/part_record.h"
#include "master_data/parts_list.h"
#include "routines/U_Public_image.h"
#include "shell/TForm1.h"
#include "transport/TServerMethods1Client.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <set>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Rights of the parts group (1).
constexpr int partsGroup = 1;
constexpr int addRight = 2;
constexpr int changeRight = 3;
constexpr int deleteRight = 4;
constexpr int batchRight = 5;
constexpr int listRight = 6; // export, import and print

// Returns the same pointer with its own type, so that a widget or action can be created, named and
// assigned in one expression.
template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

grids::GridColumn column(const char16_t *field, const char16_t *title, int width = 90)
{
    return {QString::fromUtf16(field), QString::fromUtf16(title), width};
}

// The format gives two decimals: a price of 12.5 is shown as 12.50.
grids::GridColumn price(const char16_t *field, const char16_t *title)
{
    grids::GridColumn c = column(field, title, 80);
    c.displayFormat = u"0.00"_s;
    return c;
}

} // namespace

// buildUi() has to come first, as the later steps use the tree, the grids and their columns. Saved
// layouts are applied once the columns exist, and the first query runs last, with no category
// chosen.
TF_Part::TF_Part(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_Part"_s);
    setWindowTitle(u"配件信息"_s);
    buildUi();
    U_Public::SetDBGrid(this);
    U_Public::LoadTree_Splx(RzTreeView1);
    // An empty tree has no item 0 to expand.
    if (RzTreeView1->topLevelItemCount() > 0) {
        RzTreeView1->topLevelItem(0)->setExpanded(true);
    }
    // A drop ends in moveSelectedTo(), which takes the parts from the grid's selection; the drop
    // itself hands over just the target node.
    new kit::RowsToTreeDrop(DBGridEh1, RzTreeView1, [this](QTreeWidgetItem *node) { moveSelectedTo(node); });
    grids::restoreGridLayouts(*this);
    query();
}

// Creates the widgets, connects their signals and assembles the layouts at the end. The handlers
// reach widgets through the members set here, so nothing may trigger them before those members are
// assigned.
void TF_Part::buildUi()
{
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"SpeedButton1", u"隐藏类型", Qt::Key_F2, [this] { SpeedButton1Click(); }},
                                    {u"SpeedButton2", u"添加配件", Qt::Key_F3, [this] { SpeedButton2Click(); }},
                                    {u"SpeedButton3", u"修改配件", Qt::Key_F4, [this] { SpeedButton3Click(); }},
                                    {u"SpeedButton4", u"删除配件", Qt::Key_F5, [this] { SpeedButton4Click(); }},
                                    {u"SpeedButton5", u"批量调价", Qt::Key_F6, [this] { SpeedButton5Click(); }},
                                    {u"SpeedButton6", u"导出配件", Qt::Key_F7, [this] { SpeedButton6Click(); }},
                                    {u"SpeedButton7", u"导入配件", Qt::Key_F8, [this] { SpeedButton7Click(); }},
                                    {u"SpeedButton8", u"打印", Qt::Key_F9, [this] { SpeedButton8Click(); }},
                                    {u"SpeedButton9", u"退出", {}, [this] { close(); }},
                                });
    // The order of the table above fixes the indexes: 0 is the button SpeedButton1Click() relabels
    // and 8 is the exit button. A button inserted before them would shift both uses.
    SpeedButton = tools.buttons;
    SpeedButton[8]->setToolTip(u"快捷键是：Esc"_s);

    Panel1 = named(new QWidget(this), u"Panel1"_s);
    RzTreeView1 = named(new QTreeWidget(Panel1), u"RzTreeView1"_s);
    RzTreeView1->setHeaderHidden(true);
    RzTreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    BitBtn1 = named(new QPushButton(u"增加"_s, Panel1), u"BitBtn1"_s);
    BitBtn2 = named(new QPushButton(u"修改"_s, Panel1), u"BitBtn2"_s);
    BitBtn3 = named(new QPushButton(u"删除"_s, Panel1), u"BitBtn3"_s);
    auto *treeButtons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3}) {
        treeButtons->addWidget(b);
    }
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addLayout(treeButtons);
    panelLayout->addWidget(RzTreeView1);
    PopupMenu2 = named(new QMenu(this), u"PopupMenu2"_s);
    connect(named(PopupMenu2->addAction(u"增加子类型"_s), u"N20"_s), &QAction::triggered, this, &TF_Part::addCategory);
    connect(named(PopupMenu2->addAction(u"修改类型"_s), u"N21"_s), &QAction::triggered, this, &TF_Part::renameCategory);
    connect(named(PopupMenu2->addAction(u"删除类型"_s), u"N22"_s), &QAction::triggered, this, &TF_Part::deleteCategory);
    N_Discount = named(PopupMenu2->addAction(u"设置该类型折扣"_s), u"N23"_s);
    connect(N_Discount, &QAction::triggered, this, &TF_Part::discountClick);
    connect(RzTreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The category actions work on the tree's current item, so the node under the pointer is
        // made current before the menu opens. A click on empty space keeps the former current
        // item.
        if (QTreeWidgetItem *node = RzTreeView1->itemAt(at)) {
            RzTreeView1->setCurrentItem(node);
        }
        PopupMenu2->popup(RzTreeView1->viewport()->mapToGlobal(at));
    });
    // itemClicked follows a left click, not setCurrentItem(), so opening the context menu or
    // adding a category does not reload the parts list.
    connect(RzTreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { categoryChosen(node); });
    connect(BitBtn1, &QPushButton::clicked, this, &TF_Part::addCategory);
    connect(BitBtn2, &QPushButton::clicked, this, &TF_Part::renameCategory);
    connect(BitBtn3, &QPushButton::clicked, this, &TF_Part::deleteCategory);
    // After the tree has taken the edited text.
    connect(RzTreeView1->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this] {
        QTreeWidgetItem *node = RzTreeView1->currentItem();
        // Both new and renamed categories get their names stored here, since addCategory() and
        // renameCategory() merely open the editor. An edit cancelled with Esc does not emit
        // commitData and sends nothing.
        if (node && !SystemCell::Update_NodeName(node, RzTreeView1, node->text(0), u"Part_Class"_s)) {
            core::dialogs().error(u"修改类型失败!"_s, u"信息提示"_s);
        }
    });

    AdvEdit1 = named(new QLineEdit(this), u"AdvEdit1"_s);
    BitBtn4 = named(new QPushButton(u"查询"_s, this), u"BitBtn4"_s);
    CheckBox1 = named(new QCheckBox(u"显示禁用配件"_s, this), u"CheckBox1"_s);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_Part::query);
    connect(BitBtn4, &QPushButton::clicked, this, &TF_Part::query);
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_Part::query);

    using grids::FooterKind;
    DBGridEh1 = named(new grids::DataGrid(this), u"DBGridEh1"_s);
    DBGridEh1->setDataSet(&CDS_Spxx);
    // The footers of the first two columns belong together: the text "记录数：" under the code labels
    // the count under the name.
    QList<grids::GridColumn> columns{
        {u"P_ID"_s, u"配件编码"_s, 100, true, {}, {}, FooterKind::Text, u"记录数："_s},
        {u"P_Name"_s, u"配件名称"_s, 150, true, {}, {}, FooterKind::Count, {}},
        column(u"P_NameShort", u"名称简码"),
        column(u"P_Unit", u"单位", 50),
        column(u"cx", u"配件类型"),
        column(u"P_Type", u"规格"),
        column(u"P_Brand", u"品牌"),
        kit::tickColumn(u"P_StopUse"_s, u"是否禁用"_s),
        column(u"P_Tm", u"条码", 110),
        column(u"hjwz", u"货架位置"),
        column(u"P_Sycx", u"适用车型", 120),
    };
    // priceColumns and priceCaptions are read with the same index, so their entries must stay in
    // the same order and number at least priceCount.
    for (int i = 0; i < master_data::priceCount; ++i) {
        columns << price(master_data::priceColumns[i], master_data::priceCaptions[i]);
    }
    columns << column(u"P_Address", u"产地") << column(u"P_StockUp", u"库存上限", 70)
            << column(u"P_StockDown", u"库存下限", 70) << column(u"P_zbq", u"质保期(月)", 70)
            << column(u"P_BZ", u"备注", 150);
    DBGridEh1->setColumns(columns);
    DBGridEh1->setFooterVisible(true);
    DBGridEh1->Tag = 2; // sorting by title, whole rows, several at once
    // Cells are not edited in place; a double click opens the part in its editor instead.
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // selectedCodes() asks for selectedRows(), which reports rows selected in full. Selecting
    // single cells would leave it with no codes.
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_Part::SpeedButton3Click);

    DBGridEh2 = named(new grids::DataGrid(this), u"DBGridEh2"_s);
    DBGridEh2->setDataSet(&CDS_Kcmx);
    grids::GridColumn cost = column(u"Part_CB", u"成本价", 80);
    cost.displayFormat = u"0.00"_s;
    grids::GridColumn total = column(u"Part_ZJE", u"库存总价", 90);
    total.displayFormat = u"0.00"_s;
    // The total price and the quantity are summed in the footer; the unit cost is not, as a sum of
    // unit costs says nothing.
    total.footer = FooterKind::Sum;
    grids::GridColumn quantity = column(u"Part_SL", u"库存数量", 80);
    quantity.footer = FooterKind::Sum;
    DBGridEh2->setColumns(
        {column(u"P_ID", u"配件编号", 100), column(u"W_Name", u"所在仓库", 100), quantity, cost, total});
    DBGridEh2->setFooterVisible(true);
    DBGridEh2->hide();
    // Opens the part that is current in the upper grid; the stock row that was clicked is not
    // consulted.
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, &TF_Part::SpeedButton3Click);
    auto *detailMenu = named(new QMenu(this), u"PopupMenu3"_s);
    connect(detailMenu->addAction(u"设置显示列"_s), &QAction::triggered, this,
            [this] { U_Public::SeTtitle(DBGridEh2); });
    kit::popupMenuOn(DBGridEh2, detailMenu);

    PopupMenu1 = named(new QMenu(this), u"PopupMenu1"_s);
    // Adds one entry to PopupMenu1 and ties it to a member function. The action is returned so
    // that the entries needed later, such as the checkable ones, can be kept in members.
    const auto entry = [this](const QString &name, const QString &caption, void (TF_Part::*slot)()) {
        QAction *a = named(PopupMenu1->addAction(caption), name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    entry(u"N1"_s, u"添加配件"_s, &TF_Part::SpeedButton2Click);
    entry(u"N2"_s, u"修改配件"_s, &TF_Part::SpeedButton3Click);
    entry(u"N3"_s, u"删除配件"_s, &TF_Part::SpeedButton4Click);
    entry(u"N4"_s, u"批量调价"_s, &TF_Part::SpeedButton5Click);
    PopupMenu1->addSeparator();
    entry(u"N5"_s, u"导出配件"_s, &TF_Part::SpeedButton6Click);
    entry(u"N6"_s, u"导入配件"_s, &TF_Part::SpeedButton7Click);
    entry(u"N7"_s, u"打    印"_s, &TF_Part::SpeedButton8Click);
    PopupMenu1->addSeparator();
    connect(named(PopupMenu1->addAction(u"设置显示列"_s), u"N8"_s), &QAction::triggered, this,
            [this] { U_Public::SeTtitle(DBGridEh1); });
    N_Disable = entry(u"N9"_s, u"禁用配件"_s, &TF_Part::disableClick);
    N_Disable->setCheckable(true);
    N_ChangeCode = entry(u"N10"_s, u"更换配件编号"_s, &TF_Part::changeCodeClick);
    N_StockDetail = entry(u"N11"_s, u"显示库存明细"_s, &TF_Part::stockDetailClick);
    N_StockDetail->setCheckable(true);
    N_Picture = entry(u"N12"_s, u"查看配件图片"_s, &TF_Part::pictureClick);
    N_DisableZero = entry(u"N13"_s, u"禁用0库存商品"_s, &TF_Part::disableZeroStockClick);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // Sets the tick from the current row each time the menu opens, which also overrides the
        // toggle Qt made on the last click. IsEmpty() is tested first so that no field is read
        // from an empty list.
        N_Disable->setChecked(!CDS_Spxx.IsEmpty() && CDS_Spxx.FieldByName(u"P_StopUse").asBoolean());
        PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(at));
    });
    connect(&CDS_Spxx, &ClientDataSet::cursorMoved, this, [this] {
        // isVisible() is false while the screen itself is hidden, even with the stock grid
        // switched on; the checked action covers that case. When both are false, moving through
        // the list costs no stock query.
        if (DBGridEh2->isVisible() || N_StockDetail->isChecked()) {
            refreshStockDetail();
        }
    });

    StatusBar1 =
        named(new QLabel(u"  F2-隐藏类型 F3-添加配件 F4-修改配件 F5-删除配件 F6-批量调价 F7-导出配件 F8-导入配件 "
                         "F9-打印 Esc-退出"_s,
                         this),
              u"StatusBar1"_s);

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(u"请输入配件编码或名称："_s, this));
    search->addWidget(AdvEdit1);
    search->addWidget(BitBtn4);
    search->addWidget(CheckBox1);
    search->addStretch();
    auto *grids = new QSplitter(Qt::Vertical, this);
    grids->addWidget(DBGridEh1);
    grids->addWidget(DBGridEh2);
    // When both grids are shown, extra height is shared out about 3 to 1 in favour of the parts
    // list.
    grids->setStretchFactor(0, 3);
    grids->setStretchFactor(1, 1);
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(search);
    rightLayout->addWidget(grids, 1);
    auto *body = named(new QSplitter(Qt::Horizontal, this), u"Splitter1"_s);
    body->addWidget(Panel1);
    body->addWidget(right);
    // The right side takes the extra width when the window grows, because the tree panel keeps the
    // default stretch of 0.
    body->setStretchFactor(1, 1);
    body->setSizes({200, 900});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(body, 1);
    layout->addWidget(StatusBar1);
}

// The filters are read anew at each call, so a reload after an edit keeps the current search and
// category. A part that no longer matches them drops out of the list.
void TF_Part::query()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(master_data::partsListSql(AdvEdit1->text(), CheckBox1->isChecked(), m_categoryCodes),
                         CDS_Spxx);
    // With the text selected, typing the next search replaces the old one.
    AdvEdit1->selectAll();
}

QString TF_Part::currentCode()
{
    return CDS_Spxx.IsEmpty() ? QString() : CDS_Spxx.FieldByName(u"P_ID").asString();
}

// The result of Locate() is not used: after a reload the code may be excluded by the filters, and
// that is no error.
void TF_Part::makeCurrent(const QString &code)
{
    CDS_Spxx.Locate({u"P_ID"_s}, {code});
}

// The server moves the parts first; the loaded rows are changed only if that succeeds. There is no
// new query, so a moved part stays in the list until the next one, even if the chosen category no
// longer covers it.
void TF_Part::moveSelectedTo(QTreeWidgetItem *node)
{
    const TTree_NodeDate *data = SystemCell::nodeData(node);
    if (!data || CDS_Spxx.IsEmpty()) {
        return;
    }
    const QStringList codes = selectedCodes();
    const VariantValue list = master_data::codePacket(codes, u"P_ID"_s);
    const QString category = data->Num;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Spxx_lb(U_Public::Client_Database, U_Public::Result_Str, category, list);
        })) {
        return;
    }
    // Locate() moves the cursor through the changed parts, so the record number is kept to put the
    // cursor back afterwards.
    const int keep = CDS_Spxx.RecNo();
    for (const QString &code : codes) {
        if (CDS_Spxx.Locate({u"P_ID"_s}, {code})) {
            CDS_Spxx.Edit();
            // The row holds both the category's name and its code; they are changed together so
            // that they keep describing the same node.
            CDS_Spxx.FieldByName(u"cx").setString(node->text(0));
            CDS_Spxx.FieldByName(u"P_Specifications").setString(category);
            CDS_Spxx.Post();
        }
    }
    CDS_Spxx.setRecNo(keep);
}

QStringList TF_Part::selectedCodes() const
{
    // The set holds stored row numbers, so the codes come out in stored order without duplicates,
    // whatever the grid's sorting. If the selected grid rows 0 and 1 show stored rows 7 and 2, the
    // code of row 2 comes first.
    std::set<int> rows;
    for (const QModelIndex &index : DBGridEh1->selectionModel()->selectedRows()) {
        rows.insert(DBGridEh1->dataSetModel()->storedRow(index.row()));
    }
    QStringList codes;
    // Reading from the packet leaves the cursor where it is, so collecting codes does not set off
    // cursorMoved and its stock query.
    const int column = CDS_Spxx.packet().fieldIndex(u"P_ID");
    for (const int row : rows) {
        codes << CDS_Spxx.packet().text(row, column);
    }
    return codes;
}

void TF_Part::categoryChosen(QTreeWidgetItem *node)
{
    const TTree_NodeDate *data = node ? SystemCell::nodeData(node) : nullptr;
    if (!data) {
        return;
    }
    // The root lifts the category filter by leaving the string empty. For other nodes the quoted
    // code is followed directly by what GetString() returns, so a separator between the two has to
    // come from there.
    m_categoryCodes =
        data->Num == SystemCell::rootCode ? QString() : sql::quoted(data->Num) + U_Public::GetString(node);
    query();
}

void TF_Part::SpeedButton1Click()
{
    const bool shown = Panel1->isVisible();
    Panel1->setVisible(!shown);
    // The caption names what the next click will do: once the panel has been hidden, the button
    // offers to show it.
    SpeedButton[0]->setText(shown ? u"显示类型"_s : u"隐藏类型"_s);
}

void TF_Part::SpeedButton2Click()
{
    if (!core::checkRight(partsGroup, addRight)) {
        return;
    }
    TF_PartBasic editor(this);
    // A new part may have been saved although the editor was not closed with Accepted; a non-empty
    // savedCode() reports that, and the list is then reloaded as well.
    if (core::dialogs().exec(editor) == QDialog::Accepted || !editor.savedCode().isEmpty()) {
        query();
        makeCurrent(editor.AdvEdit1->text().trimmed());
    }
    // Runs after a cancelled editor too. m_categoryCodes is not touched, so the list keeps its
    // category filter although the tree has been loaded again.
    U_Public::LoadTree_Splx(RzTreeView1); // categories edited in the editor
}

void TF_Part::SpeedButton3Click()
{
    if (!core::checkRight(partsGroup, changeRight) || CDS_Spxx.IsEmpty()) {
        return;
    }
    // Taken before the reload, which replaces the rows and with them the current position.
    const QString code = currentCode();
    TF_PartBasic editor(this);
    {
        // The inner block ends the wait cursor before the dialog opens; otherwise it would stay on
        // for as long as the editor is in use.
        const core::WaitCursor wait;
        editor.editPart(CDS_Spxx);
    }
    if (core::dialogs().exec(editor) == QDialog::Accepted) {
        query();
        makeCurrent(code);
    }
}

// One part is deleted by its code and its row is removed locally, which spares a reload. Several
// go to the server as one packet, after which the list is queried again.
void TF_Part::SpeedButton4Click()
{
    if (!core::checkRight(partsGroup, deleteRight) || CDS_Spxx.IsEmpty()) {
        return;
    }
    const QStringList codes = selectedCodes();
    if (!core::dialogs().ask(master_data::deleteQuestion(int(codes.size())), u"系统提示"_s)) {
        return;
    }
    // Set after the question has been answered, so that the wait cursor does not cover the dialog.
    const core::WaitCursor wait;
    if (codes.size() == 1) {
        const QString code = currentCode();
        if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
                return server.Delete_Spxx(U_Public::Client_Database, U_Public::Result_Str, code);
            })) {
            CDS_Spxx.Delete();
        }
        return;
    }
    const VariantValue list = master_data::codePacket(codes, u"p_id"_s);
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Spxx_Pl(U_Public::Client_Database, U_Public::Result_Str, list);
        })) {
        query();
    }
}

void TF_Part::SpeedButton5Click()
{
    if (CDS_Spxx.IsEmpty() || !core::checkRight(partsGroup, batchRight)) {
        return;
    }
    TF_SetPrice dialog(CDS_Spxx, this);
    if (core::dialogs().exec(dialog) == QDialog::Accepted) {
        // The dialog works on CDS_Spxx itself, so the current code is read after it closes but
        // before query() replaces the rows.
        const QString code = currentCode();
        query();
        makeCurrent(code);
    }
}

void TF_Part::SpeedButton6Click()
{
    if (core::checkRight(partsGroup, listRight)) {
        U_Public::SaveExcel(DBGridEh1);
    }
}

void TF_Part::SpeedButton7Click()
{
    if (!core::checkRight(partsGroup, listRight)) {
        return;
    }
    TF_M_Input_new dialog(this);
    core::dialogs().exec(dialog);
}

void TF_Part::SpeedButton8Click()
{
    if (core::checkRight(partsGroup, listRight)) {
        U_Public::PrintGrid(DBGridEh1, windowTitle());
    }
}

// Disabling, a new code, disabling parts without stock and category discounts change parts as an
// edit does: they need the right to change parts.
void TF_Part::disableClick()
{
    if (CDS_Spxx.IsEmpty() || !core::checkRight(partsGroup, changeRight)) {
        return;
    }
    const QString code = currentCode();
    // The call names the part but not the wanted state, so the loaded flag is inverted on success:
    // a disabled part becomes enabled and the reverse. No query follows, so the row stays in the
    // list even when disabled parts are not being shown.
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.jy_Spxx(U_Public::Client_Database, U_Public::Result_Str, code);
        })) {
        CDS_Spxx.Edit();
        Field disabled = CDS_Spxx.FieldByName(u"P_StopUse");
        disabled.setBoolean(!disabled.asBoolean());
        CDS_Spxx.Post();
    }
}

void TF_Part::changeCodeClick()
{
    if (CDS_Spxx.IsEmpty() || !core::checkRight(partsGroup, changeRight)) {
        return;
    }
    TF_Part_ChangeSpid dialog(this);
    const auto text = [this](const char16_t *field) { return CDS_Spxx.FieldByName(field).asString(); };
    dialog.setPart(text(u"P_ID"), text(u"P_Name"), text(u"cx"), text(u"P_Unit"),
                   QString::number(CDS_Spxx.FieldByName(u"P_RetailPrice").asFloat()), text(u"P_Address"));
    if (core::dialogs().exec(dialog) == QDialog::Accepted) {
        // No server call is made here, so Accepted has to mean that the dialog has already stored
        // the new code. The loaded row just takes it over, and the cursor stays on the part.
        CDS_Spxx.Edit();
        CDS_Spxx.FieldByName(u"P_ID").setString(dialog.newCode());
        CDS_Spxx.Post();
    }
}

void TF_Part::stockDetailClick()
{
    // isVisibleTo(this) gives the grid's own state within the screen, whether or not the screen is
    // on display. setChecked() does not emit triggered, so updating the action does not call this
    // method again.
    const bool show = !DBGridEh2->isVisibleTo(this);
    DBGridEh2->setVisible(show);
    N_StockDetail->setChecked(show);
    // The stock rows are not kept up to date while the grid is hidden, so they are loaded when it
    // appears.
    if (show) {
        refreshStockDetail();
    }
}

void TF_Part::refreshStockDetail()
{
    const core::WaitCursor wait;
    // With an empty parts list the code is an empty string and the query is still sent, rather
    // than leaving the former part's stock on screen unasked.
    U_Public::Select_SQL(master_data::stockDetailSql(currentCode()), CDS_Kcmx);
}

void TF_Part::pictureClick()
{
    if (!CDS_Spxx.IsEmpty()) {
        U_Public::Open_Image(currentCode());
    }
}

// Applies to all parts without stock on the server, not to the selection or the loaded list. That
// is why an empty list does not stop it and a confirmation is asked for first.
void TF_Part::disableZeroStockClick()
{
    if (!core::checkRight(partsGroup, changeRight)) {
        return;
    }
    if (!core::dialogs().ask(u"是否要禁用所有0库存的商品?\r禁用后的商品可以在商品设置中修改。"_s, u"系统提示"_s)) {
        return;
    }
    if (core::callServer(core::prefix::standard, [](TServerMethods1Client &server) {
            return server.Disable_ZeroStock(U_Public::Client_Database, U_Public::Result_Str);
        })) {
        core::dialogs().inform(u"操作完成！"_s, u"系统信息"_s);
        query();
    }
}

void TF_Part::discountClick()
{
    QTreeWidgetItem *node = RzTreeView1->currentItem();
    const TTree_NodeDate *data = node ? SystemCell::nodeData(node) : nullptr;
    if (!data) {
        return;
    }
    // Tested apart from the child count, because a root without children would pass that test as a
    // leaf.
    if (data->Num == SystemCell::rootCode) {
        core::dialogs().inform(u"请选择下边的子类型！"_s, u"系统信息"_s);
        return;
    }
    // Discounts are set for categories at the lowest level; a category with children is refused.
    if (node->childCount() > 0) {
        core::dialogs().inform(u"请选择子类型！"_s, u"系统信息"_s);
        return;
    }
    if (!core::checkRight(partsGroup, changeRight)) {
        return;
    }
    TForm_Hyxfdzl dialog(data->Num, this);
    core::dialogs().exec(dialog);
}

void TF_Part::addCategory()
{
    if (RzTreeView1->topLevelItemCount() == 0) {
        core::dialogs().error(u"请先添加根类型!"_s, u"信息提示"_s);
        return;
    }
    // The new category goes under the current node, or under the first root if none is current.
    QTreeWidgetItem *node = RzTreeView1->currentItem() ? RzTreeView1->currentItem() : RzTreeView1->topLevelItem(0);
    const TTree_NodeDate *data = SystemCell::nodeData(node);
    QTreeWidgetItem *added = nullptr;
    // Silences the tree while the node is added and its editor opened. commitData comes from the
    // item delegate, a different object, so the typed name is still stored.
    const QSignalBlocker quiet(RzTreeView1);
    // The null test must stay first, as data->Num is read in the second operand. A call that
    // reports success but returns no node counts as a failure too.
    if (!data || !SystemCell::Add_Tree_Child_Node(QString(), u"Part_Class"_s, data->Num, node, RzTreeView1, added) ||
        !added) {
        core::dialogs().error(u"添加类型失败!"_s, u"信息提示"_s);
        return;
    }
    // editItem() opens no editor on an item without this flag.
    added->setFlags(added->flags() | Qt::ItemIsEditable);
    RzTreeView1->setCurrentItem(added);
    RzTreeView1->editItem(added);
}

void TF_Part::renameCategory()
{
    QTreeWidgetItem *node = RzTreeView1->currentItem();
    const TTree_NodeDate *data = node ? SystemCell::nodeData(node) : nullptr;
    // The root keeps its name; the request is dropped without a message, as it is when no node is
    // current.
    if (!data || data->Num == SystemCell::rootCode) {
        return;
    }
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    RzTreeView1->editItem(node);
}

// The question comes first, then the refusals: a node with children, the root, and a category that
// still has parts. The tests that need no server call are made before the one that does.
void TF_Part::deleteCategory()
{
    QTreeWidgetItem *node = RzTreeView1->currentItem();
    const TTree_NodeDate *data = node ? SystemCell::nodeData(node) : nullptr;
    if (!data || !core::dialogs().ask(u"是否要删除该类型?"_s, u"系统提示"_s)) {
        return;
    }
    if (node->childCount() > 0) {
        core::dialogs().inform(u"该类型下有子类型不能删除!"_s, u"信息提示"_s);
        return;
    }
    if (data->Num == SystemCell::rootCode) {
        core::dialogs().inform(u"该类型不能删除!"_s, u"信息提示"_s);
        return;
    }
    ClientDataSet count;
    // If the parts cannot be counted, the category is kept: a failed query must not be taken for a
    // count of zero.
    if (!U_Public::Select_SQL(master_data::categoryPartCountSql(data->Num), count) || count.IsEmpty()) {
        return;
    }
    if (count.fieldAt(0).asInteger() >= 1) {
        core::dialogs().inform(u"该类型下有配件，不能删除！"_s, u"系统信息"_s);
        return;
    }
    if (SystemCell::Del_Tree_Record(QString(), u"Part_Class"_s, data->Auto_ID)) {
        // Runs after the record is gone on the server, so a failed deletion leaves the node in
        // place. Deleting a QTreeWidgetItem also takes it out of its tree.
        delete node;
    }
}

// Handles Esc alone; the F keys are bound to the tool buttons in buildUi().
void TF_Part::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}

// Esc reaches the screen here when it is not docked in the main window.
void TF_Part::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        FormKeyDown(event);
        return;
    }
    core::TabScreen::keyPressEvent(event);
}

void TF_Part::closeEvent(QCloseEvent *event)
{
    // Other screens copy the main window's category tree: it takes the edits made here.
    if (Form1) {
        U_Public::LoadTree_Splx(Form1->RzTreeView1);
    }
    // Saves what restoreGridLayouts() applies in the constructor, while the grids still exist and
    // before the base class handles the close.
    grids::saveGridLayouts(*this);
    core::TabScreen::closeEvent(event);
}
