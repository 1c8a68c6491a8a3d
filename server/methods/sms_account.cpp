// The SMS gateway account of an account set and the wipe of its send log. The account, its sealed
// password and the gateway addresses it was accepted at sit in the secret table SmsSecret
// (db/schema/sms_secret_table.h), which the SQL-text methods cannot reach. The password never
// leaves the server: Get_SmsAccount gives the name only, and an account is set or its password
// changed only after the gateway took it, under the settings right.
#include "method_table.h"
#include "rightful_write.h"
#include "secret_box.h"
#include "sms_gateway_login.h"

#include <QCryptographicHash>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

namespace gateway_code = platform::sms_gateway::code;

constexpr int accountWidth = 50;
// Longer than any gateway password; a longer text is a faulty or hostile call.
constexpr int passwordWidth = 100;
// A few "host:port" entries.
constexpr int addressListWidth = 500;
// The two gateway networks the SMS centre offers ("网通用户", "电信用户").
constexpr int networkCount = 2;

// The SMS centre has no right of its own; its account is a system setting: "参数设置".
constexpr Right smsAccountRight{1, 23};
// Rights group 1, position 22: "删除日志".
constexpr Right deleteLogRight{1, 22};

struct NewAccount
{
    QString name;
    QString password;
    int net = 0;
};

NewAccount checkedAccount(const QString &SMS_Name, const QString &SMS_Pass, int net)
{
    const QString name = SMS_Name.trimmed();
    if (name.isEmpty()) {
        throw Refusal(u"短信账号不能为空"_s);
    }
    if (name.size() > accountWidth) {
        throw Refusal(u"短信账号太长"_s);
    }
    if (SMS_Pass.isEmpty() || SMS_Pass.size() > passwordWidth) {
        throw Refusal(u"短信密码不能为空，也不能超过%1个字符"_s.arg(passwordWidth));
    }
    if (net < 0 || net >= networkCount) {
        throw Refusal(u"没有这个短信网络"_s);
    }
    return {name, SMS_Pass, net};
}

// Replaces the kept account; `addresses` empty keeps the addresses kept so far. Commits.
void storeAccount(MethodContext &ctx, const QString &name, const QString &password, const QString &addresses,
                  std::optional<int> net)
{
    const QString sealed = secret_box::seal(password);
    db::Transaction &tx = ctx.beginWrite();
    const QString kept =
        addresses.isEmpty() ? tx.scalar(u"SELECT Net_Str FROM SmsSecret WHERE id = 1"_s).toString() : addresses;
    tx.exec(u"DELETE FROM SmsSecret"_s);
    tx.exec(u"INSERT INTO SmsSecret (id, SMS_Name, Pass_Sealed, Net_Str) VALUES (1, ?, ?, ?)"_s, {name, sealed, kept});
    if (net) {
        tx.exec(u"UPDATE SMS_SYS SET net = ?"_s, {*net});
    }
    tx.commit();
}

bool samePassword(const QString &a, const QString &b)
{
    // Digests of equal length, so the comparison tells nothing of where the texts differ.
    return QCryptographicHash::hash(a.toUtf8(), QCryptographicHash::Sha256) ==
           QCryptographicHash::hash(b.toUtf8(), QCryptographicHash::Sha256);
}

int Get_SmsAccount(MethodContext &ctx, QString &Result_Str, QString &SMS_Name, QString &SMS_Pass)
{
    ctx.requireSession();
    SMS_Name = loadSmsAccount(ctx).name;
    SMS_Pass.clear(); // the parameter stays for the callers; the password stays here
    return 0;
}

// Stores an account without asking the gateway (an installation tool's call); the SMS centre logs
// in through Sms_Login instead.
int Save_SmsAccount(MethodContext &ctx, QString &Result_Str, const QString &SMS_Name, const QString &SMS_Pass, int net)
{
    requireRights(ctx, {smsAccountRight});
    const NewAccount account = checkedAccount(SMS_Name, SMS_Pass, net);
    storeAccount(ctx, account.name, account.password, {}, account.net);
    return 0;
}

// Logs in to the gateway at Net_Str with the typed account; Sms_Code is the gateway's answer, and
// only an account the gateway took is kept, with those addresses and the network.
int Sms_Login(MethodContext &ctx, QString &Result_Str, const QString &SMS_Name, const QString &SMS_Pass, int net,
              const QString &Net_Str, qint32 &Sms_Code)
{
    requireRights(ctx, {smsAccountRight});
    const NewAccount account = checkedAccount(SMS_Name, SMS_Pass, net);
    const QString addresses = Net_Str.trimmed();
    if (addresses.isEmpty() || addresses.size() > addressListWidth) {
        throw Refusal(u"短信网关地址没有设置或太长"_s);
    }
    {
        const SmsGatewayLogin login(addresses, account.name, account.password);
        Sms_Code = login.code();
    }
    if (Sms_Code == gateway_code::ok) {
        storeAccount(ctx, account.name, account.password, addresses, account.net);
    }
    return 0;
}

// Changes the kept account's password at the gateway, then here. A wrong Old_Pass answers the
// gateway's wrong-password code; no account answers the not-logged-in code.
int Sms_ChangePassword(MethodContext &ctx, QString &Result_Str, const QString &Old_Pass, const QString &New_Pass,
                       qint32 &Sms_Code)
{
    requireRights(ctx, {smsAccountRight});
    const QString fresh = New_Pass.trimmed();
    if (fresh.isEmpty() || fresh.size() > passwordWidth) {
        throw Refusal(u"短信密码不能为空，也不能超过%1个字符"_s.arg(passwordWidth));
    }
    const StoredSmsAccount account = loadSmsAccount(ctx);
    if (account.name.isEmpty()) {
        Sms_Code = gateway_code::notLoggedIn;
        return 0;
    }
    if (!samePassword(Old_Pass.trimmed(), account.password)) {
        Sms_Code = gateway_code::wrongPassword;
        return 0;
    }
    {
        SmsGatewayLogin login(account.addresses, account.name, account.password);
        Sms_Code = login.loggedIn() ? login.gateway().SkModifyPwd(fresh) : login.code();
    }
    if (Sms_Code == gateway_code::ok) {
        storeAccount(ctx, account.name, fresh, account.addresses, std::nullopt);
    }
    return 0;
}

int Delete_SmsRecord(MethodContext &ctx, QString &Result_Str)
{
    const ClientSession &session = ctx.requireSession();
    db::Transaction &tx = beginWriteUnder(ctx, {deleteLogRight});
    const int rows = tx.scalar(u"SELECT count(*) FROM SMS_Record"_s).toInt();
    tx.exec(u"DELETE FROM SMS_Record"_s);
    tx.exec(u"INSERT INTO UseLog (Date_Time, U_Name, Content) VALUES (?, ?, ?)"_s,
            {ctx.now().toString(u"yyyy-MM-dd HH:mm:ss"_s), session.uName, u"清除短信发送日志（%1条）"_s.arg(rows)});
    tx.commit();
    return 0;
}

} // namespace

void addSmsAccountMethods(MethodTable &table)
{
    table.add("Get_SmsAccount", Get_SmsAccount);
    table.add("Save_SmsAccount", Save_SmsAccount);
    table.add("Sms_Login", Sms_Login);
    table.add("Sms_ChangePassword", Sms_ChangePassword);
    table.add("Delete_SmsRecord", Delete_SmsRecord);
}

} // namespace methods
