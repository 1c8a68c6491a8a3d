// How the menu editor's entry becomes a menu item: each kind of content and its refusal, fields a
// kind does not set keeping their values, and an item shown again as the entry it came from.
#include <gtest/gtest.h>
#include <messaging/menu_item_entry.h>
#include <messaging/wechat_menu.h>

using namespace Qt::Literals::StringLiterals;
using messaging::MenuContent;
using messaging::MenuItemEntry;
using messaging::MessageKind;
using U_Record::TCustomMenu;

namespace {

// The item each entry is applied to. Its Url and Media_id are filled so that a test can tell a
// field that was kept (m-old), one that was replaced (m-1) and one that was cleared (empty).
TCustomMenu oldView()
{
    TCustomMenu item;
    item.ID = 4;
    item.ButtonType = 2;
    item.mType = u"view"_s;
    item.Name = u"旧"_s;
    item.Url = u"http://old.test"_s;
    item.Media_id = u"m-old"_s;
    return item;
}

// An entry with a name and nothing else filled in. The spaces around the name are deliberate: the
// expected items hold it trimmed.
MenuItemEntry entry(MenuContent content, MessageKind kind = MessageKind::News)
{
    MenuItemEntry e;
    e.name = u" 名称 "_s;
    e.content = content;
    e.kind = kind;
    return e;
}

// Each case lacks exactly one required value, so the refusal text and the field to focus can be
// tied to that value. The item must come out of a refusal untouched.
TEST(MenuItemEntry, eachContentRefusesWhatIsMissing)
{
    struct Case
    {
        const char *what;
        MenuItemEntry entry;
        QString refusal;
        messaging::EntryField focus;
    };
    MenuItemEntry noName = entry(MenuContent::PushEvent);
    // Spaces alone count as an empty name.
    noName.name = u"   "_s;
    MenuItemEntry noAppId = entry(MenuContent::MiniProgram);
    noAppId.pagePath = u"p"_s;
    noAppId.fallbackUrl = u"u"_s;
    // The mini-program cases are built from one another so that one value is missing at a time:
    // noAppId has a path and a fallback, noPath adds the appid and blanks the path, noFallback
    // restores the path and clears the fallback.
    MenuItemEntry noPath = noAppId;
    noPath.appId = u"a"_s;
    noPath.pagePath = u" "_s;
    MenuItemEntry noFallback = noPath;
    noFallback.pagePath = u"p"_s;
    noFallback.fallbackUrl.clear();
    MenuItemEntry blankText = entry(MenuContent::Message, MessageKind::Text);
    // Line breaks are blank too, so this text is refused like an empty one.
    blankText.text = u" \n "_s;
    const Case cases[] = {
        {"name", noName, u"菜单名称不能为空！"_s, messaging::EntryField::Name},
        {"news", entry(MenuContent::Message), u"请选择图文消息素材！"_s, messaging::EntryField::None},
        {"text", blankText, u"请输入发送消息的文本！"_s, messaging::EntryField::Text},
        {"image", entry(MenuContent::Message, MessageKind::Image), u"请选择要发送的图片！"_s,
         messaging::EntryField::None},
        {"page", entry(MenuContent::WebPage), u"请输入或选择Url地址！"_s, messaging::EntryField::PageUrl},
        {"appid", noAppId, u"请输入小程序appid！"_s, messaging::EntryField::AppId},
        {"path", noPath, u"请输入小程序的页面路径！"_s, messaging::EntryField::PagePath},
        {"fallback", noFallback, u"请输入备用网页！"_s, messaging::EntryField::FallbackUrl},
    };
    for (const Case &c : cases) {
        // A fresh item for each case, so a change made by one refusal could not hide in the next.
        TCustomMenu item = oldView();
        // applyEntry returns the refusal, or an empty optional when the entry was accepted.
        const std::optional<messaging::EntryRefusal> refusal = messaging::applyEntry(c.entry, item);
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->text, c.refusal) << c.what;
        EXPECT_EQ(refusal->focus, c.focus) << c.what;
        EXPECT_EQ(item.mType, u"view"_s) << c.what << ": a refusal changed the item";
        EXPECT_EQ(item.Name, u"旧"_s) << c.what;
    }
}

