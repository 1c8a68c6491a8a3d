/*
 * Adds the account columns and their index to the member payment records, then the two package
 * counters. Package_Used is filled last, as its column must exist first: 10 bought and 7 left give
 * 3 used.
 */
#include "member_payment_order.h"

#include "table_helpers.h"

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

void orderMemberPayments(Migrator &migrator)
{
    const QString table = u"Member_Account_FKJL"_s;
    migrator.addColumn(table, text(u"Settlement"_s, 50));
    migrator.addColumn(table, money(u"Account_Je"_s));
    migrator.addColumn(table, money(u"dqje"_s));
    migrator.addColumn(table, integer(u"Account_Seq"_s));
    migrator.createIndex(table, index({u"Settlement"_s, u"Account_Seq"_s}));
    migrator.addColumn(u"Member_Package"_s, integer(u"Package_Used"_s));
    migrator.addColumn(u"Member_Package"_s, integer(u"Package_TFCS"_s));
    // What a stored balance is short of its purchase was used.
    migrator.exec(u"UPDATE Member_Package SET Package_Used = Package_cs - Package_SYCS"_s);
}

} // namespace db::schema
