// The followers of the official account: refreshed from the platform into WeChatUser (with the
// nickname's short code and the member each one is bound to), listed for the pickers, and the
// points-change template pushed to a member's follower.
#include "db/query_packet.h"
#include "db/transaction.h"
#include "errors.h"
#include "member_points_right.h"
#include "method_table.h"
#include "official_account/account.h"

#include <PYIndexUnit.h>
#include <QJsonArray>
#include <QSqlQuery>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// Rights group 1, position 23: "参数设置" (the settings screen and the main menu's refresh).
constexpr int settingsGroup = 1;
constexpr int settingsPosition = 23;
// The platform's largest batch of follower details.
constexpr int infoBatch = 100;
// A follower list longer than this many pages is a platform fault, not a shop's followers.
constexpr int maxListPages = 1000;
// What the main menu sends for every follower.
const QString everyFollower = u"查询所有微信用户"_s;

QString sexText(int sex)
{
    return sex == 1 ? u"男"_s : sex == 2 ? u"女"_s : u"未知"_s;
}

QStringList followerIds(official_account::PlatformClient &platform)
{
    QStringList ids;
    QString next;
    for (int page = 0; page < maxListPages; ++page) {
        const QJsonObject reply = platform.get(u"/cgi-bin/user/get"_s, {{u"next_openid"_s, next}});
        const QJsonArray list = reply.value(u"data"_s).toObject().value(u"openid"_s).toArray();
        for (const QJsonValue &id : list) {
            ids << id.toString();
        }
        next = reply.value(u"next_openid"_s).toString();
        if (list.isEmpty() || next.isEmpty() || ids.size() >= reply.value(u"total"_s).toInt()) {
            return ids;
        }
    }
    throw Refusal(u"公众号平台的关注用户列表没有结束"_s);
}

// Every follower of the account from the platform into WeChatUser, in a transaction of its own.
void refreshFollowers(MethodContext &ctx)
{
    ctx.requireRight(settingsGroup, settingsPosition);
    const official_account::Account account = official_account::loadAccount(ctx.accountSetTarget());
    official_account::requireOn(account);
    official_account::PlatformClient platform = official_account::platformFor(account);
    const QStringList ids = followerIds(platform);
    QList<QJsonObject> infos;
    for (qsizetype start = 0; start < ids.size(); start += infoBatch) {
        QJsonArray batch;
        for (const QString &id : ids.mid(start, infoBatch)) {
            batch.append(QJsonObject{{u"openid"_s, id}, {u"lang"_s, u"zh_CN"_s}});
        }
        const QJsonObject reply = platform.post(u"/cgi-bin/user/info/batchget"_s, QJsonObject{{u"user_list"_s, batch}});
        for (const QJsonValue &info : reply.value(u"user_info_list"_s).toArray()) {
            infos << info.toObject();
        }
    }
    db::Transaction tx(ctx.accountSetTarget(), db::Access::Write);
    for (const QJsonObject &info : std::as_const(infos)) {
        const QString openId = info.value(u"openid"_s).toString().left(50);
        if (openId.isEmpty()) {
            continue;
        }
        const QString nickname = info.value(u"nickname"_s).toString().left(100);
        const QString member = tx.scalar(u"SELECT M_Name FROM Member WHERE OpenID = ? LIMIT 1"_s, {openId}).toString();
        const bool bound = tx.scalar(u"SELECT 1 FROM Member WHERE OpenID = ? LIMIT 1"_s, {openId}).isValid();
        const qint64 since = info.value(u"subscribe_time"_s).toInteger();
        const QString address = (info.value(u"province"_s).toString() + info.value(u"city"_s).toString()).left(200);
        tx.exec(u"DELETE FROM WeChatUser WHERE OpenID = ?"_s, {openId});
        tx.exec(u"INSERT INTO WeChatUser (OpenID, nickname, nicknamejm, usehyxx, Hyxx_mc, sex, address, "
                "subscribe_time, remark, subscribe_scene) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {openId, nickname, PYIndexUnit::GetStrPYIndex(nickname).left(100), bound ? 1 : 0, member.left(200),
                 sexText(info.value(u"sex"_s).toInt()), address,
                 since > 0 ? QDateTime::fromSecsSinceEpoch(since).toString(u"yyyy-MM-dd HH:mm:ss"_s) : QString(),
                 info.value(u"remark"_s).toString().left(200), info.value(u"subscribe_scene"_s).toString().left(50)});
    }
    tx.commit();
}

int UpdateFansAll(MethodContext &ctx, QString &Result_Str)
{
    refreshFollowers(ctx);
    return 0;
}

