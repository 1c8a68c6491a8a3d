// U_Public's category-tree routines: loading the part, customer and supplier trees and the points
// tree, the descendant codes of a category for SQL filters, and a caption lookup by code.
#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace U_Public {

// Each clears the tree and loads its table from the top; a failed read leaves the tree as it was.
void LoadTree_Splx(QTreeWidget *RzTreeView);
void LoadTree_Khlx(QTreeWidget *RzTreeView);
void LoadTree_Ghslx(QTreeWidget *RzTreeView);
// The part tree with points rates in a second column; adds without clearing first.
void LoadTree_Hyjf(QTreeWidget *Tree_Name);
// ",'code1','code2'..." of every descendant of Mynode in tree order; empty for a leaf.
QString GetString(const QTreeWidgetItem *Mynode);
// The first column of the first row of a query as a number; 0 without a row or after a failure.
int Get_Tree_MaxID(const QString &S_SQL);
// The text of the last node whose code is mrLxid; empty when none has it.
QString FindTreeText(QTreeWidget *TreeView, const QString &mrLxid);

} // namespace U_Public
