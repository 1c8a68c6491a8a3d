// Every reprint against bills saved in a real account set: the printed PDF read back shows the number,
// the counterparty, the lines and the totals in figures and in capitals; numbers that match no bill,
// a missing template and the direct print after a save.
#include "base/U_Public.h"
#include "lookups/U_Public_settings.h"
#include "print_fixture.h"
#include "printing/U_Public_report.h"

#include <QDir>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every expected fragment must be in the printed text; the text is shown when one is missing.
void expectPrinted(const CapturedReport &report, const QStringList &expected)
{
    // A fragment matches anywhere as a plain substring: 230 would also be found inside 1230, so an
    // amount given with its label, as in 应收金额：230, checks more.
    for (const QString &fragment : expected) {
        EXPECT_TRUE(report.text.contains(fragment)) << "missing \"" << fragment.toStdString() << "\" in\n"
                                                    << report.text.toStdString();
    }
}

void expectNotPrinted(const CapturedReport &report, const QStringList &unexpected)
{
    // An empty text passes here, for example when pdftotext failed, so pair this with
    // expectPrinted on the same report, as the tests below do.
    for (const QString &fragment : unexpected) {
        EXPECT_FALSE(report.text.contains(fragment)) << "unexpected \"" << fragment.toStdString() << "\" in\n"
                                                     << report.text.toStdString();
    }
}

} // namespace

// The lines give 2 x 50 + 2 x 65 = 230, the amount in the header. The debt is 230 due - 200 paid -
// 10 discount - 0 prepayment = 20. Contact and address are stored only in the customer record,
// brand and type only in the part record, while the temporary part carries its name on its own
// stock line.
TEST_F(ReprintTest, saleShowsCustomerLinesTotalsCapitalsAndCourier)
{
    ASSERT_TRUE(U_Print::Print_Xsck_Cx(u"CK202612150001"_s, true));
    const CapturedReport &r = onlyReport();
    EXPECT_TRUE(r.preview);
    expectPrinted(r, {u"测试汽配城销售单"_s,
                      u"CK202612150001"_s,
                      u"甲公司"_s,
                      u"王经理"_s,
                      u"长安路1号"_s,
                      u"机油滤清器"_s,
                      u"W712"_s,
                      u"曼牌"_s,
                      u"临时雨刮片"_s,
                      u"230.00"_s,
                      u"贰佰叁拾元整"_s,
                      u"应收金额：230"_s,
                      u"实收金额：200"_s,
                      u"欠款金额：20"_s,
                      u"客户欠款：150.50"_s,
                      u"顺丰"_s,
                      u"SF123"_s,
                      u"FP-778"_s,
                      u"尽快送货"_s,
                      u"环城路88号"_s});

    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
}

// KhHyZt is 1 on this bill and M001 exists only as a member, so the telephone and the balance of
// 300 come from the Member row. The same 300 under 客户欠款 would turn stored value into a debt.
TEST_F(ReprintTest, memberSaleShowsTheCardBalanceNotADebt)
{
    ASSERT_TRUE(U_Print::Print_Xsck_Cx(u"CK202612150002"_s, true));
    const CapturedReport &r = onlyReport();
    expectPrinted(r, {u"李四"_s, u"13900000009"_s, u"火花塞"_s, u"卡内余额：300"_s, u"陆拾元整"_s});
    expectNotPrinted(r, {u"客户欠款：300"_s});
}

TEST_F(ReprintTest, salesReturnPrintsStoredNegativeAmountsWithoutSign)
{
    ASSERT_TRUE(U_Print::Print_Xsth_Cx(u"XT202612150001"_s, true));
    const CapturedReport &r = onlyReport();
    // 2 pieces at 50 give 100.00 from a quantity stored as -2. The prepayment deduction is the
    // exception and keeps its stored sign, so -5 cannot join the fragments refused below.
    expectPrinted(r, {u"XT202612150001"_s, u"甲公司"_s, u"应付金额：100"_s, u"实付金额：90"_s, u"优惠金额：10"_s,
                      u"预付款扣除：-5"_s, u"机油滤清器"_s, u"100.00"_s});
    // qk = -100 + 90 + 10 + 5 = 5, printed without sign; the return carries no courier.
    expectPrinted(r, {u"欠款金额：5"_s});
    // Neither the stored minus signs of amounts and quantity nor a courier reach a return.
    expectNotPrinted(r, {u"不应出现"_s, u"-100"_s, u"-90"_s, u"-2"_s});
}

