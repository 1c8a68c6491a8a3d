/*
 * Starts the upload of the bill held in the shared U_Public::Qcdzda, on the calling thread or on a
 * worker. Either way takeUploadRecord supplies the record the routine works on.
 */
#include "archive_upload/U_Public_archive.h"

#include "archive_upload/archive_workers.h"

namespace {

bool runHere(archive_upload::Routine routine)
{
    const U_Public::TQcdzda record = archive_upload::takeUploadRecord();
    // The cancel handle is created for this call and not kept here, so callers have no means to
    // cancel.
    return archive_upload::runUpload(routine, record, archive_upload::workstationHttpOptions(),
                                     std::make_shared<archive_upload::CancelHandle>());
}

} // namespace

namespace U_Public {

bool Upload_Qcdzda()
{
    return runHere(archive_upload::Routine::Upload_Qcdzda);
}

bool Upload_Qcdzda_Sc()
{
    return runHere(archive_upload::Routine::Upload_Qcdzda_Sc);
}

bool Upload_Qcdzda_Jx()
{
    return runHere(archive_upload::Routine::Upload_Qcdzda_Jx);
}

} // namespace U_Public

namespace archive_upload {

void uploadSettledBill()
{
    // Only this entry tests the switch here; the manual ones pass straight on.
    if (!U_Public::Qcdzda.Qy) {
        return;
    }
    startWorker(routineFor(U_Public::Qcdzda.Dq), takeUploadRecord(), workstationHttpOptions());
}

bool uploadNow()
{
    return runHere(routineFor(U_Public::Qcdzda.Dq));
}

void uploadInWorker(UploadFinished finished)
{
    startWorker(routineFor(U_Public::Qcdzda.Dq), takeUploadRecord(), workstationHttpOptions(), std::move(finished));
}

} // namespace archive_upload