// Compares the whole item after an entry was applied to oldView(), which shows both what a content
// sets and what it leaves. A Message replaces Media_id even when it has none to give, while the
// other contents keep m-old.
TEST(MenuItemEntry, eachContentSetsItsFieldsAndKeepsTheRest)
{
    MenuItemEntry news = entry(MenuContent::Message);
    news.news = {u"门店介绍"_s, u"http://news.test/1"_s, u"m-1"_s};
    MenuItemEntry text = entry(MenuContent::Message, MessageKind::Text);
    text.text = u"  欢迎留言  "_s;
    MenuItemEntry image = entry(MenuContent::Message, MessageKind::Image);
    image.image = {u"门头"_s, u"http://img.test/1.png"_s, u"i-1"_s};
    // Unlike news and image, a voice message is accepted with nothing chosen: Media_id becomes
    // empty and the old Url stays.
    MenuItemEntry voice = entry(MenuContent::Message, MessageKind::Voice); // nothing chosen
    MenuItemEntry video = entry(MenuContent::Message, MessageKind::Video);
    video.video = {u"洗车"_s, QString(), u"v-1"_s};
    MenuItemEntry page = entry(MenuContent::WebPage);
    // The spaces survive here: the expected Url still has them, whereas the three mini-program
    // values below are expected trimmed.
    page.pageUrl = u" http://shop.test/book "_s;
    MenuItemEntry mini = entry(MenuContent::MiniProgram);
    mini.appId = u" wx-mini "_s;
    mini.pagePath = u" pages/a "_s;
    mini.fallbackUrl = u" http://m.test "_s;
    MenuItemEntry event = entry(MenuContent::PushEvent);
    event.eventKey = u"zjxf"_s;
    // mType|Name|Media_id|Key|Url|Appid|PagePath|MediaType|Title
    const std::pair<MenuItemEntry, QString> cases[] = {
        {news, u"media_id|名称|m-1||http://news.test/1|||news|门店介绍"_s},
        {text, u"click|名称||Custom|http://old.test||||"_s},
        {image, u"media_id|名称|i-1||http://img.test/1.png|||image|"_s},
        {voice, u"media_id|名称|||http://old.test|||voice|"_s},
        {video, u"media_id|名称|v-1||http://old.test|||video|洗车"_s},
        {page, u"view|名称|m-old|| http://shop.test/book ||||"_s},
        {mini, u"miniprogram|名称|m-old||http://m.test|wx-mini|pages/a||"_s},
        {event, u"click|名称|m-old|zjxf|http://old.test||||"_s},
    };
    for (const auto &[e, expected] : cases) {
        TCustomMenu item = oldView();
        // No refusal is expected, so the returned optional must be empty.
        ASSERT_FALSE(messaging::applyEntry(e, item)) << expected.toStdString();
        // Joining the nine fields makes a wrongly kept or cleared one visible in a single
        // comparison. The text row, for example, has an empty Media_id, the key Custom and the old
        // Url.
        const QString got = QStringList{item.mType, item.Name,     item.Media_id,  item.Key,  item.Url,
                                        item.Appid, item.PagePath, item.MediaType, item.Title}
                                .join(u'|');
        EXPECT_EQ(got, expected);
        // The entry carries no position in the tree, so ID and ButtonType must stay as they were.
        EXPECT_EQ(item.ID, 4);
        EXPECT_EQ(item.ButtonType, 2);
    }
}

