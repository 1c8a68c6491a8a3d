// The cost settlement offscreen through the real proxy, on both backends. A member's job on
// "赣A123" is quoted, dispatched to two mechanics and requisitioned (one part bought in from a
// supplier) through the server methods; "赣A1234" has a job of its own. The settlement loads
// exactly the first vehicle's documents, settles them with a card deduction and closes them;
// refused saves write nothing.
#include "../print/pdf_capture.h"
#include "base/TF_Popedom.h"
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/query.h"
#include "base/server_call.h"
#include "messaging/U_Public_sms.h"
#include "messaging/messaging_entries.h"
#include "printing/U_Print.h"
#include "printing/U_Record.h"
#include "repair/TF_wx_fyjs.h"
#include "repair/repair_screens.h"
#include "repair_packets.h"
#include "repair_screen_fixture.h"
#include "screenshot.h"
#include "transport/TServerMethods1Client.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <messaging/messaging_screens.h>
#include <pickers/TF_Hint.h>
#include <pickers/pickers_screens.h>
#include <sql_literal.h>
#include <wire_codec.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first plate is a prefix of the second, so a search by "contains" or "starts with" would
// bring in the other vehicle's documents. The tests rely on this pair to show that the plate is
// matched exactly.
const QString plate = u"赣A123"_s;
const QString longerPlate = u"赣A1234"_s;

// Sends the JSON through the same decoder the wire uses. A packet that can't be decoded fails the
// test but still returns an empty DataPacket, so the caller goes on and the decoder's message is
// reported.
DataPacket packet(const QJsonObject &json)
{
    QString error;
    std::optional<DataPacket> p = wire::decodePacket(QJsonDocument(json).toJson(QJsonDocument::Compact), &error);
    EXPECT_TRUE(p) << error.toStdString();
    return p.value_or(DataPacket());
}

