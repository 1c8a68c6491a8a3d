// Bill numbers: the kind's two-letter prefix, the day as yyyymmdd and a daily sequence of at least
// four digits, "CK202612150001". The sequence comes from the BillCounter row of (prefix, day),
// raised by one upsert inside the bill's transaction: SQLite's write lock or PostgreSQL's row lock
// on the counter holds until the bill commits, so two bills never get the same number, and a
// bill that rolls back gives its sequence back together with everything else it wrote.
#pragma once

#include "db/database.h"

#include <QDate>
#include <bill_kind.h>

namespace posting {

QString nextBillNumber(db::SqlRunner &tx, bills::BillKind kind, const QDate &day);
// nextBillNumber in two halves, for SqlRunner::execTogether: the counter's upsert, and the number
// its rows give.
db::PendingStatement billNumbering(bills::BillKind kind, const QDate &day);
QString billNumberOf(QSqlQuery &counted, bills::BillKind kind, const QDate &day);
// The number billNumbering gave, as an SQL term read back from the counter row inside the same
// transaction: rows written after the upsert take the number without it being read first.
db::PendingStatement countedNumberTerm(bills::BillKind kind, const QDate &day);

} // namespace posting
