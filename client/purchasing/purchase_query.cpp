#include "purchasing/purchase_query.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace purchasing {

namespace {

constexpr int receiptKind = 2; // movement kinds of the lines
constexpr int returnKind = 3;
constexpr int reasonWidth = 200;

QString equalTo(const QString &column, const QString &value)
{
    return value.isEmpty() ? QString() : u" AND %1 = %2"_s.arg(column, sql::quoted(value));
}

QString containsAny(const QStringList &columns, const QString &text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        return {};
    }
    QStringList tests;
    for (const QString &c : columns) {
        tests << c + u" LIKE "_s + sql::likeContains(typed) + QString::fromLatin1(sql::likeEscape);
    }
    return u" AND ("_s + tests.join(u" OR "_s) + u")"_s;
}

// The filters every tab shares: dates, supplier, branch, warehouse and handler, on the header
// (`r`) or the line (`c`).
QString common(const PurchaseQueryFilter &f, const QString &alias, const QString &supplierColumn)
{
    QString where =
        u"substr(%1.Date_Time, 1, 10) BETWEEN %2 AND %3"_s.arg(alias, sql::quoted(f.from), sql::quoted(f.to));
    where += equalTo(alias + u'.' + supplierColumn, f.supplier.trimmed());
    where += equalTo(alias + u".Chain_ID"_s, f.branchId);
    where += f.warehouse.isEmpty() ? u" AND %1.W_Name IN (%2)"_s.arg(alias, f.permittedWarehouses)
                                   : equalTo(alias + u".W_Name"_s, f.warehouse);
    where += equalTo(alias + u".Personnel_Name"_s, f.handler);
    return where;
}

QString lineFilters(const PurchaseQueryFilter &f, const QStringList &searched)
{
    QString where = common(f, u"c"_s, u"DW_Name"_s) + u" AND c.Zt IN (%1, %2)"_s.arg(receiptKind).arg(returnKind);
    if (!f.classCodes.isEmpty()) {
        where += u" AND p.P_Specifications IN (%1)"_s.arg(f.classCodes.mid(1));
    }
    return where + containsAny(searched, f.search);
}

const QStringList partSearch{u"c.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"c.id"_s, u"p.P_tm"_s};

} // namespace

QString purchaseBillsSql(const PurchaseQueryFilter &f)
{
    return u"SELECT r.id, r.Date_Time, r.Provide_id, r.Provide_Name, r.W_Name, r.Personnel_Name, r.YF_je, r.SF_je, "
           "r.YH_je, r.yfk_je, r.YF_je - r.SF_je - r.YH_je - r.yfk_je AS qk, r.Settlement, r.u_name, r.InvoiceNO, "
           "r.rk_jrrq, r.BZ, h.Chain_Name, r.TH_Zt, r.Dj_zt FROM PJ_RK r LEFT JOIN Chain h ON h.Chain_ID = r.Chain_ID "
           "WHERE %1 AND r.Dj_zt IN (%2)%3 ORDER BY r.Date_Time DESC"_s.arg(
               common(f, u"r"_s, u"Provide_Name"_s), f.picker ? u"1"_s : u"1, 2"_s,
               containsAny({u"r.InvoiceNO"_s, u"r.id"_s, u"r.BZ"_s}, f.search));
}

// The lines are summed per part and unit before the part's name and class are joined: both follow
// from the part's code (one part per code, one class per part), so the groups are the same as
// grouping by all the columns shown, and the grouping compares two codes instead of six texts. The
// rows are sorted on the lower case text of the code and unit: the order of the case-blind
// columns, each text lowered once where PostgreSQL's citext lowered both sides of every comparison.
QString purchasePartSummarySql(const PurchaseQueryFilter &f)
{
    // The lines meet their part before the sum only when the class or the search filters on the
    // part's columns: the join after the sum leaves out a code that is no longer a part either way.
    const bool filtersOnThePart = !f.classCodes.isEmpty() || !f.search.trimmed().isEmpty();
    return u"SELECT g.P_ID, p.P_Name, g.T_P_Unit, p.P_Type, p.P_Brand, COALESCE(k.NoteName, '') AS NoteName, "
           "g.rksl, g.je / NULLIF(g.abs_sl, 0) AS rkje, g.zje FROM (SELECT c.P_ID, c.T_P_Unit, SUM(c.sl) AS rksl, "
           "SUM(c.dj * ABS(c.sl)) AS je, SUM(ABS(c.sl)) AS abs_sl, SUM(c.dj * c.sl) AS zje FROM StockChange c%2 "
           "WHERE %1 GROUP BY c.P_ID, c.T_P_Unit) g JOIN PartBasic p ON p.P_ID = g.P_ID "
           "LEFT JOIN Part_Class k ON k.Child_Num = p.P_Specifications ORDER BY lower(g.P_ID), lower(g.T_P_Unit)"_s.arg(
               lineFilters(f, partSearch), filtersOnThePart ? u" JOIN PartBasic p ON p.P_ID = c.P_ID"_s : QString());
}

