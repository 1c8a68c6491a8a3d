// A small demo shop: categories, parts with brands, units and prices, customers with their
// vehicles, suppliers, staff, member types and members, service items and the short lists of the
// settings screens. Its stock and money come from bills posted afterwards (demo_bills.h).
#include "seed_demo.h"

#include "insert_row.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

using schema::insertRow;

// The same id that seedOperators gives the Chain row, so customers, members and the courier entry
// written here belong to a head office that exists.
const QString headOffice = u"01"_s;
// As wide as the codes the server proposes for new staff, customers and suppliers, so that the
// next proposed code sorts after the demo's.
constexpr int codeDigits = 5;

// Children of the root "00000001". A category's code is its identity as "%.8d", so each row
// takes its code from the identity the insert made.
void insertCategories(SqlRunner &tx, const QString &table, const QStringList &names)
{
    // The order of the names decides their codes. With the root as identity 1, the first name gets
    // identity 2 and code "00000002", the second "00000003", and insertParts and the customer and
    // supplier rows write those codes as literals. Append new names at the end, or the literals
    // point at other categories.
    for (const QString &name : names) {
        // A table name cannot be a bound parameter, so it goes in through arg() while the category
        // name is bound. Child_Num starts empty because the code depends on an identity that
        // exists only once the row is in.
        QSqlQuery inserted = tx.exec(
            u"INSERT INTO %1 (Father_Num, Child_Num, NoteName) VALUES ('00000001', '', ?) RETURNING ID"_s.arg(table),
            {name});
        // Without the returned identity the row would keep an empty Child_Num, so seeding stops
        // here and the exception leaves the rest to the caller's transaction.
        if (!inserted.next()) {
            throw DbError(u"新类别没有返回编号"_s);
        }
        const int id = inserted.value(0).toInt();
        // The identity is padded with zeros to eight digits, so 5 becomes "00000005".
        tx.exec(u"UPDATE %1 SET Child_Num = ? WHERE ID = ?"_s.arg(table), {u"%1"_s.arg(id, 8, 10, QChar(u'0')), id});
    }
}

// Works only for tables whose value column has the same name as the table, since the name is used
// for both. Lists with another column name, such as Hyyy_Yynr with its column Yynr, or with
// further columns, such as wxlb, call insertRow directly.
void insertList(SqlRunner &tx, const QString &table, const QStringList &values)
{
    for (const QString &value : values) {
        insertRow(tx, table, {{table, value}});
    }
}

// Adds to the lists seedStarterLists has already filled. The part, vehicle and member rows written
// later hold these texts themselves rather than an id, so a value renamed here must be renamed
// there too.
void insertPickLists(SqlRunner &tx)
{
    insertList(tx, u"P_Brand"_s, {u"博世"_s, u"曼牌"_s, u"美孚"_s, u"壳牌"_s, u"NGK"_s});
    // Only the two units the starter list lacks: 个, 件 and 套 are already in the table, and the demo
    // parts use 个, 套, 瓶 and 条.
    insertList(tx, u"P_Unit"_s, {u"瓶"_s, u"条"_s});
    insertList(tx, u"P_Clpp"_s, {u"大众"_s, u"丰田"_s, u"本田"_s});
    insertList(tx, u"P_Sycx"_s, {u"朗逸"_s, u"卡罗拉"_s, u"雅阁"_s});
    insertList(tx, u"P_Type"_s, {u"4L"_s, u"标准型"_s});
    insertList(tx, u"Car_Ys"_s, {u"白色"_s, u"黑色"_s, u"银色"_s});
    // Shelf places; each demo part names one of these three in its own hjwz column.
    insertList(tx, u"hjwz"_s, {u"A-01"_s, u"A-02"_s, u"B-01"_s});
    insertList(tx, u"gzms"_s, {u"发动机异响"_s, u"刹车异响"_s, u"空调不制冷"_s});
    for (const QString &content : {u"保养"_s, u"洗车"_s, u"维修"_s}) {
        insertRow(tx, u"Hyyy_Yynr"_s, {{u"Yynr"_s, content}});
    }
    // Both rows carry mr 0 because the starter category 常规保养 already has mr 1, which leaves one
    // row marked.
    for (const QString &category : {u"快修"_s, u"事故维修"_s}) {
        insertRow(tx, u"wxlb"_s, {{u"wxlb"_s, category}, {u"mr"_s, 0}});
    }
    // Cash is already there from seedStarterLists, so only the other two methods are added.
    for (const QString &method : {u"银行卡"_s, u"微信支付"_s}) {
        insertRow(tx, u"Settlement"_s, {{u"Settlement"_s, method}});
    }
}

