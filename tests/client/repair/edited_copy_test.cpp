// The edited print copy of a settled repair bill, offscreen through the real proxy on both
// backends, on a bill settled by Save_Wxd: what the first opening shows, marks set by the line
// dialogs, the copy saved and reopened, and the print that carries the copy's mark on every page
// after its log row, or nothing at all when the log is refused.
#include "../print/pdf_capture.h"
#include "base/U_Public.h"
#include "base/query.h"
#include "base/server_call.h"
#include "lookups/U_Public_settings.h"
#include "pickers/TF_Sl_Ck.h"
#include "pickers/TF_TempSpxx.h"
#include "printing/U_Print.h"
#include "repair/TF_Wxd_Temp.h"
#include "repair/repair_entries.h"
#include "repair/repair_screens.h"
#include "repair_packets.h"
#include "repair_screen_fixture.h"
#include "screenshot.h"
#include "transport/TServerMethods1Client.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <client_dataset.h>
#include <wire_codec.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Settles a real bill through the server, opens its editable print copy in a window and checks
// what that window shows, stores, prints and logs. settle() creates the bill, source() reads its
// row back, and openCopy() queues a handler that works the window while the entry call is still
// running. Edits go to separate _Temp tables, and settledSide() gives a text of the settled tables
// to compare before and after. Prints are caught by swapping the report output, which each test
// has to put back. packet() records a decoding error as a test failure and then returns an empty
// packet.
DataPacket packet(const QJsonObject &json)
{
    QString error;
    std::optional<DataPacket> p = wire::decodePacket(QJsonDocument(json).toJson(QJsonDocument::Compact), &error);
    EXPECT_TRUE(p) << error.toStdString();
    return p.value_or(DataPacket());
}

// The lines of a dataset as "code|quantity|mark", in order.
QStringList linesOf(ClientDataSet &lines, const QString &code)
{
    QStringList out;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        // QString::number() writes a quantity of 2.0 as "2", so a line reads "P1|2|0".
        out << lines.FieldByName(code).asString() + u"|"_s + QString::number(lines.FieldByName(u"sl").asFloat()) +
                   u"|"_s + (lines.FieldByName(u"Temp_Zt").asBoolean() ? u"1"_s : u"0"_s);
    }
    return out;
}

