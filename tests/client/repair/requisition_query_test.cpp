// The requisition query offscreen through the real proxy: what each filter lists, the lines shown
// as positive amounts without temporary parts, deletes and re-pricing refused on a settled
// requisition or without the right, stock put back on delete, and the settlement's picker.
#include "base/U_Public.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "repair/repair_screens.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_wx.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <repair/TF_LldCx.h>
#include <repair/TF_Lld_Xgdj.h>
#include <repair/repair_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Works on three fixed requisitions: LL1 unsettled with catalogue and temporary parts, LL2 settled
// and a member's, LL3 unsettled with a temporary part alone. The helpers set the filters, pick a
// row and load its lines as the screen would; the tests then compare the datasets, the recorded
// dialogs and the tables.
class RequisitionQuery : public LoggedInClient
{
protected:
    static void SetUpTestSuite()
    {
        // The base prepares the shared login first; the screens are then registered once for the
        // whole suite, so the hub and the picker can open them.
        LoggedInClient::SetUpTestSuite();
        repair::registerScreens();
    }
    // Runs before each test, because some of them delete or re-price rows, and the next one needs
    // the original three requisitions and stock of 7 and 1.
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The column list is shared by all inserts. Values have to follow its order, and a new
        // column here needs a value in each row below.
        const QString columns = u"INSERT INTO lld (id, Zt, Date_Time, lld_jrrq, DW_ID, DW_Name, KhHyZt, Car_NO, CType, "
                                "Personnel_Name, pj_je, Jszt, P_ID, dj, dzl, sl, cb, w_name, T_P_Unit, "
                                "TempSpxx_Kc_SP, TempSpxx_Spmc, bz) VALUES "_s;
        // The header part of LL1, repeated on its three rows and ending with Jszt 0; each insert
        // adds the values from P_ID on. The total of 86 is 12 × 3 + 25 × 0.8 × 1 + 30.
        const QString ll1 = u"('LL1', 11, '2026-12-10 09:00:00', '2026-12-10 09:01:00', 'K1', '王五', 0, '赣A123', "
                            "'轩逸', '陈刚', 86, 0, "_s;
        // The deletes come first, since the rows of the previous test may still be there and would
        // otherwise be doubled.
        exec({u"DELETE FROM lld"_s, u"DELETE FROM Stock WHERE P_ID IN ('LP1', 'LP2')"_s,
              u"DELETE FROM PartBasic WHERE P_ID IN ('LP1', 'LP2')"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_A_Unit, Unit_Connec, Kc_SP, P_Type, P_Brand, P_Tm) "
              "VALUES ('LP1', '机油滤清器', '个', '个', 1, 0, 'W712', '博世', '690001')"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_A_Unit, Unit_Connec, Kc_SP, P_Type, P_Brand, P_Tm) "
              "VALUES ('LP2', '刹车片', '套', '套', 1, 0, 'B20', '菲罗多', '690002')"_s,
              u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('LP1', '总仓库', 7, 5)"_s,
              u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('LP2', '总仓库', 1, 40)"_s,
              // unsettled: two catalogue parts (one stored with a negative quantity) and a temporary part
              columns + ll1 + u"'LP1', 12, 1, 3, 5, '总仓库', '个', 0, '', '换油')"_s,
              columns + ll1 + u"'LP2', 25, 0.8, -1, 40, '总仓库', '套', 0, '', '')"_s,
              columns + ll1 + u"'临时配件', 30, 1, 1, 20, '总仓库', '根', 1, '雨刮片', '')"_s,
              // settled, a member's longer plate
              columns + u"('LL2', 11, '2026-12-11 10:00:00', '2026-12-11 10:01:00', 'M1', '李四', 1, '赣A1234', "
                        "'凯美瑞', '张三', 12, 1, 'LP1', 12, 1, 1, 5, '总仓库', '个', 0, '', '')"_s,
              // unsettled, temporary parts only
              columns + u"('LL3', 11, '2026-12-12 11:00:00', '2026-12-12 11:01:00', 'K2', '赵六', 0, '赣B999', "
                        "'', '陈刚', 30, 0, '临时配件', 30, 1, 1, 20, '总仓库', '根', 1, '雨刮片', '')"_s});
    }

    // Joins the chosen fields of every row in the dataset's order. A closed dataset and an empty
    // one both give an empty string, and the walk moves the cursor away from the row it stood on.
    static QString listed(ClientDataSet &rows, const QStringList &fields)
    {
        QStringList out;
        if (!rows.active()) {
            return {};
        }
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QStringList values;
            for (const QString &f : fields) {
                values << rows.FieldByName(f).asString();
            }
            out << values.join(u' ');
        }
        return out.join(u" | "_s);
    }
    // A failed query gives "?", which matches no expected value, so an error can't pass for an
    // empty result. The prefix `query::` still means the namespace, although the class has a
    // function of that name.
    QString value(const QString &sql) { return query::firstColumn(sql).value_or(QStringList{u"?"_s}).join(u'|'); }
    // The range of December 2026 covers all three requisitions, so status and counterparty alone
    // decide what is listed. The defaults ask for every state and any counterparty.
    static void query(TF_LldCx &screen, int status = 0, const QString &counterparty = {})
    {
        screen.DateTimePicker1->setDate(QDate(2026, 12, 1));
        screen.DateTimePicker2->setDate(QDate(2026, 12, 31));
        screen.AdvComboBox_zt->setCurrentIndex(status);
        screen.AdvComboBox_kh->setEditText(counterparty);
        screen.QueryClick();
    }
    // Moving the cursor is followed by an explicit load, so the lines belong to the located
    // requisition. A failed assertion leaves this helper and not the calling test.
    static void select(TF_LldCx &screen, const QString &id)
    {
        ASSERT_TRUE(screen.CDS_LldCX.Locate({u"id"_s}, {id}));
        screen.LoadLines();
    }
    // Runs `action` as an operator whose repair rights lack `position`; only the no-right dialog shows.
    void withoutRight(int position, const std::function<void()> &action)
    {
        // `position` counts from 1 and the string from 0, so right 17 clears index 16 of thirty
        // ones. Name and rights are global and are restored after the action, so the rest of the
        // test runs with the former rights again.
        const QString rights = U_Public::Qx[4];
        const QString name = U_Public::U_Name;
        U_Public::U_Name = u"clerk"_s;
        U_Public::Qx[4] = QString(30, u'1');
        U_Public::Qx[4][position - 1] = u'0';
        // The no-right dialog is modal; rejecting it lets the action return.
        dialogs->onDialog([](QDialog &d) { d.reject(); });
        action();
        U_Public::Qx[4] = rights;
        U_Public::U_Name = name;
    }
};

