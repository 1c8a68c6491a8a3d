// The repair workshop: quotations, dispatch sheets and material requisitions (one row per line
// with the header repeated), staff commissions of service lines, vehicle pre-checks and parts
// sent back to the factory.
#include "account_set_tables.h"
#include "table_helpers.h"

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

namespace {

// A quotation of three lines is three rows with the same id and three different Auto_ID values. A
// change to a header value such as C_Name has to reach each row with that id, or the lines of one
// document disagree.
Table quotations()
{
    Table t = named(u"Quotations"_s);
    t.columns = {
        identity(u"Auto_ID"_s),
        text(u"id"_s, 20),
        integer(u"WX_ZT"_s),
        text(u"p_ID"_s, 50),
        text(u"P_Name"_s, 100),
        money(u"dj"_s),
        real(u"sl"_s),
        real(u"dzl"_s),
        text(u"P_bz"_s, 200),
        text(u"w_name"_s, 50),
        text(u"T_P_Tm"_s, 20),
        text(u"P_Unit"_s, 50),
        money(u"R_Expense"_s),
        money(u"R_FetchMoney"_s),
        dateTime(u"Date_Time"_s),
        text(u"C_ID"_s, 50),
        text(u"C_Name"_s, 100),
        text(u"C_Linkman"_s, 50),
        text(u"C_Tel"_s, 50),
        text(u"CarNO"_s, 50),
        text(u"C_Type"_s, 50),
        text(u"Fault"_s, 100),
        text(u"gzms"_s, 100),
        text(u"Personnel_Name"_s, 50),
        money(u"PJ_je"_s),
        money(u"WX_je"_s),
        money(u"Other_je"_s),
        integer(u"KhHyZt"_s),
        text(u"wxlb"_s, 50),
        dateTime(u"Begin_Date_Time"_s),
        dateTime(u"End_Date_Time"_s),
        text(u"yl"_s, 20),
        integer(u"lcs"_s),
        text(u"sxr_Tel"_s, 20),
        text(u"fdjh"_s, 50),
        text(u"cjh"_s, 50),
        text(u"U_name"_s, 50),
        text(u"ys"_s, 50),
        text(u"Wx_Jdy"_s, 50),
        text(u"bz"_s, 100),
        integer(u"XS_ZT"_s),
        text(u"Wxdid"_s, 20),
    };
    // Since id repeats on the lines of a document, it is indexed for fetching them together, while
    // Auto_ID tells the single rows apart.
    t.indexes = {index({u"id"_s}), index({u"CarNO"_s}), index({u"C_ID"_s}), index({u"Date_Time"_s})};
    return t;
}

// Quotations_ID is 20 wide like Quotations.id, so it can hold any quotation number. C_Type is 100
// wide here but 50 in Quotations, so a longer value stored here may not fit there.
Table dispatchLines()
{
    Table t = named(u"pgd"_s);
    t.columns = {
        identity(u"Auto_ID"_s),
        text(u"id"_s, 20),
        dateTime(u"Date_Time"_s),
        dateTime(u"pgd_jrrq"_s),
        dateTime(u"WG_Date_Time"_s),
        text(u"C_ID"_s, 50),
        text(u"C_Name"_s, 100),
        integer(u"KhHyZt"_s),
        text(u"C_Linkman"_s, 50),
        text(u"C_Tel"_s, 50),
        text(u"CarNO"_s, 50),
        text(u"C_Type"_s, 100),
        text(u"Personnel_Name"_s, 50),
        text(u"wxlb"_s, 50),
        money(u"WX_je"_s),
        text(u"yl"_s, 20),
        integer(u"lcs"_s),
        text(u"fdjh"_s, 50),
        text(u"cjh"_s, 50),
        text(u"bz"_s, 100),
        text(u"U_name"_s, 50),
        text(u"Chain_ID"_s, 50),
        text(u"Quotations_ID"_s, 20),
        text(u"P_ID"_s, 50),
        text(u"P_Name"_s, 100),
        money(u"dj"_s),
        real(u"sl"_s),
        real(u"dzl"_s),
        text(u"P_bz"_s, 200),
        text(u"Personnel_Name_wx"_s, 50),
        integer(u"tc_id"_s),
    };
    t.indexes = {index({u"id"_s}), index({u"CarNO"_s}), index({u"C_ID"_s})};
    return t;
}

// Some columns are spelled differently from the other two documents: the car number is Car_NO
// instead of CarNO, and the party is DW_ID and DW_Name instead of C_ID and C_Name. SQL text
// written for one of these tables can't be reused for another without changing them.
Table requisitionLines()
{
    Table t = named(u"lld"_s);
    t.columns = {
        identity(u"Auto_ID"_s),
        text(u"id"_s, 20),
        integer(u"Zt"_s),
        text(u"Ztsm"_s, 50),
        dateTime(u"Date_Time"_s),
        dateTime(u"lld_jrrq"_s),
        text(u"DW_ID"_s, 50),
        text(u"DW_Name"_s, 200),
        integer(u"KhHyZt"_s),
        text(u"Car_NO"_s, 50),
        text(u"CType"_s, 100),
        text(u"Personnel_Name"_s, 50),
        money(u"pj_je"_s),
        text(u"fdjh"_s, 50),
        text(u"cjh"_s, 50),
        text(u"U_name"_s, 50),
        text(u"Chain_ID"_s, 50),
        integer(u"Jszt"_s),
        text(u"bz"_s, 200),
        text(u"P_ID"_s, 50),
        money(u"dj"_s),
        real(u"dzl"_s),
        real(u"sl"_s),
        money(u"cb"_s),
        text(u"w_name"_s, 50),
        integer(u"wx_zt"_s),
        text(u"T_P_Unit"_s, 50),
        integer(u"TempSpxx_Kc_SP"_s),
        text(u"TempSpxx_Spmc"_s, 100),
        money(u"TempSpxx_Cb"_s),
        text(u"InvoiceNO"_s, 50),
        text(u"Quotations_ID"_s, 20),
    };
    // The index on P_ID and w_name serves a search by part, or by part and w_name together. A
    // search by w_name alone can't seek in it, because w_name comes second.
    t.indexes = {index({u"id"_s}), index({u"Car_NO"_s}), index({u"P_ID"_s, u"w_name"_s}), index({u"DW_ID"_s})};
    return t;
}

// Unlike the two commission tables below, this one sets no primary key, so the same djid, tc_id
// and ygid may stand in more than one row. An update by these three values can therefore touch
// several rows.
Table dispatchCommissions()
{
    Table t = named(u"Pgd_Items_Ygtc"_s);
    t.columns = {
        text(u"djid"_s, 20), integer(u"tc_id"_s), text(u"ygid"_s, 50),   text(u"ygmc"_s, 50),      money(u"tcje"_s),
        text(u"bz"_s, 50),   text(u"mcjm"_s, 20), money(u"R_Expense"_s), money(u"R_FetchMoney"_s), text(u"R_BZ"_s, 100),
    };
    t.indexes = {index({u"djid"_s})};
    return t;
}

Table settledCommissions()
{
    Table t = named(u"Items_Ygtc"_s);
    t.columns = {
        text(u"djid"_s, 20), integer(u"tc_id"_s), text(u"ygid"_s, 50), text(u"ygmc"_s, 50),
        money(u"tcje"_s),    text(u"tczt"_s, 20), real(u"tcbl"_s),     text(u"bz"_s, 50),
    };
    // One employee has at most one row per djid and tc_id: two employees on tc_id 3 give two rows,
    // but a second row for the same employee there is refused. The key starts with djid, so
    // finding a document's rows needs no further index; ygmc is not in the key and gets its own.
    t.primaryKey = {u"djid"_s, u"tc_id"_s, u"ygid"_s};
    t.indexes = {index({u"ygmc"_s})};
    return t;
}

// Holds the columns of Pgd_Items_Ygtc plus tczt and tcbl of Items_Ygtc, with equal widths, so a
// row of either table fits. Keep the widths in step when one of the three tables changes.
Table temporaryCommissions()
{
    Table t = named(u"Temp_Ygtc"_s);
    t.columns = {
        text(u"djid"_s, 20),  integer(u"Tc_ID"_s), text(u"ygid"_s, 50),   text(u"ygmc"_s, 50),
        money(u"tcje"_s),     text(u"mcjm"_s, 20), money(u"R_Expense"_s), money(u"R_FetchMoney"_s),
        text(u"R_BZ"_s, 100), text(u"tczt"_s, 20), real(u"tcbl"_s),       text(u"bz"_s, 50),
    };
    // The same key as in Items_Ygtc, with the column spelled Tc_ID as it is declared above.
    t.primaryKey = {u"djid"_s, u"Tc_ID"_s, u"ygid"_s};
    return t;
}

Table preChecks()
{
    Table t = named(u"Qtjc"_s);
    t.columns = {
        identity(u"id"_s), text(u"cphm"_s, 50), integer(u"zt"_s),     integer(u"jclc"_s),
        text(u"yl"_s, 20), text(u"wxlb"_s, 50), text(u"gzms"_s, 200), dateTime(u"Date_Time"_s),
    };
    t.indexes = {index({u"cphm"_s})};
    return t;
}

// Types differ from like-named columns elsewhere: WX_ZT is text here but an integer in Quotations,
// and Date_Time is declared with date instead of dateTime.
Table factoryRepairs()
{
    Table t = named(u"fcwx"_s);
    t.columns = {
        identity(u"id"_s),    text(u"DW_Name"_s, 200), text(u"Linkman"_s, 50), text(u"Tel"_s, 50),
        text(u"P_ID"_s, 50),  date(u"Date_Time"_s),    integer(u"WX_Date"_s),  memo(u"WX_BZ"_s),
        text(u"WX_ZT"_s, 20), text(u"U_Name"_s, 50),
    };
    return t;
}

} // namespace

// The builders above are local to this file, so a new table reaches callers only when it is added
// to this list.
QList<Table> repairTables()
{
    return {quotations(),         dispatchLines(),        requisitionLines(), dispatchCommissions(),
            settledCommissions(), temporaryCommissions(), preChecks(),        factoryRepairs()};
}

} // namespace db::schema
