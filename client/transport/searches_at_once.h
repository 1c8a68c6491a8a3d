// Several GetSearchData calls sent at once, each from its own thread and so over its own keep-alive
// connection (ServerTransport keeps one per calling thread): a screen made of independent queries
// waits for the slowest of them instead of for their sum.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>
#include <wire_value.h>

class TServerMethods1Client;

namespace proxy {

// One call's answer, or the text of the failure that kept it from being answered.
struct SearchOutcome
{
    int status = -1;    // the method's result, when failure is empty
    QString message;    // the method's Result_Str
    VariantValue value; // the method's V1
    QString failure;    // a transport or packet failure's text
};

// GetSearchData of each of `sqls` on `database`, all at once; the outcomes in the order of `sqls`.
// The first query goes over the calling thread's connection, each other over one of its own that
// is closed when its answer is in.
std::vector<SearchOutcome> searchAtOnce(TServerMethods1Client &server, const QString &database,
                                        const QStringList &sqls);

} // namespace proxy
