#include "memberdocs_fixture.h"

#include "base/U_Public.h"
#include "printing/U_Print.h"
#include "printing/U_Print_member.h"
#include "transport/TServerMethods1Client.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <raw_printer/gbk.h>

using namespace Qt::Literals::StringLiterals;

void MemberDocsTest::SetUp()
{
    LoggedInClient::SetUp();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    auto memory = std::make_unique<platform::raw_printer::MemorySpooler>(QStringList{u"POS58"_s});
    spooler = memory.get();
    U_Print::setReceiptSpooler(std::move(memory));
    static std::vector<CapturedReport> captured;
    captured.clear();
    documents = &captured;
    U_Print::setReportOutput(std::make_unique<PdfCapture>(pdfs.path(), &captured));
    U_Print::setReportFolder(QStringLiteral(WX_REPORT_FOLDER));
    dialogs->clear();
}

void MemberDocsTest::TearDown()
{
    U_Print::setReportOutput(nullptr);
    U_Print::setReceiptSpooler(nullptr);
    LoggedInClient::TearDown();
}

void MemberDocsTest::writeSysSetup(const QString &contents)
{
    QFile file(QDir(settings.path()).filePath(u"Sys_Setup.ini"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents.toUtf8());
    // QSettings re-reads a file only when its size or time has changed; two settings of one size
    // written within the same millisecond would otherwise read as the first. The bytes go out
    // before the time is set, or writing them when the file closes would set it again.
    ASSERT_TRUE(file.flush());
    static int writes = 0;
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(++writes), QFileDevice::FileModificationTime));
}

QByteArray gbkLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += platform::raw_printer::toGbk(line).bytes;
        bytes += '\n';
    }
    return bytes;
}
