/*
 * Builds the money page, whose four buttons each open their screen through screens::openModal,
 * with 6 and the button's own number from 1 to 4.
 */
#include "shell/hubs/TF_Money.h"

#include "shell/screen_openers.h"

#include <QToolButton>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

// The page has one button panel and no links, so finishPanels follows directly after the last
// button.
TF_Money::TF_Money(QWidget *parent) : hubs::HubFrame(u"F_Money1"_s, 4, parent)
{
    RzPanel1 = makeButtonPanel(u"RzPanel1"_s);
    AdvShapeButton1 =
        addButton(u"AdvShapeButton1"_s, u"费用支出"_s, u"list-remove"_s, [this] { AdvShapeButton1Click(); });
    AdvShapeButton2 = addButton(u"AdvShapeButton2"_s, u"其他收入"_s, u"list-add"_s, [this] { AdvShapeButton2Click(); });
    AdvShapeButton3 =
        addButton(u"AdvShapeButton3"_s, u"现金银行"_s, u"accessories-calculator"_s, [this] { AdvShapeButton3Click(); });
    AdvShapeButton4 =
        addButton(u"AdvShapeButton4"_s, u"经营情况表"_s, u"applications-office"_s, [this] { AdvShapeButton4Click(); });
    finishPanels();
}

// Opened as a modal window and not as a tab, so it does not go through openTab like most screens
// of the inventory and member pages.
void TF_Money::AdvShapeButton1Click()
{
    screens::openModal(u"TF_Money_Out"_s, 6, 1);
}

void TF_Money::AdvShapeButton2Click()
{
    screens::openModal(u"TF_Money_In"_s, 6, 2);
}

void TF_Money::AdvShapeButton3Click()
{
    screens::openModal(u"TF_Money_Yh"_s, 6, 3);
}

void TF_Money::AdvShapeButton4Click()
{
    screens::openModal(u"TF_Money_Jyqk"_s, 6, 4);
}
