// The repair workbench walked as the workshop uses it, offscreen through the real proxy on both
// backends: a job with a service line shared by two mechanics and a part is settled in the quick
// repair order, found in the repair query's bill, line and staff pages, reversed from the bill page,
// reopened from the temporary bill list and settled again; the query then shows the same figures
// and the commissions once, the books agree, and an edited copy of the bill is saved and printed
// with its mark on every page while the settled bill stays as it was.
//
// Under xvfb-run with WX_SCREENSHOT_DIR set it also leaves a look at every page of the query docked
// in the main window, the temporary bill list, the edited copy and its marked preview.
#include "../print/pdf_capture.h"
#include "base/U_Public.h"
#include "dataset_rows.h"
#include "grid_clicks.h"
#include "grids/data_grid.h"
#include "grids/grid_footer.h"
#include "lookups/U_Public_settings.h"
#include "pickers/TF_wx_fjz.h"
#include "printing/U_Print.h"
#include "repair/TF_Items_Sl.h"
#include "repair/TF_Temp_djWx.h"
#include "repair/TF_Wxd_Temp.h"
#include "repair/TF_wx_cx.h"
#include "repair/TF_wx_wxd.h"
#include "repair/repair_settings.h"
#include "repair/wx_cx_bill_tab.h"
#include "repair/wx_cx_parts_tab.h"
#include "repair/wx_cx_service_tab.h"
#include "repair/wx_cx_staff_tab.h"
#include "repair/wx_cx_vehicle_tab.h"
#include "repair_screen_fixture.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_wx.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <client_dataset.h>
#include <pickers/TF_Hint.h>
#include <report_engine/preview/preview_dialog.h>
#include <report_engine/report.h>

using namespace Qt::Literals::StringLiterals;

// Failures show texts as text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString plate = u"粤B12345"_s;

// The captured PDF of a preview, after a look at the preview window the operator would get.
class PreviewLook : public PdfCapture
{
public:
    using PdfCapture::PdfCapture;
    bool preview(const platform::report_engine::Report &report, QString *error) override
    {
        if (std::optional<platform::report_engine::LayoutResult> laid = report.prepare(error)) {
            platform::report_engine::PreviewDialog window(std::move(laid->pages));
            window.resize(1366, 768);
            test_support::screenshot(window, u"TF_Wxd_Temp_preview"_s);
        }
        return PdfCapture::preview(report, error);
    }
};

QString footer(grids::DataGrid *grid, const QString &field)
{
    return grid->footer()->text(grid->columnIndex(field));
}

QStringList sorted(QStringList rows)
{
    rows.sort();
    return rows;
}

