// Saving, disabling, deleting and renumbering service items through the server's endpoint: what is
// stored, what follows a rename, and that every refusal leaves the items as they were.
#include "services_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the service item methods of the server with one-row packets and reads the tables back by
// SQL, so the reply and the stored state are checked separately. Tests add their items through
// saved(), which calls Update_Wxxm with a zt that picks the operation: 0 adds, 1 modifies, 2
// toggles the disabled flag and 3 adds as an import. Rows the endpoint has to react to, such as
// consumption lines and pgd orders, go straight into the database with execDirect. The values of
// the packet's row follow the order of its fields, so a new field needs its value at the same
// place.
QJsonObject itemPacket(const QString &code, const QString &name, double price = 0, int usage = 0)
{
    const QJsonArray fields{packetField(u"R_ID"_s, u"string"_s, 50),    packetField(u"R_Name"_s, u"string"_s, 100),
                            packetField(u"Man_Haur"_s, u"integer"_s),   packetField(u"R_Expense"_s, u"float"_s),
                            packetField(u"R_FetchMoney"_s, u"float"_s), packetField(u"R_BZ"_s, u"string"_s, 100),
                            packetField(u"R_Jf"_s, u"float"_s),         packetField(u"MrORWx"_s, u"integer"_s)};
    return packetOf(fields, QJsonArray{QJsonArray{code, name, 1, price, 5, u"备注"_s, 10, usage}});
}

class ServiceItems : public ServicesFixture
{
protected:
    Reply saveItem(const QJsonObject &packet, int zt, const QString &clientId = defaultClient)
    {
        return call(u"Update_Wxxm"_s, {u"demo"_s, u""_s, packet, zt}, clientId);
    }
    // ASSERT_ needs a function that returns void, and a failure leaves only this helper: the
    // calling test still runs on.
    void saved(const QJsonObject &packet, int zt)
    {
        const Reply r = saveItem(packet, zt);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    }
    // Sections counted from 0 are name, short name, price, disabled flag and MrORWx. A NULL in one
    // column makes the whole concatenation NULL, which reads here as an empty string.
    QString item(const QString &code)
    {
        return scalar(u"SELECT R_Name || '|' || R_NameShort || '|' || CAST(R_Expense AS TEXT) || '|' || "
                      "CAST(R_Zt AS TEXT) || '|' || CAST(MrORWx AS TEXT) FROM RepairBasic WHERE R_ID = ?"_s,
                      {code})
            .toString();
    }
    int count(const QString &sql, const QVariantList &binds = {}) { return scalar(sql, binds).toInt(); }
    // Uses EXPECT_ because the function returns a value, so a refused call still hands back
    // whatever text came with it.
    QString proposedCode()
    {
        const Reply r = call(u"Get_AutoXmid"_s, {u"demo"_s, u""_s, u""_s});
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
        return r.text(1);
    }
};

