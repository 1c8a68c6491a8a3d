/*
 * Turns clicks on the purchasing page into opened screens. The constructor builds a button grid
 * and a column of links, binding each control to the slot named after it. A slot then takes one of
 * three paths: it opens a tab by class name, calls a neighbouring slot, or goes through the global
 * Form1 to a control or method of the main window.
 */
#include "shell/hubs/TF_Purchase.h"

#include "shell/TForm1.h"
#include "shell/hubs/TF_Setup.h"
#include "shell/screen_openers.h"

#include <QToolButton>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

// The 3 is the number of grid columns. Cells fill in call order, not by the number in the name:
// AdvShapeButton9 is added fifth, so its index is 4 and it lands in row 1, column 1, counting from
// 0.
TF_Purchase::TF_Purchase(QWidget *parent) : hubs::HubFrame(u"F_Purchase1"_s, 3, parent)
{
    RzPanel1 = makeButtonPanel(u"RzPanel1"_s);
    AdvShapeButton1 =
        addButton(u"AdvShapeButton1"_s, u"配件进货"_s, u"emblem-downloads"_s, [this] { AdvShapeButton1Click(); });
    AdvShapeButton2 =
        addButton(u"AdvShapeButton2"_s, u"采购退货"_s, u"edit-undo"_s, [this] { AdvShapeButton2Click(); });
    AdvShapeButton3 =
        addButton(u"AdvShapeButton3"_s, u"采购查询"_s, u"edit-find"_s, [this] { AdvShapeButton3Click(); });
    AdvShapeButton4 = addButton(u"AdvShapeButton4"_s, u"供货商往来账务"_s, u"accessories-calculator"_s,
                                [this] { AdvShapeButton4Click(); });
    AdvShapeButton9 =
        addButton(u"AdvShapeButton9"_s, u"采购订单"_s, u"document-properties"_s, [this] { AdvShapeButton9Click(); });
    AdvShapeButton10 =
        addButton(u"AdvShapeButton10"_s, u"库存查询"_s, u"system-search"_s, [this] { AdvShapeButton10Click(); });
    AdvShapeButton6 =
        addButton(u"AdvShapeButton6"_s, u"配件设置"_s, u"emblem-package"_s, [this] { AdvShapeButton6Click(); });
    AdvShapeButton7 =
        addButton(u"AdvShapeButton7"_s, u"供货商设置"_s, u"contact-new"_s, [this] { AdvShapeButton7Click(); });
    AdvShapeButton8 =
        addButton(u"AdvShapeButton8"_s, u"员工设置"_s, u"system-users"_s, [this] { AdvShapeButton8Click(); });
    RzPanel2 = makeLinkPanel(u"RzPanel2"_s, u"更多功能"_s);
    Label1 = addLink(u"Label1"_s, u"采购汇总报表"_s, [this] { Label1Click(); });
    Label2 = addLink(u"Label2"_s, u"供货商配件销售查询"_s, [this] { Label2Click(); });
    Label3 = addLink(u"Label3"_s, u"采购或退货查询"_s, [this] { Label3Click(); });
    Label4 = addLink(u"Label4"_s, u"供货商往来账务"_s, [this] { Label4Click(); });
    Label5 = addLink(u"Label5"_s, u"供货商事件跟踪"_s, [this] { Label5Click(); });
    Label6 = addLink(u"Label6"_s, u"商品进价分析"_s, [this] { Label6Click(); });
    Label7 = addLink(u"Label7"_s, u"商品进货月分析"_s, [this] { Label7Click(); });
    Label8 = addLink(u"Label8"_s, u"经营历程"_s, [this] { Label8Click(); });
    Label9 = addLink(u"Label9"_s, u"临时保存记录"_s, [this] { Label9Click(); });
    finishPanels();
}

void TF_Purchase::AdvShapeButton1Click()
{
    screens::openTab(u"TF_P_Purchase"_s, 2, 1);
}

void TF_Purchase::AdvShapeButton2Click()
{
    screens::openTab(u"TF_P_TH"_s, 2, 3);
}

void TF_Purchase::AdvShapeButton3Click()
{
    screens::openTab(u"TF_P_RKTH"_s, 2, 5);
}

void TF_Purchase::AdvShapeButton4Click()
{
    screens::openTab(u"TF_FK"_s, 2, 6);
}

void TF_Purchase::AdvShapeButton9Click()
{
    // No rights numbers are passed here, unlike the other tabs this page opens, so the defaults of
    // openTab apply.
    screens::openTab(u"TF_p_DD"_s);
}

// Presses the main window's own button, so both entrances follow the same rules. With Form1 null
// the click does nothing.
void TF_Purchase::AdvShapeButton10Click()
{
    if (Form1) {
        Form1->AdvShapeButton3Click();
    }
}

// The settings hub's slot opens TF_Part under right 1, 1, so this entrance is governed by the
// settings right and not by one of group 2.
void TF_Purchase::AdvShapeButton6Click()
{
    if (Form1) {
        Form1->F_Setup1->AdvShapeButton1Click();
    }
}

void TF_Purchase::AdvShapeButton7Click()
{
    if (Form1) {
        Form1->F_Setup1->AdvShapeButton3Click();
    }
}

// Button numbers differ between the hubs: 8 here is 6 on the settings page, which opens
// TF_Set_Personnel.
void TF_Purchase::AdvShapeButton8Click()
{
    if (Form1) {
        Form1->F_Setup1->AdvShapeButton6Click();
    }
}

void TF_Purchase::Label1Click()
{
    screens::openTab(u"TF_P_cghz"_s, 2, 12);
}

void TF_Purchase::Label2Click()
{
    screens::openTab(u"TF_p_ghsspxs"_s, 2, 13);
}

// Shares the button's slot, so the screen and its right are set in one place for both controls.
void TF_Purchase::Label3Click()
{
    AdvShapeButton3Click();
}

void TF_Purchase::Label4Click()
{
    AdvShapeButton4Click();
}

void TF_Purchase::Label5Click()
{
    screens::openTab(u"TF_p_ghssjgz"_s, 2, 14);
}

void TF_Purchase::Label6Click()
{
    screens::openTab(u"TF_p_jjfx"_s, 2, 15);
}

void TF_Purchase::Label7Click()
{
    screens::openTab(u"TF_p_jhyfx"_s, 2, 16);
}

void TF_Purchase::Label8Click()
{
    if (Form1) {
        Form1->jylc();
    }
}

void TF_Purchase::Label9Click()
{
    // The sales hub opens this same class with zt set to 7, so the value tells the two entrances
    // apart. The empty braces hold the fourth argument's place so that the callback can be the
    // fifth.
    screens::openTab(u"TF_Temp_dj"_s, 2, 22, {}, [](QWidget &screen) { screen.setProperty("zt", 6); });
}
