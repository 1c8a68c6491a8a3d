// The reference forms of the server-call convention: queries, statements and the operation log.
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "transport/TServerMethods1Client.h"
#include "transport/searches_at_once.h"

#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

bool Select_SQL(const QString &SQL_Str, ClientDataSet &CDS_Select, const std::function<void(DataPacket &)> &complete)
{
    std::vector<DataPacket> rows;
    if (!Select_SQL_AtOnce({SQL_Str}, rows)) {
        return false;
    }
    if (complete) {
        complete(rows.front());
    }
    CDS_Select.loadPacket(std::move(rows.front())); // also clears the active index
    return true;
}

bool Select_SQL_AtOnce(const QStringList &sqls, std::vector<DataPacket> &rows)
{
    rows.clear();
    std::vector<VariantValue> answers;
    // The answers are taken in the queries' order under the call convention: a failure as a local
    // error, the first refusal with the server's text.
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            for (proxy::SearchOutcome &outcome : proxy::searchAtOnce(server, Client_Database, sqls)) {
                if (!outcome.failure.isEmpty()) {
                    throw transport::TransportError(outcome.failure);
                }
                Result_Str = outcome.message;
                if (outcome.status != 0) {
                    return outcome.status;
                }
                answers.push_back(std::move(outcome.value));
            }
            return 0;
        })) {
        return false;
    }
    for (VariantValue &answer : answers) {
        DataPacket *packet = std::get_if<DataPacket>(&answer);
        if (!packet) {
            rows.clear();
            core::dialogs().plain(core::localHint + u"服务器没有返回数据集"_s);
            return false;
        }
        rows.push_back(std::move(*packet));
    }
    return true;
}

bool Exec_SQL(const QString &SQL_Str)
{
    return core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return server.Exe_SQL(Client_Database, Result_Str, SQL_Str);
    });
}

void InsertLog(const QString &Content)
{
    core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return server.InsertLog_Sys(Client_Database, Result_Str, Content, U_Name);
    });
}

int PosEx(const QString &substring, const QString &s, int times)
{
    if (times <= 0 || substring.isEmpty()) {
        return 0;
    }
    int found = 0; // 1-based position of the last occurrence found
    qsizetype from = 0;
    for (int i = 0; i < times; ++i) {
        const qsizetype at = s.indexOf(substring, from);
        if (at < 0) {
            break;
        }
        found = int(at) + 1;
        from = at + 1; // occurrences may overlap
    }
    return found;
}

} // namespace U_Public
