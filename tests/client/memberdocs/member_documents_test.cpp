// The member documents: the choice of form from [Print], the template forms as PDF read back, and
// the 58 mm receipts byte for byte, with the card values and bill lines read from the server.
#include "memberdocs_fixture.h"
#include "printing/U_Print.h"
#include "printing/U_Print_member.h"

#include <QDateTime>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
using U_Print::MemberDocument;

namespace {

// The print time is passed in and fixed, because a receipt that carries the current time could not
// be compared byte for byte.
const QDateTime printedAt(QDate(2026, 1, 5), QTime(10, 30, 0));

// Adds one member with two bills to the base fixture. HY1 has lines of every kind and HY2 a single
// product line, so a test chooses the receipt sections by its bill number.
class MemberDocs : public MemberDocsTest
{
protected:
    void SetUp() override
    {
        MemberDocsTest::SetUp();
        // The base class may have skipped the test, and then there is no server to insert into.
        if (IsSkipped()) {
            return;
        }
        // The server lives for the whole run, so a second insert would double the bill lines and
        // change every total.
        if (once) {
            return;
        }
        once = true;
        // The column zt decides where a line is printed: 1 under services, 2 under products, 3 and
        // 4 under packages. For HY1 that gives a service of 2 x 25 = 50, a product of 1 x 75 = 75,
        // and package lines using 1 and 2. The prices in RepairBasic and PartBasic differ from the
        // billed ones, so the receipt's "原价" can be told from the price charged.
        exec({
            u"INSERT INTO Member (M_ID, M_Type, M_Integral, M_Money) VALUES ('K1', '金卡', 120, 55.5)"_s,
            u"INSERT INTO RepairBasic (R_ID, R_Name, R_Expense) VALUES ('R1', '洗车', 30)"_s,
            u"INSERT INTO PartBasic (P_ID, P_Name, P_RetailPrice) VALUES ('P1', '机油', 80)"_s,
            u"INSERT INTO Member_Consumption (Consumption_id, zt, T_ID, dj, sl, SYCS, tcyg) VALUES "
            "('HY1', 4, 'P1', 0, 2, 0, ''), ('HY1', 1, 'R1', 25, 2, 0, '张三;'), "
            "('HY1', 2, 'P1', 75, 1, 0, '李四;'), ('HY1', 3, 'R1', 0, 1, 4, '王五;'), "
            "('HY2', 2, 'P1', 80, 1, 0, '')"_s,
            u"INSERT INTO Member_Account (Member_ID, DJ_ID, Consumption_Integral) VALUES ('K1', 'HY1', 17)"_s,
            u"INSERT INTO C_CarBasic (C_CarNO, M_ID, CarType, EngineNO) VALUES ('粤A12345', 'K1', '卡罗拉', 'E778')"_s,
        });
    }

    // The amounts agree with bill HY1: 50 for services plus 75 for products is 125, paid as 100 in
    // cash and 25 from the card. The member number, bill number and plate match the inserted rows,
    // through which the documents find lines, card and vehicle.
    static U_Record::THyxx_Print consumption()
    {
        U_Record::THyxx_Print r;
        r.hykh = u"K1"_s;
        r.hyxm = u"王先生"_s;
        r.hyklx = u"金卡"_s;
        r.hyjf = 120;
        r.knje = *Currency::parse(u"55.5");
        r.lxdh = u"13800000000"_s;
        r.xfje = Currency::fromInteger(125);
        r.bcjf = 17;
        r.xj = Currency::fromInteger(100);
        r.czk = Currency::fromInteger(25);
        r.U_Name = u"admin"_s;
        r.xfrq = u"2026-01-05 10:00:00"_s;
        r.ID = u"HY1"_s;
        r.CpNO = u"粤A12345"_s;
        return r;
    }

