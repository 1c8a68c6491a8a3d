/*
 * Produces the SQL text for reading and saving the WeChat settings, counting followers and
 * searching them, and checks the account fields before a save. Nothing here runs a statement; the
 * caller does that. Typed text goes through the sql helpers for quoting, and switches are written
 * as 1 or 0. The account, the other settings and the custom text have separate updates, so saving
 * one group leaves the columns of the others untouched.
 */
#include "messaging/official_account_settings.h"

#include <QStringList>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace messaging {

namespace {

QString flag(bool on)
{
    return on ? u"1"_s : u"0"_s;
}

} // namespace

QString settingsSql()
{
    return u"SELECT WeChat_Zt, WeChat_AppID, WeChat_CompanyName, WeChat_Tel, WeChat_Bz, WeChat_Message, "
           "WeChat_Bytx, WeChat_Bytxts, WeChat_Bxtx, WeChat_Bxtxts, WeChat_Nstx, WeChat_Nstxts, WeChat_Url "
           "FROM WeChat"_s;
}

QString saveAccountSql(const AccountSettings &account)
{
    // There is no WHERE because the table holds a single row. All values go into one arg call,
    // which replaces in a single pass, so a company name containing "%4" stays as typed; chained
    // calls would substitute into it.
    return u"UPDATE WeChat SET WeChat_Zt = %1, WeChat_AppID = %2, WeChat_CompanyName = %3, WeChat_Tel = %4, "
           "WeChat_Bz = %5"_s.arg(flag(account.on), sql::quoted(account.appId), sql::quoted(account.companyName),
                                  sql::quoted(account.tel), sql::quoted(account.remark));
}

QString saveOtherSql(const OtherSettings &other)
{
    // The markers follow the argument order: each reminder contributes its switch, then its days,
    // for service, insurance and inspection in turn.
    return u"UPDATE WeChat SET WeChat_Message = %1, WeChat_Bytx = %2, WeChat_Bytxts = %3, WeChat_Bxtx = %4, "
           "WeChat_Bxtxts = %5, WeChat_Nstx = %6, WeChat_Nstxts = %7, WeChat_Url = %8"_s.arg(
               sql::quoted(other.followText), flag(other.service.on), sql::number(qint64(other.service.daysAhead)),
               flag(other.insurance.on), sql::number(qint64(other.insurance.daysAhead)), flag(other.inspection.on),
               sql::number(qint64(other.inspection.daysAhead)), sql::quoted(other.url));
}

QString saveCustomTextSql(const QString &text)
{
    return u"UPDATE WeChat SET CustomText = %1"_s.arg(sql::quoted(text));
}

QString customTextSql()
{
    return u"SELECT CustomText FROM WeChat"_s;
}

std::optional<AccountRefusal> accountRefusal(bool on, const QString &appId, const QString &typedSecret,
                                             bool secretStored)
{
    // With the functions off even blank fields pass, so a shop can save before it has an account.
    if (!on) {
        return std::nullopt;
    }
    if (appId.trimmed().isEmpty()) {
        return AccountRefusal{u"AppID不能为空，请输入！"_s, AccountField::AppId};
    }
    // A blank secret is refused only when none is stored: blank with secretStored true passes,
    // blank with false is refused.
    if (typedSecret.trimmed().isEmpty() && !secretStored) {
        return AccountRefusal{u"AppSecret不能为空，请输入！"_s, AccountField::AppSecret};
    }
    return std::nullopt;
}

QString followerCountsSql()
{
    // SUM over no rows gives NULL, so COALESCE turns an empty table into 0, 0, 0. A row whose
    // usehyxx is NULL adds to neither sum.
    return u"SELECT COUNT(OpenID), COALESCE(SUM(CASE WHEN usehyxx <> 0 THEN 1 ELSE 0 END), 0), "
           "COALESCE(SUM(CASE WHEN usehyxx = 0 THEN 1 ELSE 0 END), 0) FROM WeChatUser"_s;
}

QString followerSearchSql(const QString &search)
{
    QString sql = u"SELECT * FROM WeChatUser"_s;
    const QString text = search.trimmed();
    // A blank search adds no WHERE and lists everyone. Otherwise the same pattern is tested
    // against three columns joined by OR, so one match is enough.
    if (!text.isEmpty()) {
        QStringList terms;
        for (const QString &column : {u"nickname"_s, u"remark"_s, u"nicknamejm"_s}) {
            terms << column + u" LIKE "_s + sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
        }
        sql += u" WHERE "_s + terms.join(u" OR "_s);
    }
    // OpenID settles the order of followers with equal subscribe times, which keeps the list
    // stable between searches.
    return sql + u" ORDER BY subscribe_time, OpenID"_s;
}

QString importFailureText(int failures)
{
    // An empty result tells the caller there is nothing to show; 3 failures give a text with
    // "失败3个".
    if (failures <= 0) {
        return {};
    }
    return u"导入默认模板完成，失败%1个，失败原因请查询日志"_s.arg(failures);
}

} // namespace messaging
