// The tables of an account-set database, one function per group of tables. Each function returns
// the tables as the migration that creates them defines them; a later change to a table is a new
// migration (addColumn, createIndex), never an edit of these definitions once a release has
// shipped them.
#pragma once

#include "db/schema.h"

#include <QList>

namespace db::schema {

// Created by migration 1: what login and the two SQL-text methods need.
QList<Table> coreTables();

// Created by migration 2.
QList<Table> masterDataTables(); // parts, customers, suppliers, staff, service items, pick lists
QList<Table> stockTables();      // stock, ledger, stocktaking, month-end, moves, cost changes
QList<Table> billTables();       // sales and purchase headers, temporary bills, allocations
QList<Table> repairTables();     // quotations, dispatch, requisitions, commissions, pre-checks
QList<Table> memberTables();     // members, types, money, points, packages, consumption
QList<Table> financeTables();    // expenses, income, cash and bank entries, bill counters
QList<Table> messagingTables();  // SMS, official account, bookings

// Every table of the current account-set schema, in creation order.
QList<Table> accountSetTables();

// Vehicle pictures are kept per installation, beside the account-set registry, because the
// methods that read and write them carry no account-set name. Not created by accountSetMigrations.
Table carImageTable();

} // namespace db::schema
