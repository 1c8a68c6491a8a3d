/*
 * Lets the user browse, add, change, delete and re-categorise suppliers, with a list screen and a
 * modal editor that both change data through server calls. Clicking a category sets the filter
 * held in SelectID, and BitBtn1Click combines it with the search text and the checkbox to refill
 * CDS_Ghs. The editor gathers its fields into one supplier record, checks it, sends it and keeps
 * the saved number, which the list then uses to find the row again. Both windows own a category
 * tree over the same table, so trees are reloaded after an editor closes and the main window's
 * tree is refreshed when either window closes.
 */
#include "settings/TF_Set_Provide.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/number_keys.h"
#include "kit/rows_to_tree_drop.h"
#include "kit/tool_buttons.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_trees.h"
#include "lookups/category_tree_editing.h"
#include "settings/keep_adding.h"
#include "settings/list_editing.h"
#include "settings/settings_lists.h"
#include "settings/status_line.h"
#include "shell/TForm1.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QDragEnterEvent>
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
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString categoryTable = u"Provide_Type"_s;
const QString rootCaption = u"所有供货商"_s;

// Shared by the editor's panel and the list screen, so both trees edit the same table with the
// same in-use query and the same message about categories that still hold suppliers.
kit::CategoryTreeEditing *editCategories(QTreeWidget *tree)
{
    return new kit::CategoryTreeEditing(tree, categoryTable, settings::suppliersInCategorySql,
                                        u"该类型下有供货商，不能删除！"_s);
}

// The supplier tree of the main window follows the edits of the category tree.
void refreshMainTree()
{
    // The main window or its tree may not exist; then there is nothing to refresh and the call
    // does nothing.
    if (Form1 && Form1->RzTreeView3) {
        U_Public::LoadTree_Ghslx(Form1->RzTreeView3);
    }
}

void expandFirst(QTreeWidget *tree)
{
    // topLevelItem(0) is null for an empty tree, so the count is checked before the item is used.
    if (tree->topLevelItemCount() > 0) {
        tree->topLevelItem(0)->setExpanded(true);
    }
}

} // namespace