// Leftover fields of an earlier type may stay in the item because menuJson() picks the fields to
// write by type: for a click item it writes the key and leaves out the old Url.
TEST(MenuItemEntry, aViewTurnedIntoAnEventKeepsItsUrlButWritesOnlyTheKey)
{
    TCustomMenu item = oldView();
    MenuItemEntry event = entry(MenuContent::PushEvent);
    event.eventKey = u"cxjf"_s;
    ASSERT_FALSE(messaging::applyEntry(event, item));
    EXPECT_EQ(item.Url, u"http://old.test"_s);
    const messaging::MenuTree tree{{item, {}}};
    EXPECT_EQ(messaging::menuJson(tree), u"{\"button\":[{\"type\":\"click\",\"name\":\"名称\",\"key\":\"cxjf\"}]}"_s);
}

// Checks the way back from item to entry, then saves that entry again. Text and push event are
// both click items and differ by key: Custom means the shared text reply, while sycs is an event.
TEST(MenuItemEntry, anItemIsShownAsTheEntryItCameFrom)
{
    const struct
    {
        const char *what;
        TCustomMenu item;
        MenuContent content;
        MessageKind kind;
    } cases[] = {
        {"news",
         {0, 1, u"media_id"_s, u"n"_s, u"m"_s, {}, u"u"_s, {}, {}, u"news"_s, u"t"_s},
         MenuContent::Message,
         MessageKind::News},
        {"image",
         {0, 1, u"media_id"_s, u"n"_s, u"m"_s, {}, u"u"_s, {}, {}, u"image"_s, {}},
         MenuContent::Message,
         MessageKind::Image},
        {"voice",
         {0, 1, u"media_id"_s, u"n"_s, u"m"_s, {}, {}, {}, {}, u"voice"_s, u"t"_s},
         MenuContent::Message,
         MessageKind::Voice},
        {"video",
         {0, 1, u"media_id"_s, u"n"_s, u"m"_s, {}, {}, {}, {}, u"video"_s, u"t"_s},
         MenuContent::Message,
         MessageKind::Video},
        {"text",
         {0, 1, u"click"_s, u"n"_s, {}, u"Custom"_s, {}, {}, {}, {}, {}},
         MenuContent::Message,
         MessageKind::Text},
        {"page", {0, 1, u"view"_s, u"n"_s, {}, {}, u"u"_s, {}, {}, {}, {}}, MenuContent::WebPage, MessageKind::News},
        {"mini",
         {0, 1, u"miniprogram"_s, u"n"_s, {}, {}, u"u"_s, u"a"_s, u"p"_s, {}, {}},
         MenuContent::MiniProgram,
         MessageKind::News},
        {"event",
         {0, 1, u"click"_s, u"n"_s, {}, u"sycs"_s, {}, {}, {}, {}, {}},
         MenuContent::PushEvent,
         MessageKind::News},
    };
    for (const auto &c : cases) {
        // The reply text is not part of the item, so it is passed in separately.
        const MenuItemEntry e = messaging::entryOfItem(c.item, u"共享回复"_s);
        EXPECT_EQ(e.content, c.content) << c.what;
        // For contents other than Message the expected kind is News, the same default that entry()
        // uses.
        EXPECT_EQ(e.kind, c.kind) << c.what;
        // saved again unchanged, the entry gives back the same item
        TCustomMenu again = c.item;
        if (c.kind == MessageKind::Text) {
            EXPECT_EQ(e.text, u"共享回复"_s);
        }
        // The entry is applied to a copy of its own item, so a field that applyEntry leaves alone
        // passes as well; what fails is a value lost or altered on the way through the entry.
        ASSERT_FALSE(messaging::applyEntry(e, again)) << c.what;
        EXPECT_EQ(again.mType, c.item.mType) << c.what;
        EXPECT_EQ(again.Media_id, c.item.Media_id) << c.what;
        EXPECT_EQ(again.Key, c.item.Key) << c.what;
        EXPECT_EQ(again.Url, c.item.Url) << c.what;
        EXPECT_EQ(again.Appid, c.item.Appid) << c.what;
        EXPECT_EQ(again.MediaType, c.item.MediaType) << c.what;
    }
}

} // namespace