class RepairWorkbenchWalk : public RepairScreenFixture
{
protected:
    // The temporary bill list is registered with the workshop's lists, as the program does it.
    static void SetUpTestSuite()
    {
        RepairScreenFixture::SetUpTestSuite();
        repair::registerSettingsScreens();
    }
    void SetUp() override
    {
        RepairScreenFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_decimals = U_Public::htxsw;
        U_Public::htxsw = 2;
        U_Print::setReportFolder(QDir(qEnvironmentVariable("WX_SOURCE_DIR")).filePath(u"report"_s));
        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        seed({u"PartBasic"_s,
              u"Stock"_s,
              u"StockChange"_s,
              u"PJ_CK"_s,
              u"TempSheet"_s,
              u"Temp_Ygtc"_s,
              u"Items_Ygtc"_s,
              u"CustomerBasic"_s,
              u"C_CarBasic"_s,
              u"PersonnelBasic"_s,
              u"RepairBasic"_s,
              u"Member"_s,
              u"M_Money"_s,
              u"ProvideBasic"_s,
              u"wxlb"_s,
              u"Quotations"_s,
              u"Qtjc"_s,
              u"GhsFk"_s,
              u"KHFk"_s,
              u"Member_Account"_s,
              u"Hyyyjl"_s,
              u"PJ_CK_Temp"_s,
              u"StockChange_Temp"_s,
              u"Wxd_Temp_PrintLog"_s,
              u"Stock_Yj"_s},
             {
                 u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, CarType, EngineNO, ShelfNO, c_lcs) VALUES "
                 "('粤B12345', 'K1', '', '轿车', 'E1', 'VIN1', 1200)"_s,
                 u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_NameShort, Personnel_Stop, "
                 "Chain_Name) VALUES ('Y2', '李强', 'lq', 0, %1)"_s.arg(sql::quoted(U_Public::Chain_Name)),
                 u"INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense, R_FetchMoney, R_Zt, MrORWx) VALUES "
                 "('R1', '更换机油', 'ghjy', 50, 10, 0, 1)"_s,
                 u"INSERT INTO wxlb (wxlb, mr) VALUES ('保养', -1)"_s,
                 // Another vehicle in the workshop and a booking of the day, for the last two pages.
                 u"INSERT INTO Quotations (id, WX_ZT, p_ID, P_Name, dj, sl, dzl, w_name, CarNO, XS_ZT, C_ID, C_Name, "
                 "C_Linkman, C_Tel, KhHyZt, wxlb, Personnel_Name, Begin_Date_Time) VALUES ('GJ1', 1, 'R1', "
                 "'更换机油', 50, 1, 1, '', '粤A77777', 0, 'K1', '张三', '张三', '13800000000', 0, '保养', '李强', "
                 "'%1 08:30:00')"_s.arg(today),
                 u"INSERT INTO Hyyyjl (cphm, lxdh, zt, yynr, yyrq1, yyrqbz, bz, OpenID) VALUES "
                 "('粤B12345', '13800000000', 0, '保养', '%1 09:00:00', '%1 09:00-09:30', '', 'o1')"_s.arg(today),
             });
    }
    void TearDown() override
    {
        U_Public::htxsw = m_decimals;
        U_Print::setReportFolder({});
        RepairScreenFixture::TearDown();
    }

    // The operator's bill: K1's car, R1 done by 陈刚 and 李强 together, two B01 from stock, cash.
    void enterJob(TF_wx_wxd &order)
    {
        order.AdvEdit_khmc->setText(u"K1"_s);
        order.FindKh();
        order.AdvComboBox_jbr->setCurrentIndex(order.AdvComboBox_jbr->findText(u"陈刚"_s));
        order.AdvComboBox_fkfs->setCurrentIndex(order.AdvComboBox_fkfs->findText(u"现金"_s));
        emit order.AdvComboBox_fkfs->activated(order.AdvComboBox_fkfs->currentIndex());
        order.CheckBox2->setChecked(false);
        order.AdvEdit_wxxm->setText(u"ghjy"_s);
        order.QuickItem();
        onNext<TF_Items_Sl>([](TF_Items_Sl &line) {
            for (const auto &[id, amount] : {std::pair{u"Y1"_s, 8}, std::pair{u"Y2"_s, 12}}) {
                repair::StaffShare s;
                s.staffId = id;
                s.amount = Currency::fromInteger(amount);
                s.kind = u"按固定金额"_s;
                ASSERT_TRUE(line.tick(s));
            }
            line.Button1Click();
        });
        order.EditItem();
        quickPart(order, u"2"_s);
    }
    void settle(TF_wx_wxd &order)
    {
        onNext<TF_Hint>([](TF_Hint &hint) {
            hint.RadioButton2->click();
            hint.Button1->click();
        });
        order.Button1Click();
    }

    // The repair query as the repair hub opens it, docked in the main window.
    TF_wx_cx &openQuery(TForm1 &main)
    {
        main.resize(1366, 768);
        main.show();
        main.Timer_Mrtx->stop();
        main.Timer_ShowTx->stop();
        main.F_wx1->AdvShapeButton3Click();
        auto *query = main.findChild<TF_wx_cx *>();
        EXPECT_NE(query, nullptr) << shownTexts();
        return *query;
    }
    // Every page of the query on today's range, queried, with the rows clicked whose details show
    // below: the job's bill, 陈刚's commissions and the vehicle in the workshop.
    void queryAll(TF_wx_cx &query)
    {
        query.partsTab->RadioButton1->setChecked(true);
        for (int i = TF_wx_cx::Bills; i <= TF_wx_cx::Bookings; ++i) {
            query.PageControl1->setCurrentIndex(i);
            repair::WxCxTab *page = query.page(i);
            page->fromDate()->setDate(QDate::currentDate().addDays(-1));
            page->toDate()->setDate(QDate::currentDate());
            page->queryButton()->click();
        }
        query.PageControl1->setCurrentIndex(TF_wx_cx::Bills);
        test_support::clickCell(*query.billTab->DBGridEh_Wxd, 0, u"单据号"_s);
        query.PageControl1->setCurrentIndex(TF_wx_cx::StaffResults);
        repair::WxCxStaffTab &staff = staffTab(query);
        if (staff.CDS_Ygtc->Locate({u"ygmc"_s}, {u"陈刚"_s})) {
            test_support::clickCell(*staff.DBGridEh_Ygtc, staff.CDS_Ygtc->RecNo() - 1, u"维修员工"_s);
        }
        query.PageControl1->setCurrentIndex(TF_wx_cx::WorkshopVehicles);
        test_support::clickCell(
            *static_cast<repair::WxCxVehicleTab &>(*query.page(TF_wx_cx::WorkshopVehicles)).DBGridEh_CarZT, 0,
            u"车牌号码"_s);
    }
    static repair::WxCxStaffTab &staffTab(TF_wx_cx &query)
    {
        return static_cast<repair::WxCxStaffTab &>(*query.page(TF_wx_cx::StaffResults));
    }
    // What the query shows of the job: its bill, its lines and the staff page with its footers.
    QStringList shownJob(TF_wx_cx &query)
    {
        repair::WxCxStaffTab &staff = staffTab(query);
        QStringList shown = datasetRows(
            query.billTab->CDS_Wxd, {u"C_Name"_s, u"CarNO"_s, u"PJ_JE"_s, u"WX_JE"_s, u"YS_je"_s, u"SS_je"_s, u"qk"_s});
        shown << datasetRows(query.serviceTab->CDS_Items,
                             {u"P_ID"_s, u"R_Name"_s, u"sl"_s, u"ze"_s, u"Personnel_Name_wx"_s});
        shown << datasetRows(query.partsTab->CDS_Pj, {u"P_ID"_s, u"P_Name"_s, u"sl"_s, u"zje"_s, u"W_Name"_s});
        shown << sorted(datasetRows(*staff.CDS_Ygtc, {u"ygmc"_s, u"cs"_s, u"zje"_s, u"tcje"_s}));
        shown << footer(staff.DBGridEh_Ygtc, u"cs"_s) + u" "_s + footer(staff.DBGridEh_Ygtc, u"zje"_s) + u" "_s +
                     footer(staff.DBGridEh_Ygtc, u"tcje"_s);
        shown << datasetRows(*staff.CDS_YgtcMx, {u"R_Name"_s, u"sl"_s, u"ze"_s, u"tcje"_s});
        return shown;
    }
    // The settled bill, its stock, its money and its commissions.
    QString settledSide(const QString &id)
    {
        const QString number = sql::quoted(id);
        return QStringList{
            column(u"SELECT id || ':' || Dj_zt || ':' || YS_je || ':' || SS_je || ':' || pj_je || ':' || wx_je "
                   "FROM PJ_CK WHERE id = "_s +
                   number),
            column(u"SELECT P_ID || ':' || sl || ':' || dj || ':' || dzl FROM StockChange WHERE id = "_s + number +
                   u" ORDER BY Auto_ID"_s),
            column(u"SELECT ygid || ':' || tcje FROM Items_Ygtc WHERE djid = "_s + number + u" ORDER BY ygid"_s),
            column(u"SELECT P_ID || ':' || Part_SL FROM Stock ORDER BY P_ID"_s),
            column(u"SELECT C_Money FROM CustomerBasic"_s),
            column(u"SELECT COUNT(*) FROM KHFk"_s)}
            .join(u" / "_s);
    }

