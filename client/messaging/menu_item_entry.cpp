/*
 * Converts between what the menu editor holds and a stored menu item, in both directions.
 * applyEntry checks the entry and writes the fields of the chosen content, leaving message
 * contents to applyMessage; entryOfItem goes back from the item's type to the content and kind.
 * The two must agree on the mType, MediaType and Key values, or a saved item would reopen as
 * something else.
 */
#include "messaging/menu_item_entry.h"

using namespace Qt::Literals::StringLiterals;

namespace messaging {

namespace {

// This key is the sole mark that tells a text reply from a pushed event, since both are stored
// with mType "click". A push event must therefore not use it.
const QString customKey = u"Custom"_s;

// Each check comes before the first write of its case. The item passed in is applyEntry's working
// copy, not the caller's item.
std::optional<EntryRefusal> applyMessage(const MenuItemEntry &entry, const QString &name, U_Record::TCustomMenu &item)
{
    switch (entry.kind) {
    case MessageKind::News:
        if (entry.news.title.isEmpty()) {
            return EntryRefusal{u"请选择图文消息素材！"_s, EntryField::None};
        }
        item.mType = u"media_id"_s;
        item.Name = name;
        item.Media_id = entry.news.mediaId;
        item.MediaType = u"news"_s;
        item.Title = entry.news.title;
        item.Url = entry.news.url;
        return std::nullopt;
    case MessageKind::Text:
        if (entry.text.trimmed().isEmpty()) {
            return EntryRefusal{u"请输入发送消息的文本！"_s, EntryField::Text};
        }
        // The typed text is checked but not stored in the item, which carries just the key.
        // Whoever saves the menu has to store entry.text separately.
        item.mType = u"click"_s;
        item.Name = name;
        item.Media_id.clear();
        item.Key = customKey;
        return std::nullopt;
    case MessageKind::Image:
        // Either an address or an id is enough to count as a chosen picture; the refusal comes
        // when both are empty.
        if (entry.image.url.isEmpty() && entry.image.mediaId.isEmpty()) {
            return EntryRefusal{u"请选择要发送的图片！"_s, EntryField::None};
        }
        item.mType = u"media_id"_s;
        item.Name = name;
        item.Media_id = entry.image.mediaId;
        item.MediaType = u"image"_s;
        item.Url = entry.image.url;
        return std::nullopt;
    case MessageKind::Voice:
    case MessageKind::Video: {
        // Voice and video differ just in the source material and the MediaType text, so they share
        // one branch.
        const bool voice = entry.kind == MessageKind::Voice;
        const ChosenMaterial &m = voice ? entry.voice : entry.video;
        item.mType = u"media_id"_s;
        item.Name = name;
        item.Media_id = m.mediaId;
        item.MediaType = voice ? u"voice"_s : u"video"_s;
        item.Title = m.title;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace

const QList<PushEvent> &pushEvents()
{
    // The keys are stored in the item's Key and matched again on reopening; the captions can
    // change freely, the keys cannot.
    static const QList<PushEvent> events{
        {u"会员信息"_s, u"hyxx"_s}, {u"查询余额"_s, u"cxye"_s}, {u"查询积分"_s, u"cxjf"_s},
        {u"剩余次数"_s, u"sycs"_s}, {u"最近消费"_s, u"zjxf"_s}, {u"最近交费"_s, u"zjjf"_s},
    };
    return events;
}

std::optional<EntryRefusal> applyEntry(const MenuItemEntry &entry, U_Record::TCustomMenu &item)
{
    const QString name = entry.name.trimmed();
    if (name.isEmpty()) {
        return EntryRefusal{u"菜单名称不能为空！"_s, EntryField::Name};
    }
    // All edits go to a copy that is assigned back at the end, so a refusal midway cannot leave
    // the item half changed.
    U_Record::TCustomMenu edited = item;
    switch (entry.content) {
    case MenuContent::Message:
        if (std::optional<EntryRefusal> refusal = applyMessage(entry, name, edited)) {
            return refusal;
        }
        break;
    case MenuContent::WebPage:
        if (entry.pageUrl.trimmed().isEmpty()) {
            return EntryRefusal{u"请输入或选择Url地址！"_s, EntryField::PageUrl};
        }
        edited.mType = u"view"_s;
        edited.Name = name;
        edited.Url = entry.pageUrl;
        break;
    case MenuContent::MiniProgram:
        // The checks run one after another and the first failure is returned, so the user is sent
        // to one field at a time: appid, then page path, then fallback page.
        if (entry.appId.trimmed().isEmpty()) {
            return EntryRefusal{u"请输入小程序appid！"_s, EntryField::AppId};
        }
        if (entry.pagePath.trimmed().isEmpty()) {
            return EntryRefusal{u"请输入小程序的页面路径！"_s, EntryField::PagePath};
        }
        if (entry.fallbackUrl.trimmed().isEmpty()) {
            return EntryRefusal{u"请输入备用网页！"_s, EntryField::FallbackUrl};
        }
        edited.mType = u"miniprogram"_s;
        edited.Name = name;
        edited.Appid = entry.appId.trimmed();
        edited.PagePath = entry.pagePath.trimmed();
        // Url is shared between contents: here it holds the fallback page, for mType "view" the
        // page itself, and for news or pictures the material's address.
        edited.Url = entry.fallbackUrl.trimmed();
        break;
    case MenuContent::PushEvent:
        edited.mType = u"click"_s;
        edited.Name = name;
        // The key goes in as it stands. For example "cxye" gives mType "click" with Key "cxye",
        // which entryOfItem turns back into a push event.
        edited.Key = entry.eventKey;
        break;
    }
    item = edited;
    return std::nullopt;
}

MenuItemEntry entryOfItem(const U_Record::TCustomMenu &item, const QString &customText)
{
    // The defaults are Message and News, so the branches set just what differs. An item with an
    // unknown or empty mType shows as a news message with nothing chosen.
    MenuItemEntry entry;
    entry.name = item.Name;
    if (item.mType == u"media_id"_s) {
        const ChosenMaterial material{item.Title, item.Url, item.Media_id};
        if (item.MediaType == u"image"_s) {
            entry.kind = MessageKind::Image;
            entry.image = material;
        } else if (item.MediaType == u"voice"_s) {
            entry.kind = MessageKind::Voice;
            entry.voice = material;
        } else if (item.MediaType == u"video"_s) {
            entry.kind = MessageKind::Video;
            entry.video = material;
        } else {
            // Any other MediaType, not just "news", ends up here and is shown as news.
            entry.news = material;
        }
    } else if (item.mType == u"view"_s) {
        entry.content = MenuContent::WebPage;
        entry.pageUrl = item.Url;
    } else if (item.mType == u"miniprogram"_s) {
        entry.content = MenuContent::MiniProgram;
        entry.appId = item.Appid;
        entry.pagePath = item.PagePath;
        entry.fallbackUrl = item.Url;
    } else if (item.mType == u"click"_s && item.Key == customKey) {
        entry.kind = MessageKind::Text;
        entry.text = customText;
    } else if (item.mType == u"click"_s) {
        entry.content = MenuContent::PushEvent;
        entry.eventKey = item.Key;
    }
    return entry;
}

} // namespace messaging
