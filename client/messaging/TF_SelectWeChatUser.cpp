/*
 * Shows the followers in a grid and lets the operator pick one. The constructor ends with a first
 * search, so the rows are requested before the window appears; later searches and the refresh
 * through the server fill the same dataset. The select button, a double click and Enter in the
 * grid all meet in chooseRow, which accepts only when there is a row. The opener then reads the
 * dataset's current row through chosen().
 */
#include "messaging/TF_SelectWeChatUser.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "messaging/official_account_settings.h"
#include "transport/TServerMethods1Client.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_SelectWeChatUser::TF_SelectWeChatUser(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SelectWeChatUser"_s);
    setWindowTitle(u"选择关注公众号用户"_s);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMinimumWidth(220);
    AdvEdit1->setToolTip(u"可以输入昵称、昵称简码、备注查询"_s);
    AdvEdit1->setPlaceholderText(u"可以输入昵称、昵称简码、备注查询"_s);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"BitBtn1", u"查询", {}, [this] { BitBtn1Click(); }},
                                                           {u"BitBtn2", u"选中", {}, [this] { BitBtn2Click(); }},
                                                           {u"BitBtn3", u"更新会员", {}, [this] { BitBtn3Click(); }},
                                                           {u"BitBtn4", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                                       });
    BitBtn1 = tools.buttons[0];
    BitBtn2 = tools.buttons[1];
    BitBtn3 = tools.buttons[2];
    BitBtn4 = tools.buttons[3];
    BitBtn4->setToolTip(u"快捷键Esc"_s);
    for (QPushButton *button : tools.buttons) {
        // Enter in the search field should only search; an auto-default button would be pressed as
        // well.
        button->setAutoDefault(false);
    }

    Cds_WeChat.setObjectName(u"Cds_WeChat"_s);
    // The dataset is opened empty so that the grid has something to bind to. OpenID has no grid
    // column, but chosen() reads it, so the search has to deliver it.
    Cds_WeChat.createDataSet({{u"OpenID"_s, FieldType::String, 50}, {u"nickname"_s, FieldType::String, 100}});
    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, &Cds_WeChat,
        {kit::counted(kit::textColumn(u"nickname"_s, u"昵称"_s, 140)), kit::textColumn(u"sex"_s, u"性别"_s, 50),
         kit::textColumn(u"address"_s, u"所在地"_s, 120), kit::textColumn(u"subscribe_time"_s, u"关注时间"_s, 140),
         kit::textColumn(u"remark"_s, u"备注"_s, 120), kit::textColumn(u"subscribe_scene"_s, u"渠道来源"_s, 150),
         kit::textColumn(u"usehyxx"_s, u"绑定会员"_s, 70), kit::textColumn(u"Hyxx_mc"_s, u"会员名称"_s, 100)});
    // The column is looked up by field name, so moving it in the list above does no harm. Setting
    // a delegate does not pass ownership, which is why the grid is given as its parent.
    DBGridEh1->setItemDelegateForColumn(DBGridEh1->columnIndex(u"usehyxx"), new grids::TickCell(DBGridEh1));
    // Lets eventFilter see Enter before the grid handles it.
    DBGridEh1->installEventFilter(this);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { chooseRow(); });

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"输入查询条件："_s, this));
    top->addWidget(AdvEdit1);
    top->addLayout(tools.layout, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGridEh1, 1);
    constexpr int width = 980;
    constexpr int height = 560;
    resize(width, height);
    U_Public::SetDBGrid(this);
    // Needs the finished columns, so it comes after the grid is built.
    grids::restoreGridLayouts(*this);
    BitBtn1Click();
}

TF_SelectWeChatUser::Follower TF_SelectWeChatUser::chosen()
{
    // An empty dataset gives a Follower with two empty strings instead of reading fields without a
    // row.
    if (Cds_WeChat.IsEmpty()) {
        return {};
    }
    return {Cds_WeChat.FieldByName(u"nickname").asString(), Cds_WeChat.FieldByName(u"OpenID").asString()};
}

void TF_SelectWeChatUser::BitBtn1Click()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(messaging::followerSearchSql(AdvEdit1->text()), Cds_WeChat);
}

void TF_SelectWeChatUser::BitBtn2Click()
{
    // A disabled button sends no click, so this check matters for direct calls of the method.
    if (BitBtn2->isEnabled()) {
        chooseRow();
    }
}

void TF_SelectWeChatUser::chooseRow()
{
    // This guard is what gives chosen() a current row after the OK result; with an empty grid the
    // window stays open.
    if (!Cds_WeChat.IsEmpty()) {
        accept();
    }
}

void TF_SelectWeChatUser::BitBtn3Click()
{
    if (!core::dialogs().ask(u"更新所有关注者数据可能需要较长时间，确认是否要更新数据吗？"_s, u"系统提示"_s)) {
        return;
    }
    const bool done = core::callServer(core::prefix::standard, [](TServerMethods1Client &server) {
        return server.UpdateFansAll(U_Public::Client_Database, U_Public::Result_Str);
    });
    // After a failed call there is no success message and the grid keeps the rows it had.
    if (!done) {
        return;
    }
    core::dialogs().inform(u"更新完成！"_s);
    // Searches again with the condition still in the field, so the grid shows the refreshed data.
    BitBtn1Click();
}

void TF_SelectWeChatUser::done(int result)
{
    // QDialog brings accept(), reject() and closing the window through done(), so the layout is
    // saved whichever way the window ends.
    grids::saveGridLayouts(*this);
    QDialog::done(result);
}

bool TF_SelectWeChatUser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGridEh1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Key_Enter is the one on the numeric keypad. Returning true ends the key here, so neither
        // the grid nor the dialog acts on it again.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            chooseRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
