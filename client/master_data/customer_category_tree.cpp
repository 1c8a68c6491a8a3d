/*
 * Keeps a tree widget of customer categories in step with their database table. Adding stores the
 * new category first and then goes straight into renaming it. A rename runs in two halves:
 * renameCategory opens the in-place editor and returns, and nameChanged finishes the work when the
 * widget reports the changed item. The item's editable flag and m_oldName carry the state from one
 * half to the other.
 */
#include "master_data/customer_category_tree.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_trees.h"
#include "master_data/customers.h"
#include "shell/TForm1.h"

#include <QTreeWidget>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

namespace {

const QString table = u"Customer_Type"_s;
const QString infoTitle = u"信息提示"_s;

} // namespace

CustomerCategoryTree::CustomerCategoryTree(QTreeWidget *tree) : QObject(tree), m_tree(tree)
{
    U_Public::LoadTree_Khlx(tree);
    if (tree->topLevelItemCount() > 0) {
        tree->topLevelItem(0)->setExpanded(true);
    }
    // Connected after the load, so the items filled in above do not arrive in nameChanged.
    connect(tree, &QTreeWidget::itemChanged, this, &CustomerCategoryTree::nameChanged);
}

QString CustomerCategoryTree::codeOf(const QTreeWidgetItem *node)
{
    const TTree_NodeDate *data = node ? SystemCell::nodeData(node) : nullptr;
    return data ? data->Num : QString();
}

void CustomerCategoryTree::addCategory()
{
    if (m_tree->topLevelItemCount() == 0) {
        core::dialogs().error(u"请先添加根类型!"_s, infoTitle);
        return;
    }
    QTreeWidgetItem *parent = m_tree->currentItem();
    if (!parent) {
        return; // nothing selected to add under
    }
    QTreeWidgetItem *added = nullptr;
    if (!SystemCell::Add_Tree_Child_Node(QString(), table, codeOf(parent), parent, m_tree, added) || !added) {
        core::dialogs().error(u"添加类型失败!"_s, infoTitle);
        return;
    }
    m_tree->setCurrentItem(added);
    renameCategory();
}

void CustomerCategoryTree::renameCategory()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node || codeOf(node) == SystemCell::rootCode) {
        return;
    }
    m_oldName = node->text(0);
    // setFlags itself makes the tree emit itemChanged. Unblocked, nameChanged would run at once,
    // clear the flag and end the rename before the user typed. The block ends on return, so the
    // editor's own change still gets through.
    const QSignalBlocker quiet(m_tree);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    m_tree->editItem(node, 0);
}

void CustomerCategoryTree::nameChanged(QTreeWidgetItem *node)
{
    if (!node || !(node->flags() & Qt::ItemIsEditable)) {
        return;
    }
    const QSignalBlocker quiet(m_tree);
    // The flag goes first, so every way out below leaves the node closed to editing; the blocker
    // keeps this and the setText below from calling this method again.
    node->setFlags(node->flags() & ~Qt::ItemIsEditable);
    const QString name = node->text(0).trimmed();
    if (name == m_oldName) {
        return;
    }
    // An empty name fails before any update is sent. On either failure the node gets its old text
    // back, so the tree shows what is stored.
    if (name.isEmpty() || !SystemCell::Update_NodeName(node, m_tree, name, table)) {
        node->setText(0, m_oldName);
        core::dialogs().error(u"修改类型失败!"_s, infoTitle);
    }
}

void CustomerCategoryTree::deleteCategory()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node || !core::dialogs().ask(u"是否要删除该类型?"_s, u"系统提示"_s)) {
        return;
    }
    if (node->childCount() > 0) {
        core::dialogs().inform(u"该类型下有子类型不能删除!"_s, infoTitle);
        return;
    }
    const QString code = codeOf(node);
    if (code == SystemCell::rootCode) {
        core::dialogs().inform(u"该类型不能删除!"_s, infoTitle);
        return;
    }
    ClientDataSet members;
    // A failed count ends the deletion, since nobody then knows whether customers still use the
    // category.
    if (!U_Public::Select_SQL(categoryMembersSql(code), members)) {
        return;
    }
    if (members.fieldAt(0).asInteger() > 0) {
        core::dialogs().inform(u"该类型下有客户，不能删除！"_s);
        return;
    }
    const TTree_NodeDate *data = SystemCell::nodeData(node);
    // A category with sub-categories was refused above, so its own row is all there is to delete.
    if (!data || !SystemCell::Del_Tree_Record(QString(), table, data->Auto_ID)) {
        return;
    }
    // The node goes only after its row is deleted; deleting a tree item also takes it out of its
    // parent.
    delete node;
}

void CustomerCategoryTree::refreshMainWindowTree()
{
    if (Form1 && Form1->RzTreeView2) {
        U_Public::LoadTree_Khlx(Form1->RzTreeView2);
    }
}

} // namespace master_data