TEST_F(RequisitionQuery, theHubOpensItUnderRepairRight17)
{
    TForm1 form;
    form.show();
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();
    // The refused attempt comes first, while no query screen exists, so finding none afterwards
    // shows that the click opened nothing.
    withoutRight(17, [&] { form.F_wx1->AdvShapeButton8Click(); });
    EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s});
    EXPECT_EQ(form.findChild<TF_LldCx *>(), nullptr);

    // The same click with the rights restored, so the refusal above can be put down to right 17.
    form.F_wx1->AdvShapeButton8Click();
    TF_LldCx *opened = form.findChild<TF_LldCx *>();
    ASSERT_NE(opened, nullptr) << shownTexts();
    // Nothing is read until the operator asks; both dates are today.
    EXPECT_FALSE(opened->CDS_LldCX.active());
    EXPECT_EQ(opened->DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(opened->DateTimePicker2->date(), QDate::currentDate());
    query(*opened);
    select(*opened, u"LL1"_s);
    test_support::screenshot(form, u"requisition_query_docked"_s);
}

TEST_F(RequisitionQuery, filtersListRequisitionsNewestFirst)
{
    // One screen serves all cases, so each query also has to replace the filters left by the one
    // before it.
    TF_LldCx screen;
    struct Case
    {
        int status;
        QString counterparty;
        QString ids;
    };
    const Case cases[] = {
        {0, {}, u"LL3 | LL2 | LL1"_s},
        {1, {}, u"LL3 | LL1"_s},          // 未结算的领料单
        {2, {}, u"LL2"_s},                // 已结算的领料单
        {0, u"赣A123"_s, u"LL2 | LL1"_s}, // the plate anywhere, so the longer plate too
        {0, u"A1234"_s, u"LL2"_s},
        {0, u"王"_s, u"LL1"_s}, // the counterparty's name
        {0, u"K2"_s, u"LL3"_s}, // its id
        {0, u"100%"_s, u""_s},  // a LIKE sign is a plain character
        {0, u"'"_s, u""_s},
    };
    for (const Case &c : cases) {
        query(screen, c.status, c.counterparty);
        EXPECT_EQ(listed(screen.CDS_LldCX, {u"id"_s}), c.ids) << c.status << " " << c.counterparty.toStdString();
    }
    query(screen);
    // The state is shown as text: Jszt 0 reads as 未结算的领料单 and 1 as 已结算的领料单.
    EXPECT_EQ(listed(screen.CDS_LldCX, {u"id"_s, u"zt"_s}),
              u"LL3 未结算的领料单 | LL2 已结算的领料单 | LL1 未结算的领料单"_s);

    // The name is added to the box first, because `setCurrentText` on a box that isn't editable
    // selects an existing entry and ignores an unknown one. LL2 is the one requisition with this
    // handler.
    screen.AdvComboBox_jbr->addItem(u"张三"_s);
    screen.AdvComboBox_jbr->setCurrentText(u"张三"_s);
    screen.QueryClick();
    EXPECT_EQ(listed(screen.CDS_LldCX, {u"id"_s}), u"LL2"_s);
}

