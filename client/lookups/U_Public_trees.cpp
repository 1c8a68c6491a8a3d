/*
 * Fills tree widgets from the category tables and reads codes and captions back out of them. Three
 * of the loaders differ only in the table name they hand to loadCategoryTree, while the points
 * tree has its own query and filler. GetString and FindTreeText work on the node data held by the
 * items, so they answer from what was loaded, not from what the database holds now.
 */
#include "lookups/U_Public_trees.h"

#include "base/U_Public.h"
#include "base/query.h"
#include "base/wait_cursor.h"
#include "lookups/SystemCell.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

namespace {

// The table name goes into the SQL text as it is, so it must be a fixed name such as Part_Class.
// The rows are read before clear(), because clearing first would lose the old tree on a failed
// read.
void loadCategoryTree(QTreeWidget *tree, const QString &table)
{
    const core::WaitCursor wait;
    ClientDataSet rows;
    if (!Select_SQL(u"SELECT ID, Father_Num, Child_Num, NoteName FROM "_s + table, rows)) {
        return;
    }
    tree->clear();
    SystemCell::Fill_Tree_View(u"0"_s, nullptr, rows, tree);
    if (tree->topLevelItemCount() > 0) {
        tree->topLevelItem(0)->setExpanded(true);
    }
}

// Walks depth first, each child before its own children. With 01 (holding 0101) and 02 under the
// node, the result is ,'01','0101','02'. The node's own code is left out, and the leading comma
// lets the list follow it. A child without data adds nothing, but its descendants are still
// visited.
void appendCodes(const QTreeWidgetItem *node, QString &out)
{
    for (int i = 0; i < node->childCount(); ++i) {
        const QTreeWidgetItem *child = node->child(i);
        if (const TTree_NodeDate *data = SystemCell::nodeData(child)) {
            out += u',' + sql::quoted(data->Num);
        }
        appendCodes(child, out);
    }
}

} // namespace

void LoadTree_Splx(QTreeWidget *RzTreeView)
{
    loadCategoryTree(RzTreeView, u"Part_Class"_s);
}

void LoadTree_Khlx(QTreeWidget *RzTreeView)
{
    loadCategoryTree(RzTreeView, u"Customer_Type"_s);
}

void LoadTree_Ghslx(QTreeWidget *RzTreeView)
{
    loadCategoryTree(RzTreeView, u"Provide_Type"_s);
}

void LoadTree_Hyjf(QTreeWidget *Tree_Name)
{
    const core::WaitCursor wait;
    ClientDataSet rows;
    if (!Select_SQL(u"SELECT ID, Father_Num, Child_Num, NoteName, jf FROM Part_Class"_s, rows)) {
        return;
    }
    SystemCell::Load_Tree(u"0"_s, nullptr, rows, Tree_Name);
    if (Tree_Name->topLevelItemCount() > 0) {
        Tree_Name->topLevelItem(0)->setExpanded(true);
    }
}

QString GetString(const QTreeWidgetItem *Mynode)
{
    QString codes;
    if (Mynode) {
        appendCodes(Mynode, codes);
    }
    return codes;
}

// Any maximum has to be computed by the SQL text itself; this only reads the first field.
int Get_Tree_MaxID(const QString &S_SQL)
{
    const auto row = query::firstRow(S_SQL);
    return row ? int(row->fieldAt(0).asInteger()) : 0;
}

QString FindTreeText(QTreeWidget *TreeView, const QString &mrLxid)
{
    QString text;
    // There is no break on a match, so a later node with the same code overwrites the earlier
    // text.
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
        if (const TTree_NodeDate *data = SystemCell::nodeData(*it); data && data->Num == mrLxid) {
            text = (*it)->text(0);
        }
    }
    return text;
}

} // namespace U_Public
