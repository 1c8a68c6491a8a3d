// Members' sales, returns and exchanges settled with the stored-value card, through the wire: the
// card charged or refunded in one conditional update with its record, the account moving only the
// money paid outside the card, points and totals, the refusals that leave everything as it was,
// two counters on one card, and the reversal that gives the card back. Numbers in brackets are
// the invariants of server/posting/posting.h and member_payment.h; the fixture checks the books
// after every test.
#include "bill_packets.h"

#include <QJsonArray>
#include <thread>

namespace {

// The member most tests act for. His card number also stands as the party on his bills.
const QString card = u"H1"_s;

// Fixture for bills settled with a member's card. The small readers fetch card, points, cash
// account, bill header and card record straight from the tables, so a test can compare the same
// amount in each place where it is booked.
class MemberCardBills : public PostingFixture
{
protected:
    // P1: 10 at 5.00, P2: 10 at 3.00, bought in cash. The card holds 100.00, topped up in cash.
    void SetUp() override
    {
        PostingFixture::SetUp();
        // A skipped test has no database to fill, so the set-up ends here.
        if (IsSkipped()) {
            return;
        }
        receive(u"P1"_s, 10, 5);
        receive(u"P2"_s, 10, 3);
        // The second member exists so that a return can be tried with a card other than the one
        // that bought.
        execDirect(u"INSERT INTO Member (M_ID, M_Name, M_Type) VALUES (?, '李四', '普通会员'), "
                   "('H2', '王五', '普通会员')"_s,
                   {card});
        // The balance is brought in by a real top-up and not by an UPDATE, because the books check
        // compares a card's balance with its records. It has to follow the insert, as it needs the
        // member.
        topUp(card, 100);
    }

    // Sends a one-row packet that puts money on a card. The amount stands in both ssje and xj with
    // the other ways of paying at 0, so the parts add up to the whole.
    void topUp(const QString &member, double amount)
    {
        QJsonArray fields;
        QJsonArray row;
        const QList<std::pair<QString, QJsonValue>> cells{{u"m_id"_s, member},
                                                          {u"ssje"_s, amount},
                                                          {u"yhje"_s, 0},
                                                          {u"u_name"_s, u"admin"_s},
                                                          {u"bz"_s, u""_s},
                                                          {u"fkfs"_s, cash},
                                                          {u"Chain_ID"_s, u"01"_s},
                                                          {u"Print"_s, false},
                                                          {u"Chain_Name"_s, u""_s},
                                                          {u"xj"_s, amount},
                                                          {u"czk"_s, 0},
                                                          {u"djq"_s, 0},
                                                          {u"xyk"_s, 0},
                                                          {u"wx"_s, 0},
                                                          {u"zfb"_s, 0}};
        // The field type is derived from the value: text becomes a string of width 50, true or
        // false a boolean, and any number a currency in wire form. A new cell with a number that
        // is not money would need a type of its own.
        for (const auto &[name, value] : cells) {
            fields.append(packetField(name,
                                      value.isString() ? u"string"_s : (value.isBool() ? u"boolean"_s : u"currency"_s),
                                      value.isString() ? 50 : 0));
            row.append(value.isDouble() ? QJsonValue(Currency::fromDouble(value.toDouble())->toWire()) : value);
        }
        // Declares its fields but carries no rows, so the top-up has no commissions.
        const QJsonObject commissions =
            packetOf({packetField(u"zt"_s, u"boolean"_s), packetField(u"ygmc"_s, u"string"_s, 50),
                      packetField(u"mcjm"_s, u"string"_s, 50), packetField(u"ygid"_s, u"string"_s, 50),
                      packetField(u"tcbl"_s, u"float"_s), packetField(u"tcje"_s, u"currency"_s)},
                     {});
        // The QJsonValue around row makes it one element of the rows. Plain braces around a
        // QJsonArray can be read as a copy of it, which would send the cells where rows are
        // expected.
        const Reply r =
            call(u"hyxx_hycz"_s, {u"demo"_s, u""_s, u""_s, packetOf(fields, QJsonArray{QJsonValue(row)}), commissions});
        // A failed assertion returns from this helper only, but as a fatal failure during SetUp it
        // also keeps the test body from running.
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    }

