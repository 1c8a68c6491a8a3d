// Category trees: loading, adding with a key made by the server, renaming, deleting, descendant
// codes and caption lookup (SystemCell.h, U_Public_trees.h).
#include "base/U_Public.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_trees.h"
#include "lookups_fixture.h"

#include <QTreeWidget>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fills a dataset in memory with the columns the tree builder reads, so the test controls the row
// order and can include broken links that need no server.
void categoryRows(ClientDataSet &cds, const QList<std::tuple<int, QString, QString, QString>> &rows)
{
    cds.createDataSet({{u"ID"_s, FieldType::Integer, 0},
                       {u"Father_Num"_s, FieldType::String, 8},
                       {u"Child_Num"_s, FieldType::String, 8},
                       {u"NoteName"_s, FieldType::String, 50}});
    for (const auto &[id, father, child, name] : rows) {
        cds.Append();
        cds.FieldByName(u"ID").setInteger(id);
        cds.FieldByName(u"Father_Num").setString(father);
        cds.FieldByName(u"Child_Num").setString(child);
        cds.FieldByName(u"NoteName").setString(name);
        cds.Post();
    }
}

TEST_F(LookupsTest, fillBuildsTheTreeInRowOrderAndSkipsOrphansAndCycles)
{
    ClientDataSet rows;
    categoryRows(rows, {
                           {1, u"0"_s, u"00000001"_s, u"所有配件"_s},
                           {2, u"00000001"_s, u"00000002"_s, u"发动机 "_s},
                           {5, u"00000001"_s, u"00000005"_s, u"底盘"_s},
                           {3, u"00000002"_s, u"00000003"_s, u"活塞"_s},
                           {7, u"00000077"_s, u"00000008"_s, u"孤儿"_s}, // its parent is not there
                           {9, u"00000010"_s, u"00000009"_s, u"环甲"_s}, // a cycle away from the top
                           {10, u"00000009"_s, u"00000010"_s, u"环乙"_s},
                           {11, u"00000003"_s, u"00000001"_s, u"回到顶"_s}, // a duplicate of the top's code
                       });
    QTreeWidget tree;
    // Building starts from the rows whose father is 0; with no parent item they become top-level
    // nodes. The orphan and the two-row cycle cannot be reached from there, which is why one top
    // node is expected.
    SystemCell::Fill_Tree_View(u"0"_s, nullptr, rows, &tree);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *top = tree.topLevelItem(0);
    ASSERT_EQ(top->childCount(), 2);
    // The row holds the name with a trailing blank, and the node shows it without.
    EXPECT_EQ(top->child(0)->text(0), u"发动机"_s);
    EXPECT_EQ(SystemCell::nodeData(top->child(0))->Num, u"00000002"_s);
    EXPECT_EQ(SystemCell::nodeData(top->child(0))->Auto_ID, 2);
    // The codes come depth first, each quoted and preceded by a comma, without the starting node's
    // own code. The 00000001 in the list is the duplicate row below 00000003; it appears once and
    // is not expanded again, which would never end.
    EXPECT_EQ(U_Public::GetString(top), u",'00000002','00000003','00000001','00000005'"_s);
    // A node without children gives an empty string, not a lone comma.
    EXPECT_EQ(U_Public::GetString(top->child(1)), QString());
    EXPECT_EQ(U_Public::FindTreeText(&tree, u"00000003"_s), u"活塞"_s);
    // The orphan never became a node, so its code finds no caption.
    EXPECT_EQ(U_Public::FindTreeText(&tree, u"00000008"_s), QString());
}

