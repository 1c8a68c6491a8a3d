// The SMS gateway account of an account set and the wipe of its send log. The account and its
// sealed password sit in the secret table SmsSecret (db/schema/sms_secret_table.h), which the
// SQL-text methods cannot reach; the password leaves the server in the clear only here, to a
// logged-in client, which hands it to the gateway login.
#include "method_table.h"
#include "secret_box.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr int accountWidth = 50;
// Longer than any gateway password; a longer text is a faulty or hostile call.
constexpr int passwordWidth = 100;
// The two gateway networks the SMS centre offers ("网通用户", "电信用户").
constexpr int networkCount = 2;

// Rights group 1, position 22: "删除日志".
constexpr int logRightsGroup = 1;
constexpr int deleteLogPosition = 22;

int Get_SmsAccount(MethodContext &ctx, QString &Result_Str, QString &SMS_Name, QString &SMS_Pass)
{
    ctx.requireSession();
    db::Transaction &tx = ctx.beginRead();
    QSqlQuery q = tx.exec(u"SELECT SMS_Name, Pass_Sealed FROM SmsSecret WHERE id = 1"_s);
    QString name;
    QString sealed;
    if (q.next()) {
        name = q.value(0).toString();
        sealed = q.value(1).toString();
    }
    q.finish();
    tx.commit();
    const std::optional<QString> password = secret_box::open(sealed);
    if (!password) {
        throw Refusal(u"短信账号密码无法解开，请重新登录短信账号"_s);
    }
    SMS_Name = name;
    SMS_Pass = *password;
    return 0;
}

// Stored after the gateway accepted the login or the new password, so both are what the gateway
// now holds.
int Save_SmsAccount(MethodContext &ctx, QString &Result_Str, const QString &SMS_Name, const QString &SMS_Pass, int net)
{
    ctx.requireSession();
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
    const QString sealed = secret_box::seal(SMS_Pass);
    db::Transaction &tx = ctx.beginWrite();
    tx.exec(u"DELETE FROM SmsSecret"_s);
    tx.exec(u"INSERT INTO SmsSecret (id, SMS_Name, Pass_Sealed) VALUES (1, ?, ?)"_s, {name, sealed});
    tx.exec(u"UPDATE SMS_SYS SET net = ?"_s, {net});
    tx.commit();
    return 0;
}

int Delete_SmsRecord(MethodContext &ctx, QString &Result_Str)
{
    const ClientSession &session = ctx.requireSession();
    ctx.requireRight(logRightsGroup, deleteLogPosition);
    db::Transaction &tx = ctx.beginWrite();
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
    table.add("Delete_SmsRecord", Delete_SmsRecord);
}

} // namespace methods
