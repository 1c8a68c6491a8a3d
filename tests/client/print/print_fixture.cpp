/*
 * Fills the account set the reprint tests print from and connects each test to a capturing report
 * output. Once per suite, after the base class's own setup, the server is stopped, its file is
 * given the rows by direct SQL, and it is started again; a failure on the way is kept in a static
 * string that fails the setup of each test. Per test, company data, template folder and PDF output
 * are installed after the base setup and removed at the end. The captured reports live in the test
 * object, so the output must not be used beyond it.
 */
#include "print_fixture.h"

#include "base/U_Public.h"
#include "printing/U_Public_report.h"
#include "transport/TServerMethods1Client.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <report_engine/report.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One saved bill of every kind the reprints read, with the master data they join. Amounts are
// chosen so that totals and capitals are easy to read back.
const char *const fixtureRows[] = {
    "insert into Part_Class (Father_Num, Child_Num, NoteName) values ('00000001', '00000002', '滤清器')",
    "insert into PartBasic (P_ID, P_Name, P_Unit, P_Type, P_Specifications, P_Brand, P_Address, hjwz) values "
    "('P001', '机油滤清器', '个', 'W712', '00000002', '曼牌', '德国', 'A-01')",
    "insert into PartBasic (P_ID, P_Name, P_Unit, P_Type, P_Specifications, P_Brand) values "
    "('P002', '火花塞', '支', 'K20', '00000002', '博世')",
    "insert into CustomerBasic (C_ID, C_Name, C_Linkman, C_Tel, C_Address, C_Money) values "
    "('C001', '甲公司', '王经理', '13800000001', '长安路1号', 150.5)",
    "insert into CustomerBasic (C_ID, C_Name, C_Linkman, C_Tel, C_Address, C_Money, C_Jf) values "
    "('C002', '丙车队', '赵队长', '13800000002', '建设路2号', 0, 12)",
    "insert into Member (M_ID, M_Name, M_Tel, M_Address, M_Money, M_Integral) values "
    "('M001', '李四', '13900000009', '会员路9号', 300, 40)",
    "insert into ProvideBasic (Provide_id, Provide_Name, Provide_Linkman, Provide_Tel, Provide_Address, "
    "Provide_Money) values ('G001', '乙供应商', '钱经理', '02088880000', '工业园3号', -40)",
    "insert into ProvideBasic (Provide_id, Provide_Name, Provide_Money) values ('G002', '丁配件厂', 0)",
    "insert into RepairBasic (R_ID, R_Name, R_Expense, R_FetchMoney) values ('R001', '更换机油', 300, 20)",
    "insert into RepairBasic (R_ID, R_Name, R_Expense) values ('R002', '四轮定位', 80)",

    // A sale to a customer: one stock line and one temporary part, with a courier.
    "insert into PJ_CK (id, Dj_zt, C_id, C_Name, KhHyZt, Date_Time, W_Name, InvoiceNO, Personnel_Name, Settlement, "
    "bz, u_name, YS_je, SS_je, YH_je, yfk_je, Kdmc, Kdje, Kddh) values ('CK202612150001', 1, 'C001', '甲公司', 0, "
    "'2026-12-15 09:30:00', '总仓库', 'FP-778', '张三', '现金', '尽快送货', 'admin', 230, 200, 10, 0, '顺丰', 12, "
    "'SF123')",
    "insert into StockChange (id, zt, ztsm, P_ID, sl, dj, dzl, W_Name, Personnel_Name, U_Name, bz, InvoiceNO, "
    "Date_Time) values ('CK202612150001', 4, '配件销售', 'P001', 2, 50, 1, '总仓库', '张三', 'admin', '', 'FP-778', "
    "'2026-12-15 09:30:00')",
    "insert into StockChange (id, zt, ztsm, P_ID, sl, dj, dzl, W_Name, TempSpxx_Kc_SP, TempSpxx_Spmc, T_P_Unit) "
    "values ('CK202612150001', 4, '配件销售', 'TMP1', 2, 65, 1, '总仓库', 1, '临时雨刮片', '对')",
    // A sale to a member: the card balance is stored value, not a debt.
    "insert into PJ_CK (id, Dj_zt, C_id, C_Name, KhHyZt, Date_Time, W_Name, u_name, YS_je, SS_je) values "
    "('CK202612150002', 1, 'M001', '李四', 1, '2026-12-15 10:00:00', '总仓库', 'admin', 60, 60)",
    "insert into StockChange (id, zt, P_ID, sl, dj, dzl, W_Name) values ('CK202612150002', 4, 'P002', 2, 30, 1, "
    "'总仓库')",
    // A sales return: amounts and quantities stored negative.
    "insert into PJ_CK (id, Dj_zt, C_id, C_Name, KhHyZt, Date_Time, W_Name, u_name, YS_je, SS_je, YH_je, yfk_je, "
    "Kdmc) values ('XT202612150001', 2, 'C001', '甲公司', 0, '2026-12-15 11:00:00', '总仓库', 'admin', -100, -90, "
    "-10, -5, '不应出现')",
    "insert into StockChange (id, zt, P_ID, sl, dj, dzl, W_Name) values ('XT202612150001', 5, 'P001', -2, 50, 1, "
    "'总仓库')",
    // An exchange: one returned line (stored negative), one issued line, one returned temporary part.
    "insert into PJ_CK (id, Dj_zt, C_id, C_Name, KhHyZt, Date_Time, W_Name, u_name, YS_je, SS_je) values "
    "('HH202612150001', 3, 'C001', '甲公司', 0, '2026-12-15 12:00:00', '总仓库', 'admin', 25, 25)",
    "insert into StockChange (id, zt, P_ID, sl, dj, dzl, W_Name) values ('HH202612150001', 5, 'P001', -1, 50, 1, "
    "'总仓库')",
    "insert into StockChange (id, zt, P_ID, sl, dj, dzl, W_Name) values ('HH202612150001', 4, 'P002', 2, 30, 1, "
    "'总仓库')",
    "insert into StockChange (id, zt, P_ID, sl, dj, dzl, W_Name, TempSpxx_Kc_SP, TempSpxx_Spmc) values "
    "('HH202612150001', 5, 'TMP2', -1, 15, 1, '总仓库', 1, '临时垫片')",
    // A purchase receipt and a purchase return.
    "insert into PJ_RK (id, Dj_zt, Date_Time, Provide_id, Provide_Name, W_Name, Personnel_Name, Settlement, u_name, "
    "YF_je, SF_je, YH_je, yfk_je, InvoiceNO) values ('RK202612150001', 1, '2026-12-15 08:00:00', 'G001', '乙供应商', "
    "'总仓库', '张三', '转账', 'admin', 500, 300, 0, 0, 'IN-55')",
    "insert into StockChange (id, zt, P_ID, sl, dj, dzl, W_Name) values ('RK202612150001', 2, 'P001', 10, 50, 1, "
    "'总仓库')",
    "insert into PJ_RK (id, Dj_zt, Date_Time, Provide_id, Provide_Name, W_Name, u_name, YF_je, SF_je, YH_je, yfk_je) "
    "values ('CT202612150001', 2, '2026-12-15 13:00:00', 'G002', '丁配件厂', '总仓库', 'admin', -60, -50, -10, 0)",
    "insert into StockChange (id, zt, P_ID, sl, dj, dzl, W_Name) values ('CT202612150001', 3, 'P002', -2, 30, 1, "
    "'总仓库')",
    // A transfer books each line on both sides.
    "insert into StockChange (id, zt, ztsm, P_ID, sl, dj, dzl, W_Name, Personnel_Name, U_Name, InvoiceNO, Date_Time) "
    "values ('DB202612150001', 7, '调拔出库', 'P002', -3, 30, 1, '总仓库', '张三', 'admin', '调往分店', "
    "'2026-12-15 14:00:00')",
    "insert into StockChange (id, zt, ztsm, P_ID, sl, dj, dzl, W_Name, Personnel_Name, U_Name, InvoiceNO, Date_Time) "
    "values ('DB202612150001', 8, '调拔入库', 'P002', 3, 30, 1, '分仓库', '张三', 'admin', '调往分店', "
    "'2026-12-15 14:00:00')",
    // Loss and surplus.
    "insert into StockChange (id, zt, ztsm, P_ID, sl, dj, dzl, W_Name, Personnel_Name, U_Name, InvoiceNO, Date_Time) "
    "values ('BS202612150001', 9, '报损', 'P001', -1, 50, 1, '总仓库', '张三', 'admin', '包装破损', "
    "'2026-12-15 15:00:00')",
    "insert into StockChange (id, zt, ztsm, P_ID, sl, dj, dzl, W_Name, Personnel_Name, U_Name, Date_Time) values "
    "('BY202612150001', 10, '报溢', 'P002', 4, 30, 1, '总仓库', '张三', 'admin', '2026-12-15 15:30:00')",
    // The two vouchers.
    "insert into PJ_CK (id, Dj_zt, C_id, C_Name, Date_Time, Personnel_Name, Settlement, u_name, bz, ss) values "
    "('SK202612150001', 5, 'C001', '甲公司', '2026-12-15 16:00:00', '张三', '现金', 'admin', '收回货款', 1234.56)",
    "insert into PJ_RK (id, Dj_zt, Date_Time, Provide_Name, Personnel_Name, Settlement, u_name, bz, sf) values "
    "('FK202612150001', 3, '2026-12-15 16:30:00', '乙供应商', '张三', '转账', 'admin', '付清欠款', 88)",
    // A repair bill of a customer with a zero balance: one part, one service.
    "insert into PJ_CK (id, Dj_zt, C_id, C_Name, KhHyZt, Date_Time, CarNO, CType, Personnel_Name, Settlement, "
    "u_name, YS_je, SS_je, YH_je, yfk_je, pj_je, wx_je, Linkman, Tel, gzms, wxlb) values ('WX202612150001', 4, "
    "'C002', '丙车队', 0, '2026-12-15 17:00:00', '粤A12345', '丰田凯美瑞', '张三', '现金', 'admin', 480, 480, 0, 0, "
    "180, 300, '赵队长', '13800000002', '发动机异响', '常规保养')",
    "insert into StockChange (id, zt, wx_zt, P_ID, sl, dj, dzl, W_Name) values ('WX202612150001', 6, 0, 'P001', 2, "
    "90, 1, '总仓库')",
    "insert into StockChange (id, zt, wx_zt, P_ID, sl, dj, dzl, Personnel_Name_wx) values ('WX202612150001', 6, 1, "
    "'R001', 1, 300, 1, '李师傅')",
    // A quotation: header repeated on each line.
    "insert into Quotations (id, WX_ZT, p_ID, P_Name, dj, sl, dzl, P_Unit, Date_Time, C_ID, C_Name, CarNO, "
    "C_Type, Other_je, PJ_je, WX_je, KhHyZt, U_name) values ('GJ202612150001', 0, 'P002', '火花塞', 30, 2, 1, '支', "
    "'2026-12-15 18:00:00', 'M001', '李四', '粤B54321', '本田雅阁', 10, 60, 200, 1, 'admin')",
    "insert into Quotations (id, WX_ZT, p_ID, P_Name, dj, sl, dzl, Date_Time, C_ID, C_Name, CarNO, C_Type, "
    "Other_je, PJ_je, WX_je, KhHyZt, U_name) values ('GJ202612150001', 1, 'R001', '更换机油', 200, 1, 1, "
    "'2026-12-15 18:00:00', 'M001', '李四', '粤B54321', '本田雅阁', 10, 60, 200, 1, 'admin')",
    // A dispatch bill stores no total: 300 + 80 x 0.5 = 340.
    "insert into pgd (id, Date_Time, C_ID, C_Name, KhHyZt, C_Linkman, C_Tel, CarNO, C_Type, P_ID, P_Name, dj, sl, "
    "dzl, Personnel_Name_wx, U_name) values ('PG202612150001', '2026-12-15 19:00:00', 'C002', '丙车队', 0, '赵队长', "
    "'13800000002', '粤A12345', '丰田凯美瑞', 'R001', '更换机油', 300, 1, 1, '李师傅', 'admin')",
    "insert into pgd (id, Date_Time, C_ID, C_Name, KhHyZt, C_Linkman, C_Tel, CarNO, C_Type, P_ID, P_Name, dj, sl, "
    "dzl, Personnel_Name_wx, U_name) values ('PG202612150001', '2026-12-15 19:00:00', 'C002', '丙车队', 0, '赵队长', "
    "'13800000002', '粤A12345', '丰田凯美瑞', 'R002', '四轮定位', 80, 1, 0.5, '孙师傅', 'admin')",
    // A requisition: 90 x 2 + 20 = 200.
    "insert into lld (id, Date_Time, DW_ID, DW_Name, KhHyZt, Car_NO, CType, P_ID, dj, sl, dzl, w_name, U_name) "
    "values ('LL202612150001', '2026-12-15 20:00:00', 'M001', '李四', 1, '粤B54321', '本田雅阁', 'P001', 90, 2, 1, "
    "'总仓库', 'admin')",
    "insert into lld (id, Date_Time, DW_ID, DW_Name, KhHyZt, Car_NO, CType, P_ID, dj, sl, dzl, w_name, U_name, "
    "TempSpxx_Kc_SP, TempSpxx_Spmc) values ('LL202612150001', '2026-12-15 20:00:00', 'M001', '李四', 1, "
    "'粤B54321', '本田雅阁', 'TMP3', 20, 1, 1, '总仓库', 'admin', 1, '临时卡箍')",
    // An open sales order.
    "insert into TempSheet (id, zt, P_ID, T_P_Unit, dj, sl, W_Name) values ('XD202612150001', 1, 'P002', '支', 30, "
    "4, '总仓库')",
};

