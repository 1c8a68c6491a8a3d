// The archive upload of a settled repair bill. The caller fills the bill fields of
// U_Public::Qcdzda (vin, plate, dates, mileage, fault description, bill number) first.
#pragma once

#include "archive_upload/archive_workers.h"

namespace U_Public {

// Each runs the upload on the calling thread (the main thread: the repair query's manual upload)
// and returns true when the archive accepted the record or the upload is off. The outcome goes to
// the operation log. Upload_Qcdzda and Upload_Qcdzda_Sc speak the token dialect, Upload_Qcdzda_Jx
// the one-step dialect.
bool Upload_Qcdzda();
bool Upload_Qcdzda_Sc();
bool Upload_Qcdzda_Jx();

} // namespace U_Public

namespace archive_upload {

// The settled saves' upload: when the upload is on, copies the record, chooses the routine by the
// region and starts it on a worker thread, and returns at once; when it is off, does nothing.
void uploadSettledBill();
// The manual upload: the routine of the region on the calling thread; its result.
bool uploadNow();
// The manual upload of the repair query: the routine of the region on a worker with the
// workstation's time-outs; `finished` gets the outcome on the main thread.
void uploadInWorker(UploadFinished finished);

} // namespace archive_upload
