// The batch price change of the parts list (Update_Pltj): up to nine rules, each setting one price
// of every listed part from another price of the same part or from its average stock cost, applied
// in the order of their target prices in one transaction. A run that would leave a price at or
// below 0 is refused as a whole, naming the parts.
//
// The packet: a row with `Target` 1 to 9 is a rule (`Source` 1 to 10, `Op` "*", "+" or "-",
// `Value` a whole number, a percentage for "*"); a row with a `P_ID` names a part of the list.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "posting/packet_row.h"

#include <QSqlQuery>
#include <map>

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

// Parts right (group 1) 5: the batch price change.
constexpr int partsRights = 1;
constexpr int batchPriceRight = 5;

// Targets 1 to 9 and sources 1 to 9 name these columns in this order; source 10 is the cost.
const QString priceColumns[] = {u"P_PurchasePrice1"_s, u"P_PurchasePrice2"_s, u"P_PurchasePrice3"_s,
                                u"P_TradePrice1"_s,    u"P_TradePrice2"_s,    u"P_TradePrice3"_s,
                                u"P_RetailPrice"_s,    u"P_MinimumPrice"_s,   u"P_Member_Price"_s};
constexpr int priceCount = 9;
constexpr int costSource = 10;

// The average cost over every warehouse; 0 without stock rows or with a total quantity of 0.
const QString averageCost =
    u"COALESCE((SELECT CASE WHEN SUM(s.Part_SL) = 0 THEN 0 ELSE SUM(s.Part_SL * s.Part_CB) / SUM(s.Part_SL) END "
    "FROM Stock s WHERE s.P_ID = PartBasic.P_ID), 0)"_s;

// Codes per statement, well within the bind limits of both backends.
constexpr int codesPerStatement = 500;
// The width of a part's code.
constexpr int codeWidth = 50;
// A refusal names this many parts at most.
constexpr int namedParts = 20;

struct Rule
{
    int target; // 1..9
    QString expression;
};

Rule readRule(const PacketRow &row, int target)
{
    const qint64 source = row.integer(u"Source", Need::Required);
    if (source < 1 || source > costSource) {
        throw BadParameters(u"调价规则%1的来源应为 1 到 10，收到 %2"_s.arg(target).arg(source));
    }
    const QString op = row.text(u"Op", 1, Need::Required);
    const qint64 value = row.integer(u"Value", Need::Required);
    const QString from = source == costSource ? averageCost : priceColumns[source - 1];
    QString expression;
    if (op == u"*"_s) {
        expression = u"%1 * %2 / 100"_s.arg(from).arg(value);
    } else if (op == u"+"_s) {
        expression = u"%1 + %2"_s.arg(from).arg(value);
    } else if (op == u"-"_s) {
        expression = u"%1 - %2"_s.arg(from).arg(value);
    } else {
        throw BadParameters(u"调价规则%1的运算应为 *、+ 或 -，收到 %2"_s.arg(target).arg(op));
    }
    // Prices are kept at four decimals on both backends.
    return {int(target), u"ROUND(CAST(%1 AS NUMERIC), 4)"_s.arg(expression)};
}

struct Run
{
    std::vector<Rule> rules; // by target
    QStringList codes;
};

// The rules come in a few rows; the codes of the list, up to the whole catalogue, in the others,
// read straight from their column.
Run readRun(const DataPacket &packet)
{
    std::map<int, Rule> rules;
    Run run;
    const int targetColumn = packet.fieldIndex(u"Target");
    const int codeColumn = packet.fieldIndex(u"P_ID");
    for (int r = 0; r < packet.rowCount(); ++r) {
        const PacketRow row(packet, r);
        if (targetColumn >= 0 && !packet.isNull(r, targetColumn) && row.integer(u"Target") != 0) {
            const qint64 target = row.integer(u"Target");
            if (target < 1 || target > priceCount) {
                throw BadParameters(u"调价规则的目标应为 1 到 9，收到 %1"_s.arg(target));
            }
            if (rules.count(int(target))) {
                throw BadParameters(u"调价规则%1重复"_s.arg(target));
            }
            rules.emplace(int(target), readRule(row, int(target)));
        }
        if (codeColumn >= 0 && !packet.isNull(r, codeColumn)) {
            const QString code = packet.text(r, codeColumn).trimmed();
            if (code.size() > codeWidth) {
                row.text(u"P_ID", codeWidth); // refuses the row as every packet reader does
            }
            if (!code.isEmpty()) {
                run.codes << code;
            }
        }
    }
    for (auto &[target, rule] : rules) {
        run.rules.push_back(std::move(rule));
    }
    run.codes.removeDuplicates();
    return run;
}

QString placeholders(int count)
{
    return QStringList(count, u"?"_s).join(u", "_s);
}

int Update_Pltj(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    const Run run = readRun(v1);
    ctx.requireRight(partsRights, batchPriceRight);
    db::Transaction &tx = ctx.beginWrite();
    QStringList notPositiveTest;
    for (const Rule &rule : run.rules) {
        notPositiveTest << u"%1 <= 0"_s.arg(priceColumns[rule.target - 1]);
    }
    // The rules' UPDATE statements and the check, for chunks of `count` codes: built once for the
    // full chunks and once more for the last one.
    const auto statements = [&](qsizetype count) {
        const QString where = u"P_ID IN (%1)"_s.arg(placeholders(int(count)));
        QStringList texts;
        for (const Rule &rule : run.rules) {
            texts << u"UPDATE PartBasic SET %1 = %2 WHERE %3"_s.arg(priceColumns[rule.target - 1], rule.expression,
                                                                    where);
        }
        texts << u"SELECT P_ID FROM PartBasic WHERE %1 AND (%2) ORDER BY P_ID"_s.arg(where,
                                                                                     notPositiveTest.join(u" OR "_s));
        return texts;
    };
    QStringList notPositive;
    QStringList texts;
    for (qsizetype first = 0; first < run.codes.size() && !run.rules.empty(); first += codesPerStatement) {
        const QStringList chunk = run.codes.mid(first, codesPerStatement);
        const QVariantList binds(chunk.cbegin(), chunk.cend());
        if (first == 0 || chunk.size() < codesPerStatement) {
            texts = statements(chunk.size());
        }
        // Each rule sees the prices the rules before it have set; the check comes last.
        for (qsizetype i = 0; i + 1 < texts.size(); ++i) {
            tx.exec(texts[i], binds);
        }
        QSqlQuery q = tx.exec(texts.last(), binds);
        while (q.next()) {
            notPositive << q.value(0).toString();
        }
    }
    if (!notPositive.isEmpty()) {
        QString named = notPositive.mid(0, namedParts).join(u"，"_s);
        if (notPositive.size() > namedParts) {
            named += u"等%1个配件"_s.arg(notPositive.size());
        }
        throw Refusal(u"调价后以下配件的价格小于或等于0，本次调价没有执行：%1"_s.arg(named));
    }
    tx.commit();
    return 0;
}

} // namespace

void addPartPriceMethods(MethodTable &table)
{
    table.add("Update_Pltj", Update_Pltj);
}

} // namespace methods
