// The permanent materials of the official account, page by page, for the menu editor's pickers.
// These methods carry no account-set name: the account is that of the caller's login.
#include "errors.h"
#include "method_table.h"
#include "official_account/account.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// Rights group 1, position 23: "参数设置", which the settings screen and its editors need.
constexpr int settingsGroup = 1;
constexpr int settingsPosition = 23;
// The rows the pickers promise a press ("显示下20条"); also the platform's largest page.
constexpr int pageSize = 20;

// Field order is a contract with appendItem, which fills the cells by index 0 to 4 and cuts to
// these same widths; a change here must be made there too. Only the first field's name varies.
DataPacket emptyMaterials(const QString &firstField)
{
    return DataPacket({{firstField, FieldType::String, 200},
                       {u"media_id"_s, FieldType::String, 50},
                       {u"author"_s, FieldType::String, 50},
                       {u"url"_s, FieldType::String, 500},
                       {u"update_time"_s, FieldType::String, 50}});
}

// The rows the picker sent, by field name, so that a packet of another layout still reads.
void copySentRows(const VariantValue &sent, DataPacket &into)
{
    // Material may hold something other than a packet; get_if then yields null and the result
    // starts with no earlier rows.
    const auto *packet = std::get_if<DataPacket>(&sent);
    if (!packet) {
        return;
    }
    for (int r = 0; r < packet->rowCount(); ++r) {
        const int row = into.appendRow();
        for (int c = 0; c < into.fieldCount(); ++c) {
            const int from = packet->fieldIndex(into.fields()[c].name);
            // A field the sent packet lacks is skipped, leaving that cell as appendRow made it. A
            // packet whose first field is "title", sent to a load that uses "name", thus loses
            // only that column.
            if (from >= 0) {
                into.setText(row, c, packet->text(r, from).left(into.fields()[c].size));
            }
        }
    }
}

void appendItem(DataPacket &into, const QString &name, const QString &mediaId, const QString &author,
                const QString &url, qint64 updated)
{
    const int row = into.appendRow();
    into.setText(row, 0, name.left(200));
    into.setText(row, 1, mediaId.left(50));
    into.setText(row, 2, author.left(50));
    into.setText(row, 3, url.left(500));
    // A missing or zero time becomes an empty text instead of a date in 1970; others are shown in
    // the server's local time.
    into.setText(row, 4,
                 updated > 0 ? QDateTime::fromSecsSinceEpoch(updated).toString(u"yyyy-MM-dd HH:mm:ss"_s) : QString());
}

// Material is both input and output: the rows already shown come in, and the same rows followed by
// the next page go out. With 20 rows sent and offset 20, up to 40 come back. Rows are not compared
// by media_id, so the caller has to advance offset itself.
int loadPage(MethodContext &ctx, const QString &type, qint32 offset, VariantValue &Material, qint32 &total_count)
{
    const ClientSession &session = ctx.requireSession();
    const std::optional<AccountSet> set = ctx.registry().findSet(session.sName);
    if (!set) {
        throw Refusal(u"账套不存在"_s);
    }
    // The login's account set goes into the context first, because the account is then loaded from
    // ctx.accountSetTarget().
    ctx.setAccountSet(*set);
    ctx.requireRight(settingsGroup, settingsPosition);
    if (offset < 0) {
        throw BadParameters(u"offset: %1 is below 0"_s.arg(offset));
    }
    const official_account::Account account = official_account::loadAccount(ctx.accountSetTarget());
    official_account::requireOn(account);
    const QJsonObject reply = official_account::platformFor(account).post(
        u"/cgi-bin/material/batchget_material"_s,
        QJsonObject{{u"type"_s, type}, {u"offset"_s, offset}, {u"count"_s, pageSize}});
    const bool news = type == u"news"_s;
    DataPacket rows = emptyMaterials(news ? u"title"_s : u"name"_s);
    copySentRows(Material, rows);
    for (const QJsonValue &value : reply.value(u"item"_s).toArray()) {
        const QJsonObject item = value.toObject();
        const qint64 updated = item.value(u"update_time"_s).toInteger();
        if (news) {
            // A news item can hold several articles, but only the first one names the row. With an
            // empty list, at(0) gives an undefined value, so the row keeps its media_id and has
            // blank title, author and url.
            const QJsonObject article =
                item.value(u"content"_s).toObject().value(u"news_item"_s).toArray().at(0).toObject();
            appendItem(rows, article.value(u"title"_s).toString(), item.value(u"media_id"_s).toString(),
                       article.value(u"author"_s).toString(), article.value(u"url"_s).toString(), updated);
        } else {
            appendItem(rows, item.value(u"name"_s).toString(), item.value(u"media_id"_s).toString(), QString(),
                       item.value(u"url"_s).toString(), updated);
        }
    }
    // This is the total the platform reports, not the number of rows in the packet.
    total_count = qint32(reply.value(u"total_count"_s).toInteger());
    // Assigned last, so a refusal or failed platform call above leaves the caller's packet as it
    // was sent.
    Material = std::move(rows);
    return 0;
}

int Load_Material_News(MethodContext &ctx, QString &Result_Str, qint32 offset, VariantValue &Material,
                       qint32 &total_count)
{
    return loadPage(ctx, u"news"_s, offset, Material, total_count);
}

int Load_Material_Other(MethodContext &ctx, QString &Result_Str, qint32 offset, VariantValue &Material,
                        qint32 &total_count, const QString &Materialtype)
{
    // The match is case-sensitive, and "news" is refused here because loadPage would switch to the
    // article layout with a "title" field.
    if (Materialtype != u"image"_s && Materialtype != u"voice"_s && Materialtype != u"video"_s) {
        throw BadParameters(u"Materialtype: image, voice or video, not \"%1\""_s.arg(Materialtype));
    }
    return loadPage(ctx, Materialtype, offset, Material, total_count);
}

} // namespace

void addOfficialAccountMaterialMethods(MethodTable &table)
{
    table.add("Load_Material_News", Load_Material_News);
    table.add("Load_Material_Other", Load_Material_Other);
}

} // namespace methods
