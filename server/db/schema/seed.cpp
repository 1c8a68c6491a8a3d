// The rows a new account set starts with, beyond the rows every migrated set has (the settings
// rows and category roots come with the migrations): the admin operator with its password hash,
// the head office "01", a warehouse the admin may use, the cash payment method and the short
// lists the screens would otherwise ask for on first use.
#include "seed.h"

#include "insert_row.h"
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
    // Full rights at each group's present length: 30, 24, 35, 26, 15, 10, 9, 11 and 17 positions on
    // the desktop, 15, 8, 8 and 14 on the mobile client.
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
                  {u"U_Wx"_s, allRights(26)},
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

void seedStarterLists(SqlRunner &tx)
{
    insertRow(tx, u"Settlement"_s, {{u"Settlement"_s, u"现金"_s}, {u"S_Money"_s, 0}, {u"jhqk"_s, 0}, {u"xsqk"_s, 0}});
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
    if (tx.scalar(u"SELECT count(*) FROM Users"_s).toInt() != 0) {
        throw DbError(u"账套已有数据，不能再次初始化"_s);
    }
    seedOperators(tx, options);
    seedStarterLists(tx);
    if (options.demo) {
        seedDemoData(tx);
    }
}

} // namespace db
