/*
 * Edits a single item of the custom menu: a name and one of four kinds of content, each on its own
 * page. setItem turns the caller's record into m_entry, and showEntry copies that into the
 * controls. Typed values stay in the controls until enteredEntry collects them on saving, while
 * picked materials go into m_entry at once. Button_SaveClick lets applyEntry check the result and
 * changes CustomMenu only on success; the caller reads it after the dialog was accepted. Button
 * ids, page indexes and the enums MenuContent and MessageKind share one numbering, so their orders
 * must change together.
 */
#include "messaging/TForm_MenuEdit.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "messaging/TForm_SelectMaterial_Image.h"
#include "messaging/TForm_SelectMaterial_News.h"
#include "messaging/TForm_SelectMaterial_Voice.h"
#include "messaging/official_account_settings.h"
#include "messaging/remote_picture.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
using messaging::MenuContent;
using messaging::MessageKind;

namespace {

// Limit handed to fetchPicture each time showPicture runs: on construction, in setItem and after
// an image was picked.
constexpr int editorPictureTimeoutMs = 5000;
constexpr int editorPictureWidth = 320;
constexpr int editorPictureHeight = 180;

QLineEdit *editorField(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QLabel *editorValue(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(320);
    label->setWordWrap(true);
    // The text can be copied with the mouse, and a link in it can be clicked. Label_NewsUrl needs
    // the second flag for its linkActivated handler.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    return label;
}

QLabel *editorNote(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(u"color: gray;"_s);
    label->setWordWrap(true);
    return label;
}

QPushButton *editorButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter in a line edit could press one of them,
    // for instance open a picker.
    button->setAutoDefault(false);
    return button;
}

// A sub-page: rows of captions and values, then the button that opens the picker.
QWidget *editorMaterialPage(QWidget *parent, const QList<std::pair<QString, QWidget *>> &rows, QPushButton *pick)
{
    auto *page = new QWidget(parent);
    auto *form = new kit::FormRows;
    for (const auto &[caption, field] : rows) {
        form->add(caption, field);
    }
    // The fields and the button were created on the surrounding page. Taking them into this layout
    // makes the sub-page their parent, so they appear and disappear with it.
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(pick);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

QString editorLink(const QString &url)
{
    // Escaping keeps quotes and ampersands in the address from breaking the link markup. Both
    // values go into a single arg call, which replaces in one pass; with chained calls a %2F
    // inside the address would be taken for the second placeholder. An empty address gives an
    // empty label instead of an empty link.
    return url.isEmpty() ? QString() : u"<a href=\"%1\">%2</a>"_s.arg(url.toHtmlEscaped(), url.toHtmlEscaped());
}

} // namespace

// Creates every page at once, so showEntry and enteredEntry can reach all controls whichever page
// is visible.
TForm_MenuEdit::TForm_MenuEdit(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"Form_MenuEdit"_s);
    setWindowTitle(u"编辑公众号菜单"_s);

    Edit_Name = editorField(this, u"Edit_Name"_s);
    auto *nameRows = new kit::FormRows;
    nameRows->add(u"菜单名称："_s, Edit_Name);
    nameRows->add(QString(), editorNote(this, u"仅支持中英文和数字，字数不超过4个汉字或8个字母"_s));