// Runs the rows in array order and stops executing at the first failure, leaving its error and SQL
// text in *error. No transaction is opened, so rows before a failed one stay in the file; the
// caller then gives up on the suite instead of trying again.
bool seed(const QString &file, QString *error)
{
    const QString name = u"print_fixture_seed"_s;
    bool ok = true;
    {
        // The connection lives in this inner block because removeDatabase below needs the
        // QSqlDatabase and the QSqlQuery on this name to be gone first; Qt otherwise warns that
        // the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(file);
        if (!db.open()) {
            *error = db.lastError().text();
            // With ok false the loop below passes over every row, so the open error is not
            // overwritten by a later one.
            ok = false;
        }
        QSqlQuery q(db);
        for (const char *row : fixtureRows) {
            if (ok && !q.exec(QString::fromUtf8(row))) {
                *error = q.lastError().text() + u" in "_s + QString::fromUtf8(row);
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

// Static because the suite setup runs before any test object exists. Empty means that seeding and
// the restart went through.
QString ReprintTest::setupError;

// gtest calls this once, before the first test, so the tests share one seeding. Errors are stored
// here and asserted in SetUp, where they fail each test with the cause.
void ReprintTest::SetUpTestSuite()
{
    LoggedInClient::SetUpTestSuite();
    if (!server->ok()) {
        setupError = server->error();
        return;
    }
    // Bills go straight into the set's file while the server is down, as a shop's saved bills lie.
    server->stop();
    // This must be the file the server itself opens for the account set. SQLite creates a missing
    // file on open, so a wrong name in an existing folder would show only when the first insert
    // finds no table.
    const QString file =
        QDir(server->dir()).filePath(u"data/sets/%1.sqlite"_s.arg(QLatin1String(TestServer::accountSet)));
    if (!seed(file, &setupError)) {
        return;
    }
    if (!server->start()) {
        setupError = server->error();
    }
}

void ReprintTest::SetUp()
{
    // Comes before the base setup, so that a broken suite reports its cause without going on to
    // the client.
    ASSERT_TRUE(setupError.isEmpty()) << setupError.toStdString();
    LoggedInClient::SetUp();
    // GTEST_SKIP or a failed ASSERT in the base SetUp only leaves that function, so both states
    // are asked for here. Without the checks the hooks would be installed for a test whose body
    // will not run.
    if (IsSkipped()) {
        return;
    }
    if (HasFatalFailure()) {
        return;
    }

    // The sale test looks for these values: the name heads the title 测试汽配城销售单 and the address
    // stands on the bill. One test removes the reader to print the company stored in the account
    // set.
    U_Public::SetCompanyDataReader([] {
        U_Public::CompanyData company;
        company.C_Name = u"测试汽配城"_s;
        company.C_Address = u"环城路88号"_s;
        company.C_Tel = u"020-12345678"_s;
        return company;
    });
    // With WX_SOURCE_DIR unset the path falls back to a report folder under the working directory.
    U_Print::setReportFolder(QDir(qEnvironmentVariable("WX_SOURCE_DIR")).filePath(u"report"_s));
    // PdfCapture keeps a raw pointer to reports and writes into output, both members of this test.
    // gtest builds a new object for each test, so the list starts empty and the first file is
    // report1.pdf.
    U_Print::setReportOutput(std::make_unique<PdfCapture>(output.path(), &reports));
    // Set to look at the printed pages after the run.
    if (qEnvironmentVariableIsSet("WX_KEEP_PRINT_OUTPUT")) {
        // QTemporaryDir deletes its folder on destruction unless told otherwise. Each test has its
        // own folder, hence one printed path per test.
        output.setAutoRemove(false);
        std::printf("print output in %s\n", qPrintable(output.path()));
    }
}

// gtest also calls this after a SetUp that failed or skipped, so the resets may run when nothing
// was installed.
void ReprintTest::TearDown()
{
    // The output has to go while reports still exists: the vector is destroyed with the test
    // object, and a later print through the old pointer would write to freed memory.
    U_Print::setReportOutput(nullptr);
    U_Print::setReportFolder(QString());
    U_Public::SetCompanyDataReader(nullptr);
    LoggedInClient::TearDown();
}

const CapturedReport &ReprintTest::onlyReport()
{
    // Static, so that the reference stays valid after the return. When nothing was printed, the
    // caller's checks meet an empty report and fail instead of reading from an empty vector.
    static const CapturedReport none;
    // EXPECT, because ASSERT returns without a value and does not compile in a function that
    // returns one. The dialog texts are added as they can tell why a report is missing.
    EXPECT_EQ(reports.size(), 1u) << messages().join(u'|').toStdString();
    // With several reports the first is returned, though the test has already failed. Finish with
    // the reference before printing again, since push_back may move the elements.
    return reports.empty() ? none : reports.front();
}
