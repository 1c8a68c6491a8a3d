// The shift hand-over offscreen through the real proxy: the statement of a span to the minute in
// the embedded preview, and its print read back from the PDF.
#include "base/U_Public.h"
#include "finance/TF_jb.h"
#include "finance_fixture.h"
#include "screenshot.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLayout>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <report_engine/preview/preview_dialog.h>
#include <report_engine/report.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Seeds one member payment of 100.00 at 09:00 today over an emptied StockChange, so that the
// statement's figures can be traced to that row.
class ShiftWindow : public FinanceClient
{
protected:
    void SetUp() override
    {
        FinanceClient::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function; without this
        // check the seeding would still run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        seed(u"DELETE FROM StockChange"_s);
        seed(u"INSERT INTO M_Money (M_ID, M_DataTime, M_M_Money, M_Yh_Money, Settlement, U_Name, M_M_bz, Chain_ID, "
             "dqje, djid) VALUES ('M1', '%1 09:00:00', 100, 0, '现金', 'admin', '', '', 600, '')"_s.arg(day()));
    }
    static QString day() { return QDate::currentDate().toString(u"yyyy-MM-dd"_s); }
    // The final "-" sends the text to standard output and -layout keeps the words of a printed
    // line together. If the program fails, the result is empty and the checks on the text fail.
    static QString pdfText(const QString &pdf)
    {
        QProcess p;
        p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(ShiftWindow, theStatementCoversTheSpanToTheMinuteAndPrints)
{
    TF_jb w;
    w.show();
    // Regression: until the first "查询" the top panel stood in the middle of an empty window.
    w.layout()->activate();
    // y() alone would be relative to the button's parent, so its corner is mapped into the window
    // first.
    EXPECT_LT(w.Button1->mapTo(&w, QPoint(0, 0)).y(), w.height() / 8) << "the top panel is not at the top";
    test_support::screenshot(w, u"TF_jb_before_query"_s);
    EXPECT_EQ(w.AdvComboBox1->currentText(), u"所有操作员"_s);
    EXPECT_TRUE(w.AdvComboBox1->isEnabled()); // admin may look at every operator

    // The entry's time is 09:00:00. A span ending at 09:00 takes it in, while one starting at
    // 09:01 or ending at 08:59 leaves it out.
    struct Case
    {
        QTime from, to;
        QString payments;
    };
    const Case cases[] = {
        {QTime(8, 0), QTime(9, 0), u"100.00"_s}, // the minute of the entry is inside
        {QTime(9, 1), QTime(23, 59), u"0.00"_s},
        {QTime(0, 0), QTime(8, 59), u"0.00"_s},
    };
    for (const Case &c : cases) {
        w.AdvDateTimePicker1->setDateTime(QDateTime(QDate::currentDate(), c.from));
        w.AdvDateTimePicker2->setDateTime(QDateTime(QDate::currentDate(), c.to));
        w.Button1->click();
        // Stops the test when the click made no preview, before the report is read.
        ASSERT_NE(w.Preview, nullptr) << shown().toStdString();
        EXPECT_EQ(w.report().variable(u"会员交费"_s).toString(), c.payments) << c.from.toString().toStdString();
        EXPECT_EQ(w.report().variable(u"当日营业额"_s).toString(), c.payments);
    }
    // The last case ended at 08:59 without the payment. This span brings it back, so the printed
    // page has ￥100.00 to show.
    w.AdvDateTimePicker1->setDateTime(QDateTime(QDate::currentDate(), QTime(8, 0)));
    w.AdvDateTimePicker2->setDateTime(QDateTime(QDate::currentDate(), QTime(9, 0)));
    w.Button1->click();
    EXPECT_EQ(w.report().variable(u"商品退货成本"_s).toString(), u"0.00"_s);
    EXPECT_EQ(w.report().variable(u"操作员"_s).toString(), u"所有操作员"_s);
    test_support::screenshot(w, u"TF_jb"_s);

    QTemporaryDir dir;
    // Has to be set before the print button is clicked, as the PDF is then read back from this
    // path.
    w.printOptions.outputFile = dir.filePath(u"shift.pdf"_s);
    w.Button2->click();
    const QString text = pdfText(w.printOptions.outputFile);
    EXPECT_TRUE(text.contains(u"操作员交班统计"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"当班操作员：所有操作员"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"￥100.00"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"储值卡收费(不属于营业额)"_s)) << text.toStdString();
}

} // namespace