TF_Set_ProvideAdd::TF_Set_ProvideAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Set_ProvideAdd"_s);
    setWindowTitle(u"添加供货商"_s);
    AdvEdit1 = settings::namedEdit(this, u"AdvEdit1"_s);
    AdvEdit2 = settings::namedEdit(this, u"AdvEdit2"_s);
    AdvEditBtn1 = settings::namedEdit(this, u"AdvEditBtn1"_s);
    // Read-only because the name shown here must belong to the code in LbID. Button4Click and
    // modify set the two together; typed text would have no code behind it.
    AdvEditBtn1->setReadOnly(true);
    Button3 = new QPushButton(u">"_s, this);
    Button3->setObjectName(u"Button3"_s);
    Button3->setFixedWidth(28);
    connect(Button3, &QPushButton::clicked, this, &TF_Set_ProvideAdd::Button3Click);
    auto *category = new QWidget(this);
    auto *categoryLayout = new QHBoxLayout(category);
    categoryLayout->setContentsMargins(0, 0, 0, 0);
    categoryLayout->addWidget(AdvEditBtn1, 1);
    categoryLayout->addWidget(Button3);
    category->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    AdvEdit4 = settings::namedEdit(this, u"AdvEdit4"_s);
    AdvEdit3 = settings::namedEdit(this, u"AdvEdit3"_s);
    AdvEdit5 = settings::namedEdit(this, u"AdvEdit5"_s);
    AdvEdit6 = settings::namedEdit(this, u"AdvEdit6"_s);
    AdvEdit6->setText(u"0"_s);
    kit::takeNumbers(AdvEdit6, {2, true}); // a signed amount with at most two decimals
    AdvEdit7 = settings::namedEdit(this, u"AdvEdit7"_s);
    CheckBox1 = new QCheckBox(u"禁用该供货商"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox2 = new QCheckBox(u"默认供货商"_s, this);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    CheckBox3 = settings::keepAddingBox(this, objectName());

    auto *rows = new kit::FormRows;
    rows->add(u"供货商编号："_s, AdvEdit1);
    rows->add(u"供货商名称："_s, AdvEdit2);
    rows->add(u"供货商类型："_s, category);
    rows->add(u"联系电话："_s, AdvEdit4);
    rows->add(u"联系人："_s, AdvEdit3);
    rows->add(u"联系地址："_s, AdvEdit5);
    rows->add(u"期初欠款："_s, AdvEdit6);
    rows->add(u"备    注："_s, AdvEdit7);
    // Return walks the fields in the order of the rows on screen, with the contact's phone before
    // the contact's name, and ends in the remark, where Return saves.
    settings::focusOnReturn({AdvEdit1, AdvEdit2, AdvEditBtn1, AdvEdit4, AdvEdit3, AdvEdit5, AdvEdit6}, AdvEdit7);
    connect(AdvEdit7, &QLineEdit::returnPressed, this, &TF_Set_ProvideAdd::Button1Click);
    // An opening debt left blank is turned into an explicit zero as soon as the user finishes
    // editing the field.
    connect(AdvEdit6, &QLineEdit::editingFinished, this, [this] {
        if (AdvEdit6->text().trimmed().isEmpty()) {
            AdvEdit6->setText(u"0.00"_s);
        }
    });

    const kit::ToolRow tools = settings::saveAndExitButtons(*this, [this] { Button1Click(); });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    tools.layout->insertWidget(0, CheckBox3);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(CheckBox1);
    boxes->addWidget(CheckBox2);
    boxes->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(boxes);
    layout->addStretch();
    layout->addLayout(tools.layout);

    // The panel belongs to no layout: it floats over the form, is placed by resizeEvent and stays
    // hidden until Button3Click shows it.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(u"Panel1"_s);
    // The member is declared as a plain QWidget, so the frame shape can be set only through the
    // QFrame it really points to.
    static_cast<QFrame *>(Panel1)->setFrameShape(QFrame::Box);
    Panel1->setAutoFillBackground(true);
    RzTreeView1 = new QTreeWidget(Panel1);
    RzTreeView1->setObjectName(u"RzTreeView1"_s);
    RzTreeView1->setHeaderHidden(true);
    U_Public::LoadTree_Ghslx(RzTreeView1);
    m_categories = editCategories(RzTreeView1);
    // The lambdas capture this and read Button6 when clicked, so it does not matter that the
    // member is assigned only after this call returns.
    const kit::ToolRow panelTools = kit::toolButtons(
        *Panel1, {
                     {u"Button4", u"确定", {}, [this] { Button4Click(); }},
                     {u"Button5", u"取消", {}, [this] { Panel1->hide(); }},
                     {u"Button6",
                      u"编辑",
                      {},
                      [this] { m_categories->menu()->popup(Button6->mapToGlobal(QPoint(0, Button6->height()))); }},
                 });
    Button4 = panelTools.buttons[0];
    Button5 = panelTools.buttons[1];
    Button6 = panelTools.buttons[2];
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addLayout(panelTools.layout);
    panelLayout->addWidget(RzTreeView1, 1);
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, &TF_Set_ProvideAdd::Button4Click);
    // An explicit hide is needed, since child widgets otherwise become visible together with the
    // dialog.
    Panel1->hide();

    resize(440, 400);
    // Every editor starts as one for a new supplier with a proposed number. modify, called after
    // construction, overwrites that number.
    AutoID();
}

void TF_Set_ProvideAdd::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // At the top right corner, 5 pixels from the right edge.
    const int w = 240;
    // In a dialog of 440 by 400 this gives x = 440 - 240 - 5 = 195, y = 5, width 240 and height
    // 390, which leaves 5 pixels free above and below.
    Panel1->setGeometry(width() - w - 5, 5, w, height() - 10);
}

bool TF_Set_ProvideAdd::adding() const
{
    // The enabled state of the number field doubles as the mode flag: modify disables the field,
    // and Button1Click derives the server's mode from it. Disabling the field for another reason
    // would turn an insert into an update.
    return AdvEdit1->isEnabled();
}