class EditedCopy : public RepairScreensRegistered
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Warehouse list and decimals are process-wide settings. They are kept before being
        // overwritten, so that TearDown() can restore them for later tests.
        m_warehouses = U_Public::Ware_Name;
        U_Public::Ware_Name = {u"总仓库"_s};
        m_decimals = U_Public::htxsw;
        U_Public::htxsw = 2;
        // The report forms come from the source tree, so printing depends on WX_SOURCE_DIR being
        // set.
        U_Print::setReportFolder(QDir(qEnvironmentVariable("WX_SOURCE_DIR")).filePath(u"report"_s));
        for (const QString &table :
             {u"PartBasic"_s, u"Stock"_s, u"StockChange"_s, u"PJ_CK"_s, u"Items_Ygtc"_s, u"CustomerBasic"_s,
              u"RepairBasic"_s, u"PJ_CK_Temp"_s, u"StockChange_Temp"_s, u"Wxd_Temp_PrintLog"_s, u"KHFk"_s}) {
            ASSERT_EQ(server->execInAccountSet(u"DELETE FROM "_s + table), QString());
        }
        // The opening stock of 10 is entered twice, as a StockChange movement and as the Stock
        // balance, so both agree before the bill takes two pieces out.
        exec({
            u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Brand, P_TradePrice1, "
            "P_RetailPrice, Kc_SP, P_StopUse) VALUES ('P1', '机油滤芯', 'jylx', '个', 'W712', '曼牌', 30, 40, 0, 0)"_s,
            u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, P_ID, sl, Unit_SL, KC_sl, dj, dzl, W_Name, Date_Time, "
            "TempSpxx_Kc_SP) VALUES ('QC0001', 1, '期初库存', 0, 'P1', 10, 10, 10, 20, 1, '总仓库', "
            "'2026-01-01 00:00:00', 0)"_s,
            u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('P1', '总仓库', 10, 20)"_s,
            u"INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense, R_FetchMoney, R_Zt, MrORWx) VALUES "
            "('R1', '更换机油', 'ghjy', 50, 10, 0, 1), ('R2', '四轮定位', 'sldw', 80, 10, 0, 1)"_s,
            u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Tel, C_Address, C_Money, C_Stop, mr, mrsj, PJ_zk, WX_zk) "
            "VALUES ('K1', '张三', '13800000000', '南昌路1号', 0, 0, 0, 0, 1, 1)"_s,
        });
        // Comes after the seeds, because the bill refers to K1, R1 and P1. A failed settlement
        // gives an empty number, caught by the next line.
        m_bill = settle(1);
        ASSERT_FALSE(m_bill.isEmpty());
        // Written straight into the settled row, to give the header fields known values for the
        // copy to show.
        exec({u"UPDATE PJ_CK SET bz = '原备注', Tel = '13800000000', CType = '轿车', gzms = '异响' WHERE id = '"_s +
              m_bill + u"'"_s});
    }
    void TearDown() override
    {
        U_Public::Ware_Name = m_warehouses;
        U_Public::htxsw = m_decimals;
        U_Print::setReportFolder({});
        LoggedInClient::TearDown();
    }

    // A bill settled by Save_Wxd, the customer's unless another party is named: `services` lines of R1 at 50, two P1 at
    // 40 from stock and a temporary part, 5 of other charges.
    QString settle(int services, const QString &party = u"K1"_s, int partyKind = 0)
    {
        RepairFields r;
        r.party = party;
        r.partyKind = partyKind;
        r.plate = u"赣A123"_s;
        r.date = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
        for (int i = 0; i < services; ++i) {
            r.services << ServiceFields{i + 1, u"R1"_s, 50, 1, 1, {}};
        }
        // With one service line: parts 2 x 40 + 30 = 110, service 50 and other charges 5, together
        // 165. dueTotal() is paid in full, so the bill starts without a debt.
        r.parts = {{u"P1"_s, 40, 2}, {u"临时配件"_s, 30, 1, 1, u"总仓库"_s, 20, 1}};
        r.other = 5;
        r.paid = r.dueTotal();
        QString number;
        // The number comes back through a reference argument. A failed call is recorded, but the
        // function still returns, with the number possibly empty.
        EXPECT_TRUE(core::callServer(core::prefix::hint, [&](TServerMethods1Client &s) {
            return s.Save_Wxd(U_Public::Client_Database, U_Public::Result_Str, number, packet(repairHeaderPacket(r)),
                              packet(servicePacket(r)), packet(partPacket(r)), packet(commissionPacket(r)));
        })) << shownTexts();
        return number;
    }
    // The bill row as the repair query hands it to the copy.
    repair::EditedCopySource source(const QString &id)
    {
        // Ten columns travel as one text and are split at "|", so a value containing that sign
        // would shift all fields after it. In SQL a null operand makes the whole concatenation
        // null, so none of the columns may be null.
        const QStringList row =
            query::firstColumn(u"SELECT C_id || '|' || C_Name || '|' || Tel || '|' || CarNO || '|' || CType || '|' || "
                               "gzms || '|' || Date_Time || '|' || Settlement || '|' || bz || '|' || Other_je "
                               "FROM PJ_CK WHERE id = '"_s +
                               id + u"'"_s)
                .value_or(QStringList{QString()})
                .value(0)
                .split(u'|');
        repair::EditedCopySource s;
        s.id = id;
        // Read by a query of its own because it is wanted as a number.
        s.KhHyZt = value(u"SELECT KhHyZt FROM PJ_CK WHERE id = '"_s + id + u"'"_s).toInt();
        s.C_id = row.value(0);
        s.C_Name = row.value(1);
        s.Tel = row.value(2);
        s.CarNO = row.value(3);
        s.CType = row.value(4);
        s.gzms = row.value(5);
        s.Date_Time = row.value(6);
        s.Settlement = row.value(7);
        s.bz = row.value(8);
        // An amount that cannot be parsed becomes zero.
        s.Other_je = Currency::parse(row.value(9)).value_or(Currency());
        s.wxlb = u"保养"_s;
        return s;
    }
    // A query that fails gives "?", which cannot be mistaken for an empty value or a zero count.
    QString value(const QString &sql) { return query::firstColumn(sql).value_or(QStringList{u"?"_s}).join(u','); }
    // The settled side and the books, compared before and after the copy is used.
    QString settledSide()
    {
        return QStringList{
            value(u"SELECT id || ':' || Dj_zt || ':' || YS_je || ':' || SS_je || ':' || bz FROM PJ_CK"_s),
            value(u"SELECT P_ID || ':' || sl || ':' || dj FROM StockChange ORDER BY Auto_ID"_s),
            value(u"SELECT P_ID || ':' || Part_SL FROM Stock"_s), value(u"SELECT C_Money FROM CustomerBasic"_s),
            value(u"SELECT COUNT(*) FROM KHFk"_s)}
            .join(u" / "_s);
    }
    // Opens the copy of the bill through the entry and runs `act` on the window.
    void openCopy(const std::function<void(TF_Wxd_Temp &)> &act)
    {
        // The handler has to be queued before the entry call, which returns only after the window
        // has closed. The cast relies on the next dialog being the copy window. The bill is read
        // again at each opening, so changes to its row are seen.
        dialogs->onDialog([&act](QDialog &d) { act(static_cast<TF_Wxd_Temp &>(d)); });
        repair::openEditedCopy(source(m_bill));
    }

    // The bill that openCopy() opens. A test that needs a different one assigns it before calling.
    QString m_bill;

