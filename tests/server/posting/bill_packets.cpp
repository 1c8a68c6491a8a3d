/*
 * Runs posting tests against a live server with a small, known set of books. Setting up fixes the
 * clock, logs in and inserts one warehouse, two stocked parts, a service, a supplier and a
 * customer, so that bill numbers and balances can be worked out by hand. The calling helpers build
 * packets and send them through the wire, while the reading helpers query the database directly
 * and so check what was stored, not what was answered. Tearing down compares the books with their
 * invariants after each test that ran and did not break them on purpose.
 */
#include "bill_packets.h"

#include "db/transaction.h"
#include "method_context.h"
#include "posting/books_check.h"

#include <QSqlQuery>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

void PostingFixture::SetUp()
{
    ServerFixture::SetUp();
    // A skip in the base class only leaves the base's own function, so the flag has to be checked
    // before the statements below touch a database.
    if (IsSkipped()) {
        return;
    }
    // Bill numbers carry the day: with the clock at 2026-12-15 the first receipt is
    // RK202612150001.
    MethodContext::fixClock(today);
    logIn();
    execDirect(u"INSERT INTO WareBasic (W_Name) VALUES (?)"_s, {secondWarehouse});
    for (const QString part : {u"P1"_s, u"P2"_s}) {
        execDirect(u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit) VALUES (?, ?, '个')"_s, {part, u"名称"_s + part});
    }
    // Kc_SP is 1 for S1 only: selling it moves no stock, unlike P1 and P2.
    execDirect(u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, Kc_SP) VALUES ('S1', '洗车服务', '次', 1)"_s);
    execDirect(u"INSERT INTO ProvideBasic (Provide_id, Provide_Name) VALUES ('G1', '供货商一')"_s);
    execDirect(u"INSERT INTO CustomerBasic (C_ID, C_Name) VALUES ('K1', '客户一')"_s);
}

void PostingFixture::TearDown()
{
    // A skipped test has no books to compare. EXPECT, not ASSERT, lets the two steps below run
    // even when the books disagree.
    if (!IsSkipped() && !m_booksBroken) {
        EXPECT_EQ(booksViolations(), QStringList());
    }
    // The fixed time is static and outlives the fixture, so it is released even after a skip.
    MethodContext::fixClock(std::nullopt);
    ServerFixture::TearDown();
}

Reply PostingFixture::save(const QString &method, const QList<LineFields> &lines, const HeaderFields &header,
                           const QString &clientId)
{
    return call(method, {u"demo"_s, u""_s, u""_s, linesPacket(lines), headerPacket(header)}, clientId);
}

QString PostingFixture::saved(const QString &method, const QList<LineFields> &lines, const HeaderFields &header)
{
    // The result goes on to the caller, and ASSERT cannot be used in a function that returns a
    // value; a refused save is therefore reported by EXPECT and the test carries on.
    const Reply r = save(method, lines, header);
    EXPECT_EQ(r.status, 200) << r.error().toStdString();
    EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
    return r.text(1);
}

Reply PostingFixture::reverse(const QString &method, const QString &id, const QString &reason,
                              const QString &operatorName, const QString &clientId)
{
    const QJsonArray fields{QJsonObject{{u"name"_s, u"id"_s}, {u"type"_s, u"string"_s}, {u"size"_s, 20}},
                            QJsonObject{{u"name"_s, u"Dj_zt"_s}, {u"type"_s, u"integer"_s}},
                            QJsonObject{{u"name"_s, u"W_Name"_s}, {u"type"_s, u"string"_s}, {u"size"_s, 50}},
                            QJsonObject{{u"name"_s, u"u_name"_s}, {u"type"_s, u"string"_s}, {u"size"_s, 20}},
                            QJsonObject{{u"name"_s, u"YF_je"_s}, {u"type"_s, u"currency"_s}},
                            QJsonObject{{u"name"_s, u"bz"_s}, {u"type"_s, u"string"_s}, {u"size"_s, 200}}};
    // Only the id, the operator and the reason come from the caller. State 9, the other warehouse
    // and the amount 999 match no stored bill, so a server that believed them would post wrong
    // figures.
    const QJsonObject packet{{u"fields"_s, fields},
                             {u"rows"_s, QJsonArray{QJsonArray{id, 9, u"别的仓库"_s, operatorName, u"999"_s, reason}}}};
    return call(method, {u"demo"_s, u""_s, packet}, clientId);
}