    m_contents = new QButtonGroup(this);
    auto *choices = new QHBoxLayout;
    choices->addWidget(new QLabel(u"菜单内容："_s, this));
    // The position in this array becomes the button id, which is cast to MenuContent and used as
    // the page index: the third entry gets id 2 and opens the third page of PageControl1.
    const std::pair<QString, QString> contents[] = {{u"RadioButton_Message"_s, u"发送消息"_s},
                                                    {u"RadioButton_Url"_s, u"跳转网页"_s},
                                                    {u"RadioButton_MiniProgram"_s, u"跳转小程序"_s},
                                                    {u"RadioButton_Event"_s, u"软件推送事件"_s}};
    QList<QRadioButton *> radios;
    for (int i = 0; i < 4; ++i) {
        auto *radio = new QRadioButton(contents[i].second, this);
        radio->setObjectName(contents[i].first);
        m_contents->addButton(radio, i);
        choices->addWidget(radio);
        radios << radio;
    }
    choices->addStretch();
    RadioButton_Message = radios[0];
    RadioButton_Url = radios[1];
    RadioButton_MiniProgram = radios[2];
    RadioButton_Event = radios[3];

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    // Same order as the radio buttons above, because showContent uses one number for both.
    PageControl1->addWidget(messagePage());
    PageControl1->addWidget(webPage());
    PageControl1->addWidget(miniProgramPage());
    PageControl1->addWidget(eventPage());
    // idClicked is emitted for clicks by the user and not for setChecked, so showContent can check
    // the button itself without calling back into this handler.
    connect(m_contents, &QButtonGroup::idClicked, this, [this](int id) { showContent(MenuContent(id)); });

    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button_Save", u"保存", {}, [this] { Button_SaveClick(); }},
                                    {u"Button_Exit", u"退出(Esc)", Qt::Key_Escape, [this] { reject(); }},
                                });
    Button_Save = tools.buttons[0];
    Button_Exit = tools.buttons[1];
    // Keeps Enter in a line edit from saving or leaving the dialog.
    for (QPushButton *button : tools.buttons) {
        button->setAutoDefault(false);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(nameRows);
    layout->addLayout(choices);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(tools.layout);
    constexpr int width = 620;
    constexpr int height = 440;
    resize(width, height);
    // Has to come last, since it writes to controls of all pages. It also checks one button in
    // each group, so checkedId has a valid value from the start.
    showEntry();
}

// Builds the message page: a row of five kind buttons over PageControl2, which holds one sub-page
// per kind. The result label or picture of each kind is a member, so that showEntry and the
// pickers can fill it.
QWidget *TForm_MenuEdit::messagePage()
{
    auto *page = new QWidget(this);
    m_kinds = new QButtonGroup(this);
    auto *kinds = new QHBoxLayout;
    // As with the content choices, the position is the id: the image button gets 2 and opens
    // sub-page 2, and the id is cast to MessageKind.
    const std::pair<QString, QString> buttons[] = {{u"SpeedButton_News"_s, u"图文消息"_s},
                                                   {u"SpeedButton_Text"_s, u"文字"_s},
                                                   {u"SpeedButton_Image"_s, u"图片"_s},
                                                   {u"SpeedButton_Voice"_s, u"语音"_s},
                                                   {u"SpeedButton_Video"_s, u"视频"_s}};
    QList<QPushButton *> made;
    for (int i = 0; i < 5; ++i) {
        auto *button = editorButton(page, buttons[i].first, buttons[i].second);
        // The button group tracks a checked button only among checkable ones; without this
        // checkedId would stay -1 and enteredEntry would read no valid kind.
        button->setCheckable(true);
        m_kinds->addButton(button, i);
        kinds->addWidget(button);
        made << button;
    }
    kinds->addStretch();
    SpeedButton_News = made[0];
    SpeedButton_Text = made[1];
    SpeedButton_Image = made[2];
    SpeedButton_Voice = made[3];
    SpeedButton_Video = made[4];

    Label_NewsTitle = editorValue(page, u"Label_NewsTitle"_s);
    Label_NewsUrl = editorValue(page, u"Label_NewsUrl"_s);
    // QLabel does not open links by itself unless told to, so the click arrives here and is passed
    // to the system's browser.
    connect(Label_NewsUrl, &QLabel::linkActivated, this,
            [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); });
    Memo_Text = new QPlainTextEdit(page);
    Memo_Text->setObjectName(u"Memo_Text"_s);
    Image1 = new QLabel(page);
    Image1->setObjectName(u"Image1"_s);
    Image1->setFixedSize(editorPictureWidth, editorPictureHeight);
    Image1->setFrameShape(QFrame::StyledPanel);
    Image1->setAlignment(Qt::AlignCenter);
    Label_VoiceTitle = editorValue(page, u"Label_VoiceTitle"_s);
    Label_VideoTitle = editorValue(page, u"Label_VideoTitle"_s);

    auto *newsPick = editorButton(page, u"Button_SelectNews"_s, u"从素材库选择"_s);
    auto *imagePick = editorButton(page, u"Button_SelectImage"_s, u"从素材库选择"_s);
    auto *voicePick = editorButton(page, u"Button_SelectVoice"_s, u"从素材库选择"_s);
    auto *videoPick = editorButton(page, u"Button_SelectVideo"_s, u"从素材库选择"_s);
    connect(newsPick, &QPushButton::clicked, this, [this] { SelectNewsClick(); });
    connect(imagePick, &QPushButton::clicked, this, [this] { SelectImageClick(); });
    // Voice and video share one picker and one method; the flag selects which of the two is
    // picked.
    connect(voicePick, &QPushButton::clicked, this, [this] { SelectVoiceClick(false); });
    connect(videoPick, &QPushButton::clicked, this, [this] { SelectVoiceClick(true); });

    PageControl2 = new QStackedWidget(page);
    PageControl2->setObjectName(u"PageControl2"_s);
    // The sub-pages must be added in the order of the kind buttons: news, text, image, voice,
    // video.
    PageControl2->addWidget(
        editorMaterialPage(page, {{u"素材标题："_s, Label_NewsTitle}, {u"素材地址："_s, Label_NewsUrl}}, newsPick));
    auto *textPage = new QWidget(page);
    (new QVBoxLayout(textPage))->addWidget(Memo_Text);
    PageControl2->addWidget(textPage);
    auto *imagePage = new QWidget(page);
    auto *imageLayout = new QVBoxLayout(imagePage);
    imageLayout->addWidget(Image1);
    imageLayout->addWidget(imagePick, 0, Qt::AlignLeft);
    imageLayout->addStretch();
    PageControl2->addWidget(imagePage);
    PageControl2->addWidget(editorMaterialPage(page, {{u"语音标题："_s, Label_VoiceTitle}}, voicePick));
    PageControl2->addWidget(editorMaterialPage(page, {{u"视频标题："_s, Label_VideoTitle}}, videoPick));
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int id) { showKind(MessageKind(id)); });

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(kinds);
    layout->addWidget(PageControl2, 1);
    return page;
}

