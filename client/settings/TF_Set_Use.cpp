/*
 * Shows the operators and lets the user add, change, delete and authorise them. The list dialog
 * keeps its rows in CDS_User, refilled by query(); for a change or a rights edit it hands the
 * current row to an editor dialog, which settings::editThenReload then runs before rereading the
 * list. Both editors build their widgets and choice lists in the constructor and select among them
 * afterwards, so filling must follow construction. Rights travel as one string per group, tied to
 * its tree node and column only by list position.
 */
#include "settings/TF_Set_Use.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "settings/TF_Chain.h"
#include "settings/list_editing.h"
#include "settings/operator_rights.h"
#include "settings/settings_lists.h"
#include "settings/status_line.h"
#include "shell/TForm1.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Compared by exact text. The operator of this name has a locked name field in the editor and can
// be neither deleted nor opened in the rights dialog.
const QString systemOperator = u"admin"_s;
const QString noHandler = u"无"_s;

QLineEdit *passwordEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

// A check tree of the groups: a group node over its position nodes, checking a group checks all of
// its positions, and a group shows partly checked while only some are.
QTreeWidget *rightsTree(QWidget *parent, const QString &name, std::span<const settings::RightsGroup> groups)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(name);
    tree->setHeaderHidden(true);
    const QIcon groupIcon = QIcon::fromTheme(u"folder"_s);
    const QIcon positionIcon = QIcon::fromTheme(u"text-x-generic"_s);
    for (const settings::RightsGroup &g : groups) {
        auto *group = new QTreeWidgetItem(tree, {QString::fromUtf16(g.caption)});
        group->setIcon(0, groupIcon);
        // Auto-tristate derives the group's state from its children and passes a click on the
        // group down to them, so no signal handler is needed.
        group->setFlags(group->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        group->setCheckState(0, Qt::Unchecked);
        for (const char16_t *caption : g.positions) {
            auto *position = new QTreeWidgetItem(group, {QString::fromUtf16(caption)});
            position->setIcon(0, positionIcon);
            position->setFlags(position->flags() | Qt::ItemIsUserCheckable);
            // Qt draws a check box only for an item that has a check state, so the flag alone
            // would not show one.
            position->setCheckState(0, Qt::Unchecked);
        }
    }
    return tree;
}

// Strings and groups are matched by index. A missing string reads as empty and grantedPositions
// always returns the child count, so granted[p] stays in range. For three positions, "10" checks
// the first and leaves the others unchecked.
void loadTree(QTreeWidget *tree, const QStringList &strings)
{
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = tree->topLevelItem(g);
        const QList<bool> granted = settings::grantedPositions(strings.value(g), group->childCount());
        for (int p = 0; p < group->childCount(); ++p) {
            group->child(p)->setCheckState(0, granted[p] ? Qt::Checked : Qt::Unchecked);
        }
    }
}

// Reverse of loadTree, built from the positions alone, so a partly checked group needs no case of
// its own: first and third of three checked gives "101".
QStringList treeStrings(const QTreeWidget *tree)
{
    QStringList strings;
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *group = tree->topLevelItem(g);
        QList<bool> granted;
        for (int p = 0; p < group->childCount(); ++p) {
            granted << (group->child(p)->checkState(0) == Qt::Checked);
        }
        strings << settings::rightsString(granted);
    }
    return strings;
}

// findText returns -1 for a name the list does not hold, and index 0 is taken instead. Fill the
// list before calling this.
void selectHandler(QComboBox *list, const QString &name)
{
    const int at = list->findText(name);
    list->setCurrentIndex(at >= 0 ? at : 0);
}

} // namespace

