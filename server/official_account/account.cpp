/*
 * Loads an official account's settings and secret from the database and supplies what pushing
 * needs: a platform client, a log row and the default template titles. An Account is a plain copy,
 * so it can be checked with requireOn and handed to platformFor after the transaction that read it
 * has ended. The template functions share one fixed list and need no database.
 */
#include "account.h"

#include "db/database.h"
#include "db/transaction.h"
#include "errors.h"
#include "platform_settings.h"
#include "secret_box.h"

#include <QSqlQuery>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace official_account {

Account readAccount(db::SqlRunner &tx)
{
    // Without a WeChat row the defaults stay, so the account counts as off and requireOn refuses
    // it.
    Account a;
    QSqlQuery q = tx.exec(u"SELECT WeChat_Zt, WeChat_AppID, WeChat_CompanyName, WeChat_Tel, WeChat_Bz, "
                          "WeChat_Message, WeChat_Url, CustomText FROM WeChat"_s);
    if (q.next()) {
        a.on = q.value(0).toInt() != 0;
        a.appId = q.value(1).toString().trimmed();
        a.companyName = q.value(2).toString();
        a.tel = q.value(3).toString();
        a.remark = q.value(4).toString();
        a.followText = q.value(5).toString();
        a.url = q.value(6).toString().trimmed();
        a.customText = q.value(7).toString();
    }
    q.finish();
    const QString sealed = tx.scalar(u"SELECT Secret_Sealed FROM WeChatSecret WHERE id = 1"_s).toString();
    const std::optional<QString> secret = secret_box::open(sealed);
    // The whole read fails here, even for a caller that wants just the company name, so no Account
    // leaves with a secret that did not open.
    if (!secret) {
        throw Refusal(u"公众号AppSecret无法解开，请在公众号设置中重新输入"_s);
    }
    a.appSecret = *secret;
    return a;
}

Account loadAccount(const db::DatabaseTarget &target)
{
    db::Transaction tx(target, db::Access::Read);
    Account a = readAccount(tx);
    tx.commit();
    return a;
}

void requireOn(const Account &account)
{
    if (!account.on) {
        throw Refusal(u"微信公众号功能没有启用，请先在公众号设置中启用并保存"_s);
    }
}

// Does not look at account.on; a caller that must not reach the platform for a disabled account
// calls requireOn itself.
PlatformClient platformFor(const Account &account)
{
    const PlatformSettings settings = platformSettings();
    return PlatformClient(settings.baseAddress, {account.appId, account.appSecret}, settings.timeoutSeconds);
}

void logPush(db::SqlRunner &tx, const QDateTime &at, const QString &openId, const QString &kind, const QString &content,
             const QString &result)
{
    constexpr int openIdWidth = 50;
    constexpr int kindWidth = 20;
    // OpenID and kind are cut to their widths rather than refused, while content and result go in
    // whole. The row is written through the caller's runner and is not committed here.
    tx.exec(u"INSERT INTO WeChatPushLog (Date_Time, OpenID, Kind, Content, Result) VALUES (?, ?, ?, ?, ?)"_s,
            {at.toString(u"yyyy-MM-dd HH:mm:ss"_s), openId.left(openIdWidth), kind.left(kindWidth), content, result});
}

const QList<DefaultTemplate> &defaultTemplates()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The points-change entry has to stay first, because pointsTemplateTitle takes the
    // first one.
    static const QList<DefaultTemplate> templates{
        {u"TM00101"_s, u"会员积分变动通知"_s}, {u"TM00102"_s, u"会员消费通知"_s}, {u"TM00103"_s, u"会员充值成功通知"_s},
        {u"TM00104"_s, u"预约成功通知"_s},     {u"TM00105"_s, u"车辆到期提醒"_s},
    };
    return templates;
}

bool isDefaultTitle(const QString &title)
{
    const QList<DefaultTemplate> &all = defaultTemplates();
    // The title must match exactly, including case and spaces.
    return std::any_of(all.cbegin(), all.cend(), [&](const DefaultTemplate &t) { return t.title == title; });
}

QString pointsTemplateTitle()
{
    return defaultTemplates().first().title;
}

} // namespace official_account
