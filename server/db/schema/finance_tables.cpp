// Expense and income categories and entries, manual cash and bank entries, and the counters
// behind the daily bill numbers.
#include "account_set_tables.h"
#include "table_helpers.h"

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

namespace {

Table expenseCategories()
{
    Table t = named(u"Fy_Sr"_s);
    // zt is the text "费用" (expense) or "收入" (income) here, unlike Fy_Sr_jl.zt.
    t.columns = {identity(u"id"_s), text(u"mc"_s, 50), text(u"zt"_s, 10), text(u"bz"_s, 100)};
    t.indexes = {uniqueIndex({u"mc"_s, u"zt"_s})};
    return t;
}

Table expenseEntries()
{
    Table t = named(u"Fy_Sr_jl"_s);
    t.columns = {
        identity(u"id"_s),
        text(u"mc"_s, 50),
        money(u"je"_s),
        date(u"rq"_s),
        dateTime(u"jrrq"_s),
        text(u"Personnel_Name"_s, 50),
        text(u"Settlement"_s, 50),
        text(u"bz"_s, 100),
        integer(u"zt"_s),
        text(u"U_Name"_s, 50),
        text(u"Chain_name"_s, 100),
        money(u"dqje"_s),
    };
    t.indexes = {index({u"rq"_s}), index({u"mc"_s}), index({u"Settlement"_s})};
    return t;
}

Table cashEntries()
{
    Table t = named(u"Xj_Yh_jl"_s);
    t.columns = {
        identity(u"id"_s),
        text(u"T_ID"_s, 20),
        text(u"mc"_s, 50),
        money(u"je"_s),
        date(u"rq"_s),
        dateTime(u"jrrq"_s),
        text(u"Personnel_Name"_s, 50),
        text(u"sm"_s, 100),
        text(u"bz"_s, 100),
        text(u"U_Name"_s, 50),
        text(u"Chain_name"_s, 100),
        money(u"dqje"_s),
    };
    t.indexes = {index({u"T_ID"_s}), index({u"rq"_s}), index({u"mc"_s})};
    return t;
}

// The last daily sequence handed out per number prefix and day ("CK" + 20261215 + 0001). The
// server raises Last_Seq with one atomic update inside the bill's transaction.
Table billCounters()
{
    Table t = named(u"BillCounter"_s);
    t.columns = {text(u"Prefix"_s, 2), date(u"Bill_Date"_s), integer(u"Last_Seq"_s)};
    t.primaryKey = {u"Prefix"_s, u"Bill_Date"_s};
    return t;
}

} // namespace

QList<Table> financeTables()
{
    return {expenseCategories(), expenseEntries(), cashEntries(), billCounters()};
}

} // namespace db::schema
