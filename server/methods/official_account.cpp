// The official-account settings screen's server side: the AppSecret (kept sealed in WeChatSecret,
// never given back), taking up the saved settings, the template messages and the custom menu.
// Every platform call comes before the write: a platform refusal leaves the tables as they were.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "official_account/account.h"
#include "official_account/menu_json.h"
#include "posting/packet_row.h"
#include "secret_box.h"
#include "settled_bill.h"

#include <QJsonArray>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

// Rights group 1, position 23: "参数设置", which the settings screen needs.
constexpr Right settingsRight{1, 23};
// Longer than any AppSecret the platform issues (32 characters).
constexpr int secretWidth = 100;
// Platform texts are cut to this length, unlike the AppSecret, which is refused when too long. It
// equals the width 50 of the four short text fields in templatePacket, so change the two together.
constexpr int templateTextWidth = 50;

official_account::Account account(MethodContext &ctx)
{
    return official_account::loadAccount(ctx.accountSetTarget());
}

// The secret is stored without asking the platform about it; Wx_Initialization is the call that
// tests it.
int Save_WeChatSecret(MethodContext &ctx, QString &Result_Str, const QString &AppSecret)
{
    ctx.requireRight(settingsRight.group, settingsRight.position);
    const QString secret = AppSecret.trimmed();
    if (secret.isEmpty()) {
        throw Refusal(u"AppSecret不能为空，请输入！"_s);
    }
    // Counted after trimming, so blanks around a pasted secret don't use up the limit: 100
    // characters pass, 101 are refused.
    if (secret.size() > secretWidth) {
        throw Refusal(u"AppSecret不能超过%1个字符"_s.arg(secretWidth));
    }
    // Sealed before the transaction opens, so a failure here leaves the stored row as it was.
    const QString sealed = secret_box::seal(secret);
    db::Transaction &tx = ctx.beginWrite();
    // Delete and insert in one transaction serve both the first save and a replacement, and leave
    // a single row with id 1, the one Get_WeChatSecretSet looks for.
    tx.exec(u"DELETE FROM WeChatSecret"_s);
    tx.exec(u"INSERT INTO WeChatSecret (id, Secret_Sealed) VALUES (1, ?)"_s, {sealed});
    tx.commit();
    return 0;
}

// Tells the screen only whether a secret is stored. The sealed text is not opened, so true does
// not mean that the platform accepts the secret.
int Get_WeChatSecretSet(MethodContext &ctx, QString &Result_Str, bool &isSet)
{
    ctx.requireRight(settingsRight.group, settingsRight.position);
    db::Transaction &tx = ctx.beginRead();
    isSet = !tx.scalar(u"SELECT Secret_Sealed FROM WeChatSecret WHERE id = 1"_s).toString().isEmpty();
    tx.commit();
    return 0;
}

// With the functions off the service stays idle; with them on the credentials are checked by
// fetching a fresh token, so a wrong AppID or AppSecret is reported at once.
int Wx_Initialization(MethodContext &ctx, QString &Result_Str)
{
    ctx.requireRight(settingsRight.group, settingsRight.position);
    const official_account::Account a = account(ctx);
    // Tested before the credentials, so an account that is switched off may leave AppID and
    // AppSecret empty and still get 0.
    if (!a.on) {
        return 0;
    }
    if (a.appId.isEmpty()) {
        throw Refusal(u"AppID不能为空，请输入！"_s);
    }
    if (a.appSecret.isEmpty()) {
        throw Refusal(u"AppSecret不能为空，请输入！"_s);
    }
    official_account::platformFor(a).renewToken();
    return 0;
}

// One template in the form shared by the platform's reply, the WeChatTemplate table and the packet
// for the client. Both readers fill it by position, so a new or moved field must be followed in
// platformTemplates and storedTemplates.
struct TemplateRow
{
    QString id, title, primaryIndustry, deputyIndustry, example;
    bool isDefault = false;
};

