#include "messaging/TF_WxGzh.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "messaging/TF_SelectWeChatUser.h"
#include "messaging/TForm_MenuEdit.h"
#include "messaging/official_account_settings.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using U_Record::TCustomMenu;

namespace {

constexpr int treeRootRole = Qt::UserRole;
constexpr int treeChildRole = Qt::UserRole + 1;
constexpr int settingsMaxDays = 3650;

QLineEdit *settingsField(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QLineEdit *settingsDayField(QWidget *parent, const QString &name)
{
    QLineEdit *edit = settingsField(parent, name);
    edit->setValidator(new QIntValidator(0, settingsMaxDays, edit));
    edit->setText(u"0"_s);
    constexpr int width = 50;
    edit->setFixedWidth(width);
    return edit;
}

QPushButton *settingsButton(QWidget *parent, const QString &name, const QString &caption, std::function<void()> run)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, parent, std::move(run));
    return b;
}

QLabel *settingsNote(QWidget *parent, const QStringList &lines)
{
    auto *label = new QLabel(lines.join(u'\n'), parent);
    label->setStyleSheet(u"color: #0050a0;"_s);
    label->setWordWrap(true);
    return label;
}

QHBoxLayout *settingsButtonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *b : buttons) {
        row->addWidget(b);
    }
    row->addStretch();
    return row;
}

int settingsDays(const QLineEdit *field)
{
    return field->text().trimmed().toInt();
}

} // namespace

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
    layout->addLayout(left, 4);
    layout->addLayout(middle, 5);
    layout->addWidget(templateGroup(), 5);
    constexpr int width = 1320;
    constexpr int height = 720;
    resize(width, height);
    U_Public::SetDBGrid(this);
    FormShow();
}

QGroupBox *TF_WxGzh::accountGroup()
{
    auto *group = new QGroupBox(u"公众号账号设置"_s, this);
    group->setObjectName(u"GroupBox_Account"_s);
    CheckBox_Zt = new QCheckBox(u"启用微信公众号功能"_s, group);
    CheckBox_Zt->setObjectName(u"CheckBox_Zt"_s);
    AdvEdit_AppID = settingsField(group, u"AdvEdit_AppID"_s);
    AdvEdit_AppSecret = settingsField(group, u"AdvEdit_AppSecret"_s);
    AdvEdit_AppSecret->setEchoMode(QLineEdit::Password);
    AdvEdit_CompanyName = settingsField(group, u"AdvEdit_CompanyName"_s);
    AdvEdit_Tel = settingsField(group, u"AdvEdit_Tel"_s);
    AdvEdit_Bz = settingsField(group, u"AdvEdit_Bz"_s);
    Button_SaveAccount =
        settingsButton(group, u"Button_SaveAccount"_s, u"保存"_s, [this] { Button_SaveAccountClick(); });
    auto *rows = new kit::FormRows;
    rows->add(u"AppID："_s, AdvEdit_AppID);
    rows->add(u"AppSecret："_s, AdvEdit_AppSecret);
    rows->add(u"公司简称："_s, AdvEdit_CompanyName);
    rows->add(u"联系电话："_s, AdvEdit_Tel);
    rows->add(u"备注信息："_s, AdvEdit_Bz);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(
        settingsNote(group, {u"启用公众号功能，服务端必须开放80端口。该备注信息会显示在推送信息的结尾处。"_s}));
    layout->addWidget(CheckBox_Zt);
    layout->addLayout(rows);
    layout->addLayout(settingsButtonRow({Button_SaveAccount}));
    return group;
}

QGroupBox *TF_WxGzh::followerGroup()
{
    auto *group = new QGroupBox(u"关注公众号用户信息"_s, this);
    group->setObjectName(u"GroupBox_Followers"_s);
    auto count = [group](const QString &name) {
        auto *label = new QLabel(u"0人"_s, group);
        label->setObjectName(name);
        return label;
    };
    Label_Rs1 = count(u"Label_Rs1"_s);
    Label_Rs2 = count(u"Label_Rs2"_s);
    Label_Rs3 = count(u"Label_Rs3"_s);
    Button_RefreshCount =
        settingsButton(group, u"Button_RefreshCount"_s, u"刷新人数"_s, [this] { Button_RefreshCountClick(); });
    Button_ShowFollowers =
        settingsButton(group, u"Button_ShowFollowers"_s, u"显示明细"_s, [this] { Button_ShowFollowersClick(); });
    auto *rows = new kit::FormRows;
    rows->add(u"关注人数："_s, Label_Rs1);
    rows->add(u"已绑定会员人数："_s, Label_Rs2);
    rows->add(u"未绑定会员人数："_s, Label_Rs3);
    auto *layout = new QVBoxLayout(group);
    layout->addLayout(rows);
    layout->addLayout(settingsButtonRow({Button_RefreshCount, Button_ShowFollowers}));
    return group;
}