void TF_Set_ProvideAdd::modify(ClientDataSet &row)
{
    AdvEdit1->setText(row.FieldByName(u"Provide_id").asString());
    AdvEdit2->setText(row.FieldByName(u"Provide_Name").asString());
    AdvEdit3->setText(row.FieldByName(u"Provide_Linkman").asString());
    AdvEdit4->setText(row.FieldByName(u"Provide_Tel").asString());
    AdvEdit5->setText(row.FieldByName(u"Provide_Address").asString());
    AdvEditBtn1->setText(row.FieldByName(u"NoteName").asString());
    // The form shows the category's name while LbID carries its code, and the code is what gets
    // saved.
    LbID = row.FieldByName(u"p_type").asString();
    // Fixed notation with two decimals, so a stored 1234.5 appears as 1234.50.
    AdvEdit6->setText(QString::number(row.FieldByName(u"Provide_Qcje").asFloat(), 'f', 2));
    // Disabled against editing, yet its text is still read and sent with the record when saving.
    AdvEdit6->setEnabled(false);
    AdvEdit7->setText(row.FieldByName(u"Provide_BZ").asString());
    CheckBox1->setChecked(row.FieldByName(u"Provide_Stop").asInteger() != 0);
    CheckBox2->setChecked(row.FieldByName(u"mr").asInteger() != 0);
    // From here on adding() returns false, so a save goes out as a change to this number.
    AdvEdit1->setEnabled(false);
    CheckBox3->hide();
    setWindowTitle(u"修改供货商"_s);
}

// Asks the server for the next number, which arrives through the by-reference argument. If the
// call fails the field is emptied, so after a save in keep-adding mode the number just used does
// not linger there.
void TF_Set_ProvideAdd::AutoID()
{
    QString code;
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Get_AutoGhsid(U_Public::Client_Database, U_Public::Result_Str, code);
        })) {
        AdvEdit1->setText(code);
    } else {
        AdvEdit1->clear();
    }
}

void TF_Set_ProvideAdd::Button3Click()
{
    Panel1->show();
    Panel1->raise();
    const QString text = AdvEditBtn1->text();
    QTreeWidgetItem *match = nullptr;
    if (!text.isEmpty()) {
        // Preselects the node whose caption equals the current category. The search stops at the
        // first match, so of several categories with the same name the first in tree order is
        // chosen.
        for (QTreeWidgetItemIterator it(RzTreeView1); *it && !match; ++it) {
            if ((*it)->text(0) == text) {
                match = *it;
            }
        }
    }
    if (match) {
        RzTreeView1->setCurrentItem(match);
    } else {
        expandFirst(RzTreeView1);
    }
    RzTreeView1->setFocus();
}

void TF_Set_ProvideAdd::Button4Click()
{
    QTreeWidgetItem *node = RzTreeView1->currentItem();
    const TTree_NodeDate *data = SystemCell::nodeData(node);
    // The root stands for all suppliers and is no category, so choosing it leaves the panel open.
    // It is recognised by its caption, so rootCaption has to stay equal to the text the loaded
    // tree gives its root. Testing data first keeps node->text from being reached without a
    // selection.
    if (!data || node->text(0) == rootCaption) {
        return;
    }
    AdvEditBtn1->setText(node->text(0));
    // Code and caption change together; setting one alone would save a category other than the one
    // shown.
    LbID = data->Num;
    Panel1->hide();
}