// Reads the account's whole template list from the platform, in the platform's order. A reply
// without a template_list array gives an empty list, not an error.
QList<TemplateRow> platformTemplates(official_account::PlatformClient &platform)
{
    const QJsonObject reply = platform.get(u"/cgi-bin/template/get_all_private_template"_s);
    QList<TemplateRow> rows;
    for (const QJsonValue &value : reply.value(u"template_list"_s).toArray()) {
        const QJsonObject t = value.toObject();
        TemplateRow row{t.value(u"template_id"_s).toString().left(templateTextWidth),
                        t.value(u"title"_s).toString().left(templateTextWidth),
                        t.value(u"primary_industry"_s).toString().left(templateTextWidth),
                        t.value(u"deputy_industry"_s).toString().left(templateTextWidth),
                        t.value(u"example"_s).toString()};
        // The platform's entry is not read for a default mark; it is worked out from the title,
        // after the cut to 50 characters. storeTemplates then keeps it as mr.
        row.isDefault = official_account::isDefaultTitle(row.title);
        rows << row;
    }
    return rows;
}

// The default mark comes from mr here and is not worked out again from the title; a null mr reads
// as false.
QList<TemplateRow> storedTemplates(db::Transaction &tx)
{
    QSqlQuery q = tx.exec(u"SELECT template_id, title, primary_industry, deputy_industry, example, mr "
                          "FROM WeChatTemplate ORDER BY title, template_id"_s);
    QList<TemplateRow> rows;
    while (q.next()) {
        rows << TemplateRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toString(), q.value(5).toInt() != 0};
    }
    return rows;
}

// Replaces the whole table, so `rows` must be the complete list: a template missing from it is
// dropped, and an empty list clears the table. The caller commits, which keeps the delete and the
// inserts together.
void storeTemplates(db::Transaction &tx, const QList<TemplateRow> &rows)
{
    tx.exec(u"DELETE FROM WeChatTemplate"_s);
    for (const TemplateRow &row : rows) {
        tx.exec(u"INSERT INTO WeChatTemplate (template_id, title, primary_industry, deputy_industry, example, mr) "
                "VALUES (?, ?, ?, ?, ?, ?)"_s,
                {row.id, row.title, row.primaryIndustry, row.deputyIndustry, row.example, row.isDefault ? 1 : 0});
    }
}

// The column numbers 0 to 5 below follow the order of this field list, so a field put in the
// middle shifts those after it.
DataPacket templatePacket(const QList<TemplateRow> &rows)
{
    DataPacket packet({{u"template_id"_s, FieldType::String, 50},
                       {u"title"_s, FieldType::String, 50},
                       {u"primary_industry"_s, FieldType::String, 50},
                       {u"deputy_industry"_s, FieldType::String, 50},
                       {u"example"_s, FieldType::Memo, 0},
                       {u"mr"_s, FieldType::Boolean, 0}});
    for (const TemplateRow &row : rows) {
        const int r = packet.appendRow();
        packet.setText(r, 0, row.id);
        packet.setText(r, 1, row.title);
        packet.setText(r, 2, row.primaryIndustry);
        packet.setText(r, 3, row.deputyIndustry);
        packet.setText(r, 4, row.example);
        packet.setBoolean(r, 5, row.isDefault);
    }
    return packet;
}

// With the functions on, the account's list as the platform holds it (and kept); with them off,
// the list kept from the last time.
int Load_Template(MethodContext &ctx, QString &Result_Str, VariantValue &Template)
{
    ctx.requireRight(settingsRight.group, settingsRight.position);
    const official_account::Account a = account(ctx);
    if (!a.on) {
        db::Transaction &tx = ctx.beginRead();
        Template = templatePacket(storedTemplates(tx));
        tx.commit();
        return 0;
    }
    official_account::PlatformClient platform = official_account::platformFor(a);
    // Fetched before beginWrite, so no write transaction stays open while the platform answers,
    // and a refusal leaves the kept list in place.
    const QList<TemplateRow> rows = platformTemplates(platform);
    db::Transaction &tx = ctx.beginWrite();
    storeTemplates(tx, rows);
    tx.commit();
    Template = templatePacket(rows);
    return 0;
}

