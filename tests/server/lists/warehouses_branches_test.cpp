// Warehouses and branches through the server: a rename reaches every table that names the
// warehouse, deletes refuse what is still named, and the head office stays.
#include "lists_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QJsonObject branch(const QString &id, const QString &name, int zt, bool stopped = false)
{
    // Old_Chain_Name goes out empty even when a test renames a branch, which leaves Chain_ID as
    // the key to the stored row. zt 0 adds and 1 changes.
    return packetOf({{u"Chain_ID"_s, u"string"_s, 50, id},
                     {u"Chain_Name"_s, u"string"_s, 50, name},
                     {u"Chain_Tel"_s, u"string"_s, 50, u"123"_s},
                     {u"Chain_Address"_s, u"string"_s, 250, u""_s},
                     {u"Chain_bz"_s, u"string"_s, 250, u""_s},
                     {u"Chain_Stop"_s, u"boolean"_s, 0, stopped},
                     {u"zt"_s, u"integer"_s, 0, zt},
                     {u"Old_Chain_Name"_s, u"string"_s, 50, u""_s}});
}

using Warehouses = ListsFixture;
using Branches = ListsFixture;

TEST_F(Warehouses, aNewWarehouseIsTheAddingOperators)
{
    // The parameters are the new name, the old name and 1 to add or 2 to rename. The blanks around
    // the name are trimmed before it is stored; otherwise the second add of 东仓 below would not be
    // found as a duplicate.
    ok(u"Update_Ware"_s, {u" 东仓 "_s, u""_s, 1});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WareBasic WHERE W_Name = '东仓'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM U_Ware WHERE U_Name = 'admin' AND w_name = '东仓'"_s), 1);
    EXPECT_EQ(refused(u"Update_Ware"_s, {u"东仓"_s, u""_s, 1}), u"仓库“东仓”已经存在"_s);
    // Two blanks count as an empty name once trimmed.
    EXPECT_EQ(refused(u"Update_Ware"_s, {u"  "_s, u""_s, 1}), u"仓库名称不能为空！"_s);
    // The demo set's own 总仓库 and the new 东仓.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WareBasic"_s), 2);
}

TEST_F(Warehouses, aRenameReachesEveryTableOrNothing)
{
    ok(u"Update_Ware"_s, {u"东仓"_s, u""_s, 1});
    // One row for each kind of place that can hold the name. The StockChange row names 东仓 only in
    // w_name_kcdb and has 总仓库 in W_Name, so the two columns can be told apart after the rename.
    execDirect(u"INSERT INTO Stock (P_ID, W_Name, Part_SL) VALUES ('A', '东仓', 3)"_s);
    execDirect(u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, sl, W_Name, w_name_kcdb) "
               "VALUES ('DB1', 7, 0, 'A', 1, '总仓库', '东仓')"_s);
    execDirect(u"INSERT INTO TempSheet (id, zt, wx_zt, P_ID, W_Name) VALUES ('T1', 2, 0, 'A', '东仓')"_s);
    execDirect(u"INSERT INTO Stock_Yk (W_Name1, W_Name2, Kcsl) VALUES ('总仓库', '东仓', 1)"_s);
    // Six counts in one string, in the order stock, movement, parked sheet, Stock_Yk, operator's
    // warehouses, warehouse list. A table that the rename missed shows as a 0 in its place. A new
    // table that stores warehouse names needs a row above and a count here.
    const auto named = [this](const QString &name) {
        return QStringList{scalar(u"SELECT COUNT(*) FROM Stock WHERE W_Name = ?"_s, {name}).toString(),
                           scalar(u"SELECT COUNT(*) FROM StockChange WHERE w_name_kcdb = ?"_s, {name}).toString(),
                           scalar(u"SELECT COUNT(*) FROM TempSheet WHERE W_Name = ?"_s, {name}).toString(),
                           scalar(u"SELECT COUNT(*) FROM Stock_Yk WHERE W_Name2 = ?"_s, {name}).toString(),
                           scalar(u"SELECT COUNT(*) FROM U_Ware WHERE w_name = ?"_s, {name}).toString(),
                           scalar(u"SELECT COUNT(*) FROM WareBasic WHERE W_Name = ?"_s, {name}).toString()}
            .join(u' ');
    };
    EXPECT_EQ(refused(u"Update_Ware"_s, {u"总仓库"_s, u"东仓"_s, 2}), u"仓库“总仓库”已经存在"_s);
    EXPECT_EQ(refused(u"Update_Ware"_s, {u"北仓"_s, u"没有"_s, 2}), u"仓库“没有”不存在"_s);
    // Neither refused rename may have touched a table: one aimed at a name in use, the other
    // started from a name that doesn't exist.
    EXPECT_EQ(named(u"东仓"_s), u"1 1 1 1 1 1"_s);

    ok(u"Update_Ware"_s, {u"东一仓"_s, u"东仓"_s, 2});
    EXPECT_EQ(named(u"东仓"_s), u"0 0 0 0 0 0"_s);
    EXPECT_EQ(named(u"东一仓"_s), u"1 1 1 1 1 1"_s);
    // The other warehouse of the same movement must stay as it was; only the column that held the
    // old name changes.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM StockChange WHERE W_Name = '总仓库'"_s), 1);
}