private:
    QStringList m_warehouses;
    int m_decimals = 0;
};

TEST_F(EditedCopy, firstOpeningShowsTheSettledBillUnmarked)
{
    QStringList services, parts, footer;
    // Texts and lines are copied out inside the handler, as the window exists only while it runs.
    openCopy([&](TF_Wxd_Temp &w) {
        services = linesOf(*w.CDS_Wx_Items, u"P_id"_s);
        parts = linesOf(*w.CDS_Pj, u"p_id"_s);
        footer = {w.AdvEdit_pjje->text(), w.AdvEdit_wxje->text(), w.AdvEdit_qtje->text(), w.AdvEdit_zje->text(),
                  w.AdvEdit_yhje->text(), w.AdvEdit_ssje->text(), w.AdvEdit_qkje->text(), w.AdvEdit_bz->text(),
                  w.AdvEdit_djhm->text(), w.Label_khmc->text()};
        w.resize(1366, 768);
        test_support::screenshot(w, u"TF_Wxd_Temp"_s);
    });
    EXPECT_EQ(services, QStringList{u"R1|1|0"_s});
    EXPECT_EQ(parts, (QStringList{u"P1|2|0"_s, u"临时配件|1|0"_s}));
    // Parts 110, services 50 and other 5 make 165, with no discount, all of it paid and no debt.
    EXPECT_EQ(footer, (QStringList{u"110.00"_s, u"50.00"_s, u"5.00"_s, u"165.00"_s, u"0.00"_s, u"165.00"_s, u"0.00"_s,
                                   u"原备注"_s, m_bill, u"客户名称："_s}));
}

