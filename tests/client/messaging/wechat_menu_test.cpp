// The official-account menu tree: its limits, the menu JSON and the stored rows, and the tree
// loaded back from those rows.
#include <gtest/gtest.h>
#include <messaging/wechat_menu.h>

using namespace Qt::Literals::StringLiterals;
using messaging::MenuNode;
using messaging::MenuTree;
using U_Record::TCustomMenu;

namespace {

// Checks that a menu tree survives the trip into menu JSON and into stored rows and back, and that
// the refusal functions hold its limits. Trees are put together from small record builders and
// passed to menuRows, which also writes each record's position into its ID; menuTreeFromRows then
// rebuilds a tree from the rows. Reloaded trees are judged largely by comparing their JSON with
// that of the source tree. The refusal functions answer with the message to show, and an empty
// string means the item may be added.
TCustomMenu click(const QString &name, const QString &key, int buttonType = 2)
{
    TCustomMenu m;
    m.ButtonType = buttonType;
    m.mType = u"click"_s;
    m.Name = name;
    m.Key = key;
    return m;
}

TCustomMenu view(const QString &name, const QString &url, int buttonType = 2)
{
    TCustomMenu m;
    m.ButtonType = buttonType;
    m.mType = u"view"_s;
    m.Name = name;
    m.Url = url;
    return m;
}

// Two first-level items with two children each; the parents carry types of their own, which the
// JSON must not show.
MenuTree twoByTwo()
{
    // MediaType, Title and Url are filled although the JSON expected for this type carries only
    // media_id, so the test sees that they stay out of the JSON while Title still reaches row 5.
    TCustomMenu media;
    media.ButtonType = 2;
    media.mType = u"media_id"_s;
    media.Name = u"介绍"_s;
    media.Media_id = u"m-1"_s;
    media.MediaType = u"news"_s;
    media.Title = u"门店介绍"_s;
    media.Url = u"http://news.test/1"_s;
    return {{click(u"会员"_s, u"hyxx"_s, 1), {click(u"查询余额"_s, u"cxye"_s), click(u"留言"_s, u"Custom"_s)}},
            {view(u"门店"_s, u"http://old.test"_s, 1), {view(u"预约"_s, u"http://shop.test/book"_s), media}}};
}

TEST(WeChatMenu, twoByTwoIsWrittenAsNestedButtonsAndSixRows)
{
    MenuTree tree = twoByTwo();
    EXPECT_EQ(
        messaging::menuJson(tree),
        u"{\"button\":[{\"name\":\"会员\",\"sub_button\":[{\"type\":\"click\",\"name\":\"查询余额\",\"key\":"
        "\"cxye\"},{\"type\":\"click\",\"name\":\"留言\",\"key\":\"Custom\"}]},{\"name\":\"门店\",\"sub_button\":"
        "[{\"type\":\"view\",\"name\":\"预约\",\"url\":\"http://shop.test/book\"},{\"type\":\"media_id\",\"name\":"
        "\"介绍\",\"media_id\":\"m-1\"}]}]}"_s);
    const DataPacket rows = messaging::menuRows(tree);
    // Fatal on purpose: the loop below reads rows 0 to 5 and must not run on fewer.
    ASSERT_EQ(rows.rowCount(), 6);
    // Rows run depth first, each parent followed by its children, and ID equals the row number.
    // The first parent is row 0 with children in rows 1 and 2, so the second is row 3 and its
    // children carry "3". A first-level item has an empty FatherID, not "0", because 0 is the ID
    // of a real row.
    const QStringList fatherIds{u""_s, u"0"_s, u"0"_s, u""_s, u"3"_s, u"3"_s};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(rows.integer(r, rows.fieldIndex(u"ID")), r);
        EXPECT_EQ(rows.text(r, rows.fieldIndex(u"FatherID")), fatherIds[r]) << r;
        EXPECT_EQ(rows.integer(r, rows.fieldIndex(u"ButtonType")), fatherIds[r].isEmpty() ? 1 : 2) << r;
    }
    // the records now carry their positions
    EXPECT_EQ(tree[1].item.ID, 3);
    EXPECT_EQ(tree[1].children[1].ID, 5);
    // a parent's own values stay in its row
    EXPECT_EQ(rows.text(3, rows.fieldIndex(u"Url")), u"http://old.test"_s);
    EXPECT_EQ(rows.text(5, rows.fieldIndex(u"Title")), u"门店介绍"_s);

    // and the rows load back into the same tree
    const MenuTree loaded = messaging::menuTreeFromRows(rows);
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[1].item.Name, u"门店"_s);
    ASSERT_EQ(loaded[1].children.size(), 2);
    EXPECT_EQ(loaded[1].children[1].Media_id, u"m-1"_s);
    EXPECT_EQ(messaging::menuJson(loaded), messaging::menuJson(tree));
}

