// The menu editor on screen: materials chosen from the pickers, a web address taken from a news
// article, the reply shared by every text item, a picture shown from its address, and Esc.
#include "base/U_Public.h"
#include "official_account_fixture.h"
#include "screenshot.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <messaging/TForm_MenuEdit.h>
#include <messaging/TForm_SelectMaterial_Image.h>
#include <messaging/TForm_SelectMaterial_News.h>
#include <messaging/TForm_SelectMaterial_Voice.h>

using namespace Qt::Literals::StringLiterals;
using U_Record::TCustomMenu;

namespace {

using OfficialAccountEditor = OfficialAccountClient;

// Opens the menu editor directly on a TCustomMenu and checks what saving leaves in the editor's
// CustomMenu. setItem fills the fields, the tests click through the kinds of content, and
// Button_SaveClick either shows a message or closes the editor as accepted. Pickers open from the
// editor's buttons, so their handler is queued with onNext before the click. The saved item is
// then passed to a second editor, which must show the same choice again.
TCustomMenu newChild()
{
    TCustomMenu item;
    item.ButtonType = 2;
    return item;
}

// The picker's first page, then row `row` (1 for the first) chosen.
template <typename Picker> std::function<void(Picker &)> choose(int row, int tag = 0)
{
    // The row and tag are copied into the handler, since it runs later, when the picker opens.
    return [row, tag](Picker &picker) {
        // The voice picker also serves videos and tells the two apart by its Tag, 0 for voice and
        // 1 for video. The check is compiled for that picker alone, so the others need no such
        // member.
        if constexpr (std::is_same_v<Picker, TForm_SelectMaterial_Voice>) {
            EXPECT_EQ(picker.Tag, tag);
        }
        // The first button loads the page; without it there would be no row to move to. Record
        // numbers start at one.
        picker.Button1->click();
        picker.Cds_Material.setRecNo(row);
        picker.Button2->click();
    };
}

TEST_F(OfficialAccountEditor, materialsComeFromThePickers)
{
    ASSERT_NO_FATAL_FAILURE(switchOn());
    // The platform must hold these before a picker asks for them. Three news items are needed
    // because row 3 is chosen further down.
    platform().addMaterials(u"news"_s, 3);
    platform().addMaterials(u"voice"_s, 2);
    platform().addMaterials(u"video"_s, 2);

    TForm_MenuEdit editor;
    editor.setItem(0, newChild());
    EXPECT_TRUE(editor.RadioButton_Message->isChecked());
    EXPECT_TRUE(editor.SpeedButton_News->isChecked());
    editor.Edit_Name->setText(u"介绍"_s);
    // A name alone is not enough: with no material chosen, saving stops at a message and the
    // editor can go on being used.
    editor.Button_SaveClick();
    EXPECT_EQ(dialogs->texts(), QStringList({u"请选择图文消息素材！"_s}));
    onNext<TForm_SelectMaterial_News>(choose<TForm_SelectMaterial_News>(2));
    editor.findChild<QPushButton *>(u"Button_SelectNews"_s)->click();
    EXPECT_EQ(editor.Label_NewsTitle->text(), u"news 2"_s);
    EXPECT_TRUE(editor.Label_NewsUrl->text().contains(u"http://material.test/news/2"_s));
    test_support::screenshot(editor, u"TForm_MenuEdit_news"_s);

    // the other kinds keep their own choice; the one shown when saving counts
    editor.SpeedButton_Video->click();
    onNext<TForm_SelectMaterial_Voice>([](TForm_SelectMaterial_Voice &picker) {
        EXPECT_EQ(picker.windowTitle(), u"选择素材(视频)"_s);
        choose<TForm_SelectMaterial_Voice>(2, 1)(picker);
    });
    editor.findChild<QPushButton *>(u"Button_SelectVideo"_s)->click();
    EXPECT_EQ(editor.Label_VideoTitle->text(), u"video 2"_s);
    test_support::screenshot(editor, u"TForm_MenuEdit_video"_s);
    editor.SpeedButton_Voice->click();
    test_support::screenshot(editor, u"TForm_MenuEdit_voice"_s);
    // A video has been chosen in the meantime, but the news kind is on show again, so news 2 is
    // what gets saved.
    editor.SpeedButton_News->click();
    dialogs->clear();
    editor.Button_SaveClick();
    EXPECT_EQ(dialogs->texts(), QStringList({u"保存完成！"_s}));
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.CustomMenu.mType, u"media_id"_s);
    EXPECT_EQ(editor.CustomMenu.MediaType, u"news"_s);
    EXPECT_EQ(editor.CustomMenu.Title, u"news 2"_s);
    EXPECT_EQ(editor.CustomMenu.Url, u"http://material.test/news/2"_s);
    EXPECT_FALSE(editor.CustomMenu.Media_id.isEmpty());

