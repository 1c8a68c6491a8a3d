// The custom-menu group of the settings window: the tree of at most 3 first-level items with at
// most 5 items under each, edited through the menu editor and published through the server.
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/server_call.h"
#include "kit/grid_columns.h"
#include "messaging/TF_WxGzh.h"
#include "messaging/TForm_MenuEdit.h"
#include "messaging/settings_controls.h"
#include "transport/TServerMethods1Client.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
using U_Record::TCustomMenu;
namespace controls = messaging::controls;

namespace {

// Where a node of the tree keeps its place in the menu: its first-level index, and its index
// under that item (-1 for the first-level item itself).
constexpr int treeRootRole = Qt::UserRole;
constexpr int treeChildRole = Qt::UserRole + 1;

} // namespace

// Builds the group once. The buttons, the context menu and the double-click call the same click
// methods, so a command behaves alike wherever it is started. TreeView1 has to exist before
// showMenuTree or selectedItem runs.
QGroupBox *TF_WxGzh::menuGroup()
{
    auto *group = new QGroupBox(u"自定义菜单"_s, this);
    group->setObjectName(u"GroupBox_Menu"_s);
    TreeView1 = new QTreeWidget(group);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setHeaderHidden(true);
    // Text typed straight into a node would not reach m_menu, so double-clicking is left to
    // EditMenuClick and its dialog.
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { EditMenuClick(); });
    Button_AddFirstLevel =
        controls::button(group, u"Button_AddFirstLevel"_s, u"创建一级菜单"_s, [this] { AddFirstLevelClick(); });
    Button_AddSecondLevel =
        controls::button(group, u"Button_AddSecondLevel"_s, u"创建二级菜单"_s, [this] { AddSecondLevelClick(); });
    Button_DeleteMenu = controls::button(group, u"Button_DeleteMenu"_s, u"删除菜单"_s, [this] { DeleteMenuClick(); });
    Button_SaveMenu = controls::button(group, u"Button_SaveMenu"_s, u"保存菜单"_s, [this] { SaveMenuClick(); });
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(u"PopupMenu2"_s);
    PopupMenu2->addAction(u"创建一级菜单"_s, this, [this] { AddFirstLevelClick(); });
    PopupMenu2->addAction(u"创建二级菜单"_s, this, [this] { AddSecondLevelClick(); });
    PopupMenu2->addAction(u"修改菜单"_s, this, [this] { EditMenuClick(); });
    PopupMenu2->addAction(u"删除菜单"_s, this, [this] { DeleteMenuClick(); });
    PopupMenu2->addAction(u"保存菜单"_s, this, [this] { SaveMenuClick(); });
    kit::popupMenuOn(TreeView1, PopupMenu2);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(
        controls::note(group, {u"1、自定义菜单最多包括3个一级菜单，每个一级菜单最多包含5个二级菜单。"_s,
                               u"2、一级菜单最多4个汉字，二级菜单最多7个汉字，多出来的部分将会以“...”代替。"_s,
                               u"3、在下列表格中双击可以修改菜单内容。"_s}));
    layout->addWidget(TreeView1, 1);
    layout->addLayout(
        controls::buttonRow({Button_AddFirstLevel, Button_AddSecondLevel, Button_DeleteMenu, Button_SaveMenu}));
    return group;
}

// Replaces m_menu with the stored rows, read in ID order, and drops edits that were not published.
// A query that yields no dataset leaves an empty menu, not the previous one.
void TF_WxGzh::loadMenuTree()
{
    const std::unique_ptr<ClientDataSet> rows = query::rows(u"SELECT * FROM WeChatMenu ORDER BY ID"_s);
    m_menu = rows ? messaging::menuTreeFromRows(rows->packet()) : messaging::MenuTree();
    showMenuTree();
}

// Rebuilds the whole tree from m_menu. Each node stores its indexes at this moment, so they go
// stale as soon as an item is added or removed; call this after every change to m_menu, and
// selectMenuItem afterwards where the selection should survive.
void TF_WxGzh::showMenuTree()
{
    TreeView1->clear();
    for (int r = 0; r < m_menu.size(); ++r) {
        auto *root = new QTreeWidgetItem(TreeView1, {m_menu[r].item.Name});
        // The two roles together address an item: the first entry carries 0 and -1, and the second
        // child under it carries 0 and 1.
        root->setData(0, treeRootRole, r);
        root->setData(0, treeChildRole, -1);
        for (int c = 0; c < m_menu[r].children.size(); ++c) {
            auto *child = new QTreeWidgetItem(root, {m_menu[r].children[c].Name});
            child->setData(0, treeRootRole, r);
            child->setData(0, treeChildRole, c);
            child->setIcon(0, style()->standardIcon(QStyle::SP_ArrowRight));
        }
    }
    TreeView1->expandAll();
}

// Relies on showMenuTree adding nodes in the order of m_menu, so that tree positions equal menu
// indexes. An index out of range gives a null item, which leaves the tree without a current one.
void TF_WxGzh::selectMenuItem(int root, int child)
{
    QTreeWidgetItem *item = TreeView1->topLevelItem(root);
    if (item && child >= 0) {
        item = item->child(child);
    }
    TreeView1->setCurrentItem(item);
}

