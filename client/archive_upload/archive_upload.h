// One upload of a settled repair bill to the archive, in the dialect of its routine, on whichever
// thread runs it. The part-line query and the log line go to the main thread and the routine waits
// for them; the HTTP requests run where the routine runs. The outcome is the operation-log line
// alone: success only when the archive took the record, never after a failure of the network, of
// HTTP or of the answer.
#pragma once

#include "archive_upload/archive_http.h"
#include "archive_upload/archive_records.h"
#include "lookups/U_Public_settings.h"

#include <functional>
#include <memory>

namespace archive_upload {

// Runs `work` on the main thread and waits for it; directly when called there. False when the
// upload was cancelled before the work ran (it then never runs).
bool runOnMainThread(const std::function<void()> &work, const CancelHandle &cancel);

// The record of one upload: the running record with the bill fields as the caller filled them and
// the enterprise password fetched from the server for this upload alone. Main thread only.
U_Public::TQcdzda takeUploadRecord();

// Returns true when the record was accepted or the upload is off; otherwise `failure` (when given)
// receives why, as the log line words it. `record` is the upload's own copy; its token lives there
// and dies with it.
bool runUpload(Routine routine, U_Public::TQcdzda record, const HttpOptions &options,
               const std::shared_ptr<CancelHandle> &cancel, QString *failure = nullptr);

} // namespace archive_upload
