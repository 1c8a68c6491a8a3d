// The rows every new account set starts with. The client updates the one-row settings tables
// without a WHERE clause, refuses to delete the root categories and expects the admin operator,
// the head office "01" and at least one warehouse and payment method, so these rows must exist
// exactly once from the moment the set is made.
#include "seed.h"

#include "schema/insert_row.h"
#include "seed_demo.h"

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

using schema::insertRow;

const QString adminName = u"admin"_s;
const QString headOfficeId = u"01"_s;
const QString headOfficeName = u"总店"_s;
const QString defaultWarehouse = u"总仓库"_s;

QString allRights(int positions)
{
    return QString(positions, u'1');
}

void seedOperators(SqlRunner &tx, const SeedOptions &options)
{
    insertRow(tx, u"Chain"_s, {{u"Chain_ID"_s, headOfficeId}, {u"Chain_Name"_s, headOfficeName}, {u"Chain_Stop"_s, 0}});
    insertRow(tx, u"Users"_s,
              {
                  {u"id"_s, u"01"_s},
                  {u"U_Name"_s, adminName},
                  {u"U_Pass"_s, QString()},
                  {u"u_ht"_s, 1},
                  {u"U_Qt"_s, 0},
                  {u"U_Mobile"_s, 1},
                  {u"Chain_ID"_s, headOfficeId},
                  {u"Chain_Name"_s, headOfficeName},
                  {u"Ht_Myyg"_s, QString()},
                  {u"Mobile_Myyg"_s, QString()},
                  {u"U_Setup"_s, allRights(30)},
                  {u"U_Purchase"_s, allRights(24)},
                  {u"U_Sale"_s, allRights(35)},
                  {u"U_Wx"_s, allRights(25)},
                  {u"U_Kc"_s, allRights(15)},
                  {u"U_Money"_s, allRights(10)},
                  {u"U_Other"_s, allRights(9)},
                  {u"U_Member"_s, allRights(11)},
                  {u"U_mr"_s, allRights(17)},
                  {u"Mobile_Xsgl"_s, allRights(15)},
                  {u"Mobile_Jhgl"_s, allRights(8)},
                  {u"Mobile_Kcgl"_s, allRights(8)},
                  {u"Mobile_Jbxx"_s, allRights(14)},
              });
    insertRow(tx, u"UserSecret"_s, {{u"U_Name"_s, adminName}, {u"Pass_Hash"_s, options.adminPasswordHash}});
    insertRow(tx, u"WareBasic"_s, {{u"W_Name"_s, defaultWarehouse}});
    insertRow(tx, u"U_Ware"_s, {{u"U_Name"_s, adminName}, {u"w_name"_s, defaultWarehouse}});
}

void seedCoreSettings(SqlRunner &tx)
{
    insertRow(tx, u"Sys_Setup"_s,
              {{u"CarID"_s, QString()},
               {u"Tm_lx"_s, 0},
               {u"jfje"_s, 1},
               {u"jfjf"_s, 0},
               {u"Setup_Xyed"_s, 0},
               {u"Setup_lc"_s, 0},
               {u"Setup_byrq"_s, 0}});
    insertRow(tx, u"Sys_Parameter"_s, {{u"xsw"_s, 2}, {u"SelectTJ"_s, u"1000000"_s}});
    insertRow(tx, u"Company"_s, {{u"C_Name"_s, QString()}});
    insertRow(tx, u"Qcdzda"_s, {{u"Qy"_s, 0}});
}

// The root "00000001" of each category tree; it is the first row, so its identity is 1 and the
// next category gets 2 and the code "00000002".
void seedCategoryRoots(SqlRunner &tx)
{
    const std::pair<QString, QString> roots[] = {
        {u"Part_Class"_s, u"所有配件"_s},
        {u"Customer_Type"_s, u"所有客户"_s},
        {u"Provide_Type"_s, u"所有供货商"_s},
    };
    for (const auto &[table, caption] : roots) {
        insertRow(tx, table,
                  {{u"Father_Num"_s, u"0"_s},
                   {u"Child_Num"_s, u"00000001"_s},
                   {u"NoteName"_s, caption},
                   {u"Folder"_s, 0},
                   {u"FileType"_s, 0}});
    }
}

void seedBusinessSettings(SqlRunner &tx)
{
    insertRow(tx, u"Settlement"_s, {{u"Settlement"_s, u"现金"_s}, {u"S_Money"_s, 0}, {u"jhqk"_s, 0}, {u"xsqk"_s, 0}});
    insertRow(tx, u"SMS_SYS"_s, {{u"net"_s, 0}, {u"Auto_dl"_s, 0}});
    insertRow(tx, u"WeChat"_s, {{u"WeChat_Zt"_s, 0}});
    insertRow(tx, u"Hyyy"_s, {{u"Hyyy_sjd"_s, 30}, {u"Hyyy_xzrs"_s, 0}});
    insertRow(tx, u"Member_JF"_s,
              {{u"jf_zt"_s, 0},
               {u"jf_je"_s, 1},
               {u"jf_jf"_s, 1},
               {u"jf_Double_zt"_s, 0},
               {u"jf_Double_sl"_s, 2},
               {u"jfxf"_s, 0}});
}

// Rows the screens would otherwise ask for on first use.
void seedStarterLists(SqlRunner &tx)
{
    insertRow(tx, u"Member_Type"_s,
              {{u"M_T_Name"_s, u"普通会员"_s}, {u"dzl"_s, 1}, {u"Dzl_Wx"_s, 1}, {u"Mr_cpDzl"_s, 1}, {u"Mr_Dzl"_s, 1}});
    insertRow(tx, u"wxlb"_s, {{u"wxlb"_s, u"常规保养"_s}, {u"mr"_s, 1}});
    for (const QString &unit : {u"个"_s, u"件"_s, u"套"_s}) {
        insertRow(tx, u"P_Unit"_s, {{u"P_Unit"_s, unit}});
    }
}

} // namespace

void seedAccountSet(SqlRunner &tx, const SeedOptions &options)
{
    if (options.adminPasswordHash.isEmpty()) {
        throw DbError(u"新账套缺少管理员密码"_s);
    }
    if (tx.scalar(u"select count(*) from Users"_s).toInt() != 0) {
        throw DbError(u"账套已有数据，不能再次初始化"_s);
    }
    seedOperators(tx, options);
    seedCoreSettings(tx);
    seedCategoryRoots(tx);
    seedBusinessSettings(tx);
    seedStarterLists(tx);
    if (options.demo) {
        seedDemoData(tx);
    }
}

} // namespace db
