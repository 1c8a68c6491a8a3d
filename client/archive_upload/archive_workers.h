// The worker threads of the uploads started by settled saves: one thread per upload, never waited
// for by the save. When the program quits, every upload under way is cancelled (its request cut,
// its wait for the main thread given up, nothing logged) and its thread joined, so a quit never
// waits for an archive that does not answer.
#pragma once

#include "archive_upload/archive_upload.h"

#include <functional>

namespace archive_upload {

// Starts `routine` on a worker with `record` as the upload's own copy. Main thread only.
// `finished`, when given, runs on the main thread after the upload ended with its outcome (the
// failure text empty on success); never for an upload cancelled by a quit.
using UploadFinished = std::function<void(bool accepted, const QString &failure)>;
void startWorker(Routine routine, U_Public::TQcdzda record, const HttpOptions &options, UploadFinished finished = {});
// Uploads still running.
int runningWorkers();
// Cancels every running upload and waits until its thread has ended; also run when the program quits.
void stopWorkers();

} // namespace archive_upload
