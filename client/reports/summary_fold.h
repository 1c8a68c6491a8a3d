// The merge of grouped rows (one per key and line kind) into one summary row per key, shared by
// the sales and purchase summaries and the customer ranking.
#pragma once

#include <QList>
#include <QString>
#include <data_packet.h>

namespace reports {

struct FoldShape
{
    QString keyIn, nameIn;   // the grouped rows' key and name columns
    QString keyOut, nameOut; // the summary's; one column when they are the same
    int nameSize = 50;
    QString prefix;               // "xs": xssl/xsje, "jh": jhsl/jhje
    QList<int> inKinds;           // kinds that add to prefix + sl/je
    int returnKind = 0;           // the kind that adds to thsl/thje
    bool returnsAbsolute = false; // the return groups carry positive sl and je
    bool costs = true;            // cb and lr columns
};

// One row per key in arrival order: name, prefix+sl, prefix+je, thsl, thje (returns positive), zsl,
// zje (net), cb, lr, key. A key's first group names its row; groups of other kinds are skipped.
DataPacket foldGroups(const FoldShape &shape, const DataPacket &groups);

} // namespace reports
