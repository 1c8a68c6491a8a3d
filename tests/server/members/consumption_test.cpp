// Consumption at the car-care counter through the server's endpoint: the settled bill with its
// stock, card, packages, points, payment record and commissions; every refusal leaving everything
// as it was; the points scheme; parked lines; the void that puts it all back; two counters on one
// card; and the books check over all of it.
#include "members/consumption_packets.h"

#include <QRandomGenerator>
#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace editor_methods;
using namespace consumption_packets;

namespace {

// A whole save as the counter sends it. The tests fill it with braces, so the order of the members
// is part of its use. Nothing here adds up the lines: whoever builds a bill must give a header
// whose due matches them, with package uses counting as nothing.
struct Bill
{
    QList<Service> services;
    QList<Product> products;
    QList<Use> uses;
    QJsonObject header;
    QList<Share> shares;
};

// Starts each test with two members who each bought one package of five washes and two filters,
// 500 on the first card, 5 filters and 10 oil in stock and two staff members. The expected numbers
// in the tests below are traced from these.
class Consumption : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The two types are known in full: 20 yuan a point below 1000 of consumption and 10 from
        // there on. The points test relies on the first rate and the upgrade test on the bound of
        // 1000.
        execDirect(u"DELETE FROM Member_Type"_s);
        execDirect(u"INSERT INTO Member_Type (M_T_Name, M_T_Jf, sx, xx) VALUES ('普通会员', 20, 0, 999.99)"_s);
        execDirect(u"INSERT INTO Member_Type (M_T_Name, M_T_Jf, sx, xx) VALUES ('金卡会员', 10, 1000, 99999)"_s);
        for (const QString &m : {card, otherCard}) {
            execDirect(u"INSERT INTO Member (M_ID, M_Name, M_Type) VALUES (?, '赵敏', '普通会员')"_s, {m});
        }
        execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name, R_Expense) VALUES (?, '精致洗车', 40)"_s, {wash});
        execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name, R_Expense) VALUES (?, '全车打蜡', 120)"_s, {wax});
        execDirect(u"INSERT INTO PartBasic (P_ID, P_Name, P_RetailPrice, P_Unit) VALUES (?, '机油滤清器', 20, '个')"_s,
                   {filter});
        execDirect(u"INSERT INTO PartBasic (P_ID, P_Name, P_RetailPrice, P_Unit) VALUES (?, '机油', 25, '个')"_s,
                   {oil});
        // The commission lines name staff by name, and the server refuses a share for a name that
        // is not on file, so these must match the names in fullBill().
        for (const QString &staff : {u"王建国"_s, u"刘晓燕"_s}) {
            execDirect(u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Chain_Name) VALUES (?, ?, '总店')"_s,
                       {staff == u"王建国"_s ? u"0001"_s : u"0002"_s, staff});
        }
        // Stock, card money and packages go in through the server's own methods instead of SQL, so
        // they leave the records a counter would leave. The order counts: parts before their
        // stock, members before top-ups and sales.
        stockUp(filter, 5, 8);
        stockUp(oil, 10, 12);
        topUp(card, 500);
        buyPackage(card);
        buyPackage(otherCard);
    }

    // The parameters are quantity, then cost, but the row has the cost first, as the columns
    // demand. The cost matters later: it is what the bill books as the cost of its goods.
    void stockUp(const QString &part, double quantity, double cost)
    {
        const QList<Cell> fields = {{u"W_Name"_s, u""_s}, {u"P_id"_s, u""_s},     {u"Part_CB"_s, 0.5},
                                    {u"Part_Sl"_s, 0.5},  {u"u_name"_s, u""_s},   {u"P_unit"_s, u""_s},
                                    {u"P_tm"_s, u""_s},   {u"Chain_ID"_s, u""_s}, {u"Useful_Life"_s, u""_s}};
        accepted(u"Spxx_Qcjz"_s, {packet(fields, {QJsonArray{u"总仓库"_s, part, cost, quantity, u"admin"_s, u"个"_s,
                                                             u""_s, u"01"_s, u""_s}})});
    }
    void topUp(const QString &who, double amount)
    {
        accepted(u"hyxx_hycz"_s, {u""_s, storedValue(who, amount), noStaff()});
    }
    // A package of five washes and two filters, valid for a year, paid in cash.
    void buyPackage(const QString &who)
    {
        // Both members buy the same package, so its definition is stored by the first purchase and
        // found by the next one.
        if (count(u"SELECT COUNT(*) FROM Package"_s) == 0) {
            accepted(u"Update_Package"_s, {packageDefinition(), packageLines()});
        }
        accepted(u"Update_Member_Package_Money"_s, {packageSale(who), noStaff(), packageLines()});
    }
    // The member's balance of washes (0) or filters (1).
    qint64 balanceOf(const QString &who, int kind)
    {
        // count() serves here to read an integer, the id. The answer is definite while the member
        // has one package; the random run, which buys more, picks its balance by OFFSET instead.
        return count(u"SELECT id FROM Member_Package WHERE Member_ID = ? AND Package_LX = ?"_s, {who, kind});
    }
    // Sends the bill and judges nothing, for tests that expect a refusal. The packets go in the
    // order the server's method takes them, which is not quite the order of Bill: the header comes
    // before the shares, after the three line lists.
    Reply save(const Bill &b, const QString &client = defaultClient)
    {
        return run(u"Update_Save_Consumption"_s,
                   {u""_s, services(b.services), products(b.products), packages(b.uses), b.header, shares(b.shares)},
                   client);
    }
    // For bills that must pass; returns the number the server gave them. EXPECT is used because
    // the ASSERT macros need a function returning void, so after a failure the test goes on with
    // whatever the reply holds.
    QString saved(const Bill &b)
    {
        const Reply r = save(b);
        EXPECT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
        return r.text(1);
    }
    // Claims 999 points for each void. A server that took the caller's figure would leave the
    // member's points wrong, which the comparison of balances() would show.
    Reply voidBill(const QString &number, const QString &who = card, const QString &client = defaultClient)
    {
        return run(u"Delete_Consumption"_s, {who, number, u"admin"_s, u"01"_s, 999}, client);
    }
    double money(const QString &sql, const QVariantList &binds = {}) { return scalar(sql, binds).toDouble(); }
    // The columns of the row `from` picks, joined by "/"; numbers (marked "#") written alike on
    // both backends.
    QString cells(const QString &columns, const QString &from, const QVariantList &binds = {})
    {
        // Runs one query per column, so `from` should pick a single row. The column list is split
        // at spaces: an expression such as "#SUM(tcje)" works as long as it holds none. A null
        // number reads as 0.
        QStringList out;
        for (const QString &column : columns.split(u' ')) {
            const bool number = column.startsWith(u'#');
            const QVariant v = scalar(u"SELECT %1 %2"_s.arg(number ? column.mid(1) : column, from), binds);
            out << (number ? QString::number(v.toDouble()) : v.toString());
        }
        return out.join(u'/');
    }
    double cardBalance(const QString &who = card)
    {
        return money(u"SELECT M_Money FROM Member WHERE M_ID = ?"_s, {who});
    }
    double stock(const QString &part) { return money(u"SELECT Part_SL FROM Stock WHERE P_ID = ?"_s, {part}); }
    // What a save moves, and what a refusal or a void must leave as it was.
    QString balances()
    {
        // The order of the queries is part of the contract:
        // parkingReplacesTheMembersLinesAndNothingElse drops entry 14, counted from 0, which is
        // the number of parked lines. A query put in before it shifts that index.
        QStringList parts;
        for (const QString &sql :
             {u"SELECT M_Money FROM Member WHERE M_ID = '80001'"_s,
              u"SELECT M_Integral FROM Member WHERE M_ID = '80001'"_s,
              u"SELECT M_Consume FROM Member WHERE M_ID = '80001'"_s,
              u"SELECT Member_YS - Member_SS - Member_YH FROM Member WHERE M_ID = '80001'"_s,
              u"SELECT Member_YS FROM Member WHERE M_ID = '80001'"_s,
              u"SELECT M_Type FROM Member WHERE M_ID = '80001'"_s,
              u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s, u"SELECT SUM(Part_SL) FROM Stock"_s,
              u"SELECT SUM(Package_SYCS) FROM Member_Package"_s, u"SELECT SUM(Package_Used) FROM Member_Package"_s,
              u"SELECT COUNT(*) FROM StockChange"_s, u"SELECT COUNT(*) FROM Member_Account_FKJL"_s,
              u"SELECT COUNT(*) FROM ygtcjl"_s, u"SELECT COUNT(*) FROM Member_Temp"_s,
              u"SELECT COUNT(*) FROM TempSave_Consumption"_s,
              u"SELECT COUNT(*) FROM Member_Account WHERE Consumption_ZT <> 0"_s}) {
            const QVariant v = scalar(sql);
            parts << (v.typeId() == QMetaType::QString ? v.toString() : QString::number(v.toDouble()));
        }
        return parts.join(u'|');
    }
    // Everything, with the rows a save adds.
    QString state()
    {
        // Adds tables that a void does not bring back to their former size, as its bill stays on
        // file with Consumption_ZT 0. Tests of a void therefore compare balances(), while a
        // refusal, which may not even leave a number or a log row behind, is held against this.
        QString s = balances();
        for (const QString &table : {u"Member_Account"_s, u"Member_Consumption"_s, u"BillCounter"_s, u"UseLog"_s}) {
            s += u"|"_s + QString::number(count(u"SELECT COUNT(*) FROM %1"_s.arg(table)));
        }
        return s;
    }
    // A clerk with the car-care rights `rights` (17 positions), logged in on its own client.
    QString clerk(const QString &rights)
    {
        // The id and the name are fixed, so one test can have one such clerk. The rights string is
        // read by position, with "1" for a right that is held.
        execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_mr) VALUES ('02', 'clerk', 1, ?)"_s, {rights});
        execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
        const QString client = u"tamrix-clerk0000000000000000000000000000"_s;
        logIn(client, u"clerk"_s, u"pw"_s);
        return client;
    }
    // Services 120 (wax, staff share 10) and 2 oil at 25 (5 %), two washes and one filter from the
    // package (3 on the washes): due 170, 100 off the card and 70 in cash.
    Bill fullBill()
    {
        // The due is 120 + 2 × 25 = 170; the washes and the filter were paid with the package.
        // Shares come to 10 + 5 % of 50 + 3 = 15.5. `uses` must be filled before `shares`, since
        // the last share takes its balance id from there.
        Bill b;
        b.services = {{11, wax, 1, 120}};
        b.products = {{12, oil, 2, 25}};
        b.uses = {{balanceOf(card, 0), 2}, {balanceOf(card, 1), 1, true}};
        b.header = header(170, {{u"ssxj"_s, 70}, {u"CZK"_s, 100}});
        b.shares = {{11, 1, u"王建国"_s, 2, 0, 10},
                    {12, 2, u"刘晓燕"_s, 3, 5, 0},
                    {b.uses[0].balance, 3, u"王建国"_s, 2, 0, 3}};
        return b;
    }
};

