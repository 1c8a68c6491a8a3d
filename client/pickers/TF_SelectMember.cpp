/*
 * Builds a member search dialog around one dataset, CDS_Hyxx, which the grid shows and chosen()
 * reads. BitBtn1Click runs each query from two filters, the type box and the search text; the
 * button, Return in the field, a chosen type and a successful card read all lead to it. The
 * constructor ends with such a query, so the dialog opens with a list. BitBtn2Click accepts only
 * when that list has rows.
 */
#include "pickers/TF_SelectMember.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "pickers/picker_keys.h"
#include "routines/U_Public_card.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString allTypes = u"所有类型"_s;

} // namespace

TF_SelectMember::TF_SelectMember(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SelectMember"_s);
    setWindowTitle(u"选择会员"_s);
    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"BitBtn1", u"查询", {}, [this] { BitBtn1Click(); }},
                                                           {u"BitBtn2", u"选中", {}, [this] { BitBtn2Click(); }},
                                                           {u"BitBtn3", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                                           {u"ReadCard", u"读卡", Qt::Key_F12, [this] { ReadCard(); }},
                                                       });
    BitBtn1 = tools.buttons[0];
    BitBtn2 = tools.buttons[1];
    BitBtn3 = tools.buttons[2];
    tools.buttons[3]->hide(); // F12 needs no button of its own

    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    AdvComboBox1->addItem(allTypes);
    // The types are loaded into a separate box and copied over, which keeps "所有类型" at index 0
    // whatever Load_Hylx does with the box it gets. BitBtn1Click relies on that position.
    QComboBox types;
    U_Public::Load_Hylx(&types);
    for (int i = 0; i < types.count(); ++i) {
        AdvComboBox1->addItem(types.itemText(i));
    }
    AdvComboBox1->setCurrentIndex(0);
    // The activated signal comes only from a choice by the user, so setting the index in code runs
    // no query.
    connect(AdvComboBox1, &QComboBox::activated, this, [this] { BitBtn1Click(); });

    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMinimumWidth(200);
    AdvEdit1->setToolTip(u"可以输入会员编号、姓名、姓名简码进行查询"_s);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"会员类型："_s, this));
    filters->addWidget(AdvComboBox1);
    filters->addWidget(new QLabel(u"会员编号或姓名："_s, this));
    filters->addWidget(AdvEdit1);
    // Position 0 puts the filters in front of the buttons in the tool row.
    tools.layout->insertLayout(0, filters);

    CDS_Hyxx.setObjectName(u"CDS_Hyxx"_s);
    // Gives the grid an open, empty dataset until the query at the end of the constructor.
    CDS_Hyxx.createDataSet({{u"M_ID"_s, FieldType::String, 50}});
    grids::GridColumn state = kit::hidden(kit::tickColumn(u"M_State"_s, u"会员状态"_s, 60));
    DBGridEh1 =
        kit::grid(this, u"DBGridEh1"_s, &CDS_Hyxx,
                  {kit::labelled(kit::textColumn(u"M_ID"_s, u"会员编号"_s, 90)),
                   kit::counted(kit::textColumn(u"M_Name"_s, u"会员姓名"_s, 90)),
                   kit::textColumn(u"M_CarNo"_s, u"车牌号码"_s, 90), kit::textColumn(u"M_Type"_s, u"会员类型"_s, 90),
                   kit::textColumn(u"M_Integral"_s, u"会员积分"_s, 70), kit::moneyColumn(u"M_Money"_s, u"卡内金额"_s),
                   kit::moneyColumn(u"M_Consume"_s, u"累计消费"_s), state, kit::dateColumn(u"Add_RQ"_s, u"加入日期"_s),
                   kit::textColumn(u"M_Sex"_s, u"性别"_s, 40), kit::textColumn(u"M_Birthday"_s, u"会员生日"_s, 70),
                   kit::dateColumn(u"End_Data"_s, u"到期日期"_s), kit::textColumn(u"M_Tel"_s, u"联系电话"_s, 110),
                   kit::textColumn(u"M_Credentials"_s, u"证件号码"_s, 140),
                   kit::textColumn(u"M_Address"_s, u"联系地址"_s, 160), kit::textColumn(u"M_Bz"_s, u"备注"_s, 120)},
                  2);
    pickers::takeOnEnter(DBGridEh1, [this] { BitBtn2Click(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh1, 1);
    U_Public::SetDBGrid(this);
    DBGridEh1->setFilterRowVisible(true);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The size the window takes when it leaves the maximized state set below.
    resize(1000, 600);
    setWindowState(Qt::WindowMaximized);
    // Comes last because the query reads both filter widgets. At this point it passes an empty
    // search text and an empty type.
    BitBtn1Click();
}

pickers::ChosenMember TF_SelectMember::chosen()
{
    return pickers::chosenMember(CDS_Hyxx);
}

void TF_SelectMember::BitBtn1Click()
{
    {
        // The inner block ends the wait cursor before the focus moves.
        const core::WaitCursor wait;
        // The position decides, not the caption: index 0 gives an empty type, while index 2 gives
        // the text of the second loaded type.
        const QString type = AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString();
        U_Public::Select_SQL(pickers::memberPickerSql(AdvEdit1->text(), type), CDS_Hyxx);
    }
    AdvEdit1->setFocus();
}

void TF_SelectMember::BitBtn2Click()
{
    // With no rows the dialog stays open, so chosen() has a row to read after OK.
    if (!CDS_Hyxx.IsEmpty()) {
        accept();
    }
}

void TF_SelectMember::ReadCard()
{
    // Read_IC gets the search field itself. Only a read that reports success starts a query;
    // otherwise the list stays as it was.
    if (U_Public::Read_IC(AdvEdit1, core::IniFile(u"Sys_Setup.ini"_s).path())) {
        BitBtn1Click();
    }
}