    // The package price of 300 is the sum of the two rows from packageLines, 200 + 100. The amount
    // paid is 200, so the two values cannot be mixed up unnoticed.
    static U_Record::THycz_Tcjf package()
    {
        U_Record::THycz_Tcjf r;
        r.hykh = u"K1"_s;
        r.hymx = u"王先生"_s;
        r.hylx = u"金卡"_s;
        r.czrq = u"2026-01-05 09:00:00"_s;
        r.hyjf = 120;
        r.tcje = Currency::fromInteger(300);
        r.jfje = Currency::fromInteger(200);
        r.xj = Currency::fromInteger(200);
        r.yg = u"小李"_s;
        r.u_name = u"admin"_s;
        return r;
    }

    // Two package lines, the second never refunded; the field names in another letter case.
    static void packageLines(ClientDataSet &lines)
    {
        lines.createDataSet({{u"s_name"_s, FieldType::String, 100},
                             {u"package_cs"_s, FieldType::Integer},
                             {u"package_dj"_s, FieldType::Float},
                             {u"zje"_s, FieldType::Float},
                             {u"package_tfcs"_s, FieldType::Integer}});
        // Each total is times by price: 10 x 20 = 200 and 2 x 50 = 100. Only the first row has
        // refunded times, which is what the refund test separates them by.
        const struct
        {
            const char16_t *name;
            int times;
            double price;
            double total;
            int refunded;
        } rows[] = {{u"精洗套餐", 10, 20, 200, 3}, {u"打蜡", 2, 50, 100, 0}};
        for (const auto &row : rows) {
            lines.Append();
            lines.FieldByName(u"s_name").setString(QString::fromUtf16(row.name));
            lines.FieldByName(u"package_cs").setInteger(row.times);
            lines.FieldByName(u"package_dj").setFloat(row.price);
            lines.FieldByName(u"zje").setFloat(row.total);
            lines.FieldByName(u"package_tfcs").setInteger(row.refunded);
            lines.Post();
        }
    }

