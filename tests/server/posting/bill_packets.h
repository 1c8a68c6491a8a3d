// A fixture for tests of the save methods with a small set of master data.
#pragma once

#include "sale_packets.h"
#include "server_fixture.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

// A line of a stocktaking sheet: book quantity, unit cost, counted quantity, counted or not.
struct CountFields
{
    QString part;
    double book = 0;
    double cost = 0;
    double counted = 0;
    bool isCounted = true;
};

// A bill that a voucher settles, with the part paid and the part waived. saveVoucher sends these
// as hkje and yhje.
struct VoucherBill
{
    QString id;
    double paid = 0;
    double discount = 0;
    // Sent as fk_zt. An unticked bill still goes into the packet, so a test can show how the
    // server treats a bill that is listed but not chosen.
    bool ticked = true;
};

// Each test gets its own object, set up and torn down around it. The helpers come in two kinds:
// those returning a Reply leave its judgement to the test, through expectOk or expectRefused,
// while saved and receive check for success themselves and suit the steps that lead up to the
// point of a test.
class PostingFixture : public ServerFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The day appears in the expected bill numbers and the time in stored dates, so changing it
    // breaks literals throughout the tests. The dates written out as defaults below have to move
    // with it.
    static inline const QDateTime today{QDate(2026, 12, 15), QTime(9, 30)};

    Reply save(const QString &method, const QList<LineFields> &lines, const HeaderFields &header,
               const QString &clientId = defaultClient);
    // Saves and expects success; returns the bill number.
    QString saved(const QString &method, const QList<LineFields> &lines, const HeaderFields &header);

    // Update_Fjz_Ckd, Update_Delete_Ckd, Update_Fjz_Rkd or Update_Delete_Rkd of bill `id`, with the
    // other fields of the packet deliberately wrong: the stored rows hold the truth.
    Reply reverse(const QString &method, const QString &id, const QString &reason = QStringLiteral("反结账"),
                  const QString &operatorName = QStringLiteral("admin"), const QString &clientId = defaultClient);

    // The calls of the inventory, voucher and exchange methods, shared by their tests and the
    // end-to-end scenarios.
    static HeaderFields stockHeader(const QString &date = u"2026-12-15 09:30"_s)
    {
        // The account is blanked because these bills take no payment; the rest keeps the defaults
        // of HeaderFields. Callers change the remark or add a sheet number on the copy they get.
        HeaderFields h;
        h.account.clear();
        h.date = date;
        h.remark = u"仓库整理"_s;
        return h;
    }

    // Receives `quantity` of `part` at `price` into `warehouse`, paid in cash, on `date`.
    void receive(const QString &part, double quantity, double price, const QString &warehouse = mainWarehouse,
                 const QString &date = u"2026-12-15 09:30"_s)
    {
        // Due and paid are the same product, so the supplier is owed nothing: 10 at 5 sends 50 and
        // 50. The warehouse stands in the header and again on the line.
        HeaderFields h{u"G1"_s, quantity * price, quantity * price, 0, 0, warehouse};
        h.date = date;
        // The line takes the price before the quantity, the reverse of this method's own
        // parameters; the 1 is the discount rate, meaning no discount.
        saved(u"Save_cgjh"_s, {{part, price, quantity, 1, warehouse}}, h);
    }

    // Books opening stock of a part. The cost comes before the quantity here, while receive takes
    // the quantity first, and the compiler cannot tell two swapped doubles apart.
    Reply opening(const QString &part, double cost, double quantity, const QString &warehouse = mainWarehouse)
    {
        const QJsonArray fields{
            packetField(u"W_Name"_s, u"string"_s, 50),     packetField(u"P_id"_s, u"string"_s, 50),
            packetField(u"Part_CB"_s, u"float"_s),         packetField(u"Part_Sl"_s, u"float"_s),
            packetField(u"u_name"_s, u"string"_s, 50),     packetField(u"P_unit"_s, u"string"_s, 20),
            packetField(u"P_tm"_s, u"string"_s, 20),       packetField(u"Chain_ID"_s, u"string"_s, 20),
            packetField(u"Useful_Life"_s, u"string"_s, 20)};
        // The nine values are matched to the nine fields above by position, so a field added to
        // one list needs its value at the same place in the other. The cost is a plain number, as
        // its field is a float and not a currency.
        const QJsonArray row{warehouse, part, cost, quantity, u"admin"_s, u"个"_s, u""_s, u"01"_s, u""_s};
        return call(u"Spxx_Qcjz"_s,
                    {u"demo"_s, u""_s, QJsonObject{{u"fields"_s, fields}, {u"rows"_s, QJsonArray{row}}}});
    }

    // Stores a stocktaking sheet without posting it; postSheet is the call that books the
    // differences. Passing another operator or client lets a test act as a second user.
    Reply saveSheet(const QString &sheet, const QList<CountFields> &lines, const QString &operatorName = u"admin"_s,
                    const QString &clientId = defaultClient)
    {
        const QJsonArray lineFields{packetField(u"spid"_s, u"string"_s, 50), packetField(u"spmc"_s, u"string"_s, 50),
                                    packetField(u"dw"_s, u"string"_s, 50),   packetField(u"lx"_s, u"string"_s, 50),
                                    packetField(u"kcsl"_s, u"float"_s),      packetField(u"dj"_s, u"currency"_s),
                                    packetField(u"kcze"_s, u"currency"_s),   packetField(u"pdsl"_s, u"float"_s),
                                    packetField(u"yksl"_s, u"float"_s),      packetField(u"ykje"_s, u"currency"_s),
                                    packetField(u"zt"_s, u"boolean"_s),      packetField(u"jm"_s, u"string"_s, 50),
                                    packetField(u"tm"_s, u"string"_s, 20),   packetField(u"gg"_s, u"string"_s, 20),
                                    packetField(u"xh"_s, u"string"_s, 20),   packetField(u"hjwz"_s, u"string"_s, 50)};
        QJsonArray rows;
        for (const CountFields &c : lines) {
            // The difference is worked out here: a book quantity of 10 and a count of 8 send −2.
            // The two amounts, kcze and ykje, go as null. The cost is dereferenced unchecked, so a
            // test has to pass one that Currency can hold.
            rows.append(QJsonArray{c.part, u"名称"_s + c.part, u"个"_s, u""_s, c.book,
                                   Currency::fromDouble(c.cost)->toWire(), QJsonValue(), c.counted, c.counted - c.book,
                                   QJsonValue(), c.isCounted, u""_s, u""_s, u""_s, u""_s, u""_s});
        }
        const QJsonArray headerFields{packetField(u"rq"_s, u"string"_s, 20),
                                      packetField(u"w_name"_s, u"string"_s, 50),
                                      packetField(u"Personnel_Name"_s, u"string"_s, 50),
                                      packetField(u"U_name"_s, u"string"_s, 20),
                                      packetField(u"Chain_ID"_s, u"string"_s, 20),
                                      packetField(u"PDZT"_s, u"integer"_s),
                                      packetField(u"pd_id"_s, u"string"_s, 20)};
        // The date is empty and the warehouse is fixed to the main one, so a sheet for another
        // warehouse needs a packet of its own. The sheet number comes last, as pd_id.
        const QJsonArray header{u""_s, mainWarehouse, u"陈刚"_s, operatorName, u"01"_s, 0, sheet};
        return call(u"Update_Kcpd_Temp"_s,
                    {u"demo"_s, u""_s, QJsonObject{{u"fields"_s, lineFields}, {u"rows"_s, rows}},
                     QJsonObject{{u"fields"_s, headerFields}, {u"rows"_s, QJsonArray{header}}}},
                    clientId);
    }

    // Posts the counted lines; the header carries the sheet's date (the client's) and its number.
    Reply postSheet(const QString &sheet, const QList<CountFields> &lines)
    {
        const QJsonArray fields{packetField(u"P_ID"_s, u"string"_s, 50), packetField(u"kcsl"_s, u"float"_s),
                                packetField(u"dj"_s, u"currency"_s),     packetField(u"pdsl"_s, u"float"_s),
                                packetField(u"bz"_s, u"string"_s, 150),  packetField(u"Kc_SP"_s, u"integer"_s),
                                packetField(u"kccb"_s, u"currency"_s),   packetField(u"dw"_s, u"string"_s, 50),
                                packetField(u"dzl"_s, u"float"_s)};
        QJsonArray rows;
        // isCounted is not looked at: each line passed in is sent, so the caller leaves out the
        // uncounted ones.
        for (const CountFields &c : lines) {
            const QString cost = Currency::fromDouble(c.cost)->toWire();
            // The same cost fills both dj and kccb, and the conversion factor dzl is 1, so
            // quantities are in the part's own unit.
            rows.append(QJsonArray{c.part, c.book, cost, c.counted, u""_s, 0, cost, u"个"_s, 1});
        }
        // The date lies two weeks before the fixed clock, so a test can tell whether a stored date
        // came from the client or from the server.
        HeaderFields h = stockHeader(u"2026-12-01"_s);
        h.remark = u"库存盘点"_s;
        h.orderId = sheet;
        return call(u"Save_KcPd"_s,
                    {u"demo"_s, u""_s, u""_s, QJsonObject{{u"fields"_s, fields}, {u"rows"_s, rows}}, headerPacket(h)});
    }

    // The month and its first and last day are passed on as given; nothing here checks that they
    // belong together, which lets a test send a wrong range.
    Reply closeMonth(const QString &month, const QString &first, const QString &last)
    {
        return call(u"Update_Yj"_s, {u"demo"_s, u""_s, month, first, last, u"admin"_s});
    }

    // Settles bills of a customer or a supplier with one voucher. With `prepayment` true the Yfk
    // field is set, and the list of bills may be empty.
    Reply saveVoucher(const QString &method, double amount, double discount, bool prepayment,
                      const QList<VoucherBill> &bills, const QString &party, const QString &date = u"2026-12-15"_s)
    {
        // One method name selects the customer's packet; any other name gets the supplier's field
        // names, so a misspelt customer method is sent with the wrong fields.
        const bool sales = method == u"Update_Khzw"_s;
        QJsonArray fields{packetField(sales ? u"kh_id"_s : u"Ghs_id"_s, u"string"_s, 20),
                          packetField(sales ? u"kh_Name"_s : u"Ghs_Name"_s, u"string"_s, 100),
                          packetField(u"fkje"_s, u"currency"_s),
                          packetField(u"yhje"_s, u"currency"_s),
                          packetField(u"fkfs"_s, u"string"_s, 20),
                          packetField(u"ygmc"_s, u"string"_s, 20),
                          packetField(u"rq"_s, u"string"_s, 20),
                          packetField(u"bz"_s, u"string"_s, 100),
                          packetField(u"U_Name"_s, u"string"_s, 20),
                          packetField(u"Yfk"_s, u"boolean"_s)};
        QJsonArray row{party,
                       u"往来"_s,
                       Currency::fromDouble(amount)->toWire(),
                       Currency::fromDouble(discount)->toWire(),
                       cash,
                       u"陈刚"_s,
                       date,
                       u""_s,
                       u"admin"_s,
                       prepayment};
        // KhOrHy exists for customers only. Field and value are appended together, which keeps
        // both lists at the same length and in the same order.
        if (sales) {
            fields.append(packetField(u"KhOrHy"_s, u"integer"_s));
            row.append(0);
        }
        const QJsonArray billFields{packetField(u"fk_zt"_s, u"boolean"_s), packetField(u"id"_s, u"string"_s, 20),
                                    packetField(u"hkje"_s, u"currency"_s), packetField(u"yhje"_s, u"currency"_s)};
        QJsonArray billRows;
        for (const VoucherBill &b : bills) {
            billRows.append(QJsonArray{b.ticked, b.id, Currency::fromDouble(b.paid)->toWire(),
                                       Currency::fromDouble(b.discount)->toWire()});
        }
        // The explicit QJsonValue makes the row a single element of the list of rows, not the list
        // itself.
        return call(method,
                    {u"demo"_s, u""_s, packetOf(fields, QJsonArray{QJsonValue(row)}), packetOf(billFields, billRows)});
    }

    // Takes some goods back and issues others in one bill. Both lists have the same packet shape,
    // so only their order tells them apart: returned lines first, issued lines second.
    Reply exchange(const QList<LineFields> &takenBack, const QList<LineFields> &issued, const HeaderFields &header)
    {
        return call(u"Update_Xshh"_s,
                    {u"demo"_s, u""_s, u""_s, headerPacket(header), linesPacket(takenBack), linesPacket(issued)});
    }

    static void expectOk(const Reply &r);
    // Refused with status 1 and a message that contains `message`.
    static void expectRefused(const Reply &r, const QString &message);

    // Reads the Stock row itself, not what a reply said. A NULL quantity also reads as 0, so a
    // test that cares whether a row exists has to count the rows.
    double stockOf(const QString &part, const QString &warehouse = mainWarehouse);
    // The average unit cost in one warehouse, not the value of the stock: 20 pieces worth 90 give
    // 4.5.
    Currency costOf(const QString &part, const QString &warehouse = mainWarehouse);
    Currency money(const QString &sql, const QVariantList &binds = {});
    // The first column of every row of a query on the demo set.
    QVariantList column(const QString &sql, const QVariantList &binds = {});
    // Counts and sums that any posting changes: compared before and after a refused call.
    QString booksSnapshot();
    // The broken invariants of the demo set, one text each ("(1) stock of ...").
    QStringList booksViolations();
    // Set by a test that breaks the books on purpose; otherwise every test ends with them agreeing.
    bool m_booksBroken = false;
};
