// Master data: parts and their categories, customers with their vehicles, suppliers, staff,
// payment methods, service items, couriers and the one-column pick lists.
#include "account_set_tables.h"
#include "table_helpers.h"

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

namespace {

// A rate of 1 means "no discount"; a new row without a rate must not sell at 0.
Column rate(const QString &name)
{
    // The default fills only a column the insert leaves out; a rate written as 0 stays 0.
    return withDefault(real(name), u"1"_s);
}

// Part_image.p_id repeats P_ID at the same width. No table here declares a reference to another,
// so removing a part leaves its picture row behind unless the caller deletes that too.
Table partBasic()
{
    Table t = named(u"PartBasic"_s);
    t.columns = {
        text(u"P_ID"_s, 50),
        text(u"P_Name"_s, 200),
        text(u"P_NameShort"_s, 200),
        text(u"P_Unit"_s, 50),
        text(u"P_A_Unit"_s, 50),
        integer(u"Unit_Connec"_s),
        text(u"Unit_Connec_BZ"_s, 50),
        text(u"P_Type"_s, 50),
        text(u"P_Specifications"_s, 50),
        text(u"P_Brand"_s, 100),
        text(u"P_Address"_s, 200),
        text(u"P_Costing"_s, 50),
        integer(u"P_Useful_Life"_s),
        text(u"P_Tm"_s, 50),
        text(u"P_Tm1"_s, 50),
        money(u"P_PurchasePrice1"_s),
        money(u"P_PurchasePrice2"_s),
        money(u"P_PurchasePrice3"_s),
        money(u"P_TradePrice1"_s),
        money(u"P_TradePrice2"_s),
        money(u"P_TradePrice3"_s),
        money(u"P_RetailPrice"_s),
        money(u"P_MinimumPrice"_s),
        money(u"P_Member_Price"_s),
        integer(u"P_StockUp"_s),
        integer(u"P_StockDown"_s),
        text(u"P_BZ"_s, 250),
        flag(u"P_StopUse"_s),
        money(u"Lately_PurchasePrice"_s),
        integer(u"Tc"_s),
        money(u"Tc_Money"_s),
        integer(u"TM_SL"_s),
        integer(u"Kc_SP"_s),
        integer(u"P_jf"_s),
        flag(u"P_jf_zt"_s),
        text(u"hjwz"_s, 50),
        integer(u"P_Useful_Life_zt"_s),
        text(u"P_Useful_Life_bz"_s, 50),
        money(u"P_A_RetailPrice"_s),
        money(u"P_A_Member_Price"_s),
        money(u"P_A_Purchase_Price"_s),
        flag(u"Tclb"_s),
        text(u"P_Sycx"_s, 200),
        integer(u"P_zbq"_s),
    };
    t.primaryKey = {u"P_ID"_s};
    // P_Tm and P_Tm1 are indexed without uniqueness, so a look-up by either may find several
    // parts.
    t.indexes = {index({u"P_Specifications"_s}), index({u"P_Tm"_s}), index({u"P_Tm1"_s})};
    return t;
}

// The three category trees share one shape: codes "%.8d" of the row id under a parent code,
// "0" for the root "00000001".
Table categoryTree(const QString &name, bool withPointsRate)
{
    // Both codes are 8 wide because they are padded to 8 digits: row id 42 becomes 00000042, and
    // an id above 99999999 would no longer fit.
    Table t = named(name);
    t.columns = {
        identity(u"ID"_s),       text(u"Father_Num"_s, 8), text(u"Child_Num"_s, 8),
        text(u"NoteName"_s, 50), integer(u"Folder"_s),     integer(u"FileType"_s),
    };
    if (withPointsRate) {
        t.columns << money(u"jf"_s);
    }
    // A code must lead to one node, so Child_Num is unique; siblings repeat their parent's code,
    // so Father_Num cannot be.
    t.indexes = {uniqueIndex({u"Child_Num"_s}), index({u"Father_Num"_s})};
    return t;
}

Table partClassDiscounts()
{
    Table t = named(u"Part_Class_Hyzk"_s);
    // P_ID holds a category code (Part_Class.Child_Num), not a part code.
    t.columns = {text(u"P_ID"_s, 20), text(u"M_T_Name"_s, 50), rate(u"dzl"_s)};
    // One rate per category and member type: category 00000002 may have a row for each of two
    // types, but a second row for the same pair is refused.
    t.primaryKey = {u"P_ID"_s, u"M_T_Name"_s};
    return t;
}

Table partImage()
{
    Table t = named(u"Part_image"_s);
    t.columns = {text(u"p_id"_s, 50), blob(u"p_image"_s)};
    t.primaryKey = {u"p_id"_s};
    return t;
}

// A pick list of one column named like its table.
Table pickList(const QString &name, int width)
{
    Table t = named(name);
    t.columns = {text(name, width)};
    // The value is its own key, so the same text cannot be entered twice and renaming an entry
    // changes its key. The name P_Unit with width 50 gives a table P_Unit with a 50-wide key
    // column P_Unit.
    t.primaryKey = {name};
    return t;
}

// The shape of a pick list plus the flag mr, which pickList cannot add. Nothing here limits mr to
// one row; code that wants a single flagged row has to clear the others.
Table repairCategories()
{
    Table t = named(u"wxlb"_s);
    t.columns = {text(u"wxlb"_s, 50), flag(u"mr"_s)};
    t.primaryKey = {u"wxlb"_s};
    return t;
}

// xszk starts at 1 like the two rates but is a money column, so it sets its default itself instead
// of going through rate().
Table customerBasic()
{
    Table t = named(u"CustomerBasic"_s);
    t.columns = {
        text(u"C_ID"_s, 50),
        text(u"C_Name"_s, 200),
        text(u"C_NameShort"_s, 200),
        text(u"C_Type"_s, 100),
        text(u"C_Linkman"_s, 50),
        text(u"C_Tel"_s, 50),
        text(u"C_Address"_s, 200),
        text(u"C_ZT"_s, 50),
        flag(u"C_Stop"_s),
        money(u"C_Money"_s),
        text(u"C_Birthday"_s, 50),
        text(u"C_BZ"_s, 250),
        text(u"CarNO"_s, 800),
        money(u"Customer_Qcje"_s),
        withDefault(money(u"xszk"_s), u"1"_s),
        text(u"C_Personnel_Name"_s, 100),
        flag(u"mr"_s),
        integer(u"mrsj"_s),
        text(u"U_Name"_s, 50),
        real(u"C_Jf"_s),
        rate(u"PJ_zk"_s),
        rate(u"WX_zk"_s),
        text(u"M_ID"_s, 50),
        text(u"Chain_ID"_s, 50),
        money(u"C_Xyed"_s),
        text(u"OpenID"_s, 50),
        text(u"NickName"_s, 50),
    };
    t.primaryKey = {u"C_ID"_s};
    t.indexes = {index({u"C_Type"_s}), index({u"M_ID"_s}), index({u"C_Tel"_s})};
    return t;
}

// The unique index starts with C_CarNO and so also finds a plate whoever owns it. Searches by
// owner alone need the two indexes beside it, as neither C_ID nor M_ID comes first in it.
Table vehicles()
{
    Table t = named(u"C_CarBasic"_s);
    t.columns = {
        identity(u"id"_s),       text(u"C_CarNO"_s, 50),       text(u"C_ID"_s, 50),
        text(u"M_ID"_s, 50),     text(u"CarType"_s, 100),      text(u"Car_Ys"_s, 50),
        text(u"EngineNO"_s, 50), text(u"ShelfNO"_s, 50),       text(u"ProduceDate"_s, 50),
        text(u"Mileage"_s, 20),  text(u"InsuranceDate"_s, 20), text(u"CensorDate"_s, 20),
        text(u"bz"_s, 100),      text(u"Drivers_Name"_s, 20),  text(u"Drivers_Tel"_s, 20),
        text(u"c_yl"_s, 20),     integer(u"c_lcs"_s),
    };
    // One owner (a customer or a member) lists a plate once; another owner may list it too.
    t.indexes = {uniqueIndex({u"C_CarNO"_s, u"C_ID"_s, u"M_ID"_s}), index({u"C_ID"_s}), index({u"M_ID"_s})};
    return t;
}

Table provideBasic()
{
    Table t = named(u"ProvideBasic"_s);
    t.columns = {
        text(u"Provide_id"_s, 50),
        text(u"Provide_Name"_s, 200),
        text(u"Provide_NameShort"_s, 50),
        text(u"Provide_Linkman"_s, 50),
        text(u"Provide_Tel"_s, 50),
        text(u"Provide_Address"_s, 200),
        money(u"Provide_Money"_s),
        money(u"Provide_Qcje"_s),
        text(u"Provide_BZ"_s, 250),
        flag(u"Provide_Stop"_s),
        flag(u"mr"_s),
        text(u"P_Type"_s, 50),
        text(u"u_name"_s, 20),
    };
    t.primaryKey = {u"Provide_id"_s};
    t.indexes = {index({u"P_Type"_s})};
    return t;
}

// Personnel_Tc stores the id and the name side by side, so renaming a person here has to reach the
// rows there as well.
Table personnelBasic()
{
    Table t = named(u"PersonnelBasic"_s);
    t.columns = {
        text(u"Personnel_id"_s, 50),      text(u"Personnel_Name"_s, 50), text(u"Personnel_NameShort"_s, 50),
        text(u"Personnel_Section"_s, 50), flag(u"Personnel_Stop"_s),     flag(u"Personnel_Repair"_s),
        text(u"Personnel_Group"_s, 50),   text(u"Personnel_BZ"_s, 250),  integer(u"Personnel_Tc"_s),
        money(u"Personnel_Tc_Je"_s),      text(u"Chain_Name"_s, 50),
    };
    t.primaryKey = {u"Personnel_id"_s};
    // Bills and settings refer to staff by name, so a name names one person.
    t.indexes = {uniqueIndex({u"Personnel_Name"_s})};
    return t;
}

Table personnelCommissionTiers()
{
    Table t = named(u"Personnel_Tc"_s);
    t.columns = {
        text(u"Personnel_id"_s, 50), text(u"Personnel_Name"_s, 50), money(u"Tc_SX"_s),
        money(u"Tc_XX"_s),           integer(u"Tc_zt"_s),           money(u"Tc_JE"_s),
        text(u"Tc_bz"_s, 100),
    };
    // One person may have several tiers, told apart by Tc_SX: 1000 and 5000 can stand side by
    // side, while a second tier at 1000 is refused whatever its Tc_XX.
    t.primaryKey = {u"Personnel_id"_s, u"Tc_SX"_s};
    t.indexes = {index({u"Personnel_Name"_s})};
    return t;
}

Table settlement()
{
    Table t = named(u"Settlement"_s);
    t.columns = {
        identity(u"id"_s), text(u"Settlement"_s, 50), money(u"S_Money"_s),
        money(u"dqje"_s),  flag(u"jhqk"_s),           flag(u"xsqk"_s),
    };
    // Money rows such as those of M_Money name their account by this text, not by id, so a name
    // must lead to one account and a rename has to reach those rows.
    t.indexes = {uniqueIndex({u"Settlement"_s})};
    return t;
}

Table repairBasic()
{
    Table t = named(u"RepairBasic"_s);
    t.columns = {
        identity(u"tID"_s),     text(u"R_ID"_s, 50),   text(u"R_Name"_s, 100),   text(u"R_NameShort"_s, 100),
        integer(u"Man_Haur"_s), money(u"R_Expense"_s), money(u"R_FetchMoney"_s), text(u"R_BZ"_s, 100),
        flag(u"R_Zt"_s),        money(u"R_Jf"_s),      integer(u"MrORWx"_s),
    };
    // Items_Hyzk keys its rates on R_ID, not on the identity tID, so R_ID has to be unique as
    // well.
    t.indexes = {uniqueIndex({u"R_ID"_s})};
    return t;
}

Table itemDiscounts()
{
    Table t = named(u"Items_Hyzk"_s);
    t.columns = {text(u"R_ID"_s, 50), text(u"M_T_Name"_s, 50), rate(u"dzl"_s)};
    t.primaryKey = {u"R_ID"_s, u"M_T_Name"_s};
    return t;
}

Table couriers()
{
    Table t = named(u"Kdxx"_s);
    t.columns = {
        identity(u"ID"_s),       text(u"Kdxx_Mc"_s, 50),     text(u"Kdxx_Mcjm"_s, 50), text(u"Kdxx_Lxdh"_s, 50),
        text(u"Kdxx_Lxr"_s, 50), text(u"Kdxx_Lxdz"_s, 200),  text(u"Kdxx_Bz"_s, 250),  text(u"Chain_ID"_s, 50),
        money(u"Kdxx_Dj"_s),     text(u"ReportPath"_s, 260),
    };
    // Two branches may both list the same courier name, but one branch may not list it twice.
    // Chain_ID comes first, so the index also serves reading one branch's couriers.
    t.indexes = {uniqueIndex({u"Chain_ID"_s, u"Kdxx_Mc"_s})};
    return t;
}

Table archiveEndpoints()
{
    Table t = named(u"Qcdzda_Query"_s);
    t.columns = {
        text(u"Address"_s, 50),
        text(u"lcipproaccountcompany"_s, 500),
        text(u"lcipprogetaccesstoken"_s, 500),
        text(u"lcipprocarfixrecordadd"_s, 500),
    };
    t.primaryKey = {u"Address"_s};
    return t;
}

} // namespace

// Migration 2 creates these tables in this order. A column added to a builder would reach only
// sets created from then on, so a change to an existing table belongs in a new migration.
QList<Table> masterDataTables()
{
    // A pick list should not be wider than the column its values go to: P_Brand is 100 both here
    // and in PartBasic, and P_Sycx is 100 here against 200 there.
    return {
        categoryTree(u"Part_Class"_s, true),
        categoryTree(u"Customer_Type"_s, false),
        categoryTree(u"Provide_Type"_s, false),
        partBasic(),
        partClassDiscounts(),
        partImage(),
        pickList(u"P_Brand"_s, 100),
        pickList(u"P_Clpp"_s, 100),
        pickList(u"P_Sycx"_s, 100),
        pickList(u"P_Type"_s, 50),
        pickList(u"P_Unit"_s, 50),
        pickList(u"hjwz"_s, 50),
        pickList(u"Car_Ys"_s, 50),
        pickList(u"gzms"_s, 200),
        repairCategories(),
        customerBasic(),
        vehicles(),
        provideBasic(),
        personnelBasic(),
        personnelCommissionTiers(),
        settlement(),
        repairBasic(),
        itemDiscounts(),
        couriers(),
        archiveEndpoints(),
    };
}

} // namespace db::schema
