// The composite statistics offscreen through the real proxy: the figures read at opening with the
// refunds shown as absolute values and the totals worked out from the texts, a quiet period, the
// owner's phone kept per workstation, the owner's SMS text and the three prints read back from PDF.
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "finance/TF_R_Zhtj.h"
#include "finance/TF_yybb_sms.h"
#include "finance_fixture.h"
#include "pdf_capture.h"
#include "screenshot.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// Seeds one member who joined today, four payments and one purchase, so that each expected figure
// can be worked out by hand from these rows.
class CompositeWindow : public FinanceClient
{
protected:
    void SetUp() override
    {
        FinanceClient::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before anything is seeded.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        for (const QString &table : {u"Member"_s, u"Member_Account_FKJL"_s, u"Member_Consumption"_s}) {
            // Rows left from elsewhere would be added into the totals, so the tables start empty.
            seed(u"DELETE FROM "_s + table);
        }
        const QString day = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        seed(u"INSERT INTO Member (M_ID, M_Name, Add_RQ) VALUES ('H1', '会员一', '%1')"_s.arg(day));
        // %1 is the day and %2 the whole run of values from Fk_zt to BZ. Both are filled by one
        // arg call, which does not scan the inserted text for further markers.
        const QString payment = u"INSERT INTO Member_Account_FKJL (Member_ID, Date_Time, Fk_zt, SS, YH, xj, xyk, djq, "
                                "czk, wx, zfb, NR, BZ, Consumption_ZT) VALUES ('H1', '%1 10:00:00', %2, 1)"_s;
        // In order: the payment on joining, a card top-up, a refund stored as a negative amount,
        // and a purchase of 80 paid with 30 in cash and 50 from the stored-value card.
        for (const QString values : {
                 u"0, 100, 0, 100, 0, 0, 0, 0, 0, '', '添加会员时交费;实收100元，赠送0元'"_s,
                 u"0, 200.5, 0, 200.5, 0, 0, 0, 0, 0, '储值卡交费', ''"_s,
                 u"4, -50, 0, -50, 0, 0, 0, 0, 0, '储值卡退费', ''"_s,
                 u"2, 80, 0, 30, 0, 0, 50, 0, 0, '会员消费', ''"_s,
             }) {
            seed(payment.arg(day, values));
        }
        // Price 40 times quantity 2 gives 80, the same sum as the purchase payment above.
        seed(u"INSERT INTO Member_Consumption (Member_ID, Date_Time, zt, dj, sl) VALUES ('H1', '%1 10:00:00', 2, "
             "40, 2)"_s.arg(day));
    }
    // The name must be a key of figures: an unknown one yields a null label, which is dereferenced
    // here.
    static QString shownFigure(TF_R_Zhtj &w, const QString &name) { return w.figures.value(name)->text(); }
};

TEST_F(CompositeWindow, showsTodaysFiguresAndTheirTotalsAtOpening)
{
    // The constructor alone loads today's figures; no button is clicked before they are compared.
    TF_R_Zhtj w;
    // The turnover is 100 + 200.50 - 50 + 30 = 280.50. The 50 paid from the card is left out, as
    // that money came in with a top-up, and is shown under 储值卡消费 instead. The refund stored as -50
    // appears as 50.00 but still lowers the total.
    const std::pair<const char16_t *, const char16_t *> want[] = {
        {u"新增会员数", u"1人"},       {u"新增会员实收", u"100.00"}, {u"会员交费储值卡交费", u"200.50"},
        {u"会员交费实收", u"200.50"},  {u"储值卡退费", u"50.00"},    {u"实退", u"50.00"},
        {u"会员退费现金", u"50.00"},   {u"产品消费", u"80.00"},      {u"实收金额", u"80.00"},
        {u"会员消费储值卡", u"50.00"}, {u"营业总额", u"280.50"},     {u"现金收入", u"280.50"},
        {u"储值卡消费", u"50.00"},     {u"套餐退费", u"0.00"},       {u"会员还款合计", u"0.00"},
    };
    for (const auto &[name, text] : want) {
        EXPECT_EQ(shownFigure(w, QString::fromUtf16(name)), QString::fromUtf16(text))
            << QString::fromUtf16(name).toStdString() << "; shown: " << shownTexts();
    }
    w.resize(1366, 700);
    w.show();
    test_support::screenshot(w, u"TF_R_Zhtj"_s);

    // A period without business: every amount 0.00 and nobody new.
    w.DateTimePicker1->setDate(QDate(2020, 1, 1));
    // The seeded rows are all dated today, so none falls into this month.
    w.DateTimePicker2->setDate(QDate(2020, 1, 31));
    w.BitBtn1->click();
    // Walking the whole map also catches labels that keep a figure from the previous query.
    for (auto it = w.figures.begin(); it != w.figures.end(); ++it) {
        EXPECT_EQ(it.value()->text(), it.key() == u"新增会员数"_s ? u"0人"_s : u"0.00"_s) << it.key().toStdString();
    }
}

