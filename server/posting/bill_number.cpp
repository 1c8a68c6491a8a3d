/*
 * Draws a bill's number from its counter row and formats it. billNumbering raises the counter,
 * then either billNumberOf formats the returned sequence or countedNumberTerm has the database
 * build the same text. Both formats must stay alike, and each step needs the same kind and day.
 */
#include "bill_number.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

constexpr int sequenceDigits = 4; // up to 9999 bills of a kind a day keep the number 14 characters long

} // namespace

QString nextBillNumber(db::SqlRunner &tx, bills::BillKind kind, const QDate &day)
{
    const db::PendingStatement counting = billNumbering(kind, day);
    QSqlQuery q = tx.exec(counting.sql, counting.binds);
    return billNumberOf(q, kind, day);
}

db::PendingStatement billNumbering(bills::BillKind kind, const QDate &day)
{
    // The first bill of a prefix and day inserts 1; later ones hit the conflict and add one,
    // giving 2, 3 and so on.
    return {u"INSERT INTO BillCounter (Prefix, Bill_Date, Last_Seq) VALUES (?, ?, 1) "
            "ON CONFLICT (Prefix, Bill_Date) DO UPDATE SET Last_Seq = BillCounter.Last_Seq + 1 "
            "RETURNING Last_Seq"_s,
            {bills::numberPrefix(kind).toString(), day.toString(u"yyyy-MM-dd"_s)}};
}

QString billNumberOf(QSqlQuery &counted, bills::BillKind kind, const QDate &day)
{
    const QString prefix = bills::numberPrefix(kind).toString();
    if (!counted.next()) {
        throw db::DbError(u"bill counter %1 %2 returned no sequence"_s.arg(prefix, day.toString(u"yyyy-MM-dd"_s)));
    }
    const qint64 sequence = counted.value(0).toLongLong();
    // Padding sets a minimum width only: 7 becomes 0007, while 12345 stays whole.
    return prefix + day.toString(u"yyyyMMdd"_s) + u"%1"_s.arg(sequence, sequenceDigits, 10, QChar(u'0'));
}

db::PendingStatement countedNumberTerm(bills::BillKind kind, const QDate &day)
{
    // lpad cuts a longer text short, so the width grows with the sequence as in billNumberOf.
    const QString prefix = bills::numberPrefix(kind).toString();
    // The binds follow the placeholders: the number's fixed front first, then the counter's key,
    // whose date has dashes as billNumbering stored it.
    return {u"(SELECT ? || lpad(Last_Seq::text, greatest(%1, length(Last_Seq::text)), '0') FROM BillCounter "
            "WHERE Prefix = ? AND Bill_Date = ?)"_s.arg(sequenceDigits),
            {prefix + day.toString(u"yyyyMMdd"_s), prefix, day.toString(u"yyyy-MM-dd"_s)}};
}

} // namespace posting
