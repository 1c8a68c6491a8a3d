// ByteSink: where the bytes of one raw job go (a spooler job, a file, memory). Every step reports
// whether it worked; a caller that gets false shows the error text to the operator.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform::raw_printer {

class ByteSink
{
public:
    virtual ~ByteSink() = default;

    // Appends bytes to the job. Returns false and sets *error when the destination did not take
    // them; the job is then spoilt and finish() will fail too.
    virtual bool write(QByteArrayView bytes, QString *error) = 0;
    // Completes the job; nothing may be written afterwards. Returns false and sets *error when the
    // destination did not accept the job. A sink destroyed before finish() discards the job as far
    // as its destination allows (a spooler job is cancelled, a file is not replaced).
    virtual bool finish(QString *error) = 0;
};

} // namespace platform::raw_printer
