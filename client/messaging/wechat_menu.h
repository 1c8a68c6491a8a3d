// The official-account menu as the settings window keeps it: first-level items with their
// children, the limits of its tree, the compact menu JSON the platform takes, and the rows of
// table WeChatMenu it is stored as and loaded from. No widgets.
#pragma once

#include "messaging/U_Record_wechat.h"

#include <QList>
#include <QString>
#include <data_packet.h>

namespace messaging {

struct MenuNode
{
    U_Record::TCustomMenu item;
    QList<U_Record::TCustomMenu> children;
};
using MenuTree = QList<MenuNode>;

constexpr int maxFirstLevelItems = 3;
constexpr int maxSecondLevelItems = 5;

// "一级菜单数量不能超过3个！" when the tree has no room for another first-level item, else empty.
QString firstLevelRefusal(const MenuTree &tree);
// Why no child may be added under the selection: nothing selected (-1), a second-level item
// selected, or the first-level item already full; empty when one may be added.
QString secondLevelRefusal(const MenuTree &tree, int selectedRoot, bool childSelected);

// {"button":[...]} with the keys of each item type in their fixed order; a first-level item with
// children is written as its name and "sub_button" only.
QString menuJson(const MenuTree &tree);
// The rows of WeChatMenu in tree order, ID the running position and FatherID the parent's ID as
// text ("" for a first-level item); sets each item's ID to its position.
DataPacket menuRows(MenuTree &tree);
// The tree of stored rows ordered by ID: ButtonType 1 starts a first-level item, ButtonType 2 goes
// under the first-level item whose position in the tree is its FatherID; a child whose FatherID
// names no first-level item is left out.
MenuTree menuTreeFromRows(const DataPacket &rows);

} // namespace messaging
