// The shipped templates use only the variables their print routine sets (a misspelt variable
// would print empty on every bill) and the data sources the routine binds.
#include "report_engine/expression.h"
#include "report_engine/report_output.h"
#include "report_engine/report_template_xml.h"
#include "report_fixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Accepted in the templates of routines that bind a data source; a voucher must list such a name
// itself.
const QStringList company = {u"单位名称"_s, u"单位地址"_s, u"邮政编码"_s, u"单位联系电话"_s, u"传真号码"_s, u"网址"_s};

// What the print code supplies for one template. `file` is the base name, without folder or
// extension. An empty `sources` marks a voucher, and the tests below treat it differently.
struct Routine
{
    QString file;
    QStringList sources;
    QStringList variables;
};

// Skipping empty parts lets lists be joined from pieces that end in a space, without producing an
// empty name.
QStringList words(const QString &s)
{
    return s.split(u' ', Qt::SkipEmptyParts);
}

// Built once on first use, so the reference stays valid for the rest of the run.
const QList<Routine> &routines()
{
    // The space at the end matters: callers append more names directly, and without it 操作员 and
    // 出货仓库 would become one unknown name.
    static const QString saleBase =
        u"客户 联系人 联系电话 联系地址 日期 单号 经办人 优惠金额 欠款金额 预付款扣除 发票号 备注 结算方式 操作员 "_s;
    // Shared by wxd and wxjsd, so a name added here is accepted in both templates.
    static const QString repair = u"客户 联系人 联系电话 日期 单号 车牌号码 联系地址 品牌车型 经办人 其它费用 费用大写 "
                                  u"费用小写 应收大写 实收大写 "
                                  u"应收小写 实收小写 优惠金额 欠款金额 配件金额 维修金额 配件维修 结算方式 备注 "
                                  u"故障描述 维修类别 进厂时间 预交车时 "
                                  u"现存油量 进厂里程 发动机号 车架号 送修人电话 预付款扣除 下次保养 下次保养里程 "
                                  u"客户欠款 卡内余额 操作员 保险公司 "
                                  u"定损员 管理费 税金 积分 接待员 车身颜色 查询打印"_s;
    // Shared by pgd and lld, which take the same variables but bind different data sources.
    static const QString dispatch =
        u"客户 联系人 联系电话 日期 单号 车牌号码 联系地址 品牌车型 经办人 费用大写 费用小写 备注 故障描述 维修类别 "
        u"预计完工 现存油量 进厂里程 发动机号 车架号 客户欠款 操作员"_s;
    static const QList<Routine> list = {
        {u"xsd"_s,
         {u"RMDBDataSet1"_s},
         words(saleBase +
               u"出货仓库 应收金额 实收金额 客户欠款 卡内余额 快递名称 快递单号 快递联系人 快递联系电话 快递金额"_s)},
        {u"xsthd"_s, {u"RMDBDataSet1"_s}, words(saleBase + u"收货仓库 应付金额 实付金额 客户欠款 卡内余额"_s)},
        {u"xshhd"_s,
         {u"RMDBDataSet1"_s, u"RMDBDataSet2"_s},
         words(saleBase + u"退回仓库 换出仓库 退回总额 换出总额 应收金额 实收金额 客户欠款"_s)},
        {u"xsdd"_s,
         {u"RMDBDataSet1"_s},
         words(
             u"客户 联系人 联系电话 联系地址 日期 单号 出货仓库 经办人 订货金额 预付订金 客户欠款 备注 结算方式 操作员"_s)},
        {u"rkd"_s,
         {u"RMDBDataSet1"_s},
         words(u"供货商 联系人 联系电话 联系地址 日期 单号 收货仓库 经办人 应付金额 实付金额 优惠金额 欠款金额 "
               u"预付款扣除 发票号 "
               u"供货商欠款 备注 结算方式 操作员"_s)},
        {u"thd"_s,
         {u"RMDBDataSet1"_s},
         words(u"供货商 联系人 联系电话 联系地址 日期 单号 收货仓库 经办人 应收金额 实收金额 优惠金额 欠款金额 "
               u"预付款扣除 发票号 "
               u"供货商欠款 备注 结算方式 操作员"_s)},
        {u"cgdd"_s,
         {u"RMDBDataSet1"_s},
         words(
             u"供货商 联系人 联系电话 联系地址 日期 单号 收货仓库 经办人 订货金额 预付订金 供货商欠款 备注 结算方式 操作员"_s)},
        // loss and surplus receive their remark as "备注", as the transfer does
        {u"bsd"_s, {u"RMDBDataSet1"_s}, words(u"日期 单号 报损仓库 经办人 操作员 备注"_s)},
        {u"byd"_s, {u"RMDBDataSet1"_s}, words(u"日期 单号 报溢仓库 经办人 操作员 备注"_s)},
        {u"dbd"_s, {u"RMDBDataSet1"_s}, words(u"日期 单号 发货仓库 收货仓库 经办人 操作员 备注"_s)},
        {u"skd"_s,
         {},
         words(u"收款单位 附加内容 金额大写 金额小写 付款单位 经办人 结算方式 操作员 收款日期 单位名称"_s)},
        {u"fkd"_s,
         {},
         words(u"付款单位 附加内容 金额大写 金额小写 收款单位 经办人 结算方式 操作员 付款日期 单位名称"_s)},
        {u"wxd"_s, {u"RMDBDataSet1"_s, u"RMDBDataSet2"_s}, words(repair)},
        {u"wxjsd"_s, {u"RMDBDataSet1"_s, u"RMDBDataSet2"_s}, words(repair)},
        {u"gjd"_s,
         {u"RMDBDataSet1"_s, u"RMDBDataSet2"_s},
         words(u"客户 联系人 联系电话 日期 单号 车牌号码 品牌车型 故障描述 经办人 其它费用 费用大写 费用小写 备注 "
               u"维修类别 进厂时间 "
               u"预交车时 现存油量 进厂里程 发动机号 车架号 送修人电话 卡内余额 操作员 接待员 车身颜色"_s)},
        {u"pgd"_s, {u"RMDBDataSet2"_s}, words(dispatch)},
        {u"lld"_s, {u"RMDBDataSet1"_s}, words(dispatch)},
    };
    return list;
}

