/*
 * Builds the official account's settings window from five groups and moves values between its
 * controls, the database and the server. The constructor ends in FormShow, which loads the
 * settings, the follower counts, the templates and the menu tree in that order. The account group
 * and the other settings are saved by separate buttons, and both paths end in finishSave, which
 * offers to start the service. The app secret goes by server calls of its own: the window learns
 * only whether one is stored, and m_secretStored keeps that answer.
 */
#include "messaging/TF_WxGzh.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "grids/U_Public_grid.h"
#include "kit/form_rows.h"
#include "messaging/TF_SelectWeChatUser.h"
#include "messaging/official_account_settings.h"
#include "messaging/settings_controls.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace controls = messaging::controls;

TF_WxGzh::TF_WxGzh(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_WxGzh"_s);
    setWindowTitle(u"微信公众号设置"_s);
    auto *left = new QVBoxLayout;
    left->addWidget(accountGroup());
    left->addWidget(followerGroup());
    left->addStretch();
    auto *middle = new QVBoxLayout;
    middle->addWidget(otherGroup());
    middle->addWidget(menuGroup(), 1);
    auto *layout = new QHBoxLayout(this);
    // The columns share the width about 4 : 5 : 5 where their minimum sizes allow it, so of 1320
    // pixels the left one gets roughly 377 and the others 471 each.
    layout->addLayout(left, 4);
    layout->addLayout(middle, 5);
    layout->addWidget(templateGroup(), 5);
    constexpr int width = 1320;
    constexpr int height = 720;
    resize(width, height);
    U_Public::SetDBGrid(this);
    // Has to stay after the group functions, because it fills the controls that they create.
    FormShow();
}

QGroupBox *TF_WxGzh::accountGroup()
{
    auto *group = new QGroupBox(u"公众号账号设置"_s, this);
    group->setObjectName(u"GroupBox_Account"_s);
    CheckBox_Zt = new QCheckBox(u"启用微信公众号功能"_s, group);
    CheckBox_Zt->setObjectName(u"CheckBox_Zt"_s);
    AdvEdit_AppID = controls::field(group, u"AdvEdit_AppID"_s);
    AdvEdit_AppSecret = controls::field(group, u"AdvEdit_AppSecret"_s);
    AdvEdit_AppSecret->setEchoMode(QLineEdit::Password);
    AdvEdit_AppSecret->setStyleSheet(u"lineedit-password-character: 42;"_s); // "*"
    AdvEdit_CompanyName = controls::field(group, u"AdvEdit_CompanyName"_s);
    AdvEdit_Tel = controls::field(group, u"AdvEdit_Tel"_s);
    AdvEdit_Bz = controls::field(group, u"AdvEdit_Bz"_s);
    Button_SaveAccount =
        controls::button(group, u"Button_SaveAccount"_s, u"保存"_s, [this] { Button_SaveAccountClick(); });
    auto *rows = new kit::FormRows;
    rows->add(u"AppID："_s, AdvEdit_AppID);
    rows->add(u"AppSecret："_s, AdvEdit_AppSecret);
    rows->add(u"公司简称："_s, AdvEdit_CompanyName);
    rows->add(u"联系电话："_s, AdvEdit_Tel);
    rows->add(u"备注信息："_s, AdvEdit_Bz);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(
        controls::note(group, {u"启用公众号功能，服务端必须开放80端口。该备注信息会显示在推送信息的结尾处。"_s}));
    layout->addWidget(CheckBox_Zt);
    layout->addLayout(rows);
    layout->addLayout(controls::buttonRow({Button_SaveAccount}));
    return group;
}

QGroupBox *TF_WxGzh::followerGroup()
{
    auto *group = new QGroupBox(u"关注公众号用户信息"_s, this);
    group->setObjectName(u"GroupBox_Followers"_s);
    // The labels start at zero people and keep that until a count is read, which FormShow does
    // only when the functions are switched on.
    auto count = [group](const QString &name) {
        auto *label = new QLabel(u"0人"_s, group);
        label->setObjectName(name);
        return label;
    };
    Label_Rs1 = count(u"Label_Rs1"_s);
    Label_Rs2 = count(u"Label_Rs2"_s);
    Label_Rs3 = count(u"Label_Rs3"_s);
    Button_RefreshCount =
        controls::button(group, u"Button_RefreshCount"_s, u"刷新人数"_s, [this] { Button_RefreshCountClick(); });
    Button_ShowFollowers =
        controls::button(group, u"Button_ShowFollowers"_s, u"显示明细"_s, [this] { Button_ShowFollowersClick(); });
    auto *rows = new kit::FormRows;
    rows->add(u"关注人数："_s, Label_Rs1);
    rows->add(u"已绑定会员人数："_s, Label_Rs2);
    rows->add(u"未绑定会员人数："_s, Label_Rs3);
    auto *layout = new QVBoxLayout(group);
    layout->addLayout(rows);
    layout->addLayout(controls::buttonRow({Button_RefreshCount, Button_ShowFollowers}));
    return group;
}

