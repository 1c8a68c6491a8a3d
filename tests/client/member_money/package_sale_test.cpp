// The package sale offscreen through the real proxy, on both backends: a defined package bought
// partly by card, where the balances, the card and the books agree; a refused sale that leaves the
// card limit and every table as they were; the custom package and its totals.
#include "base/U_Public.h"
#include "base/query.h"
#include "member_money/TF_B_Package_Add.h"
#include "member_money/TF_Member_Package_Money.h"
#include "member_money/TF_xfsf.h"
#include "member_money/member_money_entries.h"
#include "messaging/messaging_entries.h"
#include "package_fixture.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives each test a member of its own, while the package 00001 is defined once and then shared.
// Records of one sale therefore never mix with another's, as the checks select by the member's
// card.
class PackageSale : public PackageFixture
{
protected:
    void SetUp() override
    {
        PackageFixture::SetUp();
        // A skip in the base SetUp ends only that function, so it has to be asked for here before
        // any SQL runs.
        if (IsSkipped()) {
            return;
        }
        // The counter is static and outlives the fixture object, so every test gets an unused
        // card: 86001, then 86002.
        ++m_members;
        m_card = u"86%1"_s.arg(m_members, 3, 10, QChar(u'0'));
        exec({u"INSERT INTO Member (M_ID, M_Name, M_Type, M_Tel) VALUES ('%1', '钱多多', '金卡会员', '13900000001')"_s
                  .arg(m_card)});
        // The message the sale hands to the SMS routines, which this program does not install.
        messaging::sendMemberPaymentSms.install([this](const U_Record::Thyxx_SMS &s) { m_sms = s; });
        if (stored(u"SELECT COUNT(*) FROM Package WHERE Package_id = '00001'"_s) == u"0"_s) {
            definePackage();
        }
    }
    // 00001: three washes at 45 and two cans of oil at 105 (value 345), sold for 300.
    void definePackage()
    {
        TF_B_Package_Add editor;
        // Unticked, a successful save closes the editor as accepted, which the assertion at the
        // end relies on.
        editor.CheckBox3->setChecked(false);
        editor.AdvEdit1->setText(u"00001"_s);
        editor.AdvEdit2->setText(u"洗车保养套餐"_s);
        editor.AdvEdit3->setText(u"345"_s);
        editor.AdvEdit4->setText(u"300"_s);
        editor.AdvEdit5->setText(u"30"_s);
        addLine(u"洗车"_s, 0, 3);
        editor.AddLineClick();
        addLine(u"机油"_s, 1, 2);
        editor.AddLineClick();
        // The line dialog fills in the list prices of 50 and 120. They are lowered here to 45 and
        // 105, and because this bypasses the dialog the totals have to be written too: 3 times 45
        // is 135, 2 times 105 is 210, together 345.
        editor.CDS_TC->First();
        editor.CDS_TC->Edit();
        editor.CDS_TC->FieldByName(u"Package_DJ").setFloat(45);
        editor.CDS_TC->FieldByName(u"ZJE").setFloat(135);
        editor.CDS_TC->Post();
        editor.CDS_TC->Last();
        editor.CDS_TC->Edit();
        editor.CDS_TC->FieldByName(u"Package_DJ").setFloat(105);
        editor.CDS_TC->FieldByName(u"ZJE").setFloat(210);
        editor.CDS_TC->Post();
        editor.Button1->click();
        ASSERT_EQ(editor.result(), QDialog::Accepted) << shownTexts();
    }
    // The balance is whatever the test claims and is not read from the database, which lets a test
    // open the sale with an outdated figure.
    member_money::PackageMember buyer(int balance) const
    {
        member_money::PackageMember m;
        m.card = m_card;
        m.name = u"钱多多"_s;
        m.type = u"金卡会员"_s;
        m.balanceText = u"%1.00"_s.arg(balance);
        m.balance = Currency::fromInteger(balance);
        m.birthday = u"05-01"_s;
        m.phone = u"13900000001"_s;
        m.plate = u"京A12345"_s;
        return m;
    }
    // The charge window: `cash` and `card` tendered, then OK; `accepted` tells whether it closed.
    void nextCharge(int cash, int card, bool *accepted = nullptr)
    {
        // Captures by value, because the handler runs long after this function has returned. The
        // variable behind `accepted` must still exist when the charge window opens.
        dialogs->onDialog([=](QDialog &d) {
            auto &charge = static_cast<TF_xfsf &>(d);
            charge.AdvEdit10->setText(QString::number(cash));
            charge.AdvEdit9->setText(QString::number(card));
            charge.Button1->click();
            if (accepted) {
                *accepted = charge.result() == QDialog::Accepted;
            }
        });
    }
    double money(const QString &sql) { return stored(sql).toDouble(); }
    // Joins the row counts of the tables a sale writes to, the card's balance, the account totals
    // and the remaining uses into one text, so a single comparison reveals a partial write.
    // COALESCE turns the NULL that SUM gives for no rows into 0.
    QString snapshot()
    {
        QStringList counts;
        for (const QString &table : {u"Member_Package"_s, u"Member_Account"_s, u"Member_Account_FKJL"_s, u"M_Money"_s,
                                     u"ygtcjl"_s, u"BillCounter"_s}) {
            counts << stored(u"SELECT COUNT(*) FROM "_s + table);
        }
        counts << stored(u"SELECT M_Money FROM Member WHERE M_ID = '%1'"_s.arg(m_card))
               << stored(u"SELECT SUM(dqje) FROM Settlement"_s)
               << stored(u"SELECT COALESCE(SUM(Package_SYCS), 0) FROM Member_Package"_s);
        return counts.join(u'/');
    }
    static inline int m_members = 0;
    QString m_card;
    // Stays empty until the sale hands over a message, so it also shows that none was sent.
    std::optional<U_Record::Thyxx_SMS> m_sms;
};