    // The two card amounts relate differently to paid. What comes off the card stands beside it: a
    // sale of 20 has 5 paid and 15 from the card. What goes back onto the card is part of it: a
    // return of 10 has 10 paid, 4 of them to the card, so 6 leave the cash account.
    static HeaderFields memberHeader(double due, double paid, double fromCard, double toCard = 0)
    {
        HeaderFields h{card, due, paid, 0, fromCard};
        h.member = true;
        h.cardRefund = toCard;
        return h;
    }

    Currency cardBalance(const QString &member = card)
    {
        return money(u"SELECT M_Money FROM Member WHERE M_ID = ?"_s, {member});
    }
    qint64 points() { return scalar(u"SELECT M_Integral FROM Member WHERE M_ID = ?"_s, {card}).toLongLong(); }
    Currency cashBalance() { return money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}); }
    Currency headerMoney(const QString &column, const QString &bill)
    {
        // The text is spliced in as it stands, so a caller can pass an expression such as a
        // difference of columns as well as a single name.
        return money(u"SELECT %1 FROM PJ_CK WHERE id = ?"_s.arg(column), {bill});
    }
    Currency recordMoney(const QString &column, const QString &bill)
    {
        // Looks the record up by the bill it belongs to, so the top-up from SetUp is not picked up
        // for a bill.
        return money(u"SELECT %1 FROM Member_Account WHERE DJ_ID = ?"_s.arg(column), {bill});
    }
};

// An amount that Currency cannot hold would turn into 0 here without a word, so pass it plain
// amounts like those in the tests.
Currency yuan(double amount)
{
    return Currency::fromDouble(amount).value_or(Currency());
}

// Every case checks the same equations: the card, the cash account, the bill header and the card
// record must all tell of the same split.
TEST_F(MemberCardBills, theCardPaysWhatTheMemberDoesNotPayThroughTheAccount)
{
    struct Case
    {
        const char *name;
        const char *method;
        QList<LineFields> takenBack; // an exchange's
        QList<LineFields> lines;
        HeaderFields header;
        // Hides the card number of the same name inside the struct; here it is an amount.
        double card;    // FK_czk and the card record: off the card, negative onto it
        double account; // what the cash account moves
        qint64 points;
    };
    // The cases share one card and run in order without a reset, so its balance goes 100, 40, 25,
    // 29, 11, 25. Reordering or adding cases must keep each deduction within what is left at that
    // point.
    const QList<Case> cases{
        {"a sale paid fully by card", "Save_PfXs", {}, {{u"P1"_s, 12, 5}}, memberHeader(60, 0, 60), 60, 0, 60},
        {"a sale paid partly by card, partly in cash",
         "Save_PfXs",
         {},
         {{u"P2"_s, 10, 2}},
         memberHeader(20, 5, 15),
         15,
         5,
         20},
        {"a free return refunded partly onto the card",
         "Save_XsTh",
         {},
         {{u"P2"_s, 10, 1}},
         memberHeader(10, 10, 0, 4),
         -4,
         -6,
         -10},
        {"an exchange whose difference comes off the card",
         "Update_Xshh",
         {{u"P1"_s, 12, 1}},
         {{u"P2"_s, 10, 3}},
         memberHeader(18, 0, 18),
         18,
         0,
         18},
        {"an exchange that pays the difference back onto the card",
         "Update_Xshh",
         {{u"P1"_s, 12, 2}},
         {{u"P2"_s, 10, 1}},
         memberHeader(-14, -14, 0, 14),
         -14,
         0,
         -14},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Measured before each bill, so the checks compare changes and do not depend on what
        // earlier cases left.
        const Currency balanceBefore = cardBalance();
        const Currency cashBefore = cashBalance();
        const qint64 pointsBefore = points();
        const QString method = QString::fromLatin1(c.method);
        // An exchange has two lists of lines and needs its own call; a sale or return sends only
        // the one.
        const Reply r =
            method == u"Update_Xshh"_s ? exchange(c.takenBack, c.lines, c.header) : save(method, c.lines, c.header);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
        const QString bill = r.text(1);
        // c.card is negative when money goes onto the card, so the one subtraction covers both
        // directions: 25 − (−4) = 29 for the free return.
        EXPECT_EQ(cardBalance(), balanceBefore - yuan(c.card));  // (10)
        EXPECT_EQ(cashBalance(), cashBefore + yuan(c.account));  // (6)
        EXPECT_EQ(headerMoney(u"FK_czk"_s, bill), yuan(c.card)); // (20)
        EXPECT_EQ(recordMoney(u"czk"_s, bill), yuan(c.card));    // (20)
        EXPECT_EQ(headerMoney(u"ss"_s, bill), yuan(c.account));  // (6)
        EXPECT_EQ(recordMoney(u"xj"_s, bill), yuan(c.account));
        // What was due less what was paid and allowed must come to 0 in the card record, and in
        // the header below as well.
        EXPECT_EQ(recordMoney(u"YS - SS - YH"_s, bill), Currency()); // (14): a member leaves no debt
        EXPECT_EQ(headerMoney(u"YS_je - SS_je - YH_je - yfk_je"_s, bill), Currency());
        EXPECT_EQ(points() - pointsBefore, c.points); // (11): one point a yuan by the default scheme
        EXPECT_EQ(scalar(u"SELECT jf FROM PJ_CK WHERE id = ?"_s, {bill}).toLongLong(), c.points);
        EXPECT_EQ(booksViolations(), QStringList());
    }
    // The member's total follows the signed amounts due, so returns lower it: 60 + 20 − 10 + 18 −
    // 14 = 74.
    EXPECT_EQ(money(u"SELECT Member_YS FROM Member WHERE M_ID = ?"_s, {card}), yuan(60 + 20 - 10 + 18 - 14));
}