void TF_Set_ProvideAdd::Button1Click()
{
    settings::Supplier supplier;
    supplier.id = AdvEdit1->text();
    supplier.name = AdvEdit2->text();
    supplier.category = LbID;
    supplier.linkman = AdvEdit3->text();
    supplier.tel = AdvEdit4->text();
    supplier.address = AdvEdit5->text();
    supplier.openingDebt = AdvEdit6->text();
    supplier.remark = AdvEdit7->text();
    supplier.stopped = CheckBox1->isChecked();
    supplier.isDefault = CheckBox2->isChecked();
    supplier.operatorName = U_Public::U_Name;
    // With no category name on the form the code is dropped too, so a supplier is not saved under
    // a category the user cannot see. This matters for a row opened with p_type set but an empty
    // NoteName.
    if (AdvEditBtn1->text().trimmed().isEmpty()) {
        supplier.category.clear();
    }
    if (const QString why = settings::supplierRefusal(supplier); !why.isEmpty()) {
        // After the message the focus goes to the first blank field, number before name. With
        // number "A01" and a blank name it lands on AdvEdit2; when both are filled, any refusal
        // leads to the category.
        core::dialogs().inform(why, u"系统信息"_s);
        (supplier.id.trimmed().isEmpty()     ? AdvEdit1
         : supplier.name.trimmed().isEmpty() ? AdvEdit2
                                             : AdvEditBtn1)
            ->setFocus();
        return;
    }
    if (AdvEdit6->text().trimmed().isEmpty()) {
        AdvEdit6->setText(u"0"_s);
    }
    const VariantValue packet = settings::supplierPacket(supplier);
    // 0 tells the server to add the supplier, 1 to change the existing one.
    const int zt = adding() ? 0 : 1;
    // On failure the editor stays open with the input untouched, so the user can correct it and
    // save again.
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Ghsxx(U_Public::Client_Database, U_Public::Result_Str, packet, zt);
        })) {
        return;
    }
    // Recorded only after the server call succeeded and before the branch below, so both ways out
    // of a save report it. Trimmed, because the list looks the row up by this value.
    m_lastSaved = supplier.id.trimmed();
    // The category and LbID are deliberately absent from the fields cleared here: the next
    // supplier starts in the same category under a freshly proposed number.
    if (settings::keepsAdding(CheckBox3)) {
        AutoID();
        for (QLineEdit *e : {AdvEdit2, AdvEdit3, AdvEdit4, AdvEdit5, AdvEdit7}) {
            e->clear();
        }
        CheckBox1->setChecked(false);
        CheckBox2->setChecked(false);
        AdvEdit6->setText(u"0"_s);
        AdvEdit1->setFocus();
        return;
    }
    accept();
}

// Both accept and reject end here. The main window's tree is refreshed even on cancel, because
// categories can be edited in the panel without saving a supplier.
void TF_Set_ProvideAdd::done(int result)
{
    refreshMainTree();
    QDialog::done(result);
}

TF_Set_Provide::TF_Set_Provide(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_Set_Provide"_s);
    setWindowTitle(u"供货商设置"_s);
    // Escape is not bound to the exit button here; FormKeyDown handles it.
    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button1", u"添加", Qt::Key_F2, [this] { Button1Click(); }},
                   {u"Button2", u"修改", Qt::Key_F3, [this] { Button2Click(); }},
                   {u"Button3", u"删除", Qt::Key_F4, [this] { Button3Click(); }},
                   {u"Button4", u"导出", Qt::Key_F5, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"Button5", u"打印", Qt::Key_F6, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); }},
                   {u"Button6", u"退出", {}, [this] { close(); }},
               });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    Button4 = tools.buttons[3];
    Button5 = tools.buttons[4];
    Button6 = tools.buttons[5];
    CheckBox1 = new QCheckBox(u"显示禁用供货商"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    // clicked fires for the user's action, not for setChecked from code, so ticking the box in
    // code would not run the query.
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_Set_Provide::BitBtn1Click);
    AdvEdit1 = settings::namedEdit(this, u"AdvEdit1"_s);
    AdvEdit1->setMinimumWidth(180);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_Set_Provide::BitBtn1Click);
    BitBtn1 = new QPushButton(u"查询"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_Set_Provide::BitBtn1Click);
    tools.layout->addWidget(CheckBox1);
    tools.layout->addWidget(new QLabel(u"供货商编号或名称："_s, this));
    tools.layout->addWidget(AdvEdit1);
    tools.layout->addWidget(BitBtn1);

    auto *categoryPanel = new QWidget(this);
    RzTreeView1 = new QTreeWidget(categoryPanel);
    RzTreeView1->setObjectName(u"RzTreeView1"_s);
    RzTreeView1->setHeaderHidden(true);
    U_Public::LoadTree_Ghslx(RzTreeView1);
    expandFirst(RzTreeView1);
    m_categories = editCategories(RzTreeView1);
    const kit::ToolRow categoryTools =
        kit::toolButtons(*categoryPanel, {
                                             {u"Button7", u"增加", {}, [this] { m_categories->addChild(); }},
                                             {u"Button8", u"修改", {}, [this] { m_categories->rename(); }},
                                             {u"Button9", u"删除", {}, [this] { m_categories->remove(); }},
                                         });
    auto *categoryLayout = new QVBoxLayout(categoryPanel);
    categoryLayout->setContentsMargins(0, 0, 0, 0);
    categoryLayout->addLayout(categoryTools.layout);
    categoryLayout->addWidget(RzTreeView1, 1);
    connect(RzTreeView1, &QTreeWidget::itemClicked, this, &TF_Set_Provide::chooseNode);

    // The constructor does not run the supplier query itself; BitBtn1Click fills this dataset.
    CDS_Ghs.setObjectName(u"CDS_Ghs"_s);
    grids::GridColumn code = kit::textColumn(u"Provide_id"_s, u"供货商编号"_s, 90);
    // The two footers read as one phrase: the label stands under the number column and the row
    // count beside it under the name.
    code.footer = grids::FooterKind::Text;
    code.footerText = u"记录数："_s;
    grids::GridColumn name = kit::textColumn(u"Provide_Name"_s, u"供货商名称"_s, 180);
    name.footer = grids::FooterKind::Count;
    grids::GridColumn isDefault = kit::textColumn(u"mr_Text"_s, u"默认供货商"_s, 80);
    isDefault.alignment = Qt::AlignCenter;
    grids::GridColumn stopped = kit::textColumn(u"Provide_Stop_Text"_s, u"是否禁用"_s, 70);
    stopped.alignment = Qt::AlignCenter;
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, &CDS_Ghs,
                          {code, name, kit::textColumn(u"NoteName"_s, u"供货商类型"_s, 100),
                           kit::textColumn(u"Provide_Linkman"_s, u"联系人"_s, 80),
                           kit::textColumn(u"Provide_Tel"_s, u"联系电话"_s, 110),
                           kit::textColumn(u"Provide_Address"_s, u"联系地址"_s, 160), isDefault, stopped,
                           kit::textColumn(u"Provide_BZ"_s, u"备注"_s, 120)});
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_Set_Provide::Button2Click);

    auto *split = new QSplitter(this);
    split->addWidget(categoryPanel);
    split->addWidget(DBGridEh1);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 900});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(split, 1);
    layout->addWidget(settings::statusLine(this, u"  F2-添加 F3-修改 F4-删除 F5-导出 F6-打印 Esc-退出"_s));
    U_Public::SetDBGrid(this);
    // Set after SetDBGrid so that these values are the ones that hold. Whole-row selection matters
    // to selectedCodes, because selectedRows() reports only rows selected across all columns.
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    new kit::RowsToTreeDrop(DBGridEh1, RzTreeView1, [this](QTreeWidgetItem *node) { moveSelectedTo(node); });
}