// Print_Cx gets only the number and prints the exchange on the sales form. Stock parts keep their
// sign, -1 x 50 = -50.00 and 2 x 30 = 60.00, whereas the returned temporary part, stored as -1 x
// 15, shows as 15.00.
TEST_F(ReprintTest, exchangeByNumberKeepsStockSignsAndUnsignsTemporaryParts)
{
    ASSERT_TRUE(U_Print::Print_Cx(u"HH202612150001"_s, true));
    const CapturedReport &r = onlyReport();
    expectPrinted(r, {u"HH202612150001"_s, u"测试汽配城销售单"_s, u"机油滤清器"_s, u"-1"_s, u"-50.00"_s, u"火花塞"_s,
                      u"60.00"_s, u"临时垫片"_s, u"15.00"_s});
    expectNotPrinted(r, {u"-15.00"_s});
}

// 500 due - 300 paid leaves 200. The supplier's balance is stored as -40 and appears without its
// sign under 我方预付.
TEST_F(ReprintTest, purchaseReceiptKeepsSignsAndLabelsAPrepaidSupplier)
{
    ASSERT_TRUE(U_Print::Print_Cgjh_Cx(u"RK202612150001"_s, true));
    const CapturedReport &r = onlyReport();
    expectPrinted(r, {u"RK202612150001"_s, u"乙供应商"_s, u"钱经理"_s, u"工业园3号"_s, u"应付金额：500"_s,
                      u"实付金额：300"_s, u"欠款金额：200"_s, u"我方预付：40.00"_s, u"机油滤清器"_s, u"500.00"_s,
                      u"IN-55"_s});
}

// The stored -60, -50 and -10 lose their sign, and so does the line, -2 x 30. This supplier's
// balance is 0, which is labelled 我方欠款 and not 我方预付.
TEST_F(ReprintTest, purchaseReturnPrintsAmountsWithoutSign)
{
    ASSERT_TRUE(U_Print::Print_Cgth_Cx(u"CT202612150001"_s, true));
    const CapturedReport &r = onlyReport();
    expectPrinted(r, {u"CT202612150001"_s, u"丁配件厂"_s, u"应收金额：60"_s, u"实收金额：50"_s, u"优惠金额：10"_s,
                      u"我方欠款：0.00"_s, u"火花塞"_s, u"60.00"_s});
    expectNotPrinted(r, {u"-60"_s, u"-50"_s});
}

// The bill is stored as two rows for one part, -3 out of 总仓库 and 3 into 分仓库. Listing both would
// count two items, which 共1项 rules out; 3 x 30 gives the 90.00.
TEST_F(ReprintTest, transferListsEachLineOnceWithBothWarehouses)
{
    ASSERT_TRUE(U_Print::Print_Kcdb_Cx(u"DB202612150001"_s, true));
    const CapturedReport &r = onlyReport();
    expectPrinted(r, {u"DB202612150001"_s, u"发货仓库：总仓库"_s, u"收货仓库：分仓库"_s, u"调往分店"_s, u"火花塞"_s,
                      u"共1项"_s, u"90.00"_s});
}

// Neither number has a row in PJ_CK or PJ_RK, so warehouse, person and remark can come only from
// the StockChange rows. The surplus is worth 4 x 30 = 120.00.
TEST_F(ReprintTest, lossAndSurplusTakeTheirHeaderFromTheFirstLine)
{
    ASSERT_TRUE(U_Print::Print_Kcbs_Cx(u"BS202612150001"_s, true));
    ASSERT_TRUE(U_Print::Print_Kcby_Cx(u"BY202612150001"_s, true));
    ASSERT_EQ(reports.size(), 2u);
    expectPrinted(reports[0], {u"BS202612150001"_s, u"报损仓库：总仓库"_s, u"张三"_s, u"包装破损"_s, u"机油滤清器"_s});
    expectPrinted(reports[1], {u"BY202612150001"_s, u"报溢仓库：总仓库"_s, u"火花塞"_s, u"120.00"_s});
}

// These two calls take no preview argument and are expected to preview. The receipt's amount is
// stored in ss, the payment's in sf; the whole 88 becomes ￥88.00 in figures and ends in 整 in
// words.
TEST_F(ReprintTest, vouchersPrintOneAmountInWordsAndFiguresBetweenTheCompanies)
{
    ASSERT_TRUE(U_Print::Print_Khskd_Cx(u"SK202612150001"_s));
    ASSERT_TRUE(U_Print::Print_Ghsfkd_Cx(u"FK202612150001"_s));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].preview);
    EXPECT_TRUE(reports[1].preview);
    expectPrinted(reports[0], {u"测试汽配城"_s, u"甲公司"_s, u"壹仟贰佰叁拾肆元伍角陆分"_s, u"￥1234.56"_s,
                               u"收回货款"_s, u"现金"_s});
    expectPrinted(reports[1], {u"测试汽配城"_s, u"乙供应商"_s, u"捌拾捌元整"_s, u"￥88.00"_s, u"付清欠款"_s});
}

