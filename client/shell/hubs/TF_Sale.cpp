/*
 * Connects the sales page's buttons and links to slots that open screens. A slot either names the
 * screen class itself or goes through the global Form1 to a control that already opens it, which
 * keeps that screen's right in one place. The slots also serve as an interface between pages: the
 * members hub calls Label3Click here, so a slot's effect can reach beyond this page.
 */
#include "shell/hubs/TF_Sale.h"

#include "shell/TForm1.h"
#include "shell/hubs/TF_Setup.h"
#include "shell/screen_openers.h"

#include <QToolButton>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

// Nine buttons at three to a row make a square grid, filled in call order. AdvShapeButton11 is
// added sixth, so index 5 puts it in row 1, column 2, counting from 0; moving an addButton call
// moves every button after it.
TF_Sale::TF_Sale(QWidget *parent) : hubs::HubFrame(u"F_Sale1"_s, 3, parent)
{
    RzPanel1 = makeButtonPanel(u"RzPanel1"_s);
    AdvShapeButton1 =
        addButton(u"AdvShapeButton1"_s, u"配件销售"_s, u"document-send"_s, [this] { AdvShapeButton1Click(); });
    AdvShapeButton2 =
        addButton(u"AdvShapeButton2"_s, u"销售退货"_s, u"edit-undo"_s, [this] { AdvShapeButton2Click(); });
    AdvShapeButton3 =
        addButton(u"AdvShapeButton3"_s, u"销售查询"_s, u"edit-find"_s, [this] { AdvShapeButton3Click(); });
    AdvShapeButton4 = addButton(u"AdvShapeButton4"_s, u"客户往来账务"_s, u"accessories-calculator"_s,
                                [this] { AdvShapeButton4Click(); });
    AdvShapeButton5 =
        addButton(u"AdvShapeButton5"_s, u"销售换货"_s, u"view-refresh"_s, [this] { AdvShapeButton5Click(); });
    AdvShapeButton11 =
        addButton(u"AdvShapeButton11"_s, u"销售订单"_s, u"document-properties"_s, [this] { AdvShapeButton11Click(); });
    AdvShapeButton12 =
        addButton(u"AdvShapeButton12"_s, u"库存查询"_s, u"system-search"_s, [this] { AdvShapeButton12Click(); });
    AdvShapeButton8 =
        addButton(u"AdvShapeButton8"_s, u"配件设置"_s, u"emblem-package"_s, [this] { AdvShapeButton8Click(); });
    AdvShapeButton9 =
        addButton(u"AdvShapeButton9"_s, u"客户设置"_s, u"address-book-new"_s, [this] { AdvShapeButton9Click(); });
    // Must come before the first addLink, because it creates the layout that the links are
    // appended to. The links then stand below the heading in the order of the calls.
    RzPanel2 = makeLinkPanel(u"RzPanel2"_s, u"更多功能"_s);
    Label1 = addLink(u"Label1"_s, u"商品销售跟踪分析"_s, [this] { Label1Click(); });
    Label2 = addLink(u"Label2"_s, u"客户销售跟踪分析"_s, [this] { Label2Click(); });
    Label3 = addLink(u"Label3"_s, u"会员销售跟踪分析"_s, [this] { Label3Click(); });
    Label4 = addLink(u"Label4"_s, u"客户事件跟踪"_s, [this] { Label4Click(); });
    Label5 = addLink(u"Label5"_s, u"客户销售能力分析"_s, [this] { Label5Click(); });
    Label6 = addLink(u"Label6"_s, u"员工销售能力和提成"_s, [this] { Label6Click(); });
    Label7 = addLink(u"Label7"_s, u"经营历程"_s, [this] { Label7Click(); });
    Label8 = addLink(u"Label8"_s, u"滞销商品查询"_s, [this] { Label8Click(); });
    Label9 = addLink(u"Label9"_s, u"销售日报"_s, [this] { Label9Click(); });
    Label10 = addLink(u"Label10"_s, u"销售月报"_s, [this] { Label10Click(); });
    Label11 = addLink(u"Label11"_s, u"商品销售月分析"_s, [this] { Label11Click(); });
    Label12 = addLink(u"Label12"_s, u"销售汇总报表"_s, [this] { Label12Click(); });
    Label13 = addLink(u"Label13"_s, u"临时配件销售查询"_s, [this] { Label13Click(); });
    Label14 = addLink(u"Label14"_s, u"临时保存记录"_s, [this] { Label14Click(); });
    finishPanels();
}

