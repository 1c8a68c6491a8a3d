// Stock per part and warehouse, the stock and bill-line ledger, stocktaking sheets, month-end
// closings, warehouse moves and average-cost adjustments.
#include "account_set_tables.h"
#include "table_helpers.h"

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

namespace {

// The current quantity and cost of a part in one warehouse; a part kept in two warehouses has two
// rows.
Table stock()
{
    Table t = named(u"Stock"_s);
    t.columns = {
        identity(u"id"_s),   text(u"P_ID"_s, 50), text(u"W_Name"_s, 50), real(u"Part_SL"_s),
        money(u"Part_CB"_s), real(u"Begin_SL"_s), real(u"Xssl"_s),
    };
    // The unique index refuses a second row for the same part and warehouse. It starts with P_ID,
    // so finding everything in one warehouse needs the index on W_Name.
    t.indexes = {uniqueIndex({u"P_ID"_s, u"W_Name"_s}), index({u"W_Name"_s})};
    return t;
}

// The row's own key is Auto_ID. The text column id is indexed but not unique, so several lines can
// share one value, as the lines of one bill do.
Table stockChange()
{
    Table t = named(u"StockChange"_s);
    t.columns = {
        identity(u"Auto_ID"_s),
        text(u"id"_s, 20),
        integer(u"zt"_s),
        text(u"ztsm"_s, 50),
        integer(u"wx_zt"_s),
        dateTime(u"Date_Time"_s),
        dateTime(u"jrrq"_s),
        text(u"P_ID"_s, 50),
        real(u"sl"_s),
        real(u"Unit_SL"_s),
        money(u"dj"_s),
        real(u"dzl"_s),
        money(u"cb"_s),
        real(u"KC_sl"_s),
        text(u"W_Name"_s, 50),
        text(u"w_name_kcdb"_s, 50),
        text(u"DW_ID"_s, 50),
        text(u"DW_Name"_s, 200),
        integer(u"KhHyZt"_s),
        text(u"Personnel_Name"_s, 50),
        text(u"Personnel_Name_wx"_s, 50),
        text(u"U_Name"_s, 50),
        text(u"Settlement"_s, 50),
        text(u"bz"_s, 200),
        text(u"InvoiceNO"_s, 50),
        text(u"Car_NO"_s, 50),
        text(u"Chain_ID"_s, 50),
        text(u"T_P_Unit"_s, 50),
        text(u"T_P_Tm"_s, 20),
        text(u"Useful_Life"_s, 20),
        integer(u"TempSpxx_Kc_SP"_s),
        text(u"TempSpxx_Spmc"_s, 100),
        integer(u"LldYjzt"_s),
        text(u"Compare_ZW"_s, 50),
        integer(u"tc_id"_s),
        money(u"tcje"_s),
        text(u"ys"_s, 50),
        text(u"pz"_s, 200),
    };
    // None of these is unique, because a part, day, plate or person recurs over many lines. Part
    // and warehouse are indexed together to follow one Stock row through its changes.
    t.indexes = {
        index({u"id"_s}),     index({u"P_ID"_s, u"W_Name"_s}), index({u"Date_Time"_s}), index({u"DW_ID"_s}),
        index({u"Car_NO"_s}), index({u"Personnel_Name"_s}),    index({u"Chain_ID"_s}),
    };
    return t;
}

// One row per counted part, with PD_ID shared by the rows of a sheet. Name, unit, type, quantity
// and cost are columns of the sheet itself, so it can be read without joining the part or stock
// tables.
Table stocktakingSheets()
{
    Table t = named(u"StockPD"_s);
    t.columns = {
        identity(u"id"_s),        text(u"PD_ID"_s, 20),   text(u"W_Name"_s, 50),
        text(u"P_ID"_s, 50),      text(u"P_Name"_s, 100), text(u"P_Unit"_s, 50),
        text(u"P_Type"_s, 50),    real(u"Part_SL"_s),     money(u"Part_CB"_s),
        real(u"PD_SL"_s),         flag(u"zt"_s),          integer(u"PDZT"_s),
        dateTime(u"Date_Time"_s), text(u"U_Name"_s, 50),  text(u"Personnel_Name"_s, 50),
        text(u"Chain_ID"_s, 50),  text(u"PD_Djid"_s, 20),
    };
    t.indexes = {index({u"PD_ID"_s})};
    return t;
}

// The only table here without an identity column: month, warehouse and part form the key, so
// closing the same month twice fails on the duplicate unless the earlier rows are removed first.
Table monthEndClosings()
{
    Table t = named(u"Stock_Yj"_s);
    t.columns = {
        text(u"Yj_Yf"_s, 7),   date(u"Yj_Ksrq"_s),  date(u"Yj_Jzrq"_s),  dateTime(u"Yj_Rq"_s), text(u"U_Name"_s, 50),
        text(u"W_Name"_s, 50), text(u"P_ID"_s, 50), real(u"Yj_Qckc"_s),  money(u"Yj_Qcje"_s),  real(u"Yj_Rksl"_s),
        money(u"Yj_Rkje"_s),   real(u"Yj_Cksl"_s),  money(u"Yj_Ckje"_s), real(u"Yj_Llsl"_s),   money(u"Yj_Llje"_s),
        real(u"Yj_Qmkc"_s),    money(u"Yj_Qmje"_s),
    };
    t.primaryKey = {u"Yj_Yf"_s, u"W_Name"_s, u"P_ID"_s};
    return t;
}

// Holds two warehouse names with one quantity and one amount, and no part column, so a row stands
// for a move as a whole.
Table warehouseMoves()
{
    Table t = named(u"Stock_Yk"_s);
    t.columns = {
        identity(u"id"_s), dateTime(u"Date_Time"_s), text(u"W_Name1"_s, 50), text(u"W_Name2"_s, 50), real(u"Kcsl"_s),
        money(u"Kcje"_s),  text(u"jbr"_s, 50),       text(u"bz"_s, 100),     text(u"U_Name"_s, 50),
    };
    return t;
}

// Indexed by part and by time, but not uniquely, so a part can have any number of adjustments.
Table costChanges()
{
    Table t = named(u"CB_Change"_s);
    t.columns = {
        identity(u"id"_s), text(u"P_ID"_s, 50), text(u"W_Name"_s, 50),    money(u"y_cb"_s),
        money(u"h_cb"_s),  real(u"sl"_s),       dateTime(u"Date_Time"_s), text(u"U_Name"_s, 50),
    };
    t.indexes = {index({u"P_ID"_s}), index({u"Date_Time"_s})};
    return t;
}

} // namespace

// The table functions above are local to this file, so a new one reaches the schema only through
// this list.
QList<Table> stockTables()
{
    return {stock(), stockChange(), stocktakingSheets(), monthEndClosings(), warehouseMoves(), costChanges()};
}

} // namespace db::schema
