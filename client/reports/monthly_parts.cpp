#include "reports/monthly_parts.h"

#include "pickers/picker_search.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

const QString monthNames[] = {u"一"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s,   u"六"_s,
                              u"七"_s, u"八"_s, u"九"_s, u"十"_s, u"十一"_s, u"十二"_s};

QString yearCondition(int year)
{
    return dayCondition(u"s.Date_Time"_s, {QDate(year, 1, 1), QDate(year, 12, 31)});
}

// placeConditions(f) for the catalogue lines, with the warehouse told on its plain name first.
QString plainPlaceConditions(const SummaryFilter &f)
{
    return plainTextWarehouseCondition(u"s.W_Name"_s, f) + equalsCondition(u"s.Personnel_Name"_s, f.handler) +
           equalsCondition(u"s.DW_Name"_s, f.counterparty);
}

} // namespace

QString monthlyPartsSql(MonthlySide side, int year, const SummaryFilter &f)
{
    const QString month = u"substr(s.Date_Time, 1, 7)"_s;
    const QString places = placeConditions(f);
    const QString partFilters =
        codesCondition(u"p.P_Specifications"_s, f.categoryCodes) +
        pickers::anyColumnContains({u"s.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.p_tm"_s}, f.partText);
    // Grouped on the lines' own columns, then named: the part's columns follow from its code, and
    // grouping by them all made the sort of every line most of the query's time. The lines meet
    // the part's row before they are grouped only when its columns filter them; otherwise the join
    // that names the groups drops the lines of unknown parts just as well.
    // The lines are grouped on their code lowered once as plain text, which is the case-blind
    // column's grouping (SQLite's lower() folds ASCII only, as NOCASE does), and each group shows
    // one of its codes as written: PostgreSQL's citext lowered the code again for every hash and
    // comparison, and spilled the hash to disk.
    const QString code = u"lower(CAST(s.P_ID AS TEXT))"_s;
    const QString regular =
        u"SELECT g.P_ID, p.P_Name, p.P_Unit, COALESCE(p.P_Type, '') AS P_Type, g.rq, g.sl, g.je FROM (SELECT "
        "MIN(CAST(s.P_ID AS TEXT)) AS P_ID, %1 AS code, %2 AS rq, SUM(s.sl) AS sl, SUM(s.sl * s.dj * s.dzl) AS je "
        "FROM StockChange s "_s.arg(code, month) +
        (partFilters.isEmpty() ? QString() : u"JOIN PartBasic p ON p.P_ID = s.P_ID "_s) + u"WHERE "_s +
        yearCondition(year) +
        (side == MonthlySide::Purchases ? u" AND s.zt IN (1, 2, 3)"_s
                                        : u" AND s.zt IN (4, 5, 6, 46) AND s.wx_zt = 0 AND "
                                          "COALESCE(s.TempSpxx_Kc_SP, 0) <> 1"_s) +
        plainPlaceConditions(f) + partFilters + u" GROUP BY "_s + code + u", "_s + month +
        u") g JOIN PartBasic p ON lower(CAST(p.P_ID AS TEXT)) = g.code"_s;
    // The order on the lowered codes and names is the case-blind columns' order, at the cost of
    // sorting plain text: PostgreSQL compares case-blind text by lowering both sides each time.
    if (side == MonthlySide::Purchases) {
        return regular + u" ORDER BY lower(g.P_ID), g.rq"_s;
    }
    return u"SELECT u.P_ID, u.P_Name, u.P_Unit, u.P_Type, u.rq, u.sl, u.je FROM ("_s + regular +
           u" UNION ALL SELECT s.P_ID, s.TempSpxx_Spmc AS P_Name, ' ' AS P_Unit, ' ' AS P_Type, %1 AS rq, "
           "SUM(s.sl) AS sl, SUM(s.sl * s.dj * s.dzl) AS je FROM StockChange s WHERE "_s.arg(month) +
           yearCondition(year) + u" AND s.zt IN (4, 5, 6, 46) AND s.wx_zt = 0 AND s.TempSpxx_Kc_SP = 1"_s + places +
           pickers::anyColumnContains({u"s.P_ID"_s, u"s.TempSpxx_Spmc"_s}, f.partText) +
           u" GROUP BY s.P_ID, s.TempSpxx_Spmc, "_s + month + u") u ORDER BY lower(u.P_ID), lower(u.P_Name), u.rq"_s;
}

DataPacket monthlyPartRows(MonthlySide side, const DataPacket &groups)
{
    QList<FieldDef> fields{{u"spid"_s, FieldType::String, 50}, {u"spmc"_s, FieldType::String, 100},
                           {u"dw"_s, FieldType::String, 20},   {u"gg"_s, FieldType::String, 50},
                           {u"zsl"_s, FieldType::Float},       {u"zje"_s, FieldType::Currency}};
    for (int m = 1; m <= 12; ++m) {
        fields << FieldDef{u"sl%1"_s.arg(m), FieldType::Float} << FieldDef{u"je%1"_s.arg(m), FieldType::Currency};
    }
    DataPacket out(fields);
    const int zsl = out.fieldIndex(u"zsl");
    const int zje = out.fieldIndex(u"zje");
    const int gId = groups.fieldIndex(u"P_ID");
    const int gName = groups.fieldIndex(u"P_Name");
    const int gUnit = groups.fieldIndex(u"P_Unit");
    const int gType = groups.fieldIndex(u"P_Type");
    const int gMonth = groups.fieldIndex(u"rq");
    const int gSl = groups.fieldIndex(u"sl");
    const int gJe = groups.fieldIndex(u"je");
    // The month's columns, looked up once rather than by name for every group.
    int slOf[13] = {}, jeOf[13] = {};
    for (int m = 1; m <= 12; ++m) {
        slOf[m] = out.fieldIndex(u"sl%1"_s.arg(m));
        jeOf[m] = out.fieldIndex(u"je%1"_s.arg(m));
    }
    QHash<QString, int> rowOf;
    for (int g = 0; g < groups.rowCount(); ++g) {
        const int month = groups.text(g, gMonth).mid(5, 2).toInt();
        if (month < 1 || month > 12) {
            continue;
        }
        const QString key =
            side == MonthlySide::Sales ? groups.text(g, gId) + QChar(0) + groups.text(g, gName) : groups.text(g, gId);
        auto it = rowOf.find(key);
        if (it == rowOf.end()) {
            const int r = out.appendRow();
            out.setText(r, 0, groups.text(g, gId));
            out.setText(r, 1, groups.text(g, gName));
            out.setText(r, 2, groups.text(g, gUnit));
            out.setText(r, 3, groups.text(g, gType));
            for (int c = zsl; c < out.fieldCount(); ++c) {
                if (out.fields().at(c).type == FieldType::Float) {
                    out.setNumber(r, c, 0);
                } else {
                    out.setCurrency(r, c, {});
                }
            }
            it = rowOf.insert(key, r);
        }
        const int r = it.value();
        const int sl = slOf[month];
        const int je = jeOf[month];
        out.setNumber(r, sl, out.number(r, sl) + groups.number(g, gSl));
        out.setCurrency(r, je, out.currency(r, je) + groups.currency(g, gJe));
        out.setNumber(r, zsl, out.number(r, zsl) + groups.number(g, gSl));
        out.setCurrency(r, zje, out.currency(r, zje) + groups.currency(g, gJe));
    }
    return out;
}

QString monthCaption(int month)
{
    return monthLabel(month) + u"份"_s;
}

QString monthLabel(int month)
{
    return month >= 1 && month <= 12 ? monthNames[month - 1] + u"月"_s : QString();
}

} // namespace reports