QGroupBox *TF_WxGzh::otherGroup()
{
    auto *group = new QGroupBox(u"公众号其它设置"_s, this);
    group->setObjectName(u"GroupBox_Other"_s);
    AdvEdit_Message = controls::field(group, u"AdvEdit_Message"_s);
    AdvEdit_URL = controls::field(group, u"AdvEdit_URL"_s);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(new QLabel(u"会员关注公众号时，系统自动推送给用户信息："_s, group));
    layout->addWidget(AdvEdit_Message);
    // Takes the member pointers by reference because the widgets are created in here. Each call
    // appends its row to the layout at once, so the order of the calls is the order on the screen.
    auto reminder = [&](QCheckBox *&box, QLineEdit *&days, const QString &boxName, const QString &daysName,
                        const QString &caption, const QString &ahead) {
        box = new QCheckBox(caption, group);
        box->setObjectName(boxName);
        days = controls::dayField(group, daysName);
        auto *row = new QHBoxLayout;
        row->addWidget(box);
        row->addStretch();
        row->addWidget(new QLabel(ahead, group));
        row->addWidget(days);
        row->addWidget(new QLabel(u"天提醒"_s, group));
        layout->addLayout(row);
    };
    reminder(CheckBox_Bytx, AdvEdit_Bytx, u"CheckBox_Bytx"_s, u"AdvEdit_Bytx"_s, u"车辆保养到期自动推送消息"_s,
             u"车辆保养提前 "_s);
    reminder(CheckBox_Bxtx, AdvEdit_Bxtx, u"CheckBox_Bxtx"_s, u"AdvEdit_Bxtx"_s, u"车辆保险到期自动推送消息"_s,
             u"保险到期提前 "_s);
    reminder(CheckBox_Nstx, AdvEdit_Nstx, u"CheckBox_Nstx"_s, u"AdvEdit_Nstx"_s, u"车辆年审到期自动推送消息"_s,
             u"年审到期提前 "_s);
    auto *urlCaption = new QLabel(u"推送消费信息时打开消费明细URL网址(该网址公众号中会员预约网址一样)"_s, group);
    urlCaption->setWordWrap(true);
    layout->addWidget(urlCaption);
    layout->addWidget(AdvEdit_URL);
    Button_SaveOther = controls::button(group, u"Button_SaveOther"_s, u"保存"_s, [this] { Button_SaveOtherClick(); });
    Button_Hyyy = controls::button(group, u"Button_Hyyy"_s, u"公众号预约设置"_s, [this] { Button_HyyyClick(); });
    layout->addLayout(controls::buttonRow({Button_SaveOther, Button_Hyyy}));
    return group;
}

void TF_WxGzh::FormShow()
{
    // Comes first because the next step reads the switch that it sets.
    loadSettings();
    if (CheckBox_Zt->isChecked()) {
        Button_RefreshCountClick();
    }
    // The dataset's present packet goes into the call, and the same variable is read afterwards
    // for the answer.
    VariantValue templates = Cds_Template.packet();
    const bool loaded = core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return server.Load_Template(U_Public::Client_Database, U_Public::Result_Str, templates);
    });
    if (!loaded) {
        // A failed call also skips the menu tree; the settings and counts loaded above stay on
        // show.
        return;
    }
    // If the answer holds something other than a packet, Cds_Template is left as it is and the
    // menu tree is still loaded. The rows can be moved out because templates is not used again.
    if (auto *rows = std::get_if<DataPacket>(&templates)) {
        Cds_Template.loadPacket(std::move(*rows));
    }
    loadMenuTree();
}

// Every field is shown whatever the switch, so that a save made while the functions are off keeps
// what was entered before.
void TF_WxGzh::loadSettings()
{
    // Without a settings row the controls keep the state they already have.
    if (const std::unique_ptr<ClientDataSet> row = query::firstRow(messaging::settingsSql())) {
        CheckBox_Zt->setChecked(rows::flag(*row, u"WeChat_Zt"));
        AdvEdit_AppID->setText(rows::text(*row, u"WeChat_AppID"));
        AdvEdit_CompanyName->setText(rows::text(*row, u"WeChat_CompanyName"));
        AdvEdit_Tel->setText(rows::text(*row, u"WeChat_Tel"));
        AdvEdit_Bz->setText(rows::text(*row, u"WeChat_Bz"));
        AdvEdit_Message->setText(rows::text(*row, u"WeChat_Message"));
        CheckBox_Bytx->setChecked(rows::flag(*row, u"WeChat_Bytx"));
        AdvEdit_Bytx->setText(QString::number(rows::integer(*row, u"WeChat_Bytxts")));
        CheckBox_Bxtx->setChecked(rows::flag(*row, u"WeChat_Bxtx"));
        AdvEdit_Bxtx->setText(QString::number(rows::integer(*row, u"WeChat_Bxtxts")));
        CheckBox_Nstx->setChecked(rows::flag(*row, u"WeChat_Nstx"));
        AdvEdit_Nstx->setText(QString::number(rows::integer(*row, u"WeChat_Nstxts")));
        AdvEdit_URL->setText(rows::text(*row, u"WeChat_Url"));
    }
    // The answer is taken over only when the call succeeded. After a failure m_secretStored keeps
    // its earlier value, and the hint is still drawn from it.
    bool isSet = false;
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Get_WeChatSecretSet(U_Public::Client_Database, U_Public::Result_Str, isSet);
        })) {
        m_secretStored = isSet;
    }
    showSecretState();
}