// Each header is wrong in one respect, and after each refusal the books and the card must be as
// before.
TEST_F(MemberCardBills, refusedMemberBillsLeaveTheCardAndTheBooksAsTheyWere)
{
    execDirect(u"INSERT INTO Member (M_ID, M_Name, M_Type, M_State) VALUES ('H9', '停用', '普通会员', 1)"_s);
    // No member has this number, while H9 exists but is disabled through M_State.
    HeaderFields unknown = memberHeader(12, 12, 0);
    unknown.party = u"H404"_s;
    HeaderFields disabled = memberHeader(12, 12, 0);
    disabled.party = u"H9"_s;
    // The header is not marked as a member's, so there is no card the refund could go to.
    HeaderFields customerRefund{u"K1"_s, 12, 12};
    customerRefund.cardRefund = 12;
    struct Case
    {
        const char *name;
        const char *method;
        HeaderFields header;
        QString message;
    };
    // The card holds 100. Taking 120 is more than that; taking 100 for a bill of 120 is within the
    // balance but leaves 20 unpaid, which a member may not owe. A refund of 13 is one more than
    // the 12 the return pays back.
    const QList<Case> cases{
        {"a deduction above the balance", "Save_PfXs", memberHeader(120, 0, 120), u"超过卡内余额"_s},
        {"a debt", "Save_PfXs", memberHeader(120, 0, 100), u"会员消费不能欠款！"_s},
        {"an unknown card", "Save_PfXs", unknown, u"不存在"_s},
        {"a disabled card", "Save_PfXs", disabled, u"已停用"_s},
        {"a refund onto the card from a sale", "Save_PfXs", memberHeader(12, 12, 0, 12), u"销售单不能退回储值卡"_s},
        {"a refund above what the return pays back", "Save_XsTh", memberHeader(12, 12, 0, 13), u"超过本单实付金额"_s},
        {"a negative refund", "Save_XsTh", memberHeader(12, 12, 0, -12), u"不能为负数"_s},
        {"a customer's return onto a card", "Save_XsTh", customerRefund, u"只有会员单据才能退回储值卡"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = booksSnapshot();
        const Currency balance = cardBalance();
        // The price is worked out from the header: ten pieces at a tenth of the amount due, 12.00
        // for 120 and 1.20 for 12. The lines thus always add up to the bill, and it cannot be
        // refused for its total.
        const QList<LineFields> lines{{u"P1"_s, c.header.due / 10, 10}};
        expectRefused(save(QString::fromLatin1(c.method), lines, c.header), c.message);
        EXPECT_EQ(booksSnapshot(), before);
        EXPECT_EQ(cardBalance(), balance);
        // Rows with Consumption_ZT 1 are left out, so whatever the top-up in SetUp recorded does
        // not disturb the count.
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Member_Account WHERE Consumption_ZT <> 1"_s).toInt(), 0);
    }
}

// The limit belongs to the sale, not to the single return: the sale took 40 off the card, so all
// returns against it may put back 40 together.
TEST_F(MemberCardBills, aReturnRefundsOntoTheCardNoMoreThanTheSaleTookLessEarlierRefunds)
{
    // 5 P1 at 12.00: 20 in cash, 40 off the card.
    const QString sale = saved(u"Save_PfXs"_s, {{u"P1"_s, 12, 5}}, memberHeader(60, 20, 40));
    // By default two pieces at 12.00 come back, 24 in all, and toCard says how much of that goes
    // onto the card.
    auto returning = [&](double toCard, double due = 24) {
        HeaderFields h = memberHeader(due, due, 0, toCard);
        h.returnedBill = sale;
        return h;
    };
    const QString first = saved(u"Save_XsTh"_s, {{u"P1"_s, 12, 2}}, returning(24));
    EXPECT_EQ(headerMoney(u"FK_czk"_s, first), yuan(-24));
    EXPECT_EQ(cardBalance(), yuan(100 - 40 + 24));

    const QString before = booksSnapshot();
    // 40 − 24 leaves 16 to refund, so a second 24 is too much, although the two pieces themselves
    // may still be returned.
    expectRefused(save(u"Save_XsTh"_s, {{u"P1"_s, 12, 2}}, returning(24)), u"可退金额[16.00]"_s);
    EXPECT_EQ(booksSnapshot(), before);

    // From here to the end of the test this name means a balance and hides the account name used
    // elsewhere.
    const Currency cash = cashBalance();
    const QString second = saved(u"Save_XsTh"_s, {{u"P1"_s, 12, 2}}, returning(16));
    // 100 − 40 + 24 + 16: the card is back where it started.
    EXPECT_EQ(cardBalance(), yuan(100));
    EXPECT_EQ(cashBalance(), cash - yuan(8)); // the rest of the 24 is paid out in cash
    // Points go by the value of the goods and not by how they were paid: each return of 24 takes
    // 24, also the one refunded partly in cash.
    EXPECT_EQ(points(), 60 - 24 - 24);
    // Four of the five pieces are back, so the fifth can still be returned, but the card's 40 are
    // used up and not even 1 more may go onto it.
    expectRefused(save(u"Save_XsTh"_s, {{u"P1"_s, 12, 1}}, returning(1, 12)), u"可退金额[0.00]"_s);

    // The sale belongs to the member: another card cannot return against it.
    HeaderFields other = returning(0, 12);
    // No card refund is asked for here, so only the different member can be the reason.
    other.party = u"H2"_s;
    expectRefused(save(u"Save_XsTh"_s, {{u"P1"_s, 12, 1}}, other), u"与原单据"_s);
    EXPECT_FALSE(second.isEmpty());
}

// Two sales of 70 race for a card holding 100. The stock of 10 P1 is enough for both sales of 5,
// so the balance alone decides that just one may pass, whichever comes first.
TEST_F(MemberCardBills, twoCountersSellingOnOneCardNeverOverdrawIt)
{
    const QStringList counters{u"tamrix-counter1000000000000000000000000000"_s,
                               u"tamrix-counter2000000000000000000000000000"_s};
    // Both sessions are opened before the threads start, so only the sales themselves run side by
    // side.
    for (const QString &client : counters) {
        logIn(client);
    }
    // Sized in advance so that each thread writes to its own element; growing the vector from the
    // threads would need a lock.
    std::vector<Reply> replies(counters.size());
    std::vector<std::thread> threads;
    for (int i = 0; i < counters.size(); ++i) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs.
        threads.emplace_back([&, i] {
            replies[i] = save(u"Save_PfXs"_s, {{u"P1"_s, 14, 5}}, memberHeader(70, 0, 70), counters[i]);
        });
    }
    // The replies may be read only after both joins, and a thread object destroyed without being
    // joined would end the program.
    for (std::thread &t : threads) {
        t.join();
    }
    int accepted = 0;
    for (const Reply &r : replies) {
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        if (r.code() == 0) {
            ++accepted;
        } else {
            // The loser must be refused for the balance and not for some other effect of running
            // at the same time.
            EXPECT_TRUE(r.text(0).contains(u"超过卡内余额"_s)) << r.text(0).toStdString();
        }
    }
    EXPECT_EQ(accepted, 1);
    // One sale of 70 went through: 100 − 70 = 30. Neither sale passing, or both, would show here.
    EXPECT_EQ(cardBalance(), yuan(30));
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s), 5);
}

