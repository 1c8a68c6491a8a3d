/*
 * Builds the inventory page and turns each click into a request to open a screen. The constructor
 * binds every button and link to a handler of this class through a lambda. Most handlers pass a
 * screen name to screens::openTab with 5 and a number that differs from screen to screen. The two
 * stock query controls go through the main window's top bar button instead, so they share its
 * behaviour.
 */
#include "shell/hubs/TF_KC.h"

#include "shell/TForm1.h"
#include "shell/screen_openers.h"

#include <QToolButton>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

// Neither addButton nor addLink is told which panel to use, so keep each call after the make call
// of its own panel. finishPanels comes last, when both panels are filled.
TF_KC::TF_KC(QWidget *parent) : hubs::HubFrame(u"F_KC1"_s, 3, parent)
{
    RzPanel1 = makeButtonPanel(u"RzPanel1"_s);
    AdvShapeButton1 = addButton(u"AdvShapeButton1"_s, u"库存调拨"_s, u"go-jump"_s, [this] { AdvShapeButton1Click(); });
    AdvShapeButton2 =
        addButton(u"AdvShapeButton2"_s, u"商品报损"_s, u"edit-delete"_s, [this] { AdvShapeButton2Click(); });
    AdvShapeButton3 = addButton(u"AdvShapeButton3"_s, u"商品报溢"_s, u"list-add"_s, [this] { AdvShapeButton3Click(); });
    AdvShapeButton4 =
        addButton(u"AdvShapeButton4"_s, u"库存盘点"_s, u"edit-select-all"_s, [this] { AdvShapeButton4Click(); });
    AdvShapeButton7 =
        addButton(u"AdvShapeButton7"_s, u"库存查询"_s, u"system-search"_s, [this] { AdvShapeButton7Click(); });
    RzPanel2 = makeLinkPanel(u"RzPanel2"_s, u"更多功能"_s);
    // The first three links run handlers named after buttons 8, 9 and 10, for which this page has
    // no button members; the other links use handlers named after themselves.
    Label1 = addLink(u"Label1"_s, u"库存调拨查询"_s, [this] { AdvShapeButton8Click(); });
    Label2 = addLink(u"Label2"_s, u"报损报溢查询"_s, [this] { AdvShapeButton9Click(); });
    Label8 = addLink(u"Label8"_s, u"库存报警"_s, [this] { AdvShapeButton10Click(); });
    Label5 = addLink(u"Label5"_s, u"库存分布情况"_s, [this] { Label5Click(); });
    Label6 = addLink(u"Label6"_s, u"进销存变动情况"_s, [this] { Label6Click(); });
    Label7 = addLink(u"Label7"_s, u"库存综合查询"_s, [this] { Label7Click(); });
    Label3 = addLink(u"Label3"_s, u"商品移库"_s, [this] { Label3Click(); });
    finishPanels();
}

void TF_KC::AdvShapeButton1Click()
{
    screens::openTab(u"TF_KC_Change"_s, 5, 1);
}

void TF_KC::AdvShapeButton2Click()
{
    screens::openTab(u"TF_Bsd"_s, 5, 2);
}

void TF_KC::AdvShapeButton3Click()
{
    screens::openTab(u"TF_Byd"_s, 5, 3);
}

void TF_KC::AdvShapeButton4Click()
{
    screens::openTab(u"TF_KcPd"_s, 5, 4);
}

// Hands over to the top bar's stock overview, so a change there also applies here. Without a main
// window the click does nothing.
void TF_KC::AdvShapeButton7Click()
{
    if (Form1) {
        Form1->AdvShapeButton3Click();
    }
}

void TF_KC::AdvShapeButton8Click()
{
    screens::openTab(u"TF_KC_ChangeCX"_s, 5, 6);
}

void TF_KC::AdvShapeButton9Click()
{
    screens::openTab(u"TF_BsByCX"_s, 5, 7);
}

void TF_KC::AdvShapeButton10Click()
{
    screens::openTab(u"TF_KC_BJ"_s, 5, 8);
}

// The last number belongs to the screen and not to the control's name: Label5 passes 10, Label6
// passes 11 and Label3 passes 14.
void TF_KC::Label5Click()
{
    screens::openTab(u"TF_kc_kcfbqk"_s, 5, 10);
}

void TF_KC::Label6Click()
{
    screens::openTab(u"TF_kc_jxcbdqk"_s, 5, 11);
}

// Leads to the same top bar handler as AdvShapeButton7Click, so both controls open the same thing.
void TF_KC::Label7Click()
{
    if (Form1) {
        Form1->AdvShapeButton3Click();
    }
}

void TF_KC::Label3Click()
{
    screens::openTab(u"TF_Kc_Spyk"_s, 5, 14);
}
