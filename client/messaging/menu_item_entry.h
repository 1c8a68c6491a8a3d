// What the menu editor's controls hold, and the rule that turns it into a menu item: which content
// was chosen, the material picked for each kind of message, the typed texts. No widgets.
#pragma once

#include "messaging/U_Record_wechat.h"

#include <QList>
#include <QString>
#include <optional>

namespace messaging {

enum class MenuContent { Message, WebPage, MiniProgram, PushEvent };
enum class MessageKind { News, Text, Image, Voice, Video };

// A material chosen in a picker (or shown from the item): news title, or the name of a picture,
// voice clip or video; its address; its id on the platform.
struct ChosenMaterial
{
    QString title;
    QString url;
    QString mediaId;
};

struct MenuItemEntry
{
    QString name;
    MenuContent content = MenuContent::Message;
    MessageKind kind = MessageKind::News;
    ChosenMaterial news;
    QString text; // the reply of text items, shared by all of them (WeChat.CustomText)
    ChosenMaterial image;
    ChosenMaterial voice;
    ChosenMaterial video;
    QString pageUrl;     // "跳转网页"
    QString pageMediaId; // the news article the page address was taken from, if any
    QString appId;       // "跳转小程序"
    QString pagePath;
    QString fallbackUrl;
    QString eventKey = QStringLiteral("hyxx");
};

struct PushEvent
{
    QString caption;
    QString key;
};
// The six events the server answers with the member's data, in the order of the drop-down list.
const QList<PushEvent> &pushEvents();

enum class EntryField { Name, Text, PageUrl, AppId, PagePath, FallbackUrl, None };
struct EntryRefusal
{
    QString text;
    EntryField focus;
};

// Writes the entry into `item` as the chosen content defines it; fields that content does not set
// keep their values. On a refusal `item` is unchanged.
std::optional<EntryRefusal> applyEntry(const MenuItemEntry &entry, U_Record::TCustomMenu &item);

// The entry that shows an existing item: content and kind from its type, the material, address or
// key from its fields; a text item's reply is `customText`.
MenuItemEntry entryOfItem(const U_Record::TCustomMenu &item, const QString &customText);

} // namespace messaging