TEST_F(EditedCopy, dialogsMarkWhatTheyChangeAndTheSavedCopyReopensWithItsMarks)
{
    const QString before = settledSide();
    QString kept;
    // Answers the question that DeleteItem() asks further down.
    dialogs->answers = {true}; // "是否要删除该维修项目?"
    openCopy([&](TF_Wxd_Temp &w) {
        // P1's quantity through "修改配件".
        w.PageControl1->setCurrentIndex(1);
        w.CDS_Pj->setRecNo(1);
        // Registered inside the outer handler and before EditPart(), which opens the line dialog
        // and waits for it.
        dialogs->onDialog([](QDialog &d) {
            auto &line = static_cast<TF_Sl_Ck &>(d);
            line.AdvEdit3->setText(u"3"_s);
            line.Button1->click();
        });
        w.EditPart();
        // The temporary part's price through "销售临时配件".
        w.CDS_Pj->setRecNo(2);
        // The temporary part opens a different dialog from the stocked one, so the cast has to
        // match the kind of line the cursor is on.
        dialogs->onDialog([](QDialog &d) {
            auto &part = static_cast<TF_TempSpxx &>(d);
            part.AdvEdit_Dj->setText(u"35"_s);
            part.Button3->click();
        });
        w.EditPart();
        w.CDS_Wx_Items->setRecNo(1);
        // This is the bill's only service, so the saved copy has none. Reopening must keep it that
        // way and not fetch the line from the settled bill again.
        w.DeleteItem();
        w.AdvEdit_yhje->setText(u"10"_s);
        // QLineEdit::setText() does not emit editingFinished, so the signal is sent by hand to
        // make the window take over the discount.
        emit w.AdvEdit_yhje->editingFinished();
        // The cursor is still on the temporary part. Its Kc_SP has to outlast the edit of the
        // price, which the saved row confirms below.
        kept = w.CDS_Pj->FieldByName(u"Kc_SP").asString();
        w.Button1->click();
    });
    EXPECT_EQ(kept, u"1"_s);
    EXPECT_EQ(dialogs->texts().join(u'|'), u"是否要删除该维修项目?|保存完成！"_s);
    // The cast makes the quantity read "3" whatever decimal form the column has. Both parts carry
    // the mark 1, since each was changed in a dialog.
    EXPECT_EQ(
        value(u"SELECT P_ID || ':' || CAST(Sl AS INTEGER) || ':' || Temp_Zt || ':' || TempSpxx_Kc_SP || ':' || wx_zt "
              "FROM StockChange_Temp ORDER BY Auto_ID"_s),
        u"P1:3:1:0:0,临时配件:1:1:1:0"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM StockChange_Temp WHERE P_ID = 'R1'"_s), u"0"_s);
    // Saving the copy leaves the settled bill, the stock, the customer's balance and the payments
    // as they were.
    EXPECT_EQ(settledSide(), before);

    // A stocked part's name comes from the part list, a temporary part's from the copy.
    exec({u"UPDATE PartBasic SET P_Name = '机油滤芯(新)' WHERE P_ID = 'P1'"_s});
    QStringList services, parts, footer, names;
    // This opening starts from the saved copy: the quantities, marks and discount are the edited
    // ones.
    openCopy([&](TF_Wxd_Temp &w) {
        services = linesOf(*w.CDS_Wx_Items, u"P_id"_s);
        parts = linesOf(*w.CDS_Pj, u"p_id"_s);
        for (w.CDS_Pj->First(); !w.CDS_Pj->Eof(); w.CDS_Pj->Next()) {
            names << w.CDS_Pj->FieldByName(u"p_name").asString();
        }
        footer = {w.AdvEdit_yhje->text(), w.AdvEdit_zje->text(), w.AdvEdit_ssje->text(), w.AdvEdit_qkje->text()};
        w.PageControl1->setCurrentIndex(1);
        w.resize(1366, 768);
        test_support::screenshot(w, u"TF_Wxd_Temp_copy"_s);
    });
    EXPECT_TRUE(services.isEmpty());
    EXPECT_EQ(parts, (QStringList{u"P1|3|1"_s, u"临时配件|1|1"_s}));
    EXPECT_EQ(names, (QStringList{u"机油滤芯(新)"_s, u"名称临时配件"_s}));
    // 120 + 35 + 5 less 10.
    EXPECT_EQ(footer, (QStringList{u"10.00"_s, u"160.00"_s, u"150.00"_s, u"0.00"_s}));
}

TEST_F(EditedCopy, everyPageOfThePrintCarriesTheMarkAfterItsLogRow)
{
    // Replaces the bill made by SetUp(): 60 x 50 + 110 + 5 = 3115.
    m_bill = settle(60); // long enough for more than one page
    QTemporaryDir dir;
    std::vector<CapturedReport> reports;
    std::unique_ptr<U_Print::ReportOutput> previous =
        U_Print::setReportOutput(std::make_unique<PdfCapture>(dir.path(), &reports));
    QString total;
    openCopy([&](TF_Wxd_Temp &w) {
        total = w.AdvEdit_zje->text();
        w.Button3->click();
    });
    // Put back before the assertions, because a failing ASSERT leaves the test at once and the
    // output would go on pointing to the local report list.
    U_Print::setReportOutput(std::move(previous));
    ASSERT_EQ(reports.size(), 1u) << shownTexts();
    // Pages are separated by form feeds. A trailing one leaves a blank piece, which has to be
    // dropped or it would be tested as a page without the mark.
    QStringList pages = reports[0].text.split(u'\f');
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    // With a single page the loop would say nothing about the pages that follow the first.
    ASSERT_GE(pages.size(), 2);
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(pages[i].contains(u"编辑副本"_s) && pages[i].contains(u"非结算单据"_s)) << pages[i].toStdString();
    }
    EXPECT_TRUE(reports[0].text.contains(u"客户预付：0.00"_s));
    // Both sides are cut at the decimal point, since the stored amount and the window's text may
    // differ in decimals: "3115.00" is compared as "3115".
    EXPECT_EQ(value(u"SELECT id || ':' || U_Name || ':' || Print_je FROM Wxd_Temp_PrintLog"_s).section(u'.', 0, 0),
              m_bill + u":admin:"_s + total.section(u'.', 0, 0));
    // Keeps the PDF only when a screenshot folder is set. QFile::copy() does not overwrite, so a
    // file already there stays.
    if (const QString shots = qEnvironmentVariable("WX_SCREENSHOT_DIR"); !shots.isEmpty()) {
        QFile::copy(reports[0].pdfPath, QDir(shots).filePath(u"TF_Wxd_Temp_print.pdf"_s));
    }
}

