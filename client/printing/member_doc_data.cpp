/*
 * Runs the reads behind the member documents and reshapes rows into what a template can take. The
 * three bill queries share one table and differ in the zt codes they select; the vehicle row
 * becomes a list of texts; the caller's package dataset becomes either structs or a reduced copy.
 * A failed read is reported apart from a read that finds nothing. Ids enter the SQL through
 * sql::quoted, and the amount functions at the end build on Currency texts. Nothing that changes
 * is kept between calls.
 */
#include "printing/member_doc_data.h"

#include "base/U_Public.h"
#include "printing/U_Print_detail.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Print::member {

std::optional<CardValues> cardValues(const QString &hykh)
{
    ClientDataSet rows;
    if (!U_Public::Select_SQL(u"SELECT M_Integral, M_Money FROM Member WHERE M_ID = "_s + sql::quoted(hykh), rows)) {
        return std::nullopt;
    }
    CardValues values;
    // With no matching row the defaults of CardValues stay, so the caller gets zeros inside a
    // filled optional and can tell this from nullopt.
    if (!rows.IsEmpty()) {
        rows.First();
        values.points = int(rows.FieldByName(u"M_Integral").asInteger());
        values.money = rows.FieldByName(u"M_Money").asCurrency();
    }
    return values;
}

QString servicesSql(const QString &billId)
{
    // zt 1 marks the service lines of a bill. The inner join leaves out a line whose T_ID has no
    // RepairBasic row. zje is computed here: dj 50 with sl 3 gives 150.
    return u"SELECT m.T_ID, r.R_Name AS S_Name, m.dj, m.sl, m.dj * m.sl AS zje, m.tcyg AS tcbz, r.R_Expense AS yj "
           "FROM Member_Consumption m JOIN RepairBasic r ON m.T_ID = r.R_ID "
           "WHERE m.Consumption_id = "_s +
           sql::quoted(billId) + u" AND m.zt = 1 ORDER BY m.id"_s;
}

QString productsSql(const QString &billId)
{
    return u"SELECT m.T_ID, p.P_Name, m.dj, m.sl, m.dj * m.sl AS zje, m.tcyg AS tcbz, p.P_RetailPrice AS yj "
           "FROM Member_Consumption m JOIN PartBasic p ON m.T_ID = p.P_ID "
           "WHERE m.Consumption_id = "_s +
           sql::quoted(billId) + u" AND m.zt = 2 ORDER BY m.id"_s;
}

QString packagesSql(const QString &billId)
{
    const QString id = sql::quoted(billId);
    // Package lines come from two catalogues: zt 3 joins RepairBasic, zt 4 joins PartBasic. kind
    // and line exist just for the sort and are dropped by the outer SELECT. A zt 4 line with id 10
    // therefore prints after a zt 3 line with id 12.
    return u"SELECT T_ID, S_Name, dj, XFCS, SYCS, zje, tcbz, yj FROM ("
           "SELECT m.zt AS kind, m.id AS line, m.T_ID, r.R_Name AS S_Name, m.dj, m.sl AS XFCS, m.SYCS, "
           "m.dj * m.sl AS zje, m.tcyg AS tcbz, r.R_Expense AS yj "
           "FROM Member_Consumption m JOIN RepairBasic r ON m.T_ID = r.R_ID "
           "WHERE m.Consumption_id = "_s +
           id +
           u" AND m.zt = 3 "
           "UNION ALL "
           "SELECT m.zt AS kind, m.id AS line, m.T_ID, p.P_Name AS S_Name, m.dj, m.sl AS XFCS, m.SYCS, "
           "m.dj * m.sl AS zje, m.tcyg AS tcbz, p.P_RetailPrice AS yj "
           "FROM Member_Consumption m JOIN PartBasic p ON m.T_ID = p.P_ID "
           "WHERE m.Consumption_id = "_s +
           id + u" AND m.zt = 4) lines ORDER BY kind, line"_s;
}

bool loadConsumptionLines(const QString &billId, ConsumptionLines &lines)
{
    // The && chain stops at the first failure: if the products read fails, services is already
    // filled and packages is not read, so the set must not be used after false.
    return U_Public::Select_SQL(servicesSql(billId), lines.services) &&
           U_Public::Select_SQL(productsSql(billId), lines.products) &&
           U_Public::Select_SQL(packagesSql(billId), lines.packages);
}

