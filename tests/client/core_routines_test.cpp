// Routines of the client core that need no server: PosEx, the client id, the rights test and its
// notice, the settings files and the single-instance guard; and the C++ types of the generated proxy.
#include "base/TF_Popedom.h"
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/single_instance.h"
#include "screenshot.h"
#include "scripted_dialogs.h"
#include "shell/qt_translations.h"
#include "transport/TServerMethods1Client.h"
#include "transport/server_transport.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The proxy's parameter types follow kind and direction; a wrong mapping would compile callers
// against the wrong signature, so pin a few representative methods.
static_assert(
    std::is_same_v<decltype(&TServerMethods1Client::EchoString), QString (TServerMethods1Client::*)(const QString &)>);
// The two QString & positions differ by const alone: the first and third arguments are read-only,
// while the second and the trailing VariantValue & can be written by the call.
static_assert(
    std::is_same_v<decltype(&TServerMethods1Client::GetSearchData),
                   int (TServerMethods1Client::*)(const QString &, QString &, const QString &, VariantValue &)>);
// A Currency & sits between read-only arguments here, so an output need not come last, and the int
// goes by value. Swapped parameters would fail this check at compile time.
static_assert(std::is_same_v<decltype(&TServerMethods1Client::Get_Zjsj),
                             int (TServerMethods1Client::*)(const QString &, QString &, Currency &, const QString &,
                                                            const QString &, int)>);
// VariantValue is a const reference here but a plain reference in GetSearchData: the direction
// decides the constness, not the type.
static_assert(std::is_same_v<decltype(&TServerMethods1Client::Getxsje),
                             int (TServerMethods1Client::*)(const QString &, QString &, const VariantValue &,
                                                            Currency &, Currency &, bool &)>);
static_assert(
    std::is_same_v<decltype(&TServerMethods1Client::Select_Xsrb),
                   int (TServerMethods1Client::*)(const QString &, QString &, const QDateTime &, const QDateTime &,
                                                  const QString &, const QString &, VariantValue &)>);