void TF_Set_Provide::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}

void TF_Set_Provide::closeEvent(QCloseEvent *event)
{
    refreshMainTree();
    core::TabScreen::closeEvent(event);
}

void TF_Set_Provide::chooseNode(QTreeWidgetItem *node)
{
    const TTree_NodeDate *data = SystemCell::nodeData(node);
    if (!data) {
        return;
    }
    // SelectID is a piece of SQL, hence the quoting: the node's own code followed by what
    // GetString returns for the node. The root gives an empty string instead. The value stays
    // until another node is clicked, so later searches by text keep the chosen category.
    SelectID = data->Num == SystemCell::rootCode ? QString() : sql::quoted(data->Num) + U_Public::GetString(node);
    BitBtn1Click();
}

void TF_Set_Provide::BitBtn1Click()
{
    const core::WaitCursor wait;
    // A failed query on a dataset that was never opened is replaced by an empty one with just the
    // key column, so the grid and the IsEmpty checks have an open dataset to work on. If the
    // dataset is still active after the failure, it is left as it is.
    if (!U_Public::Select_SQL(settings::suppliersSql(AdvEdit1->text(), CheckBox1->isChecked(), SelectID), CDS_Ghs) &&
        !CDS_Ghs.active()) {
        CDS_Ghs.createDataSet({{u"Provide_id"_s, FieldType::String, 50}});
    }
}

void TF_Set_Provide::Button1Click()
{
    TF_Set_ProvideAdd editor(this);
    core::dialogs().exec(editor);
    // Reloaded whether or not a supplier was saved, since the editor's own panel may have changed
    // the categories.
    U_Public::LoadTree_Ghslx(RzTreeView1);
    expandFirst(RzTreeView1);
    // The editor may stay open for several suppliers and close with the cancel result; the list
    // still shows what was saved.
    const QString code = editor.lastSavedCode();
    if (code.isEmpty()) {
        return;
    }
    BitBtn1Click();
    // Runs after the refill, which replaces the rows. The new supplier is found only if the
    // current search and category let it into the list.
    CDS_Ghs.Locate({u"Provide_id"_s}, {code});
}