QStringList vehicleVariableNames()
{
    // The order must match columns in vehicleTexts, because names and texts correspond by
    // position.
    return {u"品牌车型"_s, u"发动机号"_s, u"车架号码"_s, u"生产年份"_s, u"行驶里程"_s, u"保险到期"_s, u"年审到期"_s};
}

std::optional<QStringList> vehicleTexts(const QString &plate, const QString &card)
{
    static const QStringList columns = {u"CarType"_s, u"EngineNO"_s,      u"ShelfNO"_s,   u"ProduceDate"_s,
                                        u"Mileage"_s, u"InsuranceDate"_s, u"CensorDate"_s};
    ClientDataSet rows;
    if (!U_Public::Select_SQL(u"SELECT "_s + columns.join(u", "_s) + u" FROM C_CarBasic WHERE C_CarNO = "_s +
                                  sql::quoted(plate) + u" AND M_ID = "_s + sql::quoted(card),
                              rows)) {
        return std::nullopt;
    }
    if (rows.IsEmpty()) {
        // One empty text for each column keeps the list as long as vehicleVariableNames, seven
        // entries, so pairing by index still works.
        return QStringList(columns.size());
    }
    QStringList texts;
    rows.First();
    for (const QString &column : columns) {
        texts.append(detail::text(rows, column));
    }
    return texts;
}

std::vector<PackageLine> packageLines(const ClientDataSet &CDS_Tcxx, bool refundedOnly)
{
    const DataPacket &packet = CDS_Tcxx.packet();
    // Columns are looked up once before the loop. A negative index means the dataset lacks the
    // column, and its field then reads as empty or 0; without Package_TFCS, refundedOnly therefore
    // drops all rows.
    const int name = packet.fieldIndex(u"S_Name");
    const int times = packet.fieldIndex(u"Package_CS");
    const int price = packet.fieldIndex(u"Package_DJ");
    const int total = packet.fieldIndex(u"ZJE");
    const int refunded = packet.fieldIndex(u"Package_TFCS");
    std::vector<PackageLine> lines;
    lines.reserve(CDS_Tcxx.visibleRows().size());
    for (const int row : CDS_Tcxx.visibleRows()) {
        PackageLine line;
        line.S_Name = name >= 0 ? packet.text(row, name) : QString();
        line.Package_CS = times >= 0 ? packet.integer(row, times) : 0;
        line.Package_DJ = price >= 0 ? packet.number(row, price) : 0;
        line.ZJE = total >= 0 ? packet.number(row, total) : 0;
        line.Package_TFCS = refunded >= 0 ? packet.integer(row, refunded) : 0;
        if (refundedOnly && line.Package_TFCS == 0) {
            continue;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void copyRefundedRows(const ClientDataSet &CDS_Tcxx, ClientDataSet &copy)
{
    const DataPacket &packet = CDS_Tcxx.packet();
    // The new packet takes over the field list, so the copy has its columns even when no row
    // qualifies.
    DataPacket rows(packet.fields());
    const int refunded = packet.fieldIndex(u"Package_TFCS");
    for (const int row : CDS_Tcxx.visibleRows()) {
        if (refunded >= 0 && packet.integer(row, refunded) != 0) {
            rows.appendRowFrom(packet, row);
        }
    }
    copy.loadPacket(std::move(rows));
}

QString shortest(Currency amount)
{
    return amount.toWire();
}

QString shortest(double value)
{
    const std::optional<Currency> amount = Currency::fromDouble(value);
    // A double that does not convert to Currency is written with up to 15 significant digits
    // instead, possibly with an exponent.
    return amount ? amount->toWire() : QString::number(value, 'g', 15);
}

QString yuan(Currency amount)
{
    return shortest(amount) + u"元"_s;
}

QString yuan2(Currency amount)
{
    return amount.toString(2) + u"元"_s;
}

QString points(qint64 value)
{
    return QString::number(value) + u"分"_s;
}

} // namespace U_Print::member