// Reversing a bill runs the card the other way: a sale gives its 40 back, while a refund has to be
// taken off again, which works only as long as the card still holds it.
TEST_F(MemberCardBills, aReversedMemberSaleGivesTheCardAndThePointsBack)
{
    const QString sale = saved(u"Save_PfXs"_s, {{u"P1"_s, 12, 5}}, memberHeader(60, 20, 40));
    expectOk(reverse(u"Update_Fjz_Ckd"_s, sale));
    EXPECT_EQ(cardBalance(), yuan(100));
    EXPECT_EQ(points(), 0);
    EXPECT_EQ(money(u"SELECT Member_YS FROM Member WHERE M_ID = ?"_s, {card}), Currency());
    EXPECT_EQ(scalar(u"SELECT Consumption_ZT FROM Member_Account WHERE DJ_ID = ?"_s, {sale}).toInt(), 0);

    // A refund the card has spent since cannot be taken back off it.
    const QString refund = saved(u"Save_XsTh"_s, {{u"P1"_s, 12, 1}}, memberHeader(12, 12, 0, 12));
    // The refund raised the card to 112, and this sale spends all of it. Taking the 12 back then
    // finds a balance of 0, hence the 12.00 missing in the message.
    saved(u"Save_PfXs"_s, {{u"P2"_s, 112, 1}}, memberHeader(112, 0, 112));
    const QString before = booksSnapshot();
    expectRefused(reverse(u"Update_Delete_Ckd"_s, refund), u"会员卡内余额不足12.00元"_s);
    EXPECT_EQ(booksSnapshot(), before);
}

