/*
 * Lets the user add, rename and delete the categories of one table directly in its tree widget.
 * The menu entries and the public methods act on the tree's current item, and changes go to the
 * database through SystemCell before the item takes its final caption or is deleted. A typed name
 * comes back through the tree's itemChanged signal, where m_renaming tells which node is meant.
 * The object is a child of the tree and so is destroyed with it.
 */
#include "lookups/category_tree_editing.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "lookups/SystemCell.h"

#include <QMenu>
#include <QTreeWidget>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace kit {

namespace {

const QString notice = u"信息提示"_s;

} // namespace

CategoryTreeEditing::CategoryTreeEditing(QTreeWidget *tree, QString table,
                                         std::function<QString(const QString &)> recordsIn, QString inUse)
    : QObject(tree), m_tree(tree), m_table(std::move(table)), m_recordsIn(std::move(recordsIn)),
      m_inUse(std::move(inUse)), m_menu(new QMenu(tree))
{
    m_menu->addAction(u"增加子类型"_s, this, &CategoryTreeEditing::addChild);
    m_menu->addAction(u"修改类型"_s, this, &CategoryTreeEditing::rename);
    m_menu->addAction(u"删除类型"_s, this, &CategoryTreeEditing::remove);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The actions work on the current item, so a right click on a node must first make it current.
    // A click on empty space keeps the previous choice.
    connect(tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (QTreeWidgetItem *node = m_tree->itemAt(at)) {
            m_tree->setCurrentItem(node);
        }
        m_menu->popup(m_tree->viewport()->mapToGlobal(at));
    });
    // itemChanged also fires for changes of flags and for texts set in code, so nodes other than
    // m_renaming are ignored.
    connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node) {
        if (node == m_renaming) {
            nameEdited(node);
        }
    });
}

void CategoryTreeEditing::addChild()
{
    if (m_tree->topLevelItemCount() == 0) {
        core::dialogs().error(u"请先添加根类型!"_s, notice);
        return;
    }
    QTreeWidgetItem *parent = m_tree->currentItem();
    const TTree_NodeDate *data = SystemCell::nodeData(parent);
    if (!data) {
        return;
    }
    QTreeWidgetItem *child = nullptr;
    if (!SystemCell::Add_Tree_Child_Node({}, m_table, data->Num, parent, m_tree, child)) {
        core::dialogs().error(u"添加类型失败!"_s, notice);
        return;
    }
    parent->setExpanded(true);
    // The new node must become current first, since rename() takes its node from currentItem().
    m_tree->setCurrentItem(child);
    rename();
}

void CategoryTreeEditing::rename()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    const TTree_NodeDate *data = SystemCell::nodeData(node);
    // The top category keeps its name: its code is rootCode, and the request ends here without a
    // notice.
    if (!data || data->Num == SystemCell::rootCode) {
        return;
    }
    m_renaming = node;
    m_oldName = node->text(0);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    m_tree->editItem(node, 0);
}

void CategoryTreeEditing::nameEdited(QTreeWidgetItem *node)
{
    // Cleared before setFlags, which itself emits itemChanged; otherwise the handler would enter
    // this method again for the same node.
    m_renaming = nullptr;
    node->setFlags(node->flags() & ~Qt::ItemIsEditable);
    const QString name = node->text(0).trimmed();
    if (name == m_oldName) {
        return;
    }
    // From here on setText must not emit itemChanged to the tree's listeners. The block ends when
    // the method returns.
    const QSignalBlocker quiet(m_tree);
    // A blank name is refused without asking the database. Both kinds of refusal put the old
    // caption back and show the same error.
    if (name.isEmpty() || !SystemCell::Update_NodeName(node, m_tree, name, m_table)) {
        node->setText(0, m_oldName);
        core::dialogs().error(u"修改类型失败!"_s, notice);
        return;
    }
    node->setText(0, name);
    // The node data keeps its own copy of the caption, which has to follow the item's text.
    SystemCell::nodeData(node)->Caption = name;
}

// Confirmation comes first, then the checks that need no query (children, top node), and last the
// count of records, so the database is asked only when the tree itself allows the deletion.
void CategoryTreeEditing::remove()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    const TTree_NodeDate *data = SystemCell::nodeData(node);
    if (!data || !core::dialogs().ask(u"是否要删除该类型?"_s, u"系统提示"_s)) {
        return;
    }
    if (node->childCount() > 0) {
        core::dialogs().inform(u"该类型下有子类型不能删除!"_s, notice);
        return;
    }
    if (data->Num == SystemCell::rootCode) {
        core::dialogs().inform(u"该类型不能删除!"_s, notice);
        return;
    }
    ClientDataSet count;
    // Without a count the category may still be in use, so a failed or empty result stops the
    // deletion. A count of 3 shows the m_inUse notice; only 0 goes on.
    if (!U_Public::Select_SQL(m_recordsIn(data->Num), count) || count.IsEmpty()) {
        return;
    }
    if (count.fieldAt(0).asInteger() > 0) {
        core::dialogs().inform(m_inUse, u"系统信息"_s);
        return;
    }
    // The second call runs only if the first succeeded, and the item stays in the tree if either
    // returns false.
    if (!SystemCell::Del_Tree_Node({}, m_table, node) || !SystemCell::Del_Tree_Record({}, m_table, data->Auto_ID)) {
        return;
    }
    // Deleting a QTreeWidgetItem also takes it out of its tree.
    delete node;
}

} // namespace kit
