// The byte sinks and the one-call send: every failure is reported and leaves nothing behind.
#include "raw_printer/file_sink.h"
#include "raw_printer/memory_sink.h"
#include "raw_printer/memory_spooler.h"
#include "raw_printer/raw_printer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace platform::raw_printer;

namespace {

// Covers how job bytes leave the program: a sink that gathers them in memory, a sink that writes
// to a path, and sendRaw, which hands one whole job to a spooler. Both sinks are used in the same
// order, any number of writes and then one finish, with the failure text returned through a
// QString pointer. The file tests read the result back, through contents() or a reader thread, so
// they judge what arrived at the path and not only the sink's own return values.
QByteArray contents(const QString &path)
{
    QFile file(path);
    // The marker text keeps a file that cannot be opened apart from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST(MemorySink, collectsUntilFinishedAndRefusesAfterwards)
{
    MemorySink sink;
    QString error;
    EXPECT_TRUE(sink.write("\x1B@", &error));
    // The length is given because a plain literal would end at the NUL and become an empty array.
    EXPECT_TRUE(sink.write(QByteArray("\x00\n", 2), &error));
    EXPECT_TRUE(sink.finish(&error));
    EXPECT_EQ(sink.bytes(), QByteArray("\x1B@\x00\n", 4));
    EXPECT_FALSE(sink.write("x", &error));
    EXPECT_FALSE(error.isEmpty());
    // A null error pointer must be accepted even when the call fails.
    EXPECT_FALSE(sink.finish(nullptr));
    EXPECT_EQ(sink.bytes().size(), 4);
}

TEST(FileSink, replacesTheFileOnlyWhenTheJobFinishes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"job.prn"_s);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    {
        QString error;
        std::unique_ptr<FileSink> abandoned = FileSink::open(path, &error);
        ASSERT_TRUE(abandoned) << error.toStdString();
        EXPECT_TRUE(abandoned->write("half a receipt", &error));
    }
    // The sink went out of scope without finish(), so its bytes must not have reached the path.
    EXPECT_EQ(contents(path), "old");

    QString error;
    std::unique_ptr<FileSink> sink = FileSink::open(path, &error);
    ASSERT_TRUE(sink);
    EXPECT_TRUE(sink->write(QByteArray("\x1Bp\x00<?", 5), &error));
    EXPECT_TRUE(sink->finish(&error)) << error.toStdString();
    EXPECT_EQ(contents(path), QByteArray("\x1Bp\x00<?", 5));
}

TEST(FileSink, writesADeviceNodeInPlace)
{
    // A FIFO stands for a printer port: it must be written, never replaced by a renamed file.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"port"_s);
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QByteArray received;
    // Opening a FIFO for reading blocks until a writer opens it, so the reader needs its own
    // thread.
    std::thread reader([&] {
        QFile port(path);
        if (port.open(QIODevice::ReadOnly)) {
            received = port.readAll();
        }
    });
    {
        QString error;
        std::unique_ptr<FileSink> sink = FileSink::open(path, &error);
        EXPECT_TRUE(sink) << error.toStdString();
        if (sink) {
            EXPECT_TRUE(sink->write("receipt", &error));
            EXPECT_TRUE(sink->finish(&error)) << error.toStdString();
        } else {
            QFile unblock(path); // lets the reader's open return
            unblock.open(QIODevice::WriteOnly);
        }
    }
    // The reader thread writes to received, so it may be looked at only after the join.
    reader.join();
    EXPECT_EQ(received, "receipt");
    // Had a finished temporary file been renamed over the FIFO, the path would now be a regular
    // file.
    EXPECT_FALSE(QFileInfo(path).isFile());
}

TEST(FileSink, unwritablePlaceIsReportedWithThePath)
{
    QString error;
    EXPECT_FALSE(FileSink::open(u"/nonexistent-dir/job.prn"_s, &error));
    EXPECT_TRUE(error.contains(u"/nonexistent-dir/job.prn"_s)) << error.toStdString();
}

TEST(sendRaw, deliversOneNamedJobOrReportsWhyNot)
{
    MemorySpooler spooler({u"POS58"_s});
    QString error;
    ASSERT_TRUE(sendRaw(spooler, u"POS58"_s, "abc\n", &error)) << error.toStdString();
    ASSERT_EQ(spooler.jobs().size(), 1);
    EXPECT_EQ(spooler.jobs()[0].jobName, u"POS_Print"_s);
    EXPECT_EQ(spooler.jobs()[0].bytes, "abc\n");

    struct Case
    {
        const char *what;
        QString printer;
        bool refuseJobs;
        qsizetype writeLimit;
    };
    const Case cases[] = {
        {"unknown printer", u"Kitchen"_s, false, -1},
        {"job refused", u"POS58"_s, true, -1},
        {"write refused", u"POS58"_s, false, 2},
    };
    for (const Case &c : cases) {
        MemorySpooler failing({u"POS58"_s});
        failing.setRefuseJobs(c.refuseJobs);
        failing.setWriteLimit(c.writeLimit);
        // Cleared in each round so that a message from the case before cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(sendRaw(failing, c.printer, "abc\n", &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        // With a limit of 2 against the 4 bytes of "abc\n", the job starts and then fails; it must
        // not stay in the list.
        EXPECT_TRUE(failing.jobs().isEmpty()) << c.what;
    }
}
