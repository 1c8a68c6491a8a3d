// Every method of the catalogue called by a logged-in operator who holds no right at all. A method
// that writes, or hands out a secret, must refuse for want of a right (or because only admin may),
// and no table may change. A method is let off only when the list below names it with the reason
// it needs no right, so a new write method that does not test the right of its screen fails here.
#include "catalogue_calls.h"
#include "official_account/platform_settings.h"
#include "server_fixture.h"

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// Why a method is let off the refusal.
enum class Exemption {
    Reads,     // reads what the screens that call it may show; writes nothing and hands out no secret
    Login,     // called before or at the login
    OwnRecord, // changes only the caller's own record, which the caller proves
    SqlText,   // its writes are allowed table by table by the rules of SQL text, every other refused
    ByContent, // which right it needs depends on what it is given or finds; its suite tests each
    Messaging, // sends a text through the gateway account the server keeps; writes no table
    DeviceKey, // a key that the card reader of every counter needs; no screen shows it
};

struct Exempt
{
    const char *method;
    Exemption why;
    const char *reason;
};

// clang-format off
const Exempt exempt[] = {
    {"EchoString", Exemption::Reads, "echoes its text"},
    {"ReverseString", Exemption::Reads, "reverses its text"},
    {"GetSearchData", Exemption::Reads, "runs SQL text read-only; the secret tables are out of its reach"},
    {"Select_Czyxx", Exemption::Reads, "the operators' names and rights for the login and the operator lists, no password"},
    {"Get_dwxx", Exemption::Reads, "the units of measure"},
    {"Get_Zjsj", Exemption::Reads, "the last price charged to a counterparty, for every bill screen"},
    {"Select_Fkcxs", Exemption::Reads, "the short-stock list of the bill screens"},
    {"Select_yybb_Jb", Exemption::Reads, "the shift hand-over figures, of the caller's own shift unless admin"},
    {"Get_AutoSpid", Exemption::Reads, "the next free part code"},
    {"Get_AutoKhid", Exemption::Reads, "the next free customer code"},
    {"Get_AutoGhsid", Exemption::Reads, "the next free supplier code"},
    {"Get_AutoYgid", Exemption::Reads, "the next free staff code"},
    {"Get_Autohyid", Exemption::Reads, "the next free member card number"},
    {"Get_AutoXmid", Exemption::Reads, "the next free service item code"},
    {"Select_wxSelectUser", Exemption::Reads, "the followers for the pickers"},
    {"Load_Material_Other", Exemption::Reads, "a page of the official account's materials"},
    {"LoadCarImageCount", Exemption::Reads, "how many pictures a vehicle has"},
    {"LoadCarImage", Exemption::Reads, "one picture of a vehicle"},
    {"Print_Cgdd", Exemption::Reads, "a bill for printing"},
    {"Print_Cgjh", Exemption::Reads, "a bill for printing"},
    {"Print_Cgth", Exemption::Reads, "a bill for printing"},
    {"Print_Xsdd", Exemption::Reads, "a bill for printing"},
    {"Print_Pfxs", Exemption::Reads, "a bill for printing"},
    {"Print_Xsth", Exemption::Reads, "a bill for printing"},
    {"Print_Lsxs", Exemption::Reads, "a bill for printing"},
    {"Print_Hycz", Exemption::Reads, "a bill for printing"},
    {"Print_Kcbs", Exemption::Reads, "a bill for printing"},
    {"Print_Kcby", Exemption::Reads, "a bill for printing"},
    {"Print_Kcdb", Exemption::Reads, "a bill for printing"},
    {"Print_Kcpd", Exemption::Reads, "a bill for printing"},
    {"Get_ArchiveSettings", Exemption::Reads, "the archive settings every start-up reads; of the password only whether one is set"},
    {"Get_Account", Exemption::Login, "the account sets, before the login"},
    {"Yz_use", Exemption::Login, "checks the login password"},
    {"czydl", Exemption::Login, "registers the login"},
    {"End_Login", Exemption::Login, "ends the caller's own login"},
    {"Update_UserPass", Exemption::OwnRecord, "the caller's own password, given the old one"},
    {"InsertLog_Sys", Exemption::OwnRecord, "a log line under the caller's own name"},
    {"Check_MemberPass", Exemption::OwnRecord, "checks a member's card password at the counter and counts only its failures"},
    {"Exe_SQL", Exemption::SqlText, "tested table by table in the SQL-text writes suite"},
    {"Save_Temp_Dj", Exemption::ByContent, "the right of the kind of temporary bill in the header"},
    {"Update_Fjz_Ckd", Exemption::ByContent, "a sale or a repair bill, each under its own reversal right"},
    {"Update_Money_FyZc_Mc", Exemption::ByContent, "expense or income categories, each under its own right"},
    {"Update_Money_FyZc", Exemption::ByContent, "an expense or an income, new or changed, each under its own right"},
    {"Update_Money_XjYh", Exemption::ByContent, "a new or a changed cash entry, each under its own right"},
    {"Update_Money_XjYh_zz", Exemption::ByContent, "a new or a changed transfer, each under its own right"},
    {"Update_Save_Consumption", Exemption::ByContent, "walk-in, debt and discount need their rights; a member's paid bill none"},
    {"Add_TreeNode", Exemption::ByContent, "the right of the screen of the category tree named"},
    {"Delete_Money_FyZc", Exemption::ByContent, "the right of the stored row, expense or income"},
    {"Delete_Fy_Sr", Exemption::ByContent, "the right of the stored category, expense or income"},
    {"Update_Wxxm", Exemption::ByContent, "adding, changing or importing service items, each under its own right"},
    {"Update_Settings", Exemption::ByContent, "the right of the settings screen named"},
    {"Delete_Temp_Dj", Exemption::ByContent, "the delete right of the stored temporary bill's kind"},
    {"Get_SmsAccount", Exemption::Reads, "the SMS account's name for the SMS centre; its password stays on the server"},
    {"Sms_Balance", Exemption::Reads, "the gateway balance of the status bar"},
    {"Sms_CheckContent", Exemption::Reads, "asks the gateway whether a text may be sent"},
    {"Sms_Send", Exemption::Messaging, "every counter screen sends its customer's message"},
    {"Get_CardPassword", Exemption::DeviceKey, "copied at start-up for the card reader"},
};
// clang-format on