private:
    int m_decimals = 2;
};

TEST_F(RepairWorkbenchWalk, settleQueryReverseSettleAgainAndPrintAnEditedCopy)
{
    // 1. The job settled in the quick repair order: parts 80, labour 50, paid in cash.
    TF_wx_wxd order;
    enterJob(order);
    ASSERT_EQ(order.CDS_Wx_Items_Ygtc->RecordCount(), 2) << shownTexts();
    EXPECT_EQ(order.AdvEdit_zje->text(), u"130.00"_s);
    settle(order);
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    const QString first = column(u"SELECT id FROM PJ_CK WHERE Dj_zt = 4"_s);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());

    // 2. The repair query finds it on every page; the shared line counts half for each mechanic.
    TForm1 main;
    TF_wx_cx &query = openQuery(main);
    ASSERT_FALSE(HasFatalFailure());
    queryAll(query);
    const QStringList settledJob = shownJob(query);
    EXPECT_EQ(settledJob, (QStringList{u"张三 粤B12345 80 50 130 130 0"_s, u"R1 更换机油 1 50 陈刚;李强;"_s,
                                       u"B01 机油滤芯 2 80 总仓库"_s, u"李强 0.5 25 12"_s, u"陈刚 0.5 25 8"_s,
                                       u"1 50.00 20.00"_s, u"更换机油 0.5 25 8"_s}))
        << shownTexts();
    const QStringList shots = {u"TF_wx_cx_walk_bills"_s, u"TF_wx_cx_walk_service_lines"_s, u"TF_wx_cx_walk_parts"_s,
                               u"TF_wx_cx_walk_staff"_s, u"TF_wx_cx_walk_vehicles"_s,      u"TF_wx_cx_walk_bookings"_s};
    for (int i = TF_wx_cx::Bills; i <= TF_wx_cx::Bookings; ++i) {
        query.PageControl1->setCurrentIndex(i);
        test_support::screenshot(query, shots[i]);
    }

    // 3. "反结账" on the bill page through its dialog: the bill leaves the list for the temporary bills.
    query.PageControl1->setCurrentIndex(TF_wx_cx::Bills);
    ASSERT_TRUE(query.billTab->CDS_Wxd.Locate({u"id"_s}, {first}));
    QString confirmed;
    onNext<TF_wx_fjz>([&confirmed](TF_wx_fjz &dialog) {
        confirmed = dialog.Label3->text();
        dialog.Button1->click();
    });
    query.Button_Fjz->click();
    EXPECT_EQ(confirmed, first);
    EXPECT_EQ(dialogs->texts().value(0), u"反结账单据完成，删除记录可以在临时单据查询中查找！"_s) << shownTexts();
    EXPECT_TRUE(query.billTab->CDS_Wxd.IsEmpty());
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM PJ_CK"_s), u"0"_s);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM Items_Ygtc"_s), u"0"_s);
    EXPECT_EQ(column(u"SELECT ygmc FROM Temp_Ygtc ORDER BY ygid"_s), u"陈刚|李强"_s);
    EXPECT_DOUBLE_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'B01'"_s), 5);
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());
    dialogs->clear();

    // 4. Reopened from the temporary bill list in the quick repair order, with its lines and staff.
    QStringList listed;
    onNext<TF_Temp_djWx>([&](TF_Temp_djWx &list) {
        list.AdvEdit1->setText(plate);
        list.CheckBox1->setChecked(false);
        list.QueryClick();
        listed = datasetRows(list.CDS_Ddcx, {u"id"_s, u"zje"_s});
        list.resize(1366, 768);
        test_support::screenshot(list, u"TF_Temp_djWx_walk"_s);
        ASSERT_TRUE(list.CDS_Ddcx.Locate({u"id"_s}, {first}));
        list.Button_Post->click();
    });
    order.OpenTemporaryBill();
    EXPECT_EQ(listed, QStringList{first + u" 130"_s});
    EXPECT_EQ(order.Temp_ID, first);
    EXPECT_EQ(order.CDS_Wx_Items->RecordCount(), 1);
    EXPECT_EQ(order.CDS_Pj->RecordCount(), 1);
    EXPECT_EQ(order.CDS_Wx_Items_Ygtc->RecordCount(), 2);
    EXPECT_EQ(order.AdvEdit_zje->text(), u"130.00"_s);

    // 5. Settled again: the query shows the same figures and each commission once.
    settle(order);
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    const QString again = column(u"SELECT id FROM PJ_CK WHERE Dj_zt = 4"_s);
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(column(u"SELECT DISTINCT SaveZT FROM TempSheet WHERE id = "_s + sql::quoted(first)), u"1"_s);
    EXPECT_EQ(column(u"SELECT ygid || ':' || CAST(tcje AS INTEGER) FROM Items_Ygtc ORDER BY ygid"_s), u"Y1:8|Y2:12"_s);
    EXPECT_DOUBLE_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'B01'"_s), 3);
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());
    queryAll(query);
    EXPECT_EQ(shownJob(query), settledJob);

    // 6. "打印维修单(虚开配件或维修)" on the bill: one part line changed, saved and printed with the mark.
    query.PageControl1->setCurrentIndex(TF_wx_cx::Bills);
    ASSERT_TRUE(query.billTab->CDS_Wxd.Locate({u"id"_s}, {again}));
    QAction *copyAction = nullptr;
    for (QAction *action : query.PopupMenu_Wxd->actions()) {
        if (action->text() == u"打印维修单(虚开配件或维修)"_s) {
            copyAction = action;
        }
    }
    ASSERT_NE(copyAction, nullptr);
    const QString before = settledSide(again);
    QTemporaryDir dir;
    std::vector<CapturedReport> reports;
    std::unique_ptr<U_Print::ReportOutput> previous =
        U_Print::setReportOutput(std::make_unique<PreviewLook>(dir.path(), &reports));
    QString printedTotal;
    onNext<TF_Wxd_Temp>([&](TF_Wxd_Temp &copy) {
        copy.PageControl1->setCurrentIndex(1);
        copy.CDS_Pj->setRecNo(1);
        onNext<TF_Sl_Ck>([](TF_Sl_Ck &line) {
            line.AdvEdit3->setText(u"3"_s);
            line.Button1->click();
        });
        copy.EditPart();
        copy.Button1->click();
        printedTotal = copy.AdvEdit_zje->text();
        copy.resize(1366, 768);
        test_support::screenshot(copy, u"TF_Wxd_Temp_walk"_s);
        copy.Button3->click();
    });
    copyAction->trigger();
    U_Print::setReportOutput(std::move(previous));
    EXPECT_EQ(dialogs->texts(), QStringList{u"保存完成！"_s});
    EXPECT_EQ(printedTotal, u"170.00"_s);
    EXPECT_EQ(column(u"SELECT P_ID || ':' || CAST(Sl AS INTEGER) || ':' || Temp_Zt FROM StockChange_Temp "
                     "WHERE id = "_s +
                     sql::quoted(again) + u" AND wx_zt = 0"_s),
              u"B01:3:1"_s);
    ASSERT_EQ(reports.size(), 1u) << shownTexts();
    QStringList pages = reports[0].text.split(u'\f');
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    ASSERT_FALSE(pages.isEmpty());
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(pages[i].contains(u"编辑副本"_s) && pages[i].contains(u"非结算单据"_s)) << pages[i].toStdString();
    }
    EXPECT_EQ(column(u"SELECT id || ':' || U_Name || ':' || CAST(Print_je AS INTEGER) FROM Wxd_Temp_PrintLog"_s),
              again + u":admin:170"_s);
    EXPECT_EQ(settledSide(again), before);
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());
    if (const QString shotDir = qEnvironmentVariable("WX_SCREENSHOT_DIR"); !shotDir.isEmpty()) {
        QFile::copy(reports[0].pdfPath, QDir(shotDir).filePath(u"TF_Wxd_Temp_walk_print.pdf"_s));
    }
}

} // namespace
