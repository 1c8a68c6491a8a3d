/*
 * Keeps one list of the tables that name a part, so the delete check and the code change walk the
 * same rows. A rename covers that list, a second list that does not block a delete, and finally
 * PartBasic itself. The functions work inside the caller's transaction and never commit, so the
 * caller decides when the work becomes final.
 */
#include "part_references.h"

#include "code_references.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// Shared by partIsReferenced and renamePartEverywhere: a table added here both blocks deletes and
// follows renames.
constexpr CodeReference movingReferences[] = {
    {u"StockChange", u"P_ID", u"wx_zt = 0"},
    {u"TempSheet", u"P_ID", u"wx_zt = 0"},
    {u"Quotations", u"p_ID", u"WX_ZT = 0"},
    {u"lld", u"P_ID", u"wx_zt = 0"},
    {u"StockChange_Temp", u"P_ID", u"wx_zt = 0"},
    {u"fcwx", u"P_ID", nullptr},
    {u"Member_Consumption", u"T_ID", u"zt IN (2, 4)"},
    {u"TempSave_Consumption", u"T_ID", u"zt IN (2, 4)"},
    {u"Member_Package", u"s_id", u"Package_LX = 1"},
    {u"Package_mx", u"s_id", u"Package_lx = 1"},
    {u"StockPD", u"P_ID", nullptr},
    {u"Stock_Yj", u"P_ID", nullptr},
    {u"CB_Change", u"P_ID", nullptr},
};

// Renamed with the part, but no hindrance to a delete (zero stock rows and pictures go with it).
constexpr CodeReference keptReferences[] = {
    {u"Stock", u"P_ID", nullptr},
    {u"Part_image", u"p_id", nullptr},
};

bool allDigits(const QString &text)
{
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

} // namespace

bool partIsReferenced(db::Transaction &tx, const QString &code)
{
    if (isNamedIn(tx, movingReferences, code)) {
        return true;
    }
    // Stock has its own query because a row with quantity 0 must not block a delete.
    return tx.scalar(u"SELECT 1 FROM Stock WHERE P_ID = ? AND Part_SL <> 0 LIMIT 1"_s, {code}).isValid();
}

// The caller must know that newCode is free; otherwise the rows of two parts would end up under
// one code.
void renamePartEverywhere(db::Transaction &tx, const QString &oldCode, const QString &newCode)
{
    renameIn(tx, movingReferences, oldCode, newCode);
    renameIn(tx, keptReferences, oldCode, newCode);
    tx.exec(u"UPDATE PartBasic SET P_ID = ? WHERE P_ID = ?"_s, {newCode, oldCode});
}

QString nextFreeNumericCode(db::Transaction &tx, const QString &table, const QString &column, int digits)
{
    // Compared as numbers: "100000" follows "99999", which a text order would put first.
    QString largest;
    QSqlQuery q = tx.exec(u"SELECT %1 FROM %2"_s.arg(column, table));
    while (q.next()) {
        QString code = q.value(0).toString().trimmed();
        if (!allDigits(code)) {
            continue;
        }
        while (code.size() > 1 && code.front() == u'0') {
            code.remove(0, 1);
        }
        // With leading zeros gone, a longer code is the larger number and equal lengths compare
        // correctly as text: "0099" becomes "99" and loses to "100".
        if (code.size() > largest.size() || (code.size() == largest.size() && code > largest)) {
            largest = code;
        }
    }
    // Decimal addition of one on the text, so that no width of code overflows.
    QString next = largest.isEmpty() ? u"0"_s : largest;
    // The carry runs from the right: "1299" becomes "1200", then "1300". If every digit was 9, i
    // ends at -1 and a 1 goes in front.
    int i = int(next.size()) - 1;
    while (i >= 0 && next[i] == u'9') {
        next[i] = u'0';
        --i;
    }
    if (i < 0) {
        next.prepend(u'1');
    } else {
        next[i] = QChar(next[i].unicode() + 1);
    }
    return next.rightJustified(digits, u'0');
}

} // namespace methods