TEST_F(RequisitionQuery, linesArePositiveWithoutTemporaryPartsAndDeletableOnlyWhileUnsettled)
{
    TF_LldCx screen;
    query(screen);
    select(screen, u"LL1"_s);
    // LP2 is stored with quantity -1 and is listed as 1, with the amount 25 × 0.8 × 1 = 20. The
    // temporary part is left out, so the lines add up to 56 while the requisition's total is 86.
    EXPECT_EQ(listed(screen.CDS_LldMx, {u"P_ID"_s, u"P_Name"_s, u"T_P_Tm"_s, u"sl"_s, u"zje"_s}),
              u"LP1 机油滤清器 690001 3 36 | LP2 刹车片 690002 1 20"_s);
    test_support::screenshot(screen, u"requisition_query"_s);
    // `isHidden` is used because the screen itself isn't shown by this test; `isVisible` is false
    // for any child of a window that isn't visible.
    EXPECT_FALSE(screen.Label_Delete->isHidden());
    select(screen, u"LL2"_s);
    EXPECT_TRUE(screen.Label_Delete->isHidden());
    select(screen, u"LL3"_s);
    // The one line of LL3 is a temporary part, so an existing requisition can have an empty line
    // list.
    EXPECT_TRUE(screen.CDS_LldMx.IsEmpty());
}