// Trees of other shapes: the rows' FatherIDs and the JSON's nesting follow the tree.
TEST(WeChatMenu, rowsAndNestingFollowTheShapeOfTheTree)
{
    const auto root = [](const QString &name) { return click(name, u"hyxx"_s, 1); };
    const auto child = [](int i) { return click(u"子%1"_s.arg(i), u"cxjf"_s); };
    // The largest tree the limits allow: three parents with five children give 18 rows, with the
    // parents in rows 0, 6 and 12.
    MenuTree full;
    for (int r = 0; r < 3; ++r) {
        full.append({root(u"根%1"_s.arg(r)), {child(0), child(1), child(2), child(3), child(4)}});
    }
    const struct
    {
        const char *what;
        MenuTree tree;
        // One entry for each row in row order, so the comparison checks the row count too.
        QStringList fatherIds;
        int nested; // first-level items written with "sub_button"
    } cases[] = {
        {"one item alone", {{root(u"一"_s), {}}}, {u""_s}, 0},
        {"an item alone, then one with a child",
         {{root(u"一"_s), {}}, {root(u"二"_s), {child(0)}}},
         {u""_s, u""_s, u"1"_s},
         1},
        {"three full items",
         full,
         {u""_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u""_s, u"6"_s, u"6"_s, u"6"_s, u"6"_s, u"6"_s, u""_s, u"12"_s,
          u"12"_s, u"12"_s, u"12"_s, u"12"_s},
         3},
    };
    for (const auto &c : cases) {
        // A copy is needed because menuRows writes IDs into the records and the case itself is
        // const.
        MenuTree tree = c.tree;
        const DataPacket rows = messaging::menuRows(tree);
        QStringList fatherIds;
        for (int r = 0; r < rows.rowCount(); ++r) {
            fatherIds << rows.text(r, rows.fieldIndex(u"FatherID"));
        }
        EXPECT_EQ(fatherIds, c.fatherIds) << c.what;
        const QString json = messaging::menuJson(tree);
        // An item without children must not write an empty "sub_button" list, so the first case
        // expects 0.
        EXPECT_EQ(json.count(u"sub_button"_s), c.nested) << c.what;
        EXPECT_EQ(messaging::menuJson(messaging::menuTreeFromRows(rows)), json) << c.what;
    }
}

TEST(WeChatMenu, eachItemTypeWritesItsOwnKeysInOrder)
{
    TCustomMenu mini;
    mini.mType = u"miniprogram"_s;
    mini.Name = u"小程序"_s;
    mini.Url = u"http://fallback.test"_s;
    mini.Appid = u"wxapp"_s;
    mini.PagePath = u"pages/index"_s;
    TCustomMenu pushEvent = view(u"余额"_s, u"http://kept.test"_s, 1);
    pushEvent.mType = u"click"_s; // edited from a web page into a push event: the old Url stays in the record
    pushEvent.Key = u"cxye"_s;
    // The name reads say "hi"\now. In the JSON each quote gains a backslash and the single
    // backslash becomes two, which the C++ literal below doubles once more to four.
    TCustomMenu quoted = click(u"say \"hi\"\\now"_s, u"Custom"_s, 1);
    const struct
    {
        TCustomMenu item;
        QString json;
    } cases[] = {
        {mini, u"{\"type\":\"miniprogram\",\"name\":\"小程序\",\"url\":\"http://fallback.test\",\"appid\":\"wxapp\","
               "\"pagepath\":\"pages/index\"}"_s},
        {pushEvent, u"{\"type\":\"click\",\"name\":\"余额\",\"key\":\"cxye\"}"_s},
        {quoted, u"{\"type\":\"click\",\"name\":\"say \\\"hi\\\"\\\\now\",\"key\":\"Custom\"}"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(messaging::menuJson({{c.item, {}}}), u"{\"button\":["_s + c.json + u"]}"_s);
    }
}

TEST(WeChatMenu, theTreeLimitsAreThreeFirstLevelItemsAndFiveUnderEach)
{
    MenuTree tree = twoByTwo();
    EXPECT_EQ(messaging::firstLevelRefusal(tree), u""_s);
    // The check is made before an item is added: with two items a third is still allowed, and with
    // three the next is refused.
    tree.append({click(u"三"_s, u"zjxf"_s, 1), {}});
    EXPECT_EQ(messaging::firstLevelRefusal(tree), u"一级菜单数量不能超过3个！"_s);

    // The first item already has two children, so three more fill it to five.
    for (int i = 0; i < 3; ++i) {
        tree[0].children.append(click(u"子%1"_s.arg(i), u"cxjf"_s));
    }
    const struct
    {
        // Index of the selected first-level item, with -1 for no selection.
        int root;
        // The selection is checked before the count: item 0 is full, yet with a child selected the
        // message asks for a first-level item.
        bool childSelected;
        QString refusal;
    } cases[] = {
        {-1, false, u"请选择一个一级菜单！"_s},
        {0, true, u"请选择一级菜单！"_s},
        {0, false, u"二级菜单数量不能超过5个！"_s}, // a sixth under the full one
        {1, false, u""_s},                          // a third under another
        {2, false, u""_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(messaging::secondLevelRefusal(tree, c.root, c.childSelected), c.refusal) << c.root;
    }
}

TEST(WeChatMenu, aChildWhoseParentIsNoFirstLevelItemIsLeftOutOnLoading)
{
    MenuTree tree = twoByTwo();
    DataPacket rows = messaging::menuRows(tree);
    // The six existing rows have IDs 0 to 5, so the added one continues with 6.
    const int r = rows.appendRow();
    rows.setInteger(r, rows.fieldIndex(u"ID"), 6);
    rows.setText(r, rows.fieldIndex(u"FatherID"), u"1"_s); // a second-level item
    rows.setInteger(r, rows.fieldIndex(u"ButtonType"), 2);
    rows.setText(r, rows.fieldIndex(u"Name"), u"孤儿"_s);
    const MenuTree loaded = messaging::menuTreeFromRows(rows);
    // Both counts stay at two, so the orphan is neither lifted to its grandparent nor hung under
    // the last parent.
    EXPECT_EQ(loaded[0].children.size(), 2);
    EXPECT_EQ(loaded[1].children.size(), 2);
}

} // namespace
