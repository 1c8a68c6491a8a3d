/*
 * Opens the repair workshop's screens as tabs. Each button leads to one slot, and each slot names
 * its own screen class, with no detour through Form1 or another hub. The page has buttons only, so
 * the link half of the base class stays unused.
 */
#include "shell/hubs/TF_wx.h"

#include "shell/screen_openers.h"

#include <QToolButton>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

// Twelve buttons in four columns fill three rows. The call order sets the places: AdvShapeButton6
// is added eighth, so index 7 puts it in row 1, column 3, counting from 0, ahead of
// AdvShapeButton5.
TF_wx::TF_wx(QWidget *parent) : hubs::HubFrame(u"F_wx1"_s, 4, parent)
{
    RzPanel1 = makeButtonPanel(u"RzPanel1"_s);
    AdvShapeButton1 =
        addButton(u"AdvShapeButton1"_s, u"估价单"_s, u"accessories-text-editor"_s, [this] { AdvShapeButton1Click(); });
    AdvShapeButton2 =
        addButton(u"AdvShapeButton2"_s, u"快修单"_s, u"applications-engineering"_s, [this] { AdvShapeButton2Click(); });
    AdvShapeButton3 =
        addButton(u"AdvShapeButton3"_s, u"维修查询"_s, u"edit-find"_s, [this] { AdvShapeButton3Click(); });
    AdvShapeButton4 =
        addButton(u"AdvShapeButton4"_s, u"收款分析"_s, u"accessories-calculator"_s, [this] { AdvShapeButton4Click(); });
    AdvShapeButton10 =
        addButton(u"AdvShapeButton10"_s, u"派工单"_s, u"document-send"_s, [this] { AdvShapeButton10Click(); });
    AdvShapeButton11 =
        addButton(u"AdvShapeButton11"_s, u"维修领料"_s, u"emblem-package"_s, [this] { AdvShapeButton11Click(); });
    AdvShapeButton12 =
        addButton(u"AdvShapeButton12"_s, u"费用结算"_s, u"emblem-default"_s, [this] { AdvShapeButton12Click(); });
    AdvShapeButton6 =
        addButton(u"AdvShapeButton6"_s, u"估价单查询"_s, u"edit-find-replace"_s, [this] { AdvShapeButton6Click(); });
    AdvShapeButton5 =
        addButton(u"AdvShapeButton5"_s, u"派工单查询"_s, u"system-search"_s, [this] { AdvShapeButton5Click(); });
    AdvShapeButton8 =
        addButton(u"AdvShapeButton8"_s, u"领料单查询"_s, u"document-open"_s, [this] { AdvShapeButton8Click(); });
    AdvShapeButton7 = addButton(u"AdvShapeButton7"_s, u"积分管理"_s, u"starred"_s, [this] { AdvShapeButton7Click(); });
    AdvShapeButton_Jcd =
        addButton(u"AdvShapeButton_Jcd"_s, u"接车单"_s, u"x-office-document"_s, [this] { AdvShapeButton_JcdClick(); });
    // Comes after the last addButton so that the panel is sized with all its rows in place.
    finishPanels();
}

void TF_wx::AdvShapeButton1Click()
{
    screens::openTab(u"TF_wx_Quotations"_s, 4, 1);
}

void TF_wx::AdvShapeButton2Click()
{
    screens::openTab(u"TF_wx_wxd"_s, 4, 2);
}

void TF_wx::AdvShapeButton3Click()
{
    screens::openTab(u"TF_wx_cx"_s, 4, 5);
}

void TF_wx::AdvShapeButton4Click()
{
    // The sales hub opens the same class under right 3, 6. The two entrances can thus be granted
    // separately, and a change to one does not affect the other.
    screens::openTab(u"TF_SK"_s, 4, 8);
}

void TF_wx::AdvShapeButton10Click()
{
    screens::openTab(u"TF_wx_pgd"_s, 4, 10);
}

void TF_wx::AdvShapeButton11Click()
{
    screens::openTab(u"TF_wx_wxll"_s, 4, 11);
}

void TF_wx::AdvShapeButton12Click()
{
    screens::openTab(u"TF_wx_fyjs"_s, 4, 12);
}

void TF_wx::AdvShapeButton6Click()
{
    screens::openTab(u"TF_wx_QuotationsCX"_s, 4, 6);
}

// The right's second number does not follow the button's number: button 5 uses 15, while button 6
// uses 6. Take the pair from the call and not from the name.
void TF_wx::AdvShapeButton5Click()
{
    screens::openTab(u"TF_PgdCX"_s, 4, 15);
}

void TF_wx::AdvShapeButton8Click()
{
    screens::openTab(u"TF_LldCx"_s, 4, 17);
}

void TF_wx::AdvShapeButton7Click()
{
    screens::openTab(u"TF_jfgl"_s, 4, 19);
}

void TF_wx::AdvShapeButton_JcdClick()
{
    // The one slot on this page that passes no rights numbers, leaving openTab to its defaults.
    screens::openTab(u"TF_Wx_Jcd"_s);
}
