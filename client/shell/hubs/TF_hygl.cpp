/*
 * Opens the membership screens, in places using one screen class for two purposes. Such a pair of
 * controls passes the same class and right, and a callback then adjusts the opened screen to suit
 * the control that was clicked. One link is handed on through Form1 to the sales hub, which owns
 * that screen's class name and right.
 */
#include "shell/hubs/TF_hygl.h"

#include "shell/TForm1.h"
#include "shell/hubs/TF_Sale.h"
#include "shell/hubs/hub_entries.h"
#include "shell/screen_openers.h"

#include <QToolButton>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

// Seven buttons in four columns fill one row and three cells of the next.
TF_hygl::TF_hygl(QWidget *parent) : hubs::HubFrame(u"F_hygl1"_s, 4, parent)
{
    RzPanel1 = makeButtonPanel(u"RzPanel1"_s);
    AdvShapeButton1 = addButton(u"AdvShapeButton1"_s, u"会员类型设置"_s, u"preferences-desktop-personal"_s,
                                [this] { AdvShapeButton1Click(); });
    AdvShapeButton2 =
        addButton(u"AdvShapeButton2"_s, u"会员积分方案"_s, u"trophy-gold"_s, [this] { AdvShapeButton2Click(); });
    AdvShapeButton3 =
        addButton(u"AdvShapeButton3"_s, u"会员IC卡设置"_s, u"dialog-password"_s, [this] { AdvShapeButton3Click(); });
    AdvShapeButton4 =
        addButton(u"AdvShapeButton4"_s, u"会员基本信息"_s, u"user-info"_s, [this] { AdvShapeButton4Click(); });
    AdvShapeButton5 = addButton(u"AdvShapeButton5"_s, u"会员储值管理"_s, u"accessories-calculator"_s,
                                [this] { AdvShapeButton5Click(); });
    AdvShapeButton6 =
        addButton(u"AdvShapeButton6"_s, u"会员积分管理"_s, u"starred"_s, [this] { AdvShapeButton6Click(); });
    // Bound to Label8Click, so the button and the link of the same caption share one slot; there
    // is no AdvShapeButton7Click.
    AdvShapeButton7 =
        addButton(u"AdvShapeButton7"_s, u"会员消费统计"_s, u"applications-office"_s, [this] { Label8Click(); });
    RzPanel2 = makeLinkPanel(u"RzPanel2"_s, u"更多功能"_s);
    Label8 = addLink(u"Label8"_s, u"会员消费统计"_s, [this] { Label8Click(); });
    Label1 = addLink(u"Label1"_s, u"会员储值统计"_s, [this] { Label1Click(); });
    Label2 = addLink(u"Label2"_s, u"会员积分查询"_s, [this] { Label2Click(); });
    Label9 = addLink(u"Label9"_s, u"会员销售跟踪分析"_s, [this] { Label9Click(); });
    finishPanels();
}

void TF_hygl::AdvShapeButton1Click()
{
    screens::openTab(u"TF_member_hylx"_s, 8, 1);
}

void TF_hygl::AdvShapeButton2Click()
{
    screens::openTab(u"TF_member_jffa"_s, 8, 2);
}

void TF_hygl::AdvShapeButton3Click()
{
    screens::openModal(u"TF_ic"_s);
}

void TF_hygl::AdvShapeButton4Click()
{
    screens::openTab(u"TF_Member"_s);
}

void TF_hygl::AdvShapeButton5Click()
{
    // Label1Click opens this same class under the same right but asks for hidePaymentPage. The
    // method is called by name through the meta-object system, so the string must match a slot or
    // invokable method of the screen exactly; the compiler cannot check it.
    screens::openTab(u"TF_member_hycz"_s, 8, 7, {},
                     [](QWidget &screen) { QMetaObject::invokeMethod(&screen, "showAllPages"); });
}

void TF_hygl::AdvShapeButton6Click()
{
    screens::openTab(u"TF_member_hyjf"_s, 8, 8);
}

void TF_hygl::Label8Click()
{
    screens::openTab(u"TF_MemberXF"_s, 8, 11);
}

void TF_hygl::Label1Click()
{
    screens::openTab(u"TF_member_hycz"_s, 8, 7, {},
                     [](QWidget &screen) { QMetaObject::invokeMethod(&screen, "hidePaymentPage"); });
}

void TF_hygl::Label2Click()
{
    // Same class and right as AdvShapeButton6Click, with the callback making the difference. It
    // goes through a typed entry point, so the argument type is checked at compile time, unlike
    // the calls by name above.
    screens::openTab(u"TF_member_hyjf"_s, 8, 8, {}, [](QWidget &screen) { hubs::showPointsQueryOnly(screen); });
}

// The sales hub's slot opens TF_hygztj under right 8, 10. With Form1 null the click does nothing.
void TF_hygl::Label9Click()
{
    if (Form1) {
        Form1->F_Sale1->Label3Click();
    }
}
