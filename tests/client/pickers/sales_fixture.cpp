/*
 * Rebuilds a small fixed shop in the account set before a test and puts the two client globals it
 * changes back afterwards. SetUp empties the tables, narrows the permitted warehouses to two and
 * inserts parts, stock and members whose figures the tests quote literally, so changing a number
 * here changes expected values there. The sales helper adds sale rows on top of that for tests
 * that need a history.
 */
#include "sales_fixture.h"

#include "base/U_Public.h"
#include "lookups/U_Public_settings.h"

using namespace Qt::Literals::StringLiterals;

void SalesPickersTest::SetUp()
{
    PickersTest::SetUp();
    if (IsSkipped()) {
        // After a skip in the base class the shop is not built.
        return;
    }
    m_warehouses = U_Public::Ware_Name;
    m_decimals = U_Public::htxsw;
    // 三号库 is left out on purpose: it gets stock below, so a test can tell a permitted warehouse
    // from one that merely has stock.
    U_Public::Ware_Name = {u"一号库"_s, u"二号库"_s};
    U_Public::htxsw = 2;
    for (const QString &table :
         {u"PartBasic"_s, u"Stock"_s, u"StockChange"_s, u"Member"_s, u"Member_Type"_s, u"Part_Class_Hyzk"_s}) {
        ASSERT_EQ(server->execInAccountSet(u"DELETE FROM "_s + table), QString());
    }
    // The root category 00000001 stays, because the category inserted next names it as its father.
    ASSERT_EQ(server->execInAccountSet(u"DELETE FROM Part_Class WHERE Child_Num <> '00000001'"_s), QString());
    const QString statements[] = {
        u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName) VALUES ('00000001', '00000002', '制动系统')"_s,
        u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Specifications, P_Brand, P_Address, "
        "P_Tm, P_Sycx, P_TradePrice1, P_TradePrice2, P_TradePrice3, P_RetailPrice, P_Member_Price, Kc_SP, P_StopUse) "
        "VALUES ('B01', '刹车片', 'scp', '套', 'GDB1330', '00000002', '博世', '德国', '6901', '速腾', 80, 75, 70, "
        "100, 90, 0, 0), "
        "('B02', '刹车盘', 'scp', '个', 'BD-2', '00000002', '博世', '上海', '6902', '宝来', 200, 190, 180, 260, "
        "240, 0, 0), "
        "('F01', '机油滤芯', 'jylx', '个', 'W712', '00000001', '马勒', '', '6903', '', 20, 19, 18, 30, 28, 0, 0), "
        "('X01', '雨刮片', 'ygp', '副', '24寸', '00000001', '博世', '', '6904', '', 40, 38, 36, 50, 45, 0, 1)"_s,
        // B01 in both permitted warehouses and in one the operator may not use; B02 at zero in one;
        // F01 never stocked; X01 stopped.
        u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('B01', '一号库', 5, 61.5), "
        "('B01', '二号库', 3, 62), ('B01', '三号库', 9, 60), ('B02', '一号库', 0, 150), ('X01', '一号库', 4, 30)"_s,
        u"INSERT INTO Member_Type (M_T_Name, Usehydj, Dzl) VALUES ('金卡', 1, 0.9), ('普通卡', 0, 0.95)"_s,
        u"INSERT INTO Member (M_ID, M_Name, M_Type) VALUES ('H001', '王会员', '金卡'), ('H002', '李会员', '普通卡')"_s,
        u"INSERT INTO Part_Class_Hyzk (P_ID, M_T_Name, dzl) VALUES ('00000002', '金卡', 0.8), "
        "('00000002', '普通卡', 0.85)"_s,
    };
    for (const QString &sql : statements) {
        // An empty string is success; an error ends SetUp here, and gtest then does not run the
        // test body.
        ASSERT_EQ(server->execInAccountSet(sql), QString()) << sql.toStdString();
    }
}

void SalesPickersTest::TearDown()
{
    U_Public::Ware_Name = m_warehouses;
    U_Public::htxsw = m_decimals;
    PickersTest::TearDown();
}

void SalesPickersTest::sales(const QString &part, const QString &counterparty, int kind, int n, double price)
{
    for (int i = 0; i < n; ++i) {
        // Each arg() call fills the lowest-numbered places left, so the calls must follow the
        // order %1 to %6. The row number becomes the minute, padded to two digits: i = 7 gives
        // 08:07:00, so later rows are newer for up to 60 sales in one call.
        ASSERT_EQ(server->execInAccountSet(
                      u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, DW_ID, KhHyZt, sl, dj, dzl, T_P_Unit, W_Name, "
                      "Date_Time) VALUES ('CK%1', 4, 0, '%2', '%3', %4, 1, %5, 1, '套', '一号库', "
                      "'2026-12-01 08:%6:00')"_s.arg(i)
                          .arg(part, counterparty)
                          .arg(kind)
                          .arg(price)
                          .arg(i % 60, 2, 10, QChar(u'0'))),
                  QString());
    }
}