QGroupBox *TF_WxGzh::otherGroup()
{
    auto *group = new QGroupBox(u"公众号其它设置"_s, this);
    group->setObjectName(u"GroupBox_Other"_s);
    AdvEdit_Message = settingsField(group, u"AdvEdit_Message"_s);
    AdvEdit_URL = settingsField(group, u"AdvEdit_URL"_s);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(new QLabel(u"会员关注公众号时，系统自动推送给用户信息："_s, group));
    layout->addWidget(AdvEdit_Message);
    auto reminder = [&](QCheckBox *&box, QLineEdit *&days, const QString &boxName, const QString &daysName,
                        const QString &caption, const QString &ahead) {
        box = new QCheckBox(caption, group);
        box->setObjectName(boxName);
        days = settingsDayField(group, daysName);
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
    Button_SaveOther = settingsButton(group, u"Button_SaveOther"_s, u"保存"_s, [this] { Button_SaveOtherClick(); });
    Button_Hyyy = settingsButton(group, u"Button_Hyyy"_s, u"公众号预约设置"_s, [this] { Button_HyyyClick(); });
    layout->addLayout(settingsButtonRow({Button_SaveOther, Button_Hyyy}));
    return group;
}

QGroupBox *TF_WxGzh::templateGroup()
{
    auto *group = new QGroupBox(u"模板消息设置"_s, this);
    group->setObjectName(u"GroupBox_Template"_s);
    Button_ImportTemplate =
        settingsButton(group, u"Button_ImportTemplate"_s, u"导入消息模板"_s, [this] { Button_ImportTemplateClick(); });
    Cds_Template.setObjectName(u"Cds_Template"_s);
    Cds_Template.createDataSet({{u"template_id"_s, FieldType::String, 50},
                                {u"title"_s, FieldType::String, 50},
                                {u"primary_industry"_s, FieldType::String, 50},
                                {u"deputy_industry"_s, FieldType::String, 50},
                                {u"example"_s, FieldType::Memo, 0},
                                {u"mr"_s, FieldType::Boolean, 0}});
    DBGridEh1 = kit::grid(group, u"DBGridEh1"_s, &Cds_Template,
                          {kit::textColumn(u"mr"_s, u"默认模板"_s, 60), kit::textColumn(u"title"_s, u"模板标题"_s, 140),
                           kit::textColumn(u"example"_s, u"模板示例"_s, 190)});
    DBGridEh1->setItemDelegateForColumn(0, new grids::TickCell(DBGridEh1));
    DBGridEh1->setFilterRowVisible(true);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"查看明细"_s, this, [this] { ShowDetailClick(); });
    PopupMenu1->addAction(u"删除模板"_s, this, [this] { DeleteTemplateClick(); });
    kit::popupMenuOn(DBGridEh1, PopupMenu1);

    Panel_Detail = new QFrame(group);
    Panel_Detail->setObjectName(u"Panel_Detail"_s);
    Panel_Detail->setFrameShape(QFrame::StyledPanel);
    Label_DetailTitle = new QLabel(Panel_Detail);
    Label_DetailTitle->setObjectName(u"Label_DetailTitle"_s);
    Memo_Example = new QPlainTextEdit(Panel_Detail);
    Memo_Example->setObjectName(u"Memo_Example"_s);
    Memo_Example->setReadOnly(true);
    auto *close = settingsButton(Panel_Detail, u"Button_CloseDetail"_s, u"关闭"_s, [this] { Panel_Detail->hide(); });
    auto *detail = new QVBoxLayout(Panel_Detail);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(u"模板标题："_s, Panel_Detail));
    titleRow->addWidget(Label_DetailTitle, 1);
    detail->addLayout(titleRow);
    detail->addWidget(Memo_Example);
    detail->addLayout(settingsButtonRow({close}));
    Panel_Detail->hide();

    auto *layout = new QVBoxLayout(group);
    layout->addWidget(
        settingsNote(group, {u"1、模板最多可以添加25个，非默认的模板可以在公众号后台添加。"_s,
                             u"2、点击导入默认模板按钮，系统会自动导入默认的模板消息。"_s,
                             u"3、默认的模板是软件中推送消息时使用的，不能删除；右击鼠标可以删除非默认的模板。"_s}));
    layout->addLayout(settingsButtonRow({Button_ImportTemplate}));
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(Panel_Detail);
    return group;
}