// Builds the page for opening a web address. The address can be typed or taken from a news
// material; Label_Source only tells where a picked one came from and is not read on saving.
QWidget *TForm_MenuEdit::webPage()
{
    auto *page = new QWidget(this);
    Label_Source = editorValue(page, u"Label_Source"_s);
    Edit_Url = editorField(page, u"Edit_Url"_s);
    auto *pick = editorButton(page, u"Button_SelectPageNews"_s, u"从图文素材中选取"_s);
    connect(pick, &QPushButton::clicked, this, [this] { SelectPageNewsClick(); });
    auto *rows = new kit::FormRows;
    rows->add(u"页面地址："_s, Edit_Url);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(u"订阅者点击该子菜单会跳到以下链接"_s, page));
    layout->addWidget(Label_Source);
    layout->addLayout(rows);
    layout->addWidget(pick, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

QWidget *TForm_MenuEdit::miniProgramPage()
{
    auto *page = new QWidget(this);
    Edit_miniprogram_appid = editorField(page, u"Edit_miniprogram_appid"_s);
    Edit_miniprogram_pagepath = editorField(page, u"Edit_miniprogram_pagepath"_s);
    Edit_miniprogram_url = editorField(page, u"Edit_miniprogram_url"_s);
    auto *rows = new kit::FormRows;
    rows->add(u"小程序appid："_s, Edit_miniprogram_appid);
    rows->add(u"小程序的页面路径："_s, Edit_miniprogram_pagepath);
    rows->add(u"备用网页："_s, Edit_miniprogram_url);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(editorNote(page, u"旧版微信客户端无法支持小程序，用户点击菜单时将会打开备用网页。"_s));
    layout->addLayout(rows);
    layout->addStretch();
    return page;
}

QWidget *TForm_MenuEdit::eventPage()
{
    auto *page = new QWidget(this);
    ComboBox_zdy = new QComboBox(page);
    ComboBox_zdy->setObjectName(u"ComboBox_zdy"_s);
    for (const messaging::PushEvent &event : messaging::pushEvents()) {
        // The caption is what the user sees, the key is the item data. showEntry finds the entry
        // by that key and enteredEntry reads it back, so captions can change without affecting
        // stored items.
        ComboBox_zdy->addItem(event.caption, event.key);
    }
    auto *rows = new kit::FormRows;
    rows->add(u"推送事件："_s, ComboBox_zdy);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(editorNote(page, u"软件推送事件是软件中固定的事件，用户点击该事件后会出现相应的内容，"_s));
    layout->addWidget(editorNote(page, u"如查询余额事件，用户点击查询余额会返回用户的当前余额。"_s));
    layout->addLayout(rows);
    layout->addStretch();
    return page;
}

// Call before running the dialog. With tag 0 the form is blank, but CustomMenu still takes the
// caller's record, so a ButtonType of 2 set by AddSecondLevelClick is in the base that
// Button_SaveClick starts from.
void TForm_MenuEdit::setItem(int tag, const U_Record::TCustomMenu &item)
{
    Tag = tag;
    CustomMenu = item;
    if (tag == 0) {
        m_entry = messaging::MenuItemEntry();
        showEntry();
        return;
    }
    QString customText;
    // The text of such an item is not taken from the record but read from the database. If there
    // is no row, the text field starts empty.
    if (item.mType == u"click"_s && item.Key == u"Custom"_s) {
        if (const std::unique_ptr<ClientDataSet> row = query::firstRow(messaging::customTextSql())) {
            customText = row->fieldAt(0).asString();
        }
    }
    m_entry = messaging::entryOfItem(item, customText);
    showEntry();
}

void TForm_MenuEdit::showContent(MenuContent content)
{
    // After a click the button is already checked; the line matters when showEntry calls this. The
    // value has to be one of the four ids, since button() returns null for an unknown one.
    m_contents->button(int(content))->setChecked(true);
    PageControl1->setCurrentIndex(int(content));
}

// Counterpart of showContent for the five message kinds, with the same need for a valid id.
void TForm_MenuEdit::showKind(MessageKind kind)
{
    m_kinds->button(int(kind))->setChecked(true);
    PageControl2->setCurrentIndex(int(kind));
}

// Fills all pages, the hidden ones included, so switching the content or kind shows the values of
// this item and no leftovers from an earlier one.
void TForm_MenuEdit::showEntry()
{
    Edit_Name->setText(m_entry.name);
    showContent(m_entry.content);
    showKind(m_entry.kind);
    Label_NewsTitle->setText(m_entry.news.title);
    Label_NewsUrl->setText(editorLink(m_entry.news.url));
    Memo_Text->setPlainText(m_entry.text);
    showPicture();
    Label_VoiceTitle->setText(m_entry.voice.title);
    Label_VideoTitle->setText(m_entry.video.title);
    // The origin of the address is not part of m_entry, so it is known only right after picking.
    Label_Source->clear();
    Edit_Url->setText(m_entry.pageUrl);
    Edit_miniprogram_appid->setText(m_entry.appId);
    Edit_miniprogram_pagepath->setText(m_entry.pagePath);
    Edit_miniprogram_url->setText(m_entry.fallbackUrl);
    const int event = ComboBox_zdy->findData(m_entry.eventKey);
    // findData gives -1 for a key that is not in the list, and that index would leave the box
    // blank; the first event is shown instead.
    ComboBox_zdy->setCurrentIndex(event < 0 ? 0 : event);
}

// Shows the picked image, or its address as text when no picture could be fetched, so the user
// still sees which image is set.
void TForm_MenuEdit::showPicture()
{
    const QPixmap picture = messaging::fetchPicture(QUrl(m_entry.image.url), editorPictureTimeoutMs);
    if (picture.isNull()) {
        Image1->setPixmap(QPixmap());
        Image1->setText(m_entry.image.url);
        return;
    }
    // Fits the picture into the fixed 320 by 180 box without distorting it: 1280 by 720 becomes
    // 320 by 180, and 640 by 640 becomes 180 by 180.
    Image1->setPixmap(picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

messaging::MenuItemEntry TForm_MenuEdit::enteredEntry() const
{
    // Starts from m_entry because picked materials and pageMediaId have no input control to read
    // them from; the lines below replace only what can be typed or chosen here.
    messaging::MenuItemEntry entry = m_entry;
    entry.name = Edit_Name->text();
    entry.content = MenuContent(m_contents->checkedId());
    entry.kind = MessageKind(m_kinds->checkedId());
    entry.text = Memo_Text->toPlainText();
    entry.pageUrl = Edit_Url->text();
    entry.appId = Edit_miniprogram_appid->text();
    entry.pagePath = Edit_miniprogram_pagepath->text();
    entry.fallbackUrl = Edit_miniprogram_url->text();
    entry.eventKey = ComboBox_zdy->currentData().toString();
    return entry;
}

// Works in three steps: applyEntry checks the input and fills a copy, the reply text is stored if
// the item is a text message, and only then is the result taken over. A stop at either of the
// first two steps keeps the dialog open with CustomMenu unchanged. The menu itself is published
// later by SaveMenuClick.
void TForm_MenuEdit::Button_SaveClick()
{
    const messaging::MenuItemEntry entry = enteredEntry();
    // The copy keeps the caller's values for whatever applyEntry does not set, and shields
    // CustomMenu from an entry that is refused.
    U_Record::TCustomMenu item = CustomMenu;
    if (const std::optional<messaging::EntryRefusal> refusal = messaging::applyEntry(entry, item)) {
        core::dialogs().inform(refusal->text);
        // Puts the cursor into the field the message is about; None leaves the focus where it was.
        switch (refusal->focus) {
        case messaging::EntryField::Name:
            Edit_Name->setFocus();
            break;
        case messaging::EntryField::Text:
            Memo_Text->setFocus();
            break;
        case messaging::EntryField::PageUrl:
            Edit_Url->setFocus();
            break;
        case messaging::EntryField::AppId:
            Edit_miniprogram_appid->setFocus();
            break;
        case messaging::EntryField::PagePath:
            Edit_miniprogram_pagepath->setFocus();
            break;
        case messaging::EntryField::FallbackUrl:
            Edit_miniprogram_url->setFocus();
            break;
        case messaging::EntryField::None:
            break;
        }
        return;
    }
    // Every text item of the menu answers with this one reply.
    if (entry.content == MenuContent::Message && entry.kind == MessageKind::Text &&
        !U_Public::Exec_SQL(messaging::saveCustomTextSql(entry.text.trimmed()))) {
        // The reply could not be stored, so the item is not accepted and the user can try again.
        return;
    }
    // Must be set before accept, because editItem returns this member once the dialog has ended.
    CustomMenu = item;
    m_entry = entry;
    core::dialogs().inform(u"保存完成！"_s);
    accept();
}

// Keeps the chosen article in m_entry and refreshes just its two labels; a full showEntry would
// overwrite typed values that are not in m_entry yet. Cancelling the picker keeps the earlier
// choice.
void TForm_MenuEdit::SelectNewsClick()
{
    TForm_SelectMaterial_News picker(this);
    if (core::dialogs().exec(picker) != QDialog::Accepted) {
        return;
    }
    m_entry.news = picker.chosen();
    Label_NewsTitle->setText(m_entry.news.title);
    Label_NewsUrl->setText(editorLink(m_entry.news.url));
}

void TForm_MenuEdit::SelectImageClick()
{
    TForm_SelectMaterial_Image picker(this);
    if (core::dialogs().exec(picker) != QDialog::Accepted) {
        return;
    }
    // Stored first, because showPicture reads the address from m_entry.
    m_entry.image = picker.chosen();
    showPicture();
}

// Picks a voice or, with video set, a video. Each goes into its own member, so choosing one does
// not discard the other and the user can switch between the kinds before saving.
void TForm_MenuEdit::SelectVoiceClick(bool video)
{
    TForm_SelectMaterial_Voice picker(this);
    if (video) {
        // Switches the shared picker to videos, so it has to be set before the picker is run.
        picker.Tag = 1;
        picker.setWindowTitle(u"选择素材(视频)"_s);
    }
    if (core::dialogs().exec(picker) != QDialog::Accepted) {
        return;
    }
    if (video) {
        m_entry.video = picker.chosen();
        Label_VideoTitle->setText(m_entry.video.title);
    } else {
        m_entry.voice = picker.chosen();
        Label_VoiceTitle->setText(m_entry.voice.title);
    }
}

// Uses the same picker as SelectNewsClick but fills the web page, leaving m_entry.news and thus
// the message page alone.
void TForm_MenuEdit::SelectPageNewsClick()
{
    TForm_SelectMaterial_News picker(this);
    if (core::dialogs().exec(picker) != QDialog::Accepted) {
        return;
    }
    const messaging::ChosenMaterial news = picker.chosen();
    Label_Source->setText(u"来自已发送 -《"_s + news.title + u"》"_s);
    // Goes into the edit and not into m_entry, since enteredEntry takes the address from there and
    // the user may still change it.
    Edit_Url->setText(news.url);
    // No control shows the media id, so it is kept in m_entry and reaches the saved entry through
    // the copy made in enteredEntry.
    m_entry.pageMediaId = news.mediaId;
}
