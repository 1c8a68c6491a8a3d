// The template-message group of the settings window: the account's templates on the platform,
// the import of the default ones, their details and deleting one that is not a default.
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "kit/grid_columns.h"
#include "messaging/TF_WxGzh.h"
#include "messaging/official_account_settings.h"
#include "messaging/settings_controls.h"
#include "transport/TServerMethods1Client.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
namespace controls = messaging::controls;

// Builds the grid over Cds_Template, its context menu and a detail panel below it. The commands
// act on the current row of the dataset, not on a row handed to them.
QGroupBox *TF_WxGzh::templateGroup()
{
    auto *group = new QGroupBox(u"模板消息设置"_s, this);
    group->setObjectName(u"GroupBox_Template"_s);
    Button_ImportTemplate = controls::button(group, u"Button_ImportTemplate"_s, u"导入消息模板"_s,
                                             [this] { Button_ImportTemplateClick(); });
    Cds_Template.setObjectName(u"Cds_Template"_s);
    // Defines the columns up front, so the dataset can supply a packet and the grid can bind to it
    // before any template has been loaded. The field mr marks the default templates, which
    // DeleteTemplateClick refuses to remove.
    Cds_Template.createDataSet({{u"template_id"_s, FieldType::String, 50},
                                {u"title"_s, FieldType::String, 50},
                                {u"primary_industry"_s, FieldType::String, 50},
                                {u"deputy_industry"_s, FieldType::String, 50},
                                {u"example"_s, FieldType::Memo, 0},
                                {u"mr"_s, FieldType::Boolean, 0}});
    // The grid leaves out template_id, yet the field must stay in the dataset because deletion
    // identifies the template by it.
    DBGridEh1 = kit::grid(group, u"DBGridEh1"_s, &Cds_Template,
                          {kit::tickColumn(u"mr"_s, u"默认模板"_s, 60), kit::textColumn(u"title"_s, u"模板标题"_s, 140),
                           kit::textColumn(u"example"_s, u"模板示例"_s, 190)});
    // Column 0 is mr in the list above; if the columns are reordered, this index has to follow.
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
    // Closing only hides the panel; the next ShowDetailClick fills it again and shows it.
    auto *close = controls::button(Panel_Detail, u"Button_CloseDetail"_s, u"关闭"_s, [this] { Panel_Detail->hide(); });
    auto *detail = new QVBoxLayout(Panel_Detail);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(u"模板标题："_s, Panel_Detail));
    titleRow->addWidget(Label_DetailTitle, 1);
    detail->addLayout(titleRow);
    detail->addWidget(Memo_Example);
    detail->addLayout(controls::buttonRow({close}));
    Panel_Detail->hide();

    auto *layout = new QVBoxLayout(group);
    layout->addWidget(
        controls::note(group, {u"1、模板最多可以添加25个，非默认的模板可以在公众号后台添加。"_s,
                               u"2、点击导入默认模板按钮，系统会自动导入默认的模板消息。"_s,
                               u"3、默认的模板是软件中推送消息时使用的，不能删除；右击鼠标可以删除非默认的模板。"_s}));
    layout->addLayout(controls::buttonRow({Button_ImportTemplate}));
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(Panel_Detail);
    return group;
}

// Passes the current rows to the server and takes the resulting list back through the same
// variable. Two outcomes are kept apart: a failed call ends the method at once, while a completed
// call can still report a problem through failure.
void TF_WxGzh::Button_ImportTemplateClick()
{
    VariantValue templates = Cds_Template.packet();
    qint32 failure = 0;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.AddTemplate(U_Public::Client_Database, U_Public::Result_Str, failure, templates);
        })) {
        return;
    }
    // Rows are loaded only if the variant holds a packet; with another type in it the grid keeps
    // what it showed. The packet can be moved out because templates is not used again.
    if (auto *rows = std::get_if<DataPacket>(&templates)) {
        Cds_Template.loadPacket(std::move(*rows));
    }
    // Comes after the rows are loaded, so the grid is already up to date while the message is
    // open. An empty text means there is nothing to report.
    if (const QString text = messaging::importFailureText(failure); !text.isEmpty()) {
        core::dialogs().inform(text);
    }
}

// Copies title and example of the current row into the panel. Moving to another row does not
// update it; the command has to be run again.
void TF_WxGzh::ShowDetailClick()
{
    if (Cds_Template.IsEmpty()) {
        return;
    }
    Label_DetailTitle->setText(Cds_Template.FieldByName(u"title").asString());
    Memo_Example->setPlainText(Cds_Template.FieldByName(u"example").asString());
    Panel_Detail->show();
}

// Deletes on the server first and in the dataset second, so a failed call leaves the row visible.
// Default templates are stopped before the server is asked.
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
    // Removes whichever row is current, so the cursor must not move between reading the id and
    // this line.
    Cds_Template.Delete();
}