// Starts in the state for a new operator, with UsesID and Uses_name empty until editOperator sets
// them. A failed read of warehouses or branches leaves that list empty and the dialog still opens.
TF_Set_UseAdd::TF_Set_UseAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Set_UseAdd"_s);
    setWindowTitle(u"添加操作员"_s);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit2 = passwordEdit(this, u"AdvEdit2"_s);
    AdvEdit3 = passwordEdit(this, u"AdvEdit3"_s);
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    Button3 = new QPushButton(u"..."_s, this);
    Button3->setObjectName(u"Button3"_s);
    Button3->setToolTip(u"添加分店"_s);
    connect(Button3, &QPushButton::clicked, this, &TF_Set_UseAdd::Button3Click);
    auto *branch = new QHBoxLayout;
    branch->addWidget(AdvComboBox1, 1);
    branch->addWidget(Button3);
    auto *branchRow = new QWidget(this);
    branchRow->setLayout(branch);
    branch->setContentsMargins(0, 0, 0, 0);
    branchRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(u"CheckListBox1"_s);
    CheckListBox1->setViewMode(QListView::ListMode);
    // Items run left to right and wrap. With cells 170 wide, the initial dialog width of 460 holds
    // two columns, since three would need 510.
    CheckListBox1->setFlow(QListView::LeftToRight);
    CheckListBox1->setWrapping(true);
    CheckListBox1->setGridSize(QSize(170, 24));
    CheckBox1 = new QCheckBox(u"电脑端操作权限"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(u"手机端操作权限"_s, this);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    CheckBox2->setChecked(true);

    auto *info = new QGroupBox(u"操作员信息"_s, this);
    auto *rows = new kit::FormRows;
    rows->add(u"操作员姓名："_s, AdvEdit1);
    rows->add(u"操作员密码："_s, AdvEdit2);
    rows->add(u"请确认密码："_s, AdvEdit3);
    rows->add(u"所属分店："_s, branchRow);
    auto *infoLayout = new QVBoxLayout(info);
    infoLayout->addLayout(rows);
    infoLayout->addWidget(new QLabel(u"选择该操作员可操作的仓库"_s, info));
    infoLayout->addWidget(CheckListBox1, 1);
    auto *access = new QHBoxLayout;
    access->addWidget(CheckBox1);
    access->addWidget(CheckBox2);
    access->addStretch();
    infoLayout->addLayout(access);

    const kit::ToolRow tools = settings::saveAndExitButtons(*this, [this] { Button1Click(); });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    connect(AdvEdit1, &QLineEdit::returnPressed, AdvEdit2, [this] { AdvEdit2->setFocus(); });
    connect(AdvEdit2, &QLineEdit::returnPressed, AdvEdit3, [this] { AdvEdit3->setFocus(); });
    connect(AdvEdit3, &QLineEdit::returnPressed, this,
            [this] { (AdvComboBox1->isEnabled() ? static_cast<QWidget *>(AdvComboBox1) : Button1)->setFocus(); });
    // Picking a branch saves at once. The signal is emitted only for a user's choice, so the
    // setCurrentIndex calls in this class do not start a save.
    connect(AdvComboBox1, qOverload<int>(&QComboBox::activated), this, [this] { Button1Click(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info, 1);
    layout->addLayout(tools.layout);
    resize(460, 460);

    ClientDataSet rowsRead;
    if (U_Public::Select_SQL(settings::warehousesSql(), rowsRead)) {
        for (rowsRead.First(); !rowsRead.Eof(); rowsRead.Next()) {
            auto *item = new QListWidgetItem(rowsRead.FieldByName(u"W_Name").asString(), CheckListBox1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    // Entry n of Chain_ID_List is the id of the branch in row n of the combo box. Both must grow
    // together, because Button1Click looks the id up by row.
    if (U_Public::Select_SQL(settings::branchesSql(true), rowsRead)) {
        for (rowsRead.First(); !rowsRead.Eof(); rowsRead.Next()) {
            AdvComboBox1->addItem(rowsRead.FieldByName(u"Chain_Name").asString());
            Chain_ID_List << rowsRead.FieldByName(u"Chain_ID").asString();
        }
    }
    AdvComboBox1->setCurrentIndex(AdvComboBox1->count() > 0 ? 0 : -1);
}

// Turns a fresh editor into one for an existing operator. Uses_name keeps the name as loaded,
// whatever is typed later, and Button1Click relies on that. Run it once per editor: it ticks
// permitted warehouses but never clears a tick.
void TF_Set_UseAdd::editOperator(ClientDataSet &row)
{
    setWindowTitle(u"修改操作员"_s);
    UsesID = row.FieldByName(u"id").asString();
    Uses_name = row.FieldByName(u"U_Name").asString();
    AdvEdit1->setText(Uses_name);
    AdvEdit1->setEnabled(Uses_name != systemOperator);
    AdvEdit2->setPlaceholderText(u"不修改请留空"_s);
    AdvEdit3->setPlaceholderText(u"不修改请留空"_s);
    CheckBox1->setChecked(row.FieldByName(u"U_Ht").asInteger() != 0);
    CheckBox2->setChecked(row.FieldByName(u"U_Mobile").asInteger() != 0);
    // A branch name without a match gives -1, which clears the selection and leaves Button1Click
    // with an empty branch id.
    AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(row.FieldByName(u"Chain_Name").asString()));
    ClientDataSet permitted;
    if (U_Public::Select_SQL(settings::operatorWarehousesSql(Uses_name), permitted)) {
        for (permitted.First(); !permitted.Eof(); permitted.Next()) {
            const auto found = CheckListBox1->findItems(permitted.fieldAt(0).asString(), Qt::MatchExactly);
            for (QListWidgetItem *item : found) {
                item->setCheckState(Qt::Checked);
            }
        }
    }
}

QStringList TF_Set_UseAdd::checkedWarehouses() const
{
    QStringList names;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        if (CheckListBox1->item(i)->checkState() == Qt::Checked) {
            names << CheckListBox1->item(i)->text();
        }
    }
    return names;
}

// Takes the new branch from the accepted dialog's fields instead of rereading the list. Name and
// id are appended together to keep the indexes equal: after three branches, the new one is at
// index 3 in both.
void TF_Set_UseAdd::Button3Click()
{
    TF_ChainAdd editor(this);
    editor.CheckBox3->hide();
    if (core::dialogs().exec(editor) != QDialog::Accepted) {
        return;
    }
    AdvComboBox1->addItem(editor.AdvEdit2->text().trimmed());
    Chain_ID_List << editor.AdvEdit1->text().trimmed();
    AdvComboBox1->setCurrentIndex(AdvComboBox1->count() - 1);
}

// Collects the form, checks it, sends it, then updates the session and closes. A refusal or failed
// call returns before accept(), so the dialog stays open with its entries.
void TF_Set_UseAdd::Button1Click()
{
    const int branch = AdvComboBox1->currentIndex();
    // Initialised by position, so the order must match the members of OperatorEdit. With no branch
    // selected, the id is an empty string.
    settings::OperatorEdit edit{UsesID,
                                AdvEdit1->text(),
                                AdvEdit2->text(),
                                AdvEdit3->text(),
                                CheckBox1->isChecked(),
                                CheckBox2->isChecked(),
                                Uses_name,
                                branch >= 0 ? Chain_ID_List.value(branch) : QString(),
                                AdvComboBox1->currentText(),
                                checkedWarehouses()};
    if (const QString why = settings::operatorRefusal(edit); !why.isEmpty()) {
        core::dialogs().inform(why, u"系统信息"_s);
        // The field is found by repeating tests in this order, not from the reason text. With a
        // name given and passwords "a" and "b", the second test holds and AdvEdit2 gets the focus.
        // A refusal that meets none of the three tests lands on the warehouse list.
        QWidget *field = edit.name.trimmed().isEmpty()                            ? AdvEdit1
                         : edit.password.trimmed() != edit.confirmation.trimmed() ? AdvEdit2
                         : edit.branchId.isEmpty()                                ? static_cast<QWidget *>(AdvComboBox1)
                                                                                  : CheckListBox1;
        field->setFocus();
        return;
    }
    const VariantValue header = settings::operatorPacket(edit);
    const VariantValue warehouses = settings::warehousePacket(edit.warehouses);
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_User(U_Public::Client_Database, U_Public::Result_Str, header, warehouses);
        })) {
        return;
    }
    // Uses_name is empty when adding, so this runs only when the logged-in operator's own record
    // was changed. It compares the name from before the edit, which the session still holds, and a
    // failed save never gets this far.
    if (!Uses_name.isEmpty() && U_Public::U_Name == Uses_name) {
        U_Public::Ware_Name = edit.warehouses;
        U_Public::U_Name = edit.name.trimmed();
        if (Form1 && Form1->RzStatusPane1) {
            Form1->RzStatusPane1->setText(u"当前操作员："_s + U_Public::U_Name);
        }
    }
    accept();
}

