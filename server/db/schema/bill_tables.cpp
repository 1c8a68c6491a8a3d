// Headers of sales-side and purchase-side bills, temporary bills and orders (one row per line
// with the header repeated), the allocations of receipts and payments to bills, and the edited
// print copies of settled bills.
#include "account_set_tables.h"
#include "table_helpers.h"

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

namespace {

// The customer's name and the vehicle data are stored in the bill's own row beside C_id and CarNO,
// so a later edit of the customer's record does not reach a bill by itself.
Table salesHeaders()
{
    // Despite its name, HK_Date_Time is declared as a bare date, like next_by, while Date_Time and
    // JC_Date_Time carry a time of day.
    Table t = named(u"PJ_CK"_s);
    t.columns = {
        text(u"id"_s, 20),
        integer(u"Dj_zt"_s),
        text(u"sm"_s, 100),
        text(u"C_id"_s, 50),
        text(u"C_Name"_s, 200),
        integer(u"KhHyZt"_s),
        dateTime(u"Date_Time"_s),
        dateTime(u"ck_jrrq"_s),
        text(u"W_Name"_s, 50),
        text(u"InvoiceNO"_s, 50),
        text(u"Personnel_Name"_s, 50),
        text(u"Settlement"_s, 50),
        text(u"bz"_s, 250),
        text(u"u_name"_s, 50),
        text(u"Chain_ID"_s, 50),
        money(u"YS_je"_s),
        money(u"SS_je"_s),
        money(u"YH_je"_s),
        money(u"yfk_je"_s),
        money(u"ss"_s),
        money(u"yh"_s),
        money(u"FK_xj"_s),
        money(u"FK_czk"_s),
        money(u"FK_xyk"_s),
        money(u"FK_djq"_s),
        money(u"FK_zfb"_s),
        money(u"Fk_wx"_s),
        money(u"FK_jf"_s),
        money(u"XS_CB"_s),
        money(u"dqje"_s),
        integer(u"jf"_s),
        integer(u"xf_jf"_s),
        integer(u"th_zt"_s),
        text(u"Kdmc"_s, 50),
        money(u"Kdje"_s),
        text(u"Kddh"_s, 20),
        date(u"HK_Date_Time"_s),
        text(u"CarNO"_s, 50),
        text(u"CType"_s, 100),
        text(u"Car_Ys"_s, 50),
        text(u"Linkman"_s, 50),
        text(u"Tel"_s, 50),
        dateTime(u"JC_Date_Time"_s),
        text(u"wxlb"_s, 50),
        dateTime(u"Begin_Date_Time"_s),
        dateTime(u"End_Date_Time"_s),
        text(u"yl"_s, 20),
        integer(u"lcs"_s),
        date(u"next_by"_s),
        integer(u"Next_Lc"_s),
        text(u"sxr_Tel"_s, 50),
        text(u"gzms"_s, 200),
        text(u"fdjh"_s, 50),
        text(u"cjh"_s, 50),
        text(u"Bxgs"_s, 100),
        text(u"Bxgs_Dsy"_s, 50),
        money(u"Glf"_s),
        money(u"Sjje"_s),
        money(u"Other_je"_s),
        money(u"pj_je"_s),
        money(u"wx_je"_s),
        text(u"Wx_Jdy"_s, 50),
        text(u"Quotations_ID"_s, 20),
    };
    // A number such as CK202612150001 (2 characters of prefix, 8 of date, 4 of sequence) takes 14
    // of the 20 characters. The key refuses a second header with the same number.
    t.primaryKey = {u"id"_s};
    // None of these is unique, since a customer, a vehicle or a Settlement value recurs from bill
    // to bill.
    t.indexes = {index({u"C_id"_s}), index({u"Date_Time"_s}), index({u"CarNO"_s}), index({u"Settlement"_s})};
    return t;
}

// Counterpart of salesHeaders() without the vehicle columns. The amounts are YF_je, SF_je and sf
// where PJ_CK has YS_je, SS_je and ss, so a query written for one header table does not run on the
// other by swapping the table name.
Table purchaseHeaders()
{
    Table t = named(u"PJ_RK"_s);
    t.columns = {
        text(u"id"_s, 20),
        integer(u"Dj_zt"_s),
        text(u"sm"_s, 100),
        dateTime(u"Date_Time"_s),
        dateTime(u"rk_jrrq"_s),
        text(u"Provide_id"_s, 50),
        text(u"Provide_Name"_s, 200),
        text(u"W_Name"_s, 50),
        text(u"InvoiceNO"_s, 50),
        text(u"Personnel_Name"_s, 50),
        text(u"Settlement"_s, 50),
        text(u"bz"_s, 250),
        text(u"u_name"_s, 50),
        text(u"Chain_ID"_s, 50),
        money(u"YF_je"_s),
        money(u"SF_je"_s),
        money(u"YH_je"_s),
        money(u"yfk_je"_s),
        money(u"sf"_s),
        money(u"yh"_s),
        integer(u"TH_Zt"_s),
        money(u"dqje"_s),
        text(u"DD_ID"_s, 20),
    };
    // The key covers PJ_RK alone. The schema would accept a number that also stands in PJ_CK, so
    // it does not keep the two series apart.
    t.primaryKey = {u"id"_s};
    t.indexes = {index({u"Provide_id"_s}), index({u"Date_Time"_s}), index({u"Settlement"_s})};
    return t;
}

// A bill of three lines takes three rows with the same id, each repeating the header values. A
// change to the header must therefore reach all rows of that id, and summing a header amount over
// the rows would count it once per line.
Table temporaryBills()
{
    // The bill's id repeats and cannot be the key; Auto_ID tells two lines apart even when they
    // hold the same part, price and quantity.
    Table t = named(u"TempSheet"_s);
    t.columns = {
        identity(u"Auto_ID"_s),
        text(u"id"_s, 20),
        integer(u"zt"_s),
        integer(u"SaveZT"_s),
        text(u"Provide_id"_s, 50),
        text(u"Provide_Name"_s, 200),
        integer(u"KhHyZt"_s),
        dateTime(u"Date_Time"_s),
        dateTime(u"Temp_DateTime"_s),
        text(u"W_Name"_s, 50),
        text(u"Personnel_Name"_s, 50),
        text(u"Settlement"_s, 50),
        text(u"dj_bz"_s, 200),
        text(u"U_Name"_s, 50),
        text(u"Chain_ID"_s, 50),
        date(u"JhRQ"_s),
        money(u"yfje"_s),
        text(u"DD_ID"_s, 20),
        text(u"CarNO"_s, 50),
        text(u"Temp_Lxr"_s, 50),
        text(u"Temp_Lxdh"_s, 50),
        dateTime(u"Begin_Date_Time"_s),
        dateTime(u"End_Date_Time"_s),
        text(u"yl"_s, 20),
        integer(u"lcs"_s),
        text(u"wxlb"_s, 50),
        text(u"gzms"_s, 200),
        text(u"fdjh"_s, 50),
        text(u"cjh"_s, 50),
        text(u"sxr_Tel"_s, 50),
        text(u"CarType"_s, 100),
        money(u"Other_je"_s),
        money(u"Glf"_s),
        money(u"Sjje"_s),
        real(u"Glf_Bl"_s),
        real(u"Sjje_Bl"_s),
        text(u"Wx_Jdy"_s, 50),
        text(u"Car_Ys"_s, 50),
        text(u"Bxgs"_s, 100),
        text(u"Bxgs_Dsy"_s, 50),
        date(u"Next_by"_s),
        integer(u"Next_Lc"_s),
        date(u"HK_Date_Time"_s),
        text(u"P_ID"_s, 50),
        integer(u"wx_zt"_s),
        integer(u"Tc_ID"_s),
        text(u"T_P_Unit"_s, 50),
        text(u"T_P_Tm"_s, 20),
        money(u"dj"_s),
        real(u"sl"_s),
        real(u"dzl"_s),
        money(u"zje"_s),
        text(u"bz"_s, 150),
        integer(u"Kc_SP"_s),
        text(u"Useful_Life"_s, 20),
        text(u"Cx"_s, 50),
        integer(u"TempSpxx_Kc_SP"_s),
        text(u"TempSpxx_Spmc"_s, 100),
        money(u"TempSpxx_Cb"_s),
    };
    // The index on the pair serves a filter on zt alone or on zt together with SaveZT, but not one
    // on SaveZT alone, because zt leads. The index on id gathers the lines of one bill.
    t.indexes = {index({u"id"_s}), index({u"zt"_s, u"SaveZT"_s}), index({u"Provide_id"_s}), index({u"P_ID"_s})};
    return t;
}

// Which voucher or bill paid how much of which bill.
Table allocations(const QString &name, const QString &discountColumn)
{
    // Both tables get the same eight columns; only the spelling of the sixth differs, Yh_je in
    // KHFk and YH_JE in GhsFk.
    Table t = named(name);
    // A payment of 100 split as 60 and 40 over two bills makes two rows, and a bill paid in two
    // parts does as well, so neither number can be the key. Both are 20 characters wide like the
    // ids of PJ_CK and PJ_RK, so a bill number fits whole.
    t.columns = {
        identity(u"id"_s), text(u"FkTo_ID"_s, 20), text(u"Fk_ID"_s, 20),      dateTime(u"Date_Time"_s),
        money(u"Fk_je"_s), money(discountColumn),  text(u"Settlement"_s, 50), integer(u"zt"_s),
    };
    // One index for each direction of the link. The table holds no running total, so the amount
    // allocated to a bill has to be summed over its rows.
    t.indexes = {index({u"FkTo_ID"_s}), index({u"Fk_ID"_s})};
    return t;
}

// Kept apart from PJ_CK, so that editing a copy leaves the settled bill's own row unchanged.
Table printCopyHeaders()
{
    Table t = named(u"PJ_CK_Temp"_s);
    t.columns = {
        text(u"id"_s, 20),
        dateTime(u"Date_Time"_s),
        text(u"C_id"_s, 50),
        text(u"C_Name"_s, 100),
        text(u"CarNO"_s, 50),
        text(u"bz"_s, 250),
        text(u"Personnel_Name"_s, 50),
        text(u"U_Name"_s, 50),
        text(u"Settlement"_s, 50),
        text(u"Chain_ID"_s, 50),
        money(u"YS_je"_s),
        money(u"SS_je"_s),
        money(u"YH_je"_s),
        money(u"Qt_je"_s),
    };
    // A bill number has at most one copy header. Saving a copy again has to update or replace the
    // row, since a second insert with the same id fails.
    t.primaryKey = {u"id"_s};
    return t;
}

// Lines belong to a PJ_CK_Temp row through id, with no foreign key declared. Code that replaces or
// removes a copy has to remove its old lines itself, or they would remain under the same id.
Table printCopyLines()
{
    Table t = named(u"StockChange_Temp"_s);
    t.columns = {
        identity(u"Auto_ID"_s),
        text(u"id"_s, 20),
        text(u"P_ID"_s, 50),
        money(u"Dj"_s),
        real(u"Sl"_s),
        real(u"dzl"_s),
        text(u"W_Name"_s, 50),
        text(u"P_Name"_s, 100),
        flag(u"Temp_Zt"_s),
        integer(u"TempSpxx_Kc_SP"_s),
        text(u"TempSpxx_Spmc"_s, 100),
        integer(u"wx_zt"_s),
        text(u"bz"_s, 50),
    };
    t.indexes = {index({u"id"_s})};
    return t;
}

} // namespace

QList<Table> billTables()
{
    // No definition here refers to another table by a foreign key, so the order within the list
    // carries no dependency.
    return {
        salesHeaders(),
        purchaseHeaders(),
        temporaryBills(),
        allocations(u"KHFk"_s, u"Yh_je"_s),
        allocations(u"GhsFk"_s, u"YH_JE"_s),
        printCopyHeaders(),
        printCopyLines(),
    };
}

} // namespace db::schema