// The folder is a macro set by the build, so the tests read the templates from there and not from
// the working directory.
QString templatePath(const QString &base)
{
    return QString::fromUtf8(WX_REPORT_TEMPLATES_DIR) + u'/' + base + u".xml"_s;
}

} // namespace

// Every template in the folder, also those no routine above lists, must load and lay out over
// empty data.
TEST(ShippedTemplates, allLoadAndLayOut)
{
    const QDir dir(QString::fromUtf8(WX_REPORT_TEMPLATES_DIR));
    const QStringList names = dir.entryList({u"*.xml"_s}, QDir::Files);
    // Without this a wrong or empty folder would pass, as the loop would have nothing to check.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        QString error;
        const std::optional<ReportTemplate> t = loadTemplateFile(dir.filePath(name), &error);
        ASSERT_TRUE(t) << error.toStdString();
        // No variables and no sources: a template has to give at least one page even then.
        // Warnings are not looked at here, because missing sources may well cause them; the PDF
        // test below checks them over filled data.
        const Fixture fixture;
        const LayoutResult result = layoutReport(fixture.input(*t));
        EXPECT_GE(result.pages.pages.size(), 1u) << name.toStdString();
    }
}

// Compares the names written in each template with the table above. A new variable in a template
// needs an entry in its routine here, and the print code must set it too.
TEST(ShippedTemplates, useOnlyTheVariablesAndSourcesOfTheirRoutine)
{
    for (const Routine &routine : routines()) {
        QString error;
        const std::optional<ReportTemplate> t = loadTemplateFile(templatePath(routine.file), &error);
        ASSERT_TRUE(t) << error.toStdString();
        // Holds for skd and fkd. Their own lists carry 单位名称 but none of the other company names,
        // so 单位地址 in a voucher fails while the same name in xsd passes.
        const bool voucher = routine.sources.isEmpty();
        for (const Band &band : t->bands) {
            // Other bands bind no rows, so their dataSource is not compared; their objects are
            // still checked below.
            if (band.isData()) {
                EXPECT_TRUE(routine.sources.contains(band.dataSource))
                    << routine.file.toStdString() << " binds " << band.dataSource.toStdString();
            }
            for (const ReportObject &o : band.objects) {
                // Looks at the object's text alone, taking the names out of its expressions.
                for (const QString &name : variablesUsed(o.text)) {
                    const bool known = routine.variables.contains(name) || (!voucher && company.contains(name));
                    EXPECT_TRUE(known) << routine.file.toStdString() << " uses " << name.toStdString();
                }
            }
        }
    }
}

