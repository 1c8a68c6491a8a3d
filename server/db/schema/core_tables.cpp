// Operators, branches, warehouses, the operation log and the one-row settings tables: the tables
// that login and the two SQL-text methods need before anything else works.
#include "account_set_tables.h"
#include "table_helpers.h"

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

namespace {

// Rights strings hold one character per right. The groups have 9 to 35 rights today; the columns
// are wider so that a group can grow without a migration.
constexpr int rightsWidth = 65;

// A new column for rights or login flags also needs its name in protectedTables
// (protected_columns.cpp), because grantProtectedTables grants UPDATE on the columns not listed
// there.
Table users()
{
    // A position missing from a rights string reads as denied. Migration 13 pads a U_Wx of 20
    // characters with '0' to 25 and appends '1', so that right 26 is granted and 26 of the 65
    // characters are used.
    Table t = named(u"Users"_s);
    t.columns = {
        text(u"id"_s, 20),
        text(u"U_Name"_s, 20),
        // Kept for old readers and always ''; the password hash lives in UserSecret.
        text(u"U_Pass"_s, 20),
        flag(u"u_ht"_s),
        flag(u"U_Qt"_s),
        flag(u"U_Mobile"_s),
        text(u"Chain_ID"_s, 50),
        text(u"Chain_Name"_s, 100),
        text(u"Ht_Myyg"_s, 50),
        text(u"Mobile_Myyg"_s, 50),
        text(u"U_Setup"_s, rightsWidth),
        text(u"U_Purchase"_s, rightsWidth),
        text(u"U_Sale"_s, rightsWidth),
        text(u"U_Wx"_s, rightsWidth),
        text(u"U_Kc"_s, rightsWidth),
        text(u"U_Money"_s, rightsWidth),
        text(u"U_Other"_s, rightsWidth),
        text(u"U_Member"_s, rightsWidth),
        text(u"U_mr"_s, rightsWidth),
        text(u"Mobile_Xsgl"_s, rightsWidth),
        text(u"Mobile_Jhgl"_s, rightsWidth),
        text(u"Mobile_Kcgl"_s, rightsWidth),
        text(u"Mobile_Jbxx"_s, rightsWidth),
    };
    t.primaryKey = {u"id"_s};
    // UserSecret, U_Ware and the bills store the operator's name, not the id, so a name must stand
    // for one operator. Renaming an operator means carrying the new name to the tables that are
    // looked up by it.
    t.indexes = {uniqueIndex({u"U_Name"_s})};
    return t;
}

// Linked to Users by name, with the same width of 20, so that an operator name fits whole.
Table userSecret()
{
    Table t = named(u"UserSecret"_s);
    t.columns = {text(u"U_Name"_s, 20), text(u"Pass_Hash"_s, 0)};
    t.primaryKey = {u"U_Name"_s};
    // The SQL-text methods find the secret tables through accountSetTables(), so a new table that
    // holds a hash or a key needs this mark too.
    t.secret = true;
    return t;
}

Table chain()
{
    Table t = named(u"Chain"_s);
    t.columns = {
        text(u"Chain_ID"_s, 50),       text(u"Chain_Name"_s, 50), text(u"Chain_Tel"_s, 50),
        text(u"Chain_Address"_s, 250), text(u"Chain_bz"_s, 250),  flag(u"Chain_Stop"_s),
    };
    // Users keeps Chain_Name beside Chain_ID, so renaming a branch here leaves the old name there
    // until it is updated as well.
    t.primaryKey = {u"Chain_ID"_s};
    return t;
}

Table wareBasic()
{
    Table t = named(u"WareBasic"_s);
    t.columns = {identity(u"id"_s), text(u"W_Name"_s, 50)};
    // Bills and U_Ware refer to a warehouse by name, so two warehouses with one name could not be
    // told apart.
    t.indexes = {uniqueIndex({u"W_Name"_s})};
    return t;
}

Table userWarehouses()
{
    Table t = named(u"U_Ware"_s);
    t.columns = {text(u"U_Name"_s, 50), text(u"w_name"_s, 50)};
    // An operator is given a warehouse once. With U_Name leading, the key also serves the search
    // for one operator's warehouses.
    t.primaryKey = {u"U_Name"_s, u"w_name"_s};
    return t;
}

Table useLog()
{
    Table t = named(u"UseLog"_s);
    t.columns = {identity(u"id"_s), dateTime(u"Date_Time"_s), text(u"U_Name"_s, 50), memo(u"Content"_s)};
    // Not unique, as two lines may be written at the same moment; the identity column tells them
    // apart.
    t.indexes = {index({u"Date_Time"_s})};
    return t;
}

// No key holds this table to one row. protectedTables denies SQL text both insert and delete here,
// so client statements cannot change the row count.
Table sysSetup()
{
    Table t = named(u"Sys_Setup"_s);
    t.columns = {
        text(u"CarID"_s, 10),
        integer(u"Tm_lx"_s),
        money(u"jfje"_s),
        money(u"jfjf"_s),
        integer(u"Setup_Xyed"_s),
        flag(u"Setup_ygxx"_s),
        flag(u"Setup_Mrkh"_s),
        flag(u"Setup_Kcdb"_s),
        flag(u"Setup_Kcdb_Cbj"_s),
        integer(u"Setup_lc"_s),
        integer(u"Setup_byrq"_s),
        flag(u"Fkc"_s),
        money(u"PurchasePrice_TS"_s),
        flag(u"P_MinimumPrice_TS"_s),
        flag(u"CK_TS"_s),
        flag(u"spid"_s),
        flag(u"set_xscb"_s),
        flag(u"SMS_TX"_s),
        flag(u"IC"_s),
        integer(u"IC_LX"_s),
        integer(u"IC_DK"_s),
        text(u"IC_MM"_s, 100),
        memo(u"Set_Bxgs"_s),
        memo(u"jfbz_add"_s),
        memo(u"jfbz_dec"_s),
        memo(u"Setup_TempSpxx"_s),
        memo(u"Tel"_s),
        text(u"Baidu_APIKey"_s, 100),
        text(u"Baidu_SecretKey"_s, 100),
    };
    return t;
}

Table sysParameter()
{
    // SMS_Tx also exists in Sys_Setup as SMS_TX. SQL names ignore that difference in case, so a
    // query over both tables must qualify the column.
    Table t = named(u"Sys_Parameter"_s);
    t.columns = {
        flag(u"UseID"_s),
        flag(u"FuzzySelect"_s),
        flag(u"CreditCard"_s),
        flag(u"MemberClear"_s),
        integer(u"MemberBirthday_Remind"_s),
        integer(u"MemberMaturity_Remind"_s),
        integer(u"MemberReturn_Remind"_s),
        integer(u"MemberNursing_Remind"_s),
        integer(u"hf_Remind"_s),
        integer(u"by_Remind"_s),
        integer(u"Khqk_Remind"_s),
        text(u"SelectTJ"_s, 7),
        integer(u"xsw"_s),
        flag(u"SavePhoto"_s),
        flag(u"Stock"_s),
        text(u"mrhm"_s, 10),
        integer(u"ygtc"_s),
        flag(u"SMS_Tx"_s),
        flag(u"Telephone"_s),
    };
    return t;
}

Table company()
{
    // C_Image is a binary column, unlike CarImage.ImageText, which holds its picture as Base64
    // text.
    Table t = named(u"Company"_s);
    t.columns = {
        text(u"C_Name"_s, 200), text(u"C_Address"_s, 200), text(u"C_PostalCode"_s, 200), text(u"C_Fax"_s, 200),
        text(u"C_Tel"_s, 200),  text(u"C_Net"_s, 200),     blob(u"C_Image"_s),
    };
    return t;
}

Table archiveSettings()
{
    // companypassword stays empty because the password is kept in SettingsSecret; protectedTables
    // bars SQL text from updating it.
    Table t = named(u"Qcdzda"_s);
    t.columns = {
        flag(u"Qy"_s),
        text(u"Dq"_s, 50),
        text(u"companyname"_s, 200),
        text(u"companycode"_s, 100),
        text(u"companypassword"_s, 100),
    };
    return t;
}

} // namespace

// accountSetTables() starts with this list, so these tables come first in the creation order.
QList<Table> coreTables()
{
    return {users(),  userSecret(), chain(),        wareBasic(), userWarehouses(),
            useLog(), sysSetup(),   sysParameter(), company(),   archiveSettings()};
}

} // namespace db::schema
