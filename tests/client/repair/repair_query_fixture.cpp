/*
 * Rebuilds a small repair shop in the test account before each test and bills it through the
 * server's own save calls, so queries read rows the server wrote rather than hand-made bills.
 * SetUp() empties the tables, inserts master data and opening stock with SQL, then turns
 * RepairFields into packets and sends them with Save_Wxd and Save_Lld. The numbers that come back
 * go into the bill map under short names, which is how a test finds its documents. The operator's
 * warehouse list is global state: SetUp() narrows it and TearDown() puts it back.
 */
#include "repair_query_fixture.h"

#include "base/U_Public.h"
#include "base/query.h"
#include "base/server_call.h"
#include "pickers/pickers_screens.h"
#include "repair/repair_screens.h"
#include "repair_packets.h"
#include "transport/TServerMethods1Client.h"

#include <QJsonDocument>
#include <client_dataset.h>
#include <wire_codec.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Passes the JSON through its compact text form and the wire codec. EXPECT_TRUE is used because an
// ASSERT cannot sit in a function that returns a value; after a failed decode the caller goes on
// with a default packet and the test is already marked failed.
DataPacket packet(const QJsonObject &json)
{
    QString error;
    std::optional<DataPacket> p = wire::decodePacket(QJsonDocument(json).toJson(QJsonDocument::Compact), &error);
    EXPECT_TRUE(p) << error.toStdString();
    return p.value_or(DataPacket());
}

// The kind must suit the party's table: the bills below pair 0 with K ids from CustomerBasic and 1
// with H1 from Member.
RepairFields jobAt(const QString &party, const QString &name, int kind, const QString &plate, const QString &date)
{
    RepairFields r;
    r.party = party;
    r.partyName = name;
    r.partyKind = kind;
    r.plate = plate;
    r.date = date;
    return r;
}

} // namespace

void RepairQueryFixture::SetUpTestSuite()
{
    // A static method hides the base one instead of overriding it, so the base suite setup has to
    // be called by name.
    LoggedInClient::SetUpTestSuite();
    pickers::registerScreens();
    repair::registerScreens();
}

