/*
 * Holds the arithmetic, the key filter and the history query behind the entry of one part line.
 * lineTotal and priceFromTotal undo each other, so either the price or the total can be the typed
 * value.
 */
#include "master_data/line_entry.h"

#include <bill_kind.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

double lineTotal(double price, double quantity, double rate)
{
    return quantity * price * rate;
}

double priceFromTotal(double total, double quantity, double rate)
{
    // A total of 180 for 2 pieces at rate 0.9 gives 100. The zero test prevents a division by
    // zero.
    return quantity == 0 || rate == 0 ? 0 : total / quantity / rate;
}

bool acceptsKey(const QString &text, int cursor, QChar key, int decimals)
{
    const qsizetype point = text.indexOf(u'.');
    const bool signed_ = text.startsWith(u'+') || text.startsWith(u'-');
    if (key == u'+' || key == u'-') {
        return cursor == 0 && !signed_;
    }
    if (signed_ && cursor == 0) {
        return false; // nothing goes before the sign
    }
    if (key == u'.') {
        // A point may be put into existing digits only if those behind it fit: with 2 decimals,
        // "1234" takes one after "12" but not after "1".
        return point < 0 && text.size() - cursor <= decimals;
    }
    if (!key.isDigit()) {
        return false;
    }
    // Digits before the point are not limited. With 2 decimals, "1.2" takes one more at its end
    // and "1.25" does not.
    return point < 0 || cursor <= point || text.size() - point - 1 < decimals;
}

QString rateRefusal(double rate)
{
    return rate > 1 ? u"折扣率不能大于1！"_s : QString();
}

QString historySql(LineHistory history, const QString &counterpartyId, const QString &partId)
{
    using bills::LedgerKind;
    QString kinds = history == LineHistory::Purchases
                        ? bills::kindsSql({LedgerKind::PurchaseReceipt, LedgerKind::PurchaseReturn})
                        : bills::kindsSql({LedgerKind::Sale, LedgerKind::SalesReturn});
    QString sql =
        u"SELECT id, dj AS Dj, sl, Date_Time, T_P_Unit, dj * dzl * sl AS zje FROM StockChange "
        "WHERE DW_ID = %1 AND P_ID = %2 AND zt IN (%3)"_s.arg(sql::quoted(counterpartyId), sql::quoted(partId), kinds);
    if (history == LineHistory::Sales) {
        sql += u" AND id NOT LIKE 'LS%'"_s; // front-desk bills
    }
    return sql + u" ORDER BY Auto_ID DESC LIMIT %1"_s.arg(historyLimit);
}

QString historyCaption(LineHistory history, const QString &counterpartyName, int rows)
{
    QString caption = history == LineHistory::Sales ? u"[%1]对该商品的销售记录"_s.arg(counterpartyName)
                                                    : u"[%1]对该商品的进货记录"_s.arg(counterpartyName);
    // The query stops at historyLimit, so a full count is the only sign that more lines may exist.
    // The note spells out 20 and must change along with that constant.
    if (rows == historyLimit) {
        caption += u"(只显示前20条)"_s;
    }
    return caption;
}

} // namespace master_data