void TF_Set_Provide::Button2Click()
{
    if (CDS_Ghs.IsEmpty()) {
        return;
    }
    TF_Set_ProvideAdd editor(this);
    editor.modify(CDS_Ghs);
    // Unlike adding, a change counts only when the editor was accepted; otherwise the rows are not
    // fetched again.
    const bool saved = core::dialogs().exec(editor) == QDialog::Accepted;
    U_Public::LoadTree_Ghslx(RzTreeView1);
    expandFirst(RzTreeView1);
    if (!saved) {
        return;
    }
    // The number cannot be edited in this mode, so it still identifies the row that was opened.
    const QString code = editor.AdvEdit1->text().trimmed();
    BitBtn1Click();
    CDS_Ghs.Locate({u"Provide_id"_s}, {code});
}

// Translates grid rows into packet rows through visibleRows(): if that holds 0, 3, 5, the second
// grid row reads packet row 3. Grid rows outside that range are skipped, and a dataset without the
// key column gives an empty list.
QStringList TF_Set_Provide::selectedCodes() const
{
    QStringList codes;
    const DataPacket &rows = CDS_Ghs.packet();
    const int column = rows.fieldIndex(u"Provide_id");
    const std::vector<int> &visible = CDS_Ghs.visibleRows();
    if (column < 0) {
        return codes;
    }
    for (const QModelIndex &index : DBGridEh1->selectionModel()->selectedRows()) {
        if (index.row() >= 0 && size_t(index.row()) < visible.size()) {
            codes << rows.text(visible[size_t(index.row())], column);
        }
    }
    // currentRow() is used directly as a packet row, so it needs no translation.
    if (codes.isEmpty() && CDS_Ghs.currentRow() >= 0) {
        codes << rows.text(CDS_Ghs.currentRow(), column);
    }
    return codes;
}

void TF_Set_Provide::Button3Click()
{
    if (CDS_Ghs.IsEmpty()) {
        return;
    }
    const QStringList codes = selectedCodes();
    if (!core::dialogs().ask(u"是否要删除选中的[%1]条供货商信息?"_s.arg(codes.size()), u"系统提示"_s)) {
        return;
    }
    // One supplier is deleted by the code of the current record, and the row then leaves the local
    // dataset without a new query. This happens only after the server call succeeded, so a refused
    // deletion keeps its row.
    if (codes.size() <= 1) {
        const QString code = CDS_Ghs.FieldByName(u"Provide_id").asString();
        if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
                return server.Delete_Ghsxx(U_Public::Client_Database, U_Public::Result_Str, code);
            })) {
            CDS_Ghs.Delete();
        }
        return;
    }
    // Several suppliers go to the server as one list in one call, and the whole list is then
    // queried again instead of removing rows one by one.
    const VariantValue list = settings::supplierCodes(codes);
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Ghsxx_Pl(U_Public::Client_Database, U_Public::Result_Str, list);
        })) {
        BitBtn1Click();
    }
}

void TF_Set_Provide::moveSelectedTo(QTreeWidgetItem *node)
{
    const TTree_NodeDate *data = SystemCell::nodeData(node);
    if (!data || CDS_Ghs.IsEmpty()) {
        return;
    }
    const QStringList codes = selectedCodes();
    const VariantValue list = settings::supplierCodes(codes);
    const QString category = data->Num;
    // The server is updated first; if that fails, the local rows keep their old category.
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Ghsxx_lb(U_Public::Client_Database, U_Public::Result_Str, category, list);
        })) {
        return;
    }
    // Locate moves the current record for every code, so the position is remembered here and
    // restored after the loop.
    const int keep = CDS_Ghs.RecNo();
    for (const QString &code : codes) {
        if (CDS_Ghs.Locate({u"Provide_id"_s}, {code})) {
            CDS_Ghs.Edit();
            // Name and code are both patched locally to match what was sent, which spares a new
            // query. Moved rows therefore remain in the list until the next query, even when it is
            // filtered by another category.
            CDS_Ghs.FieldByName(u"NoteName").setString(node->text(0));
            CDS_Ghs.FieldByName(u"p_type").setString(category);
            CDS_Ghs.Post();
        }
    }
    CDS_Ghs.setRecNo(keep);
}