// Adds each default template the account lacks; a template the platform refuses is counted in
// `failure` and its reason goes to the push log.
int AddTemplate(MethodContext &ctx, QString &Result_Str, qint32 &failure, VariantValue &Template)
{
    ctx.requireRight(settingsRight.group, settingsRight.position);
    const official_account::Account a = account(ctx);
    official_account::requireOn(a);
    official_account::PlatformClient platform = official_account::platformFor(a);
    QList<TemplateRow> rows = platformTemplates(platform);
    struct Failure
    {
        QString title, reason;
    };
    QList<Failure> failures;
    bool added = false;
    for (const official_account::DefaultTemplate &wanted : official_account::defaultTemplates()) {
        // `rows` is the list fetched before the loop and does not grow as templates are added. The
        // titles must match exactly.
        if (std::any_of(rows.cbegin(), rows.cend(), [&](const TemplateRow &r) { return r.title == wanted.title; })) {
            continue;
        }
        // Only a Refusal is caught, and for each template separately, so one refused template does
        // not stop the rest. With three missing and the second refused, two are added and
        // `failure` becomes 1. Any other exception leaves the method before the tables are
        // written.
        try {
            platform.post(u"/cgi-bin/template/api_add_template"_s,
                          QJsonObject{{u"template_id_short"_s, wanted.shortId}});
            added = true;
        } catch (const Refusal &refusal) {
            failures.append({wanted.title, refusal.text()});
        }
    }
    // The replies to the posts are not used, so the new rows' ids and industries come from a
    // second fetch. If nothing was added, the first list still holds.
    if (added) {
        rows = platformTemplates(platform);
    }
    db::Transaction &tx = ctx.beginWrite();
    storeTemplates(tx, rows);
    for (const Failure &f : failures) {
        official_account::logPush(tx, ctx.now(), QString(), u"导入模板"_s, f.title, u"失败：%1"_s.arg(f.reason));
    }
    tx.commit();
    // Refused templates don't make the call fail: it still returns 0, and the client learns of
    // them from this count. Both results are set only after the commit.
    failure = qint32(failures.size());
    Template = templatePacket(rows);
    return 0;
}

int DelTemplate(MethodContext &ctx, QString &Result_Str, const QString &template_id)
{
    ctx.requireRight(settingsRight.group, settingsRight.position);
    const QString id = template_id.trimmed();
    if (id.isEmpty()) {
        throw Refusal(u"请选择要删除的模板"_s);
    }
    const official_account::Account a = account(ctx);
    official_account::requireOn(a);
    {
        // A transaction of its own, ended with this block, so none is held open during the
        // platform call that follows.
        db::Transaction tx(ctx.accountSetTarget(), db::Access::Read);
        const QVariant stored = tx.scalar(u"SELECT title FROM WeChatTemplate WHERE template_id = ?"_s, {id});
        const QVariant markedDefault = tx.scalar(u"SELECT mr FROM WeChatTemplate WHERE template_id = ?"_s, {id});
        tx.commit();
        // Either sign is enough: a row whose mr is 0 is still protected when its title is a
        // default one.
        if (markedDefault.toInt() != 0 || official_account::isDefaultTitle(stored.toString())) {
            throw Refusal(u"默认模板不能删除！"_s);
        }
    }
    official_account::PlatformClient platform = official_account::platformFor(a);
    // The platform deletes first; if it refuses, the exception skips the local delete and the row
    // stays listed.
    platform.post(u"/cgi-bin/template/del_private_template"_s, QJsonObject{{u"template_id"_s, id}});
    db::Transaction &tx = ctx.beginWrite();
    tx.exec(u"DELETE FROM WeChatTemplate WHERE template_id = ?"_s, {id});
    tx.commit();
    return 0;
}

struct MenuRow
{
    qint64 id = 0;
    QString fatherId;
    qint64 buttonType = 0;
    QString values[9]; // mType, Name, Media_id, Key, Url, Appid, PagePath, MediaType, Title
};

