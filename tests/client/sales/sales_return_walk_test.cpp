// A new shop's sales side walked through the real screens, proxy and server: a member's card topped
// up, a sale to the member paid by card and returned onto the card behind the member's password, an
// exchange for a customer, a return saved as a temporary bill and posted from the temporary list,
// and a sale on account cleared by a receipt voucher that is then deleted again. Each step is
// checked where the operator would see it (the card balance, stock, the customer's balance, the
// bills in the sales query and the receivables screen), and the server's books check agrees at the
// end.
#include "base/U_Public.h"
#include "base/query.h"
#include "lookups/TF_M_Pass.h"
#include "lookups/U_Public_settings.h"
#include "member_money/TF_M_Money.h"
#include "member_money/TF_sf.h"
#include "member_money/member_money_entries.h"
#include "member_money/member_money_screens.h"
#include "sales/TF_SK.h"
#include "sales/TF_SK_SKD.h"
#include "sales/TF_S_HH.h"
#include "sales/TF_S_XS.h"
#include "sales/TF_S_XSTH.h"
#include "sales/TF_S_XS_TH.h"
#include "sales/TF_Temp_dj.h"
#include "sales/sales_screens.h"
#include "sales_screen_fixture.h"
#include "screenshot.h"
#include "test_server.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <messaging/messaging_screens.h>
#include <pickers/TF_Hint.h>
#include <pickers/TF_Sl_Ck.h>
#include <pickers/pickers_screens.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class SalesReturnWalk : public SalesScreenTest
{
protected:
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        pickers::registerScreens();
        member_money::registerScreens();
        messaging::registerScreens();
        sales::registerScreens();
    }
    void SetUp() override
    {
        SalesScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // A new shop: two parts with their opening stock, the walk-in customer as the default one, a
        // garage as a customer owing nothing, a member without money on the card, one handler; the
        // accounts hold their opening balances.
        seed({u"PartBasic"_s, u"Stock"_s, u"StockChange"_s, u"PJ_CK"_s, u"KHFk"_s, u"TempSheet"_s, u"CustomerBasic"_s,
              u"Member"_s, u"Member_Account"_s, u"Member_Account_FKJL"_s, u"M_Money"_s, u"M_Integral"_s,
              u"MemberSecret"_s, u"ygtcjl"_s, u"Xj_Yh_jl"_s, u"PersonnelBasic"_s},
             {u"UPDATE Settlement SET dqje = S_Money"_s, twoPartsSql(),
              u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, P_ID, sl, Unit_SL, KC_sl, dj, dzl, W_Name, "
              "Date_Time, TempSpxx_Kc_SP) VALUES "
              "('QC0001', 1, '期初库存', 0, 'B01', 10, 10, 10, 60, 1, '总仓库', '2026-01-01 00:00:00', 0), "
              "('QC0001', 1, '期初库存', 0, 'B02', 10, 10, 10, 30, 1, '总仓库', '2026-01-01 00:00:00', 0)"_s,
              twoPartsStockSql(),
              u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Tel, C_Linkman, C_Money, mr, mrsj) VALUES "
              "('K0', '散客', '', '', 0, 1, 0), ('K2', '张三汽修', '13800000000', '张三', 0, 0, 0)"_s,
              u"INSERT INTO Member (M_ID, M_Name, M_NameShort, M_Type, M_Tel, M_Money, M_Pass) VALUES "
              "('H1', '李四', 'ls', '普通会员', '13900000000', 0, '1234')"_s,
              handlerSql()});
    }
    double stockOf(const QString &part) { return stockText(part).toDouble(); }
    // The card balance as the sale screen shows it once the member is chosen.
    QString cardShown()
    {
        TF_S_XS sale;
        sale.SpeedButton_Hy->click();
        sale.SelectHy(u"H1"_s);
        return sale.AdvEdit_Knje->text();
    }
    // The garage's balance as the exchange screen shows it beside the customer.
    QString customerShown()
    {
        TF_S_HH exchange;
        exchange.SelectKH(u"K2"_s);
        return exchange.Label_khqk->text() + exchange.AdvEdit_khqk->text();
    }
    static QStringList ids(ClientDataSet &rows)
    {
        QStringList out;
        if (rows.active()) {
            for (rows.First(); !rows.Eof(); rows.Next()) {
                out << rows.FieldByName(u"id").asString();
            }
        }
        return sorted(out);
    }
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }
    // Today's bills on the first page of the sales query.
    QStringList queried()
    {
        TF_S_XS_TH screen;
        screen.BitBtn_cx->click();
        return ids(screen.CDS_XSTHD);
    }
    // A sale screen with the handler and cash chosen and printing off.
    std::unique_ptr<TF_S_XS> newSale()
    {
        auto sale = std::make_unique<TF_S_XS>();
        sale->AdvComboBox_jbr->setCurrentIndex(sale->AdvComboBox_jbr->findText(u"陈刚"_s));
        sale->AdvComboBox_fkfs->setCurrentIndex(sale->AdvComboBox_fkfs->findText(u"现金"_s));
        sale->CheckBox2->setChecked(false);
        return sale;
    }
    // "打开销售单" of the return: the sales query opens as the picker and `saleId` is chosen in it.
    void openSale(TF_S_XSTH &screen, const QString &saleId)
    {
        dialogs->onDialog([saleId](QDialog &host) {
            auto *picker = host.findChild<TF_S_XS_TH *>();
            ASSERT_NE(picker, nullptr);
            picker->BitBtn_cx->click();
            ASSERT_TRUE(picker->CDS_XSTHD.Locate({u"id"_s}, {saleId})) << saleId.toStdString();
            picker->Button_Choose->click();
        });
        QAction *open = nullptr;
        for (QAction *a : screen.PopupMenu1->actions()) {
            if (a->text() == u"打开销售单"_s) {
                open = a;
            }
        }
        ASSERT_NE(open, nullptr);
        open->trigger();
    }
};