const QStringList rightsRefusals = {
    u"您没有权限操作该功能！"_s,
    u"该功能只能admin用户操作！"_s,
    u"只有 admin 可以升级数据库"_s,
};

const Exempt *exemptionOf(QLatin1StringView method)
{
    for (const Exempt &e : exempt) {
        if (method == QLatin1StringView(e.method)) {
            return &e;
        }
    }
    return nullptr;
}

// A method that has no handler in this version refuses every call and so writes nothing.
bool notOffered(const QString &message)
{
    return message.startsWith(u"此版本尚未提供该功能"_s);
}

// Plain values, with an empty data packet for a variant: a method must refuse for want of a right
// before it looks at what a packet holds.
QJsonArray sweepParameters(const catalogue::Method &m)
{
    QJsonArray params = plainParameters(m);
    for (int i = 0; i < int(m.parameters.size()); ++i) {
        if (m.parameters[i].kind == catalogue::Kind::Variant) {
            params[i] = QJsonObject{{u"fields"_s, QJsonArray()}, {u"rows"_s, QJsonArray()}};
        }
    }
    return params;
}

class RightsSweep : public ServerFixture
{
protected:
    void SetUp() override
    {
        // The official-account methods must not reach out to the public platform from a test.
        official_account::setPlatformSettings({u"http://127.0.0.1:9"_s, 2});
        ServerFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        logIn();
        // Every rights string at its full length and all "0", as the operator editor leaves a new one.
        execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Mobile, Chain_ID, Chain_Name, U_Setup, U_Purchase, U_Sale, "
                   u"U_Wx, U_Kc, U_Money, U_Other, U_Member, U_mr) VALUES ('09', 'norights', 1, 1, '01', '总店', "
                   u"?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                   {QString(30, u'0'), QString(24, u'0'), QString(35, u'0'), QString(26, u'0'), QString(15, u'0'),
                    QString(10, u'0'), QString(9, u'0'), QString(11, u'0'), QString(17, u'0')});
        execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('norights', ?)"_s, {passwordHash(u"pw"_s)});
        logIn(noRights, u"norights"_s, u"pw"_s);
    }

    static inline const QString noRights = u"tamrix-norights000000000000000000000000"_s;
};

TEST_F(RightsSweep, everyWriteAndEverySecretRefusesAnOperatorWithoutRights)
{
    const auto before = tableDigest(config().accountSetTarget(u"demo"_s));
    for (const catalogue::Method &m : catalogue::methods()) {
        const QString name = QString::fromLatin1(m.name);
        const Exempt *e = exemptionOf(QLatin1StringView(m.name));
        // The login methods and a change of the caller's own record would end or change its login.
        if (e && (e->why == Exemption::Login || e->why == Exemption::OwnRecord)) {
            continue;
        }
        const Reply r = call(name, sweepParameters(m), noRights);
        if (e) {
            continue; // still called: whatever it does, it must change nothing
        }
        // A method without a message (the vehicle pictures) can only say no by its status.
        const int resultStr = returnedResultStr(m);
        const QString message = r.status == 200 && resultStr >= 0 ? r.text(resultStr) : r.error();
        const bool refused = r.status == 200 && r.code() != 0 &&
                             (resultStr < 0 || rightsRefusals.contains(message) || notOffered(message));
        EXPECT_TRUE(refused) << name.toStdString() << " did not refuse for want of a right: status " << r.status << ", "
                             << message.toStdString();
    }
    const QStringList changed = changedTables(before, tableDigest(config().accountSetTarget(u"demo"_s)));
    EXPECT_TRUE(changed.isEmpty()) << "changed by an operator without rights: " << changed.join(u", "_s).toStdString();
}

TEST(RightsSweepList, namesOnlyMethodsOfTheCatalogueOnce)
{
    QStringList seen;
    for (const Exempt &e : exempt) {
        const QString name = QString::fromLatin1(e.method);
        EXPECT_NE(catalogue::find(name), nullptr) << e.method;
        EXPECT_FALSE(seen.contains(name)) << e.method;
        seen << name;
    }
}

} // namespace
