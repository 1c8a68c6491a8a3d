/*
 * Gathers written bytes in one array until finish() closes the job; later calls are refused and
 * leave the collected bytes unchanged.
 */
#include "memory_sink.h"

using namespace Qt::Literals::StringLiterals;

namespace platform::raw_printer {

bool MemorySink::write(QByteArrayView bytes, QString *error)
{
    if (m_finished) {
        if (error) {
            *error = u"打印任务已结束，不能再写入"_s;
        }
        return false;
    }
    m_bytes.append(bytes);
    return true;
}

bool MemorySink::finish(QString *error)
{
    // Only the first finish() succeeds.
    if (m_finished) {
        if (error) {
            *error = u"打印任务已结束"_s;
        }
        return false;
    }
    m_finished = true;
    return true;
}

} // namespace platform::raw_printer