TF_Set_Use_qx::TF_Set_Use_qx(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Set_Use_qx"_s);
    setWindowTitle(u"操作员授权"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    RzCheckTree1 = rightsTree(this, u"RzCheckTree1"_s, settings::desktopGroups());
    RzCheckTree3 = rightsTree(this, u"RzCheckTree3"_s, settings::mobileGroups());
    AdvComboBox3 = new QComboBox(this);
    AdvComboBox3->setObjectName(u"AdvComboBox3"_s);
    AdvComboBox2 = new QComboBox(this);
    AdvComboBox2->setObjectName(u"AdvComboBox2"_s);
    const auto page = [this](QTreeWidget *tree, const QString &caption, QComboBox *handler) {
        auto *p = new QWidget(PageControl1);
        auto *rows = new kit::FormRows;
        rows->add(caption, handler);
        auto *layout = new QVBoxLayout(p);
        layout->addWidget(tree, 1);
        layout->addLayout(rows);
        layout->addWidget(new QLabel(u"该操作员登录后默认显示的经办人。"_s, p));
        return p;
    };
    PageControl1->addTab(page(RzCheckTree1, u"后台端默认经办人："_s, AdvComboBox3), u"电脑端权限"_s);
    PageControl1->addTab(page(RzCheckTree3, u"手机端默认经办人："_s, AdvComboBox2), u"手机端权限"_s);

    U_Public::Load_Ygxx(AdvComboBox3, 1, false);
    AdvComboBox3->insertItem(0, noHandler);
    // The second list copies the first after noHandler was inserted, so one load serves both and
    // their entries share one order.
    for (int i = 0; i < AdvComboBox3->count(); ++i) {
        AdvComboBox2->addItem(AdvComboBox3->itemText(i));
    }
    // Inserting in front of the current entry moves the current index along with that entry, so
    // index 0 has to be selected explicitly.
    AdvComboBox3->setCurrentIndex(0);
    AdvComboBox2->setCurrentIndex(0);

    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"确定(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(tools.layout);
    resize(460, 620);
}

// Reads each group's string from the column the group names, in the order the tree nodes were
// built, because loadTree pairs them by index. UID is the key for saving and for finding the row
// again.
void TF_Set_Use_qx::loadOperator(ClientDataSet &row)
{
    UID = row.FieldByName(u"id").asString();
    const auto strings = [&row](std::span<const settings::RightsGroup> groups) {
        QStringList s;
        for (const settings::RightsGroup &g : groups) {
            s << row.FieldByName(QString::fromUtf16(g.column)).asString();
        }
        return s;
    };
    loadTree(RzCheckTree1, strings(settings::desktopGroups()));
    loadTree(RzCheckTree3, strings(settings::mobileGroups()));
    selectHandler(AdvComboBox3, row.FieldByName(u"Ht_Myyg").asString());
    selectHandler(AdvComboBox2, row.FieldByName(u"Mobile_Myyg").asString());
}

// Gives 13 strings, nine desktop and then four mobile. rightsPacket fills its columns in that
// order, so swapping the operands would store rights under the wrong groups.
QStringList TF_Set_Use_qx::rightsStrings() const
{
    return treeStrings(RzCheckTree1) + treeStrings(RzCheckTree3);
}

// Saved through the server, which stores every string at its group's full length. The list shows
// what the database holds afterwards, whether or not the save was taken.
void TF_Set_Use_qx::Button1Click()
{
    // No desktop handler is sent as an empty name. On the next load selectHandler does not find it
    // and falls back to noHandler at index 0.
    const QString desktopHandler = AdvComboBox3->currentText() == noHandler ? QString() : AdvComboBox3->currentText();
    const VariantValue packet =
        settings::rightsPacket({UID, rightsStrings(), desktopHandler, AdvComboBox2->currentText()});
    core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return server.Update_User_qx(U_Public::Client_Database, U_Public::Result_Str, packet);
    });
    // editThenReload rereads the list only after an accepted editor, so this runs whatever the
    // call returned.
    accept();
}