TEST_F(ServiceItems, aSavedItemKeepsItsValuesAndATakenCodeIsRefused)
{
    saved(itemPacket(u"00001"_s, u"洗车"_s, 30, 2), 0);
    // The packet carries no short name; the server derives it from the pinyin initials, xi che
    // giving xc.
    EXPECT_EQ(item(u"00001"_s).section(u'|', 0, 1), u"洗车|xc"_s);
    // Compared as a number because a database may print the price as 30 or as 30.0.
    EXPECT_DOUBLE_EQ(item(u"00001"_s).section(u'|', 2, 2).toDouble(), 30);
    // Without an end index section() takes the rest: flag 0 for enabled, then the usage 2 sent in
    // the packet.
    EXPECT_EQ(item(u"00001"_s).section(u'|', 3), u"0|2"_s);

    struct Case
    {
        QJsonObject packet;
        int zt;
        QString refusal;
    };
    // Operations 0 and 3 refuse the same taken code with different texts. A single space counts as
    // blank, usage 3 lies just past the accepted 2, and a modification needs a code that exists.
    const Case cases[] = {
        {itemPacket(u"00001"_s, u"打蜡"_s), 0, u"该服务编码已经存在，请重新输入！"_s},
        {itemPacket(u"00001"_s, u"打蜡"_s), 3, u"00001编号已经存在！"_s},
        {itemPacket(u" "_s, u"打蜡"_s), 0, u"服务编码不能为空，请重新输入！"_s},
        {itemPacket(u"00002"_s, u" "_s), 0, u"服务名称不能为空，请重新输入！"_s},
        {itemPacket(u"00002"_s, u"打蜡"_s, 0, 3), 0, u"服务类型只能是通用、维修专用或美容专用"_s},
        {itemPacket(u"00009"_s, u"打蜡"_s), 1, u"服务项目“00009”不存在"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        const Reply r = saveItem(c.packet, c.zt);
        EXPECT_EQ(r.code(), 1);
        EXPECT_EQ(r.text(0), c.refusal);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM RepairBasic"_s), 1);
        EXPECT_EQ(item(u"00001"_s).section(u'|', 0, 0), u"洗车"_s);
    }
}

TEST_F(ServiceItems, aRenameReachesOnlyTheSingleServiceConsumptionLines)
{
    saved(itemPacket(u"00001"_s, u"洗车"_s), 0);
    // Three lines with the same code and name differ only in zt, so the rename can tell them apart
    // by nothing else.
    for (const int zt : {1, 2, 3}) {
        execDirect(u"INSERT INTO Member_Consumption (T_ID, T_Name, zt) VALUES ('00001', '洗车', ?)"_s, {zt});
    }
    // The short name follows the new name, jing xi giving jx.
    saved(itemPacket(u"00001"_s, u"精洗"_s, 45), 1);
    EXPECT_EQ(item(u"00001"_s).section(u'|', 0, 1), u"精洗|jx"_s);
    EXPECT_EQ(scalar(u"SELECT T_Name FROM Member_Consumption WHERE zt = 1"_s).toString(), u"精洗"_s);
    // The lines with zt 2 and 3 keep the old name.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Member_Consumption WHERE T_Name = '洗车'"_s), 2);
}

TEST_F(ServiceItems, theDisableToggleFlipsBothWays)
{
    saved(itemPacket(u"00001"_s, u"洗车"_s), 0);
    // The same packet is sent twice; the new flag comes from the stored one, 0 to 1 and back to 0.
    saved(itemPacket(u"00001"_s, u"洗车"_s), 2);
    EXPECT_EQ(item(u"00001"_s).section(u'|', 3, 3), u"1"_s);
    saved(itemPacket(u"00001"_s, u"洗车"_s), 2);
    EXPECT_EQ(item(u"00001"_s).section(u'|', 3, 3), u"0"_s);
}

TEST_F(ServiceItems, codesAreProposedInNumericOrder)
{
    EXPECT_EQ(proposedCode(), u"00001"_s);
    // As text, 9 and A7 would sort after 00099. By number the highest is 99, so the next code is
    // 100, padded to 00100, and A7 does not count.
    for (const QString code : {u"00099"_s, u"9"_s, u"A7"_s}) {
        execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name) VALUES (?, 'x')"_s, {code});
    }
    EXPECT_EQ(proposedCode(), u"00100"_s);
    execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name) VALUES ('99999', 'x')"_s);
    // The five digits are a minimum width: 99999 is followed by a six-digit code.
    EXPECT_EQ(proposedCode(), u"100000"_s);
}