// Every test starts with two identical jobs of member H1, one for each plate, saved through the
// server methods. Index 0 of `dispatches` and `requisitions` is the job of `plate`, which the
// tests settle; index 1 is the job of `longerPlate`, which must stay untouched.
class SettlementScreen : public RepairScreenFixture
{
protected:
    void SetUp() override
    {
        RepairScreenFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked again
        // here before the database is used.
        if (IsSkipped()) {
            return;
        }
        // The tests read several of these tables without a filter, for instance the one PJ_CK
        // number with Dj_zt 4 or the ids left in pgd, so rows from earlier tests would change the
        // results.
        emptyTables({u"PartBasic"_s,   u"Stock"_s,          u"StockChange"_s,   u"PJ_CK"_s,        u"TempSheet"_s,
                     u"Temp_Ygtc"_s,   u"Items_Ygtc"_s,     u"CustomerBasic"_s, u"C_CarBasic"_s,   u"PersonnelBasic"_s,
                     u"RepairBasic"_s, u"Member"_s,         u"M_Money"_s,       u"ProvideBasic"_s, u"wxlb"_s,
                     u"Quotations"_s,  u"Qtjc"_s,           u"GhsFk"_s,         u"KHFk"_s,         u"Member_Account"_s,
                     u"pgd"_s,         u"Pgd_Items_Ygtc"_s, u"lld"_s,           u"PJ_RK"_s});
        // A fatal assertion inside emptyTables ends only that helper; without this check the
        // inserts would run against tables that still hold old rows.
        if (HasFatalFailure()) {
            return;
        }
        const QString chain = sql::quoted(U_Public::Chain_Name);
        // The opening figures must agree with each other for the books check to pass: P1 has 10
        // pieces at cost 20 in both StockChange and Stock, and the member's 300 stands in both
        // Member and M_Money. P2 has no stock at all, because the job buys it in.
        exec({
            u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Brand, P_TradePrice1, "
            "P_RetailPrice, Kc_SP, P_StopUse) VALUES ('P1', '机油滤芯', 'jylx', '个', 'W712', '曼牌', 30, 40, 0, 0), "
            "('P2', '水泵', 'sb', '个', 'WP-1', '博世', 70, 90, 0, 0)"_s,
            u"UPDATE Settlement SET dqje = S_Money"_s,
            u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, P_ID, sl, Unit_SL, KC_sl, dj, dzl, W_Name, Date_Time, "
            "TempSpxx_Kc_SP) VALUES ('QC0001', 1, '期初库存', 0, 'P1', 10, 10, 10, 20, 1, '总仓库', "
            "'2026-01-01 00:00:00', 0)"_s,
            u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('P1', '总仓库', 10, 20)"_s,
            u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, CarType, EngineNO, ShelfNO, c_lcs) VALUES "
            "('赣A123', '', 'H1', '轿车', 'E1', 'VIN1', 1200), ('赣A1234', '', 'H1', 'SUV', '', 'VIN2', 0)"_s,
            u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_NameShort, Personnel_Stop, "
            "Chain_Name) VALUES ('Y1', '王工', 'wg', 0, %1), ('Y2', '李工', 'lg', 0, %1), ('Y3', '陈刚', 'cg', 0, %1)"_s
                .arg(chain),
            u"INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense, R_FetchMoney, R_Zt, MrORWx) VALUES "
            "('R1', '更换机油', 'ghjy', 50, 10, 0, 1)"_s,
            u"INSERT INTO wxlb (wxlb, mr) VALUES ('保养', -1)"_s,
            u"INSERT INTO Member (M_ID, M_Name, M_Tel, M_Money, M_State, M_CarNo) VALUES "
            "('H1', '李四', '13900000000', 300, 0, '赣A123;赣A1234')"_s,
            u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Tel, C_Money, C_Stop, mr, mrsj, PJ_zk, WX_zk) VALUES "
            "('K1', '张三', '13800000000', 0, 0, 0, 0, 1, 1)"_s,
            u"INSERT INTO M_Money (M_ID, M_M_Money, M_Yh_Money, Settlement) VALUES ('H1', 0, 300, '')"_s,
            u"INSERT INTO ProvideBasic (Provide_id, Provide_Name, Provide_NameShort, Provide_Tel, Provide_Money, "
            "Provide_Stop, Provide_Qcje) VALUES ('G1', '东风配件', 'dfpj', '0571-1', 0, 0, 0)"_s,
        });
        // An empty string means that the books balance. Checking before any job is saved separates
        // a mistake in the data above from one made by the saves, and a fatal failure here keeps
        // the test body from running.
        ASSERT_EQ(server->booksCheck().toStdString(), std::string());
        SetUpJob();
    }

    // The member's job on `car`: R1 done by two mechanics, P1 ×2 from stock and P2 bought in.
    RepairFields job(const QString &car)
    {
        RepairFields r;
        r.party = u"H1"_s;
        r.partyKind = 1;
        r.plate = car;
        r.date = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
        // The leading 1 is the line key, and both commissions below carry the same 1 to name this
        // service. The two jobs use the same key, so their dispatches can be told apart by number
        // only.
        r.services = {{1, u"R1"_s, 60, 1, 1, u"王工;李工;"_s}};
        r.commissions = {{1, u"Y1"_s, u"王工"_s, 8}, {1, u"Y2"_s, u"李工"_s, 12}};
        r.parts = {{u"P1"_s, 40, 2}};
        // P2 is sold at 90 and comes from supplier G1 at 70. It needs the transfer because no
        // stock of it exists.
        PartFields bought{u"P2"_s, 90, 1};
        bought.transfer = TransferFields{u"G1"_s, 70, 1};
        r.parts << bought;
        return r;
    }
    QString save(const std::function<int(TServerMethods1Client &, QString &)> &call)
    {
        // The server method writes the new document number into `number` through the reference. A
        // failed call is reported together with the dialog texts shown, but doesn't stop the test.
        QString number;
        EXPECT_TRUE(core::callServer(core::prefix::hint, [&](TServerMethods1Client &s) { return call(s, number); }))
            << shownTexts();
        return number;
    }
    QString saveJob(const QString &car)
    {
        // The order of the three saves matters: the quotation comes first because the dispatch and
        // the requisition carry its number, and that link is what later lets the settlement close
        // it.
        RepairFields r = job(car);
        QuotationFields q;
        q.party = r.party;
        q.partyKind = 1;
        q.plate = car;
        q.services = r.services;
        const QString quotation = save([&](TServerMethods1Client &s, QString &no) {
            return s.Update_Quotations(U_Public::Client_Database, U_Public::Result_Str, no,
                                       packet(quotationHeaderPacket(q)), packet(quotationItemsPacket(q)),
                                       packet(quotationPartPacket(q)));
        });
        // Must be set before the two packets below are built, since they are made from `r` at the
        // time of the call.
        r.quotation = quotation;
        dispatches << save([&](TServerMethods1Client &s, QString &no) {
            return s.Save_Pgd(U_Public::Client_Database, U_Public::Result_Str, no, packet(dispatchHeaderPacket(r)),
                              packet(servicePacket(r)), packet(commissionPacket(r)));
        });
        requisitions << save([&](TServerMethods1Client &s, QString &no) {
            return s.Save_Lld(U_Public::Client_Database, U_Public::Result_Str, no, packet(requisitionHeaderPacket(r)),
                              packet(partPacket(r)));
        });
        return quotation;
    }
    void SetUpJob()
    {
        // The order fixes the indexes used throughout: `plate` is saved first and gets 0,
        // `longerPlate` gets 1.
        quotation = saveJob(plate);
        otherQuotation = saveJob(longerPlate);
    }
    // Everything a settlement writes or closes.
    QString snapshot()
    {
        // Joined into one string so that a single comparison shows whether a refused save touched
        // anything, be it a row count, a document's state, the card balance or the stock. The
        // ORDER BY clauses keep the rows in a fixed order between two calls.
        return QStringList{column(u"SELECT COUNT(*) FROM PJ_CK"_s),
                           column(u"SELECT COUNT(*) FROM StockChange"_s),
                           column(u"SELECT COUNT(*) FROM Items_Ygtc"_s),
                           column(u"SELECT id || ':' || Jszt FROM lld ORDER BY Auto_ID"_s),
                           column(u"SELECT DISTINCT id FROM pgd ORDER BY id"_s),
                           column(u"SELECT id || ':' || XS_ZT FROM Quotations ORDER BY Auto_ID"_s),
                           column(u"SELECT M_Money FROM Member"_s),
                           column(u"SELECT Part_SL FROM Stock ORDER BY P_ID"_s)}
            .join(u" / "_s);
    }
    void prepare(TF_wx_fyjs &bill)
    {
        // Opens the bill for member H1 (kind 1) and loads the documents of the vehicle; what
        // follows fills in the fields that the save asks for.
        bill.openDocument(1, u"H1"_s, plate);
        bill.AdvComboBox_jbr->setCurrentIndex(bill.AdvComboBox_jbr->findText(u"陈刚"_s));
        bill.AdvComboBox_fkfs->setCurrentIndex(bill.AdvComboBox_fkfs->findText(u"现金"_s));
        // Changing the index from code does not emit `activated`, which Qt sends only for a choice
        // made by the user. It is emitted by hand so that the form reacts to the payment method,
        // including storing it in the ini file.
        emit bill.AdvComboBox_fkfs->activated(bill.AdvComboBox_fkfs->currentIndex());
        bill.CheckBox2->setChecked(false);
    }

    QStringList dispatches, requisitions;
    QString quotation, otherQuotation;
};