// The company data used to reach the templates only where a test installed a reader of its own: the
// running program printed every bill and voucher without its own company.
TEST_F(ReprintTest, theCompanyLoadedForTheAccountSetReachesBillsAndVouchers)
{
    U_Public::SetCompanyDataReader(nullptr); // as in the running program
    // The values differ from those of SetUp's reader, so a bill still fed by that reader would
    // fail the checks below.
    exec({u"update Company set C_Name = '示范汽修厂', C_Address = '滨江大道9号', "
          "C_Tel = '0571-8765432', C_Fax = '0571-8765433', C_Net = 'www.shifan.test', "
          "C_PostalCode = '310052'"_s});
    U_Public::Set_Company();

    ASSERT_TRUE(U_Print::Print_Xsck_Cx(u"CK202612150001"_s, true));
    ASSERT_TRUE(U_Print::Print_Khskd_Cx(u"SK202612150001"_s));
    ASSERT_TRUE(U_Print::Print_Ghsfkd_Cx(u"FK202612150001"_s));
    ASSERT_EQ(reports.size(), 3u);
    expectPrinted(reports[0], {u"示范汽修厂"_s, u"滨江大道9号"_s, u"0571-8765432"_s, u"0571-8765433"_s,
                               u"www.shifan.test"_s, u"310052"_s});
    expectPrinted(reports[1], {u"示范汽修厂"_s, u"甲公司"_s});   // own company receives
    expectPrinted(reports[2], {u"示范汽修厂"_s, u"乙供应商"_s}); // own company pays
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
}

// The last argument marks a print from a query screen, which puts 查询打印 on the paper. Parts of 2 x
// 90 = 180 and a service of 300 make 480, and the customer's balance of 0 is labelled 客户预付.
TEST_F(ReprintTest, repairBillFromAQueryScreenShowsPartsServicesAndZeroBalance)
{
    ASSERT_TRUE(U_Print::Print_Wxd_Cx(u"WX202612150001"_s, true, true));
    const CapturedReport &r = onlyReport();
    expectPrinted(r, {u"WX202612150001"_s, u"丙车队"_s, u"粤A12345"_s, u"丰田凯美瑞"_s, u"机油滤清器"_s, u"更换机油"_s,
                      u"李师傅"_s, u"肆佰捌拾元整"_s, u"480.00"_s, u"180.00"_s, u"客户预付：0.00"_s,
                      u"预付款扣除：0.00"_s, u"查询打印"_s, u"发动机异响"_s});
}

TEST_F(ReprintTest, quotationTotalsItsPartsLabourAndOtherCharges)
{
    // Both rows of the quotation repeat the header amounts, so they must be taken from one row:
    // added over both, the total would be 540 instead of 270.
    ASSERT_TRUE(U_Print::Print_Quotations_Cx(u"GJ202612150001"_s, true));
    const CapturedReport &r = onlyReport();
    // 10 + 60 + 200; the member's card balance comes from the member record.
    expectPrinted(r, {u"GJ202612150001"_s, u"李四"_s, u"粤B54321"_s, u"火花塞"_s, u"更换机油"_s, u"贰佰柒拾元整"_s,
                      u"270"_s, u"300"_s});
}

// The requisition rows hold no telephone or address; for M001 both are found in the member record.
TEST_F(ReprintTest, dispatchAndRequisitionTotalsComeFromTheirLines)
{
    ASSERT_TRUE(U_Print::Print_Pgd_Cx(u"PG202612150001"_s, true));
    ASSERT_TRUE(U_Print::Print_Lld_Cx(u"LL202612150001"_s, true));
    ASSERT_EQ(reports.size(), 2u);
    expectPrinted(reports[0], {u"PG202612150001"_s, u"丙车队"_s, u"赵队长"_s, u"更换机油"_s, u"四轮定位"_s, u"孙师傅"_s,
                               u"叁佰肆拾元整"_s, u"340"_s});
    expectPrinted(reports[1], {u"LL202612150001"_s, u"李四"_s, u"13900000009"_s, u"会员路9号"_s, u"机油滤清器"_s,
                               u"临时卡箍"_s, u"贰佰元整"_s, u"200"_s});
}