QGroupBox *TF_WxGzh::menuGroup()
{
    auto *group = new QGroupBox(u"自定义菜单"_s, this);
    group->setObjectName(u"GroupBox_Menu"_s);
    TreeView1 = new QTreeWidget(group);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { EditMenuClick(); });
    Button_AddFirstLevel =
        settingsButton(group, u"Button_AddFirstLevel"_s, u"创建一级菜单"_s, [this] { AddFirstLevelClick(); });
    Button_AddSecondLevel =
        settingsButton(group, u"Button_AddSecondLevel"_s, u"创建二级菜单"_s, [this] { AddSecondLevelClick(); });
    Button_DeleteMenu = settingsButton(group, u"Button_DeleteMenu"_s, u"删除菜单"_s, [this] { DeleteMenuClick(); });
    Button_SaveMenu = settingsButton(group, u"Button_SaveMenu"_s, u"保存菜单"_s, [this] { SaveMenuClick(); });
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(u"PopupMenu2"_s);
    PopupMenu2->addAction(u"创建一级菜单"_s, this, [this] { AddFirstLevelClick(); });
    PopupMenu2->addAction(u"创建二级菜单"_s, this, [this] { AddSecondLevelClick(); });
    PopupMenu2->addAction(u"修改菜单"_s, this, [this] { EditMenuClick(); });
    PopupMenu2->addAction(u"删除菜单"_s, this, [this] { DeleteMenuClick(); });
    PopupMenu2->addAction(u"保存菜单"_s, this, [this] { SaveMenuClick(); });
    kit::popupMenuOn(TreeView1, PopupMenu2);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(
        settingsNote(group, {u"1、自定义菜单最多包括3个一级菜单，每个一级菜单最多包含5个二级菜单。"_s,
                             u"2、一级菜单最多4个汉字，二级菜单最多7个汉字，多出来的部分将会以“...”代替。"_s,
                             u"3、在下列表格中双击可以修改菜单内容。"_s}));
    layout->addWidget(TreeView1, 1);
    layout->addLayout(
        settingsButtonRow({Button_AddFirstLevel, Button_AddSecondLevel, Button_DeleteMenu, Button_SaveMenu}));
    return group;
}

void TF_WxGzh::FormShow()
{
    loadSettings();
    if (CheckBox_Zt->isChecked()) {
        Button_RefreshCountClick();
    }
    VariantValue templates = Cds_Template.packet();
    const bool loaded = core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return server.Load_Template(U_Public::Client_Database, U_Public::Result_Str, templates);
    });
    if (!loaded) {
        return;
    }
    if (auto *rows = std::get_if<DataPacket>(&templates)) {
        Cds_Template.loadPacket(std::move(*rows));
    }
    loadMenuTree();
}

// Every field is shown whatever the switch, so that a save made while the functions are off keeps
// what was entered before.
void TF_WxGzh::loadSettings()
{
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
    AdvEdit_AppSecret->clear();
    AdvEdit_AppSecret->setPlaceholderText(m_secretStored ? u"已设置（留空则保持不变）"_s : u"未设置"_s);
}

void TF_WxGzh::loadMenuTree()
{
    const std::unique_ptr<ClientDataSet> rows = query::rows(u"SELECT * FROM WeChatMenu ORDER BY ID"_s);
    m_menu = rows ? messaging::menuTreeFromRows(rows->packet()) : messaging::MenuTree();
    showMenuTree();
}

void TF_WxGzh::showMenuTree()
{
    TreeView1->clear();
    for (int r = 0; r < m_menu.size(); ++r) {
        auto *root = new QTreeWidgetItem(TreeView1, {m_menu[r].item.Name});
        root->setData(0, treeRootRole, r);
        root->setData(0, treeChildRole, -1);
        for (int c = 0; c < m_menu[r].children.size(); ++c) {
            auto *child = new QTreeWidgetItem(root, {m_menu[r].children[c].Name});
            child->setData(0, treeRootRole, r);
            child->setData(0, treeChildRole, c);
            child->setIcon(0, style()->standardIcon(QStyle::SP_ArrowRight));
        }
    }
    TreeView1->expandAll();
}