// Follows one settlement from loading to reprint: what the form gathers for the plate, the payment
// by card, the text message, then the state of each document in the database. The other vehicle's
// job is checked alongside to show that it was left alone.
TEST_F(SettlementScreen, loadsExactlyThisPlatesJobAndSettlesItWithTheCard)
{
    // P1 opened with 10 pieces and each job's requisition has already issued 2, so 10 - 2 - 2 = 6
    // before anything is settled. The same 6 is expected again after the save.
    EXPECT_DOUBLE_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'P1'"_s), 6) << "two requisitions of 2";
    const double cardBefore = number(u"SELECT M_Money FROM Member WHERE M_ID = 'H1'"_s);

    TF_wx_fyjs bill;
    bill.resize(1366, 768);
    prepare(bill);
    EXPECT_EQ(bill.KhID, u"H1"_s);
    EXPECT_EQ(core::IniFile(u"SysSetup.ini"_s).readString(u"F_wx_fyjs"_s, u"AdvComboBox_fkfs"_s), u"现金"_s)
        << "the payment method is remembered under the settlement's own name";
    EXPECT_EQ(bill.AdvComboBox_cphm->currentText(), plate);
    EXPECT_EQ(bill.Quotations_ID, quotation);
    EXPECT_EQ(bill.Pgd_IDs, QStringList{dispatches[0]}) << "the longer plate's dispatch stays out";
    ASSERT_EQ(bill.CDS_Wx_Items->RecordCount(), 1);
    EXPECT_EQ(bill.CDS_Wx_Items->FieldByName(u"Personnel_Name").asString(), u"王工;李工;"_s);
    ASSERT_EQ(bill.CDS_Wx_Items_Ygtc->RecordCount(), 2);
    // The commissions must point at the line key used on this bill, or the save would credit the
    // mechanics for the wrong service or for none.
    EXPECT_EQ(bill.CDS_Wx_Items_Ygtc->FieldByName(u"ID").asInteger(),
              bill.CDS_Wx_Items->FieldByName(u"ID").asInteger());
    ASSERT_EQ(bill.CDS_Pj->RecordCount(), 2) << "the stocked and the bought-in part of its one requisition";
    QStringList parts;
    for (bill.CDS_Pj->First(); !bill.CDS_Pj->Eof(); bill.CDS_Pj->Next()) {
        // The requisition line's key is given by the database and not known here, so it is reduced
        // to 1 for present and 0 for absent.
        parts << bill.CDS_Pj->FieldByName(u"p_id").asString() + u':' +
                     QString::number(bill.CDS_Pj->FieldByName(u"sl").asFloat()) + u':' +
                     QString::number(bill.CDS_Pj->FieldByName(u"Lld_Auto_ID").asInteger() > 0);
    }
    EXPECT_EQ(parts, (QStringList{u"P1:2:1"_s, u"P2:1:1"_s}));
    EXPECT_EQ(bill.AdvEdit_zje->text(), u"230.00"_s); // 60 + 80 + 90
    test_support::screenshot(bill, u"TF_wx_fyjs"_s);

    // Clicking a disabled button does nothing in Qt, so a box that is not available should stop
    // the test here and not show up later as a wrong amount.
    ASSERT_TRUE(bill.CheckBox_yfk->isEnabled());
    // The card's 300 covers the total of 230, so the whole amount goes to the card and nothing is
    // left to receive in cash.
    bill.CheckBox_yfk->click();
    EXPECT_EQ(bill.AdvEdit_yfk->text(), u"230.00"_s);
    EXPECT_EQ(bill.AdvEdit_ssje->text(), u"0.00"_s);
    std::optional<U_Record::Thyxx_SMS> sms;
    // Takes the place of the real sender and keeps the message, so the amounts in it can be
    // compared after the save.
    messaging::sendCustomerConsumptionSms.install([&sms](const U_Record::Thyxx_SMS &s) { sms = s; });
    // The switch is a global shared with other tests, so its old value is kept and put back right
    // after the save.
    const bool smsOn = U_Public::khxf_sms;
    U_Public::khxf_sms = true;
    // Starts as true so that the EXPECT_FALSE below also fails if the dialog never appears.
    bool temporaryOffered = true;
    dialogs->onDialog([&temporaryOffered](QDialog &d) {
        // The cast to a reference throws if some other dialog comes up, so the handler can't
        // confirm the wrong one.
        auto &hint = dynamic_cast<TF_Hint &>(d);
        temporaryOffered = hint.RadioButton1->isEnabled();
        // With the option disabled this click has no effect, and Button1 confirms the choice the
        // dialog opened with, which is the final settlement.
        hint.RadioButton1->click();
        hint.Button1->click();
    });
    bill.Button1Click();
    U_Public::khxf_sms = smsOn;
    // A refusal by the form or the server would leave its text here.
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    EXPECT_FALSE(temporaryOffered);
    ASSERT_TRUE(sms);
    EXPECT_EQ(sms->ssje.toString(2), u"0.00"_s) << "the card paid it all";
    EXPECT_EQ(sms->ysje.toString(2), u"230.00"_s);
    // 300 on the card less 230 paid gives 70, so the message has to be filled with the balance
    // after the save and not the one loaded before it.
    EXPECT_EQ(sms->knje.toString(2), u"70.00"_s) << "the balance the settlement left";
    EXPECT_EQ(sms->CarNo, plate);

    // The bill's number is made by the server, so it is read back from the table. The local name
    // hides the fixture's `number()` helper, which is why the calls further down are written
    // `this->number`.
    const QString number = column(u"SELECT id FROM PJ_CK WHERE Dj_zt = 4"_s);
    ASSERT_TRUE(number.startsWith(u"WX"_s)) << number.toStdString();
    // DISTINCT folds the quotation's lines into one value, so a line left in another state would
    // add a second value and fail. The settled quotation moves to 3 and carries the bill's number,
    // while the other vehicle's stays at 2.
    EXPECT_EQ(column(u"SELECT DISTINCT XS_ZT || '/' || COALESCE(Wxdid, '') FROM Quotations WHERE id = "_s +
                     sql::quoted(quotation)),
              u"3/"_s + number);
    EXPECT_EQ(column(u"SELECT DISTINCT XS_ZT FROM Quotations WHERE id = "_s + sql::quoted(otherQuotation)), u"2"_s);
    // Settling removes the dispatch with its commissions, so the other vehicle's number is the
    // only one left in both tables. The requisition is kept instead and marked by Jszt 1.
    EXPECT_EQ(column(u"SELECT DISTINCT id FROM pgd"_s), dispatches[1]);
    EXPECT_EQ(column(u"SELECT DISTINCT djid FROM Pgd_Items_Ygtc"_s), dispatches[1]);
    EXPECT_EQ(column(u"SELECT DISTINCT Jszt FROM lld WHERE id = "_s + sql::quoted(requisitions[0])), u"1"_s);
    EXPECT_EQ(column(u"SELECT DISTINCT Jszt FROM lld WHERE id = "_s + sql::quoted(requisitions[1])), u"0"_s);
    EXPECT_EQ(column(u"SELECT ygmc FROM Items_Ygtc WHERE djid = "_s + sql::quoted(number) + u" ORDER BY ygid"_s),
              u"王工|李工"_s);
    EXPECT_DOUBLE_EQ(this->number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'P1'"_s), 6) << "moved once, by the "
                                                                                           "requisition";
    // Both part lines are still recorded in StockChange under the bill's number, but with LldYjzt
    // 1, which goes with the unchanged stock above: the requisition already issued them, and
    // moving them again would leave 4 of P1.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM StockChange WHERE id = "_s + sql::quoted(number) +
                     u" AND wx_zt = 0 AND LldYjzt = 1"_s),
              u"2"_s);
    EXPECT_DOUBLE_EQ(this->number(u"SELECT M_Money FROM Member WHERE M_ID = 'H1'"_s), cardBefore - 230);
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());

    // The settled bill reprints with its service line, its staff and both part lines.
    std::vector<CapturedReport> reports;
    // The report goes into a temporary folder and its text into `reports`. The templates are found
    // through the environment variable WX_SOURCE_DIR, so it has to be set for this part to work.
    QTemporaryDir printed;
    U_Print::setReportFolder(QDir(qEnvironmentVariable("WX_SOURCE_DIR")).filePath(u"report"_s));
    U_Print::setReportOutput(std::make_unique<PdfCapture>(printed.path(), &reports));
    EXPECT_TRUE(U_Print::Print_Wxd_Cx(number, false, false)) << shownTexts();
    // Output and folder are global settings. They are reset before the assertion below can leave
    // the test, and before the local `reports` that PdfCapture was given a pointer to goes away.
    U_Print::setReportOutput(nullptr);
    U_Print::setReportFolder(QString());
    ASSERT_FALSE(reports.empty());
    for (const QString &shown : {number, u"更换机油"_s, u"王工;李工;"_s, u"机油滤芯"_s, u"水泵"_s}) {
        EXPECT_TRUE(reports.back().text.contains(shown)) << shown.toStdString();
    }

    EXPECT_EQ(bill.CDS_Wx_Items->RecordCount(), 0) << "a new bill follows";
    EXPECT_EQ(bill.AdvEdit_yhzk->text(), u"1.000"_s);
    EXPECT_TRUE(bill.Pgd_IDs.isEmpty());
}

