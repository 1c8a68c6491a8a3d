// The official-account settings as the settings window reads and writes them through SQL text:
// the WeChat row (without the AppSecret, which only the server keeps), the follower counts, the
// follower search, the shared reply of text menu items, and the texts the window shows. No widgets.
#pragma once

#include <QString>
#include <optional>

namespace messaging {

// The account group of table WeChat.
struct AccountSettings
{
    bool on = false; // WeChat_Zt
    QString appId;
    QString companyName;
    QString tel;
    QString remark; // WeChat_Bz, the line at the end of pushed messages
};

// One automatic reminder: whether it is pushed, and how many days ahead.
struct Reminder
{
    bool on = false;
    int daysAhead = 0;
};

// The other-settings group of table WeChat.
struct OtherSettings
{
    QString followText;  // WeChat_Message
    Reminder service;    // WeChat_Bytx, WeChat_Bytxts
    Reminder insurance;  // WeChat_Bxtx, WeChat_Bxtxts
    Reminder inspection; // WeChat_Nstx, WeChat_Nstxts
    QString url;         // WeChat_Url
};

// The one row of WeChat, every column the window shows.
QString settingsSql();
// Every field of the group is stored whatever the switch, so a save made while the functions are
// off keeps what was entered before.
QString saveAccountSql(const AccountSettings &account);
QString saveOtherSql(const OtherSettings &other);
// The reply text of every "Custom" menu item.
QString saveCustomTextSql(const QString &text);
QString customTextSql();

enum class AccountField { AppId, AppSecret };
struct AccountRefusal
{
    QString text;
    AccountField focus;
};
// With the functions on, the AppID is required, and an AppSecret is required unless the server
// already holds one (an empty field keeps it). Nothing is required with them off.
std::optional<AccountRefusal> accountRefusal(bool on, const QString &appId, const QString &typedSecret,
                                             bool secretStored);

// One row: all followers, those bound to a member, those not bound.
QString followerCountsSql();
// Every follower, or those whose nickname, its short code or the remark contains `search`.
QString followerSearchSql(const QString &search);

// "导入默认模板完成，失败N个，失败原因请查询日志", empty when nothing failed.
QString importFailureText(int failures);

} // namespace messaging