// Replies from a server on this machine come uncompressed; everything else asks for gzip.
TEST(ServerTransport, onlyAServerOnThisMachineCountsAsLoopback)
{
    const struct
    {
        QString host;
        bool loopback;
    } cases[] = {
        {u"127.0.0.1"_s, true},          {u"127.1.2.3"_s, true},   {u"localhost"_s, true},
        {u" LocalHost "_s, true},        {u"::1"_s, true},         {u"[::1]"_s, true},
        {u"192.168.1.10"_s, false},      {u"10.127.0.1"_s, false}, {u"shop-server"_s, false},
        {u"localhost.example"_s, false}, {u""_s, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(transport::isLoopbackHost(c.host), c.loopback) << c.host.toStdString();
    }
}

// PosEx returns a position counted from 1, so 0 is free to mean that nothing was found.
TEST(PosEx, findsTheNthOccurrence)
{
    struct Case
    {
        const char16_t *sub;
        const char16_t *s;
        int times;
        int expected;
    };
    // With too few occurrences the last one found is returned, not 0: ";" in "a;b" asked for three
    // times gives 2. Matches may overlap: "aa" starts at 1, 2 and 3 in "aaaa", so the third is at
    // 3. A count below 1 or an empty search text gives 0. Positions count characters, not bytes,
    // so the second 中 in "中文中" is at 3.
    const Case cases[] = {
        {u";", u"a;b;c", 2, 4}, {u";", u"a;b", 3, 2},     {u";", u"abc", 1, 0},   {u";", u"a;b", 0, 0},
        {u";", u"a;b", -1, 0},  {u"aa", u"aaaa", 2, 2},   {u"aa", u"aaaa", 3, 3}, {u"", u"abc", 1, 0},
        {u"b", u"abc", 1, 2},   {u"中", u"中文中", 2, 3},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(U_Public::PosEx(QString::fromUtf16(c.sub), QString::fromUtf16(c.s), c.times), c.expected)
            << QString::fromUtf16(c.sub).toStdString() << " in " << QString::fromUtf16(c.s).toStdString() << " x"
            << c.times;
    }
}

TEST(GetGUID, isPrefixAnd32UpperHexDigitsAndNewEachTime)
{
    U_Public::GetGUID();
    // GetGUID leaves its result in the shared sGUID, which the next call overwrites, so the first
    // id has to be copied before the second is made.
    const QString first = U_Public::sGUID;
    // 7 characters of prefix with its hyphen plus 32 hex digits make 39.
    EXPECT_EQ(first.size(), 39);
    EXPECT_TRUE(QRegularExpression(u"^tamrix-[0-9A-F]{32}$"_s).match(first).hasMatch()) << first.toStdString();
    U_Public::GetGUID();
    EXPECT_NE(U_Public::sGUID, first);
}

// The rights test reads the global user name and the global Qx strings, one string per group with
// one character per position. The fixture fills them before each test and empties them afterwards,
// so that no user or right leaks into tests that follow.
class Rights : public ::testing::Test
{
protected:
    void SetUp() override
    {
        U_Public::U_Name = u"zhang"_s;
        U_Public::Qx = {};
        // Positions count from 1: "101" grants 1 and 3 and denies 2.
        U_Public::Qx[1] = u"101"_s;
        // Position 35 is the last character, so 36 is the first one past the end.
        U_Public::Qx[3] = QString(35, u'1');
    }
    void TearDown() override
    {
        U_Public::U_Name.clear();
        U_Public::Qx = {};
    }
};

TEST_F(Rights, positionsGrantDenyAndFailClosedBeyondTheString)
{
    struct Case
    {
        int group;
        int position;
        bool granted;
    };
    // The rows cover a stored digit, a position just past the string, an empty group and indexes
    // outside the table. All but a stored "1" must come back as denied, without reading out of
    // range.
    const Case cases[] = {
        {1, 1, true},  {1, 2, false},  {1, 3, true},  {1, 4, false}, // beyond the end denies
        {3, 35, true}, {3, 36, false}, {2, 1, false},                // empty group
        {0, 1, false}, {11, 1, false}, {1, 0, false},                // outside the table
    };
    for (const Case &c : cases) {
        EXPECT_EQ(core::hasRight(c.group, c.position), c.granted) << c.group << '/' << c.position;
    }
}

TEST_F(Rights, adminPassesEveryTestButOnlyByExactName)
{
    U_Public::U_Name = u"admin"_s;
    EXPECT_TRUE(core::hasRight(1, 2));
    // Group 9 is empty and 60 lies past its end, so only the user name can grant this.
    EXPECT_TRUE(core::hasRight(9, 60));
    // With another spelling the strings decide again, and position 2 of "101" is 0.
    U_Public::U_Name = u"Admin"_s;
    EXPECT_FALSE(core::hasRight(1, 2));
}

TEST_F(Rights, deniedRightShowsTheNoticeAndGrantedShowsNothing)
{
    ScopedScriptedDialogs dialogs;
    QString notice;
    // The handler runs while the notice is open, so the text is copied out before the dialog
    // closes. The casts are unchecked and hold only because checkRight opens a TF_Popedom; the
    // list of executed dialogs confirms that below.
    dialogs->onDialog([&](QDialog &d) {
        notice = static_cast<TF_Popedom &>(d).Label1->text();
        static_cast<TF_Popedom &>(d).BitBtn1->click();
    });
    EXPECT_FALSE(core::checkRight(1, 2));
    EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s});
    EXPECT_EQ(notice, u"您没有权限操作该功能！"_s);
    EXPECT_TRUE(core::checkRight(1, 1));
    // The count is still the one from the denied call, so the granted one opened no dialog.
    EXPECT_EQ(dialogs->executed.size(), 1);
}