// The saved order line names no customer and no deposit, so these come from the header passed in.
// The order amount of 120 agrees with the saved line, 4 x 30.
TEST_F(ReprintTest, orderReprintUsesTheCallersHeaderAndTheSavedLines)
{
    U_Record::TPrintck header;
    header.khmc = u"甲公司"_s;
    header.djid = u"XD202612150001"_s;
    header.dhje = Currency::fromInteger(120);
    header.ydje = Currency::fromInteger(20);
    ASSERT_TRUE(U_Print::Print_Xsdd_Cx(header, u"XD202612150001"_s, true));
    expectPrinted(onlyReport(),
                  {u"XD202612150001"_s, u"甲公司"_s, u"火花塞"_s, u"120.00"_s, u"订货金额：120"_s, u"预付订金：20"_s});
}

TEST_F(ReprintTest, aNumberOfNoSavedBillIsToldAndPrintsNothing)
{
    const QString unknown = u"CK209901019999"_s;
    // If these quotes ended the string in a condition such as id = '...', the condition would hold
    // for every row and a saved bill would print. The number has to be treated as plain text and
    // repeated whole in the message.
    const QString injected = u"CK' or '1'='1"_s;
    // The call is kept as a function so that it runs inside the loop, after the dialogs are
    // cleared. Lambdas that use unknown and injected hold references, so both strings must outlive
    // the table.
    struct Case
    {
        const char *name;
        std::function<bool()> reprint;
        QString number;
    };
    const Case cases[] = {
        {"sale", [&] { return U_Print::Print_Xsck_Cx(unknown, true); }, unknown},
        {"quoted input", [&] { return U_Print::Print_Xsck_Cx(injected, true); }, injected},
        {"sales return", [] { return U_Print::Print_Xsth_Cx(u"XT209901019999"_s, true); }, u"XT209901019999"_s},
        {"purchase", [] { return U_Print::Print_Cgjh_Cx(u"RK209901019999"_s, true); }, u"RK209901019999"_s},
        {"repair", [] { return U_Print::Print_Wxd_Cx(u"WX209901019999"_s, true, true); }, u"WX209901019999"_s},
        {"quotation", [] { return U_Print::Print_Quotations_Cx(u"GJ209901019999"_s, true); }, u"GJ209901019999"_s},
        {"dispatch", [] { return U_Print::Print_Pgd_Cx(u"PG209901019999"_s, true); }, u"PG209901019999"_s},
        {"requisition", [] { return U_Print::Print_Lld_Cx(u"LL209901019999"_s, true); }, u"LL209901019999"_s},
        {"transfer", [] { return U_Print::Print_Kcdb_Cx(u"DB209901019999"_s, true); }, u"DB209901019999"_s},
        {"loss", [] { return U_Print::Print_Kcbs_Cx(u"BS209901019999"_s, true); }, u"BS209901019999"_s},
        {"voucher", [] { return U_Print::Print_Khskd_Cx(u"SK209901019999"_s); }, u"SK209901019999"_s},
        {"payment", [] { return U_Print::Print_Ghsfkd_Cx(u"FK209901019999"_s); }, u"FK209901019999"_s},
        {"order", [] { return U_Print::Print_Cgdd_Cx({}, u"CD209901019999"_s, true); }, u"CD209901019999"_s},
        {"no prefix", [] { return U_Print::Print_Cx(u"ZZ1"_s, true); }, u"ZZ1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, messages() would still hold the earlier cases' texts and the exact
        // comparison would fail from the second case on.
        dialogs->clear();
        EXPECT_FALSE(c.reprint());
        EXPECT_EQ(messages(), QStringList{u"单据不存在："_s + c.number});
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ReprintTest, aMissingTemplateIsToldAndNeverReplacedByTheLastOne)
{
    // A good print comes first so that a template has already been used; the later calls must then
    // fail and not fall back on it.
    ASSERT_TRUE(U_Print::Print_Xsck_Cx(u"CK202612150001"_s, true));
    QTemporaryDir empty;
    U_Print::setReportFolder(empty.path());
    EXPECT_FALSE(U_Print::Print_Xsck_Cx(u"CK202612150001"_s, true));
    EXPECT_FALSE(U_Print::Print_Khskd_Cx(u"SK202612150001"_s));
    // One message for each refused print and none from the successful one, each naming the
    // template of its own bill kind.
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[0].startsWith(u"报表模板文件不存在"_s)) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains(u"xsd.xml"_s)) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[1].contains(u"skd.xml"_s)) << messages()[1].toStdString();
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ReprintTest, printAfterSavePrintsDirectlyOnlyWhenTickedAndNotAsAQueryReprint)
{
    // An unticked print counts as success: the call returns true although nothing was printed.
    EXPECT_TRUE(U_Print::printAfterSave(false, u"CK202612150001"_s));
    EXPECT_TRUE(reports.empty());

    ASSERT_TRUE(U_Print::printAfterSave(true, u"WX202612150001"_s));
    // This reference is not used after the voucher print below, which may move the elements; the
    // later checks index the list again.
    const CapturedReport &r = onlyReport();
    EXPECT_FALSE(r.preview);
    expectPrinted(r, {u"WX202612150001"_s});
    expectNotPrinted(r, {u"查询打印"_s});
    EXPECT_FALSE(U_Print::printSwitches().showPrintDialog);
    EXPECT_FALSE(U_Print::printSwitches().showProgress);

    // A voucher previews and leaves the switches as the direct print set them.
    ASSERT_TRUE(U_Print::Print_Khskd_Cx(u"SK202612150001"_s));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[1].preview);
    EXPECT_FALSE(U_Print::printSwitches().showPrintDialog);
}