// Each line meets its part and branch on the lowered codes, which compare as the case-blind columns
// do: PostgreSQL's citext lowers both sides of every comparison and hash, which cost more than
// reading the lines; SQLite finds them through the indexes of the lowered codes.
QString purchaseJournalSql(const PurchaseQueryFilter &f)
{
    return u"SELECT c.Auto_ID, c.id, c.Date_Time, c.DW_Name, c.W_Name, c.P_ID, p.P_Name, c.T_P_Unit, p.P_Type, "
           "p.P_Brand, c.T_P_Tm, c.Useful_Life, p.P_Address, p.P_Sycx, c.dj, c.sl, c.dj * c.sl AS zje, c.jrrq, "
           "c.U_Name, h.Chain_Name, c.Zt, c.Ztsm, c.Personnel_Name FROM StockChange c JOIN PartBasic p ON "
           "lower(CAST(p.P_ID AS TEXT)) = lower(CAST(c.P_ID AS TEXT)) LEFT JOIN Chain h ON lower(h.Chain_ID) = "
           "lower(c.Chain_ID) "
           "WHERE %1 ORDER BY c.Auto_ID DESC"_s.arg(
               lineFilters(f, partSearch + QStringList{u"p.P_Type"_s, u"p.P_Brand"_s}));
}

QString purchaseClassRowsSql(const PurchaseQueryFilter &f)
{
    return u"SELECT COALESCE(k.NoteName, '') AS splx, c.Zt AS zt, SUM(ABS(c.sl)) AS sl, "
           "SUM(ABS(c.sl) * c.dzl * c.dj) AS je FROM StockChange c JOIN PartBasic p ON p.P_ID = c.P_ID "
           "LEFT JOIN Part_Class k ON k.Child_Num = p.P_Specifications WHERE %1 "
           "GROUP BY COALESCE(k.NoteName, ''), c.Zt"_s.arg(lineFilters(f, partSearch));
}

QList<ClassTotal> foldClassRows(const QList<ClassRow> &rows)
{
    QList<ClassTotal> totals;
    for (const ClassRow &r : rows) {
        auto it =
            std::find_if(totals.begin(), totals.end(), [&](const ClassTotal &t) { return t.className == r.className; });
        if (it == totals.end()) {
            totals << ClassTotal{r.className};
            it = totals.end() - 1;
        }
        if (r.kind == receiptKind) {
            it->receivedQuantity += r.quantity;
            it->received += r.amount;
        } else if (r.kind == returnKind) {
            it->returnedQuantity += r.quantity;
            it->returned += r.amount;
        }
    }
    return totals;
}

QString pickRefusal(int billKind, int returnedState)
{
    if (billKind != 1) {
        return u"非入库单不能选中！"_s;
    }
    return returnedState == 1 ? u"该入库单已经做过退货，不能重复选择！"_s : QString();
}

DataPacket reversalPacket(const SettledBillRow &bill, const QString &operatorName, const QString &reason)
{
    DataPacket p({{u"id"_s, FieldType::String, 20},
                  {u"Dj_zt"_s, FieldType::Integer, 0},
                  {u"W_Name"_s, FieldType::String, 50},
                  {u"u_name"_s, FieldType::String, 20},
                  {u"YF_je"_s, FieldType::Currency, 0},
                  {u"bz"_s, FieldType::String, reasonWidth}});
    const int r = p.appendRow();
    p.setText(r, 0, bill.id);
    p.setInteger(r, 1, bill.kind);
    p.setText(r, 2, bill.warehouse);
    p.setText(r, 3, operatorName);
    p.setCurrency(r, 4, bill.due);
    p.setText(r, 5, reason.left(reasonWidth));
    return p;
}

} // namespace purchasing
