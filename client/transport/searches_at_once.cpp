#include "transport/searches_at_once.h"

#include "transport/TServerMethods1Client.h"

#include <data_packet.h>
#include <future>

namespace proxy {

namespace {

SearchOutcome search(TServerMethods1Client &server, const QString &database, const QString &sql)
{
    SearchOutcome outcome;
    try {
        outcome.status = server.GetSearchData(database, outcome.message, sql, outcome.value);
    } catch (const transport::TransportError &e) {
        outcome.failure = e.text();
    } catch (const PacketError &e) {
        outcome.failure = e.text();
    }
    return outcome;
}

// A search on a thread of its own, which ends with it: its connection is dropped, or the transport
// would keep one open for every thread that ever searched.
SearchOutcome searchOnItsOwnThread(TServerMethods1Client &server, const QString &database, const QString &sql)
{
    SearchOutcome outcome = search(server, database, sql);
    server.connection().disconnectThisThread();
    return outcome;
}

} // namespace

std::vector<SearchOutcome> searchAtOnce(TServerMethods1Client &server, const QString &database, const QStringList &sqls)
{
    std::vector<std::future<SearchOutcome>> pending;
    pending.reserve(std::size_t(sqls.size()));
    // The first query runs here, the others each on a thread of its own.
    for (qsizetype i = 1; i < sqls.size(); ++i) {
        pending.push_back(std::async(std::launch::async, searchOnItsOwnThread, std::ref(server), database, sqls[i]));
    }
    std::vector<SearchOutcome> outcomes;
    outcomes.reserve(std::size_t(sqls.size()));
    if (!sqls.isEmpty()) {
        outcomes.push_back(search(server, database, sqls.front()));
    }
    for (std::future<SearchOutcome> &p : pending) {
        outcomes.push_back(p.get());
    }
    return outcomes;
}

} // namespace proxy