void PostingFixture::expectOk(const Reply &r)
{
    // A failed ASSERT leaves this helper only, not the test that called it; it keeps the code from
    // being read out of a failed reply.
    ASSERT_EQ(r.status, 200) << r.error().toStdString();
    EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
}

void PostingFixture::expectRefused(const Reply &r, const QString &message)
{
    ASSERT_EQ(r.status, 200) << r.error().toStdString();
    EXPECT_EQ(r.code(), 1);
    EXPECT_TRUE(r.text(0).contains(message)) << r.text(0).toStdString();
}

QVariantList PostingFixture::column(const QString &sql, const QVariantList &binds)
{
    db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Read);
    QVariantList values;
    QSqlQuery q = tx.exec(sql, binds);
    while (q.next()) {
        values << q.value(0);
    }
    tx.commit();
    return values;
}

double PostingFixture::stockOf(const QString &part, const QString &warehouse)
{
    return scalar(u"SELECT Part_SL FROM Stock WHERE P_ID = ? AND W_Name = ?"_s, {part, warehouse}).toDouble();
}

Currency PostingFixture::money(const QString &sql, const QVariantList &binds)
{
    // An amount that Currency cannot hold reads as zero, as does a NULL, so an expected zero does
    // not prove that a value was stored.
    return Currency::fromDouble(scalar(sql, binds).toDouble()).value_or(Currency());
}

Currency PostingFixture::costOf(const QString &part, const QString &warehouse)
{
    return money(u"SELECT Part_CB FROM Stock WHERE P_ID = ? AND W_Name = ?"_s, {part, warehouse});
}

QString PostingFixture::booksSnapshot()
{
    // COALESCE turns the sum over an empty table into 0. Two changes that cancel out in a sum stay
    // unseen there, which is why the row counts stand beside the sums.
    QStringList parts;
    for (const QString sql : {
             u"SELECT COUNT(*) FROM StockChange"_s,
             u"SELECT COUNT(*) FROM PJ_CK"_s,
             u"SELECT COUNT(*) FROM PJ_RK"_s,
             u"SELECT COALESCE(SUM(Part_SL), 0) FROM Stock"_s,
             u"SELECT COALESCE(SUM(Part_CB), 0) FROM Stock"_s,
             u"SELECT COALESCE(SUM(C_Money), 0) FROM CustomerBasic"_s,
             u"SELECT COALESCE(SUM(Provide_Money), 0) FROM ProvideBasic"_s,
             u"SELECT COALESCE(SUM(dqje), 0) FROM Settlement"_s,
             u"SELECT COALESCE(SUM(Last_Seq), 0) FROM BillCounter"_s,
             u"SELECT COUNT(*) FROM TempSheet WHERE SaveZT <> 0"_s,
         }) {
        // Four fixed decimals make equal books give equal text, whatever the noise in the last
        // digits of a double.
        parts << QString::number(scalar(sql).toDouble(), 'f', 4);
    }
    return parts.join(u" "_s);
}

QStringList PostingFixture::booksViolations()
{
    db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Read);
    QStringList texts;
    // An empty list means that the books agree; each entry starts with the number of its
    // invariant.
    for (const posting::Violation &v : posting::checkBooks(tx)) {
        texts << u"(%1) %2"_s.arg(v.invariant).arg(v.text);
    }
    tx.commit();
    return texts;
}