TEST_F(SalesReturnWalk, cardSaleAndItsReturnExchangeTemporaryReturnAndADeletedReceiptKeepTheBooks)
{
    ASSERT_EQ(server->booksCheck().toStdString(), std::string()) << "a new shop agrees with itself";

    // 1. 200 paid in cash onto the member's card.
    dialogs->onDialog([this](QDialog &d) {
        auto &topUp = static_cast<TF_M_Money &>(d);
        topUp.AdvEdit2->setText(u"200"_s);
        onNext<TF_sf>([](TF_sf &charge) { charge.Button1->click(); });
        topUp.Button1->click();
    });
    const std::optional<Currency> credited =
        member_money::topUpCard({u"H1"_s, u"李四"_s, u"普通会员"_s, u"0.00"_s, u"13900000000"_s});
    ASSERT_TRUE(credited) << shownTexts();
    EXPECT_EQ(cardShown(), u"200.00"_s);

    // 2. A brake pad sold to the member, the card paying all of it behind the card's password.
    auto sale = newSale();
    sale->SpeedButton_Hy->click();
    sale->SelectHy(u"H1"_s);
    quickLine(*sale, u"B01"_s, u"1"_s);
    ASSERT_EQ(sale->AdvEdit_ysje->text(), u"100.00"_s) << shownTexts();
    sale->CheckBox_yfk->click();
    EXPECT_EQ(sale->AdvEdit_yfk->text(), u"100.00"_s);
    EXPECT_EQ(sale->AdvEdit_ssje->text(), u"0.00"_s);
    answerSaveMode(true);
    answerPassword(u"1234"_s);
    sale->Button1Click();
    ASSERT_TRUE(dialogs->handlers.empty()) << "the password was asked";
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    const QString cardSale = column(u"SELECT id FROM PJ_CK WHERE Dj_zt = 1 AND KhHyZt = 1"_s);
    ASSERT_FALSE(cardSale.isEmpty());
    EXPECT_EQ(cardShown(), u"100.00"_s);
    EXPECT_EQ(stockOf(u"B01"_s), 9.0);

    // 3. The sale comes back: picked in the sales query, refunded onto the card once the member's
    // password is given.
    TF_S_XSTH goingBack;
    goingBack.CheckBox2->setChecked(false);
    openSale(goingBack, cardSale);
    ASSERT_TRUE(goingBack.memberMode()) << shownTexts();
    EXPECT_EQ(goingBack.TH_ID, cardSale);
    ASSERT_EQ(goingBack.lines().RecordCount(), 1);
    EXPECT_EQ(goingBack.AdvEdit_sfje->text(), u"100.00"_s);
    goingBack.CheckBox_HyCzk->setChecked(true);
    goingBack.resize(1366, 700);
    test_support::screenshot(goingBack, u"walk_member_return"_s);
    answerSaveMode(true);
    answerPassword(u"1234"_s);
    ASSERT_TRUE(goingBack.save()) << shownTexts();
    EXPECT_TRUE(dialogs->handlers.empty()) << "the password was asked";
    const QString cardReturn = column(u"SELECT id FROM PJ_CK WHERE Dj_zt = 2 AND TH_ID = "_s + sql::quoted(cardSale));
    ASSERT_FALSE(cardReturn.isEmpty());
    EXPECT_EQ(cardShown(), u"200.00"_s) << "the refund went back onto the card";
    EXPECT_EQ(stockOf(u"B01"_s), 10.0);
    EXPECT_EQ(queried(), sorted({cardSale, cardReturn}));

    // 4. The garage exchanges a brake pad (100) for three oil filters (150) and pays 50 in cash.
    {
        TF_S_HH exchange;
        exchange.SelectKH(u"K2"_s);
        exchange.AdvComboBox_jbr->setCurrentIndex(exchange.AdvComboBox_jbr->findText(u"陈刚"_s));
        exchange.AdvComboBox_fkfs->setCurrentIndex(exchange.AdvComboBox_fkfs->findText(u"现金"_s));
        exchange.paymentMethodChanged();
        exchange.CheckBox2->setChecked(false);
        const auto scan = [this](QLineEdit *field, const QString &barcode, const QString &quantity) {
            answerLine(quantity);
            field->setText(barcode);
            emit field->returnPressed();
        };
        scan(exchange.AdvEdit_tm_t, u"6901"_s, u"1"_s);
        exchange.PageControl1->setCurrentIndex(1);
        scan(exchange.AdvEdit_tm_s, u"6902"_s, u"3"_s);
        EXPECT_EQ(exchange.Label_ssje->text(), u"实收金额："_s);
        EXPECT_EQ(exchange.AdvEdit_ssje->text(), u"50.00"_s);
        ASSERT_TRUE(exchange.save()) << shownTexts();
    }
    const QString exchangeId = column(u"SELECT id FROM PJ_CK WHERE id LIKE 'HH%'"_s);
    ASSERT_FALSE(exchangeId.isEmpty());
    EXPECT_EQ(stockOf(u"B01"_s), 11.0);
    EXPECT_EQ(stockOf(u"B02"_s), 7.0);
    EXPECT_EQ(customerShown(), u"客户欠款：0.00"_s) << "paid in full";
    EXPECT_TRUE(queried().contains(exchangeId));

    // 5. Two brake pads sold to the garage for cash; one comes back, kept first as a temporary
    // return and posted later from the temporary list.
    sale = newSale();
    sale->SelectKH(u"K2"_s);
    quickLine(*sale, u"B01"_s, u"2"_s);
    answerSaveMode(true);
    sale->Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    const QString cashSale = column(u"SELECT id FROM PJ_CK WHERE Dj_zt = 1 AND C_id = 'K2' AND id NOT LIKE 'HH%'"_s);
    ASSERT_FALSE(cashSale.isEmpty());
    EXPECT_EQ(stockOf(u"B01"_s), 9.0);

    TF_S_XSTH kept;
    kept.CheckBox2->setChecked(false);
    openSale(kept, cashSale);
    ASSERT_EQ(kept.lines().RecordCount(), 1) << shownTexts();
    kept.lines().First();
    kept.lines().Edit();
    kept.lines().FieldByName(u"sl").setFloat(1);
    kept.lines().FieldByName(u"zje").setFloat(100);
    kept.lines().Post();
    answerSaveMode(false);
    ASSERT_TRUE(kept.save()) << shownTexts();
    const QString temporary = column(u"SELECT DISTINCT id FROM TempSheet WHERE zt = 5 AND SaveZT = 0"_s);
    ASSERT_FALSE(temporary.isEmpty());
    EXPECT_EQ(stockOf(u"B01"_s), 9.0) << "a temporary return moves no stock";

    TF_Temp_dj list;
    list.zt = 5;
    list.QueryClick();
    ASSERT_TRUE(list.CDS_Ddcx.Locate({u"id"_s}, {temporary})) << shownTexts();
    dialogs->onDialog([this](QDialog &host) {
        auto *form = host.findChild<TF_S_XSTH *>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->KhID, u"K2"_s);
        ASSERT_EQ(form->lines().RecordCount(), 1);
        EXPECT_EQ(form->AdvEdit_sfje->text(), u"100.00"_s);
        form->CheckBox2->setChecked(false);
        test_support::screenshot(host, u"walk_temporary_return"_s);
        answerSaveMode(true);
        form->save();
    });
    list.PostClick();
    EXPECT_TRUE(dialogs->handlers.empty()) << shownTexts();
    EXPECT_EQ(column(u"SELECT DISTINCT SaveZT FROM TempSheet WHERE id = "_s + sql::quoted(temporary)), u"1"_s);
    EXPECT_FALSE(list.CDS_Ddcx.Locate({u"id"_s}, {temporary})) << "the list is read again without it";
    const QString postedReturn = column(u"SELECT id FROM PJ_CK WHERE Dj_zt = 2 AND C_id = 'K2'"_s);
    ASSERT_FALSE(postedReturn.isEmpty());
    EXPECT_EQ(stockOf(u"B01"_s), 10.0);
    EXPECT_EQ(customerShown(), u"客户欠款：0.00"_s) << "refunded in cash";
    // The posted return still goes against the sale it was kept for, so the sale is not offered
    // for a second return.
    EXPECT_EQ(column(u"SELECT TH_ID FROM PJ_CK WHERE id = "_s + sql::quoted(postedReturn)), cashSale);
    TF_S_XSTH again;
    dialogs->clear();
    openSale(again, cashSale);
    EXPECT_EQ(dialogs->texts(), QStringList{u"该销售单已经做过退货，不能重复选择！"_s});
    EXPECT_TRUE(again.lines().IsEmpty());
    dialogs->clear();
    EXPECT_EQ(queried(), sorted({cardSale, cashSale, exchangeId, cardReturn, postedReturn}));

    // 6. Two oil filters sold to the garage on account.
    sale = newSale();
    sale->SelectKH(u"K2"_s);
    quickLine(*sale, u"B02"_s, u"2"_s);
    sale->AdvEdit_ssje->setText(u"0"_s);
    emit sale->AdvEdit_ssje->editingFinished();
    EXPECT_EQ(sale->AdvEdit_qkje->text(), u"100.00"_s);
    answerSaveMode(true);
    sale->Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    const QString onAccount = column(u"SELECT id FROM PJ_CK WHERE Dj_zt = 1 AND C_id = 'K2' AND SS_je = 0"_s);
    ASSERT_FALSE(onAccount.isEmpty());
    EXPECT_EQ(customerShown(), u"客户欠款：100.00"_s);
    EXPECT_EQ(stockOf(u"B02"_s), 5.0);

    // 7. The receivables screen receives the 100 by a voucher from the garage's summary row.
    TF_SK receivables;
    receivables.BitBtn1Click();
    ASSERT_TRUE(receivables.CDS_YSKTJ.Locate({u"C_id"_s}, {u"K2"_s})) << shownTexts();
    EXPECT_DOUBLE_EQ(receivables.CDS_YSKTJ.FieldByName(u"qk"_s).asFloat(), 100);
    onNext<TF_SK_SKD>([this](TF_SK_SKD &voucher) {
        voucher.AdvComboBox_fkfs->setCurrentIndex(voucher.AdvComboBox_fkfs->findText(u"现金"_s));
        voucher.AdvComboBox_jbr->setCurrentIndex(voucher.AdvComboBox_jbr->findText(u"陈刚"_s));
        voucher.CheckBox1->setChecked(false);
        voucher.RadioButton1->click();
        voucher.AdvEdit_fkje->setText(u"100"_s);
        dialogs->answers.push_back(true);
        voucher.Button_Save->click();
    });
    receivables.ReceiveClick();
    EXPECT_TRUE(dialogs->handlers.empty());
    const QString receipt = column(u"SELECT id FROM PJ_CK WHERE Dj_zt = 3 AND C_id = 'K2'"_s);
    ASSERT_FALSE(receipt.isEmpty()) << shownTexts();
    EXPECT_EQ(column(u"SELECT FkTo_ID FROM KHFk WHERE Fk_ID = "_s + sql::quoted(receipt)), onAccount);
    EXPECT_EQ(customerShown(), u"客户欠款：0.00"_s);
    receivables.PageControl1->setCurrentIndex(2);
    receivables.BitBtn1Click();
    EXPECT_TRUE(ids(receivables.CDS_YSD).contains(receipt)) << shownTexts();
    receivables.resize(1366, 768);
    test_support::screenshot(receivables, u"walk_receivables_bills"_s);

    // 8. The voucher deleted from the receivables' bills: the sale is owed again.
    ASSERT_TRUE(receivables.CDS_YSD.Locate({u"id"_s}, {receipt}));
    dialogs->clear();
    dialogs->answers.push_back(true);
    receivables.DeleteReceipt();
    EXPECT_EQ(dialogs->texts().value(0), u"确定要删除该收款单吗？"_s) << shownTexts();
    EXPECT_FALSE(ids(receivables.CDS_YSD).contains(receipt));
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM KHFk"_s), u"0"_s);
    EXPECT_EQ(column(u"SELECT SS_je FROM PJ_CK WHERE id = "_s + sql::quoted(onAccount)).toDouble(), 0.0);
    EXPECT_EQ(customerShown(), u"客户欠款：100.00"_s);
    receivables.PageControl1->setCurrentIndex(0);
    receivables.BitBtn1Click();
    ASSERT_TRUE(receivables.CDS_YSKTJ.Locate({u"C_id"_s}, {u"K2"_s}));
    EXPECT_DOUBLE_EQ(receivables.CDS_YSKTJ.FieldByName(u"qk"_s).asFloat(), 100);

    // The sales query's other pages agree with the stock: every bill has its lines in the journal,
    // and by part the brake pads all came back while five oil filters are gone.
    TF_S_XS_TH salesQuery;
    salesQuery.PageControl1->setCurrentIndex(2);
    salesQuery.BitBtn_cx->click();
    QStringList journal = ids(salesQuery.CDS_XTLS);
    journal.removeDuplicates();
    EXPECT_EQ(journal, sorted({cardSale, cashSale, exchangeId, onAccount, cardReturn, postedReturn}));
    salesQuery.PageControl1->setCurrentIndex(1);
    salesQuery.BitBtn_cx->click();
    QStringList byPart;
    for (salesQuery.CDS_XTHZ.First(); !salesQuery.CDS_XTHZ.Eof(); salesQuery.CDS_XTHZ.Next()) {
        byPart << salesQuery.CDS_XTHZ.FieldByName(u"P_ID"_s).asString() + u" "_s +
                      QString::number(salesQuery.CDS_XTHZ.FieldByName(u"xssl"_s).asFloat());
    }
    EXPECT_EQ(sorted(byPart), (QStringList{u"B01 0"_s, u"B02 5"_s})) << shownTexts();

    EXPECT_EQ(server->booksCheck().toStdString(), std::string());
}

} // namespace