void TF_WxGzh::selectMenuItem(int root, int child)
{
    QTreeWidgetItem *item = TreeView1->topLevelItem(root);
    if (item && child >= 0) {
        item = item->child(child);
    }
    TreeView1->setCurrentItem(item);
}

std::optional<std::pair<int, int>> TF_WxGzh::selectedItem() const
{
    const QTreeWidgetItem *item = TreeView1->currentItem();
    if (!item || !item->isSelected()) {
        return std::nullopt;
    }
    return std::pair{item->data(0, treeRootRole).toInt(), item->data(0, treeChildRole).toInt()};
}

std::optional<TCustomMenu> TF_WxGzh::editItem(int tag, const TCustomMenu &item)
{
    TForm_MenuEdit editor(this);
    editor.setItem(tag, item);
    if (core::dialogs().exec(editor) != QDialog::Accepted) {
        return std::nullopt;
    }
    return editor.CustomMenu;
}

void TF_WxGzh::Button_SaveAccountClick()
{
    const bool on = CheckBox_Zt->isChecked();
    const QString typedSecret = AdvEdit_AppSecret->text().trimmed();
    if (const std::optional<messaging::AccountRefusal> refusal =
            messaging::accountRefusal(on, AdvEdit_AppID->text(), typedSecret, m_secretStored)) {
        core::dialogs().inform(refusal->text);
        (refusal->focus == messaging::AccountField::AppId ? AdvEdit_AppID : AdvEdit_AppSecret)->setFocus();
        return;
    }
    if (!typedSecret.isEmpty()) {
        if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
                return server.Save_WeChatSecret(U_Public::Client_Database, U_Public::Result_Str, typedSecret);
            })) {
            return;
        }
        m_secretStored = true;
        showSecretState();
    }
    const messaging::AccountSettings account{on, AdvEdit_AppID->text(), AdvEdit_CompanyName->text(),
                                             AdvEdit_Tel->text(), AdvEdit_Bz->text()};
    if (!U_Public::Exec_SQL(messaging::saveAccountSql(account))) {
        return;
    }
    finishSave();
}

void TF_WxGzh::Button_SaveOtherClick()
{
    const messaging::OtherSettings other{AdvEdit_Message->text(),
                                         {CheckBox_Bytx->isChecked(), settingsDays(AdvEdit_Bytx)},
                                         {CheckBox_Bxtx->isChecked(), settingsDays(AdvEdit_Bxtx)},
                                         {CheckBox_Nstx->isChecked(), settingsDays(AdvEdit_Nstx)},
                                         AdvEdit_URL->text()};
    if (!U_Public::Exec_SQL(messaging::saveOtherSql(other))) {
        return;
    }
    finishSave();
}

void TF_WxGzh::finishSave()
{
    if (!CheckBox_Zt->isChecked()) {
        core::dialogs().inform(u"保存成功！"_s);
        return;
    }
    if (!core::dialogs().ask(u"保存成功，是否启用微信服务?"_s, u"系统提示"_s)) {
        return;
    }
    if (core::callServer(core::prefix::standard, [](TServerMethods1Client &server) {
            return server.Wx_Initialization(U_Public::Client_Database, U_Public::Result_Str);
        })) {
        core::dialogs().inform(u"微信服务启动成功！"_s);
    }
}

void TF_WxGzh::Button_RefreshCountClick()
{
    const std::unique_ptr<ClientDataSet> row = query::firstRow(messaging::followerCountsSql());
    if (!row) {
        return;
    }
    QLabel *labels[] = {Label_Rs1, Label_Rs2, Label_Rs3};
    for (int i = 0; i < 3; ++i) {
        labels[i]->setText(u"%1人"_s.arg(row->fieldAt(i).asInteger()));
    }
}

void TF_WxGzh::Button_ShowFollowersClick()
{
    TF_SelectWeChatUser followers(this);
    followers.setWindowTitle(u"显示关注用户"_s);
    followers.BitBtn2->setEnabled(false);
    core::dialogs().exec(followers);
}

void TF_WxGzh::Button_HyyyClick()
{
    screens::openModal(u"TF_Hyyy"_s);
}