void insertStaff(SqlRunner &tx)
{
    const std::pair<QString, QString> staff[] = {
        {u"王建国"_s, u"维修部"_s},
        {u"刘晓燕"_s, u"前台"_s},
        {u"陈刚"_s, u"销售部"_s},
    };
    // Numbers the staff in list order; padded to codeDigits, 1 becomes "00001" and the third
    // person gets "00003".
    int number = 1;
    for (const auto &[name, section] : staff) {
        // The increment inside the initializer runs once per person. Chain_Name repeats the name
        // seedOperators gives the head office, so the two texts have to stay equal.
        insertRow(tx, u"PersonnelBasic"_s,
                  {{u"Personnel_id"_s, u"%1"_s.arg(number++, codeDigits, 10, QChar(u'0'))},
                   {u"Personnel_Name"_s, name},
                   {u"Personnel_Section"_s, section},
                   {u"Chain_Name"_s, u"总店"_s}});
    }
}

// One row of the parts table below. The category is the Child_Num of a Part_Class row, while unit,
// brand and shelf are the texts of the pick lists.
struct DemoPart
{
    QString code, name, category, unit, brand, type, shelf, barcode;
    double purchase, trade, retail, member;
};

// Needs the categories in place with the codes noted below, which holds when insertCategories ran
// on a Part_Class table that had only its root.
void insertParts(SqlRunner &tx)
{
    // Categories 00000002 发动机配件, 00000003 制动系统, 00000004 滤清器, 00000005 润滑油.
    const DemoPart parts[] = {
        {u"00001"_s, u"机油滤清器"_s, u"00000004"_s, u"个"_s, u"曼牌"_s, u"W712/75"_s, u"A-01"_s, u"6901234500017"_s,
         18, 28, 35, 30},
        {u"00002"_s, u"空气滤清器"_s, u"00000004"_s, u"个"_s, u"曼牌"_s, u"C2029"_s, u"A-01"_s, u"6901234500024"_s, 22,
         36, 45, 40},
        {u"00003"_s, u"前刹车片"_s, u"00000003"_s, u"套"_s, u"博世"_s, u"0986AB1234"_s, u"A-02"_s, u"6901234500031"_s,
         120, 210, 260, 230},
        {u"00004"_s, u"全合成机油 5W-30"_s, u"00000005"_s, u"瓶"_s, u"美孚"_s, u"4L"_s, u"B-01"_s, u"6901234500048"_s,
         210, 330, 398, 360},
        {u"00005"_s, u"火花塞"_s, u"00000002"_s, u"个"_s, u"NGK"_s, u"标准型"_s, u"A-02"_s, u"6901234500055"_s, 25, 40,
         48, 42},
        {u"00006"_s, u"正时皮带"_s, u"00000002"_s, u"条"_s, u"博世"_s, u"标准型"_s, u"A-02"_s, u"6901234500062"_s, 160,
         260, 320, 290},
    };
    // The purchase price fills three columns: part 00001 stores 18 as P_PurchasePrice1,
    // P_MinimumPrice and Lately_PurchasePrice, then 28 as trade, 35 as retail and 30 as member
    // price. Columns that don't vary between the demo parts, such as the stock limits 100 and 5,
    // are written as constants.
    for (const DemoPart &p : parts) {
        insertRow(tx, u"PartBasic"_s,
                  {{u"P_ID"_s, p.code},
                   {u"P_Name"_s, p.name},
                   {u"P_Unit"_s, p.unit},
                   {u"P_Type"_s, p.type},
                   {u"P_Specifications"_s, p.category},
                   {u"P_Brand"_s, p.brand},
                   {u"P_Address"_s, u"中国"_s},
                   {u"P_Costing"_s, u"加权平均法"_s},
                   {u"P_Tm"_s, p.barcode},
                   {u"P_PurchasePrice1"_s, p.purchase},
                   {u"P_TradePrice1"_s, p.trade},
                   {u"P_RetailPrice"_s, p.retail},
                   {u"P_MinimumPrice"_s, p.purchase},
                   {u"P_Member_Price"_s, p.member},
                   {u"P_StockUp"_s, 100},
                   {u"P_StockDown"_s, 5},
                   {u"Lately_PurchasePrice"_s, p.purchase},
                   {u"hjwz"_s, p.shelf},
                   {u"P_Useful_Life_bz"_s, u"无"_s},
                   {u"Unit_Connec"_s, 1}});
    }
}

