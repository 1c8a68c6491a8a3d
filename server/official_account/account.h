// The official account of an account set as the server uses it: the WeChat row with the AppSecret
// opened from WeChatSecret, the platform client made from them, the push log, and the templates
// the server pushes with.
#pragma once

#include "platform_client.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class SqlRunner;
struct DatabaseTarget;
} // namespace db

namespace official_account {

struct Account
{
    bool on = false;
    QString appId;
    QString appSecret; // opened; empty when none is stored
    QString companyName;
    QString tel;
    QString remark;     // WeChat_Bz, the line at the end of pushed messages
    QString followText; // WeChat_Message
    QString url;        // WeChat_Url
    QString customText; // the reply of "Custom" menu items
};

// The WeChat row and the opened secret. Refusal when the stored secret does not open.
Account readAccount(db::SqlRunner &tx);
// The same in a read transaction of its own on the account set, before a method opens its one.
Account loadAccount(const db::DatabaseTarget &target);
// Refusal "微信公众号功能没有启用..." when the account's functions are off.
void requireOn(const Account &account);
// A client of the platform of the server's settings for the account.
PlatformClient platformFor(const Account &account);

// One line of WeChatPushLog: what was pushed or tried (`kind`), to whom, and the outcome.
void logPush(db::SqlRunner &tx, const QDateTime &at, const QString &openId, const QString &kind, const QString &content,
             const QString &result);

struct DefaultTemplate
{
    QString shortId; // the platform library's number of the template
    QString title;
};

// The templates the server pushes with, which AddTemplate adds to an account that lacks them.
const QList<DefaultTemplate> &defaultTemplates();
bool isDefaultTitle(const QString &title);
// The title of the points-change template, which SendTemplate_Hyjf uses.
QString pointsTemplateTitle();

} // namespace official_account
