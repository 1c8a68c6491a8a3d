/*
 * Fills the test account with repair work at several stages: quotations, dispatches, requisitions,
 * settled bills from two months and online bookings. SetUp() seeds the master data, then
 * saveDocuments() sends the papers through the server in the order a job would produce them,
 * because later papers carry the numbers of earlier ones. addBookings() follows with rows dated
 * around the current day, and a check of the books closes the setup. Tests reach the results
 * through the stored bill numbers and booking ids, and read tables back as plain text lines.
 */
#include "repair_query_pages_fixture.h"

#include "base/U_Public.h"
#include "base/query.h"
#include "base/server_call.h"
#include "repair_packets.h"
#include "transport/TServerMethods1Client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <client_dataset.h>
#include <sql_literal.h>
#include <wire_codec.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A decode failure is recorded with the codec's error text, and the caller carries on with a
// default packet.
DataPacket packet(const QJsonObject &json)
{
    QString error;
    std::optional<DataPacket> p = wire::decodePacket(QJsonDocument(json).toJson(QJsonDocument::Compact), &error);
    EXPECT_TRUE(p) << error.toStdString();
    return p.value_or(DataPacket());
}

// The packet with `field` of its first row set to `value`.
QJsonObject withValue(QJsonObject json, const QString &field, const QJsonValue &value)
{
    // Rows are arrays without names, so the position of a name in fields gives the cell to change.
    // The packet needs at least one row. A name that is not found leaves it unchanged, with no
    // error.
    const QJsonArray fields = json[u"fields"_s].toArray();
    QJsonArray rows = json[u"rows"_s].toArray();
    QJsonArray row = rows[0].toArray();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].toObject()[u"name"_s].toString() == field) {
            row[i] = value;
        }
    }
    // Qt's JSON arrays are values, so row and rows are copies. Each has to be written back into
    // its parent or the change is lost.
    rows[0] = row;
    json[u"rows"_s] = rows;
    return json;
}

// Leaves the party at the defaults of RepairFields; the jobs here are told apart by plate and
// date.
RepairFields bill(const QString &plate, const QString &date)
{
    RepairFields r;
    r.plate = plate;
    r.date = date;
    return r;
}

} // namespace

// Gives one line per record, with the cells in the order of fields and a space between them. A
// name ending in # is read as a number and shown with two decimals: "Part_SL#" with a stock of 10
// gives "10.00". The dataset is left at its end afterwards.
QStringList cellsOf(ClientDataSet &ds, const QStringList &fields)
{
    QStringList lines;
    // A dataset that did not open gives an empty list instead of being walked.
    if (!ds.active()) {
        return lines;
    }
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList cells;
        for (const QString &f : fields) {
            if (f.endsWith(u'#')) {
                cells << QString::number(ds.FieldByName(f.chopped(1)).asFloat(), 'f', 2);
            } else {
                cells << ds.FieldByName(f).asString();
            }
        }
        lines << cells.join(u' ');
    }
    return lines;
}