TEST_F(Warehouses, warehousesWithStockOrMovementsAreNotDeleted)
{
    for (const QString &w : {u"有库存"_s, u"有单据"_s, u"零库存"_s}) {
        ok(u"Update_Ware"_s, {w, u""_s, 1});
    }
    // Stock of 2 blocks the delete, and so does a bill without any stock. A stock row with
    // quantity 0 doesn't, so the check has to look at the quantity and not just for a row.
    execDirect(u"INSERT INTO Stock (P_ID, W_Name, Part_SL) VALUES ('A', '有库存', 2)"_s);
    execDirect(u"INSERT INTO PJ_RK (id, Dj_zt, W_Name) VALUES ('RK1', 1, '有单据')"_s);
    execDirect(u"INSERT INTO Stock (P_ID, W_Name, Part_SL) VALUES ('A', '零库存', 0)"_s);
    for (const QString &w : {u"有库存"_s, u"有单据"_s}) {
        EXPECT_EQ(refused(u"Delete_Ware"_s, {w}), u"仓库“%1”已有库存或业务数据，不能删除！"_s.arg(w));
    }
    // The three added here and 总仓库.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WareBasic"_s), 4);
    ok(u"Delete_Ware"_s, {u"零库存"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WareBasic WHERE W_Name = '零库存'"_s), 0);
    // The operator's permission and the zero stock row go with the warehouse; otherwise both would
    // keep naming one that is gone.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM U_Ware WHERE w_name = '零库存'"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Stock WHERE W_Name = '零库存'"_s), 0);
}

TEST_F(Branches, savesAndTheHeadOffice)
{
    ok(u"Update_Chain"_s, {branch(u"02"_s, u"西湖店"_s, 0)});
    // The number and the name must each be unique: the first packet repeats only the number, the
    // second only the name.
    EXPECT_EQ(refused(u"Update_Chain"_s, {branch(u"02"_s, u"别的店"_s, 0)}), u"分店编号“02”已经存在"_s);
    EXPECT_EQ(refused(u"Update_Chain"_s, {branch(u"03"_s, u"西湖店"_s, 0)}), u"分店名称“西湖店”已经存在"_s);
    // The packet keeps the head office's name and only sets the stop flag, so that flag is what
    // gets refused.
    EXPECT_EQ(refused(u"Update_Chain"_s, {branch(u"01"_s, u"总店"_s, 1, true)}), u"总店不能停止使用！"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Chain WHERE Chain_Stop <> 0"_s), 0);

    // A new name reaches the operators and staff of the branch.
    execDirect(
        u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Chain_Name) VALUES ('1', '张三', '西湖店')"_s);
    // Admin is moved into branch 02 by SQL so that the rename has an operator to reach. Users
    // holds both the id and the name, PersonnelBasic is filled here with the name alone.
    execDirect(u"UPDATE Users SET Chain_ID = '02', Chain_Name = '西湖店' WHERE U_Name = 'admin'"_s);
    // One save both renames and stops the branch, which also shows that the ban on stopping holds
    // for the head office and not for branches in general.
    ok(u"Update_Chain"_s, {branch(u"02"_s, u"断桥店"_s, 1, true)});
    EXPECT_EQ(scalar(u"SELECT Chain_Name FROM Users WHERE U_Name = 'admin'"_s).toString(), u"断桥店"_s);
    EXPECT_EQ(scalar(u"SELECT Chain_Name FROM PersonnelBasic WHERE Personnel_id = '1'"_s).toString(), u"断桥店"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Chain WHERE Chain_ID = '02' AND Chain_Stop <> 0"_s), 1);
}

TEST_F(Branches, aBranchAnythingNamesIsNotDeleted)
{
    // The names come out as 店02 to 店05. The staff row below has to match 店04 exactly.
    for (const QString &id : {u"02"_s, u"03"_s, u"04"_s, u"05"_s}) {
        ok(u"Update_Chain"_s, {branch(id, u"店"_s + id, 0)});
    }
    // Three ways to be in use: a movement and a customer name the branch by id, the staff row by
    // its name. A check by id alone would let 04 be deleted.
    execDirect(u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, sl, Chain_ID) VALUES ('CK1', 4, 0, 'A', 1, '02')"_s);
    execDirect(u"INSERT INTO CustomerBasic (C_ID, C_Name, Chain_ID) VALUES ('K1', '客户', '03')"_s);
    execDirect(u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Chain_Name) VALUES ('1', '张三', '店04')"_s);
    EXPECT_EQ(refused(u"Delete_Chain"_s, {u"01"_s}), u"该分店为系统默认不能被删除！"_s);
    for (const QString &id : {u"02"_s, u"03"_s, u"04"_s}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(refused(u"Delete_Chain"_s, {id}), u"该分店已经在使用不能被删除！"_s);
    }
    // The head office and the four added, so no refused delete removed anything.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Chain"_s), 5);
    ok(u"Delete_Chain"_s, {u"05"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Chain"_s), 4);
}

TEST_F(Warehouses, everyWriteNeedsItsRight)
{
    // Added while admin is calling, so that the clerk's delete below names a branch that exists
    // and isn't in use.
    ok(u"Update_Chain"_s, {branch(u"02"_s, u"西湖店"_s, 0)});
    QString rights(30, u'1');
    // Both positions, 13 and 26, are denied together because the list below mixes warehouse and
    // branch writes. The test therefore doesn't show which position guards which method.
    rights[13] = u'0';
    rights[26] = u'0';
    const QString clerk = logInClerk(u"clerk"_s, rights);
    const QJsonArray writes[] = {
        {u"Update_Ware"_s, u"东仓"_s, u""_s, 1},
        {u"Update_Ware"_s, u"新名"_s, u"总仓库"_s, 2},
        {u"Delete_Ware"_s, u"总仓库"_s},
        {u"Update_Chain"_s, branch(u"03"_s, u"新店"_s, 0)},
        {u"Delete_Chain"_s, u"02"_s},
    };
    // A copy of the entry, since takeAt strips the method name and leaves the parameters.
    for (QJsonArray w : writes) {
        const QString method = w.takeAt(0).toString();
        SCOPED_TRACE(method.toStdString());
        EXPECT_EQ(refused(method, w, clerk), u"您没有权限操作该功能！"_s);
    }
    // The old name is still there and the list still has one warehouse, so neither the rename, the
    // add nor the delete went through. The two branches are the head office and 02.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WareBasic WHERE W_Name = '总仓库'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WareBasic"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Chain"_s), 2);
}

} // namespace