    // Static because GoogleTest builds a new fixture object for every test, while the inserted
    // rows stay on the server.
    static inline bool once = false;
};

TEST_F(MemberDocs, consumptionReceiptIsByteExact)
{
    // Section Print58_6 belongs to the consumption receipt. AdvEdit1 is the heading, AdvEdit5 the
    // number of copies, AdvEdit6 the blank lines at the end, and CheckBox4 switches the phone line
    // on.
    writeSysSetup(
        u"[Print58]\nAdvComboBox1=POS58\n[Print58_6]\nAdvEdit1=车友会\nAdvEdit5=1\nAdvEdit6=2\nCheckBox4=1\n"_s);
    const receipt::ReceiptResult result = U_Print::Print_Member_Consumption_58(consumption(), printedAt);
    ASSERT_EQ(result.outcome, receipt::ReceiptOutcome::Printed) << result.error.toStdString();
    ASSERT_EQ(spooler->jobs().size(), 1);
    // A rule line is 32 characters wide, and a Chinese character takes two bytes in the receipt's
    // encoding, so the column padding has to count bytes and not characters.
    const QString star = QString(32, u'*');
    const QString dash = QString(32, u'-');
    // Sections follow the order services, products, packages, whatever the order of insertion: the
    // zt 4 row went in first but prints last. The package total is 1 + 2 = 3 uses. Line amounts
    // have two decimals, while the section totals are bare, as in "50元". The two line feeds after
    // the last rule come from AdvEdit6=2.
    const QByteArray expected = gbkLines({
                                    u"     车友会"_s,
                                    star,
                                    u"           会员消费 "_s,
                                    star,
                                    u"会员卡号:K1"_s,
                                    u"会员姓名:王先生"_s,
                                    u"车牌号码:粤A12345"_s,
                                    u"联系电话:13800000000"_s,
                                    u"会员类型:金卡"_s,
                                    u"卡内余额:55.50元"_s,
                                    u"会员积分:120分"_s,
                                    u"===========单项服务消费========="_s,
                                    u"服务名称|单价|次数|总额|服务员工"_s,
                                    dash,
                                    u"洗车;原价:30.00元"_s,
                                    u"25.00元   2次     50.00元 张三;"_s,
                                    dash,
                                    u"共消费1项"_s,
                                    u"次数合计:2  金额合计:50元"_s,
                                    u"=============产品消费==========="_s,
                                    u"产品名称|单价|数量|总额|销售员工"_s,
                                    dash,
                                    u"机油;原价:80.00元"_s,
                                    u"75.00元   1       75.00元 李四;"_s,
                                    dash,
                                    u"共消费1项"_s,
                                    u"数量合计:1  金额合计:75元"_s,
                                    u"=============套餐消费==========="_s,
                                    u"服务名称 |消费数|剩余数|服务员工"_s,
                                    dash,
                                    u"洗车          1    4    王五;"_s,
                                    u"机油          2    0    "_s,
                                    dash,
                                    u"消费合计:3"_s,
                                    dash,
                                    u"消费总额:125.00元"_s,
                                    u"本次积分:17分"_s,
                                    u"现金交费:100.00元"_s,
                                    u"储值卡交费:25.00元"_s,
                                    dash,
                                    u"备注:"_s,
                                    u"操作员:admin"_s,
                                    u"消费时间:2026-01-05 10:00:00"_s,
                                    u"打印时间:2026-01-05 10:30:00"_s,
                                    dash,
                                }) +
                                QByteArray("\n\n");
    EXPECT_EQ(spooler->jobs().front().printer, u"POS58"_s);
    EXPECT_EQ(spooler->jobs().front().bytes, expected);
}

TEST_F(MemberDocs, walkInConsumptionShowsNoCardValuesAndTheDebtWhenNoChange)
{
    // Two copies and no blank lines. CheckBox4 is not set, so the phone line must be missing
    // although the record has a phone number.
    writeSysSetup(u"[Print58]\nAdvComboBox1=POS58\n[Print58_6]\nAdvEdit5=2\nAdvEdit6=0\n"_s);
    U_Record::THyxx_Print r = consumption();
    // The card number "无" marks a customer without a card, which must suppress balance and points
    // even though the record still carries them.
    r.hykh = u"无"_s;
    // HY2 has only a product line, so the service and package sections must disappear with their
    // headings.
    r.ID = u"HY2"_s;
    // 50 in cash plus 30 owed makes the 80 of the one bill line. The stored-value part is zero, so
    // its line is left out.
    r.xj = Currency::fromInteger(50);
    r.czk = Currency();
    r.qk = Currency::fromInteger(30);
    ASSERT_EQ(U_Print::Print_Member_Consumption_58(r, printedAt).outcome, receipt::ReceiptOutcome::Printed);
    const QByteArray bytes = spooler->jobs().front().bytes;
    // gbkLines ends each line with a line feed; chopped(1) takes it off, so that a label is also
    // found when a value follows it on the same line.
    for (const char16_t *absent :
         {u"卡内余额", u"会员积分", u"本次积分", u"单项服务", u"套餐消费", u"联系电话", u"储值卡交费"}) {
        EXPECT_FALSE(bytes.contains(gbkLines({QString::fromUtf16(absent)}).chopped(1)))
            << QString::fromUtf16(absent).toStdString();
    }
    EXPECT_TRUE(bytes.contains(gbkLines({u"挂账金额:30.00元"_s})));
    // Two copies, each with all lines from the first row.
    const QByteArray copy = gbkLines({u"80.00元   1       80.00元 "_s});
    // Both copies are in the one job, so each text is counted twice. A second copy that did not
    // return to the first row would lack the bill line and bring the count down to 1.
    EXPECT_EQ(bytes.count(copy), 2);
    EXPECT_EQ(bytes.count(gbkLines({u"数量合计:1  金额合计:80元"_s})), 2);
}

TEST_F(MemberDocs, storedValueReceiptsReadTheCardAsStored)
{
    // Section Print58_4 belongs to this receipt. AdvEdit5 is not set, and the expected bytes show
    // that this means one copy.
    writeSysSetup(u"[Print58]\nAdvComboBox1=POS58\n[Print58_4]\nAdvEdit6=0\nCheckBox4=1\n"_s);
    // Points and balance are left unset in the record, so the 120 and 55.5 on the receipt can only
    // come from the Member row. The balance is printed as stored, without taking off the 20
    // refunded.
    U_Record::THycz r;
    r.hykh = u"K1"_s;
    r.hymx = u"王先生"_s;
    r.hylx = u"金卡"_s;
    r.czrq = u"2026-01-05 09:00:00"_s;
    r.czje = Currency::fromInteger(20);
    r.sjcr = *Currency::parse(u"19.5");
    r.u_name = u"admin"_s;
    ASSERT_EQ(U_Print::Print_hyjf_Czk_58_TF(r, printedAt).outcome, receipt::ReceiptOutcome::Printed);
    const QString star = QString(32, u'*');
    const QString dash = QString(32, u'-');
    // No phone line: the switch is on but the phone is empty.
    EXPECT_EQ(spooler->jobs().front().bytes, gbkLines({
                                                 star,
                                                 u"            会员退费 "_s,
                                                 star,
                                                 u"会员卡号：K1"_s,
                                                 u"会员姓名:王先生"_s,
                                                 u"会员类型:金卡"_s,
                                                 u"会员积分:120分"_s,
                                                 u"退费金额:20元"_s,
                                                 u"实际退费:19.5元"_s,
                                                 u"卡内余额:55.5元"_s,
                                                 dash,
                                                 u"备注:"_s,
                                                 u"操作员:admin"_s,
                                                 u"交费时间:2026-01-05 09:00:00"_s,
                                                 u"打印时间:2026-01-05 10:30:00"_s,
                                                 dash,
                                             }));
}

TEST_F(MemberDocs, packageRefundPrintsOnlyRefundedLinesAndLeavesTheCallersRows)
{
    ClientDataSet lines;
    packageLines(lines);
    // The refund has its own pair of keys ending in TcT. Form 3 is the 58 mm receipt, so a spooler
    // job is expected and no PDF.
    writeSysSetup(u"[Print]\nCheckBox_Print_TcT=1\nAdvComboBox_TcT=3\n[Print58]\nAdvComboBox1=POS58\n"_s);
    U_Print::Print_hyjf_Tcjf_TF(package(), lines);
    ASSERT_EQ(spooler->jobs().size(), 1) << dialogs->texts().join(u'|').toStdString();
    const QByteArray bytes = spooler->jobs().front().bytes;
    // The count is the 3 refunded times, not the 10 sold, while the last column keeps the row's
    // own total of 200 instead of 3 x 20 = 60. The empty QString adds a bare line feed, so the
    // check also covers the blank line after the row.
    EXPECT_TRUE(bytes.contains(gbkLines({u"精洗套餐      3     20    200"_s, QString()})));
    EXPECT_FALSE(bytes.contains(gbkLines({u"打蜡"_s}).chopped(1)));

    // Form 1 sends the same data through a template, which has to leave out the row that was never
    // refunded in the same way.
    writeSysSetup(u"[Print]\nCheckBox_Print_TcT=1\nAdvComboBox_TcT=1\n"_s);
    U_Print::Print_hyjf_Tcjf_TF(package(), lines);
    ASSERT_EQ(documents->size(), 1u) << dialogs->texts().join(u'|').toStdString();
    EXPECT_TRUE(documents->front().templatePath.endsWith(u"Package_T1.xml"_s));
    EXPECT_TRUE(documents->front().text.contains(u"精洗套餐"_s));
    EXPECT_FALSE(documents->front().text.contains(u"打蜡"_s));
    // The rows are passed by reference and shared with the caller, so a filter set for printing
    // has to be gone afterwards and both rows visible again.
    EXPECT_FALSE(lines.filtered());
    EXPECT_EQ(lines.RecordCount(), 2);
}

TEST_F(MemberDocs, switchAndFormChooseWhatIsPrinted)
{
    ClientDataSet lines;
    packageLines(lines);
    ClientDataSet none;
    // Has a column but no rows, which stands for a package without lines.
    none.createDataSet({{u"S_Name"_s, FieldType::String, 100}});
    // The first case has the switch off and the second a form number that does not exist. The next
    // two have no lines, once for the receipt and once for a template. The last three do print:
    // form 3 gives a receipt, a missing form key counts as 0 and gives Package0.xml, and form 2
    // gives Package2.xml.
    const struct
    {
        const char16_t *ini;
        bool emptyLines;
        int receipts;
        const char16_t *templateFile; // nullptr: no template output
    } cases[] = {
        {u"[Print]\nCheckBox_Print_Tc=0\nAdvComboBox_Tc=3\n", false, 0, nullptr},
        {u"[Print]\nCheckBox_Print_Tc=1\nAdvComboBox_Tc=4\n", false, 0, nullptr},
        {u"[Print]\nCheckBox_Print_Tc=1\nAdvComboBox_Tc=3\n", true, 0, nullptr},
        {u"[Print]\nCheckBox_Print_Tc=1\nAdvComboBox_Tc=0\n", true, 0, nullptr},
        {u"[Print]\nCheckBox_Print_Tc=1\nAdvComboBox_Tc=3\n", false, 1, nullptr},
        {u"[Print]\nCheckBox_Print_Tc=1\n", false, 0, u"Package0.xml"},
        {u"[Print]\nCheckBox_Print_Tc=1\nAdvComboBox_Tc=2\n", false, 0, u"Package2.xml"},
    };
    for (const auto &c : cases) {
        const QString ini = QString::fromUtf16(c.ini);
        SCOPED_TRACE(ini.toStdString());
        writeSysSetup(ini + u"[Print58]\nAdvComboBox1=POS58\n"_s);
        // The spooler keeps the jobs of earlier cases, so only the difference counts, whereas the
        // captured documents can simply be cleared.
        const qsizetype jobsBefore = spooler->jobs().size();
        documents->clear();
        // Both operands are lvalues of the same type, so the chosen data set itself is passed and
        // not a copy.
        U_Print::Print_hyjf_Tcjf(package(), c.emptyLines ? none : lines);
        EXPECT_EQ(spooler->jobs().size() - jobsBefore, c.receipts);
        if (c.templateFile) {
            ASSERT_EQ(documents->size(), 1u) << dialogs->texts().join(u'|').toStdString();
            EXPECT_TRUE(documents->front().preview);
            EXPECT_TRUE(documents->front().templatePath.endsWith(QString::fromUtf16(c.templateFile)));
            EXPECT_TRUE(documents->front().text.contains(u"打蜡"_s));
            EXPECT_TRUE(documents->front().text.contains(u"300元"_s));
        } else {
            EXPECT_TRUE(documents->empty());
        }
    }
    // Checked once after all cases: a form that prints nothing does so silently, without a message
    // to the operator.
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(u'|').toStdString();
}

TEST_F(MemberDocs, consumptionTemplateCarriesLinesCardAndVehicle)
{
    // The flag chooses between preview and direct output, and the content has to be the same both
    // ways.
    for (const bool showPrint : {true, false}) {
        documents->clear();
        writeSysSetup(u"[Print]\nCheckBox_Print_Hyxf=1\nAdvComboBox_Hyxf=2\n"_s);
        U_Print::Print_Member_Consumption(consumption(), showPrint);
        ASSERT_EQ(documents->size(), 1u) << dialogs->texts().join(u'|').toStdString();
        const CapturedReport &doc = documents->front();
        EXPECT_EQ(doc.preview, showPrint);
        EXPECT_TRUE(doc.templatePath.endsWith(u"Consumption2.xml"_s));
        // The texts come from different sources: name and amounts from the record, the staff names
        // from the bill lines on the server, and car type and engine number from the C_CarBasic
        // row found by the plate.
        for (const QString &text : {u"王先生"_s, u"120分"_s, u"55.50元"_s, u"125.00元"_s, u"17分"_s, u"卡罗拉"_s,
                                    u"E778"_s, u"张三;"_s, u"李四;"_s, u"王五;"_s, u"0.00元"_s}) {
            EXPECT_TRUE(doc.text.contains(text)) << text.toStdString() << "\n" << doc.text.toStdString();
        }
    }
    // A walk-in customer: no card values in the template.
    documents->clear();
    // The settings written in the loop still apply, so this prints with form 2 as well. The plate
    // is cleared, so no vehicle can be looked up.
    U_Record::THyxx_Print walkIn = consumption();
    walkIn.hykh = u"无"_s;
    walkIn.CpNO.clear();
    U_Print::Print_Member_Consumption(walkIn, true);
    ASSERT_EQ(documents->size(), 1u);
    EXPECT_TRUE(documents->front().text.contains(u"0分"_s));
    // "0分" is also the end of "120分", so only this check shows that the points really are zero.
    EXPECT_FALSE(documents->front().text.contains(u"120分"_s));
    EXPECT_FALSE(documents->front().text.contains(u"卡罗拉"_s));
}

TEST_F(MemberDocs, unusableReceiptPrinterIsToldAndNothingIsPrinted)
{
    U_Record::THycz r;
    r.hykh = u"K1"_s;
    // An empty name means no printer was chosen, and "GONE" is a name the spooler does not know,
    // since the fixture offers only POS58. Both must give the same message.
    for (const QString &printer : {QString(), u"GONE"_s}) {
        dialogs->clear();
        writeSysSetup(u"[Print]\nCheckBox_Print_Czk=1\nAdvComboBox_Czk=3\n[Print58]\nAdvComboBox1="_s + printer +
                      u"\n"_s);
        U_Print::Print_hyjf_Czk(r);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown.front().kind, u"plain"_s);
        EXPECT_EQ(dialogs->shown.front().text, u"打印失败:打印机驱动出错"_s);
    }
    // Now the printer exists but refuses the job. The failure comes later, when the job is handed
    // over, so only the start of the message is fixed here.
    spooler->setRefuseJobs(true);
    dialogs->clear();
    writeSysSetup(u"[Print]\nCheckBox_Print_Czk=1\nAdvComboBox_Czk=3\n[Print58]\nAdvComboBox1=POS58\n"_s);
    U_Print::Print_hyjf_Czk(r);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown.front().text.startsWith(u"打印失败:"_s));
    // Covers all three attempts, because the spooler was not emptied between them.
    EXPECT_TRUE(spooler->jobs().empty());
}

TEST_F(MemberDocs, missingTemplateIsToldAndNothingGoesOut)
{
    // The settings folder holds no templates, so the lookup must fail. SetUp puts the real report
    // folder back for the next test.
    U_Print::setReportFolder(settings.path());
    writeSysSetup(u"[Print]\nCheckBox_Print_Czk=1\nAdvComboBox_Czk=1\n"_s);
    U_Record::THycz r;
    r.hykh = u"K1"_s;
    U_Print::Print_hyjf_Czk(r);
    EXPECT_TRUE(documents->empty());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    // Form 1 of this document is Card1.xml, and the message has to name the file so that the
    // operator can tell what is missing.
    EXPECT_TRUE(dialogs->shown.front().text.contains(u"Card1.xml"_s)) << dialogs->texts().join(u'|').toStdString();
}

} // namespace
