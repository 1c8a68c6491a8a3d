/*
 * Merges rows grouped by key and line kind into one row per key, with separate columns for
 * incoming lines, returns and the net of both. The FoldShape decides which columns are read, which
 * kinds count, how the output is named and whether cost and profit are carried along. Output rows
 * appear in the order in which their keys first arrive.
 */
#include "reports/summary_fold.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace reports {

DataPacket foldGroups(const FoldShape &shape, const DataPacket &groups)
{
    // When key and name go to the same column, no extra key column is added.
    const bool separateKey = shape.keyOut != shape.nameOut;
    QList<FieldDef> fields{{shape.nameOut, FieldType::String, shape.nameSize},
                           {shape.prefix + u"sl"_s, FieldType::Float},
                           {shape.prefix + u"je"_s, FieldType::Currency},
                           {u"thsl"_s, FieldType::Float},
                           {u"thje"_s, FieldType::Currency},
                           {u"zsl"_s, FieldType::Float},
                           {u"zje"_s, FieldType::Currency}};
    if (shape.costs) {
        fields << FieldDef{u"cb"_s, FieldType::Currency} << FieldDef{u"lr"_s, FieldType::Currency};
    }
    if (separateKey) {
        fields << FieldDef{shape.keyOut, FieldType::String, 20};
    }
    DataPacket out(fields);
    // cb and lr are valid only with shape.costs. The separate key column comes after them, at 7
    // without costs and 9 with them, so it is looked up by name.
    enum { name, inSl, inJe, thsl, thje, zsl, zje, cb, lr };
    const int key = separateKey ? out.fieldIndex(shape.keyOut) : name;

    const int gKey = groups.fieldIndex(shape.keyIn);
    const int gName = groups.fieldIndex(shape.nameIn);
    const int gKind = groups.fieldIndex(u"zt");
    const int gSl = groups.fieldIndex(u"sl");
    const int gJe = groups.fieldIndex(u"je");
    const int gCb = groups.fieldIndex(u"cb");
    const int gLr = groups.fieldIndex(u"lr");
    const auto addMoney = [&out](int r, int c, Currency v) { out.setCurrency(r, c, out.currency(r, c) + v); };
    const auto addNumber = [&out](int r, int c, double v) { out.setNumber(r, c, out.number(r, c) + v); };

    QHash<QString, int> rowOf;
    for (int g = 0; g < groups.rowCount(); ++g) {
        const int kind = int(groups.integer(g, gKind));
        const bool isReturn = kind == shape.returnKind;
        // Skipped before a row is made, so a key with only foreign kinds does not appear at all.
        if (!isReturn && !shape.inKinds.contains(kind)) {
            continue;
        }
        const QString k = groups.text(g, gKey);
        auto it = rowOf.find(k);
        if (it == rowOf.end()) {
            const int r = out.appendRow();
            // The name comes from the first group of the key; later groups do not change it.
            out.setText(r, name, groups.text(g, gName));
            if (separateKey) {
                out.setText(r, key, k);
            }
            for (int c = inSl; c <= (shape.costs ? lr : zje); ++c) {
                if (out.fields().at(c).type == FieldType::Float) {
                    out.setNumber(r, c, 0);
                } else {
                    out.setCurrency(r, c, {});
                }
            }
            it = rowOf.insert(k, r);
        }
        const int r = it.value();
        double quantity = groups.number(g, gSl);
        Currency amount = groups.currency(g, gJe);
        // Brings returns that arrive as positive figures to the negative form used below. A return
        // of 3 for 60 becomes -3 and -60, is shown as thsl 3 and thje 60, and lowers zsl and zje.
        if (isReturn && shape.returnsAbsolute) {
            quantity = -quantity;
            amount = -amount;
        }
        if (isReturn) {
            addNumber(r, thsl, -quantity);
            addMoney(r, thje, -amount);
        } else {
            addNumber(r, inSl, quantity);
            addMoney(r, inJe, amount);
        }
        addNumber(r, zsl, quantity);
        addMoney(r, zje, amount);
        if (shape.costs) {
            addMoney(r, cb, groups.currency(g, gCb));
            addMoney(r, lr, groups.currency(g, gLr));
        }
    }
    return out;
}

} // namespace reports