TF_Set_Use::TF_Set_Use(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Set_Use"_s);
    setWindowTitle(u"操作员设置"_s);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"添加", Qt::Key_F2, [this] { Button1Click(); }},
                                    {u"Button2", u"修改", Qt::Key_F3, [this] { Button2Click(); }},
                                    {u"Button3", u"删除", Qt::Key_F4, [this] { Button3Click(); }},
                                    {u"Button4", u"授权", Qt::Key_F5, [this] { Button4Click(); }},
                                    {u"Button5", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    Button4 = tools.buttons[3];
    Button5 = tools.buttons[4];
    CDS_User.setObjectName(u"CDS_User"_s);
    grids::GridColumn desktop = kit::textColumn(u"U_Ht_Text"_s, u"电脑端权限"_s, 90);
    desktop.alignment = Qt::AlignCenter;
    grids::GridColumn mobile = kit::textColumn(u"U_Mobile_Text"_s, u"手机端权限"_s, 90);
    mobile.alignment = Qt::AlignCenter;
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, &CDS_User,
                          {kit::textColumn(u"U_Name"_s, u"操作员名称"_s, 180), desktop, mobile});
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_Set_Use::Button2Click);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(settings::statusLine(this, u"  F2-添加 F3-修改 F4-删除 F5-授权 Esc-退出"_s));
    resize(520, 440);
    U_Public::SetDBGrid(this);
    query();
}