void RepairQueryPages::SetUp()
{
    LoggedInClient::SetUp();
    if (IsSkipped()) {
        return;
    }
    for (const QString &table :
         {u"PartBasic"_s, u"Stock"_s, u"StockChange"_s, u"PJ_CK"_s, u"TempSheet"_s, u"Temp_Ygtc"_s, u"Items_Ygtc"_s,
          u"CustomerBasic"_s, u"PersonnelBasic"_s, u"RepairBasic"_s, u"Quotations"_s, u"Qtjc"_s, u"KHFk"_s, u"pgd"_s,
          u"Pgd_Items_Ygtc"_s, u"lld"_s, u"Hyyyjl"_s}) {
        ASSERT_EQ(server->execInAccountSet(u"DELETE FROM "_s + table), QString());
    }
    // Quoted as an SQL literal, because it is put straight into the statement text. A single arg()
    // call replaces all three %1 markers below.
    const QString chain = sql::quoted(U_Public::Chain_Name);
    // Settlement keeps its rows and just has dqje put back to S_Money, so amounts from earlier
    // work do not carry over. P1 opens with 10 units. The documents take 1 for the December bill,
    // 1 for the November job and 2 for the open job, 4 in all, so stock does not run out.
    exec({
        u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Brand, P_Tm, P_TradePrice1, "
        "P_RetailPrice, Kc_SP, P_StopUse) VALUES ('P1', '机油滤芯', 'jylx', '个', 'W712', '曼牌', '6901', 30, 40, 0, 0)"_s,
        u"UPDATE Settlement SET dqje = S_Money"_s,
        u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, P_ID, sl, Unit_SL, KC_sl, dj, dzl, W_Name, Date_Time, "
        "TempSpxx_Kc_SP) VALUES ('QC0001', 1, '期初库存', 0, 'P1', 10, 10, 10, 20, 1, '总仓库', "
        "'2026-01-01 00:00:00', 0)"_s,
        u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('P1', '总仓库', 10, 20)"_s,
        u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_NameShort, Personnel_Stop, "
        "Chain_Name) VALUES ('Y1', '王工', 'wg', 0, %1), ('Y2', '李工', 'lg', 0, %1), ('Y3', '陈刚', 'cg', 0, %1)"_s
            .arg(chain),
        u"INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense, R_FetchMoney, R_Zt, MrORWx) VALUES "
        "('R1', '更换机油', 'ghjy', 50, 10, 0, 1), ('R2', '四轮定位', 'sldw', 100, 10, 0, 1)"_s,
        u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Tel, C_Money, C_Stop, mr, mrsj, PJ_zk, WX_zk) VALUES "
        "('K1', '张三', '13800000000', 0, 0, 0, 0, 1, 1)"_s,
    });
    saveDocuments();
    addBookings();
    // An empty text means the check found nothing. Converting to std::string lets the test
    // framework print the text readably when it did.
    ASSERT_EQ(server->booksCheck().toStdString(), std::string());
}

// Shared by the document lambdas: the call writes the new number into a local through the
// reference. A failure is recorded but does not stop the setup, and the number is then returned as
// the call left it.
QString RepairQueryPages::save(const std::function<int(TServerMethods1Client &, QString &)> &call)
{
    QString number;
    EXPECT_TRUE(core::callServer(core::prefix::hint, [&](TServerMethods1Client &s) { return call(s, number); }))
        << shownTexts();
    return number;
}

