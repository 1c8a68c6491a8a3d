/*
 * Keeps a two-level menu consistent in three forms: the tree being edited, the JSON text and the
 * flat table rows. The refusal functions are asked before an item is added and return an empty
 * string when there is room; the conversions don't check the limits themselves. In the rows, a
 * child points to its parent by the parent's running position, which menuRows assigns and
 * menuTreeFromRows counts again while reading. Saving and loading therefore depend on the same
 * depth-first order.
 */
#include "messaging/wechat_menu.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace messaging {

namespace {

// Returns the text with its surrounding quotes, ready to be placed in JSON. Quotes, backslashes
// and control characters are escaped because they would break the string; everything else, Chinese
// text included, passes through unchanged.
QString jsonString(const QString &text)
{
    QString out = u"\""_s;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += u"\\\""_s;
            break;
        case u'\\':
            out += u"\\\\"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        case u'\r':
            out += u"\\r"_s;
            break;
        case u'\t':
            out += u"\\t"_s;
            break;
        default:
            if (c.unicode() < 0x20) {
                out += u"\\u%1"_s.arg(c.unicode(), 4, 16, u'0');
            } else {
                out += c;
            }
        }
    }
    return out + u'"';
}

QString member(const QString &key, const QString &value)
{
    return jsonString(key) + u':' + jsonString(value);
}

// Builds the object by appending to a list, so the keys come out in the order they are added. A
// type outside the four branches yields just "type" and "name".
QString itemJson(const U_Record::TCustomMenu &item)
{
    QStringList members{member(u"type"_s, item.mType), member(u"name"_s, item.Name)};
    if (item.mType == u"media_id"_s) {
        members << member(u"media_id"_s, item.Media_id);
    } else if (item.mType == u"view"_s) {
        members << member(u"url"_s, item.Url);
    } else if (item.mType == u"miniprogram"_s) {
        members << member(u"url"_s, item.Url) << member(u"appid"_s, item.Appid) << member(u"pagepath"_s, item.PagePath);
    } else if (item.mType == u"click"_s) {
        members << member(u"key"_s, item.Key);
    }
    return u'{' + members.join(u',') + u'}';
}

// The names and sizes run in parallel by index, and appendRow writes its values in this same order
// from "mType" on. A new field has to be added at the same place in all three, and the count in
// appendRow's loop raised.
const QStringList rowFields{u"FatherID"_s, u"mType"_s, u"Name"_s,     u"Media_id"_s,  u"Key"_s,
                            u"Url"_s,      u"Appid"_s, u"PagePath"_s, u"MediaType"_s, u"Title"_s};
const int rowSizes[] = {50, 50, 50, 50, 100, 500, 100, 200, 50, 200};

void appendRow(DataPacket &rows, const U_Record::TCustomMenu &item, const QString &fatherId)
{
    const int r = rows.appendRow();
    rows.setInteger(r, 0, item.ID);
    rows.setText(r, 1, fatherId);
    rows.setInteger(r, 2, item.ButtonType);
    const QString values[] = {item.mType, item.Name,     item.Media_id,  item.Key,  item.Url,
                              item.Appid, item.PagePath, item.MediaType, item.Title};
    // Columns 0 to 2 hold ID, FatherID and ButtonType, so the nine texts fill columns 3 to 11.
    for (int i = 0; i < 9; ++i) {
        rows.setText(r, 3 + i, values[i]);
    }
}

// Looks columns up by name, so stored rows may have another column order than appendRow's. A
// column that is absent gives an empty text or 0 instead of failing.
U_Record::TCustomMenu itemOfRow(const DataPacket &rows, int r)
{
    auto text = [&](QStringView field) {
        const int c = rows.fieldIndex(field);
        return c < 0 ? QString() : rows.text(r, c);
    };
    auto number = [&](QStringView field) {
        const int c = rows.fieldIndex(field);
        return c < 0 ? 0 : int(rows.integer(r, c));
    };
    U_Record::TCustomMenu item;
    item.ID = number(u"ID");
    item.ButtonType = number(u"ButtonType");
    item.mType = text(u"mType");
    item.Name = text(u"Name");
    item.Media_id = text(u"Media_id");
    item.Key = text(u"Key");
    item.Url = text(u"Url");
    item.Appid = text(u"Appid");
    item.PagePath = text(u"PagePath");
    item.MediaType = text(u"MediaType");
    item.Title = text(u"Title");
    return item;
}

} // namespace