TEST_F(Consumption, aSaveBooksLinesStockCardPackagesPointsPaymentAndCommissions)
{
    execDirect(u"UPDATE Member_JF SET jf_zt = 0, jf_je = 10, jf_jf = 1, jf_Double_zt = 0"_s);
    // Leaves a parked line behind, so that the empty TempSave_Consumption at the end shows that
    // the save removed it and not that there was none.
    accepted(u"Update_TempSave_Consumption"_s,
             {card, u"admin"_s, services({{1, wash, 1, 40}}), products({}), packages({})});
    const double cashBefore = money(u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s);
    const QString number = saved(fullBill());
    EXPECT_TRUE(number.startsWith(u"XF"_s)) << number.toStdString();

    EXPECT_DOUBLE_EQ(cardBalance(), 400);
    EXPECT_DOUBLE_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s), cashBefore + 70);
    // Goods leave the stock both ways: 10 - 2 oil sold by the line, and 5 - 1 filter used from the
    // package.
    EXPECT_DOUBLE_EQ(stock(oil), 8);
    EXPECT_DOUBLE_EQ(stock(filter), 4);
    EXPECT_EQ(cells(u"Package_SYCS Package_Used"_s, u"FROM Member_Package WHERE id = ?"_s, {balanceOf(card, 0)}),
              u"3/2"_s);
    // Points on the money lines only (170 at 10 yuan a point), never the client's.
    EXPECT_EQ(cells(u"#Consumption_Integral #YS #SS #czk #xj #xscb CpNO"_s, u"FROM Member_Account WHERE DJ_ID = ?"_s,
                    {number}),
              u"17/170/170/100/70/32/粤B12345"_s);
    // Member_YS already held the 160 of the package bought in SetUp(), so the bill brings it to
    // 330, while M_Consume counts the 170 of this bill alone.
    EXPECT_EQ(cells(u"#M_Integral #M_Consume #Member_YS"_s, u"FROM Member WHERE M_ID = '80001'"_s), u"17/170/330"_s);
    EXPECT_EQ(text(u"SELECT End_Rq FROM Member WHERE M_ID = '80001'"_s).left(10),
              QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    // Lines of the four kinds; the uses keep what is left, the products their cost.
    EXPECT_EQ(
        cells(u"#zt T_ID #sl #cb #SYCS"_s, u"FROM Member_Consumption WHERE Consumption_id = ? AND zt = 2"_s, {number}),
        u"2/00002/2/12/0"_s);
    // Kind 3 is a use of a service and kind 4 a use of a part. SYCS is what the balance still had
    // after this bill: 5 - 2 = 3 washes and 2 - 1 = 1 filter.
    EXPECT_EQ(cells(u"#SYCS"_s, u"FROM Member_Consumption WHERE Consumption_id = ? AND zt = 3"_s, {number}), u"3"_s);
    EXPECT_EQ(cells(u"#SYCS W_Name"_s, u"FROM Member_Consumption WHERE Consumption_id = ? AND zt = 4"_s, {number}),
              u"1/总仓库"_s);
    // One movement for the oil and one for the filter; a wash moves no stock.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM StockChange WHERE id = ? AND zt = 46"_s, {number}), 2);
    // The payment record moves the account by the part outside the card.
    EXPECT_EQ(
        cells(u"#Fk_zt #SS #czk #Account_Je Settlement"_s, u"FROM Member_Account_FKJL WHERE DJ_ID = ?"_s, {number}),
        u"2/170/100/70/现金"_s);
    // A fixed share, 5 % of the oil line (50) and a share of the washes at their package price.
    EXPECT_EQ(cells(u"#SUM(tcje)"_s, u"FROM ygtcjl WHERE djid = ?"_s, {number}), u"15.5"_s);
    // `tclx` 3 is the percent share. Its amount was sent as 0 and its code empty, so 2.5, the
    // part's code and the base of 50 are the server's own.
    EXPECT_EQ(cells(u"#tcje t_id #xfje"_s, u"FROM ygtcjl WHERE djid = ? AND tclx = 3"_s, {number}), u"2.5/00002/50"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TempSave_Consumption"_s), 0);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(Consumption, aVoidPutsEverythingBackFromTheStoredRowsAndOnlyOnce)
{
    execDirect(u"UPDATE Member_JF SET jf_zt = 0, jf_je = 10, jf_jf = 1"_s);
    const QString before = balances();
    const QString number = saved(fullBill());
    // Without this check a save that moved nothing would let the comparison after the void pass as
    // well.
    ASSERT_NE(balances(), before);
    // The argument's 999 points are not what is taken back.
    const Reply r = voidBill(number);
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    EXPECT_EQ(balances(), before);
    // The voided bill stays on file with its state set to 0; this is what the second void below
    // recognises it by.
    EXPECT_EQ(count(u"SELECT Consumption_ZT FROM Member_Account WHERE DJ_ID = ?"_s, {number}), 0);
    EXPECT_EQ(booksViolations(), QStringList());

    // Taken after the void, so it also shows that a repeated void does not pay the 100 onto the
    // card again or return the goods twice.
    const QString after = state();
    refused(u"Delete_Consumption"_s, {card, number, u"admin"_s, u"01"_s, 0}, u"消费单[%1]已经作废！"_s.arg(number));
    refused(u"Delete_Consumption"_s, {card, u"XF202612159999"_s, u"admin"_s, u"01"_s, 0},
            u"消费单[XF202612159999]不存在！"_s);
    EXPECT_EQ(state(), after);
}

TEST_F(Consumption, aVoidIsRefusedForAnotherCardOrSpentPointsAndChangesNothing)
{
    execDirect(u"UPDATE Member_JF SET jf_zt = 0, jf_je = 10, jf_jf = 1"_s);
    const QString number = saved(fullBill());
    const QString before = state();
    refused(u"Delete_Consumption"_s, {otherCard, number, u"admin"_s, u"01"_s, 0},
            u"消费单[%1]不是会员“80002”的单据"_s.arg(number));
    // Stands for points spent since the bill: 17 - 12 leaves 5, too few to take the bill's 17
    // back. The record of -12 is added so that the member's figure and its history still agree.
    execDirect(u"UPDATE Member SET M_Integral = 5 WHERE M_ID = '80001'"_s);
    execDirect(u"INSERT INTO M_Integral (M_ID, Date_Time, Integral) VALUES ('80001', '2026-12-15 10:00:00', -12)"_s);
    const QString spent = state();
    refused(u"Delete_Consumption"_s, {card, number, u"admin"_s, u"01"_s, 0}, u"本单的17积分已经使用，不能作废！"_s);
    EXPECT_EQ(state(), spent);
    EXPECT_NE(spent, before);
}

TEST_F(Consumption, everyRefusalChangesNothing)
{
    const qint64 washes = balanceOf(card, 0);
    const qint64 filters = balanceOf(card, 1);
    const qint64 othersWashes = balanceOf(otherCard, 0);
    struct Case
    {
        const char *why;
        Bill bill;
        QString message;
    };
    // A short name for header() to keep the table readable: `due` is paid in cash unless `more`
    // says otherwise, also where a case then moves the money onto the card.
    const auto cash = [](double due, const QList<Cell> &more = {}) { return header(due, more); };
    // Each bill is acceptable but for what its label names. Limits are passed by a little where
    // possible: 11 oil of 10 in stock, 6 washes of 5, 600 off a card holding 500. Where two things
    // are wrong, as with the unknown product and warehouse, the message pins down which check
    // comes first.
    const Case cases[] = {
        {"no line and no use", {{}, {}, {{washes, 1, false, false}}, cash(0), {}}, u"本单没有消费项目，不能保存！"_s},
        {"the card short of its part",
         {{{1, wax, 5, 120}}, {}, {}, cash(600, {{u"ssxj"_s, 0}, {u"CZK"_s, 600}}), {}},
         u"卡内金额不足，请选择其它付款方式！"_s},
        {"stock short", {{}, {{1, oil, 11, 25}}, {}, cash(275), {}}, {}},
        {"another member's balance",
         {{}, {}, {{othersWashes, 1}}, cash(0), {}},
         u"该会员没有编号为%1的套餐项目"_s.arg(othersWashes)},
        {"more uses than left", {{}, {}, {{washes, 6}}, cash(0), {}}, u"套餐项目“00004”剩余5次，不能消费6次"_s},
        {"the parts not adding up to the amount paid",
         {{{1, wax, 1, 120}}, {}, {}, cash(120, {{u"ssxj"_s, 100}}), {}},
         u"各种付款方式合计100.00元与实收金额120.00元不一致"_s},
        {"a due other than the lines",
         {{{1, wax, 1, 120}}, {}, {}, cash(100), {}},
         u"应收金额100.00元与消费明细合计120.00元不一致"_s},
        {"a line total other than price times quantity",
         {{{1, wax, 2, 120, 200}}, {}, {}, cash(200), {}},
         u"“00005”的金额200.00元不等于单价乘以数量"_s},
        {"one line id twice", {{{7, wax, 1, 120}}, {{7, oil, 1, 25}}, {}, cash(145), {}}, u"消费明细的行号7重复"_s},
        {"a commission on no line",
         {{{1, wax, 1, 120}}, {}, {}, cash(120), {{2, 1, u"王建国"_s, 2, 0, 5}}},
         u"员工“王建国”的提成没有对应的消费明细"_s},
        {"a commission for unknown staff",
         {{{1, wax, 1, 120}}, {}, {}, cash(120), {{1, 1, u"张三"_s, 2, 0, 5}}},
         u"员工“张三”不存在"_s},
        {"an unknown warehouse", {{}, {{1, oil, 1, 25, u"三号库"_s}}, {}, cash(25), {}}, u"仓库[三号库]不存在！"_s},
        {"an unknown warehouse after a known one",
         {{}, {{1, oil, 1, 25}, {2, oil, 1, 25, u"三号库"_s}}, {}, cash(50), {}},
         u"仓库[三号库]不存在！"_s},
        {"a product without its warehouse",
         {{}, {{1, oil, 1, 25, QString()}}, {}, cash(25), {}},
         u"产品“%1”没有选择仓库！"_s.arg(oil)},
        {"an unknown product before an unknown warehouse",
         {{}, {{1, u"99999"_s, 1, 25, u"三号库"_s}}, {}, cash(25), {}},
         u"产品“99999”不存在"_s},
        {"an unknown item", {{{1, u"99999"_s, 1, 10}}, {}, {}, cash(10), {}}, u"服务项目“99999”不存在"_s},
        {"an unknown card",
         {{{1, wax, 1, 120}}, {}, {}, cash(120, {{u"Member_ID"_s, u"99999"_s}}), {}},
         u"会员“99999”不存在"_s},
        {"an unknown account",
         {{{1, wax, 1, 120}}, {}, {}, cash(120, {{u"fkfs"_s, u"保险柜"_s}}), {}},
         u"付款方式[保险柜]不存在！"_s},
        {"a walk-in paying by card",
         {{{1, wax, 1, 120}}, {}, {}, cash(120, {{u"Member_ID"_s, u"无"_s}, {u"ssxj"_s, 0}, {u"CZK"_s, 120}}), {}},
         u"散客不能使用储值卡付款！"_s},
        {"a walk-in using a package",
         {{}, {}, {{washes, 1}}, cash(0, {{u"Member_ID"_s, u"无"_s}}), {}},
         u"散客不能使用套餐！"_s},
        {"a walk-in owing",
         {{{1, wax, 1, 120}}, {}, {}, cash(120, {{u"Member_ID"_s, u"无"_s}, {u"ss"_s, 20}, {u"ssxj"_s, 20}}), {}},
         u"散客消费不能挂账或欠款！"_s},
        {"another operator",
         {{{1, wax, 1, 120}}, {}, {}, cash(120, {{u"U_Name"_s, u"clerk"_s}}), {}},
         u"操作员与当前登录的操作员不符"_s},
    };
    // Taken once: each refusal is held against the same state, so something left behind by one
    // case also fails the cases after it.
    const QString before = state();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const Reply r = save(c.bill);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_NE(r.code(), 0);
        // The stock case gives no message, so for it just the refusal and the unchanged state are
        // checked.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(r.text(0), c.message);
        }
        EXPECT_EQ(state(), before);
    }

    // A disabled card, and a balance past its term (bought 400 days ago for 365).
    execDirect(u"UPDATE Member SET M_State = 1 WHERE M_ID = '80001'"_s);
    const QString disabled = state();
    EXPECT_EQ(save({{{1, wax, 1, 120}}, {}, {}, cash(120), {}}).text(0), u"会员卡“80001”已停用，不能消费！"_s);
    EXPECT_EQ(state(), disabled);
    // The card is enabled again first, or the next bill would be refused for the card and not for
    // the expired package.
    execDirect(u"UPDATE Member SET M_State = 0 WHERE M_ID = '80001'"_s);
    execDirect(u"UPDATE Member_Package SET Member_Package_Jrrq = ? WHERE id = ?"_s,
               {QDate::currentDate().addDays(-400).toString(u"yyyy-MM-dd 09:00:00"_s), filters});
    const QString expired = state();
    EXPECT_EQ(save({{}, {}, {{filters, 1, true}}, cash(0), {}}).text(0), u"套餐项目“00001”已经过期，不能消费！"_s);
    EXPECT_EQ(state(), expired);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(Consumption, aBalanceIsUsableThroughItsLastDayAndNotAfter)
{
    // Until this rule was shared the server still took a balance whose term had ended yesterday,
    // while the counter refused it.
    const qint64 id = balanceOf(card, 0);
    // With a term of 365 days, a package bought 366 days ago had its last day yesterday, and one
    // bought 365 days ago has it today. The two dates sit on either side of the limit, so an error
    // of a single day shows.
    execDirect(u"UPDATE Member_Package SET Member_Package_Jrrq = ? WHERE id = ?"_s,
               {QDate::currentDate().addDays(-366).toString(u"yyyy-MM-dd 09:00:00"_s), id});
    const QString ended = state();
    EXPECT_TRUE(save({{}, {}, {{id, 1}}, header(0), {}}).text(0).endsWith(u"已经过期，不能消费！"_s));
    EXPECT_EQ(state(), ended);
    execDirect(u"UPDATE Member_Package SET Member_Package_Jrrq = ? WHERE id = ?"_s,
               {QDate::currentDate().addDays(-365).toString(u"yyyy-MM-dd 09:00:00"_s), id});
    saved({{}, {}, {{id, 1}}, header(0), {}});
    // 5 - 1 = 4: the accepted bill took its wash and the refused one before it took none.
    EXPECT_EQ(count(u"SELECT Package_SYCS FROM Member_Package WHERE id = ?"_s, {id}), 4);
}

TEST_F(Consumption, theCarCareRightsGateWalkInsDebtAndDiscountAndTheVoid)
{
    struct Case
    {
        const char *why;
        QList<Cell> header;
        int position; // the right the clerk lacks
    };
    const Case cases[] = {
        {"a walk-in", {{u"Member_ID"_s, u"无"_s}}, 1},
        {"a debt", {{u"ss"_s, 20}, {u"ssxj"_s, 20}}, 4},
        {"a discount", {{u"ss"_s, 100}, {u"ssxj"_s, 100}, {u"yh"_s, 20}}, 5},
    };
    // Positions count from 1 and the string from 0, hence the - 1. After the loop and the line
    // below, rights 1, 4, 5 and 6 are missing, the last being the one for voids: the string is
    // 011000 followed by eleven ones.
    QString rights(17, u'1');
    for (const Case &c : cases) {
        rights[c.position - 1] = u'0';
    }
    rights[5] = u'0';
    const QString client = clerk(rights);
    const QString before = state();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const Reply r =
            save({{{1, wax, 1, 120}}, {}, {}, header(120, with(c.header, {{u"U_Name"_s, u"clerk"_s}})), {}}, client);
        EXPECT_NE(r.code(), 0);
        EXPECT_EQ(r.text(0), u"您没有权限操作该功能！"_s);
    }
    // Saved by the default operator, who has the rights, so that there is a bill for the clerk to
    // try to void.
    const QString number = saved({{{1, wax, 1, 120}}, {}, {}, header(120), {}});
    // From here on `saved` names this snapshot and hides the method, which is why the bills
    // further down go through save().
    const QString saved = state();
    EXPECT_EQ(voidBill(number, card, client).text(0), u"您没有权限操作该功能！"_s);
    // Parking replaces the member's parked lines, which only the void right removes.
    const int parkedLines = count(u"SELECT COUNT(*) FROM TempSave_Consumption"_s);
    // call() takes the full argument list, including the two leading values that run(), accepted()
    // and refused() are not given.
    const Reply parked =
        call(u"Update_TempSave_Consumption"_s,
             {u"demo"_s, u""_s, card, u"clerk"_s, services({{1, wax, 1, 120}}), products({}), packages({})}, client);
    EXPECT_EQ(parked.text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TempSave_Consumption"_s), parkedLines);
    EXPECT_EQ(state(), saved);
    EXPECT_NE(saved, before);
    // With the rights the same bills go through.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const Reply r = save({{{1, wax, 1, 120}}, {}, {}, header(120, c.header), {}});
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
    }
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(Consumption, theSchemeDecidesThePointsOfABill)
{
    execDirect(
        u"INSERT INTO Part_Class (ID, Father_Num, Child_Num, NoteName, jf) VALUES (900, '00000001', '00000900', '机油类', 5)"_s);
    // Gives each line a rate of its own for scheme 2: 5 yuan a point for oil through its category
    // and 30 for the wax through the item.
    execDirect(u"UPDATE PartBasic SET P_Specifications = '00000900' WHERE P_ID = ?"_s, {oil});
    execDirect(u"UPDATE RepairBasic SET R_Jf = 30 WHERE R_ID = ?"_s, {wax});
    const QDate today = QDate::currentDate();
    QString weekdays(7, u'0');
    // Qt counts Monday as 1 and Sunday as 7, so the remainder puts Sunday first. On a Wednesday
    // `weekdays` is 0001000 and `otherDays` its opposite, so the test holds on whichever day it
    // runs.
    weekdays[today.dayOfWeek() % 7] = u'1';
    QString otherDays(7, u'1');
    otherDays[today.dayOfWeek() % 7] = u'0';
    const QString date = today.toString(u"yyyy-MM-dd"_s);
    const QString later = today.addDays(3).toString(u"yyyy-MM-dd"_s);
    struct Case
    {
        const char *why;
        QString scheme;
        bool perPiece;
        qint64 points;
    };
    // The bill: wax 120 and two oil at 25 (50), 170 in all; a wash from the package earns nothing.
    const Case cases[] = {
        {"every 10 yuan a point", u"jf_zt = 0, jf_je = 10, jf_jf = 1"_s, false, 17},
        {"every 100 yuan 3 points, rounded down", u"jf_zt = 0, jf_je = 100, jf_jf = 3"_s, false, 5},
        {"no amount set earns nothing", u"jf_zt = 0, jf_je = 0, jf_jf = 1"_s, false, 0},
        {"the member type's 20 yuan a point", u"jf_zt = 1"_s, false, 8},
        {"the category's and the item's rates", u"jf_zt = 2"_s, false, 14},
        {"per unit before the category", u"jf_zt = 2"_s, true, 10},
        {"per unit before the amount", u"jf_zt = 0, jf_je = 10, jf_jf = 1"_s, true, 18},
        {"doubled on the scheme's dates",
         u"jf_zt = 0, jf_je = 10, jf_jf = 1, jf_Double_zt = 1, jf_Double_sl = 2, rq1 = '%1', rq2 = '%2'"_s.arg(date,
                                                                                                               later),
         false, 34},
        {"not doubled after them",
         u"jf_zt = 0, jf_je = 10, jf_jf = 1, jf_Double_zt = 1, jf_Double_sl = 2, rq1 = '%1', rq2 = '%1'"_s.arg(later),
         false, 17},
        {"tripled on today's weekday",
         u"jf_zt = 0, jf_je = 10, jf_jf = 1, jf_Double_zt = 2, jf_Double_sl = 3, rq3 = '%1'"_s.arg(weekdays), false,
         51},
        {"not on the other weekdays",
         u"jf_zt = 0, jf_je = 10, jf_jf = 1, jf_Double_zt = 2, jf_Double_sl = 3, rq3 = '%1'"_s.arg(otherDays), false,
         17},
        {"fractions of the lines summed before rounding down", u"jf_zt = 0, jf_je = 20, jf_jf = 1"_s, false, 8},
    };
    // The twelve bills below take 24 oil from a stock of 10. A bill beyond the stock is refused in
    // everyRefusalChangesNothing, where this setting is not made.
    execDirect(u"UPDATE Sys_Setup SET Fkc = 1"_s);
    bool first = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Member_JF keeps its values from case to case and a scheme sets just the columns it
        // names, so the multipliers are switched off before each one.
        execDirect(u"UPDATE Member_JF SET jf_Double_zt = 0, jf_Double_sr = 0"_s);
        execDirect(u"UPDATE Member_JF SET "_s + c.scheme);
        execDirect(u"UPDATE PartBasic SET P_jf_zt = ?, P_jf = 3 WHERE P_ID = ?"_s, {c.perPiece ? 1 : 0, oil});
        // The bills pile up on one member, so the gain is measured from what was held before each
        // of them.
        const qint64 held = count(u"SELECT M_Integral FROM Member WHERE M_ID = '80001'"_s);
        const QString number = saved({{{1, wax, 1, 120}},
                                      {{2, oil, 2, 25}},
                                      first ? QList<Use>{{balanceOf(card, 0), 1}} : QList<Use>{},
                                      header(170, {{u"Consumption_Integral"_s, 999}}),
                                      {}});
        first = false;
        EXPECT_EQ(count(u"SELECT Consumption_Integral FROM Member_Account WHERE DJ_ID = ?"_s, {number}), c.points);
        EXPECT_EQ(count(u"SELECT M_Integral FROM Member WHERE M_ID = '80001'"_s), held + c.points);
    }
    // The member's solar birthday multiplies too; a walk-in earns nothing.
    execDirect(u"UPDATE Member_JF SET jf_zt = 0, jf_je = 10, jf_jf = 1, jf_Double_zt = 0, jf_Double_sr = 1, "
               "jf_Double_sl = 2"_s);
    execDirect(u"UPDATE Member SET BirState = 0, M_Birthday = ? WHERE M_ID = '80001'"_s, {today.toString(u"MM-dd"_s)});
    const QString birthday = saved({{{1, wax, 1, 120}}, {}, {}, header(120), {}});
    // 120 / 10 = 12, doubled for the birthday.
    EXPECT_EQ(count(u"SELECT Consumption_Integral FROM Member_Account WHERE DJ_ID = ?"_s, {birthday}), 24);
    const QString walkIn = saved({{{1, wax, 1, 120}}, {}, {}, header(120, {{u"Member_ID"_s, u"无"_s}}), {}});
    EXPECT_EQ(count(u"SELECT Consumption_Integral FROM Member_Account WHERE DJ_ID = ?"_s, {walkIn}), 0);
    EXPECT_EQ(booksViolations(), QStringList());
}