void RepairQueryPages::saveDocuments()
{
    const auto quotation = [this](const QString &plate, const QList<ServiceFields> &services,
                                  const QList<PartFields> &parts, const QString &arrival = {}) {
        QuotationFields q;
        q.plate = plate;
        q.services = services;
        q.parts = parts;
        QJsonObject header = quotationHeaderPacket(q);
        // Without an arrival the header keeps what quotationHeaderPacket() wrote. With one,
        // Begin_Date_Time is overwritten in the finished packet, which places the quotation in
        // another month.
        if (!arrival.isEmpty()) {
            header = withValue(header, u"Begin_Date_Time"_s, arrival);
        }
        return save([&](TServerMethods1Client &s, QString &no) {
            return s.Update_Quotations(U_Public::Client_Database, U_Public::Result_Str, no, packet(header),
                                       packet(quotationItemsPacket(q)), packet(quotationPartPacket(q)));
        });
    };
    // Takes the fields by value, since it sets paid and the caller's copy should stay as it was.
    // All bills made here are paid in full. closesJob picks Save_Wxjsd, used for the job that had
    // a dispatch and a requisition, instead of Save_Wxd.
    const auto settle = [this](RepairFields r, bool closesJob) {
        r.paid = r.dueTotal();
        return save([&](TServerMethods1Client &s, QString &no) {
            const DataPacket h = packet(repairHeaderPacket(r)), w = packet(servicePacket(r)), p = packet(partPacket(r)),
                             c = packet(commissionPacket(r));
            return closesJob ? s.Save_Wxjsd(U_Public::Client_Database, U_Public::Result_Str, no, h, w, p, c)
                             : s.Save_Wxd(U_Public::Client_Database, U_Public::Result_Str, no, h, w, p, c);
        });
    };
    const auto dispatch = [this](const RepairFields &r) {
        return save([&](TServerMethods1Client &s, QString &no) {
            return s.Save_Pgd(U_Public::Client_Database, U_Public::Result_Str, no, packet(dispatchHeaderPacket(r)),
                              packet(servicePacket(r)), packet(commissionPacket(r)));
        });
    };
    const auto requisition = [this](const RepairFields &r) {
        return save([&](TServerMethods1Client &s, QString &no) {
            return s.Save_Lld(U_Public::Client_Database, U_Public::Result_Str, no, packet(requisitionHeaderPacket(r)),
                              packet(partPacket(r)));
        });
    };

    // 粤B111: quoted, then settled with two mechanics on the first line, one on the second, none on
    // the third, a part from stock and a temporary part.
    RepairFields b1 = bill(u"粤B111"_s, u"2026-12-15 09:30:00"_s);
    // The quotation has to be saved first, because the bill refers to it by the number the server
    // returns.
    b1.quotation = quotation(b1.plate, {{1, u"R1"_s, 60, 1, 1}}, {});
    b1.services = {
        {1, u"R1"_s, 60, 1, 1, u"王工;李工;"_s}, {2, u"R2"_s, 100, 2, 0.9, u"王工;"_s}, {3, u"R1"_s, 50, 1, 1}};
    b1.commissions = {{1, u"Y1"_s, u"王工"_s, 8}, {1, u"Y2"_s, u"李工"_s, 12}, {2, u"Y1"_s, u"王工"_s, 10}};
    b1.parts = {{u"P1"_s, 40, 1}, {u"临时配件"_s, 25, 1}};
    settledBill = settle(b1, false);

    RepairFields b2 = bill(u"粤B222"_s, u"2026-12-15 10:00:00"_s);
    b2.services = {{1, u"R2"_s, 90, 1, 1, u"王工;李工;陈刚;"_s}};
    // Three mechanics share one service line with 3 each, 9 for the line. A query that joins
    // services to commissions meets three rows for this one service.
    b2.commissions = {{1, u"Y1"_s, u"王工"_s, 3}, {1, u"Y2"_s, u"李工"_s, 3}, {1, u"Y3"_s, u"陈刚"_s, 3}};
    sharedBill = settle(b2, false);

    // Same plate as the first bill but a month earlier, so a plate filter finds both and a
    // December date range just one.
    RepairFields b3 = bill(u"粤B111"_s, u"2026-11-10 09:00:00"_s);
    b3.services = {{1, u"R1"_s, 70, 1, 1, u"王工;"_s}};
    b3.commissions = {{1, u"Y1"_s, u"王工"_s, 5}};
    novemberBill = settle(b3, false);

    // 粤C333: a first job dispatched, requisitioned and settled in November ...
    RepairFields first = bill(u"粤C333"_s, u"2026-11-12 09:00:00"_s);
    first.services = {{1, u"R1"_s, 55, 1, 1, u"陈刚;"_s}};
    first.commissions = {{1, u"Y3"_s, u"陈刚"_s, 4}};
    const QString firstDispatch = dispatch(first);
    // The requisition gets its own fields with parts alone, so the services already dispatched
    // stay out of it.
    RepairFields firstParts = bill(first.plate, first.date);
    firstParts.parts = {{u"P1"_s, 40, 1}};
    const QString firstRequisition = requisition(firstParts);
    first.dispatches = firstDispatch;
    first.parts = {{u"P1"_s, 40, 1}};
    // The bill's part line points at the requisition line it came from. This works because the
    // requisition has a single line: with two, column() would return something like "5|6", which
    // toLongLong() turns into 0.
    first.parts[0].requisitionLine =
        column(u"SELECT Auto_ID FROM lld WHERE id = %1"_s.arg(sql::quoted(firstRequisition))).toLongLong();
    earlierJobBill = settle(first, true);

    // ... and the job now in the workshop: quoted, dispatched twice, requisitioned.
    RepairFields now = bill(u"粤C333"_s, u"2026-12-15 11:00:00"_s);
    now.quotation = quotation(now.plate, {{1, u"R2"_s, 80, 1, 1}}, {});
    now.services = {{1, u"R2"_s, 80, 1, 1, u"李工;"_s}};
    now.commissions = {{1, u"Y2"_s, u"李工"_s, 6}};
    dispatch(now);
    now.services = {{2, u"R1"_s, 30, 1, 1, u"王工;"_s}};
    now.commissions = {{2, u"Y1"_s, u"王工"_s, 2}};
    dispatch(now);
    now.services.clear();
    now.commissions.clear();
    now.parts = {{u"P1"_s, 40, 2}};
    // No settle() call follows for this job, which is what keeps it open in the workshop.
    requisition(now);

    // Neither of these quotations is taken up by a later document, so their plates have no
    // dispatch or bill.
    quotation(u"粤D444"_s, {{1, u"R1"_s, 45, 1, 1}}, {{u"P1"_s, 40, 1}});
    quotation(u"粤E555"_s, {{1, u"R2"_s, 100, 1, 1}}, {}, u"2026-11-20 08:00:00"_s);
}

