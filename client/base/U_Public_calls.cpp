// The reference forms of the server-call convention: queries, statements and the operation log.
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "transport/TServerMethods1Client.h"

#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

bool Select_SQL(const QString &SQL_Str, ClientDataSet &CDS_Select, const std::function<void(DataPacket &)> &complete)
{
    VariantValue V1;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.GetSearchData(Client_Database, Result_Str, SQL_Str, V1);
        })) {
        return false;
    }
    DataPacket *rows = std::get_if<DataPacket>(&V1);
    if (!rows) {
        core::dialogs().plain(core::localHint + u"服务器没有返回数据集"_s);
        return false;
    }
    if (complete) {
        complete(*rows);
    }
    CDS_Select.loadPacket(std::move(*rows)); // also clears the active index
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