// Every part line of the requisition dropped on screen: the settlement still ends it and its
// issued stock comes back.
TEST_F(SettlementScreen, aRequisitionWithEveryLineDroppedIsSettledAndGivesItsStockBack)
{
    TF_wx_fyjs bill;
    prepare(bill);
    // Read before any line is dropped: the bill holds the requisition's number on its own, apart
    // from the part lines, and that is what allows it to be settled after they are gone.
    EXPECT_EQ(bill.Lld_IDs, QStringList{requisitions[0]}) << "the longer plate's requisition stays out";
    // The loop ends only when no line is left, so every pass queues one "yes" for the question
    // that DeletePart asks and counts on it to remove a line.
    while (!bill.CDS_Pj->IsEmpty()) {
        dialogs->answers.push_back(true);
        bill.DeletePart();
    }
    // Drops the questions recorded while deleting, so that the check after the save sees only what
    // the save itself showed.
    dialogs->clear();
    dialogs->onDialog([](QDialog &d) {
        auto &hint = dynamic_cast<TF_Hint &>(d);
        hint.RadioButton1->click();
        hint.Button1->click();
    });
    // The service line is still on the bill, so the save isn't refused for having no lines even
    // though the parts are gone.
    bill.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    ASSERT_TRUE(column(u"SELECT id FROM PJ_CK WHERE Dj_zt = 4"_s).startsWith(u"WX"_s));
    EXPECT_EQ(column(u"SELECT DISTINCT Jszt FROM lld WHERE id = "_s + sql::quoted(requisitions[0])), u"1"_s);
    EXPECT_EQ(column(u"SELECT DISTINCT Jszt FROM lld WHERE id = "_s + sql::quoted(requisitions[1])), u"0"_s);
    // The stock was 6 after both requisitions; the 2 pieces issued to this plate return and give
    // 8, while the other plate's 2 remain issued.
    EXPECT_DOUBLE_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'P1'"_s), 8) << "the 2 of this plate back";
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());
}