std::optional<std::pair<int, int>> TF_WxGzh::selectedItem() const
{
    const QTreeWidgetItem *item = TreeView1->currentItem();
    // Qt keeps the current item apart from the selection, so a node can still be current after it
    // was deselected; such a node counts as nothing selected.
    if (!item || !item->isSelected()) {
        return std::nullopt;
    }
    return std::pair{item->data(0, treeRootRole).toInt(), item->data(0, treeChildRole).toInt()};
}

// Runs the editor on a copy of the item and returns the edited record, or nullopt when the dialog
// was not accepted. Tag 0 opens a blank form for a new item, 1 shows the given one. m_menu is left
// to the caller.
std::optional<TCustomMenu> TF_WxGzh::editItem(int tag, const TCustomMenu &item)
{
    TForm_MenuEdit editor(this);
    editor.setItem(tag, item);
    if (core::dialogs().exec(editor) != QDialog::Accepted) {
        return std::nullopt;
    }
    return editor.CustomMenu;
}

// Checks the limit before opening the editor, so nobody fills in an item that cannot be added. The
// new item lives in m_menu alone until SaveMenuClick.
void TF_WxGzh::AddFirstLevelClick()
{
    if (const QString refusal = messaging::firstLevelRefusal(m_menu); !refusal.isEmpty()) {
        core::dialogs().inform(refusal);
        return;
    }
    TCustomMenu fresh;
    // The level of the item, 1 here and 2 in AddSecondLevelClick. The form starts blank with tag
    // 0, but the editor keeps this record as the base of its result.
    fresh.ButtonType = 1;
    const std::optional<TCustomMenu> item = editItem(0, fresh);
    if (!item) {
        return;
    }
    m_menu.append({*item, {}});
    showMenuTree();
    selectMenuItem(int(m_menu.size()) - 1);
}

// Adds under the selected first-level item. With nothing selected root is -1, and
// secondLevelRefusal has to return a text for it, because m_menu[root] is indexed below without a
// further check.
void TF_WxGzh::AddSecondLevelClick()
{
    const std::optional<std::pair<int, int>> selected = selectedItem();
    const int root = selected ? selected->first : -1;
    if (const QString refusal = messaging::secondLevelRefusal(m_menu, root, selected && selected->second >= 0);
        !refusal.isEmpty()) {
        core::dialogs().inform(refusal);
        return;
    }
    TCustomMenu fresh;
    fresh.ButtonType = 2;
    const std::optional<TCustomMenu> item = editItem(0, fresh);
    if (!item) {
        return;
    }
    m_menu[root].children.append(*item);
    showMenuTree();
    selectMenuItem(root, int(m_menu[root].children.size()) - 1);
}

void TF_WxGzh::EditMenuClick()
{
    const std::optional<std::pair<int, int>> selected = selectedItem();
    if (!selected) {
        return;
    }
    const auto [root, child] = *selected;
    // A reference into m_menu, so the lists must not grow or shrink until the edited record is
    // assigned back.
    TCustomMenu &record = child < 0 ? m_menu[root].item : m_menu[root].children[child];
    const std::optional<TCustomMenu> item = editItem(1, record);
    if (!item) {
        return;
    }
    record = *item;
    showMenuTree();
    selectMenuItem(root, child);
}

// Removes the item from m_menu only; the server learns of it through SaveMenuClick. A first-level
// item has to lose its children before it can go itself.
void TF_WxGzh::DeleteMenuClick()
{
    const std::optional<std::pair<int, int>> selected = selectedItem();
    if (!selected) {
        core::dialogs().inform(u"请选择一个要删除的菜单！"_s);
        return;
    }
    const auto [root, child] = *selected;
    if (child < 0 && !m_menu[root].children.isEmpty()) {
        core::dialogs().inform(u"您选择的是一级菜单，该菜单下有二级菜单，不能被删除！"_s);
        return;
    }
    if (!core::dialogs().ask(u"是否要删除选中菜单?"_s, u"系统提示"_s)) {
        return;
    }
    if (child < 0) {
        // Later items move down by one: without item 0, the former item 1 becomes 0 while its node
        // still says 1. The rebuild below puts the indexes right.
        m_menu.removeAt(root);
    } else {
        m_menu[root].children.removeAt(child);
    }
    showMenuTree();
}

// Sends the JSON form and the table rows of the menu in one server call. An empty menu is refused
// before anything is built.
void TF_WxGzh::SaveMenuClick()
{
    if (m_menu.isEmpty()) {
        core::dialogs().inform(u"菜单信息为空，不能保存！"_s);
        return;
    }
    const QString json = messaging::menuJson(m_menu);
    // menuRows works on a copy, which becomes m_menu once the call has succeeded. After a failed
    // call m_menu is unchanged and finishSave is not reached.
    messaging::MenuTree numbered = m_menu;
    const VariantValue rows = messaging::menuRows(numbered);
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.CreateWeChatMenus(U_Public::Client_Database, U_Public::Result_Str, json, rows);
        })) {
        return;
    }
    m_menu = numbered;
    finishSave();
}
