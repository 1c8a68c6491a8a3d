/*
 * Opens the settings screens, some as tabs and some as modal windows, and answers the backup and
 * restore buttons with a message. This page names its screens directly and does not go through
 * Form1. Other hubs call several of its slots to reach the same screens, so the class names and
 * rights given here govern those entrances too.
 */
#include "shell/hubs/TF_Setup.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "shell/screen_openers.h"

#include <QToolButton>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

// Six columns for sixteen buttons give rows of six, six and four. The numbering skips 2, but the
// grid has no gap, since a cell depends on the order of the calls and not on the name.
TF_Setup::TF_Setup(QWidget *parent) : hubs::HubFrame(u"F_Setup1"_s, 6, parent)
{
    RzPanel1 = makeButtonPanel(u"RzPanel1"_s);
    AdvShapeButton1 =
        addButton(u"AdvShapeButton1"_s, u"配件设置"_s, u"emblem-package"_s, [this] { AdvShapeButton1Click(); });
    AdvShapeButton3 =
        addButton(u"AdvShapeButton3"_s, u"供货商设置"_s, u"contact-new"_s, [this] { AdvShapeButton3Click(); });
    AdvShapeButton4 =
        addButton(u"AdvShapeButton4"_s, u"客户设置"_s, u"address-book-new"_s, [this] { AdvShapeButton4Click(); });
    AdvShapeButton5 =
        addButton(u"AdvShapeButton5"_s, u"仓库设置"_s, u"system-file-manager"_s, [this] { AdvShapeButton5Click(); });
    AdvShapeButton6 =
        addButton(u"AdvShapeButton6"_s, u"员工设置"_s, u"system-users"_s, [this] { AdvShapeButton6Click(); });
    AdvShapeButton7 = addButton(u"AdvShapeButton7"_s, u"操作员设置"_s, u"preferences-desktop-personal"_s,
                                [this] { AdvShapeButton7Click(); });
    AdvShapeButton8 =
        addButton(u"AdvShapeButton8"_s, u"其他设置"_s, u"preferences-other"_s, [this] { AdvShapeButton8Click(); });
    AdvShapeButton9 = addButton(u"AdvShapeButton9"_s, u"服务项目"_s, u"applications-engineering"_s,
                                [this] { AdvShapeButton9Click(); });
    AdvShapeButton10 =
        addButton(u"AdvShapeButton10"_s, u"期初建账"_s, u"document-new"_s, [this] { AdvShapeButton10Click(); });
    AdvShapeButton11 =
        addButton(u"AdvShapeButton11"_s, u"条码打印"_s, u"document-print"_s, [this] { AdvShapeButton11Click(); });
    AdvShapeButton12 =
        addButton(u"AdvShapeButton12"_s, u"参数设置"_s, u"preferences-system"_s, [this] { AdvShapeButton12Click(); });
    AdvShapeButton13 =
        addButton(u"AdvShapeButton13"_s, u"数据备份"_s, u"document-save"_s, [this] { AdvShapeButton13Click(); });
    AdvShapeButton14 =
        addButton(u"AdvShapeButton14"_s, u"数据恢复"_s, u"document-revert"_s, [this] { AdvShapeButton14Click(); });
    AdvShapeButton15 =
        addButton(u"AdvShapeButton15"_s, u"报表设计"_s, u"document-page-setup"_s, [this] { AdvShapeButton15Click(); });
    AdvShapeButton16 = addButton(u"AdvShapeButton16"_s, u"付款方式"_s, u"accessories-calculator"_s,
                                 [this] { AdvShapeButton16Click(); });
    AdvShapeButton17 = addButton(u"AdvShapeButton17"_s, u"查看日志"_s, u"accessories-text-editor"_s,
                                 [this] { AdvShapeButton17Click(); });
    // This page makes no link panel; finishPanels tests for that and sizes the button panel alone.
    finishPanels();
}

// Also called by the purchasing and sales hubs, so a new class name or right here changes all
// three entrances.
void TF_Setup::AdvShapeButton1Click()
{
    screens::openTab(u"TF_Part"_s, 1, 1);
}

// The purchasing hub's AdvShapeButton7 ends here as well.
void TF_Setup::AdvShapeButton3Click()
{
    screens::openTab(u"TF_Set_Provide"_s, 1, 12);
}

// The sales hub's AdvShapeButton9 ends here as well.
void TF_Setup::AdvShapeButton4Click()
{
    screens::openTab(u"TF_Set_Customer"_s, 1, 13);
}

void TF_Setup::AdvShapeButton5Click()
{
    // Opened modally where the slots above use a tab; the rights numbers are passed in the same
    // way.
    screens::openModal(u"TF_Set_WareHouse"_s, 1, 14);
}

// The purchasing hub's AdvShapeButton8 ends here as well.
void TF_Setup::AdvShapeButton6Click()
{
    screens::openTab(u"TF_Set_Personnel"_s, 1, 15);
}

void TF_Setup::AdvShapeButton7Click()
{
    screens::openModal(u"TF_Set_Use"_s, 1, 16);
}

void TF_Setup::AdvShapeButton8Click()
{
    // Gives no rights numbers, so the defaults of openModal apply.
    screens::openModal(u"TF_Set_Other"_s);
}

void TF_Setup::AdvShapeButton9Click()
{
    screens::openTab(u"TF_SetItems"_s, 1, 7);
}

void TF_Setup::AdvShapeButton10Click()
{
    screens::openTab(u"TF_PartBegin"_s, 1, 25);
}

void TF_Setup::AdvShapeButton11Click()
{
    // Like AdvShapeButton8Click, leaves the rights numbers to the defaults, here those of openTab.
    screens::openTab(u"TF_Set_BarCode"_s);
}

void TF_Setup::AdvShapeButton12Click()
{
    screens::openModal(u"TF_Set_Parameter"_s, 1, 23);
}

// Makes no backup itself: the message sends the user to the data server program. No opener is
// involved that could take the rights numbers, so the slot calls checkRight directly, and a
// refused right means the message is not shown.
void TF_Setup::AdvShapeButton13Click()
{
    if (core::checkRight(1, 17)) {
        core::dialogs().inform(u"请使用数据服务端备份数据库！"_s, u"系统信息"_s);
    }
}

// Follows the same pattern as the backup slot, but under its own right, 1, 18 instead of 1, 17, so
// the two can be granted separately.
void TF_Setup::AdvShapeButton14Click()
{
    if (core::checkRight(1, 18)) {
        core::dialogs().inform(u"请使用数据服务端恢复数据库！"_s, u"系统信息"_s);
    }
}

void TF_Setup::AdvShapeButton15Click()
{
    screens::openModal(u"TF_Report"_s, 1, 19);
}

void TF_Setup::AdvShapeButton16Click()
{
    screens::openModal(u"TF_Set_Settlement"_s, 1, 26);
}

void TF_Setup::AdvShapeButton17Click()
{
    screens::openModal(u"TF_Log"_s, 1, 21);
}