    // A web page takes its address from a news article.
    TForm_MenuEdit page;
    // The saved item goes into a fresh editor, which has to find the kind and the title from its
    // fields alone.
    page.setItem(1, editor.CustomMenu);
    EXPECT_TRUE(page.SpeedButton_News->isChecked());
    EXPECT_EQ(page.Label_NewsTitle->text(), u"news 2"_s);
    page.RadioButton_Url->click();
    onNext<TForm_SelectMaterial_News>(choose<TForm_SelectMaterial_News>(3));
    // This is the web page's own picker button, separate from the one used for a news message
    // above.
    page.findChild<QPushButton *>(u"Button_SelectPageNews"_s)->click();
    EXPECT_EQ(page.Label_Source->text(), u"来自已发送 -《news 3》"_s);
    test_support::screenshot(page, u"TForm_MenuEdit_page"_s);
    page.Button_SaveClick();
    EXPECT_EQ(page.CustomMenu.mType, u"view"_s);
    EXPECT_EQ(page.CustomMenu.Url, u"http://material.test/news/3"_s);
    EXPECT_EQ(page.CustomMenu.MediaType, u"news"_s) << "a field the web page does not set keeps its value";
}

TEST_F(OfficialAccountEditor, everyTextItemAnswersWithTheLastReplySaved)
{
    TCustomMenu first = newChild();
    // The second reply contains quote marks, two of them doubled. It has to come back character
    // for character, so saving may neither break on them nor merge a pair into one.
    for (const QString &reply : {u"甲的回复"_s, u"乙 'O''Brien' 的回复"_s}) {
        TForm_MenuEdit editor;
        editor.setItem(0, newChild());
        editor.Edit_Name->setText(u"留言"_s);
        editor.SpeedButton_Text->click();
        editor.Memo_Text->setPlainText(reply);
        editor.Button_SaveClick();
        ASSERT_EQ(editor.result(), QDialog::Accepted) << shownTexts();
        EXPECT_EQ(editor.CustomMenu.Key, u"Custom"_s);
        first = editor.CustomMenu;
    }
    // Two items were saved with different replies, but there is a single column for the text, so
    // the later reply is the one left.
    EXPECT_EQ(column(u"SELECT CustomText FROM WeChat"_s), QStringList({u"乙 'O''Brien' 的回复"_s}));
    TForm_MenuEdit again;
    again.setItem(1, first);
    EXPECT_TRUE(again.SpeedButton_Text->isChecked());
    EXPECT_EQ(again.Memo_Text->toPlainText(), u"乙 'O''Brien' 的回复"_s);
    test_support::screenshot(again, u"TForm_MenuEdit_text"_s);

    // Esc leaves without a result.
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_EQ(again.result(), QDialog::Rejected);
}

TEST_F(OfficialAccountEditor, aPictureIsShownFromItsAddress)
{
    // A local file serves as the picture's address, so this half needs no account switched on. The
    // directory is deleted with this object and must outlast the editor that reads from it.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"door.png"_s);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file));
    TCustomMenu item = newChild();
    item.mType = u"media_id"_s;
    item.MediaType = u"image"_s;
    item.Name = u"门头"_s;
    item.Media_id = u"i-1"_s;
    item.Url = QUrl::fromLocalFile(file).toString();
    TForm_MenuEdit editor;
    editor.setItem(1, item);
    EXPECT_TRUE(editor.SpeedButton_Image->isChecked());
    // The picture appears as soon as the item is set, without a picker being opened.
    EXPECT_FALSE(editor.Image1->pixmap().isNull());
    test_support::screenshot(editor, u"TForm_MenuEdit_image"_s);
    editor.Button_SaveClick();
    // Saving without a new choice must leave the address and the id as they were.
    EXPECT_EQ(editor.CustomMenu.Url, item.Url);
    EXPECT_EQ(editor.CustomMenu.Media_id, u"i-1"_s);

    // with a picture chosen from the library instead
    ASSERT_NO_FATAL_FAILURE(switchOn());
    platform().addMaterials(u"image"_s, 2);
    TForm_MenuEdit other;
    other.setItem(1, item);
    onNext<TForm_SelectMaterial_Image>(choose<TForm_SelectMaterial_Image>(1));
    other.findChild<QPushButton *>(u"Button_SelectImage"_s)->click();
    other.Button_SaveClick();
    // Choosing another picture replaces both the address and the id, so the two stay a matching
    // pair.
    EXPECT_EQ(other.CustomMenu.Url, u"http://material.test/image/1"_s);
    EXPECT_NE(other.CustomMenu.Media_id, u"i-1"_s);
}

} // namespace