TEST_F(PackageSale, aDefinedPackagePaidPartlyByCardBecomesTheMembersBalances)
{
    // The top-up goes through the server's method rather than an UPDATE, because the books check
    // at the end needs the records behind the 100.
    topUp(m_card, 100);
    // A package with Package_zt 1 must not be offered for sale. It is deleted first so that the
    // insert also works when the row already exists.
    exec(
        {u"DELETE FROM Package WHERE Package_id = '00002'"_s,
         u"INSERT INTO Package (Package_id, Package_Name, Package_zt, Package_QX) VALUES ('00002', '停用套餐', 1, 0)"_s});
    dialogs->onDialog([this](QDialog &d) {
        auto &w = static_cast<TF_Member_Package_Money &>(d);
        EXPECT_EQ(w.AdvComboBox5->itemText(0), u"自定义"_s);
        EXPECT_EQ(w.AdvComboBox5->findText(u"停用套餐"_s), -1);
        // Package_Str runs parallel to the combo box, entry for entry, including the custom one at
        // index 0. A code is found through the index of its name.
        ASSERT_EQ(w.Package_Str.size(), w.AdvComboBox5->count());
        EXPECT_EQ(w.Package_Str.at(w.AdvComboBox5->findText(u"洗车保养套餐"_s)), u"00001"_s);
        w.AdvComboBox5->setCurrentIndex(w.AdvComboBox5->findText(u"洗车保养套餐"_s));
        EXPECT_EQ(w.Label9->text(), u"套餐总值345元"_s);
        EXPECT_EQ(w.AdvEdit12->text(), u"300.00"_s);
        ASSERT_EQ(w.CDS_Tcxx->RecordCount(), 2);
        w.AdvEdit3->setText(u"开业活动"_s);
        w.CheckBox2->click();
        EXPECT_FALSE(w.GroupBox3->isHidden());
        test_support::screenshot(w, u"TF_Member_Package_Money"_s);
        // 240 in cash and 60 from the card cover the price of 300, so the card goes from 100 to
        // 40.
        nextCharge(240, 60);
        w.Button1->click();
    });
    const std::optional<Currency> balance = member_money::sellPackage(buyer(100));
    ASSERT_TRUE(balance) << shownTexts();
    EXPECT_EQ(*balance, Currency::fromInteger(40));
    const QString who = u" WHERE Member_ID = '%1'"_s.arg(m_card);
    EXPECT_DOUBLE_EQ(money(u"SELECT M_Money FROM Member WHERE M_ID = '%1'"_s.arg(m_card)), 40);
    // Each package line becomes a balance of its own with all its uses left, 3 and 2, and the 30
    // entered in the package as its validity.
    EXPECT_EQ(stored(u"SELECT s_id || ':' || Package_SYCS || ':' || Member_Package_Yxts FROM Member_Package"_s + who +
                     u" ORDER BY id"_s),
              u"F01:3:30,C01:2:30"_s);
    // The rows are joined by commas, so a plain "1" also proves that the sale left exactly one
    // such record.
    EXPECT_EQ(stored(u"SELECT Fk_zt FROM Member_Account_FKJL"_s + who + u" AND Fk_zt <> 0"_s), u"1"_s);
    EXPECT_TRUE(
        stored(u"SELECT BZ FROM Member_Account"_s + who + u" AND BZ LIKE '套餐%'"_s).startsWith(u"套餐交费;"_s));
    EXPECT_EQ(server->booksCheck(), QString());
    ASSERT_TRUE(m_sms);
    const std::optional<U_Record::Thyxx_SMS> &sms = m_sms;
    EXPECT_EQ(sms->xfmc, u"洗车;机油"_s);
    // The uses of all lines are added up, 3 plus 2.
    EXPECT_EQ(sms->sycs, 5);
    EXPECT_EQ(sms->knje, Currency::fromInteger(40)) << "the balance read back after the sale";
    EXPECT_EQ(sms->tcmc, u"洗车保养套餐"_s);
    EXPECT_EQ(sms->CarNo, u"京A12345"_s);

    // The member's lines now show below the sale.
    TF_Member_Package_Money again;
    again.showMember(buyer(40));
    again.CheckBox2->click();
    EXPECT_EQ(again.CDS_Hytc->RecordCount(), 2);
}

