#include "memberdocs_fixture.h"

#include "TServerMethods1Client.h"
#include "U_Print.h"
#include "U_Print_member.h"
#include "U_Public.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <raw_printer/gbk.h>

using namespace Qt::Literals::StringLiterals;

TestServer *MemberDocsTest::server = nullptr;

void MemberDocsTest::SetUpTestSuite()
{
    server = new TestServer;
}

void MemberDocsTest::TearDownTestSuite()
{
    delete server;
    server = nullptr;
}

void MemberDocsTest::SetUp()
{
    ASSERT_TRUE(server->ok()) << server->error().toStdString();
    useTestSettings(settings.path(), server->passwordFile());
    U_Public::GetGUID();
    ASSERT_TRUE(U_Public::Load_Server(u"127.0.0.1"_s, QString::number(server->port())));
    ASSERT_TRUE(U_Public::Select_Account(0));
    const QString admin = u"admin"_s;
    VariantValue row;
    ASSERT_EQ(U_Public::_Server->Yz_use(U_Public::Client_Database, admin,
                                        QString::fromLatin1(TestServer::adminPassword), U_Public::Result_Str, row),
              0)
        << U_Public::Result_Str.toStdString();
    ASSERT_TRUE(U_Public::Czy_dl(admin));
    U_Public::U_Name = admin;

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
    U_Public::_Server.reset();
    U_Public::U_Name.clear();
    U_Public::Client_Database.clear();
}

void MemberDocsTest::exec(const QStringList &statements)
{
    for (const QString &sql : statements) {
        ASSERT_TRUE(U_Public::Exec_SQL(sql)) << sql.toStdString() << " " << dialogs->texts().join(u'|').toStdString();
    }
}

void MemberDocsTest::writeSysSetup(const QString &contents)
{
    QFile file(QDir(settings.path()).filePath(u"Sys_Setup.ini"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents.toUtf8());
    // QSettings re-reads a file only when its size or time has changed; two settings of one size
    // written within the same millisecond would otherwise read as the first.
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

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
