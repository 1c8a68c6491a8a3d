#include "bill_packets.h"

#include "db/transaction.h"
#include "method_context.h"
#include "posting/books_check.h"

#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QJsonObject field(const QString &name, const QString &type, int size = 0)
{
    QJsonObject f{{u"name"_s, name}, {u"type"_s, type}};
    if (size > 0) {
        f[u"size"_s] = size;
    }
    return f;
}

} // namespace

QJsonObject packetField(const QString &name, const QString &type, int size)
{
    return field(name, type, size);
}

QJsonObject packetOf(const QJsonArray &fields, const QJsonArray &rows)
{
    return {{u"fields"_s, fields}, {u"rows"_s, rows}};
}

double dueOf(const QList<LineSpec> &lines)
{
    Currency due;
    for (const LineSpec &l : lines) {
        due += money::lineTotal(*Currency::fromDouble(l.price), l.rate, l.quantity);
    }
    return due.toDouble();
}

QJsonObject linesPacket(const QList<LineSpec> &lines)
{
    const QJsonArray fields{
        field(u"P_ID"_s, u"string"_s, 50),   field(u"P_Name"_s, u"string"_s, 50), field(u"T_P_Unit"_s, u"string"_s, 50),
        field(u"T_P_Tm"_s, u"string"_s, 20), field(u"dj"_s, u"float"_s),          field(u"sl"_s, u"float"_s),
        field(u"zje"_s, u"float"_s),         field(u"bz"_s, u"string"_s, 150),    field(u"dzl"_s, u"float"_s),
        field(u"Kc_SP"_s, u"integer"_s),     field(u"Cx"_s, u"string"_s, 50),     field(u"W_Name"_s, u"string"_s, 50),
        field(u"Cb"_s, u"currency"_s)};
    QJsonArray rows;
    for (const LineSpec &l : lines) {
        const double total =
            l.total.value_or(money::lineTotal(*Currency::fromDouble(l.price), l.rate, l.quantity).toDouble());
        rows.append(QJsonArray{l.part, u"名称"_s + l.part, u"个"_s, u""_s, l.price, l.quantity, total, u""_s, l.rate, 0,
                               u""_s, l.warehouse, Currency::fromDouble(l.cost)->toWire()});
    }
    return {{u"fields"_s, fields}, {u"rows"_s, rows}};
}

QJsonObject headerPacket(const HeaderSpec &h)
{
    const QJsonArray fields{
        field(u"ghs_id"_s, u"string"_s, 20),
        field(u"Ghs_Name"_s, u"string"_s, 200),
        field(u"rq"_s, u"string"_s, 20),
        field(u"ckmc"_s, u"string"_s, 50),
        field(u"ygmc"_s, u"string"_s, 50),
        field(u"fkfs"_s, u"string"_s, 50),
        field(u"bz"_s, u"string"_s, 200),
        field(u"U_name"_s, u"string"_s, 20),
        field(u"Chain_ID"_s, u"string"_s, 20),
        field(u"u_id"_s, u"string"_s, 20),
        field(u"old_id"_s, u"string"_s, 20),
        field(u"yfje"_s, u"float"_s),
        field(u"sfje"_s, u"float"_s),
        field(u"yhje"_s, u"float"_s),
        field(u"yfk"_s, u"float"_s),
        field(u"Print"_s, u"boolean"_s),
        field(u"DD_ID"_s, u"string"_s, 20),
        field(u"zt"_s, u"integer"_s),
        field(u"InvoiceNO"_s, u"string"_s, 50),
        field(u"KhHyZt"_s, u"integer"_s),
        field(u"TH_ID"_s, u"string"_s, 20),
        field(u"FK_czk"_s, u"currency"_s),
    };
    const QJsonArray row{h.party,        u"往来"_s + h.party,
                         h.date,         h.warehouse,
                         u"陈刚"_s,      h.account,
                         u""_s,          h.operatorName,
                         u"01"_s,        u"01"_s,
                         h.replaced,     h.due,
                         h.paid,         h.discount,
                         h.prepayment,   false,
                         QJsonValue(),   QJsonValue(),
                         u""_s,          0,
                         h.returnedBill, u"0"_s};
    return {{u"fields"_s, fields}, {u"rows"_s, QJsonArray{row}}};
}

void PostingFixture::SetUp()
{
    ServerFixture::SetUp();
    if (IsSkipped()) {
        return;
    }
    MethodContext::fixClock(today);
    logIn();
    execDirect(u"INSERT INTO WareBasic (W_Name) VALUES (?)"_s, {secondWarehouse});
    for (const QString part : {u"P1"_s, u"P2"_s}) {
        execDirect(u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit) VALUES (?, ?, '个')"_s, {part, u"名称"_s + part});
    }
    execDirect(u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, Kc_SP) VALUES ('S1', '洗车服务', '次', 1)"_s);
    execDirect(u"INSERT INTO ProvideBasic (Provide_id, Provide_Name) VALUES ('G1', '供货商一')"_s);
    execDirect(u"INSERT INTO CustomerBasic (C_ID, C_Name) VALUES ('K1', '客户一')"_s);
}

void PostingFixture::TearDown()
{
    if (!IsSkipped() && !m_booksBroken) {
        EXPECT_EQ(booksViolations(), QStringList());
    }
    MethodContext::fixClock(std::nullopt);
    ServerFixture::TearDown();
}

Reply PostingFixture::save(const QString &method, const QList<LineSpec> &lines, const HeaderSpec &header,
                           const QString &clientId)
{
    return call(method, {u"demo"_s, u""_s, u""_s, linesPacket(lines), headerPacket(header)}, clientId);
}

QString PostingFixture::saved(const QString &method, const QList<LineSpec> &lines, const HeaderSpec &header)
{
    const Reply r = save(method, lines, header);
    EXPECT_EQ(r.status, 200) << r.error().toStdString();
    EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
    return r.text(1);
}

double PostingFixture::stockOf(const QString &part, const QString &warehouse)
{
    return scalar(u"SELECT Part_SL FROM Stock WHERE P_ID = ? AND W_Name = ?"_s, {part, warehouse}).toDouble();
}

Currency PostingFixture::money(const QString &sql, const QVariantList &binds)
{
    return Currency::fromDouble(scalar(sql, binds).toDouble()).value_or(Currency());
}

Currency PostingFixture::costOf(const QString &part, const QString &warehouse)
{
    return money(u"SELECT Part_CB FROM Stock WHERE P_ID = ? AND W_Name = ?"_s, {part, warehouse});
}

QString PostingFixture::booksSnapshot()
{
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
        parts << QString::number(scalar(sql).toDouble(), 'f', 4);
    }
    return parts.join(u" "_s);
}

QStringList PostingFixture::booksViolations()
{
    db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Read);
    QStringList texts;
    for (const posting::Violation &v : posting::checkBooks(tx)) {
        texts << u"(%1) %2"_s.arg(v.invariant).arg(v.text);
    }
    tx.commit();
    return texts;
}