// The category is a Child_Num of Customer_Type. One entry sets isDefault, and it becomes mr 1 in
// the table.
struct DemoCustomer
{
    QString code, name, shortCode, category, linkman, tel, address;
    bool isDefault;
};

// A vehicle belongs either to a customer or to a member: one of the two codes is filled and the
// other is a null string.
struct DemoVehicle
{
    QString plate, customer, member, model, colour, vin;
};

// The customer codes are used again by insertVehicles, which gives 00002 and 00003 a car each, so
// a changed code must be changed there as well.
void insertCustomersAndSuppliers(SqlRunner &tx)
{
    // Customer categories 00000002 个人客户, 00000003 单位客户.
    const DemoCustomer customers[] = {
        {u"00001"_s, u"散客"_s, u"sk"_s, u"00000002"_s, QString(), QString(), QString(), true},
        {u"00002"_s, u"张伟"_s, u"zw"_s, u"00000002"_s, u"张伟"_s, u"13800138001"_s, u"北京市朝阳区建国路88号"_s,
         false},
        {u"00003"_s, u"北京顺达物流有限公司"_s, u"bjsdwlyxgs"_s, u"00000003"_s, u"孙经理"_s, u"13910010002"_s,
         u"北京市大兴区物流园3号"_s, false},
    };
    // The walk-in customer 散客 gets mr 1 and the other two get 0. It also has no contact, telephone
    // or address, which are passed as null strings.
    for (const DemoCustomer &c : customers) {
        insertRow(tx, u"CustomerBasic"_s,
                  {{u"C_ID"_s, c.code},
                   {u"C_Name"_s, c.name},
                   {u"C_NameShort"_s, c.shortCode},
                   {u"C_Type"_s, c.category},
                   {u"C_Linkman"_s, c.linkman},
                   {u"C_Tel"_s, c.tel},
                   {u"C_Address"_s, c.address},
                   {u"mr"_s, c.isDefault ? 1 : 0},
                   {u"U_Name"_s, u"admin"_s},
                   {u"Chain_ID"_s, headOffice}});
    }
    const std::pair<QString, QString> suppliers[] = {
        {u"00001"_s, u"北京博远汽配有限公司"_s},
        {u"00002"_s, u"天津众诚润滑油经销部"_s},
    };
    // Both suppliers take category 00000002, the first and only child that seedDemoData adds under
    // the root of Provide_Type.
    for (const auto &[code, name] : suppliers) {
        // The telephone is built from the code, so supplier 00001 gets "010-66800001". The code
        // also picks the marked supplier: 00001 has mr 1, the other 0.
        insertRow(tx, u"ProvideBasic"_s,
                  {{u"Provide_id"_s, code},
                   {u"Provide_Name"_s, name},
                   {u"Provide_Linkman"_s, u"业务部"_s},
                   {u"Provide_Tel"_s, u"010-668%1"_s.arg(code)},
                   {u"P_Type"_s, u"00000002"_s},
                   {u"mr"_s, code == u"00001"_s ? 1 : 0},
                   {u"u_name"_s, u"admin"_s}});
    }
}

