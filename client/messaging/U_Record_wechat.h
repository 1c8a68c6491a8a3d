// The record of unit U_Record that the official-account menu works with: one menu item.
#pragma once

#include <QString>

namespace U_Record {

struct TCustomMenu
{
    int ID = 0;         // the item's position in the tree when the menu was last saved
    int ButtonType = 1; // 1 first-level item, 2 second-level item
    QString mType;      // "media_id", "click", "view" or "miniprogram"
    QString Name;
    QString Media_id;
    QString Key; // "Custom" for the text reply, else a push-event key
    QString Url;
    QString Appid;
    QString PagePath;
    QString MediaType; // "news", "image", "voice" or "video"
    QString Title;
};

} // namespace U_Record
