/*
 * Wraps calls of server methods so that they share one connection test, one hourglass and one way
 * of reporting failure. run() does the call and turns the known exceptions into text; callStatus
 * shows that text, callQuietly drops it, and callServer adds the message for a refusal.
 */
#include "base/server_call.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "transport/TServerMethods1Client.h"

#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace core {

namespace {

// Runs the call; on a local failure returns nullopt and the error text in *error.
std::optional<int> run(const ServerCall &call, QString *error)
{
    // Only these four error types become text; an exception of another type passes through to the
    // caller.
    try {
        if (!U_Public::Test_Net() || !U_Public::_Server) {
            throw ClientError(connectionFailed);
        }
        // A call that throws never reaches this assignment, so iRet changes here only when a
        // status came back.
        U_Public::iRet = call(*U_Public::_Server);
        return U_Public::iRet;
    } catch (const ClientError &e) {
        *error = e.text();
    } catch (const transport::TransportError &e) {
        *error = e.text();
    } catch (const PacketError &e) {
        *error = e.text();
    } catch (const DataSetError &e) {
        *error = e.text();
    }
    return std::nullopt;
}

} // namespace

std::optional<int> callStatus(const ServerCall &call)
{
    const WaitCursor wait;
    QString error;
    const std::optional<int> status = run(call, &error);
    if (!status) {
        dialogs().plain(localHint + error);
    }
    return status;
}

bool callServer(const QString &refusalPrefix, const ServerCall &call)
{
    const std::optional<int> status = callStatus(call);
    if (!status) {
        return false;
    }
    if (*status != 0) {
        // The hourglass ended with callStatus, so this box appears under the cursor that was set
        // before the call.
        dialogs().plain(refusalPrefix + U_Public::Result_Str);
        return false;
    }
    return true;
}

std::optional<int> callQuietly(const ServerCall &call)
{
    const WaitCursor wait;
    QString error;
    return run(call, &error);
}

} // namespace core
