// "编辑公众号菜单": one item of the official account's custom menu. The opener sets the item with
// setItem(); after the OK result it takes CustomMenu. An item sends a message (news, text, picture,
// voice or video), opens a web page or a mini program, or raises one of the fixed push events.
#pragma once

#include "messaging/U_Record_wechat.h"
#include "messaging/menu_item_entry.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class TForm_MenuEdit : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_MenuEdit(QWidget *parent = nullptr);

    // Tag 0 a new item (CustomMenu.ButtonType 1 or 2), 1 an existing one; shows it.
    void setItem(int tag, const U_Record::TCustomMenu &item);

    int Tag = 0;
    U_Record::TCustomMenu CustomMenu;

    QLineEdit *Edit_Name = nullptr;
    QRadioButton *RadioButton_Message = nullptr;     // "发送消息"
    QRadioButton *RadioButton_Url = nullptr;         // "跳转网页"
    QRadioButton *RadioButton_MiniProgram = nullptr; // "跳转小程序"
    QRadioButton *RadioButton_Event = nullptr;       // "软件推送事件"
    QStackedWidget *PageControl1 = nullptr;          // one page for each content
    QPushButton *SpeedButton_News = nullptr;         // "图文消息"
    QPushButton *SpeedButton_Text = nullptr;         // "文字"
    QPushButton *SpeedButton_Image = nullptr;        // "图片"
    QPushButton *SpeedButton_Voice = nullptr;        // "语音"
    QPushButton *SpeedButton_Video = nullptr;        // "视频"
    QStackedWidget *PageControl2 = nullptr;          // one sub-page for each kind of message
    QLabel *Label_NewsTitle = nullptr;
    QLabel *Label_NewsUrl = nullptr; // a link that opens in the browser
    QPlainTextEdit *Memo_Text = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label_VoiceTitle = nullptr;
    QLabel *Label_VideoTitle = nullptr;
    QLabel *Label_Source = nullptr; // "来自已发送 -《…》" once a news address was taken
    QLineEdit *Edit_Url = nullptr;
    QLineEdit *Edit_miniprogram_appid = nullptr;
    QLineEdit *Edit_miniprogram_pagepath = nullptr;
    QLineEdit *Edit_miniprogram_url = nullptr;
    QComboBox *ComboBox_zdy = nullptr;
    QPushButton *Button_Save = nullptr; // "保存"
    QPushButton *Button_Exit = nullptr; // "退出(Esc)"

    void Button_SaveClick();
    void SelectNewsClick();
    void SelectImageClick();
    void SelectVoiceClick(bool video);
    void SelectPageNewsClick();

private:
    QWidget *messagePage();
    QWidget *webPage();
    QWidget *miniProgramPage();
    QWidget *eventPage();
    void showContent(messaging::MenuContent content);
    void showKind(messaging::MessageKind kind);
    void showEntry();
    messaging::MenuItemEntry enteredEntry() const;
    void showPicture();

    messaging::MenuItemEntry m_entry; // the chosen materials; the typed texts are read at saving
    QButtonGroup *m_contents = nullptr;
    QButtonGroup *m_kinds = nullptr;
};
