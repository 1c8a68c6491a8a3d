// Customers through the server's endpoint: the editor's save with vehicles and the opening bill,
// what a change keeps, deletes, category moves, renumbering across every table, vehicle pictures.
#include "editor_methods_fixture.h"

using namespace Qt::Literals::StringLiterals;
using namespace editor_methods;

namespace {

// Exercises customer maintenance through the server and then reads the tables directly to see what
// was stored. A save starts from these defaults, overridden by field name, and goes out as a
// one-row customer packet together with a packet of vehicles. The accepted and refused helpers
// check the reply; row counts then show whether a refusal left anything behind, and a books check
// follows steps that touch balances or bills. Most tests first save customer K1, since changes,
// deletes, moves and renumbering need an existing one.
const QList<Cell> customerDefaults = {
    {u"C_ID"_s, u"K1"_s},
    {u"C_Name"_s, u"张三汽修"_s},
    {u"C_NameShort"_s, u""_s},
    {u"C_Type"_s, u""_s},
    {u"C_Linkman"_s, u"张三"_s},
    {u"C_Tel"_s, u"13800138000"_s},
    {u"C_Address"_s, u""_s},
    {u"C_ZT"_s, u""_s},
    {u"C_Stop"_s, false},
    {u"C_Money"_s, 0},
    {u"C_Birthday"_s, u""_s},
    {u"C_BZ"_s, u""_s},
    {u"CarNO"_s, u""_s},
    {u"Customer_Qcje"_s, 0},
    {u"xszk"_s, 1},
    {u"C_Personnel_Name"_s, u""_s},
    {u"mr"_s, false},
    {u"mrsj"_s, 0},
    {u"U_Name"_s, u"admin"_s},
    {u"c_jf"_s, 0},
    {u"PJ_zk"_s, 1},
    {u"WX_zk"_s, 1},
    {u"M_Id"_s, u""_s},
    {u"Add_Hy"_s, false},
    {u"C_TypeName"_s, u""_s},
    {u"Chain_ID"_s, u"01"_s},
    {u"C_Xyed"_s, 0},
    {u"OpenID"_s, u""_s},
    {u"NickName"_s, u""_s},
};

// The field list of the vehicle packet. Plate and brand must stay first, because vehicles() fills
// rows by position.
const QList<Cell> vehicleFields = {
    {u"C_CarNO"_s, u""_s},     {u"CarType"_s, u""_s},      {u"EngineNO"_s, u""_s},      {u"ShelfNO"_s, u""_s},
    {u"ProduceDate"_s, u""_s}, {u"Mileage"_s, u""_s},      {u"InsuranceDate"_s, u""_s}, {u"CensorDate"_s, u""_s},
    {u"bz"_s, u""_s},          {u"Drivers_Name"_s, u""_s}, {u"Drivers_Tel"_s, u""_s},   {u"Car_Ys"_s, u""_s},
};

// Vehicle rows given by plate and brand; the other columns empty.
QJsonObject vehicles(const QList<std::pair<QString, QString>> &plates)
{
    QList<QJsonArray> rows;
    for (const auto &[plate, brand] : plates) {
        QJsonArray r{plate, brand};
        // Pads the row to the full field count: two given values plus ten empty strings make the
        // twelve columns. With no plates at all the packet still declares its fields, with zero
        // rows.
        while (r.size() < vehicleFields.size()) {
            r.append(u""_s);
        }
        rows << r;
    }
    return packet(vehicleFields, rows);
}

// A change whose name is not among the defaults is appended as an extra field, as the import test
// does with NoteName.
QJsonObject customer(const QList<Cell> &changes = {})
{
    return row(with(customerDefaults, changes));
}

class Customers : public Fixture
{
protected:
    // Saves and expects success; zt 0 adds a customer and zt 1 changes an existing one. The
    // assertions sit in a helper, so a failure there ends the helper but not the calling test.
    void saved(const QJsonObject &c, int zt, const QJsonObject &cars = vehicles({}))
    {
        accepted(u"Update_Khxx"_s, {c, cars, zt});
    }
};

TEST_F(Customers, aNewCustomerBooksItsOpeningBalanceAsAnOpeningBill)
{
    // The middle vehicle has a brand but no plate. It is dropped without an error, leaving two
    // vehicles.
    saved(customer({{u"C_Money"_s, 150.5}, {u"Customer_Qcje"_s, 150.5}, {u"c_jf"_s, 30}}), 0,
          vehicles({{u"粤B12345"_s, u"丰田"_s}, {u""_s, u"空行"_s}, {u"粤B67890"_s, u""_s}}));
    // Fields sent empty are filled in by the server: the short name holds the pinyin initials of
    // 张三汽修, the category falls back to 00000001, and CarNO joins the plates with commas.
    EXPECT_EQ(text(u"SELECT C_NameShort || '|' || C_Type || '|' || CarNO || '|' || U_Name FROM CustomerBasic "
                   "WHERE C_ID = 'K1'"_s),
              u"zsqx|00000001|粤B12345,粤B67890|admin"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s).toDouble(), 150.5);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT Customer_Qcje FROM CustomerBasic WHERE C_ID = 'K1'"_s).toDouble(), 150.5);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT C_Jf FROM CustomerBasic WHERE C_ID = 'K1'"_s).toDouble(), 30);
    EXPECT_EQ(text(u"SELECT sm || '|' || CAST(Dj_zt AS TEXT) || '|' || CAST(KhHyZt AS TEXT) FROM PJ_CK "
                   "WHERE C_id = 'K1'"_s),
              u"期初建账|3|0"_s);
    // What is still open on the bill, due minus paid minus discounted, has to equal the customer's
    // balance.
    EXPECT_DOUBLE_EQ(scalar(u"SELECT YS_je - SS_je - YH_je FROM PJ_CK WHERE C_id = 'K1'"_s).toDouble(), 150.5);
    EXPECT_TRUE(text(u"SELECT id FROM PJ_CK WHERE C_id = 'K1'"_s).startsWith(u"QC"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_CarBasic WHERE C_ID = 'K1'"_s), 2);
    EXPECT_EQ(booksViolations(), QStringList());

    // A prepayment (negative) is an opening bill too; no opening balance writes no bill.
    saved(customer({{u"C_ID"_s, u"K2"_s}, {u"C_Name"_s, u"李四"_s}, {u"Customer_Qcje"_s, -20}}), 0);
    saved(customer({{u"C_ID"_s, u"K3"_s}, {u"C_Name"_s, u"王五"_s}}), 0);
    // This packet carried C_Money 0 and an opening balance of -20, so the stored balance comes
    // from the opening balance and not from the C_Money sent.
    EXPECT_DOUBLE_EQ(scalar(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K2'"_s).toDouble(), -20);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PJ_CK WHERE C_id = 'K3'"_s), 0);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(Customers, aChangeKeepsBalanceOpeningAndPointsAndTheWorkshopsVehicleData)
{
    saved(customer({{u"Customer_Qcje"_s, 80}, {u"c_jf"_s, 12}}), 0, vehicles({{u"粤B12345"_s, u"丰田"_s}}));
    execDirect(u"UPDATE CustomerBasic SET C_Money = 95 WHERE C_ID = 'K1'"_s); // as a later sale would
    // The bill moves to 95 along with the balance, so that the two still agree when the books are
    // checked at the end.
    execDirect(u"UPDATE PJ_CK SET YS_je = 95 WHERE C_id = 'K1'"_s);
    // c_lcs is not in the vehicle packet, so it can only survive the next save if the existing row
    // is updated and not replaced.
    execDirect(u"UPDATE C_CarBasic SET c_lcs = 42000 WHERE C_ID = 'K1'"_s);
    // A stale packet: the editor's disabled fields still carry what it loaded.
    saved(customer({{u"C_Name"_s, u"张三快修"_s},
                    {u"C_Money"_s, 1},
                    {u"Customer_Qcje"_s, 1},
                    {u"c_jf"_s, 999},
                    {u"mrsj"_s, 2}}),
          1, vehicles({{u"粤B12345"_s, u"丰田卡罗拉"_s}, {u"粤C1"_s, u""_s}}));
    // The short name was sent empty and is derived again from the new name, zsqx becoming zskx,
    // while the price level takes the 2 that was sent.
    EXPECT_EQ(text(u"SELECT C_Name || '|' || C_NameShort || '|' || CAST(mrsj AS TEXT) FROM CustomerBasic "
                   "WHERE C_ID = 'K1'"_s),
              u"张三快修|zskx|2"_s);
    // Balance, opening balance and points keep their stored 95, 80 and 12; the 1, 1 and 999 in the
    // packet are ignored.
    EXPECT_DOUBLE_EQ(scalar(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s).toDouble(), 95);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT Customer_Qcje FROM CustomerBasic WHERE C_ID = 'K1'"_s).toDouble(), 80);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT C_Jf FROM CustomerBasic WHERE C_ID = 'K1'"_s).toDouble(), 12);
    EXPECT_EQ(text(u"SELECT CarType FROM C_CarBasic WHERE C_CarNO = '粤B12345'"_s), u"丰田卡罗拉"_s);
    EXPECT_EQ(count(u"SELECT c_lcs FROM C_CarBasic WHERE C_CarNO = '粤B12345'"_s), 42000);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_CarBasic WHERE C_ID = 'K1'"_s), 2);
    // Still the one bill from the first save: a change books no second opening bill.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PJ_CK"_s), 1);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(Customers, refusedSavesStoreNothing)
{
    saved(customer(), 0, vehicles({{u"粤B12345"_s, u""_s}}));
    execDirect(u"INSERT INTO Customer_Type (Father_Num, Child_Num, NoteName, Folder, FileType) "
               "VALUES ('00000001', '00000002', '维修厂', 0, 0)"_s);
    execDirect(u"INSERT INTO Member (M_ID, M_Name, C_id) VALUES ('H1', '会员', '')"_s);
    // The card is bound on the customer's side only, as the Member row has an empty C_id. The case
    // of a card held by another customer must be refused on this link alone.
    execDirect(u"UPDATE CustomerBasic SET M_ID = 'H1' WHERE C_ID = 'K1'"_s);
    struct Case
    {
        const char *what;
        QJsonObject customer;
        QJsonObject cars;
        int zt;
        QString message;
    };
    // Two of the refused additions carry an opening balance of 10, so a save that stopped halfway
    // would leave a bill for the count below to find. A code of blanks counts as empty. The last
    // two cases are changes (zt 1), the others additions.
    const Case cases[] = {
        {"taken code", customer({{u"Customer_Qcje"_s, 10}}), vehicles({}), 0, u"客户编号“K1”已经存在"_s},
        {"empty code", customer({{u"C_ID"_s, u"  "_s}}), vehicles({}), 0, u"客户编号不能为空"_s},
        {"empty name", customer({{u"C_ID"_s, u"K2"_s}, {u"C_Name"_s, u""_s}}), vehicles({}), 0, u"客户名称不能为空"_s},
        {"unknown category code", customer({{u"C_ID"_s, u"K2"_s}, {u"C_Type"_s, u"00000099"_s}}), vehicles({}), 0,
         u"客户类型不存在：00000099"_s},
        {"unknown category name", customer({{u"C_ID"_s, u"K2"_s}, {u"C_TypeName"_s, u"没有的类型"_s}}), vehicles({}), 0,
         u"客户类型“没有的类型”不存在"_s},
        {"plate of another customer", customer({{u"C_ID"_s, u"K2"_s}, {u"Customer_Qcje"_s, 10}}),
         vehicles({{u"粤B12345"_s, u""_s}}), 0, u"车牌号码“粤B12345”已经登记在客户“K1”名下"_s},
        {"a plate twice", customer({{u"C_ID"_s, u"K2"_s}}), vehicles({{u"粤A1"_s, u""_s}, {u"粤A1"_s, u""_s}}), 0,
         u"车牌号码“粤A1”重复"_s},
        {"unknown card", customer({{u"C_ID"_s, u"K2"_s}, {u"M_Id"_s, u"H9"_s}}), vehicles({}), 0,
         u"会员卡号“H9”不存在"_s},
        {"card of another customer", customer({{u"C_ID"_s, u"K2"_s}, {u"M_Id"_s, u"H1"_s}}), vehicles({}), 0,
         u"会员卡号“H1”已经绑定了客户“K1”"_s},
        {"change of an unknown customer", customer({{u"C_ID"_s, u"K9"_s}}), vehicles({}), 1, u"客户“K9”不存在"_s},
        {"price level out of range", customer({{u"mrsj"_s, 5}}), vehicles({}), 1, u"默认售价不正确：5"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        refused(u"Update_Khxx"_s, {c.customer, c.cars, c.zt}, c.message);
    }
    // Only the first save remains: one customer, one vehicle, no bill, and the original name.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CustomerBasic"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_CarBasic"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PJ_CK"_s), 0);
    EXPECT_EQ(text(u"SELECT C_Name FROM CustomerBasic"_s), u"张三汽修"_s);
}

TEST_F(Customers, theImportNamesTheCategoryByName)
{
    execDirect(u"INSERT INTO Customer_Type (Father_Num, Child_Num, NoteName, Folder, FileType) "
               "VALUES ('00000001', '00000002', '维修厂', 0, 0)"_s);
    // C_Type stays empty here, so the name alone has to lead to code 00000002. NoteName is a field
    // the defaults lack, and it must not upset the save.
    saved(customer({{u"C_TypeName"_s, u"维修厂"_s}, {u"NoteName"_s, u"维修厂"_s}}), 0);
    EXPECT_EQ(text(u"SELECT C_Type FROM CustomerBasic WHERE C_ID = 'K1'"_s), u"00000002"_s);
}

TEST_F(Customers, eachWriteNeedsItsScreensRight)
{
    saved(customer(), 0);
    // `position` is the single right the clerk lacks, counted from 1. Adding and moving need 13,
    // changing and renumbering 28, deleting 29.
    struct Case
    {
        const char *what;
        int position;
        QString method;
        QJsonArray params;
    };
    const Case cases[] = {
        {"add", 13, u"Update_Khxx"_s, {customer({{u"C_ID"_s, u"K2"_s}}), vehicles({}), 0}},
        {"move", 13, u"Update_Khxx_lb"_s, {u"00000001"_s, packet({{u"C_ID"_s, u""_s}}, {{u"K1"_s}})}},
        {"change", 28, u"Update_Khxx"_s, {customer({{u"C_Name"_s, u"改名"_s}}), vehicles({}), 1}},
        {"renumber", 28, u"Update_ChangeKhid"_s, {u"K1"_s, u"K5"_s, u"clerk"_s}},
        {"delete", 29, u"Delete_KHxx"_s, {u"K1"_s}},
        {"delete several", 29, u"Delete_Khxx_Pl"_s, {packet({{u"c_id"_s, u""_s}}, {{u"K1"_s}})}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString clerk = clerkWithout(c.position);
        refused(c.method, c.params, u"您没有权限操作该功能！"_s, clerk);
        // clerkWithout inserts the same id and name every time, so both rows must go before the
        // next case creates its clerk.
        execDirect(u"DELETE FROM Users WHERE U_Name = 'clerk'"_s);
        execDirect(u"DELETE FROM UserSecret WHERE U_Name = 'clerk'"_s);
    }
    EXPECT_EQ(text(u"SELECT C_ID || '|' || C_Name FROM CustomerBasic"_s), u"K1|张三汽修"_s);
}

TEST_F(Customers, deletesRefuseCustomersWithBillsOrABalanceAndTakeTheVehicles)
{
    saved(customer({{u"C_ID"_s, u"K1"_s}}), 0, vehicles({{u"粤B1"_s, u""_s}}));
    saved(customer({{u"C_ID"_s, u"K2"_s}, {u"Customer_Qcje"_s, 10}}), 0);
    saved(customer({{u"C_ID"_s, u"K3"_s}}), 0);
    saved(customer({{u"C_ID"_s, u"K4"_s}}), 0);
    // A member card or a supplier of the same code as K3 does not keep K3; a repair order of K4 does.
    execDirect(u"INSERT INTO StockChange (id, zt, P_ID, DW_ID, KhHyZt) VALUES ('X1', 4, 'A1', 'K3', 1)"_s);
    execDirect(u"INSERT INTO StockChange (id, zt, P_ID, DW_ID, KhHyZt) VALUES ('RK1', 2, 'A1', 'K3', 0)"_s);
    // KhHyZt 0 marks K4 as a customer here, so this order alone blocks the deletion although K4
    // has no balance.
    execDirect(u"INSERT INTO Quotations (id, C_ID, KhHyZt) VALUES ('GJ1', 'K4', 0)"_s);

    refused(u"Delete_KHxx"_s, {u"K2"_s}, u"以下客户已有业务数据或欠款，不能删除：K2"_s);
    // One blocked customer stops the whole batch: K1 could be deleted but stays. The message names
    // the blocked codes in the order they were sent, K4 before K2.
    refused(u"Delete_Khxx_Pl"_s, {packet({{u"c_id"_s, u""_s}}, {{u"K1"_s}, {u"K4"_s}, {u"K2"_s}})},
            u"以下客户已有业务数据或欠款，不能删除：K4，K2"_s);
    refused(u"Delete_KHxx"_s, {u"K9"_s}, u"客户“K9”不存在"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CustomerBasic"_s), 4);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_CarBasic"_s), 1);

    accepted(u"Delete_Khxx_Pl"_s, {packet({{u"c_id"_s, u""_s}}, {{u"K1"_s}, {u"K3"_s}})});
    // Reads the first code only; together with the count of two below it shows that K2 and K4 are
    // what is left.
    EXPECT_EQ(text(u"SELECT C_ID FROM CustomerBasic ORDER BY C_ID"_s), u"K2"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CustomerBasic"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_CarBasic"_s), 0);
}

TEST_F(Customers, renumberingCarriesEveryReferenceAndLeavesMembersAlone)
{
    // The opening balance and the vehicle add references to K1 in PJ_CK and C_CarBasic, which are
    // checked separately after the renumbering.
    saved(customer({{u"Customer_Qcje"_s, 60}}), 0, vehicles({{u"粤B1"_s, u""_s}}));
    // One table that refers to customers by code, with rows to plant. A code alone does not say
    // whose it is, since a member card or a supplier may also be called K1.
    struct Reference
    {
        QString table;
        QString column;
        QString insert;           // a row naming K1 as a customer
        QString memberRow;        // a row naming a member card "K1", which must keep its code; empty for none
        QString supplierRow = {}; // a row naming a supplier "K1", which must keep its code too
    };
    // Member rows differ from customer rows by KhHyZt 1. Supplier rows have KhHyZt 0 just like
    // customers and differ only by zt 2, so telling them apart takes both columns.
    const Reference references[] = {
        {u"StockChange"_s, u"DW_ID"_s,
         u"INSERT INTO StockChange (id, zt, P_ID, DW_ID, KhHyZt) VALUES ('c', 4, 'A', 'K1', 0)"_s,
         u"INSERT INTO StockChange (id, zt, P_ID, DW_ID, KhHyZt) VALUES ('m', 4, 'A', 'K1', 1)"_s,
         u"INSERT INTO StockChange (id, zt, P_ID, DW_ID, KhHyZt) VALUES ('s', 2, 'A', 'K1', 0)"_s},
        {u"TempSheet"_s, u"Provide_id"_s,
         u"INSERT INTO TempSheet (id, Provide_id, KhHyZt, zt) VALUES ('c', 'K1', 0, 4)"_s,
         u"INSERT INTO TempSheet (id, Provide_id, KhHyZt, zt) VALUES ('m', 'K1', 1, 4)"_s,
         u"INSERT INTO TempSheet (id, Provide_id, KhHyZt, zt) VALUES ('s', 'K1', 0, 2)"_s},
        {u"Quotations"_s, u"C_ID"_s, u"INSERT INTO Quotations (id, C_ID, KhHyZt) VALUES ('c', 'K1', 0)"_s,
         u"INSERT INTO Quotations (id, C_ID, KhHyZt) VALUES ('m', 'K1', 1)"_s},
        {u"pgd"_s, u"C_ID"_s, u"INSERT INTO pgd (id, C_ID, KhHyZt) VALUES ('c', 'K1', 0)"_s,
         u"INSERT INTO pgd (id, C_ID, KhHyZt) VALUES ('m', 'K1', 1)"_s},
        {u"lld"_s, u"DW_ID"_s, u"INSERT INTO lld (id, DW_ID, KhHyZt) VALUES ('c', 'K1', 0)"_s,
         u"INSERT INTO lld (id, DW_ID, KhHyZt) VALUES ('m', 'K1', 1)"_s},
        {u"PJ_CK_Temp"_s, u"C_id"_s, u"INSERT INTO PJ_CK_Temp (id, C_id) VALUES ('c', 'K1')"_s, {}},
        {u"jfjl"_s, u"C_ID"_s, u"INSERT INTO jfjl (C_ID) VALUES ('K1')"_s, {}},
        {u"Member"_s, u"C_id"_s, u"INSERT INTO Member (M_ID, C_id) VALUES ('H1', 'K1')"_s, {}},
    };
    for (const Reference &r : references) {
        execDirect(r.insert);
        for (const QString &other : {r.memberRow, r.supplierRow}) {
            if (!other.isEmpty()) {
                execDirect(other);
            }
        }
    }
    // Occupies K2, so that renumbering to a taken code can be refused.
    saved(customer({{u"C_ID"_s, u"K2"_s}, {u"C_Name"_s, u"李四"_s}}), 0);

    refused(u"Update_ChangeKhid"_s, {u"K1"_s, u"K2"_s, u"admin"_s}, u"客户编号“K2”已经存在"_s);
    refused(u"Update_ChangeKhid"_s, {u"K9"_s, u"K7"_s, u"admin"_s}, u"客户“K9”不存在"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CustomerBasic WHERE C_ID = 'K1'"_s), 1);

    accepted(u"Update_ChangeKhid"_s, {u"K1"_s, u"K8"_s, u"admin"_s});
    for (const Reference &r : references) {
        SCOPED_TRACE(r.table.toStdString());
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1 WHERE %2 = 'K8'"_s.arg(r.table, r.column)), 1);
        // The rows that must keep K1 are the planted member and supplier rows: two in StockChange
        // and TempSheet, one in Quotations, pgd and lld, none in the rest.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1 WHERE %2 = 'K1'"_s.arg(r.table, r.column)),
                  int(!r.memberRow.isEmpty()) + int(!r.supplierRow.isEmpty()));
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PJ_CK WHERE C_id = 'K8'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_CarBasic WHERE C_ID = 'K8'"_s), 1);
    // One row for both codes together means that the customer was renamed and not copied.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CustomerBasic WHERE C_ID IN ('K1', 'K8')"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM UseLog WHERE Content = '更换客户编号：K1 → K8'"_s), 1);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(Customers, customersMoveToAnExistingCategory)
{
    saved(customer({{u"C_ID"_s, u"K1"_s}}), 0);
    saved(customer({{u"C_ID"_s, u"K2"_s}}), 0);
    execDirect(u"INSERT INTO Customer_Type (Father_Num, Child_Num, NoteName, Folder, FileType) "
               "VALUES ('00000001', '00000002', '维修厂', 0, 0)"_s);
    const QJsonObject both = packet({{u"C_ID"_s, u""_s}}, {{u"K1"_s}, {u"K2"_s}});
    refused(u"Update_Khxx_lb"_s, {u"00000077"_s, both}, u"客户类型不存在：00000077"_s);
    // K1 is valid, but the unknown K9 fails the whole request, so the count below must still be
    // zero.
    refused(u"Update_Khxx_lb"_s, {u"00000002"_s, packet({{u"C_ID"_s, u""_s}}, {{u"K1"_s}, {u"K9"_s}})},
            u"客户“K9”不存在"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CustomerBasic WHERE C_Type = '00000002'"_s), 0);
    accepted(u"Update_Khxx_lb"_s, {u"00000002"_s, both});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CustomerBasic WHERE C_Type = '00000002'"_s), 2);
}

TEST_F(Customers, newCodesFollowTheLargestNumericCode)
{
    // With no customers yet, numbering starts at 00001.
    Reply r = run(u"Get_AutoKhid"_s, {u""_s});
    ASSERT_EQ(r.code(), 0);
    EXPECT_EQ(r.text(1), u"00001"_s);
    saved(customer({{u"C_ID"_s, u"00009"_s}}), 0);
    // A code that is not a number plays no part: the largest numeric code is 00009, and the next
    // one keeps the five-digit width as 00010.
    saved(customer({{u"C_ID"_s, u"ABC"_s}}), 0);
    r = run(u"Get_AutoKhid"_s, {u""_s});
    EXPECT_EQ(r.text(1), u"00010"_s);
}

TEST_F(Customers, vehiclePicturesAreStoredInOrderAndCleared)
{
    // A picture travels as its type, a comma and Base64. The twelve bytes encode to sixteen
    // characters without padding, which is why "AA" can be appended below to make a second,
    // different picture.
    const QString png = u"png,"_s + QString::fromLatin1(QByteArray("\x89PNG picture").toBase64());
    // Picture methods take no account set or message parameter, so they go through call() and not
    // run().
    auto save = [&](const QString &image, int index) { return call(u"SaveCarIamge"_s, {image, u"粤B12345"_s, index}); };
    EXPECT_EQ(save(png, 0).code(), 0);
    EXPECT_EQ(save(png + u"AA"_s, 1).code(), 0);
    // Pictures 0 and 1 exist, so 2 is the next free index and 3 would leave a hole.
    EXPECT_EQ(save(png, 3).code(), -1) << "a gap in the numbers";
    // Index 2 would be accepted, so only the broken Base64 can cause this refusal.
    EXPECT_EQ(save(u"png,%%%"_s, 2).code(), -1) << "not Base64";
    // Here code() is the number of pictures and not a status, so 2 means two stored pictures, and
    // the 0 after clearing means none.
    EXPECT_EQ(call(u"LoadCarImageCount"_s, {u"粤B12345"_s}).code(), 2);
    Reply r = call(u"LoadCarImage"_s, {u"粤B12345"_s, u""_s, 1});
    EXPECT_EQ(r.code(), 0);
    EXPECT_EQ(r.text(0), png + u"AA"_s);
    // An index already in use overwrites that picture instead of adding one.
    EXPECT_EQ(save(png, 1).code(), 0) << "replaces picture 1";
    EXPECT_EQ(call(u"LoadCarImage"_s, {u"粤B12345"_s, u""_s, 1}).text(0), png);
    EXPECT_EQ(call(u"ClearCarIamge"_s, {u"粤B12345"_s}).code(), 0);
    EXPECT_EQ(call(u"LoadCarImageCount"_s, {u"粤B12345"_s}).code(), 0);
    EXPECT_EQ(call(u"LoadCarImage"_s, {u"粤B12345"_s, u""_s, 0}).code(), -1);
}

// Storing and clearing pictures needs a right of an editor that keeps them: a clerk who may change
// customers may, one with neither the customer nor the member editor's rights may not.
TEST_F(Customers, vehiclePicturesNeedAnEditorsRight)
{
    const QString png = u"png,"_s + QString::fromLatin1(QByteArray("\x89PNG picture").toBase64());
    // Lacks only right 13, for adding customers, and still holds 28, for changing them, which is
    // enough to store a picture.
    const QString changer = clerkWithout(13);
    EXPECT_EQ(call(u"SaveCarIamge"_s, {png, u"粤B12345"_s, 0}, changer).code(), 0);
    // Builds 40 positions with zeros at 13 and 28: twelve ones, a zero, fourteen ones, a zero,
    // twelve ones. The clerk does not log in again, so the open session must already follow the
    // new rights.
    execDirect(u"UPDATE Users SET U_Setup = ? WHERE U_Name = 'clerk'"_s,
               {QString(12, u'1') + u'0' + QString(14, u'1') + u'0' + QString(12, u'1')});
    for (const Reply &r : {call(u"SaveCarIamge"_s, {png, u"粤B12345"_s, 1}, changer),
                           call(u"ClearCarIamge"_s, {u"粤B12345"_s}, changer)}) {
        EXPECT_EQ(r.code(), -1);
    }
    // Picture 0 from the allowed save is still the only one: the refused save added nothing and
    // the refused clear removed nothing. Reading the count works without either right.
    EXPECT_EQ(call(u"LoadCarImageCount"_s, {u"粤B12345"_s}, changer).code(), 1);
}

} // namespace