TEST_F(PackageSale, aRefusedSaleKeepsTheCardLimitAndChangesNothing)
{
    // The card really holds 50, while buyer(100) tells the window 100. A card part of 60 therefore
    // passes in the window and is refused by the server.
    topUp(m_card, 50);
    const QString before = snapshot();
    bool secondOpened = false;
    dialogs->onDialog([&](QDialog &d) {
        auto &w = static_cast<TF_Member_Package_Money &>(d);
        w.AdvComboBox5->setCurrentIndex(w.AdvComboBox5->findText(u"洗车保养套餐"_s));
        nextCharge(240, 60); // the opener's balance says 100, the card holds 50
        w.Button1->click();
        EXPECT_TRUE(dialogs->texts().last().startsWith(u"服务器返回提示！"_s)) << shownTexts();
        // The 60 must not be taken off when the sale fails; otherwise the window would offer only
        // 40 on the next attempt.
        EXPECT_EQ(w.knje, Currency::fromInteger(100));
        // The next attempt may still take 100 from the card as far as the window knows.
        nextCharge(200, 100, &secondOpened);
        w.Button1->click();
        w.Button2->click();
    });
    EXPECT_FALSE(member_money::sellPackage(buyer(100)));
    EXPECT_FALSE(m_sms) << "nothing is sent for a refused sale";
    EXPECT_TRUE(secondOpened) << shownTexts();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(server->booksCheck(), QString());
}

TEST_F(PackageSale, aCustomPackageIsPricedByItsLinesAndAnEmptiedPackageIsLoadedAgain)
{
    dialogs->onDialog([this](QDialog &d) {
        auto &w = static_cast<TF_Member_Package_Money &>(d);
        // The window opens on the custom package without any lines, so there is nothing to sell
        // yet.
        w.Button1->click();
        EXPECT_EQ(dialogs->texts().last(), u"请选择要交费的套餐！"_s);
        addLine(u"洗车"_s, 0, 3);
        w.AddLineClick();
        addLine(u"打蜡"_s, 0, 2);
        w.AddLineClick();
        // Three washes at 50 and two waxings at 80 make 310, and a custom package proposes this
        // value as its price.
        EXPECT_EQ(w.Label9->text(), u"套餐总值310元"_s);
        EXPECT_EQ(w.AdvEdit12->text(), u"310.00"_s);

        w.AdvComboBox5->setCurrentIndex(w.AdvComboBox5->findText(u"洗车保养套餐"_s));
        // One yes for each of the two deletions below.
        dialogs->answers = {true, true};
        w.DeleteLineClick();
        // The wash line of 135 is gone and the oil line of 210 remains, so the fixed price of 300
        // no longer applies.
        EXPECT_EQ(w.AdvEdit12->text(), u"210.00"_s) << "the price follows the lines";
        w.DeleteLineClick();
        // Deleting the last line does not leave a defined package empty: both lines return, and
        // with them the set price of 300 instead of their value of 345.
        EXPECT_EQ(w.CDS_Tcxx->RecordCount(), 2) << "the package is loaded again";
        EXPECT_EQ(w.AdvEdit12->text(), u"300.00"_s);

        // A price of 0 takes no payment and is still sold, with the whole content text.
        w.AdvComboBox5->setCurrentIndex(0);
        // Six lines make the content text long enough: a heading of 16 characters and six lines of
        // 16 each give 112, over the 100 asserted below.
        for (int i = 0; i < 6; ++i) {
            addLine(u"洗车"_s, 0, 1);
            w.AddLineClick();
        }
        w.AdvEdit12->setText(u"0"_s);
        // No charge window is prepared, since a price of 0 must go through without one.
        w.Button1->click();
    });
    const std::optional<Currency> balance = member_money::sellPackage(buyer(0));
    // A sale that leaves 0 on the card still returns a value; an empty result would mean that
    // nothing was sold.
    ASSERT_TRUE(balance) << shownTexts();
    EXPECT_EQ(*balance, Currency());
    const QString who = u" WHERE Member_ID = '%1'"_s.arg(m_card);
    // Six lines are stored as six rows with one use each and are not merged, although they name
    // the same service. The custom package sets no validity, hence the 0.
    EXPECT_EQ(stored(u"SELECT COUNT(*) || ':' || SUM(Package_SYCS) || ':' || MAX(Member_Package_Yxts) FROM "
                     "Member_Package"_s +
                     who),
              u"6:6:0"_s);
    const QString content = u"套餐类型：自定义;套餐售价：0\r"_s + u"服务次数：1;合计金额：50元\r"_s.repeated(6);
    ASSERT_GT(content.size(), 100);
    // The payment record keeps the whole text; the bill row keeps what its column holds.
    EXPECT_EQ(stored(u"SELECT NR FROM Member_Account_FKJL"_s + who + u" AND Fk_zt = 1"_s).toStdString(),
              content.trimmed().toStdString()); // the server trims the last line end
    EXPECT_EQ(server->booksCheck(), QString());
}

} // namespace
