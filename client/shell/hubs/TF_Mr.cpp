/*
 * Builds the member page and maps its buttons and links to screens. Each control calls a handler
 * here, which names the screen to screens::openTab or, for two of the links, screens::openModal.
 * Most calls add 9 and a number of their own, while four pass the screen name alone. One screen,
 * TF_member_hycz, serves two controls and is told by a callback which form to take.
 */
#include "shell/hubs/TF_Mr.h"

#include "shell/screen_openers.h"

#include <QToolButton>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

// The button panel is RzPanel2 and the link panel RzPanel3, so the names are shifted by one
// against the inventory page. Buttons must be added before makeLinkPanel and links after it.
TF_Mr::TF_Mr(QWidget *parent) : hubs::HubFrame(u"F_Mr1"_s, 4, parent)
{
    RzPanel2 = makeButtonPanel(u"RzPanel2"_s);
    AdvShapeButton1 =
        addButton(u"AdvShapeButton1"_s, u"会员消费"_s, u"emblem-favorite"_s, [this] { AdvShapeButton1Click(); });
    AdvShapeButton2 =
        addButton(u"AdvShapeButton2"_s, u"会员交费"_s, u"accessories-calculator"_s, [this] { AdvShapeButton2Click(); });
    AdvShapeButton3 =
        addButton(u"AdvShapeButton3"_s, u"套餐设置"_s, u"emblem-package"_s, [this] { AdvShapeButton3Click(); });
    AdvShapeButton4 =
        addButton(u"AdvShapeButton4"_s, u"会员管理"_s, u"system-users"_s, [this] { AdvShapeButton4Click(); });
    AdvShapeButton5 = addButton(u"AdvShapeButton5"_s, u"积分管理"_s, u"starred"_s, [this] { AdvShapeButton5Click(); });
    AdvShapeButton6 =
        addButton(u"AdvShapeButton6"_s, u"综合统计"_s, u"applications-office"_s, [this] { AdvShapeButton6Click(); });
    AdvShapeButton7 =
        addButton(u"AdvShapeButton7"_s, u"消费统计"_s, u"view-sort-descending"_s, [this] { AdvShapeButton7Click(); });
    RzPanel3 = makeLinkPanel(u"RzPanel3"_s, u"更多功能"_s);
    Label1 = addLink(u"Label1"_s, u"参数设置"_s, [this] { Label1Click(); });
    Label2 = addLink(u"Label2"_s, u"会员消费分析"_s, [this] { Label2Click(); });
    Label3 = addLink(u"Label3"_s, u"会员交费统计"_s, [this] { Label3Click(); });
    Label4 = addLink(u"Label4"_s, u"员工业绩统计"_s, [this] { Label4Click(); });
    Label5 = addLink(u"Label5"_s, u"员工提成统计"_s, [this] { Label5Click(); });
    Label6 = addLink(u"Label6"_s, u"意向会员查询"_s, [this] { Label6Click(); });
    Label7 = addLink(u"Label7"_s, u"车辆预约查询"_s, [this] { Label7Click(); });
    finishPanels();
}

// Passes no numbers, so the defaults of openTab apply; AdvShapeButton4Click, Label6Click and
// Label7Click do the same.
void TF_Mr::AdvShapeButton1Click()
{
    screens::openTab(u"TF_Hyxf"_s);
}

// Shares its screen with Label3Click but has its own number, caption and callback. The callback
// finds showAllPages by name at run time, so the screen must declare it as a slot or invokable
// method; renaming it there would still compile, but the call would fail.
void TF_Mr::AdvShapeButton2Click()
{
    screens::openTab(u"TF_member_hycz"_s, 9, 7, u"会员交费"_s,
                     [](QWidget &screen) { QMetaObject::invokeMethod(&screen, "showAllPages"); });
}

void TF_Mr::AdvShapeButton3Click()
{
    screens::openTab(u"TF_B_Package"_s, 9, 12);
}

void TF_Mr::AdvShapeButton4Click()
{
    screens::openTab(u"TF_Member"_s);
}

void TF_Mr::AdvShapeButton5Click()
{
    screens::openTab(u"TF_member_hyjf"_s, 9, 10);
}

void TF_Mr::AdvShapeButton6Click()
{
    screens::openTab(u"TF_R_Zhtj"_s, 9, 11);
}

void TF_Mr::AdvShapeButton7Click()
{
    screens::openTab(u"TF_R_Hyxftj"_s, 9, 9);
}

// Opens as a modal window, unlike most of this page's screens; Label6Click is the other one.
void TF_Mr::Label1Click()
{
    screens::openModal(u"TF_S_Parameter"_s, 9, 13);
}

void TF_Mr::Label2Click()
{
    screens::openTab(u"TF_R_Hyxffx"_s, 9, 14);
}

// The same screen as in AdvShapeButton2Click, here with number 15 instead of 7 and switched by
// showQueryOnly. That name is also looked up at run time and must match the screen's method
// exactly.
void TF_Mr::Label3Click()
{
    screens::openTab(u"TF_member_hycz"_s, 9, 15, u"会员交费统计"_s,
                     [](QWidget &screen) { QMetaObject::invokeMethod(&screen, "showQueryOnly"); });
}

void TF_Mr::Label4Click()
{
    screens::openTab(u"TF_ygyj"_s, 9, 16);
}

void TF_Mr::Label5Click()
{
    screens::openTab(u"TF_R_Ygtc"_s, 9, 17);
}

void TF_Mr::Label6Click()
{
    screens::openModal(u"TF_Member_Temp"_s);
}

void TF_Mr::Label7Click()
{
    screens::openTab(u"TF_Hyyycx"_s);
}