// The followers whose nickname, its short code or the remark holds `str`; every follower for an
// empty text. The main menu's "更新所有微信用户" sends "查询所有微信用户": the followers are refreshed
// from the platform first, which needs the settings right. Only wxSelect 0 is known.
int Select_wxSelectUser(MethodContext &ctx, QString &Result_Str, const QString &str, qint32 wxSelect, VariantValue &v0)
{
    ctx.requireSession();
    if (wxSelect != 0) {
        throw BadParameters(u"wxSelect: only 0 is known, not %1"_s.arg(wxSelect));
    }
    const QString text = str.trimmed();
    if (text == everyFollower) {
        refreshFollowers(ctx);
    }
    QString query = u"SELECT * FROM WeChatUser"_s;
    if (!text.isEmpty() && text != everyFollower) {
        const QString pattern = sql::likeContains(text);
        const QString escape = QString::fromLatin1(sql::likeEscape);
        query += u" WHERE nickname LIKE %1%2 OR remark LIKE %1%2 OR nicknamejm LIKE %1%2"_s.arg(pattern, escape);
    }
    query += u" ORDER BY subscribe_time, OpenID"_s;
    db::Transaction &tx = ctx.beginRead();
    QSqlQuery q = tx.exec(query);
    v0 = db::packetFromQuery(q, tx, u"WeChatUser"_s);
    tx.commit();
    return 0;
}

// Pushes the points-change template to the member's follower; the push and its outcome are logged
// whatever the platform answers. The points dialog sends it after the change, under its right.
int SendTemplate_Hyjf(MethodContext &ctx, QString &Result_Str, const QString &M_ID, const QString &BZ, qint32 bcjf)
{
    requireMemberPointsRight(ctx);
    QString openId;
    QString memberName;
    qint64 points = 0;
    QString templateId;
    official_account::Account account;
    {
        db::Transaction tx(ctx.accountSetTarget(), db::Access::Read);
        QSqlQuery q = tx.exec(u"SELECT OpenID, M_Name, M_Integral FROM Member WHERE M_ID = ?"_s, {M_ID.trimmed()});
        if (!q.next()) {
            throw Refusal(u"会员不存在：%1"_s.arg(M_ID));
        }
        openId = q.value(0).toString().trimmed();
        memberName = q.value(1).toString();
        points = q.value(2).toLongLong();
        q.finish();
        templateId = tx.scalar(u"SELECT template_id FROM WeChatTemplate WHERE title = ? LIMIT 1"_s,
                               {official_account::pointsTemplateTitle()})
                         .toString();
        account = official_account::readAccount(tx);
        tx.commit();
    }
    if (openId.isEmpty()) {
        throw Refusal(u"会员%1没有绑定微信"_s.arg(memberName));
    }
    official_account::requireOn(account);
    if (templateId.isEmpty()) {
        throw Refusal(u"公众号没有积分变动的模板，请先导入消息模板"_s);
    }
    const QString content = u"%1：%2%3，当前积分%4"_s.arg(memberName, BZ).arg(bcjf).arg(points);
    const QJsonObject data{
        {u"first"_s, QJsonObject{{u"value"_s, u"%1，您的积分有变动"_s.arg(memberName)}}},
        {u"keyword1"_s, QJsonObject{{u"value"_s, BZ}}},
        {u"keyword2"_s, QJsonObject{{u"value"_s, QString::number(bcjf)}}},
        {u"keyword3"_s, QJsonObject{{u"value"_s, QString::number(points)}}},
        {u"remark"_s, QJsonObject{{u"value"_s, account.remark}}},
    };
    QString outcome = u"成功"_s;
    std::optional<Refusal> refused;
    try {
        official_account::platformFor(account).post(
            u"/cgi-bin/message/template/send"_s,
            QJsonObject{{u"touser"_s, openId}, {u"template_id"_s, templateId}, {u"data"_s, data}});
    } catch (const Refusal &refusal) {
        outcome = u"失败：%1"_s.arg(refusal.text());
        refused = refusal;
    }
    db::Transaction &tx = ctx.beginWrite();
    official_account::logPush(tx, ctx.now(), openId, u"积分变动"_s, content, outcome);
    tx.commit();
    if (refused) {
        throw *refused;
    }
    return 0;
}

} // namespace

void addOfficialAccountFollowerMethods(MethodTable &table)
{
    table.add("UpdateFansAll", UpdateFansAll);
    table.add("Select_wxSelectUser", Select_wxSelectUser);
    table.add("SendTemplate_Hyjf", SendTemplate_Hyjf);
}

} // namespace methods
