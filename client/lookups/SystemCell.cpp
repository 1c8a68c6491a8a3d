// Loading, adding, renaming and deleting categories (SystemCell.h).
#include "lookups/SystemCell.h"

#include "base/U_Public.h"
#include "base/server_call.h"
#include "transport/TServerMethods1Client.h"

#include <QHash>
#include <QSet>
#include <QTreeWidget>
#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace SystemCell {

namespace {

// A category copied out of the dataset, so that building the tree needs no cursor movement. In a
// plain tree jf keeps its default value.
struct CategoryRow
{
    int id = 0;
    QString code;
    QString name;
    Currency jf;
};

// Points adds the jf column, a second text column and the combined caption; Plain uses the name
// alone.
enum class TreeKind { Plain, Points };

// Rows by parent code, in the dataset's order: one pass over the rows instead of a filter per level.
QHash<QString, QList<CategoryRow>> rowsByParent(ClientDataSet &cds, TreeKind kind)
{
    QHash<QString, QList<CategoryRow>> children;
    const auto id = cds.FindField(u"ID");
    const auto father = cds.FindField(u"Father_Num");
    const auto child = cds.FindField(u"Child_Num");
    const auto name = cds.FindField(u"NoteName");
    // If one of the four columns is missing the map stays empty, and the tree gets no nodes and no
    // error.
    if (!id || !father || !child || !name) {
        return children;
    }
    // jf is optional even for the points tree: without the column each rate is the default
    // Currency.
    const auto jf = kind == TreeKind::Points ? cds.FindField(u"jf") : std::nullopt;
    // The loop moves the dataset's own cursor, so the position is remembered here and put back
    // afterwards for whoever else uses the dataset.
    const int keep = cds.RecNo();
    for (cds.First(); !cds.Eof(); cds.Next()) {
        // Codes are trimmed on both the parent and the child side; otherwise a padded "00000012  "
        // would not match its children's "00000012".
        CategoryRow row{int(id->asInteger()), child->asString().trimmed(), name->asString().trimmed(),
                        jf ? jf->asCurrency() : Currency()};
        children[father->asString().trimmed()].append(std::move(row));
    }
    if (keep > 0) {
        cds.setRecNo(keep);
    }
    return children;
}

// Returns a node without a parent, which the caller must attach. In the points tree, name "A" with
// rate 1.5 gives the caption "A;1.50", while the visible columns show "A" and "1.50".
TreeNode *makeNode(const CategoryRow &row, TreeKind kind)
{
    TTree_NodeDate data;
    data.Auto_ID = row.id;
    data.Num = row.code;
    if (kind == TreeKind::Points) {
        data.jf = row.jf;
        data.splx = row.name;
        data.Caption = row.name + u';' + row.jf.toString(2);
    } else {
        data.Caption = row.name;
    }
    auto *node = new TreeNode(std::move(data));
    node->setText(0, row.name);
    if (kind == TreeKind::Points) {
        node->setText(1, row.jf.toString(2));
    }
    return node;
}

// Appends to what the tree already holds, so a caller that reloads must clear it first. Each stack
// entry is a code whose children are still to be added, together with the node they go under.
void fill(const QString &selfId, QTreeWidgetItem *parentNode, ClientDataSet &cds, QTreeWidget *tree, TreeKind kind)
{
    const QHash<QString, QList<CategoryRow>> children = rowsByParent(cds, kind);
    tree->setUpdatesEnabled(false);
    // The start code counts as visited from the outset, so a row that leads back to it is not
    // expanded again.
    QSet<QString> visited{selfId.trimmed()};
    // Depth first with an explicit stack, so a deep tree cannot exhaust the call stack.
    struct Pending
    {
        QString code;
        QTreeWidgetItem *parent;
    };
    std::vector<Pending> stack{{selfId.trimmed(), parentNode}};
    while (!stack.empty()) {
        // Copied, not referenced, because pop_back destroys the entry.
        const Pending level = stack.back();
        stack.pop_back();
        const auto rows = children.constFind(level.code);
        if (rows == children.cend()) {
            continue;
        }
        std::vector<Pending> below;
        for (const CategoryRow &row : *rows) {
            TreeNode *node = makeNode(row, kind);
            if (level.parent) {
                level.parent->addChild(node);
            } else {
                tree->addTopLevelItem(node);
            }
            // A repeated code still gets its node, but as a leaf. With the chain 0, 1, 2 and then
            // 1 again, the second 1 is shown below 2 and the walk ends there.
            if (!visited.contains(row.code)) {
                visited.insert(row.code);
                below.push_back({row.code, node});
            }
        }
        // Pushed in reverse so that the first sibling is popped first. The order on screen is
        // already set by the loop above; this order decides which of two nodes with the same code,
        // in different branches, receives the children.
        stack.insert(stack.end(), below.rbegin(), below.rend());
    }
    tree->setUpdatesEnabled(true);
}

// Gathers the IDs of all descendants, but not that of `node` itself. An item without category data
// adds no ID, though its children are still searched.
void collectIds(const QTreeWidgetItem *node, QStringList &ids)
{
    for (int i = 0; i < node->childCount(); ++i) {
        const QTreeWidgetItem *child = node->child(i);
        collectIds(child, ids);
        if (const TTree_NodeDate *data = nodeData(child)) {
            ids << sql::number(qint64(data->Auto_ID));
        }
    }
}

} // namespace

