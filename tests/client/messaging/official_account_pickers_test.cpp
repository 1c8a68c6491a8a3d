// The material pickers page by page through the server from the platform simulator, and the
// follower list: its search, choosing, and the refresh from the platform.
#include "base/U_Public.h"
#include "grids/data_grid.h"
#include "official_account_fixture.h"
#include "screenshot.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <messaging/TF_SelectWeChatUser.h>
#include <messaging/TForm_SelectMaterial_Image.h>
#include <messaging/TForm_SelectMaterial_News.h>
#include <messaging/TForm_SelectMaterial_Voice.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using OfficialAccountPickers = OfficialAccountClient;

// Records the addresses the pickers hand to the browser.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Qt calls the handler by its name, so open() has to be a slot of a class with Q_OBJECT; that
    // is why the moc file is included at the end.
    UrlRecorder() { QDesktopServices::setUrlHandler(u"http"_s, this, "open"); }
    // Qt keeps the pointer to the handler, so it must be unregistered before this object goes
    // away.
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(u"http"_s); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

// Follows one picker through its whole list: nothing loaded, three pages, the end, then a preview
// and a choice.
TEST_F(OfficialAccountPickers, fortyFiveMaterialsComeInPagesOfTwenty)
{
    ASSERT_NO_FATAL_FAILURE(switchOn());
    platform().addMaterials(u"news"_s, 45);
    TForm_SelectMaterial_News picker;
    EXPECT_EQ(picker.Label_total_count->text(), u"共0个素材"_s);
    picker.Button2->click(); // nothing to choose yet
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    // 45 materials arrive as 20, 20 and 5, and each page is added to the rows already there.
    for (const int rows : {20, 40, 45}) {
        picker.Button1->click();
        EXPECT_EQ(picker.Cds_Material.RecordCount(), rows);
    }
    EXPECT_EQ(picker.Label_total_count->text(), u"共45个素材"_s);
    test_support::screenshot(picker, u"TForm_SelectMaterial_News"_s);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
    // The count is taken just before a click past the end. It must not grow, so the picker has to
    // answer from the rows and the total it already has.
    const qsizetype requests = platform().requests().size();
    picker.Button1->click();
    EXPECT_EQ(dialogs->texts(), QStringList({u"素材已经显示完！"_s}));
    EXPECT_EQ(platform().requests().size(), requests);

    // Record numbers start at 1, so 42 is a row of the third page and shows that later pages are
    // usable too.
    picker.Cds_Material.setRecNo(42);
    EXPECT_EQ(picker.chosen().title, u"news 42"_s);
    EXPECT_EQ(picker.chosen().url, u"http://material.test/news/42"_s);
    EXPECT_FALSE(picker.chosen().mediaId.isEmpty());
    UrlRecorder browser;
    picker.PreviewClick();
    EXPECT_EQ(browser.opened, QList<QUrl>({QUrl(u"http://material.test/news/42"_s)}));
    picker.Button2->click();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

// Neither an empty answer nor a refused page may disturb what the list shows, and neither may
// block a further click.
TEST_F(OfficialAccountPickers, anEmptyAccountAndARefusedPageLeaveTheRows)
{
    ASSERT_NO_FATAL_FAILURE(switchOn());
    TForm_SelectMaterial_Image empty;
    empty.Button1->click();
    // Counted after the first click, so the difference is exactly the request of the second one.
    const qsizetype asked = platform().pathsRequested().count(u"/cgi-bin/material/batchget_material"_s);
    empty.Button1->click(); // an empty list always asks again
    EXPECT_EQ(empty.Cds_Material.RecordCount(), 0);
    EXPECT_EQ(empty.Label_total_count->text(), u"共0个素材"_s);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
    EXPECT_EQ(platform().pathsRequested().count(u"/cgi-bin/material/batchget_material"_s), asked + 1);

    platform().addMaterials(u"video"_s, 25);
    platform().addMaterials(u"voice"_s, 3);
    TForm_SelectMaterial_Voice videos;
    // The same form lists videos when Tag is 1 and voices when it is left alone, as the last
    // picker here shows. It must be set before the first page is fetched.
    videos.Tag = 1;
    videos.Button1->click();
    ASSERT_EQ(videos.Cds_Material.RecordCount(), 20);
    test_support::screenshot(videos, u"TForm_SelectMaterial_Voice_video"_s);
    EXPECT_EQ(videos.chosen().title, u"video 1"_s);
    // Refuses the second page: the 20 rows and the total of 25 from the first page must both
    // survive.
    platform().forceError(u"/cgi-bin/material/batchget_material"_s, 40004, u"invalid media type"_s, 1);
    videos.Button1->click();
    ASSERT_EQ(dialogs->shown.size(), 1u) << shownTexts();
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(u"服务器返回提示！"_s)) << shownTexts();
    EXPECT_EQ(videos.Cds_Material.RecordCount(), 20);
    EXPECT_EQ(videos.Label_total_count->text(), u"共25个素材"_s);

    TForm_SelectMaterial_Voice voices;
    voices.Button1->click();
    EXPECT_EQ(voices.Label_total_count->text(), u"共3个素材"_s);
}