QString firstLevelRefusal(const MenuTree &tree)
{
    return tree.size() >= maxFirstLevelItems ? u"一级菜单数量不能超过3个！"_s : QString();
}

QString secondLevelRefusal(const MenuTree &tree, int selectedRoot, bool childSelected)
{
    // The range test has to come first because the child count below indexes the tree with
    // selectedRoot.
    if (selectedRoot < 0 || selectedRoot >= tree.size()) {
        return u"请选择一个一级菜单！"_s;
    }
    if (childSelected) {
        return u"请选择一级菜单！"_s;
    }
    if (tree[selectedRoot].children.size() >= maxSecondLevelItems) {
        return u"二级菜单数量不能超过5个！"_s;
    }
    return {};
}

QString menuJson(const MenuTree &tree)
{
    QStringList buttons;
    for (const MenuNode &node : tree) {
        if (node.children.isEmpty()) {
            buttons << itemJson(node.item);
            continue;
        }
        QStringList children;
        for (const U_Record::TCustomMenu &child : node.children) {
            children << itemJson(child);
        }
        // A parent loses its type and action keys here, whatever its item holds; they are written
        // only while it has no children.
        buttons << u'{' + member(u"name"_s, node.item.Name) + u",\"sub_button\":["_s + children.join(u',') + u"]}"_s;
    }
    return u"{\"button\":["_s + buttons.join(u',') + u"]}"_s;
}

DataPacket menuRows(MenuTree &tree)
{
    QList<FieldDef> fields{{u"ID"_s, FieldType::Integer, 0},
                           {u"FatherID"_s, FieldType::String, 50},
                           {u"ButtonType"_s, FieldType::Integer, 0}};
    // Starts at 1 because FatherID was already declared above, ahead of ButtonType.
    for (int i = 1; i < rowFields.size(); ++i) {
        fields.append({rowFields[i], FieldType::String, rowSizes[i]});
    }
    DataPacket rows(fields);
    int position = 0;
    for (MenuNode &node : tree) {
        // The parent must be numbered before its children, which store its ID as text. A first
        // item with two children gets 0, 1 and 2, both children carry "0", and the next
        // first-level item gets 3.
        node.item.ID = position++;
        appendRow(rows, node.item, QString());
        for (U_Record::TCustomMenu &child : node.children) {
            child.ID = position++;
            appendRow(rows, child, QString::number(node.item.ID));
        }
    }
    return rows;
}

MenuTree menuTreeFromRows(const DataPacket &rows)
{
    MenuTree tree;
    QList<std::pair<int, int>> positions; // tree position -> (root index, -1 for the root itself)
    for (int r = 0; r < rows.rowCount(); ++r) {
        const U_Record::TCustomMenu item = itemOfRow(rows, r);
        if (item.ButtonType == 1) {
            // Roots and accepted children both take an entry, so an index into positions matches
            // the numbering of menuRows.
            positions.append({int(tree.size()), -1});
            tree.append({item, {}});
            continue;
        }
        bool ok = false;
        const int fatherColumn = rows.fieldIndex(u"FatherID");
        const int father = fatherColumn < 0 ? -1 : rows.text(r, fatherColumn).toInt(&ok);
        // An empty or non-numeric FatherID leaves ok false. The bounds test lets a child refer
        // only to a row already read, and the -1 test rejects a parent that is itself a child,
        // which keeps the tree at two levels.
        if (!ok || father < 0 || father >= positions.size() || positions[father].second != -1) {
            continue;
        }
        MenuNode &parent = tree[positions[father].first];
        positions.append({positions[father].first, int(parent.children.size())});
        parent.children.append(item);
    }
    return tree;
}

} // namespace messaging