TEST(Settings, keysAreFoundWithoutCaseAndWrittenBackUnderTheirSpelling)
{
    QTemporaryDir dir;
    // The folder has to be set before an IniFile is made, because the files are named without a
    // path. Each Settings test uses its own temporary folder and so starts without settings.
    core::setSettingsDir(dir.path());
    QFile file(dir.filePath(u"SysSetup.ini"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The escaped bytes are 汽配 in UTF-8; the read below proves that values are decoded as such.
    file.write("[USER]\nSERVER_NAME=10.0.0.5\nSoftVer=2\n[F_Print_Setup]\nbt1=\xe6\xb1\xbd\xe9\x85\x8d\n");
    // Closing flushes the text to disk before IniFile reads it.
    file.close();

    core::IniFile ini(u"SysSetup.ini"_s);
    EXPECT_EQ(ini.readString(u"user"_s, u"server_name"_s), u"10.0.0.5"_s);
    EXPECT_EQ(ini.readString(u"f_print_setup"_s, u"BT1"_s), u"汽配"_s);
    EXPECT_EQ(ini.readInteger(u"user"_s, u"softver"_s), 2);
    EXPECT_EQ(ini.readInteger(u"user"_s, u"missing"_s, 7), 7);
    EXPECT_EQ(core::softVer(), 2);

    ASSERT_TRUE(core::saveServerAddress({u"srv"_s, u"9000"_s}));
    EXPECT_EQ(core::savedServerAddress().host, u"srv"_s);
    EXPECT_EQ(core::savedServerAddress().port, u"9000"_s);
    // The raw bytes are checked because a lookup that ignores case would hide a second key in
    // another spelling.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("SERVER_NAME=srv")) << text.constData();
    EXPECT_FALSE(text.contains("server_name")) << text.constData();
}

// Lists of gateways are written by hand with ";" between them; QSettings alone would read up to the
// first one, taking the rest for a comment.
TEST(Settings, aListWrittenByHandOrByTheProgramKeepsEveryEntry)
{
    QTemporaryDir dir;
    core::setSettingsDir(dir.path());
    QFile file(dir.filePath(u"Sys_Setup.ini"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The blanks around the equals sign and at the line's end must not reach the value, and the
    // comma must not split it into a list. The C++ literal puts two backslashes into the file,
    // which are read back as one.
    file.write("[SMS]\nNet=10.0.0.1:9902;10.0.0.2:9902\n[install]\nsms_net_0 = a:1,b:2 \nplain=C:\\\\dir\n");
    file.close();

    core::IniFile ini(u"Sys_Setup.ini"_s);
    EXPECT_EQ(ini.readString(u"sms"_s, u"net"_s), u"10.0.0.1:9902;10.0.0.2:9902"_s);
    EXPECT_EQ(ini.readString(u"install"_s, u"sms_net_0"_s), u"a:1,b:2"_s);
    EXPECT_EQ(ini.readString(u"install"_s, u"plain"_s), u"C:\\dir"_s); // QSettings' own escapes still apply

    const QString written = u"127.0.0.1:7890;127.0.0.1:7891"_s;
    // Writing one key must leave its neighbour readable, which the last check of this test covers.
    ASSERT_TRUE(ini.writeString(u"SMS"_s, u"Net"_s, written));
    EXPECT_EQ(ini.readString(u"SMS"_s, u"Net"_s), written);
    EXPECT_EQ(ini.readString(u"install"_s, u"sms_net_0"_s), u"a:1,b:2"_s);
}

TEST(Settings, connectionPasswordComesFromTheNamedFile)
{
    QTemporaryDir dir;
    core::setSettingsDir(dir.path());
    QString error;
    // The folder is empty, so the default file is missing, and the error has to name it for the
    // user.
    EXPECT_FALSE(core::connectionPassword(&error));
    EXPECT_TRUE(error.contains(u"connection.pwd"_s)) << error.toStdString();

    QFile secret(dir.filePath(u"elsewhere.pwd"_s));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("s3cret\n");
    secret.close();
    // The bare file name is looked up in the settings folder, where the file was just written.
    core::IniFile(u"SysSetup.ini"_s).writeString(u"install"_s, u"password_file"_s, u"elsewhere.pwd"_s);
    // The line end in the file is not part of the password. value_or turns a failed read into a
    // failed comparison instead of a read from an empty optional.
    EXPECT_EQ(core::connectionPassword(&error).value_or(QByteArray()), QByteArray("s3cret"));
}

TEST(QtTranslations, standardButtonsAndFileDialogsSpeakChinese)
{
    // The translations are installed before any widget is made, so that the buttons and labels
    // below pick them up.
    ASSERT_TRUE(core::loadQtTranslations(*QCoreApplication::instance()));
    QMessageBox box(QMessageBox::Question, u"系统提示"_s, u"是否要退出该系统?"_s, QMessageBox::Yes | QMessageBox::No);
    // Only the beginning is compared, since a translated button may carry a mnemonic such as (&Y)
    // after the word.
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(u"是"_s))
        << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(u"否"_s))
        << box.button(QMessageBox::No)->text().toStdString();
    test_support::screenshot(box, u"exit_question"_s);
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), u"取消"_s);

    QFileDialog files(nullptr, u"导出"_s);
    // A native dialog would bring the platform's own labels, not Qt's translations.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList labels = {files.labelText(QFileDialog::FileName), files.labelText(QFileDialog::FileType),
                                files.labelText(QFileDialog::LookIn)};
    for (const QString &label : labels) {
        // Three Latin letters in a row mean an untranslated word; a single mnemonic letter passes.
        EXPECT_FALSE(label.contains(QRegularExpression(u"[A-Za-z]{3}"_s))) << label.toStdString();
    }
}

TEST(SingleInstance, aSecondGuardIsRefusedUntilTheFirstIsReleased)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Tamrix_Wx2.lock"_s);
    std::unique_ptr<QLockFile> first = core::acquireSingleInstance(path);
    ASSERT_TRUE(first);
    // The lock also refuses a second holder inside the same process, which lets one test play both
    // instances.
    EXPECT_FALSE(core::acquireSingleInstance(path));
    // Destroying the QLockFile unlocks it, so the guard lasts exactly as long as its owner keeps
    // the pointer.
    first.reset();
    EXPECT_TRUE(core::acquireSingleInstance(path));
}

TEST(FindProcess, findsThisTestByItsFileNameInAnyCase)
{
    // The running test is the one process certain to exist, and its name is taken at run time so
    // that a renamed binary still works.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(U_Public::FindProcess(self));
    EXPECT_TRUE(U_Public::FindProcess(self.toUpper()));
    EXPECT_FALSE(U_Public::FindProcess(u"no-such-program-here"_s));
}