TTree_NodeDate *nodeData(QTreeWidgetItem *node)
{
    // The type test is what makes the static_cast valid, so no other item class in these trees may
    // use the value of nodeType.
    return node && node->type() == TreeNode::nodeType ? &static_cast<TreeNode *>(node)->Data : nullptr;
}

const TTree_NodeDate *nodeData(const QTreeWidgetItem *node)
{
    return node && node->type() == TreeNode::nodeType ? &static_cast<const TreeNode *>(node)->Data : nullptr;
}

bool isCategoryTable(const QString &TableName)
{
    // Table names are placed in the SQL text as identifiers, where quoting as a value cannot help,
    // so they are compared with this fixed list, ignoring case.
    for (const QStringView table : {u"Part_Class", u"Customer_Type", u"Provide_Type"}) {
        if (TableName.compare(table, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

void Fill_Tree_View(const QString &Self_ID, QTreeWidgetItem *ParentNode, ClientDataSet &T_CDS, QTreeWidget *Tree_Name)
{
    fill(Self_ID, ParentNode, T_CDS, Tree_Name, TreeKind::Plain);
}

void Load_Tree(const QString &Self_ID, QTreeWidgetItem *ParentNode, ClientDataSet &T_CDS, QTreeWidget *Tree_Name)
{
    // The rate is written to column 1, which is displayed only if the tree has two columns; a
    // wider tree is left as it is.
    if (Tree_Name->columnCount() < 2) {
        Tree_Name->setColumnCount(2);
    }
    fill(Self_ID, ParentNode, T_CDS, Tree_Name, TreeKind::Points);
}

bool Add_Tree_Child_Node(const QString &, const QString &TableName, const QString &FatherNum, QTreeWidgetItem *Node,
                         QTreeWidget *TreeName, QTreeWidgetItem *&S_Node)
{
    const QString caption = u"新类型"_s;
    int id = 0;
    QString code;
    const std::optional<int> status = core::callStatus([&](TServerMethods1Client &server) {
        return server.Add_TreeNode(U_Public::Client_Database, U_Public::Result_Str, TableName, FatherNum, caption, id,
                                   code);
    });
    // An empty status means that no answer came, and a nonzero one that the server declined. In
    // both cases S_Node is left untouched, so the caller should set it beforehand.
    if (!status || *status != 0) {
        return false;
    }
    TTree_NodeDate data;
    data.Auto_ID = id;
    data.Num = code;
    data.Caption = caption;
    // Unlike the nodes from makeNode, a new category is marked with Folder_Type.
    data.Folder_Type = true;
    auto *node = new TreeNode(std::move(data));
    node->setText(0, caption);
    if (Node) {
        Node->addChild(node);
    } else {
        TreeName->addTopLevelItem(node);
    }
    S_Node = node;
    return true;
}

bool Update_NodeName(QTreeWidgetItem *Node, QTreeWidget *, const QString &NewName, const QString &TableName)
{
    // Items without category data have no ID to update and are refused. The name is trimmed for
    // the row only; the node's Data.Caption is not changed here.
    const TTree_NodeDate *data = nodeData(Node);
    if (!data || !isCategoryTable(TableName)) {
        return false;
    }
    return U_Public::Exec_SQL(u"UPDATE %1 SET NoteName = %2 WHERE ID = %3"_s.arg(
        TableName, sql::quoted(NewName.trimmed()), sql::number(qint64(data->Auto_ID))));
}

bool Del_Tree_Node(const QString &, const QString &TableName, QTreeWidgetItem *Node)
{
    const TTree_NodeDate *data = nodeData(Node);
    if (!data || data->Num == rootCode || !isCategoryTable(TableName)) {
        return false;
    }
    QStringList ids;
    // The IDs come from the tree, not from the table, so descendants that were not loaded into it
    // are not deleted.
    collectIds(Node, ids);
    // Having no descendants counts as success, and returning here avoids an empty IN () list,
    // which standard SQL does not allow.
    if (ids.isEmpty()) {
        return true;
    }
    // The check above covers only Node itself; the condition on Child_Num also keeps the root row
    // if it turns up among the descendants.
    return U_Public::Exec_SQL(
        u"DELETE FROM %1 WHERE ID IN (%2) AND Child_Num <> %3"_s.arg(TableName, ids.join(u','), sql::quoted(rootCode)));
}

bool Del_Tree_Record(const QString &, const QString &TableName, int ParentID)
{
    if (!isCategoryTable(TableName)) {
        return false;
    }
    // There is only an ID here and no node to inspect, so the root is protected by the condition
    // in the statement.
    return U_Public::Exec_SQL(u"DELETE FROM %1 WHERE ID = %2 AND Child_Num <> %3"_s.arg(
        TableName, sql::number(qint64(ParentID)), sql::quoted(rootCode)));
}

} // namespace SystemCell