namespace {

// Bill lines as a screen hands them over: the line packet's own fields.
void addLine(ClientDataSet &lines, const QString &id, const QString &name, double quantity, double price)
{
    // The data set must already have these six fields. With dzl fixed at 1, zje is simply quantity
    // x price.
    lines.Append();
    lines.FieldByName(u"P_ID").setString(id);
    lines.FieldByName(u"P_Name").setString(name);
    lines.FieldByName(u"sl").setFloat(quantity);
    lines.FieldByName(u"dj").setFloat(price);
    lines.FieldByName(u"dzl").setFloat(1);
    lines.FieldByName(u"zje").setFloat(quantity * price);
    lines.Post();
}

} // namespace

// Number 0009 is not among the seeded bills: header and both line lists come from the caller.
// Returned goods of 2 x 50 = 100 against issued goods of 1 x 30 = 30 leave 70.
TEST_F(ReprintTest, liveExchangeCarriesBothLineListsAndSaysWhenTheShopRefunds)
{
    const QList<FieldDef> fields = {{u"P_ID"_s, FieldType::String, 50}, {u"P_Name"_s, FieldType::String, 200},
                                    {u"sl"_s, FieldType::Float, 0},     {u"dj"_s, FieldType::Float, 0},
                                    {u"dzl"_s, FieldType::Float, 0},    {u"zje"_s, FieldType::Float, 0}};
    ClientDataSet returned;
    ClientDataSet issued;
    returned.createDataSet(fields);
    issued.createDataSet(fields);
    addLine(returned, u"P001"_s, u"退回的滤清器"_s, 2, 50);
    addLine(issued, u"P002"_s, u"换出的火花塞"_s, 1, 30);

    U_Record::TPrintck bill;
    bill.djid = u"HH202612150009"_s;
    bill.khmc = u"甲公司"_s;
    bill.ckmc_t = u"总仓库"_s;
    bill.ckmc_s = u"分仓库"_s;
    bill.hh_tje = Currency::fromInteger(100);
    bill.hh_sje = Currency::fromInteger(30);
    bill.yfje = Currency::fromInteger(70);
    bill.sfje = Currency::fromInteger(70);
    // With 1 the 70 is a refund by the shop, labelled 应退金额 and 实退金额; with 0 the same 70 is due
    // from the customer, as 应收金额 and 实收金额. The amounts stay positive in both prints, so this flag
    // alone changes the wording.
    bill.hhfkzt = 1;
    ASSERT_TRUE(U_Print::Print_Xshh(bill, returned, issued, true));
    bill.hhfkzt = 0;
    ASSERT_TRUE(U_Print::Print_Xshh(bill, returned, issued, true));
    ASSERT_EQ(reports.size(), 2u);
    expectPrinted(reports[0], {u"HH202612150009"_s, u"退回的滤清器"_s, u"换出的火花塞"_s, u"总仓库"_s, u"分仓库"_s,
                               u"应退金额：70"_s, u"实退金额：70"_s});
    expectNotPrinted(reports[0], {u"应收金额：70"_s});
    expectPrinted(reports[1], {u"应收金额：70"_s, u"实收金额：70"_s});
    expectNotPrinted(reports[1], {u"应退金额"_s});
}
