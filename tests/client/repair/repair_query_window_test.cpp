// What the repair query's window does for every page, offscreen through the real proxy on both
// backends: the date presets of the current page, the reprint of the row's bill, the edited copy of
// the bill row, the service-line menu on the pages that borrow it, and the layouts it remembers:
// the bill list per operator, the other lists per form, the detail and picker lists as designed.
#include "../print/pdf_capture.h"
#include "base/U_Public.h"
#include "grids/data_grid.h"
#include "printing/U_Print.h"
#include "repair/TF_wx_cx.h"
#include "repair/repair_entries.h"
#include "repair/wx_cx_bill_tab.h"
#include "repair/wx_cx_customer_picker.h"
#include "repair/wx_cx_parts_tab.h"
#include "repair/wx_cx_service_tab.h"
#include "repair_query_fixture.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_wx.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

class RepairQueryWindow : public RepairQueryFixture
{
protected:
    static QAction *action(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions()) {
            if (a->text() == text) {
                return a;
            }
        }
        ADD_FAILURE() << "no entry " << text.toStdString();
        return nullptr;
    }
    static bool visibleColumn(grids::DataGrid *grid, const QString &field)
    {
        return grid->columnVisible(grid->columnIndex(field));
    }
    static void hideColumn(grids::DataGrid *grid, const QString &field)
    {
        grid->setColumnVisible(grid->columnIndex(field), false);
    }
};

TEST_F(RepairQueryWindow, presetsSetTheCurrentPagesRangeAndRunItsQuery)
{
    TF_wx_cx screen;
    screen.show();
    screen.PageControl1->setCurrentIndex(TF_wx_cx::PartLines);
    action(screen.PopupMenu_Date, u"所有"_s)->trigger();
    EXPECT_TRUE(screen.partsTab->CDS_Pj.active());
    EXPECT_FALSE(screen.billTab->CDS_Wxd.active());
    EXPECT_LT(screen.partsTab->DateTimePicker1->date(), QDate(2026, 1, 1));
    EXPECT_EQ(screen.billTab->DateTimePicker1->date().day(), 1); // untouched: the first of this month
    EXPECT_EQ(screen.partsTab->CDS_Pj.RecordCount(), 3);         // B1's two and B2's; B3's is in 三仓库
}

TEST_F(RepairQueryWindow, viewPrintsTheRowsBillAsAReprintWithPreview)
{
    std::vector<CapturedReport> reports;
    QTemporaryDir printed;
    U_Print::setReportFolder(QDir(qEnvironmentVariable("WX_SOURCE_DIR")).filePath(u"report"_s));
    U_Print::setReportOutput(std::make_unique<PdfCapture>(printed.path(), &reports));
    TF_wx_cx screen;
    screen.show();
    screen.Button_View->click(); // no row: nothing
    repair::WxCxServiceTab &lines = *screen.serviceTab;
    screen.PageControl1->setCurrentIndex(TF_wx_cx::ServiceLines);
    lines.showBill(bill[u"B2"_s], QDate(2026, 12, 1), QDate(2026, 12, 31));
    screen.Button_View->click();
    screen.PageControl1->setCurrentIndex(TF_wx_cx::StaffResults);
    screen.Button_View->click(); // not on the other pages
    U_Print::setReportOutput(nullptr);
    U_Print::setReportFolder(QString());
    ASSERT_EQ(reports.size(), 1u) << shownTexts();
    EXPECT_TRUE(reports[0].preview);
    EXPECT_TRUE(reports[0].text.contains(bill[u"B2"_s])) << reports[0].text.toStdString();
    EXPECT_TRUE(reports[0].text.contains(u"四轮定位"_s));
}