TEST_F(LookupsTest, categoriesAreAddedRenamedAndDeletedThroughTheServer)
{
    QTreeWidget tree;
    U_Public::LoadTree_Khlx(&tree);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *top = tree.topLevelItem(0);
    EXPECT_TRUE(top->isExpanded());
    EXPECT_EQ(SystemCell::nodeData(top)->Num, SystemCell::rootCode);

    QTreeWidgetItem *added = nullptr;
    ASSERT_TRUE(
        SystemCell::Add_Tree_Child_Node(QString(), u"Customer_Type"_s, SystemCell::rootCode, top, &tree, added));
    ASSERT_NE(added, nullptr);
    const TTree_NodeDate *data = SystemCell::nodeData(added);
    EXPECT_EQ(data->Caption, u"新类型"_s);
    // The code is the row's ID padded with zeros to eight digits: ID 12 gives 00000012.
    EXPECT_EQ(data->Num, u"%1"_s.arg(data->Auto_ID, 8, 10, QChar(u'0')));
    EXPECT_EQ(added->parent(), top);

    QTreeWidgetItem *grandchild = nullptr;
    // The second level hangs below the code the server has just made, so the node data must
    // already hold it.
    ASSERT_TRUE(SystemCell::Add_Tree_Child_Node(QString(), u"Customer_Type"_s, data->Num, added, &tree, grandchild));
    EXPECT_NE(SystemCell::nodeData(grandchild)->Num, data->Num);
    // The apostrophe in the name has to reach the database as plain text; the reload further down
    // checks that it did.
    ASSERT_TRUE(SystemCell::Update_NodeName(added, &tree, u"批发'客户"_s, u"Customer_Type"_s));

    // a refused insert adds no node
    QTreeWidgetItem *none = nullptr;
    // The parent code 99999999 does not belong to the node passed with it, and the output pointer
    // has to stay null.
    EXPECT_FALSE(SystemCell::Add_Tree_Child_Node(QString(), u"Customer_Type"_s, u"99999999"_s, top, &tree, none));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(added->childCount(), 1);

    QTreeWidget reloaded;
    // A second widget filled from the server shows that the new name was stored and not just
    // changed on screen.
    U_Public::LoadTree_Khlx(&reloaded);
    EXPECT_EQ(U_Public::FindTreeText(&reloaded, data->Num), u"批发'客户"_s);

    // the top category and its rows below stay; a category goes with its descendants
    EXPECT_FALSE(SystemCell::Del_Tree_Node(QString(), u"Customer_Type"_s, top));
    // data is read again after this call, so the test relies on the node data outliving it.
    ASSERT_TRUE(SystemCell::Del_Tree_Node(QString(), u"Customer_Type"_s, added));
    ASSERT_TRUE(SystemCell::Del_Tree_Record(QString(), u"Customer_Type"_s, data->Auto_ID));
    // True does not mean that the top row is gone: the reload below still finds it, with its root
    // code and no children.
    ASSERT_TRUE(SystemCell::Del_Tree_Record(QString(), u"Customer_Type"_s, SystemCell::nodeData(top)->Auto_ID));
    // This widget was filled before, so a single top node also shows that loading replaces the old
    // content instead of adding to it.
    U_Public::LoadTree_Khlx(&reloaded);
    ASSERT_EQ(reloaded.topLevelItemCount(), 1);
    EXPECT_EQ(reloaded.topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(SystemCell::nodeData(reloaded.topLevelItem(0))->Num, SystemCell::rootCode);

    // Neither table name in these two calls is a category table, and both calls have to return
    // false.
    EXPECT_FALSE(SystemCell::Update_NodeName(top, &tree, u"x"_s, u"Users"_s));
    EXPECT_FALSE(SystemCell::Del_Tree_Record(QString(), u"Users; --"_s, 1));
}

TEST_F(LookupsTest, pointsTreeShowsTheRateInItsSecondColumn)
{
    exec({u"UPDATE Part_Class SET jf = 1.5 WHERE Child_Num = '00000001'"_s});
    QTreeWidget tree;
    U_Public::LoadTree_Hyjf(&tree);
    // Stops the test here if the tree is empty, since the first item is used without a null check.
    ASSERT_GE(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *top = tree.topLevelItem(0);
    EXPECT_EQ(top->text(1), u"1.50"_s);
    const TTree_NodeDate *data = SystemCell::nodeData(top);
    // The caption joins name and rate, so 1.5 appears as ";1.50" after the name, while splx keeps
    // the name alone and jf the number.
    EXPECT_EQ(data->Caption, top->text(0) + u";1.50"_s);
    EXPECT_EQ(data->splx, top->text(0));
    EXPECT_EQ(data->jf, Currency::parse(u"1.5"));
    EXPECT_EQ(U_Public::Get_Tree_MaxID(u"SELECT ID FROM Part_Class WHERE Child_Num = '00000001'"_s), data->Auto_ID);
    // A query that finds no row gives 0 instead of an error.
    EXPECT_EQ(U_Public::Get_Tree_MaxID(u"SELECT ID FROM Part_Class WHERE Child_Num = 'none'"_s), 0);
}

} // namespace