// A bill whose card amount and card record disagree, or a record that lost its bill, breaks (20)
// while the card's balance still agrees with its records.
TEST_F(MemberCardBills, theBooksCheckNamesABillAndItsCardRecordThatDisagree)
{
    const QString sale = saved(u"Save_PfXs"_s, {{u"P1"_s, 12, 5}}, memberHeader(60, 0, 60));
    // The books are left broken on purpose, and this tells the fixture, which otherwise checks
    // them after the test.
    m_booksBroken = true;
    execDirect(u"UPDATE PJ_CK SET FK_czk = 50 WHERE id = ?"_s, {sale});
    // The whole list is compared, so the test also shows that no other rule reports the change:
    // only the header was touched, and the card still agrees with its records.
    EXPECT_EQ(booksViolations(),
              QStringList{u"(20) member bill %1 of card H1 has 50 on the card, its card record 60"_s.arg(sale)});
    // The header is put right first, so the next finding comes from the moved record alone.
    execDirect(u"UPDATE PJ_CK SET FK_czk = 60 WHERE id = ?"_s, {sale});
    execDirect(u"UPDATE Member_Account SET DJ_ID = 'CK209912310001' WHERE DJ_ID = ?"_s, {sale});
    // Moving the record breaks both directions at once: the bill finds 0 on record, and the record
    // finds no bill. The extra parentheses keep the macro from splitting its argument at the comma
    // inside the braces.
    EXPECT_EQ(booksViolations(),
              (QStringList{u"(20) member bill %1 of card H1 has 60 on the card, its card record 0"_s.arg(sale),
                           u"(20) card record of CK209912310001 has no member bill"_s}));
}

} // namespace