void RepairQueryFixture::SetUp()
{
    LoggedInClient::SetUp();
    // A fatal assertion in the base SetUp() returns from that function alone. Without this check
    // the code below would run on with a setup that failed.
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    // Must be read before the next line overwrites it, since TearDown() restores from this copy.
    m_warehouses = U_Public::Ware_Name;
    U_Public::Ware_Name = {u"总仓库"_s, u"二仓库"_s};
    for (const QString &table :
         {u"PartBasic"_s, u"Stock"_s, u"StockChange"_s, u"PJ_CK"_s, u"TempSheet"_s, u"Temp_Ygtc"_s, u"Items_Ygtc"_s,
          u"CustomerBasic"_s, u"PersonnelBasic"_s, u"RepairBasic"_s, u"Member"_s, u"M_Money"_s, u"lld"_s, u"KHFk"_s,
          u"Stock_Yj"_s, u"PJ_RK"_s}) {
        // An empty string means the statement succeeded; otherwise the text shows up in the
        // failure message.
        ASSERT_EQ(server->execInAccountSet(u"DELETE FROM "_s + table), QString());
    }
    // Stock and StockChange have to agree: each part opens with 10 units in one warehouse, at the
    // same cost in both tables (20, 50 and 10). Near matches such as 张三 and 张三丰 let a test tell an
    // exact search from a prefix search, and K9 is the one customer with C_Stop set.
    exec({
        u"DELETE FROM WareBasic WHERE W_Name <> '总仓库'"_s,
        u"INSERT INTO WareBasic (W_Name) VALUES ('二仓库'), ('三仓库')"_s,
        u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Brand, P_RetailPrice, Kc_SP, "
        "P_StopUse) VALUES ('P1', '机油滤芯', 'jylx', '个', 'W712', '曼牌', 40, 0, 0), "
        "('P2', '刹车片', 'scp', '套', 'BP-2', '博世', 90, 0, 0), ('P3', '雨刮', 'yg', '支', 'WB', '法雷奥', 30, 0, 0)"_s,
        u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, P_ID, sl, Unit_SL, KC_sl, dj, dzl, W_Name, Date_Time, "
        "TempSpxx_Kc_SP) VALUES ('QC0001', 1, '期初库存', 0, 'P1', 10, 10, 10, 20, 1, '总仓库', "
        "'2026-01-01 00:00:00', 0), ('QC0001', 1, '期初库存', 0, 'P2', 10, 10, 10, 50, 1, '二仓库', "
        "'2026-01-01 00:00:00', 0), ('QC0001', 1, '期初库存', 0, 'P3', 10, 10, 10, 10, 1, '三仓库', "
        "'2026-01-01 00:00:00', 0)"_s,
        u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('P1', '总仓库', 10, 20), "
        "('P2', '二仓库', 10, 50), ('P3', '三仓库', 10, 10)"_s,
        u"INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense, R_FetchMoney, R_Zt, MrORWx) VALUES "
        "('R1', '更换机油', 'ghjy', 60, 10, 0, 1), ('R2', '四轮定位', 'sldw', 80, 10, 0, 1)"_s,
        u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_NameShort, Personnel_Stop) VALUES "
        "('Y1', '王工', 'wg', 0), ('Y2', '李工', 'lg', 0), ('Y3', '陈刚', 'cg', 0)"_s,
        u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Tel, C_Money, C_Stop, PJ_zk, WX_zk) VALUES "
        "('K1', '张三', 'zs', '13800000001', -100, 0, 1, 1), ('K2', '张三丰', 'zsf', '13800000002', 0, 0, 1, 1), "
        "('K3', '王五', 'ww', '13800000003', 0, 0, 1, 1), ('K9', '停用客户', 'tykh', '', 0, 1, 1, 1)"_s,
        u"INSERT INTO Member (M_ID, M_Name, M_NameShort, M_Tel, M_Money, M_State) VALUES "
        "('H1', '李四', 'ls', '13900000000', 0, 0)"_s,
        u"INSERT INTO M_Money (M_ID, M_M_Money, M_Yh_Money, Settlement) VALUES ('H1', 0, 0, '')"_s,
    });

    RepairFields b1 = jobAt(u"K1"_s, u"张三"_s, 0, u"赣A100"_s, u"2026-12-10 09:00:00"_s);
    // The mechanics' names are one string with a semicolon after each name. The commission rows
    // refer to the service by its line number, here 1 for both men.
    b1.services = {{1, u"R1"_s, 60, 1, 1, u"王工;李工;"_s}};
    b1.commissions = {{1, u"Y1"_s, u"王工"_s, 5}, {1, u"Y2"_s, u"李工"_s, 5}};
    b1.parts = {{u"P1"_s, 40, 1}};
    b1.parts << PartFields{u"临时配件"_s, 15, 2};
    // Taken after the services and parts are filled in, because the total depends on them.
    b1.paid = b1.dueTotal();
    RepairFields b2 = jobAt(u"K3"_s, u"王五"_s, 0, u"赣B200"_s, u"2026-12-12 10:00:00"_s);
    b2.services = {{1, u"R2"_s, 80, 1, 1, u"李工;"_s}};
    b2.commissions = {{1, u"Y2"_s, u"李工"_s, 8}};
    PartFields pads{u"P2"_s, 90, 1};
    pads.warehouse = u"二仓库"_s;
    b2.parts = {pads};
    // 80 for the service and 90 for the pads make 170, so 120 is paid.
    b2.paid = b2.dueTotal() - 50;
    RepairFields b3 = jobAt(u"K2"_s, u"张三丰"_s, 0, u"赣A101"_s, u"2026-11-05 11:00:00"_s);
    b3.services = {{1, u"R1"_s, 60, 1, 1, u"王工;"_s}};
    PartFields wiper{u"P3"_s, 30, 1};
    wiper.warehouse = u"三仓库"_s;
    b3.parts = {wiper};
    // 60 for the service and 30 for the wiper make 90, which leaves a payment of zero.
    b3.paid = b3.dueTotal() - 90;
    RepairFields b4 = jobAt(u"K1"_s, u"张三"_s, 0, u"赣A100"_s, u"2026-12-14 12:00:00"_s);
    // Charged at 50 rather than the 60 listed for R1, so 20 paid and 30 deducted cover it exactly.
    b4.services = {{1, u"R1"_s, 50, 1, 1, u"王工;"_s}};
    b4.paid = 20;
    b4.deduction = 30;

    RepairFields b5 = jobAt(u"H1"_s, u"李四"_s, 1, u"赣D500"_s, u"2026-12-11 15:00:00"_s);
    b5.services = {{1, u"R2"_s, 80, 1, 1, u"陈刚;"_s}};
    b5.paid = b5.dueTotal();

    const QList<QPair<QString, RepairFields>> bills{
        {u"B1"_s, b1}, {u"B2"_s, b2}, {u"B3"_s, b3}, {u"B4"_s, b4}, {u"B5"_s, b5}};
    for (const auto &[name, r] : bills) {
        QString number;
        // The server fills in number through the reference. A failed save ends SetUp() here, and
        // the test body does not run with a half-filled map.
        ASSERT_TRUE(core::callServer(core::prefix::hint,
                                     [&](TServerMethods1Client &s) {
                                         return s.Save_Wxd(U_Public::Client_Database, U_Public::Result_Str, number,
                                                           packet(repairHeaderPacket(r)), packet(servicePacket(r)),
                                                           packet(partPacket(r)), packet(commissionPacket(r)));
                                     }))
            << name.toStdString() << shownTexts();
        bill[name] = number;
    }
    // Has parts but no services or payment, as Save_Lld takes just a header and part lines.
    RepairFields drawn = jobAt(u"K2"_s, u"张三丰"_s, 0, u"赣C300"_s, u"2026-12-13 08:00:00"_s);
    drawn.parts = {{u"P1"_s, 40, 2}};
    QString requisition;
    ASSERT_TRUE(core::callServer(core::prefix::hint, [&](TServerMethods1Client &s) {
        return s.Save_Lld(U_Public::Client_Database, U_Public::Result_Str, requisition,
                          packet(requisitionHeaderPacket(drawn)), packet(partPacket(drawn)));
    })) << shownTexts();
    bill[u"L1"_s] = requisition;
    // Drops what the setup left in dialogs, so a test sees its own entries alone.
    dialogs->clear();
}

void RepairQueryFixture::TearDown()
{
    // Ware_Name outlives the fixture, so a narrowed list would carry over into later tests.
    U_Public::Ware_Name = m_warehouses;
    LoggedInClient::TearDown();
}

// Two rows holding Y1 and Y2 give "Y1|Y2". No rows give an empty string, and so does a failed
// query, but that also fails the test.
QString RepairQueryFixture::column(const QString &sql)
{
    const std::optional<QStringList> texts = query::firstColumn(sql);
    EXPECT_TRUE(texts) << shownTexts();
    return texts.value_or(QStringList()).join(u'|');
}