// A document's counterparty decides the kind of the bill; one no longer on file leaves the bill
// without a counterparty, which the save refuses.
TEST_F(SettlementScreen, theChosenDocumentsCounterpartySetsTheKind)
{
    TF_wx_fyjs bill;
    // Starts in member mode so that the switch to customer K1, kind 0, is a visible change.
    bill.SpeedButton_Hy->click();
    ASSERT_TRUE(bill.memberMode());
    // The job was saved for member H1, yet both parts load for K1: the documents are found by the
    // plate, and the counterparty is taken from the arguments.
    bill.openDocument(0, u"K1"_s, plate);
    EXPECT_FALSE(bill.memberMode());
    EXPECT_EQ(bill.KhID, u"K1"_s);
    EXPECT_EQ(bill.AdvEdit_khmc->text(), u"张三"_s);
    EXPECT_EQ(bill.CDS_Pj->RecordCount(), 2);

    // The bill now has lines, so opening another document asks first. The "no" must be queued
    // before the call, because the question is answered while it runs.
    dialogs->answers.push_back(false);
    bill.openDocument(1, u"H9"_s, plate);
    EXPECT_EQ(dialogs->texts(), QStringList{u"单据中已有维修项目或配件，是否放弃当前单据?"_s});
    EXPECT_EQ(bill.KhID, u"K1"_s) << "No keeps the bill on screen";
    dialogs->clear();
    dialogs->answers.push_back(true);
    // H9 is in neither list of counterparties. After the "yes" the old lines are given up, the
    // kind follows the argument, and KhID is emptied instead of keeping K1, which would charge the
    // bill to the wrong party.
    bill.openDocument(1, u"H9"_s, plate);
    // Clears what the opening showed, so that the last check compares the text of the save alone.
    dialogs->clear();
    EXPECT_TRUE(bill.memberMode());
    EXPECT_TRUE(bill.KhID.isEmpty());
    EXPECT_EQ(bill.CDS_Wx_Items->RecordCount(), 1) << "the vehicle still loads";
    bill.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"客户信息错误，请重新选择客户！"_s});
}

