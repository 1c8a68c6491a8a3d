// Unit SystemCell: category trees (part, customer and supplier categories) in tree widgets. Each
// tree node carries its TTree_NodeDate; a node's data lives and dies with the node.
//
// A category table holds one row per category: ID (the key), Father_Num (the parent's code, "0"
// for the top), Child_Num (the category's own code, its ID as eight digits) and NoteName.
#pragma once

#include <QString>
#include <QTreeWidgetItem>
#include <currency.h>

class ClientDataSet;
class QTreeWidget;

struct TTree_NodeDate
{
    int Auto_ID = 0; // the row's ID
    QString Num;     // the code Child_Num, blanks trimmed
    QString Caption; // the name; in the points tree "name;rate"
    bool Folder_Type = false;
    int File_Type = 0;
    bool Pass_Type = false;
    QString PassText;
    Currency jf;  // points rate (points tree)
    QString splx; // the name (points tree)
};

namespace SystemCell {

// The code of every top category of the trees; it cannot be deleted.
inline const QString rootCode = QStringLiteral("00000001");

// A tree node with its data.
class TreeNode : public QTreeWidgetItem
{
public:
    static constexpr int nodeType = QTreeWidgetItem::UserType + 1;
    explicit TreeNode(TTree_NodeDate data) : QTreeWidgetItem(nodeType), Data(std::move(data)) {}
    TTree_NodeDate Data;
};

// The data of a node made by this unit, or nullptr for any other item.
TTree_NodeDate *nodeData(QTreeWidgetItem *node);
const TTree_NodeDate *nodeData(const QTreeWidgetItem *node);

// Adds under ParentNode (nullptr: the top level) the categories below code Self_ID, from the rows of
// T_CDS (ID, Father_Num, Child_Num, NoteName). Rows whose parent is not reached are not shown, and a
// code met a second time (a cycle or a duplicate) is not followed again.
void Fill_Tree_View(const QString &Self_ID, QTreeWidgetItem *ParentNode, ClientDataSet &T_CDS, QTreeWidget *Tree_Name);
// The same for the points tree: two columns, the name and the points rate jf ("0.00").
void Load_Tree(const QString &Self_ID, QTreeWidgetItem *ParentNode, ClientDataSet &T_CDS, QTreeWidget *Tree_Name);

// Adds a category "新类型" below Node (code FatherNum) through the server, which makes its key and
// code, and only then adds its node, returned in S_Node. False (and no node) when the server refused
// or could not be reached. Conn is not used.
bool Add_Tree_Child_Node(const QString &Conn, const QString &TableName, const QString &FatherNum, QTreeWidgetItem *Node,
                         QTreeWidget *TreeName, QTreeWidgetItem *&S_Node);
// Saves the new name of Node's category; the node's text is changed by the tree's own editing.
bool Update_NodeName(QTreeWidgetItem *Node, QTreeWidget *TreeName, const QString &NewName, const QString &TableName);
// Deletes the rows of every descendant of Node in one statement; Node's own row and the tree nodes
// are left to the caller. Refuses (false, nothing deleted) for the top category.
bool Del_Tree_Node(const QString &Conn, const QString &TableName, QTreeWidgetItem *Node);
// Deletes one row by ID; the top category's row is never deleted.
bool Del_Tree_Record(const QString &Conn, const QString &TableName, int ParentID);

// The three category tables; a table name from anywhere else is refused before it reaches SQL.
bool isCategoryTable(const QString &TableName);

} // namespace SystemCell