void TF_WxGzh::Button_ImportTemplateClick()
{
    VariantValue templates = Cds_Template.packet();
    qint32 failure = 0;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.AddTemplate(U_Public::Client_Database, U_Public::Result_Str, failure, templates);
        })) {
        return;
    }
    if (auto *rows = std::get_if<DataPacket>(&templates)) {
        Cds_Template.loadPacket(std::move(*rows));
    }
    if (const QString text = messaging::importFailureText(failure); !text.isEmpty()) {
        core::dialogs().inform(text);
    }
}

void TF_WxGzh::ShowDetailClick()
{
    if (Cds_Template.IsEmpty()) {
        return;
    }
    Label_DetailTitle->setText(Cds_Template.FieldByName(u"title").asString());
    Memo_Example->setPlainText(Cds_Template.FieldByName(u"example").asString());
    Panel_Detail->show();
}

void TF_WxGzh::DeleteTemplateClick()
{
    if (Cds_Template.IsEmpty()) {
        return;
    }
    if (Cds_Template.FieldByName(u"mr").asBoolean()) {
        core::dialogs().inform(u"默认模板不能删除！"_s);
        return;
    }
    const QString id = Cds_Template.FieldByName(u"template_id").asString();
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.DelTemplate(U_Public::Client_Database, U_Public::Result_Str, id);
        })) {
        return;
    }
    Cds_Template.Delete();
}

void TF_WxGzh::AddFirstLevelClick()
{
    if (const QString refusal = messaging::firstLevelRefusal(m_menu); !refusal.isEmpty()) {
        core::dialogs().inform(refusal);
        return;
    }
    TCustomMenu fresh;
    fresh.ButtonType = 1;
    const std::optional<TCustomMenu> item = editItem(0, fresh);
    if (!item) {
        return;
    }
    m_menu.append({*item, {}});
    showMenuTree();
    selectMenuItem(int(m_menu.size()) - 1);
}

void TF_WxGzh::AddSecondLevelClick()
{
    const std::optional<std::pair<int, int>> selected = selectedItem();
    const int root = selected ? selected->first : -1;
    if (const QString refusal = messaging::secondLevelRefusal(m_menu, root, selected && selected->second >= 0);
        !refusal.isEmpty()) {
        core::dialogs().inform(refusal);
        return;
    }
    TCustomMenu fresh;
    fresh.ButtonType = 2;
    const std::optional<TCustomMenu> item = editItem(0, fresh);
    if (!item) {
        return;
    }
    m_menu[root].children.append(*item);
    showMenuTree();
    selectMenuItem(root, int(m_menu[root].children.size()) - 1);
}

void TF_WxGzh::EditMenuClick()
{
    const std::optional<std::pair<int, int>> selected = selectedItem();
    if (!selected) {
        return;
    }
    const auto [root, child] = *selected;
    TCustomMenu &record = child < 0 ? m_menu[root].item : m_menu[root].children[child];
    const std::optional<TCustomMenu> item = editItem(1, record);
    if (!item) {
        return;
    }
    record = *item;
    showMenuTree();
    selectMenuItem(root, child);
}

void TF_WxGzh::DeleteMenuClick()
{
    const std::optional<std::pair<int, int>> selected = selectedItem();
    if (!selected) {
        core::dialogs().inform(u"请选择一个要删除的菜单！"_s);
        return;
    }
    const auto [root, child] = *selected;
    if (child < 0 && !m_menu[root].children.isEmpty()) {
        core::dialogs().inform(u"您选择的是一级菜单，该菜单下有二级菜单，不能被删除！"_s);
        return;
    }
    if (!core::dialogs().ask(u"是否要删除选中菜单?"_s, u"系统提示"_s)) {
        return;
    }
    if (child < 0) {
        m_menu.removeAt(root);
    } else {
        m_menu[root].children.removeAt(child);
    }
    showMenuTree();
}

void TF_WxGzh::SaveMenuClick()
{
    if (m_menu.isEmpty()) {
        core::dialogs().inform(u"菜单信息为空，不能保存！"_s);
        return;
    }
    const QString json = messaging::menuJson(m_menu);
    messaging::MenuTree numbered = m_menu;
    const VariantValue rows = messaging::menuRows(numbered);
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.CreateWeChatMenus(U_Public::Client_Database, U_Public::Result_Str, json, rows);
        })) {
        return;
    }
    m_menu = numbered;
    finishSave();
}