TEST_F(SettlementScreen, refusedSavesWriteNothing)
{
    // Taken once and compared after the first two blocks; the third changes the data itself and so
    // takes its own.
    const QString before = snapshot();
    {
        // A bill without lines is refused first; a name typed but not chosen before any other field.
        TF_wx_fyjs bill;
        bill.Button1Click();
        EXPECT_EQ(dialogs->texts(), QStringList{u"请选择待换配件或维修项目！"_s});
        dialogs->clear();
        prepare(bill);
        // Customer and handler are both missing now. The single expected text shows that the
        // customer is checked first and that the save stops at the first problem.
        bill.KhID.clear();
        bill.AdvComboBox_jbr->setCurrentIndex(-1);
        bill.Button1Click();
        EXPECT_EQ(dialogs->texts(), QStringList{u"客户信息错误，请重新选择客户！"_s});
        dialogs->clear();
        // "No" to the question keeps the bill open, so mayLeave has to return false.
        dialogs->answers.push_back(false);
        EXPECT_FALSE(bill.mayLeave());
        EXPECT_EQ(dialogs->texts(), QStringList{u"是否确认要退出结算单?"_s});
        dialogs->clear();
    }
    {
        // Without rights 21 and 25 adding a line, a temporary part included, and saving show only
        // the no-right notice.
        const QString name = U_Public::U_Name;
        // Name and rights are globals, so both are kept and put back at the end of the block; the
        // next block saves with full rights.
        const QString rights = U_Public::Qx[4];
        U_Public::U_Name = u"clerk"_s;
        // Rights are counted from 1 and the string from 0, so rights 21 and 25 are positions 20
        // and 24. The other positions stay granted, which ties the refusals to these two.
        U_Public::Qx[4] = QString(30, u'1');
        U_Public::Qx[4][20] = u'0';
        U_Public::Qx[4][24] = u'0';
        TF_wx_fyjs bill;
        prepare(bill);
        int notices = 0;
        // One handler for each of the four actions below. Only a TF_Popedom raises the count, so a
        // different dialog, such as a part picker opening despite the right, would leave it below
        // 4.
        for (int i = 0; i < 4; ++i) {
            dialogs->onDialog([&notices](QDialog &d) {
                notices += qobject_cast<TF_Popedom *>(&d) != nullptr;
                d.reject();
            });
        }
        bill.findChild<QAbstractButton *>(u"Button_AddWx"_s)->click();
        bill.findChild<QAbstractButton *>(u"Button_AddPj"_s)->click();
        bill.findChild<QAbstractButton *>(u"Button_Temp"_s)->click();
        bill.Button1Click();
        EXPECT_EQ(notices, 4) << shownTexts();
        // The one service line loaded from the dispatch is still the only one, so the refused
        // buttons added nothing.
        EXPECT_EQ(bill.CDS_Wx_Items->RecordCount(), 1);
        U_Public::U_Name = name;
        U_Public::Qx[4] = rights;
    }
    EXPECT_EQ(snapshot(), before);
    {
        // The dispatch was deleted meanwhile: the server refuses and the bill stays.
        TF_wx_fyjs bill;
        prepare(bill);
        // Deleted after the bill was loaded, so the form still holds a dispatch number that the
        // server can no longer find.
        exec({u"DELETE FROM pgd WHERE id = "_s + sql::quoted(dispatches[0])});
        // The deletion has changed the list of dispatches, so the comparison needs a new starting
        // point.
        const QString gone = snapshot();
        dialogs->onDialog([](QDialog &d) {
            auto &hint = dynamic_cast<TF_Hint &>(d);
            hint.Button1->click();
        });
        // Paying by card makes the check stricter: a save that stopped halfway could have taken
        // the 230 off the card, and the snapshot includes that balance.
        bill.CheckBox_yfk->click();
        bill.Button1Click();
        ASSERT_EQ(dialogs->texts().size(), 1);
        // Only the prefix that the client puts before a server message is compared; the wording
        // after it belongs to the server.
        EXPECT_TRUE(dialogs->texts().first().startsWith(u"服务器返回提示："_s)) << shownTexts();
        // The lines must survive the refusal, so that the user doesn't have to enter the bill
        // again.
        EXPECT_EQ(bill.CDS_Pj->RecordCount(), 2);
        EXPECT_EQ(snapshot(), gone);
    }
}

} // namespace