// Names and widths of the packet's text columns. The order is shared with MenuRow::values and with
// the INSERT in CreateWeChatMenus, which bind by position; a further column also needs the array
// size and the loop bound of 9 raised.
constexpr std::pair<QStringView, int> menuTextColumns[] = {
    {u"mType", 50},  {u"Name", 50},      {u"Media_id", 50},  {u"Key", 100},   {u"Url", 500},
    {u"Appid", 100}, {u"PagePath", 200}, {u"MediaType", 50}, {u"Title", 200},
};

QList<MenuRow> menuRows(const DataPacket &packet)
{
    QList<MenuRow> rows;
    for (int r = 0; r < packet.rowCount(); ++r) {
        const PacketRow row(packet, r);
        MenuRow m;
        m.id = row.integer(u"ID", Need::Required);
        m.fatherId = row.text(u"FatherID", 50);
        m.buttonType = row.integer(u"ButtonType", Need::Required);
        // Only 1 and 2 are accepted; one row with 0 or 3 refuses the whole menu, and the message
        // names that row's ID.
        if (m.buttonType != 1 && m.buttonType != 2) {
            throw Refusal(u"菜单行%1的类型不正确：%2"_s.arg(m.id).arg(m.buttonType));
        }
        for (int c = 0; c < 9; ++c) {
            m.values[c] = row.text(menuTextColumns[c].first, menuTextColumns[c].second);
        }
        rows << m;
    }
    return rows;
}

// Checks the menu, publishes it, then replaces the stored rows; a refusal anywhere keeps the old
// rows.
int CreateWeChatMenus(MethodContext &ctx, QString &Result_Str, const QString &WeChatMenuJson,
                      const VariantValue &WeChatMenu)
{
    ctx.requireRight(settingsRight.group, settingsRight.position);
    // The menu arrives in two forms: the JSON goes to the platform as it is, the packet's rows go
    // to the table. They are not compared with each other here.
    if (const QString problem = official_account::menuJsonProblem(WeChatMenuJson); !problem.isEmpty()) {
        throw Refusal(problem);
    }
    const auto *packet = std::get_if<DataPacket>(&WeChatMenu);
    if (!packet) {
        throw BadParameters(u"WeChatMenu: expected a data packet"_s);
    }
    // All rows are parsed before the post, so a bad row stops the call while the platform still
    // has the old menu.
    const QList<MenuRow> rows = menuRows(*packet);
    const official_account::Account a = account(ctx);
    official_account::requireOn(a);
    official_account::platformFor(a).post(u"/cgi-bin/menu/create"_s, WeChatMenuJson.toUtf8());
    db::Transaction &tx = ctx.beginWrite();
    tx.exec(u"DELETE FROM WeChatMenu"_s);
    for (const MenuRow &m : rows) {
        // Three leading values and the nine texts make the twelve binds, in the column order of
        // the INSERT.
        QVariantList binds{m.id, m.fatherId, m.buttonType};
        for (const QString &v : m.values) {
            binds << v;
        }
        tx.exec(u"INSERT INTO WeChatMenu (ID, FatherID, ButtonType, mType, Name, Media_id, Key, Url, Appid, "
                "PagePath, MediaType, Title) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                binds);
    }
    tx.commit();
    return 0;
}

} // namespace

// The methods above sit in an unnamed namespace, so a new one can be reached from outside only
// after it is added here.
void addOfficialAccountMethods(MethodTable &table)
{
    table.add("Save_WeChatSecret", Save_WeChatSecret);
    table.add("Get_WeChatSecretSet", Get_WeChatSecretSet);
    table.add("Wx_Initialization", Wx_Initialization);
    table.add("Load_Template", Load_Template);
    table.add("AddTemplate", AddTemplate);
    table.add("DelTemplate", DelTemplate);
    table.add("CreateWeChatMenus", CreateWeChatMenus);
}

} // namespace methods