// Adds two types beside 普通会员, which seedStarterLists has inserted and which the second member
// below uses.
void insertMembers(SqlRunner &tx)
{
    const std::tuple<QString, double, double> types[] = {
        {u"金卡会员"_s, 0.9, 0.95},
        {u"钻石会员"_s, 0.85, 0.9},
    };
    // Each rate goes to two columns: for 金卡会员 0.9 is stored as dzl and Mr_cpDzl, and 0.95 as
    // Dzl_Wx and Mr_Dzl. The starter type has 1 in all four.
    for (const auto &[name, partsRate, labourRate] : types) {
        insertRow(tx, u"Member_Type"_s,
                  {{u"M_T_Name"_s, name},
                   {u"dzl"_s, partsRate},
                   {u"Dzl_Wx"_s, labourRate},
                   {u"Mr_cpDzl"_s, partsRate},
                   {u"Mr_Dzl"_s, labourRate},
                   {u"Usehydj"_s, 1}});
    }
    // The local date of the machine that seeds, as text, so the members look newly joined whenever
    // the demo is created.
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    // Card number and plate are a pair that insertVehicles repeats from the other side: 80001 has
    // 京C24680 here, and that vehicle names 80001 as its member. Change both places together.
    const std::tuple<QString, QString, QString, QString, QString, QString> members[] = {
        {u"80001"_s, u"赵敏"_s, u"zm"_s, u"金卡会员"_s, u"13700137001"_s, u"京C24680"_s},
        {u"80002"_s, u"李娜"_s, u"ln"_s, u"普通会员"_s, u"13600136002"_s, u"京D13579"_s},
    };
    for (const auto &[card, name, shortCode, type, tel, plate] : members) {
        insertRow(tx, u"Member"_s,
                  {{u"M_ID"_s, card},
                   {u"M_Name"_s, name},
                   {u"M_NameShort"_s, shortCode},
                   {u"M_Type"_s, type},
                   {u"M_Tel"_s, tel},
                   {u"M_Sex"_s, u"女"_s},
                   {u"Add_RQ"_s, today},
                   {u"M_CarNo"_s, plate},
                   {u"Chain_ID"_s, headOffice}});
    }
}

// The customer and member codes are those written by insertCustomersAndSuppliers and
// insertMembers. The first two vehicles belong to customers, the last two to members.
void insertVehicles(SqlRunner &tx)
{
    const DemoVehicle vehicles[] = {
        {u"京A12345"_s, u"00002"_s, QString(), u"大众 朗逸"_s, u"白色"_s, u"LSVAA4180E2123456"_s},
        {u"京B67890"_s, u"00003"_s, QString(), u"丰田 卡罗拉"_s, u"银色"_s, u"LTVBG864X80234567"_s},
        {u"京C24680"_s, QString(), u"80001"_s, u"本田 雅阁"_s, u"黑色"_s, u"LHGCR2650E8345678"_s},
        {u"京D13579"_s, QString(), u"80002"_s, u"大众 朗逸"_s, u"白色"_s, u"LSVAA4183F2456789"_s},
    };
    for (const DemoVehicle &v : vehicles) {
        // M_CarNo in the member's row is a second copy of the plate stored here. The mileage is
        // passed as text and is the same for each vehicle.
        insertRow(tx, u"C_CarBasic"_s,
                  {{u"C_CarNO"_s, v.plate},
                   {u"C_ID"_s, v.customer},
                   {u"M_ID"_s, v.member},
                   {u"CarType"_s, v.model},
                   {u"Car_Ys"_s, v.colour},
                   {u"ShelfNO"_s, v.vin},
                   {u"Mileage"_s, u"35000"_s}});
    }
}