// Lays every template out over a filled record and a few lines; with WX_REPORT_KEEP_DIR set the
// PDFs stay there for a look.
TEST(ShippedTemplates, printTheirValuesIntoPdf)
{
    QTemporaryDir temp;
    const QString keep = qEnvironmentVariable("WX_REPORT_KEEP_DIR");
    // The temporary folder is deleted at the end of the test; a folder named by the environment is
    // left alone, and its PDFs are overwritten on the next run.
    const QString dir = keep.isEmpty() ? temp.path() : keep;
    for (const Routine &routine : routines()) {
        const std::optional<ReportTemplate> t = loadTemplateFile(templatePath(routine.file), nullptr);
        ASSERT_TRUE(t);
        Fixture f;
        // Names ending in 金额 get a number, so number formats have something to work on; the others
        // print their own name, as 客户 gives «客户». 金额大写 ends in 大写 and so becomes «金额大写», which the
        // voucher check below looks for.
        for (const QString &name : routine.variables + company)
            f.variables.insert(name, name.endsWith(u"金额"_s) ? QVariant(1280.5) : QVariant(u"«"_s + name + u"»"_s));
        // Replaces the «单号» set by the loop with a realistic number, which the check on the
        // printed text searches for.
        f.variables.insert(u"单号"_s, u"CK202612150001"_s);
        for (const QString &source : routine.sources) {
            // The column order must match the values in addRow below: seventeen names, seventeen
            // values. P_ID and p_ID are separate columns holding the same value.
            auto lines = std::make_unique<TableDataSource>(QStringList{
                u"P_ID"_s, u"p_ID"_s, u"R_ID"_s, u"P_Name"_s, u"R_Name"_s, u"P_Type"_s, u"P_Brand"_s, u"T_P_Unit"_s,
                u"P_Unit"_s, u"w_name"_s, u"Personnel_Name"_s, u"sl"_s, u"dj"_s, u"dzl"_s, u"zje"_s, u"ze"_s, u"bz"_s});
            // The amount is 10.5 times the line number: 10.5, 21 and 31.5. The third is what the
            // check for 31.50 at the end relies on.
            for (int i = 1; i <= 3; ++i)
                lines->addRow({u"P%1"_s.arg(i), u"P%1"_s.arg(i), u"R%1"_s.arg(i), u"配件%1号"_s.arg(i),
                               u"项目%1号"_s.arg(i), u"205/55R16"_s, u"博世"_s, u"个"_s, u"个"_s, u"总仓"_s,
                               u"李师傅"_s, i, 10.5, 1, 10.5 * i, 10.5 * i, QString()});
            f.sources[source] = std::move(lines);
        }
        const LayoutResult result = layoutReport(f.input(*t));
        // Sources and variables are filled here, so a warning points at the template, for example
        // at a field that is not among the columns above.
        EXPECT_TRUE(result.warnings.isEmpty())
            << routine.file.toStdString() << ": " << result.warnings.join(u"; "_s).toStdString();
        const QString pdf = dir + u'/' + routine.file + u".pdf"_s;
        QString error;
        ASSERT_TRUE(writePdf(result.pages, pdf, &error)) << error.toStdString();
        QProcess text;
        // The dash sends the extracted text to standard output instead of a file.
        text.start(u"pdftotext"_s, {pdf, u"-"_s});
        // Also false when the program cannot be started, so a machine without it still checks
        // layout and PDF writing, but not the printed text.
        if (!text.waitForFinished(30000))
            continue;
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        if (printed.isEmpty())
            continue; // no pdftotext here
        // A voucher is recognised by its amount in words, the other documents by their number.
        const QString expected = routine.sources.isEmpty() ? u"«金额大写»"_s : u"CK202612150001"_s;
        EXPECT_TRUE(printed.contains(expected)) << routine.file.toStdString();
        if (!routine.sources.isEmpty()) {
            // Shows that the rows reached the page and that the amount 31.5 was printed with two
            // decimals.
            EXPECT_TRUE(printed.contains(u"31.50"_s)) << routine.file.toStdString() << printed.toStdString();
        }
    }
}