void TF_Sale::AdvShapeButton1Click()
{
    screens::openTab(u"TF_S_XS"_s, 3, 1);
}

void TF_Sale::AdvShapeButton2Click()
{
    screens::openTab(u"TF_S_XSTH"_s, 3, 3);
}

void TF_Sale::AdvShapeButton3Click()
{
    screens::openTab(u"TF_S_XS_TH"_s, 3, 5);
}

void TF_Sale::AdvShapeButton4Click()
{
    // The repair hub opens this same class under right 4, 8, so the right that applies depends on
    // the page the user comes from.
    screens::openTab(u"TF_SK"_s, 3, 6);
}

void TF_Sale::AdvShapeButton5Click()
{
    screens::openTab(u"TF_S_HH"_s, 3, 33);
}

void TF_Sale::AdvShapeButton11Click()
{
    // Passes no rights numbers, so the defaults of openTab apply, as for the order screen on the
    // purchasing page.
    screens::openTab(u"TF_S_DD"_s);
}

void TF_Sale::AdvShapeButton12Click()
{
    if (Form1) {
        Form1->AdvShapeButton3Click();
    }
}

// Leads to the same settings slot as AdvShapeButton6 on the purchasing page, so both follow right
// 1, 1.
void TF_Sale::AdvShapeButton8Click()
{
    if (Form1) {
        Form1->F_Setup1->AdvShapeButton1Click();
    }
}

// Button 9 here is button 4 on the settings page, which opens TF_Set_Customer under right 1, 13.
void TF_Sale::AdvShapeButton9Click()
{
    if (Form1) {
        Form1->F_Setup1->AdvShapeButton4Click();
    }
}

void TF_Sale::Label1Click()
{
    screens::openTab(u"TF_spxsfx"_s, 3, 14);
}

void TF_Sale::Label2Click()
{
    screens::openTab(u"TF_s_khxsfx"_s, 3, 15);
}

void TF_Sale::Label3Click()
{
    // The right belongs to group 8, the one the members hub uses, and not to this page's group 3.
    // That hub's Label9Click calls this slot, so a change here alters both entrances.
    screens::openTab(u"TF_hygztj"_s, 8, 10);
}

void TF_Sale::Label4Click()
{
    screens::openTab(u"TF_s_khsjgz"_s, 3, 19);
}

void TF_Sale::Label5Click()
{
    screens::openTab(u"TF_s_khxfnl"_s, 3, 16);
}

void TF_Sale::Label6Click()
{
    screens::openTab(u"TF_s_ygxsfx"_s, 3, 18);
}

// Runs the same main window method as Label8 on the purchasing page, and does nothing while Form1
// is null.
void TF_Sale::Label7Click()
{
    if (Form1) {
        Form1->jylc();
    }
}

void TF_Sale::Label8Click()
{
    screens::openTab(u"TF_s_zxsptj"_s, 3, 17);
}

void TF_Sale::Label9Click()
{
    screens::openTab(u"TF_s_xsrb"_s, 3, 20);
}

void TF_Sale::Label10Click()
{
    screens::openTab(u"TF_s_xsyb"_s, 3, 21);
}

void TF_Sale::Label11Click()
{
    screens::openTab(u"TF_s_xsyfx"_s, 3, 22);
}

void TF_Sale::Label12Click()
{
    screens::openTab(u"TF_s_xshz"_s, 3, 13);
}

void TF_Sale::Label13Click()
{
    screens::openTab(u"TF_TempSpxxCx"_s, 3, 31);
}

void TF_Sale::Label14Click()
{
    // The value 7 marks the sales entrance; the purchasing hub opens the same class with 6. The
    // two must stay different for the screen to distinguish them.
    screens::openTab(u"TF_Temp_dj"_s, 3, 28, {}, [](QWidget &screen) { screen.setProperty("zt", 7); });
}
