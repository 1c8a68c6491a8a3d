// The business report offscreen through the real proxy: the owner's phones read at each opening,
// a day's figures and items from the server, the detail panel of a clicked row, and the owner's
// SMS asked for without phones or rows and built from the current row.
#include "base/U_Public.h"
#include "finance/TF_yybb.h"
#include "finance/TF_yybb_sms.h"
#include "finance/owner_sms.h"
#include "finance_fixture.h"
#include "screenshot.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class BusinessReport : public FinanceClient
{
protected:
    void SetUp() override
    {
        FinanceClient::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        for (const QString &table : {u"StockChange"_s, u"Member_Account"_s, u"Member_Account_FKJL"_s}) {
            seed(u"DELETE FROM "_s + table);
        }
        seed(u"UPDATE Sys_Setup SET Tel = ''"_s);
    }
};

TEST_F(BusinessReport, theDayOfAMemberPaymentShowsItsFiguresItemsAndSms)
{
    const QString day = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    seed(u"INSERT INTO M_Money (M_ID, M_DataTime, M_M_Money, M_Yh_Money, Settlement, U_Name, M_M_bz, Chain_ID, dqje, "
         "djid) VALUES ('M1', '%1 09:00:00', 100, 0, '现金', 'admin', '', '', 600, '')"_s.arg(day));
    TF_yybb w;
    w.resize(1366, 700);
    w.show();
    EXPECT_EQ(w.daily.rows->RecordCount(), 0); // opening runs no query

    // Without phones the SMS link opens the phone panel instead.
    w.OwnerSmsClick(w.daily);
    EXPECT_EQ(shown(), u"请先输入发送手机号！"_s);
    EXPECT_TRUE(w.Panel_Tel->isVisible());
    // Regression: the panel was drawn over the blue note beside the tool buttons.
    const QWidget *note = w.findChild<QWidget *>(u"Label_Note"_s);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(w.Panel_Tel->geometry().intersects(QRect(note->mapTo(&w, QPoint(0, 0)), note->size())))
        << "the phone panel covers the note";
    EXPECT_GT(w.Panel_Tel->geometry().right(), w.width() / 2) << "at the top right";
    test_support::screenshot(w, u"TF_yybb_phones"_s);
    w.Memo_Tel->setPlainText(u"13800000001\n13900000002\n"_s);
    w.Button_TelSave->click();
    EXPECT_FALSE(w.Panel_Tel->isVisible());
    EXPECT_EQ(value(u"SELECT Tel FROM Sys_Setup"_s), u"13800000001\n13900000002"_s);
    dialogs->clear();
    w.OwnerSmsClick(w.daily);
    EXPECT_EQ(shown(), u"请选择要发送短信的记录！"_s);

    w.daily.query->click();
    ASSERT_EQ(w.daily.rows->RecordCount(), 1) << shown().toStdString();
    EXPECT_EQ(w.daily.rows->FieldByName(u"rq").asString(), day);
    w.RowClick(w.daily);
    EXPECT_EQ(w.daily.period->text(), day);
    EXPECT_EQ(w.daily.warehouseShown->text(), u"所有仓库"_s);
    EXPECT_EQ(w.daily.figures.value(u"会员交费"_s)->text(), u"100.00"_s);
    EXPECT_EQ(w.daily.figures.value(u"当日营业额"_s)->text(), u"100.00"_s);
    EXPECT_EQ(w.daily.figures.value(u"欠款总额"_s)->text(), u"0.00"_s);
    ASSERT_GT(w.daily.items->RecordCount(), 0);
    EXPECT_TRUE(w.daily.items->Locate({u"xm"_s}, {u"现金"_s}));
    EXPECT_EQ(w.daily.items->FieldByName(u"je"_s).asCurrency(), yuan(100));
    test_support::screenshot(w, u"TF_yybb"_s);

    QString message, numbers;
    onNext<TF_yybb_sms>([&](TF_yybb_sms &d) {
        message = d.Memo1->toPlainText();
        numbers = d.Memo2->toPlainText();
        d.show();
        test_support::screenshot(d, u"TF_yybb_sms"_s);
    });
    w.OwnerSmsClick(w.daily);
    finance::ReportRow row;
    row.rq = day;
    row.jfje = 100;
    row.yyzz = 100;
    EXPECT_EQ(message, finance::ownerSmsText(row, false));
    EXPECT_TRUE(message.startsWith(u"(营业日报表)日期:"_s + day + u"入库金额:0.00"_s));
    EXPECT_EQ(numbers, u"13800000001\n13900000002"_s);

    // The monthly tab asks for months and its detail for the row's month.
    w.PageControl1->setCurrentIndex(1);
    w.monthly.query->click();
    ASSERT_EQ(w.monthly.rows->RecordCount(), 1) << shown().toStdString();
    EXPECT_EQ(w.monthly.rows->FieldByName(u"rq").asString(), day.left(7));
    w.RowClick(w.monthly);
    EXPECT_EQ(w.monthly.figures.value(u"当月营业额"_s)->text(), u"100.00"_s);
    EXPECT_GT(w.monthly.items->RecordCount(), 0);
    test_support::screenshot(w, u"TF_yybb_month"_s);
}

TEST_F(BusinessReport, thePhonesAreReadAtEveryOpening)
{
    seed(u"UPDATE Sys_Setup SET Tel = '13800000001'"_s);
    {
        TF_yybb first;
        EXPECT_EQ(first.Memo_Tel->toPlainText(), u"13800000001"_s);
    }
    seed(u"UPDATE Sys_Setup SET Tel = '13700000003'"_s);
    TF_yybb again;
    EXPECT_EQ(again.Memo_Tel->toPlainText(), u"13700000003"_s);
}

} // namespace