void RepairQueryPages::addBookings()
{
    // The official account writes the bookings; the day's come in list order (by time).
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    // Bookings are dated from the clock, unlike the fixed dates of the bills, and the one for
    // yesterday must stay out of the day's list.
    const QString yesterday = QDate::currentDate().addDays(-1).toString(u"yyyy-MM-dd"_s);
    // The plate 粤B50% holds a real percent sign, which LIKE treats as a wildcard unless it is
    // escaped. arg() leaves it alone because no digit follows it.
    ASSERT_EQ(
        server->execInAccountSet(
            u"INSERT INTO Hyyyjl (cphm, lxdh, zt, yynr, yyrq1, yyrqbz, bz, OpenID) VALUES "
            "('粤B111', '13800000001', 0, '保养', '%1 09:00:00', '%1 09:00-09:30', '', 'o1'), "
            "('粤B50%', '13800000002', 1, '洗车', '%1 10:00:00', '%1 10:00-10:30', '', 'o2'), "
            "('粤C333', '13800000003', 0, '钣金', '%1 14:00:00', '%1 14:00-14:30', '', 'o3'), "
            "('粤D444', '13800000004', 2, '喷漆', '%1 15:00:00', '%1 15:00-15:30', '', 'o4'), "
            "('粤B112', '13800000005', 0, '保养', '%2 09:00:00', '%2 09:00-09:30', '', 'o5')"_s.arg(today, yesterday)),
        QString());
    // Compares the date part of yyrq1 with the same today string used for the insert. The ids come
    // back by time, so index 0 is 粤B111, 1 is 粤B50%, 2 is 粤C333 and 3 is 粤D444.
    const std::optional<QStringList> ids = query::firstColumn(
        u"SELECT id FROM Hyyyjl WHERE substr(yyrq1, 1, 10) = %1 ORDER BY yyrq1"_s.arg(sql::quoted(today)));
    // Has to come before the dereference below, which is undefined on an empty optional.
    ASSERT_TRUE(ids);
    bookingIds = *ids;
}

QStringList RepairQueryPages::rowsOf(const QString &sql, const QStringList &fields)
{
    ClientDataSet ds;
    // The SQL is added to the failure message, since many tests may pass through this one line.
    // The rows are still formatted after a failure.
    EXPECT_TRUE(U_Public::Select_SQL(sql, ds)) << sql.toStdString() << shownTexts();
    return cellsOf(ds, fields);
}

// Joins the values with a bar, so one row comes back as the bare value, which saveDocuments()
// relies on when it converts an id to a number.
QString RepairQueryPages::column(const QString &sql)
{
    const std::optional<QStringList> texts = query::firstColumn(sql);
    EXPECT_TRUE(texts) << shownTexts();
    return texts.value_or(QStringList()).join(u'|');
}