void insertServiceItems(SqlRunner &tx)
{
    // MrORWx: 0 both workshops, 1 repair only, 2 car care only.
    const std::tuple<QString, QString, QString, double, int> items[] = {
        {u"00001"_s, u"更换机油机滤"_s, u"ghjyjl"_s, 80, 0},  {u"00002"_s, u"四轮定位"_s, u"sldw"_s, 150, 1},
        {u"00003"_s, u"更换前刹车片"_s, u"ghqscp"_s, 100, 1}, {u"00004"_s, u"精致洗车"_s, u"jzxc"_s, 40, 2},
        {u"00005"_s, u"全车打蜡"_s, u"qcdl"_s, 120, 2},
    };
    // R_FetchMoney is a tenth of the price, so the oil change at 80 gets 8 and the wheel alignment
    // at 150 gets 15. The price is a double, so the division drops no fraction.
    for (const auto &[code, name, shortCode, price, kind] : items) {
        insertRow(tx, u"RepairBasic"_s,
                  {{u"R_ID"_s, code},
                   {u"R_Name"_s, name},
                   {u"R_NameShort"_s, shortCode},
                   {u"Man_Haur"_s, 1},
                   {u"R_Expense"_s, price},
                   {u"R_FetchMoney"_s, price / 10},
                   {u"MrORWx"_s, kind}});
    }
}

void insertFinanceLists(SqlRunner &tx)
{
    const std::pair<QString, QString> categories[] = {
        {u"房租"_s, u"费用"_s},
        {u"水电费"_s, u"费用"_s},
        {u"废品收入"_s, u"收入"_s},
    };
    // The kind is stored as text, 费用 for an expense and 收入 for an income.
    for (const auto &[name, kind] : categories) {
        insertRow(tx, u"Fy_Sr"_s, {{u"mc"_s, name}, {u"zt"_s, kind}});
    }
    // The amounts stand twice, as the numbers 500 and 50 and inside the text of bz, so a changed
    // offer needs both edited.
    insertRow(tx, u"hyczyh"_s,
              {{u"mc"_s, u"充500送50"_s}, {u"czje"_s, 500}, {u"yhje"_s, 50}, {u"bz"_s, u"储值[500]元，赠送[50]元"_s}});
    insertRow(tx, u"Kdxx"_s,
              {{u"Kdxx_Mc"_s, u"顺丰速运"_s},
               {u"Kdxx_Mcjm"_s, u"sfsy"_s},
               {u"Kdxx_Lxdh"_s, u"95338"_s},
               {u"Chain_ID"_s, headOffice},
               {u"Kdxx_Dj"_s, 12}});
}

// The demo's one archive region: the fake archive that scripts/run starts on this machine. A real
// installation enters its region's endpoints instead (README, "The maintenance-record archive").
void insertArchiveRegion(SqlRunner &tx)
{
    // The three endpoints share this loopback origin and differ only in their path, so a fake
    // archive on another port needs one change here.
    const QString origin = u"https://127.0.0.1:7892"_s;
    insertRow(tx, u"Qcdzda_Query"_s,
              {{u"Address"_s, u"演示地区"_s},
               {u"lcipproaccountcompany"_s, origin + u"/account"_s},
               {u"lcipprogetaccesstoken"_s, origin + u"/token"_s},
               {u"lcipprocarfixrecordadd"_s, origin + u"/record"_s}});
}

} // namespace

// Expects the starter rows of seedAccountSet, the category roots, and no other category rows. It
// is not repeatable: a second run would insert the categories again under new identities.
void seedDemoData(SqlRunner &tx)
{
    // Four children after root 1 take the codes 00000002 to 00000005, in the order insertParts
    // counts on.
    insertCategories(tx, u"Part_Class"_s, {u"发动机配件"_s, u"制动系统"_s, u"滤清器"_s, u"润滑油"_s});
    insertCategories(tx, u"Customer_Type"_s, {u"个人客户"_s, u"单位客户"_s});
    insertCategories(tx, u"Provide_Type"_s, {u"配件供应商"_s});
    insertPickLists(tx);
    insertStaff(tx);
    insertParts(tx);
    insertCustomersAndSuppliers(tx);
    insertMembers(tx);
    insertVehicles(tx);
    insertServiceItems(tx);
    insertFinanceLists(tx);
    insertArchiveRegion(tx);
}

} // namespace db