// A product's code is compared case-blind, as every code is: a line typed in another case than the
// catalogue's takes the part's stock and earns the part's own points per unit.
TEST_F(Consumption, aProductTypedInAnotherCaseIsTheCataloguesPart)
{
    execDirect(u"INSERT INTO PartBasic (P_ID, P_Name, P_RetailPrice, P_Unit, P_jf_zt, P_jf) "
               "VALUES ('JY-A', '全合成机油', 25, '个', 1, 3)"_s);
    stockUp(u"JY-A"_s, 10, 12);
    // With no amount set, money earns nothing under this scheme, so the 6 points below can come
    // only from 2 units at 3 points each. They would be missing if the part were not recognised.
    execDirect(u"UPDATE Member_JF SET jf_zt = 0, jf_je = 0, jf_jf = 1, jf_Double_zt = 0, jf_Double_sr = 0"_s);
    const qint64 held = count(u"SELECT M_Integral FROM Member WHERE M_ID = '80001'"_s);
    const QString number = saved({{}, {{1, u"jy-a"_s, 2, 25}}, {}, header(50), {}});
    EXPECT_EQ(count(u"SELECT Part_SL FROM Stock WHERE P_ID = 'JY-A' AND W_Name = '总仓库'"_s), 8);
    EXPECT_EQ(count(u"SELECT Consumption_Integral FROM Member_Account WHERE DJ_ID = ?"_s, {number}), 6);
    EXPECT_EQ(count(u"SELECT M_Integral FROM Member WHERE M_ID = '80001'"_s), held + 6);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(Consumption, aBillOfUsesOnlyAtZeroIsAcceptedAndMovesNoMoney)
{
    const double cashBefore = money(u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s);
    const QString number =
        saved({{}, {}, {{balanceOf(card, 0), 2}, {balanceOf(card, 1), 1, true, false}}, header(0), {}});
    // With nothing to pay, a payment record would be an empty entry in the account, so none is
    // written.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Member_Account_FKJL WHERE DJ_ID = ?"_s, {number}), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Member_Consumption WHERE Consumption_id = ?"_s, {number}), 1);
    EXPECT_DOUBLE_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s), cashBefore);
    EXPECT_DOUBLE_EQ(cardBalance(), 500);
    EXPECT_DOUBLE_EQ(stock(filter), 5);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(Consumption, aDebtStaysAsArrearsAndTheTypeUpgradesWithTheConsumption)
{
    execDirect(u"UPDATE Member SET zdsj = 1 WHERE M_ID = '80001'"_s);
    // The card pays 400 of its 500 and the remaining 680 of 1080 are owed. The bill's 1080 falls
    // into the band of the second member type, which begins at 1000.
    saved({{{1, wax, 9, 120}}, {}, {}, header(1080, {{u"ss"_s, 400}, {u"ssxj"_s, 0}, {u"CZK"_s, 400}}), {}});
    // Both totals include the 160 due and paid for the package in SetUp(): 160 + 1080 = 1240 and
    // 160 + 400 = 560.
    EXPECT_EQ(cells(u"#Member_YS #Member_SS M_Type"_s, u"FROM Member WHERE M_ID = '80001'"_s), u"1240/560/金卡会员"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Member_Account WHERE YS - SS - YH = 680"_s), 1);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(Consumption, aKeptWalkInBecomesAProspectAndPaysIntoTheAccount)
{
    const double cashBefore = money(u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s);
    // Giving a name is what makes the walk-in a prospect. The code "ll" is not sent: the server
    // forms it from the initials of the name.
    saved({{{1, wash, 1, 40}},
           {},
           {},
           header(40, {{u"Member_ID"_s, u"无"_s},
                       {u"Temp_M_Name"_s, u"李雷"_s},
                       {u"Temp_M_Tel"_s, u"13800000000"_s},
                       {u"Temp_M_Bz"_s, u"想办卡"_s}}),
           {}});
    EXPECT_EQ(cells(u"Member_Name Member_Name_Code Member_Tel bz"_s, u"FROM Member_Temp"_s),
              u"李雷/ll/13800000000/想办卡"_s);
    EXPECT_DOUBLE_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s), cashBefore + 40);
    EXPECT_EQ(booksViolations(), QStringList());
    // Its void pays the money back out of the account; the prospect stays.
    const QString number = text(u"SELECT DJ_ID FROM Member_Account WHERE Member_ID = '无'"_s);
    ASSERT_EQ(voidBill(number, u"无"_s).code(), 0);
    EXPECT_DOUBLE_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s), cashBefore);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Member_Temp"_s), 1);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(Consumption, parkingReplacesTheMembersLinesAndNothingElse)
{
    const qint64 washes = balanceOf(card, 0);
    accepted(u"Update_TempSave_Consumption"_s,
             {card, u"admin"_s, services({{1, wash, 1, 40}, {2, wax, 1, 120}}), products({}), packages({})});
    const QString before = balances();
    // Replaces the two lines parked above with three of different kinds. The unticked filter is
    // not parked, which leaves a service, a product and the washes.
    accepted(u"Update_TempSave_Consumption"_s,
             {card, u"admin"_s, services({{3, wax, 1, 120}}), products({{4, oil, 2, 25}}),
              packages({{washes, 2}, {balanceOf(card, 1), 0, true, false}})});
    EXPECT_EQ(cells(u"#zt T_ID #sl #Package_ID"_s, u"FROM TempSave_Consumption WHERE zt = 3"_s),
              u"3/00004/2/"_s + QString::number(washes));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TempSave_Consumption WHERE Member_ID = '80001'"_s), 3);
    EXPECT_EQ(text(u"SELECT W_Name FROM TempSave_Consumption WHERE zt = 2"_s), u"总仓库"_s);
    // Nothing but the parked lines moved.
    QStringList b = before.split(u'|');
    QStringList a = balances().split(u'|');
    // Entry 14 of balances() counts the parked lines, here 2 before and 3 after; it is taken out
    // of both lists so that the rest can be compared for equality.
    b.removeAt(14);
    a.removeAt(14);
    EXPECT_EQ(a, b);
    refused(u"Update_TempSave_Consumption"_s, {u"99999"_s, u"admin"_s, services({}), products({}), packages({})},
            u"会员“99999”不存在"_s);
    // Lines are parked under the member's card, so a walk-in, who has none, cannot have any.
    refused(u"Update_TempSave_Consumption"_s, {u"无"_s, u"admin"_s, services({}), products({}), packages({})},
            u"只有会员才能临时保存消费单！"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TempSave_Consumption"_s), 3);
}

TEST_F(Consumption, twoCountersChargingOneCardAtOnceNeverOverdrawIt)
{
    constexpr int counters = 4;
    QStringList clients;
    for (int c = 0; c < counters; ++c) {
        // Each counter logs in on a client of its own, and before the threads start, so that they
        // compete over the card and not over the login.
        clients << u"tamrix-counter%1000000000000000000000000000"_s.arg(c);
        logIn(clients.last());
    }
    // 500 on the card; each counter charges 150 three times: at most three bills can pass.
    std::atomic<int> passed = 0;
    std::atomic<int> failed = 0;
    std::vector<std::thread> threads;
    for (int c = 0; c < counters; ++c) {
        // `c` is copied because the loop goes on changing it while the threads run. The shared
        // counters are atomic, and the checks wait until the threads have been joined.
        threads.emplace_back([&, c] {
            for (int i = 0; i < 3; ++i) {
                // 120 for the wax and 30 for the oil make the 150 that the card pays. The product
                // is there so that a refused charge could also be caught taking stock.
                const Reply r =
                    call(u"Update_Save_Consumption"_s,
                         {u"demo"_s, u""_s, u""_s, services({{1, wax, 1, 120}}), products({{2, oil, 1, 30}}),
                          packages({}), header(150, {{u"ssxj"_s, 0}, {u"CZK"_s, 150}}), shares({})},
                         clients[c]);
                if (r.status == 200 && r.code() == 0) {
                    // A reply that is neither a success nor the "too little on the card" refusal
                    // is not counted at all, so the sums below would come out short: 12 attempts
                    // must split into 3 and 9.
                    ++passed;
                } else if (r.status == 200 && r.text(0) == u"卡内金额不足，请选择其它付款方式！"_s) {
                    ++failed;
                }
            }
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }
    EXPECT_EQ(passed, 3);
    EXPECT_EQ(failed, counters * 3 - 3);
    // 500 - 3 × 150 = 50, and 10 - 3 = 7 oil: the nine refused bills moved neither money nor
    // goods.
    EXPECT_DOUBLE_EQ(cardBalance(), 50);
    EXPECT_DOUBLE_EQ(stock(oil), 7);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(Consumption, theBooksCheckCatchesUsesThatNoBillExplains)
{
    saved({{}, {}, {{balanceOf(card, 0), 2}}, header(0), {}});
    ASSERT_EQ(booksViolations(), QStringList());
    // A use booked on the balance without a line, and a line whose bill is hidden.
    struct Case
    {
        const char *why;
        QString breaking;
        QString restoring;
    };
    // The first case moves one wash from left to used, so the balance still adds up to five and
    // only a comparison with the bills' lines can find it. The second leaves the line but voids
    // its bill by hand.
    const Case cases[] = {
        {"a use without its line",
         u"UPDATE Member_Package SET Package_Used = Package_Used + 1, Package_SYCS = Package_SYCS - 1 WHERE id = %1"_s
             .arg(balanceOf(card, 0)),
         u"UPDATE Member_Package SET Package_Used = Package_Used - 1, Package_SYCS = Package_SYCS + 1 WHERE id = %1"_s
             .arg(balanceOf(card, 0))},
        {"a line of a voided bill", u"UPDATE Member_Account SET Consumption_ZT = 0 WHERE Consumption_ZT = 2"_s,
         u"UPDATE Member_Account SET Consumption_ZT = 2 WHERE DJ_ID LIKE 'XF%'"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        execDirect(c.breaking);
        const QStringList found = booksViolations();
        EXPECT_TRUE(found.join(u'\n').contains(u"package uses of member 80001"_s)) << found.join(u'\n').toStdString();
        execDirect(c.restoring);
        // Makes sure that the damage has been undone, or the next case could report a difference
        // left over from this one.
        EXPECT_EQ(booksViolations(), QStringList());
    }
}

TEST_F(Consumption, endToEndAMemberSettlesServicesAProductAndAPackageUseThenTheVoidRestoresTheBooks)
{
    execDirect(u"UPDATE Member_JF SET jf_zt = 0, jf_je = 10, jf_jf = 1"_s);
    const QString before = balances();
    // Found by card: the counter's lookup reads the member's balance and packages.
    EXPECT_DOUBLE_EQ(cardBalance(), 500);
    const QString first = saved(fullBill());
    // The second bill charges the card alone: 500 - 100 - 80 = 320. It is voided first, so the
    // bills come off in the reverse of their order.
    const QString second = saved({{{21, wash, 2, 40}}, {}, {}, header(80, {{u"ssxj"_s, 0}, {u"CZK"_s, 80}}), {}});
    EXPECT_DOUBLE_EQ(cardBalance(), 320);
    EXPECT_EQ(booksViolations(), QStringList());
    ASSERT_EQ(voidBill(second).code(), 0);
    ASSERT_EQ(voidBill(first).code(), 0);
    EXPECT_EQ(balances(), before);
    // The voids remove the movements of the sales instead of adding opposite ones, so none of kind
    // 46 is left.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM StockChange WHERE zt = 46"_s), 0);
    EXPECT_EQ(booksViolations(), QStringList());
}

// What the package refund and the repayment send, for the runs that mix them with consumption.
QJsonObject packageRefundHeader(double amount, double onCard)
{
    return row({{u"Member_ID"_s, card},
                {u"ys"_s, amount},
                {u"ss"_s, amount},
                {u"yh"_s, 0},
                {u"bz"_s, u"套餐退费;"_s},
                {u"U_Name"_s, u"admin"_s},
                {u"Chain_ID"_s, u"01"_s},
                {u"Chain_Name"_s, u"总店"_s},
                {u"Package_id"_s, u""_s},
                {u"Package_Name"_s, u""_s},
                {u"Package_Sj"_s, amount},
                {u"ssxj"_s, amount - onCard},
                {u"CZK"_s, onCard},
                {u"DJQ"_s, 0},
                {u"XYK"_s, 0},
                {u"NR"_s, u"退回次数：1"_s},
                {u"srzt"_s, 0},
                {u"csrq"_s, u""_s},
                {u"Fkfs"_s, u"现金"_s},
                {u"wx"_s, 0},
                {u"zfb"_s, 0}});
}

// Only the tick, the number of uses to give back and the balance id carry information; the other
// cells stay empty or 0, and the amount of money is in packageRefundHeader(). The cells go by
// position: the number is the sixth and the id the thirteenth.
QJsonObject refundedBalance(qint64 balance, int count)
{
    const QList<Cell> fields = {{u"xzzt"_s, false},     {u"S_ID"_s, u""_s},     {u"S_Name"_s, u""_s},
                                {u"S_Price"_s, 0.5},    {u"Package_SYCS"_s, 1}, {u"Package_TFCS"_s, 1},
                                {u"Package_DJ"_s, 0.5}, {u"ZJE"_s, 0.5},        {u"BZ"_s, u""_s},
                                {u"Package_LX"_s, 1},   {u"Package_ZQ"_s, 1},   {u"Lx"_s, u""_s},
                                {u"ID"_s, 1},           {u"Package_CS"_s, 1}};
    return packet(fields, {QJsonArray{true, u""_s, u""_s, 0, 0, count, 0, 0, u""_s, 0, 0, u""_s, balance, 0}});
}

// Marks the member's bill that is being paid off by its Member_Account id. The amounts in the row
// stay 0, as the sum repaid travels in repaymentHeader().
QJsonObject repaidRow(qint64 rowId)
{
    const QList<Cell> fields = {{u"hkzt"_s, false}, {u"Date_Time"_s, u""_s}, {u"BZ"_s, u""_s}, {u"YS"_s, 0.5},
                                {u"SS"_s, 0.5},     {u"YH"_s, 0.5},          {u"QK"_s, 0.5},   {u"ID"_s, 1},
                                {u"dj_id"_s, u""_s}};
    return packet(fields, {QJsonArray{true, u""_s, u""_s, 0, 0, 0, 0, rowId, u""_s}});
}

// The repayment is in cash and without a discount, so due, paid and cash part are one figure.
QJsonObject repaymentHeader(double amount)
{
    return row({{u"Member_ID"_s, card},
                {u"U_Name"_s, u"admin"_s},
                {u"Chain_ID"_s, u"01"_s},
                {u"Chain_Name"_s, u"总店"_s},
                {u"ys"_s, amount},
                {u"ss"_s, amount},
                {u"yh"_s, 0},
                {u"xj"_s, amount},
                {u"czk"_s, 0},
                {u"djq"_s, 0},
                {u"xyk"_s, 0},
                {u"wx"_s, 0},
                {u"zfb"_s, 0}});
}

// Counters using washes of one balance while others give washes of it back onto the card and top
// the card up: no wash is used or given back twice, and the card gets every top-up and refund.
TEST_F(Consumption, usesRefundsAndTopUpsOfOneMemberAtOnceLoseNothing)
{
    constexpr int counters = 4;
    constexpr int rounds = 4;
    QStringList clients;
    for (int c = 0; c < counters; ++c) {
        clients << u"tamrix-mixed%1000000000000000000000000000"_s.arg(c);
        logIn(clients.last());
    }
    const qint64 washes = balanceOf(card, 0);
    const double cardBefore = cardBalance();
    std::atomic<int> used = 0;
    std::atomic<int> refunded = 0;
    std::atomic<int> toppedUp = 0;
    std::atomic<int> unexpected = 0;
    std::vector<std::thread> threads;
    for (int c = 0; c < counters; ++c) {
        threads.emplace_back([&, c] {
            for (int i = 0; i < rounds; ++i) {
                Reply r;
                // Counter 0 tops up, counter 1 gives washes back and the other two use them: 4
                // refunds and 8 uses ask for twelve washes where there are five.
                switch (c) {
                case 0:
                    r = call(u"hyxx_hycz"_s, {u"demo"_s, u""_s, u""_s, storedValue(card, 10), noStaff()}, clients[c]);
                    toppedUp += r.status == 200 && r.code() == 0;
                    break;
                case 1:
                    r = call(u"Update_Member_Package_Money_TF"_s,
                             {u"demo"_s, u""_s, packageRefundHeader(30, 30), refundedBalance(washes, 1), noStaff()},
                             clients[c]);
                    refunded += r.status == 200 && r.code() == 0;
                    break;
                default:
                    r = call(u"Update_Save_Consumption"_s,
                             {u"demo"_s, u""_s, u""_s, services({}), products({}), packages({{washes, 1}}), header(0),
                              shares({})},
                             clients[c]);
                    used += r.status == 200 && r.code() == 0;
                }
                // A refusal says the washes ran out; anything else is a fault.
                const bool outOfWashes = r.status == 200 && r.code() != 0 &&
                                         (r.text(0).contains(u"剩余"_s) || r.text(0).contains(u"大于"_s));
                // Counted and checked after the join instead of asserted here. A top-up has no
                // reason to run out of washes, so for it too a refusal has to show up in the
                // totals.
                unexpected += r.status != 200 || (r.code() != 0 && !outOfWashes);
            }
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }
    EXPECT_EQ(unexpected, 0);
    EXPECT_EQ(toppedUp, rounds);
    // Who gets the five washes depends on timing, but their sum does not. More than five would
    // mean that a wash was handed out twice, fewer that one was lost.
    EXPECT_EQ(used + refunded, 5) << "five washes were bought and more were asked for";
    // The split between used and given back differs from run to run, so the expected row is built
    // from what the threads counted: nothing left, and each success recorded in its own column.
    EXPECT_EQ(cells(u"#Package_SYCS #Package_Used #Package_TFCS"_s, u"FROM Member_Package WHERE id = ?"_s, {washes}),
              u"0/%1/%2"_s.arg(used.load()).arg(refunded.load()));
    EXPECT_DOUBLE_EQ(cardBalance(), cardBefore + 10 * rounds + 30 * refunded);
    EXPECT_EQ(booksViolations(), QStringList());
}

// A long random mix of top-ups, stored-value refunds, package purchases partly on the card and
// partly owed, package uses, package refunds and repayments: whatever is accepted or refused, the
// books check agrees afterwards.
TEST_F(Consumption, aRandomRunOfMemberMoneyAndPackageOperationsKeepsTheBooks)
{
    // The fixed seed gives the same sequence on each run, so a failing step can be reproduced by
    // its number. One more or one fewer draw changes the steps after it.
    QRandomGenerator random(20261216);
    // Hides the fixture's accepted() inside this test, where a refusal is as good an outcome as a
    // success; the steps therefore go through run() and save().
    int accepted = 0;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        const int amount = 1 + int(random.bounded(50));
        Reply r;
        switch (random.bounded(6)) {
        case 0:
            r = run(u"hyxx_hycz"_s, {u""_s, storedValue(card, amount), noStaff()});
            break;
        case 1:
            // Pays back 4 to 200, which may be more than the card still holds; a refusal is fine
            // here.
            r = run(u"hyxx_hycz"_s, {u""_s, storedValue(card, -amount * 4), noStaff()});
            break;
        case 2: {
            // 160 due: 40 off the card, `amount` owed, the rest in cash.
            const QJsonObject sale =
                packageSale(card, {{u"ss"_s, 160 - amount}, {u"ssxj"_s, 120 - amount}, {u"CZK"_s, 40}});
            r = run(u"Update_Member_Package_Money"_s, {sale, noStaff(), packageLines()});
            break;
        }
        case 3:
        // Two of the six draws lead here, as this branch covers both uses and refunds of a package
        // balance.
        case 4: {
            const bool product = random.bounded(2) == 1;
            // bounded() needs a limit above zero; the package bought in SetUp() provides one
            // balance of each kind, and later purchases add more.
            const int n = count(u"SELECT COUNT(*) FROM Member_Package WHERE Member_ID = ? AND Package_LX = ?"_s,
                                {card, product ? 1 : 0});
            const qint64 balance =
                count(u"SELECT id FROM Member_Package WHERE Member_ID = ? AND Package_LX = ? ORDER BY id LIMIT 1 "
                      "OFFSET ?"_s,
                      {card, product ? 1 : 0, int(random.bounded(n))});
            if (random.bounded(2) == 0) {
                r = save({{}, {}, {{balance, 1, product}}, header(0), {}});
            } else {
                const double price = product ? 20 : 30;
                r = run(u"Update_Member_Package_Money_TF"_s, {packageRefundHeader(price, random.bounded(2) ? price : 0),
                                                              refundedBalance(balance, 1), noStaff()});
            }
            break;
        }
        default: {
            const qint64 open =
                count(u"SELECT id FROM Member_Account WHERE Member_ID = ? AND YS - SS - YH > 0 ORDER BY id LIMIT 1"_s,
                      {card});
            // With no open bill no call is made, and `r` keeps the status 0 that the check after
            // the switch lets through.
            if (open != 0) {
                const double owed = money(u"SELECT YS - SS - YH FROM Member_Account WHERE id = ?"_s, {open});
                // Pays no more than the bill still owes, so the step tests repayment in part or in
                // full and not overpayment.
                r = run(u"Update_Member_HK"_s, {repaymentHeader(std::min<double>(owed, amount)), repaidRow(open)});
            }
        }
        }
        ASSERT_TRUE(r.status == 200 || r.status == 0) << r.error().toStdString(); // 0: nothing was owed
        accepted += r.status == 200 && r.code() == 0;
    }
    // Guards against a run in which nearly all steps are refused: the books would agree without
    // having been put to the test.
    EXPECT_GT(accepted, 20);
    EXPECT_EQ(booksViolations(), QStringList());
}

} // namespace