TEST_F(RepairQueryWindow, theEditedCopyGetsTheBillRow)
{
    std::vector<repair::EditedCopySource> opened;
    repair::openEditedCopy.install([&](const repair::EditedCopySource &s) { opened.push_back(s); });
    TF_wx_cx screen;
    screen.show();
    QAction *copy = action(screen.PopupMenu_Wxd, u"打印维修单(虚开配件或维修)"_s);
    copy->trigger(); // no row: nothing
    screen.billTab->CheckBox_qk->setChecked(true);
    screen.billTab->QueryClick();
    screen.billTab->CDS_Wxd.Locate({u"id"_s}, {bill[u"B2"_s]});
    copy->trigger();
    repair::openEditedCopy.install({});
    ASSERT_EQ(opened.size(), 1u);
    const repair::EditedCopySource &s = opened[0];
    EXPECT_EQ(QStringList({s.id, QString::number(s.KhHyZt), s.C_id, s.C_Name, s.CarNO, s.wxlb, s.cjh, s.gzms,
                           s.Date_Time, s.Begin_Date_Time}),
              QStringList({bill[u"B2"_s], u"0"_s, u"K3"_s, u"王五"_s, u"赣B200"_s, u"保养"_s, u"VIN0001"_s, u"异响"_s,
                           u"2026-12-12 10:00:00"_s, u"2026-12-15 08:00:00"_s}));
}

TEST_F(RepairQueryWindow, borrowedServiceLineMenuActsOnTheServiceLinesOnly)
{
    TF_wx_cx screen;
    screen.show();
    repair::WxCxTab *staff = screen.page(TF_wx_cx::StaffResults);
    ASSERT_FALSE(staff->gridsWithServiceLineMenu().isEmpty());
    screen.serviceTab->showBill(bill[u"B1"_s], QDate(2026, 12, 1), QDate(2026, 12, 31));
    screen.PageControl1->setCurrentIndex(TF_wx_cx::StaffResults);
    dialogs->executed.clear();
    action(screen.PopupMenu_Items, u"反 结 账"_s)->trigger();
    EXPECT_TRUE(dialogs->executed.isEmpty());
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM PJ_CK"_s), u"5"_s);
    action(screen.PopupMenu_Items, u"查看该单的用料"_s)->trigger(); // the service-line page's row
    EXPECT_EQ(screen.PageControl1->currentIndex(), int(TF_wx_cx::PartLines));
    EXPECT_EQ(screen.partsTab->AdvEdit_djh->text(), bill[u"B1"_s]);
}

// Docked as the operator opens it: the docking keeps every grid under the form, so what the window
// restores afterwards decides.
TEST_F(RepairQueryWindow, layoutsAreKeptPerOperatorPerFormOrAsDesigned)
{
    const QString name = U_Public::U_Name;
    TForm1 main;
    main.show();
    main.Timer_Mrtx->stop();
    main.Timer_ShowTx->stop();
    const auto open = [&main]() -> TF_wx_cx * {
        main.F_wx1->AdvShapeButton3Click();
        return main.findChild<TF_wx_cx *>();
    };
    {
        TF_wx_cx *screen = open();
        ASSERT_NE(screen, nullptr) << shownTexts();
        hideColumn(screen->billTab->DBGridEh_Wxd, u"CarNO"_s);
        hideColumn(screen->serviceTab->DBGridEh_Items, u"CarNO"_s);
        hideColumn(screen->billTab->DBGridEh_Wxd_Wx, u"bz"_s);
        hideColumn(screen->picker->DBGridEh_Khxx, u"dz"_s);
        screen->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    struct Case
    {
        QString operatorName;
        bool billPlate;
    };
    for (const Case &c : {Case{name, false}, Case{u"clerk"_s, true}}) {
        SCOPED_TRACE(c.operatorName.toStdString());
        U_Public::U_Name = c.operatorName;
        TF_wx_cx *screen = open();
        ASSERT_NE(screen, nullptr) << shownTexts();
        EXPECT_EQ(visibleColumn(screen->billTab->DBGridEh_Wxd, u"CarNO"_s), c.billPlate);
        EXPECT_FALSE(visibleColumn(screen->serviceTab->DBGridEh_Items, u"CarNO"_s));
        EXPECT_TRUE(visibleColumn(screen->billTab->DBGridEh_Wxd_Wx, u"bz"_s));
        EXPECT_TRUE(visibleColumn(screen->picker->DBGridEh_Khxx, u"dz"_s));
        EXPECT_FALSE(visibleColumn(screen->billTab->DBGridEh_Wxd, u"W_Name"_s)); // hidden by design
        // A list once showed W_Name twice, the second hidden; its restore hid "出库仓库" as well.
        EXPECT_TRUE(visibleColumn(screen->partsTab->DBGridEh_Pj, u"W_Name"_s));
        screen->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    U_Public::U_Name = name;
}

} // namespace