TEST_F(ServiceItems, referencedItemsAreNotDeletedAndAListIsAllOrNothing)
{
    for (const QString code : {u"00001"_s, u"00002"_s, u"00003"_s}) {
        saved(itemPacket(code, u"项目"_s + code), 0);
    }
    // This row alone does not block the deletion of 00001; it is removed together with the item.
    execDirect(u"INSERT INTO Items_Hyzk (R_ID, M_T_Name, dzl) VALUES ('00001', '普通会员', 0.9)"_s);
    // A part line of the same code is no reference to the item.
    execDirect(u"INSERT INTO Member_Consumption (T_ID, T_Name, zt) VALUES ('00003', '配件', 2)"_s);
    execDirect(u"INSERT INTO pgd (id, P_ID, P_Name) VALUES ('PG1', '00002', '项目00002')"_s);
    const QJsonObject list = packetOf(QJsonArray{packetField(u"R_ID"_s, u"string"_s, 50)},
                                      QJsonArray{QJsonArray{u"00001"_s}, QJsonArray{u"00002"_s}});
    // 00001 could be deleted by itself, but 00002 is used by the pgd row, so the list fails as a
    // whole and the refusal names only 00002.
    Reply r = call(u"Delete_Wxxm_Pl"_s, {u"demo"_s, u""_s, list});
    EXPECT_EQ(r.code(), 1);
    EXPECT_EQ(r.text(0), u"以下服务项目已有业务数据，不能删除：00002"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM RepairBasic"_s), 3);

    r = call(u"Delete_Wxxm"_s, {u"demo"_s, u""_s, u"00001"_s});
    EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
    r = call(u"Delete_Wxxm"_s, {u"demo"_s, u""_s, u"00003"_s});
    EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
    // 00002 is the one left.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM RepairBasic"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Items_Hyzk"_s), 0);
}

TEST_F(ServiceItems, aCodeChangeReachesEveryReferenceOrNothing)
{
    saved(itemPacket(u"00001"_s, u"洗车"_s), 0);
    saved(itemPacket(u"00002"_s, u"打蜡"_s), 0);
    execDirect(u"INSERT INTO Items_Hyzk (R_ID, M_T_Name, dzl) VALUES ('00001', '普通会员', 0.9)"_s);
    execDirect(u"INSERT INTO pgd (id, P_ID, P_Name) VALUES ('PG1', '00001', '洗车')"_s);
    execDirect(u"INSERT INTO Member_Consumption (T_ID, T_Name, zt) VALUES ('00001', '洗车', 1)"_s);
    execDirect(u"INSERT INTO Member_Consumption (T_ID, T_Name, zt) VALUES ('00001', '机油', 2)"_s);

    // The target code is taken, so the order row must still carry 00001 afterwards.
    Reply r = call(u"Update_ChangeXmid"_s, {u"demo"_s, u""_s, u"00001"_s, u"00002"_s, u"admin"_s});
    EXPECT_EQ(r.code(), 1);
    EXPECT_EQ(r.text(0), u"服务项目编号“00002”已经存在"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM pgd WHERE P_ID = '00001'"_s), 1);

    r = call(u"Update_ChangeXmid"_s, {u"demo"_s, u""_s, u"00001"_s, u"X01"_s, u"admin"_s});
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    EXPECT_EQ(item(u"X01"_s).section(u'|', 0, 0), u"洗车"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM pgd WHERE P_ID = 'X01'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Items_Hyzk WHERE R_ID = 'X01'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Member_Consumption WHERE T_ID = 'X01'"_s), 1);
    // The line with zt 2 has the same code but is not a service line, so it keeps 00001.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Member_Consumption WHERE T_ID = '00001' AND zt = 2"_s), 1);
    // The pattern wants the old code before the new one, so the refused change to 00002 cannot
    // match it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM UseLog WHERE Content LIKE '%00001%X01%'"_s), 1);
}

TEST_F(ServiceItems, eachWriteChecksItsRight)
{
    saved(itemPacket(u"00001"_s, u"洗车"_s), 0);
    struct Case
    {
        int position;
        QString method;
        QJsonArray params;
    };
    // Position 8 guards adding, 9 modifying, toggling and renumbering, 10 deleting and 11
    // importing.
    const Case cases[] = {
        {8, u"Update_Wxxm"_s, {u"demo"_s, u""_s, itemPacket(u"00002"_s, u"打蜡"_s), 0}},
        {9, u"Update_Wxxm"_s, {u"demo"_s, u""_s, itemPacket(u"00001"_s, u"改名"_s), 1}},
        {9, u"Update_Wxxm"_s, {u"demo"_s, u""_s, itemPacket(u"00001"_s, u"洗车"_s), 2}},
        {11, u"Update_Wxxm"_s, {u"demo"_s, u""_s, itemPacket(u"00003"_s, u"导入"_s), 3}},
        {9, u"Update_ChangeXmid"_s, {u"demo"_s, u""_s, u"00001"_s, u"00009"_s, u"clerk"_s}},
        {10, u"Delete_Wxxm"_s, {u"demo"_s, u""_s, u"00001"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method.toStdString() + " " + std::to_string(c.position));
        // The clerk holds the other rights of U_Setup, so a refusal can come only from this
        // position. Each round sets the clerk up anew.
        const QString clerk = clerkWithout(u"U_Setup"_s, c.position);
        const Reply r = call(c.method, c.params, clerk);
        EXPECT_EQ(r.code(), 1);
        EXPECT_EQ(r.text(0), u"您没有权限操作该功能！"_s);
        // A write that slipped through would show in one of these three checks: the number of
        // items, the name found under 00001, or its disabled flag.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM RepairBasic"_s), 1);
        EXPECT_EQ(item(u"00001"_s).section(u'|', 0, 0), u"洗车"_s);
        EXPECT_EQ(item(u"00001"_s).section(u'|', 3, 3), u"0"_s);
    }
}

} // namespace
