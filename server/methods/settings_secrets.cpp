// The archive settings and the plate-recognition keys. Their secrets (the archive service's login
// password, the recognition service's secret key) sit sealed in the secret table SettingsSecret
// (db/schema/settings_secret_table.h), which the SQL-text methods cannot reach. A save that leaves
// a secret blank keeps the stored one. The archive password leaves the server in the clear only
// through Get_ArchivePassword, to an upload started by a repair screen under that screen's right;
// the secret key never leaves it. The settings screens learn only whether one is set. The member
// cards' password (Update_Settings saves it) goes only to a logged-in client, through
// Get_CardPassword, whose card reader needs it.
#include "db/schema/settings_secret_table.h"
#include "method_table.h"
#include "rightful_write.h"
#include "secret_box.h"
#include "settings_secret_rows.h"

#include <QSqlQuery>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// Rights group 1, position 23: "参数设置".
constexpr int settingsRightsGroup = 1;
constexpr int parametersPosition = 23;
// The screens that upload a settled repair bill to the archive: the quick repair order's settled
// save ("添加维修单"), the cost settlement's ("费用结算") and the repair query's upload command
// ("维修单查询").
const std::vector<Right> archiveUploadRights = {{4, 2}, {4, 12}, {4, 5}};

constexpr int companyNameWidth = 100;
constexpr int companyCodeWidth = 100;
constexpr int secretWidth = 100;
constexpr int apiKeyWidth = 100;

void refuseLongerThan(const QString &value, int width, const QString &refusal)
{
    if (value.size() > width) {
        throw Refusal(refusal);
    }
}

// The start-up of every client reads these for its uploads, so a login is enough.
int Get_ArchiveSettings(MethodContext &ctx, QString &Result_Str, bool &Qy, QString &Dq, QString &companyname,
                        QString &companycode, bool &companypassword_Set)
{
    ctx.requireSession();
    db::Transaction &tx = ctx.beginRead();
    QSqlQuery q = tx.exec(u"SELECT Qy, Dq, companyname, companycode FROM Qcdzda"_s);
    if (q.next()) {
        Qy = q.value(0).toInt() != 0;
        Dq = q.value(1).toString();
        companyname = q.value(2).toString();
        companycode = q.value(3).toString();
    }
    q.finish();
    companypassword_Set = hasSecret(tx, db::schema::archivePasswordSecret);
    tx.commit();
    return 0;
}

int Get_ArchivePassword(MethodContext &ctx, QString &Result_Str, QString &companypassword)
{
    requireAnyRight(ctx, archiveUploadRights);
    db::Transaction &tx = ctx.beginRead();
    companypassword = storedSecret(tx, db::schema::archivePasswordSecret);
    tx.commit();
    return 0;
}

// Names and code are stored as typed; the checks look at them trimmed.
int Update_ArchiveSettings(MethodContext &ctx, QString &Result_Str, bool Qy, const QString &Dq,
                           const QString &companyname, const QString &companycode, const QString &companypassword)
{
    ctx.requireRight(settingsRightsGroup, parametersPosition);
    refuseLongerThan(companyname, companyNameWidth, u"维修企业名称不能超过%1个字符"_s.arg(companyNameWidth));
    refuseLongerThan(companycode, companyCodeWidth, u"维修企业编码不能超过%1个字符"_s.arg(companyCodeWidth));
    refuseLongerThan(companypassword, secretWidth, u"维修企业登录密码不能超过%1个字符"_s.arg(secretWidth));
    if (companyname.trimmed().isEmpty()) {
        throw Refusal(u"维修企业名称不能为空，请重新输入！"_s);
    }
    if (companycode.trimmed().isEmpty()) {
        throw Refusal(u"维修企业编号不能为空，请重新输入！"_s);
    }
    db::Transaction &tx = ctx.beginWrite();
    if (!tx.scalar(u"SELECT 1 FROM Qcdzda_Query WHERE Address = ?"_s, {Dq}).isValid()) {
        throw Refusal(u"请选择区域！"_s);
    }
    const QString password = companypassword.trimmed().isEmpty() ? QString() : companypassword;
    if (password.isEmpty() && !hasSecret(tx, db::schema::archivePasswordSecret)) {
        throw Refusal(u"维修企业登录密码不能为空，请重新输入！"_s);
    }
    tx.exec(u"UPDATE Qcdzda SET Qy = ?, Dq = ?, companyname = ?, companycode = ?"_s,
            {Qy ? 1 : 0, Dq, companyname, companycode});
    storeSecret(tx, db::schema::archivePasswordSecret, password);
    tx.commit();
    return 0;
}

// Empty when the shop has set no card password.
int Get_CardPassword(MethodContext &ctx, QString &Result_Str, QString &IC_MM)
{
    ctx.requireSession();
    db::Transaction &tx = ctx.beginRead();
    IC_MM = storedSecret(tx, db::schema::cardPasswordSecret);
    tx.commit();
    return 0;
}

int Get_PlateKeys(MethodContext &ctx, QString &Result_Str, QString &Baidu_APIKey, bool &SecretKey_Set)
{
    ctx.requireRight(settingsRightsGroup, parametersPosition);
    db::Transaction &tx = ctx.beginRead();
    Baidu_APIKey = tx.scalar(u"SELECT Baidu_APIKey FROM Sys_Setup"_s).toString();
    SecretKey_Set = hasSecret(tx, db::schema::plateSecretKeySecret);
    tx.commit();
    return 0;
}

// Both keys are stored trimmed; an empty secret key keeps the stored one.
int Update_PlateKeys(MethodContext &ctx, QString &Result_Str, const QString &Baidu_APIKey,
                     const QString &Baidu_SecretKey)
{
    ctx.requireRight(settingsRightsGroup, parametersPosition);
    const QString apiKey = Baidu_APIKey.trimmed();
    const QString secretKey = Baidu_SecretKey.trimmed();
    refuseLongerThan(apiKey, apiKeyWidth, u"API Key不能超过%1个字符"_s.arg(apiKeyWidth));
    refuseLongerThan(secretKey, secretWidth, u"Secret Key不能超过%1个字符"_s.arg(secretWidth));
    db::Transaction &tx = ctx.beginWrite();
    tx.exec(u"UPDATE Sys_Setup SET Baidu_APIKey = ?"_s, {apiKey});
    storeSecret(tx, db::schema::plateSecretKeySecret, secretKey);
    tx.commit();
    return 0;
}

} // namespace

void addSettingsSecretMethods(MethodTable &table)
{
    table.add("Get_ArchiveSettings", Get_ArchiveSettings);
    table.add("Update_ArchiveSettings", Update_ArchiveSettings);
    table.add("Get_CardPassword", Get_CardPassword);
    table.add("Get_ArchivePassword", Get_ArchivePassword);
    table.add("Get_PlateKeys", Get_PlateKeys);
    table.add("Update_PlateKeys", Update_PlateKeys);
}

} // namespace methods