void TF_WxGzh::showSecretState()
{
    // Clearing keeps a secret that was just saved from staying in the window. An empty field then
    // means "no change" at the next save, and the placeholder says whether a secret is stored.
    AdvEdit_AppSecret->clear();
    AdvEdit_AppSecret->setPlaceholderText(m_secretStored ? u"已设置（留空则保持不变）"_s : u"未设置"_s);
}

void TF_WxGzh::Button_SaveAccountClick()
{
    const bool on = CheckBox_Zt->isChecked();
    const QString typedSecret = AdvEdit_AppSecret->text().trimmed();
    // The check gets both the typed secret and m_secretStored, since an empty field alone does not
    // tell whether the account has a secret.
    if (const std::optional<messaging::AccountRefusal> refusal =
            messaging::accountRefusal(on, AdvEdit_AppID->text(), typedSecret, m_secretStored)) {
        core::dialogs().inform(refusal->text);
        (refusal->focus == messaging::AccountField::AppId ? AdvEdit_AppID : AdvEdit_AppSecret)->setFocus();
        return;
    }
    // The secret is sent only when something was typed, and before the other account fields. If
    // that call fails, the save stops here and those fields are not written.
    if (!typedSecret.isEmpty()) {
        if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
                return server.Save_WeChatSecret(U_Public::Client_Database, U_Public::Result_Str, typedSecret);
            })) {
            return;
        }
        // Lets the next save with an empty field count the secret as present without asking the
        // server again.
        m_secretStored = true;
        showSecretState();
    }
    const messaging::AccountSettings account{on, AdvEdit_AppID->text(), AdvEdit_CompanyName->text(),
                                             AdvEdit_Tel->text(), AdvEdit_Bz->text()};
    // The statement carries no secret, only the switch and the four plain fields. When it fails,
    // the success message and the offer to start the service are both skipped.
    if (!U_Public::Exec_SQL(messaging::saveAccountSql(account))) {
        return;
    }
    finishSave();
}

void TF_WxGzh::Button_SaveOtherClick()
{
    // The values are matched by position: message, maintenance, insurance, annual inspection,
    // address. The three middle pairs have the same form, a switch and its days, so a swapped
    // order would still compile and store a reminder under the wrong name.
    const messaging::OtherSettings other{AdvEdit_Message->text(),
                                         {CheckBox_Bytx->isChecked(), controls::days(AdvEdit_Bytx)},
                                         {CheckBox_Bxtx->isChecked(), controls::days(AdvEdit_Bxtx)},
                                         {CheckBox_Nstx->isChecked(), controls::days(AdvEdit_Nstx)},
                                         AdvEdit_URL->text()};
    if (!U_Public::Exec_SQL(messaging::saveOtherSql(other))) {
        return;
    }
    finishSave();
}

// Called only after a successful save. With the switch off it just confirms the save; with it on,
// the confirmation is part of the question.
void TF_WxGzh::finishSave()
{
    if (!CheckBox_Zt->isChecked()) {
        core::dialogs().inform(u"保存成功！"_s);
        return;
    }
    // Answering no leaves the settings saved and only skips starting the service.
    if (!core::dialogs().ask(u"保存成功，是否启用微信服务?"_s, u"系统提示"_s)) {
        return;
    }
    // A failed start gives no success message and takes nothing back of what was saved.
    if (core::callServer(core::prefix::standard, [](TServerMethods1Client &server) {
            return server.Wx_Initialization(U_Public::Client_Database, U_Public::Result_Str);
        })) {
        core::dialogs().inform(u"微信服务启动成功！"_s);
    }
}

void TF_WxGzh::Button_RefreshCountClick()
{
    const std::unique_ptr<ClientDataSet> row = query::firstRow(messaging::followerCountsSql());
    // Without a row the labels keep the numbers shown before.
    if (!row) {
        return;
    }
    // Labels and result columns are paired by position, so the query must return followers, bound
    // members and unbound members in this order. A row of 120, 80, 40 shows as "120人", "80人" and
    // "40人".
    QLabel *labels[] = {Label_Rs1, Label_Rs2, Label_Rs3};
    for (int i = 0; i < 3; ++i) {
        labels[i]->setText(u"%1人"_s.arg(row->fieldAt(i).asInteger()));
    }
}

void TF_WxGzh::Button_ShowFollowersClick()
{
    // The window has already run its first search when its constructor returns, so only the title
    // and the select button need changing here.
    TF_SelectWeChatUser followers(this);
    followers.setWindowTitle(u"显示关注用户"_s);
    followers.BitBtn2->setEnabled(false);
    // The result is ignored on purpose of the plain list: Enter or a double click can still end
    // the window with OK, and no follower is taken from it.
    core::dialogs().exec(followers);
}

void TF_WxGzh::Button_HyyyClick()
{
    screens::openModal(u"TF_Hyyy"_s);
}