TEST_F(EditedCopy, aMembersCopyPrintsTheCardBalanceAndNoCustomerBalance)
{
    // SetUp() does not clear the member tables, so it is done here. Card H1 starts with a balance
    // of 300.
    exec({u"DELETE FROM Member"_s, u"DELETE FROM M_Money"_s,
          u"INSERT INTO Member (M_ID, M_Name, M_Tel, M_Money, M_State, M_CarNo) VALUES "
          "('H1', '李四', '13900000000', 300, 0, '赣A123')"_s,
          u"INSERT INTO M_Money (M_ID, M_M_Money, M_Yh_Money, Settlement) VALUES ('H1', 0, 300, '')"_s});
    // Party kind 1 makes H1 a member, which changes the caption and the balance that is printed.
    m_bill = settle(1, u"H1"_s, 1);
    ASSERT_FALSE(m_bill.isEmpty());
    QTemporaryDir dir;
    std::vector<CapturedReport> reports;
    std::unique_ptr<U_Print::ReportOutput> previous =
        U_Print::setReportOutput(std::make_unique<PdfCapture>(dir.path(), &reports));
    QString caption;
    openCopy([&](TF_Wxd_Temp &w) {
        caption = w.Label_khmc->text();
        w.Button3->click();
    });
    U_Print::setReportOutput(std::move(previous));
    ASSERT_EQ(reports.size(), 1u) << shownTexts();
    EXPECT_EQ(caption, u"会员名称："_s);
    // Only the beginning of the amount is compared, so 300 and 300.00 both pass.
    EXPECT_TRUE(reports[0].text.contains(u"卡内余额：300"_s)) << reports[0].text.toStdString();
    // A customer's copy prints this prepayment text, as the test of the long bill expects. On a
    // member's copy it must be absent.
    EXPECT_FALSE(reports[0].text.contains(u"客户预付"_s));
    EXPECT_FALSE(reports[0].text.contains(u"客户欠款"_s));
}