TEST_F(RequisitionQuery, deletingPutsStockBackAndIsRefusedWhenSettledOrWithoutTheRight)
{
    TF_LldCx screen;
    query(screen);

    // A settled requisition: neither it nor its lines go, whatever the answer.
    select(screen, u"LL2"_s);
    // "Yes" is ready for both calls, so a delete that asked instead of refusing would go through
    // and be caught by the count below.
    dialogs->answers = {true, true};
    screen.DeleteClick();
    screen.DeleteLineClick();
    ASSERT_EQ(dialogs->shown.size(), 2u) << shownTexts();
    EXPECT_EQ(dialogs->shown[0].text, u"已结算的领料单不能删除！"_s);
    EXPECT_EQ(dialogs->shown[1].text, u"已结算的领料不能删除！"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM lld WHERE id = 'LL2'"_s), u"1"_s);
    // The refusals used up no answers. Without this the two leftovers would confirm the first
    // delete of LL1 further down, where "No" is expected.
    dialogs->answers.clear();
    dialogs->clear();

    // Without repair right 18 only the no-right dialog shows.
    select(screen, u"LL1"_s);
    withoutRight(18, [&] { screen.DeleteClick(); });
    withoutRight(18, [&] { screen.DeleteLineClick(); });
    // `executed` lists the dialogs that ran and `shown` the messages and questions. Two entries
    // there and none here mean that the right is checked before the question is asked.
    EXPECT_EQ(dialogs->executed, (QStringList{u"F_Popedom"_s, u"F_Popedom"_s}));
    EXPECT_TRUE(dialogs->shown.empty()) << shownTexts();

    // One line: asked about the part, "No" keeps it, "Yes" puts its three back; the list stays.
    ASSERT_TRUE(screen.CDS_LldMx.Locate({u"P_ID"_s}, {u"LP1"_s}));
    // No answer is queued, which counts as "No": the question is recorded and all three rows of
    // LL1 remain.
    screen.DeleteLineClick();
    EXPECT_EQ(dialogs->shown.back().text, u"是否要删除当前选中的配件?"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM lld WHERE id = 'LL1'"_s), u"3"_s);
    dialogs->answers = {true};
    screen.DeleteLineClick();
    // The seeded 7 plus the 3 of the deleted line.
    EXPECT_EQ(value(u"SELECT CAST(Part_SL AS INTEGER) FROM Stock WHERE P_ID = 'LP1'"_s), u"10"_s);
    EXPECT_EQ(listed(screen.CDS_LldMx, {u"P_ID"_s}), u"LP2"_s);
    EXPECT_EQ(listed(screen.CDS_LldCX, {u"id"_s}), u"LL3 | LL2 | LL1"_s);

    // The whole requisition: the rest comes back, temporary parts leave no stock behind.
    dialogs->answers = {true};
    // Two rows are left, LP2 and the temporary part, and both go with the requisition.
    screen.DeleteClick();
    EXPECT_EQ(dialogs->shown.back().text, u"是否要删除当前选中的领料单?"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM lld WHERE id = 'LL1'"_s), u"0"_s);
    // 1 + 1 = 2: the line stored as -1 puts one piece back. Adding the stored value as it stands
    // would have given 0.
    EXPECT_EQ(value(u"SELECT CAST(Part_SL AS INTEGER) FROM Stock WHERE P_ID = 'LP2'"_s), u"2"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Stock WHERE P_ID = '临时配件'"_s), u"0"_s);
    EXPECT_EQ(listed(screen.CDS_LldCX, {u"id"_s}), u"LL3 | LL2"_s);
}

TEST_F(RequisitionQuery, repricingGoesThroughTheServerAndKeepsTheTotalInStep)
{
    TF_LldCx screen;
    query(screen);

    // Settled: refused with the message of the action, no dialog.
    select(screen, u"LL2"_s);
    // The settled state is tested with full rights, and the empty `executed` shows that the price
    // dialog didn't open first.
    screen.ChangePriceClick();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, u"已结算的领料单不能修改价格！"_s);
    EXPECT_TRUE(dialogs->executed.isEmpty());
    dialogs->clear();

    select(screen, u"LL1"_s);
    withoutRight(3, [&] { screen.ChangePriceClick(); });
    EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s});

    // The dialog shows the line, refuses a rate above 1 and a negative price, then saves.
    ASSERT_TRUE(screen.CDS_LldMx.Locate({u"P_ID"_s}, {u"LP2"_s}));
    QStringList refusals;
    // The handler runs while `ChangePriceClick` waits on the dialog, so the refusals and the final
    // save all happen within one opening. The cast relies on the price dialog being the one opened
    // here.
    dialogs->onDialog([&](QDialog &d) {
        auto &price = static_cast<TF_Lld_Xgdj &>(d);
        EXPECT_EQ(price.Label_mc->text(), u"刹车片"_s);
        EXPECT_EQ(price.AdvEdit_sl->text(), u"1.000"_s);
        EXPECT_EQ(price.AdvEdit_zje->text(), u"20.00"_s);
        // Each pair breaks one rule: a rate of 1.2, a price of -1, a rate of -0.1. Their order is
        // the order of the messages compared after the dialog closes.
        const struct
        {
            QString price, rate;
        } refused[] = {{u"30"_s, u"1.2"_s}, {u"-1"_s, u"1"_s}, {u"30"_s, u"-0.1"_s}};
        for (const auto &r : refused) {
            price.AdvEdit_dj->setText(r.price);
            price.AdvEdit_dzl->setText(r.rate);
            price.Button_Save->click();
            // Result 0 means that the dialog wasn't accepted, so it stays usable for the next
            // pair.
            EXPECT_EQ(price.result(), 0) << r.price.toStdString() << " " << r.rate.toStdString();
        }
        price.AdvEdit_dj->setText(u"30"_s);
        // `setText` doesn't emit `textEdited`, and the total follows that signal, so the test
        // emits it by hand as typing would. The new total is 30 × 0.5 × 1 = 15.
        price.AdvEdit_dj->textEdited(u"30"_s);
        price.AdvEdit_dzl->setText(u"0.5"_s);
        price.AdvEdit_dzl->textEdited(u"0.5"_s);
        EXPECT_EQ(price.AdvEdit_zje->text(), u"15.00"_s);
        test_support::screenshot(price, u"requisition_line_price"_s);
        price.Button_Save->click();
    });
    screen.ChangePriceClick();
    EXPECT_EQ(dialogs->texts(),
              (QStringList{u"折扣率必须在0到1之间！"_s, u"单价不能为负数！"_s, u"折扣率必须在0到1之间！"_s}));
    // The rate is multiplied by 10 before the cast, because 0.5 as an integer would lose its
    // value; 30 and 0.5 become "30:5".
    EXPECT_EQ(value(u"SELECT CAST(dj AS INTEGER) || ':' || CAST(dzl * 10 AS INTEGER) FROM lld WHERE P_ID = 'LP2'"_s),
              u"30:5"_s);
    // 12 × 1 × 3 + 30 × 0.5 × 1 + 30 (the temporary part)
    EXPECT_EQ(value(u"SELECT DISTINCT CAST(pj_je AS INTEGER) FROM lld WHERE id = 'LL1'"_s), u"81"_s);
    // The lines are read again after the save, and the cursor has to be back on the changed part,
    // now with its amount of 15.
    EXPECT_EQ(screen.CDS_LldMx.FieldByName(u"P_ID").asString(), u"LP2"_s);
    EXPECT_EQ(screen.CDS_LldMx.FieldByName(u"zje").asString(), u"15"_s);
}

TEST_F(RequisitionQuery, thePickerGivesAnUnsettledRequisitionOnly)
{
    // The handler stands for the operator in the modal picker. It has to be set before
    // `openUnsettledRequisitions` is called, which returns after the dialog closes.
    dialogs->onDialog([](QDialog &d) {
        auto *screen = d.findChild<TF_LldCx *>();
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->Button_Delete->isHidden());
        EXPECT_FALSE(screen->Button_Choose->isHidden());
        // The status is passed on as the picker preset it, so the missing LL2 shows that the
        // preset is the unsettled state.
        query(*screen, screen->AdvComboBox_zt->currentIndex());
        EXPECT_EQ(listed(screen->CDS_LldCX, {u"id"_s}), u"LL3 | LL1"_s);
        // Listing the rows moved the cursor, so the wanted requisition is located again before it
        // is chosen.
        ASSERT_TRUE(screen->CDS_LldCX.Locate({u"id"_s}, {u"LL1"_s}));
        screen->Button_Choose->click();
    });
    const std::optional<repair::ChosenRequisition> chosen = repair::openUnsettledRequisitions(nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, u"LL1"_s);
    EXPECT_EQ(chosen->DW_ID, u"K1"_s);
    EXPECT_EQ(chosen->Car_NO, u"赣A123"_s);
    EXPECT_EQ(chosen->KhHyZt, 0);

    // A settled one is not taken even when listed; "退出" gives nothing.
    dialogs->onDialog([](QDialog &d) {
        auto *screen = d.findChild<TF_LldCx *>();
        // Status 0 lists every state and so brings the settled LL2 into view, which the preset
        // filter would have kept out.
        query(*screen, 0);
        ASSERT_TRUE(screen->CDS_LldCX.Locate({u"id"_s}, {u"LL2"_s}));
        screen->Button_Choose->click();
        // The refused choice leaves the dialog open with result 0. It is closed by its own button,
        // and the caller receives an empty optional.
        EXPECT_EQ(d.result(), 0);
        screen->Button_Close->click();
    });
    EXPECT_FALSE(repair::openUnsettledRequisitions(nullptr));
}

} // namespace