// If the read fails and the dataset is not active, an empty one with id and U_Name is created, so
// the handlers can still ask IsEmpty and find nothing to act on. An active dataset is not replaced
// here.
void TF_Set_Use::query()
{
    if (!U_Public::Select_SQL(settings::operatorsSql(), CDS_User) && !CDS_User.active()) {
        CDS_User.createDataSet({{u"id"_s, FieldType::String, 20}, {u"U_Name"_s, FieldType::String, 20}});
    }
}

// No key is passed, so after the reload the cursor goes to the last row.
void TF_Set_Use::Button1Click()
{
    TF_Set_UseAdd editor(this);
    settings::editThenReload(editor, CDS_User, [this] { query(); });
}

void TF_Set_Use::Button2Click()
{
    if (CDS_User.IsEmpty()) {
        return;
    }
    TF_Set_UseAdd editor(this);
    editor.editOperator(CDS_User);
    // The row is found again by id, because the name may have been changed in the editor.
    settings::editThenReload(
        editor, CDS_User, [this] { query(); }, u"id"_s, [&editor] { return editor.UsesID; });
}

void TF_Set_Use::Button3Click()
{
    if (CDS_User.IsEmpty()) {
        return;
    }
    // Read before the row is deleted, since the server call needs it. The system operator is
    // turned away before the question is asked.
    const QString name = CDS_User.FieldByName(u"U_Name").asString();
    if (name == systemOperator) {
        core::dialogs().inform(u"admin为系统管理员不能删除！"_s, u"系统信息"_s);
        return;
    }
    settings::deleteCurrentRow(CDS_User, u"是否要删除该操作员?"_s, [&](TServerMethods1Client &server) {
        return server.Delete_User(U_Public::Client_Database, U_Public::Result_Str, name);
    });
}

void TF_Set_Use::Button4Click()
{
    if (CDS_User.IsEmpty()) {
        return;
    }
    if (CDS_User.FieldByName(u"U_Name").asString() == systemOperator) {
        core::dialogs().inform(u"admin为系统管理员，不能授权！"_s, u"系统信息"_s);
        return;
    }
    TF_Set_Use_qx rights(this);
    rights.loadOperator(CDS_User);
    // The rights dialog accepts even when its save failed, so the list is reread whenever the user
    // confirmed.
    settings::editThenReload(
        rights, CDS_User, [this] { query(); }, u"id"_s, [&rights] { return rights.UID; });
}
