/*
 * Builds a grid of buttons from a table and opens the template behind a clicked button in a report
 * designer. A click passes the bare file name through design to designTemplate, which adds the
 * report folder and calls the function held by designerRun. That function is shared by the whole
 * process, so setDesignerRun affects open dialogs as well as direct callers of designTemplate.
 */
#include "printing/TF_Report.h"

#include "base/dialogs.h"
#include "printing/U_Print.h"

#include <QDir>
#include <QGridLayout>
#include <QPushButton>
#include <report_engine/designer/report_designer.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One button of the dialog. The number gives the object name and the place in the tab order, while
// column and row give the grid cell, so the two orders are independent of each other.
struct TemplateButton
{
    int number;
    const char16_t *caption;
    const char16_t *file; // empty: the exit button
    int column;
    int row;
};

// Three columns from the top, in the order the operator knows them.
const TemplateButton buttons[] = {
    {1, u"入库单", u"rkd.xml", 0, 0},        {3, u"销售单", u"xsd.xml", 0, 1},
    {5, u"估价单", u"gjd.xml", 0, 2},        {7, u"调拔单", u"dbd.xml", 0, 3},
    {13, u"派工单", u"pgd.xml", 0, 4},       {16, u"采购订单", u"cgdd.xml", 0, 5},
    {2, u"采购退货单", u"thd.xml", 1, 0},    {4, u"销售退货单", u"xsthd.xml", 1, 1},
    {6, u"快修单", u"wxd.xml", 1, 2},        {8, u"报损单", u"bsd.xml", 1, 3},
    {14, u"领料单", u"lld.xml", 1, 4},       {17, u"销售订单", u"xsdd.xml", 1, 5},
    {9, u"报溢单", u"byd.xml", 2, 0},        {10, u"付款单", u"fkd.xml", 2, 1},
    {11, u"收款单", u"skd.xml", 2, 2},       {15, u"维修结算", u"wxjsd.xml", 2, 3},
    {18, u"销售换货单", u"xshhd.xml", 2, 4}, {12, u"退出", u"", 2, 5},
};

TF_Report::DesignerRun &designerRun()
{
    // Created on first use. The reference lets setDesignerRun replace the same object that
    // designTemplate calls.
    static TF_Report::DesignerRun run = [](const QString &path) {
        platform::report_engine::ReportDesigner designer;
        designer.open(path);
        core::dialogs().exec(designer);
    };
    return run;
}

} // namespace

TF_Report::TF_Report(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Report"_s);
    setWindowTitle(u"报表设计"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(12);
    // Qt's default tab order is the order of creation, so the buttons are created by number, not
    // by table position: 1 in column 0 is followed by 2 in column 1. A table entry numbered above
    // 18 would get no button until this limit is raised.
    for (int number = 1; number <= 18; ++number) { // tab order follows the button numbers
        for (const TemplateButton &b : buttons) {
            if (b.number != number) {
                continue;
            }
            auto *button = new QPushButton(QString::fromUtf16(b.caption), this);
            button->setObjectName(u"Button%1"_s.arg(b.number));
            button->setCursor(Qt::PointingHandCursor);
            button->setMinimumSize(96, 28);
            grid->addWidget(button, b.row, b.column);
            const QString file = QString::fromUtf16(b.file);
            if (file.isEmpty()) {
                connect(button, &QPushButton::clicked, this, &QDialog::reject);
            } else {
                // The file name is captured by value because the local variable ends with this
                // loop pass, long before a click.
                connect(button, &QPushButton::clicked, this, [this, file] { design(file); });
            }
        }
    }
}

void TF_Report::setDesignerRun(DesignerRun run)
{
    // The function must not be empty: designTemplate calls it unchecked, and an empty
    // std::function throws when called.
    designerRun() = std::move(run);
}

QPushButton *TF_Report::button(int number) const
{
    // Finds the button by the object name given in the constructor; a number without a button,
    // such as 19, returns null.
    return findChild<QPushButton *>(u"Button%1"_s.arg(number));
}

void TF_Report::designTemplate(const QString &fileName)
{
    designerRun()(QDir(U_Print::reportFolder()).filePath(fileName));
}

void TF_Report::design(const QString &fileName)
{
    designTemplate(fileName);
}