TEST_F(OfficialAccountPickers, theFollowerListSearchesChoosesAndRefreshes)
{
    ASSERT_NO_FATAL_FAILURE(switchOn());
    exec({u"INSERT INTO WeChatUser (OpenID, nickname, nicknamejm, remark, usehyxx) VALUES ('o-1', '张三', 'zs', "
          "'老客户', 1)"_s,
          u"INSERT INTO WeChatUser (OpenID, nickname, nicknamejm, remark, usehyxx) VALUES ('o-2', '李四', 'ls', "
          "'100%_新', 0)"_s});
    TF_SelectWeChatUser list;
    EXPECT_EQ(list.Cds_WeChat.RecordCount(), 2);
    test_support::screenshot(list, u"TF_SelectWeChatUser"_s);
    // Blank text finds everyone, and the others match the nickname, the initials regardless of
    // case, or the remark. Characters special to SQL are taken literally: as wildcards, %_ would
    // find both followers instead of just the one with the remark 100%_新, and the quoted text
    // finds nobody instead of everybody.
    const struct
    {
        QString search;
        QStringList openIds;
    } cases[] = {
        {u"  "_s, {u"o-1"_s, u"o-2"_s}}, {u"张"_s, {u"o-1"_s}}, {u"LS"_s, {u"o-2"_s}},
        {u"老客"_s, {u"o-1"_s}},         {u"%_"_s, {u"o-2"_s}}, {u"' OR 1=1 --"_s, {}},
    };
    for (const auto &c : cases) {
        list.AdvEdit1->setText(c.search);
        list.BitBtn1->click();
        QStringList found;
        for (list.Cds_WeChat.First(); !list.Cds_WeChat.Eof(); list.Cds_WeChat.Next()) {
            found << list.Cds_WeChat.FieldByName(u"OpenID").asString();
        }
        // Sorted so that the order of the rows in the list plays no part.
        found.sort();
        EXPECT_EQ(found, c.openIds) << c.search.toStdString();
    }
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
    list.BitBtn2->click(); // the last search found nobody
    EXPECT_EQ(list.result(), QDialog::Rejected);

    // "更新会员": No calls nothing; Yes fetches the followers the platform holds.
    platform().addFollower({u"o-9"_s, u"王小明"_s, 1, u"浙江"_s, u"杭州"_s, 1700000000, u""_s});
    // No answer is queued, so the question counts as No and the platform must not be asked for
    // followers.
    list.BitBtn3->click();
    EXPECT_FALSE(platform().pathsRequested().contains(u"/cgi-bin/user/get"_s));
    dialogs->clear();
    dialogs->answers.push_back(true);
    list.BitBtn3->click();
    EXPECT_EQ(dialogs->texts(),
              QStringList({u"更新所有关注者数据可能需要较长时间，确认是否要更新数据吗？"_s, u"更新完成！"_s}));
    // The follower was added without initials, so finding 王小明 by wxm shows that the refresh worked
    // them out and stored them.
    list.AdvEdit1->setText(u"wxm"_s);
    list.BitBtn1->click();
    ASSERT_EQ(list.Cds_WeChat.RecordCount(), 1);
    list.BitBtn2->click();
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(list.chosen().openId, u"o-9"_s);
    EXPECT_EQ(list.chosen().nickname, u"王小明"_s);
}

// The first list is closed and destroyed before the second is created, so the width and the hidden
// column can't come from a shared widget and must have been stored.
TEST_F(OfficialAccountPickers, theFollowerListKeepsItsColumnLayoutInGridIni)
{
    {
        TF_SelectWeChatUser list;
        // Columns are looked up by field name, so the test doesn't depend on their order.
        const int remark = list.DBGridEh1->columnIndex(u"remark");
        list.DBGridEh1->setColumnWidth(remark, 222);
        list.DBGridEh1->setColumnVisible(list.DBGridEh1->columnIndex(u"sex"), false);
        list.reject();
    }
    TF_SelectWeChatUser again;
    EXPECT_EQ(again.DBGridEh1->layoutWidth(again.DBGridEh1->columnIndex(u"remark")), 222);
    EXPECT_FALSE(again.DBGridEh1->columnVisible(again.DBGridEh1->columnIndex(u"sex")));
}

} // namespace

#include "official_account_pickers_test.moc"
