/*
 * Builds the prospect list and runs its commands. A search turns the two dates, the search text
 * and the operator's branch into SQL and fills CDS_Temp, which feeds the grid and supplies the
 * current row to the change and delete commands. Adding and changing go through the
 * TF_Member_Temp_Add dialog and, once it is accepted, run the same search again. Deleting calls
 * the server and then removes the row locally without a new search. The group SMS walks through
 * CDS_Temp, so its recipients come from the last search, not from filters typed since.
 */
#include "members/TF_Member_Temp.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "members/TF_Member_Temp_Add.h"
#include "members/member_lists.h"
#include "transport/TServerMethods1Client.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <messaging/messaging_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The members' rights (group 8) that prospects share with members.
constexpr int membersGroup = 8;
// Each of these is checked as a pair with membersGroup, before a dialog opens or the server is
// called.
constexpr int addRight = 3;
constexpr int changeRight = 4;
constexpr int deleteRight = 5;

} // namespace

TF_Member_Temp::TF_Member_Temp(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Member_Temp"_s);
    setWindowTitle(u"意向会员管理"_s);
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"增加", Qt::Key_F2, [this] { AddMenuClick(); }},
                                    {u"Button2", u"修改", Qt::Key_F3, [this] { EditMenuClick(); }},
                                    {u"Button3", u"删除", Qt::Key_F4, [this] { DeleteMenuClick(); }},
                                    {u"Button4", u"打印", Qt::Key_F5, [this] { PrintClick(); }},
                                    {u"Button5", u"导出", Qt::Key_F6, [this] { ExportClick(); }},
                                    {u"Button6", u"发短信", {}, [this] { SmsClick(); }},
                                    {u"Button7", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                });

    BitBtn1 = new QPushButton(u"查询"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    auto *filters = new QHBoxLayout;
    // BitBtn1 has to exist by now because dateRange takes it as an argument, although it joins the
    // row last, after the search text.
    const kit::DateRange dates = kit::dateRange(this, filters, BitBtn1);
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    DateTimePicker1->setDate(QDate::currentDate());
    BitBtn_More = dates.presets;
    AdvEdit2 = new QLineEdit(this);
    AdvEdit2->setObjectName(u"AdvEdit2"_s);
    AdvEdit2->setMinimumWidth(180);
    AdvEdit2->setToolTip(u"可以输入会员卡号、姓名、名称简码查询"_s);
    connect(AdvEdit2, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    filters->addWidget(new QLabel(u"会员卡号或姓名："_s, this));
    filters->addWidget(AdvEdit2);
    filters->addWidget(BitBtn1);
    filters->addStretch(1);

    CDS_Temp.setObjectName(u"CDS_Temp"_s);
    // The constructor runs no search, so this set with just an id column stands in until the first
    // one. Commands that need a row find it empty and return.
    CDS_Temp.createDataSet({{u"id"_s, FieldType::Integer, 0}});
    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, &CDS_Temp,
        {kit::textColumn(u"Member_Name"_s, u"会员姓名"_s, 100),
         kit::counted(kit::textColumn(u"Member_Tel"_s, u"联系电话"_s, 120)),
         kit::textColumn(u"Member_Add"_s, u"联系地址"_s, 220), kit::dateColumn(u"Member_JoinDate"_s, u"添加日期"_s, 90),
         kit::textColumn(u"Staff_Name"_s, u"跟踪顾问"_s, 90), kit::textColumn(u"bz"_s, u"备注"_s, 220)},
        2);
    // A double-click takes the same path as F3, including the check of the change right.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { EditMenuClick(); });
    auto *menu = new QMenu(this);
    menu->setObjectName(u"PopupMenu1"_s);
    menu->addAction(u"增加会员"_s, this, &TF_Member_Temp::AddMenuClick);
    menu->addAction(u"修改会员"_s, this, &TF_Member_Temp::EditMenuClick);
    menu->addAction(u"删除会员"_s, this, &TF_Member_Temp::DeleteMenuClick);
    kit::popupMenuOn(DBGridEh1, menu);

    auto *status = new QLabel(u"F2-增加项目 F3-修改项目 F4-删除项目 F5-打印 F6-导出 Esc-退出"_s, this);
    status->setObjectName(u"StatusBar1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addLayout(filters);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(status);
    U_Public::SetDBGrid(this);
    DBGridEh1->setFilterRowVisible(true);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    resize(1000, 600);
}

void TF_Member_Temp::BitBtn1Click()
{
    {
        // The inner block limits the wait cursor to the query; it is gone before the focus returns
        // to the search text.
        const core::WaitCursor wait;
        U_Public::Select_SQL(members::prospectsSql(DateTimePicker1->date().toString(u"yyyy-MM-dd"_s),
                                                   DateTimePicker2->date().toString(u"yyyy-MM-dd"_s), AdvEdit2->text(),
                                                   U_Public::Chain_ID),
                             CDS_Temp);
    }
    AdvEdit2->setFocus();
}

// Repeats the search with the filters now on screen and then places the cursor, since the refilled
// set does not keep the old position. An id of 0 means the caller has none, as after adding, and
// selects the last row. Any other id is looked up; a changed prospect that no longer matches the
// filters is not found.
void TF_Member_Temp::requery(qint64 currentId)
{
    BitBtn1Click();
    if (currentId == 0) {
        CDS_Temp.Last();
    } else {
        CDS_Temp.Locate({u"id"_s}, {currentId});
    }
}

void TF_Member_Temp::AddMenuClick()
{
    if (!core::checkRight(membersGroup, addRight)) {
        return;
    }
    TF_Member_Temp_Add dialog(this);
    if (core::dialogs().exec(dialog) == QDialog::Accepted) {
        requery(0);
    }
}

void TF_Member_Temp::EditMenuClick()
{
    // The empty test comes first, so an empty list returns before the right is looked at.
    if (CDS_Temp.IsEmpty() || !core::checkRight(membersGroup, changeRight)) {
        return;
    }
    const qint64 id = CDS_Temp.FieldByName(u"id").asInteger();
    TF_Member_Temp_Add dialog(this);
    dialog.setWindowTitle(u"修改意向会员"_s);
    // The values follow the field order of members::Prospect: name, phone, address, adviser,
    // remark. A swap would still compile, because all five are strings.
    dialog.showProspect(qint32(id),
                        {CDS_Temp.FieldByName(u"Member_Name").asString(),
                         CDS_Temp.FieldByName(u"Member_Tel").asString(), CDS_Temp.FieldByName(u"Member_Add").asString(),
                         CDS_Temp.FieldByName(u"Staff_Name").asString(), CDS_Temp.FieldByName(u"bz").asString()});
    if (core::dialogs().exec(dialog) == QDialog::Accepted) {
        requery(id);
    }
}

void TF_Member_Temp::DeleteMenuClick()
{
    if (CDS_Temp.IsEmpty() || !core::checkRight(membersGroup, deleteRight)) {
        return;
    }
    if (!core::dialogs().ask(u"是否要删除该会员信息吗?"_s, u"系统提示"_s)) {
        return;
    }
    // Taken from the current row after the question is answered; CDS_Temp.Delete() below acts on
    // that same row, so nothing may move the cursor in between.
    const int id = int(CDS_Temp.FieldByName(u"id").asInteger());
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Member_Temp(U_Public::Client_Database, U_Public::Result_Str, id);
        })) {
        // Reached only when callServer reports success. After a failed call the row stays in the
        // list.
        CDS_Temp.Delete();
    }
}

void TF_Member_Temp::PrintClick()
{
    U_Public::PrintGrid(DBGridEh1, u"意向会员记录"_s);
}

void TF_Member_Temp::ExportClick()
{
    U_Public::SaveExcel(DBGridEh1);
}

void TF_Member_Temp::SmsClick()
{
    if (CDS_Temp.IsEmpty()) {
        return;
    }
    QStringList phones;
    {
        const core::WaitCursor wait;
        // The walk moves the cursor that the grid and the other commands share, so the row number
        // is kept here and restored afterwards.
        const int current = CDS_Temp.RecNo();
        for (CDS_Temp.First(); !CDS_Temp.Eof(); CDS_Temp.Next()) {
            const QString tel = CDS_Temp.FieldByName(u"Member_Tel").asString();
            // Rows without a phone are skipped, but equal numbers are not merged: three rows
            // holding A, nothing and A give a list of two entries.
            if (!tel.isEmpty()) {
                phones << tel;
            }
        }
        CDS_Temp.setRecNo(current);
    }
    messaging::sendToNumbers(phones);
}