// The copy prints the staff of each service line as the settled bill's reprint does, opened from
// the bill and from its saved copy; each print is in the operation log as well as the print log,
// and a preview closed without output logs nothing.
TEST_F(EditedCopy, thePrintNamesTheStaffAndOnlyAnOutputIsLogged)
{
    // The names go straight into the service lines, picked out by wx_zt = 1, because the copy has
    // to print them from there.
    exec({u"UPDATE StockChange SET Personnel_Name_wx = '张三;李四;' WHERE wx_zt = 1 AND id = '"_s + m_bill + u"'"_s});
    const QString printLog = u"SELECT COUNT(*) FROM Wxd_Temp_PrintLog"_s;
    const QString useLog = u"SELECT COUNT(*) FROM UseLog WHERE Content LIKE '打印维修单编辑副本%'"_s;
    // Emptied after SetUp() has settled the bill, so that the counts below start from zero.
    exec({u"DELETE FROM UseLog"_s});

    // The real preview, closed without printing.
    std::unique_ptr<U_Print::ReportOutput> previous = U_Print::setReportOutput(nullptr);
    bool previewed = false;
    openCopy([&](TF_Wxd_Temp &w) {
        // The click below blocks inside the modal preview, so the timer has to be armed first. It
        // fires in the preview's own event loop and closes it.
        QTimer::singleShot(0, [&previewed] {
            if (QWidget *preview = QApplication::activeModalWidget()) {
                previewed = true;
                preview->close();
            }
        });
        w.Button3->click();
    });
    // Without this proof that a preview opened, the two zero counts would also hold if the button
    // did nothing.
    EXPECT_TRUE(previewed);
    EXPECT_EQ(value(printLog), u"0"_s);
    EXPECT_EQ(value(useLog), u"0"_s);

    QTemporaryDir dir;
    std::vector<CapturedReport> reports;
    // The returned output is ignored here, because the one to restore is already kept from the
    // first swap.
    U_Print::setReportOutput(std::make_unique<PdfCapture>(dir.path(), &reports));
    // Three openings: print from the bill, save, print from the saved copy. Only the two prints
    // may give a report and a row in each log.
    openCopy([&](TF_Wxd_Temp &w) { w.Button3->click(); });
    openCopy([&](TF_Wxd_Temp &w) { w.Button1->click(); }); // saved as it stands
    // Proves that a saved copy exists, so that the next opening really starts from it.
    ASSERT_EQ(value(u"SELECT COUNT(*) FROM PJ_CK_Temp"_s), u"1"_s) << shownTexts();
    openCopy([&](TF_Wxd_Temp &w) { w.Button3->click(); });
    U_Print::setReportOutput(std::move(previous));
    ASSERT_EQ(reports.size(), 2u) << shownTexts();
    for (const CapturedReport &r : reports) {
        EXPECT_TRUE(r.text.contains(u"张三;李四;"_s)) << r.text.toStdString();
    }
    EXPECT_EQ(value(printLog), u"2"_s);
    EXPECT_EQ(value(useLog), u"2"_s);
}

TEST_F(EditedCopy, aRefusedLogPrintsNothing)
{
    QTemporaryDir dir;
    std::vector<CapturedReport> reports;
    std::unique_ptr<U_Print::ReportOutput> previous =
        U_Print::setReportOutput(std::make_unique<PdfCapture>(dir.path(), &reports));
    openCopy([&](TF_Wxd_Temp &w) {
        // The bill stops being a settled repair bill while the window is open.
        exec({u"UPDATE PJ_CK SET Dj_zt = 1"_s});
        w.Button3->click();
    });
    U_Print::setReportOutput(std::move(previous));
    // The log row comes before the output, so a refusal by the server leaves neither a report nor
    // a row.
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(dialogs->texts().join(u'|'), u"服务器返回提示！单据["_s + m_bill + u"]不是维修单"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Wxd_Temp_PrintLog"_s), u"0"_s);
}

TEST_F(EditedCopy, withoutTheEditedCopyRightNoWindowOpens)
{
    // The user name and rights are process-wide and not restored by this fixture's TearDown(), so
    // the test keeps them itself.
    const QString rights = U_Public::Qx[4];
    const QString name = U_Public::U_Name;
    U_Public::U_Name = u"clerk"_s;
    // All 25 characters are '1', and opening the copy still has to be refused.
    U_Public::Qx[4] = QString(25, u'1');
    // Forgets the dialogs run so far, so the list compared at the end belongs to this one call.
    dialogs->executed.clear();
    repair::openEditedCopy(source(m_bill));
    // Restored before the check, so a failure does not leave later tests with the clerk's rights.
    U_Public::Qx[4] = rights;
    U_Public::U_Name = name;
    dialogs->handlers.clear();
    // An exact list: the rights dialog appeared once and the copy window did not open.
    EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s});
}

} // namespace
