// Members and member types, stored value, points, packages, consumption bills and their lines,
// parked consumption, would-be members and the commissions of car-care staff.
#include "account_set_tables.h"
#include "table_helpers.h"

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

namespace {

// A rate of 1 means "no discount"; a new row without a rate must not sell at 0.
Column rate(const QString &name)
{
    return withDefault(real(name), u"1"_s);
}

// The split of one payment over the ways of paying.
QList<Column> paymentSplit()
{
    // Member_Account and Member_Account_FKJL both take these six columns, so one statement can
    // treat both tables, as migration 15 does. That migration reads a row with all six at 0 as not
    // yet split.
    return {money(u"xj"_s), money(u"czk"_s), money(u"xyk"_s), money(u"djq"_s), money(u"wx"_s), money(u"zfb"_s)};
}

// M_Pass must stay declared although migration 3 moves each password to MemberSecret and blanks
// it: a new set runs that migration too, and its SELECT needs the column.
Table member()
{
    Table t = named(u"Member"_s);
    t.columns = {
        text(u"M_ID"_s, 50),
        text(u"M_U_ID"_s, 20),
        text(u"M_Name"_s, 200),
        text(u"M_NameShort"_s, 200),
        text(u"M_Type"_s, 100),
        integer(u"M_Integral"_s),
        money(u"M_Money"_s),
        money(u"M_Consume"_s),
        text(u"M_Pass"_s, 50),
        flag(u"M_State"_s),
        date(u"Add_RQ"_s),
        date(u"End_Data"_s),
        dateTime(u"End_Rq"_s),
        text(u"M_Sex"_s, 10),
        integer(u"BirState"_s),
        text(u"M_Birthday"_s, 10),
        text(u"M_Tel"_s, 50),
        text(u"M_Credentials"_s, 50),
        text(u"M_Address"_s, 250),
        text(u"M_Bz"_s, 250),
        flag(u"zdsj"_s),
        text(u"Chain_ID"_s, 50),
        text(u"OpenID"_s, 50),
        text(u"NickName"_s, 50),
        text(u"M_CarNo"_s, 50),
        money(u"Member_YS"_s),
        money(u"Member_SS"_s),
        money(u"Member_YH"_s),
        // The year of the last birthday greeting; NULL until the first one.
        nullableText(u"SrSMS_ZT"_s, 4),
        text(u"C_id"_s, 50),
    };
    t.primaryKey = {u"M_ID"_s};
    // Members may share a telephone or a plate, so a look-up by either can return several rows.
    t.indexes = {index({u"M_Tel"_s}), index({u"M_CarNo"_s}), index({u"M_U_ID"_s}), index({u"M_Type"_s})};
    return t;
}

Table memberType()
{
    Table t = named(u"Member_Type"_s);
    t.columns = {
        identity(u"id"_s),   text(u"M_T_Name"_s, 50), rate(u"dzl"_s),     rate(u"Dzl_Wx"_s),
        rate(u"Mr_cpDzl"_s), rate(u"Mr_Dzl"_s),       real(u"M_T_Jf"_s),  money(u"sx"_s),
        money(u"xx"_s),      text(u"sjbz"_s, 100),    flag(u"Usehydj"_s),
    };
    // Part_Class_Hyzk and Items_Hyzk key their rates on the type's name, not its id, so the name
    // must be unique and a rename has to reach their rows.
    t.indexes = {uniqueIndex({u"M_T_Name"_s})};
    return t;
}

// NR is 100 wide here but a memo in Member_Account_FKJL, so the same content may have to be cut
// for this table, as migration 15 does.
Table memberAccount()
{
    Table t = named(u"Member_Account"_s);
    t.columns = {
        identity(u"id"_s),
        text(u"Member_ID"_s, 50),
        dateTime(u"Date_Time"_s),
        text(u"DJ_ID"_s, 20),
        integer(u"Consumption_ZT"_s),
        money(u"YS"_s),
        money(u"SS"_s),
        money(u"YH"_s),
    };
    t.columns << paymentSplit();
    t.columns << QList<Column>{
        text(u"BZ"_s, 100),         text(u"NR"_s, 100),         text(u"U_Name"_s, 50),
        text(u"Chain_ID"_s, 50),    text(u"Chain_Name"_s, 100), integer(u"Consumption_Integral"_s),
        text(u"CpNO"_s, 50),        text(u"Temp_M_Name"_s, 20), text(u"Temp_M_Tel"_s, 50),
        text(u"Temp_M_Add"_s, 100), money(u"xscb"_s),
    };
    t.indexes = {index({u"Member_ID"_s}), index({u"DJ_ID"_s}), index({u"Date_Time"_s})};
    return t;
}

// Settlement, Account_Je, dqje and Account_Seq come from migration 10; declaring them here too
// would have a new set add them twice. Among the top-up records, migration 15 labels Fk_zt 4 as a
// refund and 0 as a payment.
Table memberPayments()
{
    Table t = named(u"Member_Account_FKJL"_s);
    t.columns = {
        identity(u"id"_s),   text(u"Member_ID"_s, 50), dateTime(u"Date_Time"_s),
        integer(u"Fk_zt"_s), money(u"SS"_s),           money(u"YH"_s),
    };
    t.columns << paymentSplit();
    t.columns << QList<Column>{
        text(u"DJ_ID"_s, 20),         memo(u"BZ"_s),           memo(u"NR"_s),
        text(u"U_Name"_s, 50),        text(u"Chain_id"_s, 50), text(u"Chain_name"_s, 100),
        integer(u"Consumption_ZT"_s), money(u"Member_YS"_s),   money(u"Member_SS"_s),
        money(u"Member_YH"_s),
    };
    t.indexes = {index({u"Member_ID"_s}), index({u"DJ_ID"_s}), index({u"Date_Time"_s})};
    return t;
}

// Consumption_id is the bill number that Member_Account keeps in DJ_ID, hence the same width of
// 20, and it repeats on the lines of one bill. sl is real, so a quantity such as 1.5 is possible.
Table memberConsumption()
{
    Table t = named(u"Member_Consumption"_s);
    t.columns = {
        identity(u"id"_s),
        text(u"Consumption_id"_s, 20),
        text(u"Member_ID"_s, 50),
        dateTime(u"Date_Time"_s),
        integer(u"zt"_s),
        text(u"T_ID"_s, 50),
        text(u"T_Name"_s, 100),
        money(u"dj"_s),
        real(u"sl"_s),
        money(u"cb"_s),
        integer(u"SYCS"_s),
        text(u"tcyg"_s, 200),
        text(u"W_Name"_s, 50),
        text(u"CpNO"_s, 50),
        text(u"Chain_ID"_s, 50),
        text(u"Chain_Name"_s, 100),
    };
    t.indexes = {index({u"Consumption_id"_s}), index({u"Member_ID"_s}), index({u"T_ID"_s}), index({u"Date_Time"_s})};
    return t;
}

// There is no identity, key or index, so nothing in the schema tells two rows apart or refuses a
// second one.
Table pointsScheme()
{
    Table t = named(u"Member_JF"_s);
    t.columns = {
        integer(u"jf_zt"_s), money(u"jf_je"_s), money(u"jf_jf"_s), flag(u"jf_tjsp"_s),      integer(u"jf_Double_zt"_s),
        date(u"rq1"_s),      date(u"rq2"_s),    text(u"rq3"_s, 7), flag(u"jf_Double_sr"_s), integer(u"jf_Double_sl"_s),
        money(u"jfxf"_s),
    };
    return t;
}

// Package_cs is the number bought and Package_SYCS the number left. Migration 10 adds the used and
// refunded counts, and writers must keep the four in step: 10 bought, 3 used and 2 refunded leave
// 5.
Table memberPackages()
{
    Table t = named(u"Member_Package"_s);
    t.columns = {
        identity(u"id"_s),
        text(u"Member_ID"_s, 50),
        text(u"s_id"_s, 50),
        integer(u"Package_cs"_s),
        money(u"Package_dj"_s),
        integer(u"Package_SYCS"_s),
        integer(u"Package_zq"_s),
        text(u"bz"_s, 100),
        integer(u"Package_LX"_s),
        integer(u"Member_Package_Yxts"_s),
        dateTime(u"Member_Package_Jrrq"_s),
        text(u"Package_id"_s, 20),
        text(u"DJ_ID"_s, 20),
    };
    t.indexes = {index({u"Member_ID"_s}), index({u"s_id"_s})};
    return t;
}

Table candidateMembers()
{
    Table t = named(u"Member_Temp"_s);
    t.columns = {
        identity(u"id"_s),         text(u"Member_Name"_s, 200), text(u"Member_Name_Code"_s, 200),
        text(u"Member_Tel"_s, 50), text(u"Member_Add"_s, 250),  text(u"Staff_Name"_s, 50),
        text(u"bz"_s, 250),        date(u"Member_JoinDate"_s),  text(u"Chain_ID"_s, 50),
    };
    return t;
}

// M_Integral is also a column of Member. Nothing declared here ties the two, so a row added to
// this table does not by itself change the member's figure.
Table manualPoints()
{
    Table t = named(u"M_Integral"_s);
    t.columns = {
        identity(u"id"_s),      text(u"M_ID"_s, 50),   dateTime(u"Date_Time"_s),
        integer(u"Integral"_s), text(u"U_Name"_s, 50), text(u"Integral_bz"_s, 200),
    };
    t.indexes = {index({u"M_ID"_s})};
    return t;
}

// djid carries the DJ_ID of the matching Member_Account_FKJL record, and migration 15 tells
// top-ups from other payments by that match. Account_Seq, which the cash book's index reads, is
// added after this table is created.
Table topUps()
{
    Table t = named(u"M_Money"_s);
    t.columns = {
        identity(u"id"_s),       text(u"M_ID"_s, 50),       dateTime(u"M_DataTime"_s), money(u"M_M_Money"_s),
        money(u"M_Yh_Money"_s),  text(u"Settlement"_s, 50), text(u"U_Name"_s, 50),     text(u"M_M_bz"_s, 200),
        text(u"Chain_ID"_s, 50), money(u"dqje"_s),          text(u"djid"_s, 20),
    };
    t.indexes = {index({u"M_ID"_s}), index({u"M_DataTime"_s})};
    return t;
}

Table packageDefinitions()
{
    Table t = named(u"Package"_s);
    t.columns = {
        text(u"Package_id"_s, 20), text(u"Package_Name"_s, 50), text(u"Package_Name_Code"_s, 50),
        money(u"Package_Value"_s), money(u"Package_Price"_s),   flag(u"Package_zt"_s),
        memo(u"Package_mx"_s),     text(u"Package_bz"_s, 200),  integer(u"Package_QX"_s),
        text(u"U_Name"_s, 20),
    };
    t.primaryKey = {u"Package_id"_s};
    return t;
}

Table packageLines()
{
    Table t = named(u"Package_mx"_s);
    t.columns = {
        identity(u"id"_s),      text(u"Package_id"_s, 20), text(u"s_id"_s, 50), integer(u"Package_cs"_s),
        real(u"Package_dj"_s),  integer(u"Package_zq"_s),  text(u"bz"_s, 100),  integer(u"Package_lx"_s),
        text(u"S_Name"_s, 100), real(u"S_Price"_s),
    };
    // Lines hang on their package by value alone, so deleting a package has to delete its lines as
    // well.
    t.indexes = {index({u"Package_id"_s})};
    return t;
}

// Parked lines have no bill number column and are found by Member_ID. Package_ID is an integer
// here while Package.Package_id is text, so the two do not match as they stand.
Table parkedConsumption()
{
    Table t = named(u"TempSave_Consumption"_s);
    t.columns = {
        identity(u"id"_s),
        text(u"Member_ID"_s, 50),
        integer(u"zt"_s),
        text(u"T_ID"_s, 50),
        text(u"T_Name"_s, 100),
        money(u"dj"_s),
        real(u"sl"_s),
        money(u"zje"_s),
        text(u"tcbz"_s, 200),
        text(u"W_Name"_s, 50),
        dateTime(u"Date_Time"_s),
        text(u"U_Name"_s, 50),
        integer(u"Package_ID"_s),
    };
    t.indexes = {index({u"Member_ID"_s})};
    return t;
}

// Two rows with the same czje are accepted, so code that picks a tier by amount has to settle
// ties.
Table topUpBonusTiers()
{
    Table t = named(u"hyczyh"_s);
    t.columns = {identity(u"id"_s), text(u"mc"_s, 50), money(u"czje"_s), money(u"yhje"_s), text(u"bz"_s, 100)};
    return t;
}

// Points are real here, as in CustomerBasic.C_Jf, while the members' points are integers; a figure
// such as 2.5 would not survive a move from one to the other.
Table customerPointsLog()
{
    Table t = named(u"jfjl"_s);
    t.columns = {
        identity(u"id"_s), dateTime(u"rq"_s), text(u"C_ID"_s, 50), real(u"jf_zj"_s),
        real(u"jf_js"_s),  real(u"dqjf"_s),   text(u"bz"_s, 200),  text(u"u_name"_s, 50),
    };
    t.indexes = {index({u"C_ID"_s})};
    return t;
}

Table carCareCommissions()
{
    Table t = named(u"ygtcjl"_s);
    t.columns = {
        identity(u"id"_s),      text(u"ygmc"_s, 50), dateTime(u"Date_Time"_s), text(u"t_id"_s, 50),
        text(u"t_name"_s, 100), text(u"m_id"_s, 50), money(u"xfje"_s),         money(u"tcje"_s),
        text(u"u_name"_s, 50),  text(u"bz"_s, 300),  text(u"djid"_s, 20),      integer(u"tclx"_s),
        real(u"tcbl"_s),
    };
    // djid may repeat, for instance for different t_id values, so undoing a bill has to take all
    // of its rows.
    t.indexes = {index({u"djid"_s}), index({u"Date_Time"_s}), index({u"ygmc"_s})};
    return t;
}

} // namespace

QList<Table> memberTables()
{
    // A builder has no effect until it is listed here, and listing it reaches only sets created
    // from then on, so a table added later needs a migration of its own.
    return {
        memberType(),        member(),          memberAccount(),      memberPayments(),
        memberConsumption(), pointsScheme(),    memberPackages(),     candidateMembers(),
        manualPoints(),      topUps(),          packageDefinitions(), packageLines(),
        parkedConsumption(), topUpBonusTiers(), customerPointsLog(),  carCareCommissions(),
    };
}

} // namespace db::schema