TEST_F(CompositeWindow, theOwnersSmsNeedsThePhoneOfThisWorkstation)
{
    TF_R_Zhtj w;
    w.resize(1366, 700);
    w.show();
    EXPECT_TRUE(w.Edit_Tel->text().isEmpty());
    w.Button_Sms->click();
    EXPECT_EQ(shown(), u"没有设置老板手机号，请先设置手机号码！"_s);
    EXPECT_TRUE(w.Panel_Tel->isVisible());
    // The blanks around the number are deliberate: the saved value below must come without them.
    w.Edit_Tel->setText(u" 13800000001 "_s);
    test_support::screenshot(w, u"TF_R_Zhtj_phone"_s);
    w.Button_TelSave->click();
    EXPECT_FALSE(w.Panel_Tel->isVisible());
    EXPECT_EQ(core::IniFile(u"SysSetup.ini"_s).readString(u"Tel"_s, u"Tel"_s), u"13800000001"_s);

    QString message, numbers;
    // The handler is queued before the click that opens the dialog, and copies the texts while the
    // dialog still exists.
    onNext<TF_yybb_sms>([&](TF_yybb_sms &d) {
        message = d.Memo1->toPlainText();
        numbers = d.Memo2->toPlainText();
        d.show();
        test_support::screenshot(d, u"TF_R_Zhtj_sms"_s);
    });
    w.Button_Sms->click();
    // The message uses the program's short date format, unlike the seeded rows, and names today
    // twice because the window opens with a period of one day.
    const QString day = QDate::currentDate().toString(U_Public::ShortDateFormat);
    EXPECT_EQ(message,
              u"查询日期:"_s + day + u"至"_s + day +
                  u",营业总额:280.50,现-金收入:280.50,信-用-卡收入:0.00,代金券:0.00微-信收入:0.00,支-付宝:0.00"_s);
    EXPECT_EQ(numbers, u"13800000001"_s);
    // A new window must find the number in the settings file, not in the first window.
    TF_R_Zhtj again;
    EXPECT_EQ(again.Edit_Tel->text(), u"13800000001"_s);
}

TEST_F(CompositeWindow, eachPrintChoiceUsesItsTemplateWithTheFiguresShown)
{
    QTemporaryDir output;
    std::vector<CapturedReport> reports;
    U_Print::setReportFolder(QDir(qEnvironmentVariable("WX_SOURCE_DIR")).filePath(u"report"_s));
    // The capture writes into output and reports, both local, so the previous output is kept and
    // put back before they go out of scope.
    auto previous = U_Print::setReportOutput(std::make_unique<PdfCapture>(output.path(), &reports));
    TF_R_Zhtj w;
    for (int choice = 0; choice < 3; ++choice) {
        w.PrintClick(choice);
    }
    U_Print::setReportOutput(std::move(previous));
    U_Print::setReportFolder({});
    // The output is restored before this check, because a failed ASSERT leaves the test at once.
    // It also guards the indexing below.
    ASSERT_EQ(reports.size(), 3u) << shownTexts();
    // The template numbers do not follow the choices: choice 0 prints zhtj2, 1 prints zhtj0 and 2
    // prints zhtj1.
    const QString files[] = {u"zhtj2.xml"_s, u"zhtj0.xml"_s, u"zhtj1.xml"_s};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(reports[i].templatePath.endsWith(files[i])) << reports[i].templatePath.toStdString();
        // The PDFs are kept for viewing only when the variable is set. QFile::copy does not
        // overwrite, so an older copy of the same name stays.
        if (const QString shots = qEnvironmentVariable("WX_SCREENSHOT_DIR"); !shots.isEmpty()) {
            QFile::copy(reports[i].pdfPath, QDir(shots).filePath(files[i] + u".pdf"_s));
        }
        const QString text = reports[i].text;
        for (const QString expected : {u"综合统计"_s, u"200.50"_s, u"280.50"_s, u"1人"_s, u"所有分店"_s}) {
            EXPECT_TRUE(text.contains(expected))
                << files[i].toStdString() << " lacks " << expected.toStdString() << "\n"
                << text.toStdString();
        }
    }
}

} // namespace
