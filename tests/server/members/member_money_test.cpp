// Stored value, packages and arrears through the server's endpoint: the top-up and its refund, the
// package definitions, the sale and refund of packages and the repayment, each with its numbers,
// records and account, each refusal leaving everything as it was, and the books check over them.
#include "master_data/editor_methods_fixture.h"

#include <QRandomGenerator>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace editor_methods;

namespace {

const QString card = u"80001"_s;
// A second member, so that the refund and repayment tests can send one member's row ids under the
// other member's card.
const QString otherCard = u"80002"_s;

// Arguments for a top-up, or for a refund when the amounts are negative. The whole received amount
// also goes into the cash part xj, so the split adds up by default. A test that changes `received`
// is consistent by itself, while one that wants a wrong split overrides the parts: topUp(100, 0)
// with xj 60 and wx 30 adds up to 90.
QJsonObject topUp(double received, double bonus, const QList<Cell> &changes = {})
{
    return row(with({{u"m_id"_s, card},
                     {u"ssje"_s, received},
                     {u"yhje"_s, bonus},
                     {u"u_name"_s, u"admin"_s},
                     {u"bz"_s, u"储值"_s},
                     {u"fkfs"_s, u"现金"_s},
                     {u"Chain_ID"_s, u"01"_s},
                     {u"Print"_s, false},
                     {u"Chain_Name"_s, u"总店"_s},
                     {u"xj"_s, received},
                     {u"czk"_s, 0},
                     {u"djq"_s, 0},
                     {u"xyk"_s, 0},
                     {u"wx"_s, 0},
                     {u"zfb"_s, 0}},
                    changes));
}

// Column order of the commission table. The rows are plain arrays matched by position, so a column
// added or moved here needs the same change in commissions().
const QList<Cell> commissionFields = {{u"zt"_s, false},   {u"ygmc"_s, u""_s}, {u"mcjm"_s, u""_s},
                                      {u"ygid"_s, u""_s}, {u"tcbl"_s, 0.5},   {u"tcje"_s, 0.5}};

// One row per staff member of the head office, `amount` for the first and 0 for the others.
QJsonObject commissions(double amount = 0)
{
    // The amount lands in the last position, tcje. The names and ids are those of the two staff
    // rows that SetUp inserts.
    return packet(commissionFields, {QJsonArray{false, u"王建国"_s, u"wjg"_s, u"0001"_s, 0, amount},
                                     QJsonArray{false, u"刘晓燕"_s, u"lxy"_s, u"0002"_s, 0, 0}});
}

// Column order of the package lines, eleven columns that lines() must fill in the same order.
const QList<Cell> lineFields = {
    {u"S_ID"_s, u""_s},     {u"S_Name"_s, u""_s}, {u"S_Price"_s, 0.5},       {u"Package_CS"_s, 1},
    {u"Package_DJ"_s, 0.5}, {u"ZJE"_s, 0.5},      {u"BZ"_s, u""_s},          {u"Package_LX"_s, 1},
    {u"Package_ZQ"_s, 1},   {u"Lx"_s, u""_s},     {u"Services_lb"_s, u""_s},
};

// One line of a package. Kind 0 is a service looked up by its code among the services, kind 1 a
// part; the tests send 2 as a kind that has to be refused. The price is per count, not for the
// whole line.
struct Line
{
    QString item;
    int kind;
    int count;
    double price;
};

QJsonObject lines(const QList<Line> &ls)
{
    QList<QJsonArray> rows;
    for (const Line &l : ls) {
        // The name column stays blank, yet the stored contents read “精致洗车×5”, so a test that
        // checks names is checking what the server found for the code. The price fills both
        // S_Price and Package_DJ, and the line total is count times price, such as 5 * 30 = 150.
        rows << QJsonArray{l.item,  u""_s,
                           l.price, l.count,
                           l.price, l.count * l.price,
                           u""_s,   l.kind,
                           0,       l.kind == 0 ? u"服务"_s : u"产品"_s,
                           u""_s};
    }
    return packet(lineFields, rows);
}

// Five washes at 30 and two filters at 20, worth 5 * 30 + 2 * 20 = 190. That is the Package_Value
// in packageHeader(), and the package sells for 160. The refund tests count on these unit prices.
const QList<Line> carCare = {{u"00004"_s, 0, 5, 30}, {u"00001"_s, 1, 2, 20}};

// Header of a package definition: zt 0 creates the package and 1 changes an existing one. Value
// 190 and price 160 stay as they are whatever lines go with the header, and Package_QX is the
// number of days a sold package is valid.
QJsonObject packageHeader(const QString &code, int zt, const QList<Cell> &changes = {})
{
    return row(with({{u"Package_ID"_s, code},
                     {u"Package_Name"_s, u"洗车保养套餐"_s},
                     {u"Package_Value"_s, 190},
                     {u"Package_Price"_s, 160},
                     {u"Package_zt"_s, false},
                     {u"Package_bz"_s, u""_s},
                     {u"Package_QX"_s, 365},
                     {u"U_Name"_s, u"admin"_s},
                     {u"zt"_s, zt}},
                    changes));
}

// The header of a package sale or refund: due = price, paid in cash unless changed.
QJsonObject saleHeader(double price, const QList<Cell> &changes = {})
{
    // The price goes into four fields: due (ys), paid (ss), cash part (ssxj) and package price
    // (Package_Sj). A test that changes one of them usually has to change others to stay
    // consistent: 130 paid needs parts that add up to 130, and a due that differs from Package_Sj
    // is refused. Refunds use the same header with positive amounts; the server records them as
    // negative.
    return row(with({{u"Member_ID"_s, card},
                     {u"ys"_s, price},
                     {u"ss"_s, price},
                     {u"yh"_s, 0},
                     {u"bz"_s, u"备注"_s},
                     {u"U_Name"_s, u"admin"_s},
                     {u"Chain_ID"_s, u"01"_s},
                     {u"Chain_Name"_s, u"总店"_s},
                     {u"Package_id"_s, u"00001"_s},
                     {u"Package_Name"_s, u"洗车保养套餐"_s},
                     {u"Package_Sj"_s, price},
                     {u"ssxj"_s, price},
                     {u"CZK"_s, 0},
                     {u"DJQ"_s, 0},
                     {u"XYK"_s, 0},
                     {u"NR"_s, u"套餐类型：洗车保养套餐"_s},
                     {u"srzt"_s, 0},
                     {u"csrq"_s, u""_s},
                     {u"Fkfs"_s, u"现金"_s},
                     {u"wx"_s, 0},
                     {u"zfb"_s, 0}},
                    changes));
}

// Column order of the balances offered for a refund, fourteen columns filled by position in
// balances(). The count to give back belongs in Package_TFCS and the row's key in ID.
const QList<Cell> balanceFields = {
    {u"xzzt"_s, false},     {u"S_ID"_s, u""_s},     {u"S_Name"_s, u""_s}, {u"S_Price"_s, 0.5},  {u"Package_SYCS"_s, 1},
    {u"Package_TFCS"_s, 1}, {u"Package_DJ"_s, 0.5}, {u"ZJE"_s, 0.5},      {u"BZ"_s, u""_s},     {u"Package_LX"_s, 1},
    {u"Package_ZQ"_s, 1},   {u"Lx"_s, u""_s},       {u"ID"_s, 1},         {u"Package_CS"_s, 1},
};

// One balance row in a refund request: its Member_Package id, whether it is ticked, and how many
// counts to give back.
struct Pick
{
    int id;
    bool ticked;
    int count;
};

QJsonObject balances(const QList<Pick> &picks)
{
    QList<QJsonArray> rows;
    for (const Pick &p : picks) {
        // The tick, the count and the id are what varies. The service code is 00004 even when the
        // id belongs to the filter, and prices and remaining counts are sent as 0. A refund that
        // is still valued at 30 per wash therefore shows that the server works from its stored
        // row, not from what the client sends.
        rows << QJsonArray{p.ticked, u"00004"_s, u""_s, 0, 0, p.count, 0, 0, u""_s, 0, 0, u"服务"_s, p.id, 0};
    }
    return packet(balanceFields, rows);
}

// Arguments for a repayment, with the whole paid amount in cash unless changed. The discount
// settles debt as well but is not part of the split: 45 paid with 4 discount settles 49, and the
// parts must add up to 45.
QJsonObject repaymentHeader(double due, double paid, double discount, const QList<Cell> &changes = {})
{
    return row(with({{u"Member_ID"_s, card},
                     {u"U_Name"_s, u"admin"_s},
                     {u"Chain_ID"_s, u"01"_s},
                     {u"Chain_Name"_s, u"总店"_s},
                     {u"ys"_s, due},
                     {u"ss"_s, paid},
                     {u"yh"_s, discount},
                     {u"xj"_s, paid},
                     {u"czk"_s, 0},
                     {u"djq"_s, 0},
                     {u"xyk"_s, 0},
                     {u"wx"_s, 0},
                     {u"zfb"_s, 0}},
                    changes));
}

// Column order of the arrears rows, filled by position in arrears().
const QList<Cell> arrearsFields = {{u"hkzt"_s, false}, {u"Date_Time"_s, u""_s}, {u"BZ"_s, u""_s}, {u"YS"_s, 0.5},
                                   {u"SS"_s, 0.5},     {u"YH"_s, 0.5},          {u"QK"_s, 0.5},   {u"ID"_s, 1},
                                   {u"dj_id"_s, u""_s}};

QJsonObject arrears(const QList<std::pair<int, bool>> &rows)
{
    QList<QJsonArray> out;
    for (const auto &[id, ticked] : rows) {
        // The amounts go out as 0, so the limits that the repayment test expects, such as a total
        // of 50.00 owing, can come from nothing but the stored rows.
        out << QJsonArray{ticked, u""_s, u""_s, 0, 0, 0, 0, id, u""_s};
    }
    return packet(arrearsFields, out);
}

// Fixture for the money tests: two members, two services, one part and two staff, plus readers for
// the figures a money operation moves. The readers query the tables directly, so they check what
// was stored and not what the reply claims.
class MemberMoney : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // A skip in the base SetUp ends that function but not this one. Without this return the
        // inserts below would still run after the base had given up.
        if (IsSkipped()) {
            return;
        }
        for (const QString &m : {card, otherCard}) {
            execDirect(u"INSERT INTO Member (M_ID, M_Name, M_Type) VALUES (?, '赵敏', '普通会员')"_s, {m});
        }
        // The list prices, 40 for the wash and 120 for the wax, differ from the 30 and 100 used in
        // package lines. A result that shows 30 or 100 has come from the package and not from the
        // service list.
        execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name, R_Expense) VALUES ('00004', '精致洗车', 40)"_s);
        execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name, R_Expense) VALUES ('00005', '全车打蜡', 120)"_s);
        execDirect(u"INSERT INTO PartBasic (P_ID, P_Name, P_RetailPrice) VALUES ('00001', '机油滤清器', 20)"_s);
        // Both staff belong to 总店, the branch that the headers name, and must match the rows in
        // commissions().
        execDirect(u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Chain_Name) "
                   "VALUES ('0001', '王建国', '总店')"_s);
        execDirect(u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Chain_Name) "
                   "VALUES ('0002', '刘晓燕', '总店')"_s);
    }
    double money(const QString &sql, const QVariantList &binds = {}) { return scalar(sql, binds).toDouble(); }
    double balance(const QString &who = card) { return money(u"SELECT M_Money FROM Member WHERE M_ID = ?"_s, {who}); }
    // Current balance of the cash account. Tests compare it with a value read beforehand and so
    // don't depend on what the account starts with.
    double cash() { return money(u"SELECT dqje FROM Settlement WHERE Settlement = '现金'"_s); }
    double arrearsOf(const QString &who = card)
    {
        // The debt according to the running totals on the member's own row. The same debt is also
        // spread over the Member_Account rows as YS - SS - YH, and the books check compares the
        // two.
        return money(u"SELECT Member_YS - Member_SS - Member_YH FROM Member WHERE M_ID = ?"_s, {who});
    }
    // Everything a refusal must leave as it was.
    QString state()
    {
        // A snapshot as text, so that one comparison covers everything and a failure prints both
        // versions. The row counts show whether a refused call left a record, a log entry or a new
        // counter row behind.
        QStringList parts;
        for (const QString &table : {u"M_Money"_s, u"Member_Account"_s, u"Member_Account_FKJL"_s, u"Member_Package"_s,
                                     u"Package"_s, u"Package_mx"_s, u"ygtcjl"_s, u"UseLog"_s, u"BillCounter"_s}) {
            parts << QString::number(count(u"SELECT COUNT(*) FROM %1"_s.arg(table)));
        }
        // Row counts miss an UPDATE, so the figures that are changed in place are added: the card,
        // the cash account, the debt, the remaining package counts and the amounts paid. The first
        // three are those of `card` and the cash account; the two sums run over all members.
        parts << QString::number(balance()) << QString::number(cash()) << QString::number(arrearsOf())
              << QString::number(money(u"SELECT COALESCE(SUM(Package_SYCS), 0) FROM Member_Package"_s))
              << QString::number(money(u"SELECT COALESCE(SUM(SS), 0) FROM Member_Account"_s));
        return parts.join(u'|');
    }
    QString topUpReturningNumber(double received, double bonus, const QList<Cell> &changes = {})
    {
        // Runs a top-up that is expected to succeed and hands back its bill number, the second
        // text of the reply.
        const Reply r = run(u"hyxx_hycz"_s, {u""_s, topUp(received, bonus, changes), commissions()});
        // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in
        // a function that returns one. After a failure the test goes on with whatever text the
        // reply holds.
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
        return r.text(1);
    }
    void definePackage(const QString &code = u"00001"_s, const QList<Line> &ls = carCare, int days = 365)
    {
        // Creates a package with kind 0, so each code can be defined once per test; a second call
        // with the same code is refused as a duplicate.
        accepted(u"Update_Package"_s, {packageHeader(code, 0, {{u"Package_QX"_s, days}}), lines(ls)});
    }
    // The columns of the row `from` picks, joined by "/": numbers (marked "#") written the same way
    // on both backends.
    QString cells(const QString &columns, const QString &from, const QVariantList &binds = {})
    {
        // Columns are separated by single spaces, so an expression must not contain one:
        // substr(DJ_ID,1,2) works, the same with blanks after the commas would be cut apart.
        QStringList out;
        for (const QString &column : columns.split(u' ')) {
            const bool number = column.startsWith(u'#');
            // Each column is read by its own query, so `from` has to pick the same row every time.
            // Where a table holds several rows it needs a WHERE or an ORDER BY with LIMIT 1, or
            // the columns may come from different rows.
            const QVariant v = scalar(u"SELECT %1 %2"_s.arg(number ? column.mid(1) : column, from), binds);
            // Going through double drops trailing zeros, so 500.00 and 500 both give "500". A NULL
            // in a number column gives "0".
            out << (number ? QString::number(v.toDouble()) : v.toString());
        }
        return out.join(u'/');
    }
    // The member's balance ids in purchase order.
    QList<int> balanceIds(const QString &who = card)
    {
        QList<int> ids;
        // Reads one id per query at a growing offset until no row comes back; a member without
        // balances gives an empty list. After one sale of carCare, index 0 is the wash and index 1
        // the filter.
        for (int i = 0;; ++i) {
            const QVariant id =
                scalar(u"SELECT id FROM Member_Package WHERE Member_ID = ? ORDER BY id LIMIT 1 OFFSET ?"_s, {who, i});
            if (!id.isValid()) {
                return ids;
            }
            ids << id.toInt();
        }
    }
};

// 500 received and 50 bonus: the card gains 550 but the cash account only 500, as the bonus is not
// money that came in.
TEST_F(MemberMoney, aTopUpPutsReceivedAndBonusOnTheCardAndTheReceivedIntoTheAccount)
{
    const double cashBefore = cash();
    const Reply r = run(u"hyxx_hycz"_s, {u""_s, topUp(500, 50), commissions(25)});
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    const QString number = r.text(1);
    EXPECT_TRUE(number.startsWith(u"CZ"_s)) << number.toStdString();
    EXPECT_DOUBLE_EQ(balance(), 550);
    EXPECT_DOUBLE_EQ(cash(), cashBefore + 500);
    // The top-up record, the payment record and the commission must all carry the number given in
    // the reply, which is what ties them together.
    EXPECT_EQ(cells(u"#M_M_Money #M_Yh_Money Settlement djid"_s, u"FROM M_Money"_s), u"500/50/现金/"_s + number);
    EXPECT_EQ(cells(u"#Fk_zt #SS #YH #xj DJ_ID Settlement"_s, u"FROM Member_Account_FKJL"_s),
              u"0/500/50/500/"_s + number + u"/"_s);
    // A top-up asks for exactly what it settles, so its account row leaves nothing open and
    // doesn't count as debt.
    EXPECT_DOUBLE_EQ(money(u"SELECT YS - SS - YH FROM Member_Account"_s), 0);
    // Only the commission other than 0 is kept, against the top-up's number.
    EXPECT_EQ(cells(u"ygmc #tcje djid m_id"_s, u"FROM ygtcjl"_s), u"王建国/25/"_s + number + u"/80001"_s);
    EXPECT_EQ(booksViolations(), QStringList());
}

// From 330 on the card, 100 and the bonus 20 are taken back, which leaves 210, while the cash
// account pays out just the 100. The record has Fk_zt 4 where a top-up has 0, and the commission
// is kept as the positive 5 that was sent.
TEST_F(MemberMoney, aRefundTakesTheNegatedAmountsOffTheCardAndOutOfTheAccount)
{
    topUpReturningNumber(300, 30);
    const double cashBefore = cash();
    accepted(u"hyxx_hycz"_s, {u""_s, topUp(-100, -20, {{u"bz"_s, u"退卡"_s}}), commissions(5)});
    EXPECT_DOUBLE_EQ(balance(), 210);
    EXPECT_DOUBLE_EQ(cash(), cashBefore - 100);
    EXPECT_EQ(cells(u"#Fk_zt #SS #YH"_s, u"FROM Member_Account_FKJL ORDER BY id DESC LIMIT 1"_s), u"4/-100/-20"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ygtcjl WHERE tcje = 5"_s), 1);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(MemberMoney, aTopUpRefusalChangesNothing)
{
    // With exactly 100 on the card, the refund of 90 plus the bonus 20 is 10 too much. The case
    // shows that the bonus counts towards the limit.
    topUpReturningNumber(100, 0);
    struct Case
    {
        const char *why;
        QJsonObject payment;
        QString message;
    };
    // Each payment is a valid top-up or refund with one thing wrong, so the message expected can
    // be put down to that one rule. Keep it so when adding a case, since a payment that breaks two
    // rules tests the order of the checks instead.
    const Case cases[] = {
        {"mixed signs", topUp(100, -10), u"交费的各项金额必须同为正数（交费）或同为负数（退费）"_s},
        {"a split of the other sign", topUp(-50, 0, {{u"xj"_s, 0}, {u"xyk"_s, 50}}), {}},
        {"nothing at all", topUp(0, 0), u"实收金额和赠送金额不能都为0"_s},
        {"a split short of the amount", topUp(100, 0, {{u"xj"_s, 60}, {u"wx"_s, 30}}),
         u"各种付款方式合计90.00元与实收金额100.00元不一致"_s},
        {"the card paying itself", topUp(100, 0, {{u"xj"_s, 0}, {u"czk"_s, 100}}), u"储值卡交费不能用储值卡付款"_s},
        {"a refund above the balance", topUp(-90, -20), u"卡内余额100.00元，不能退110.00元"_s},
        {"no account for money received", topUp(100, 0, {{u"fkfs"_s, u""_s}}), u"请先选择收款账户！"_s},
        {"an unknown account", topUp(100, 0, {{u"fkfs"_s, u"保险柜"_s}}), u"付款方式[保险柜]不存在！"_s},
        {"an unknown card", topUp(100, 0, {{u"m_id"_s, u"99999"_s}}), u"会员“99999”不存在"_s},
        {"another operator", topUp(100, 0, {{u"u_name"_s, u"clerk"_s}}), u"操作员与当前登录的操作员不符"_s},
    };
    // Taken after the first top-up, so its records are part of the state that each refusal must
    // preserve.
    const QString before = state();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        refused(u"hyxx_hycz"_s, {u""_s, c.payment, commissions()}, c.message);
        EXPECT_EQ(state(), before);
    }
    // The payment itself is valid here and the commission alone is wrong, so this covers a refusal
    // caused by the second table.
    refused(u"hyxx_hycz"_s, {u""_s, topUp(100, 0), commissions(-5)}, u"员工“王建国”的提成金额不能为负数"_s);
    EXPECT_EQ(state(), before);
}

TEST_F(MemberMoney, theMoneyMethodsNeedTheMembersOrTheCarCarePaymentRight)
{
    struct Case
    {
        const char *rights;
        const char *carCare;
        bool allowed;
    };
    // The first two cases differ in the seventh character of the members rights alone, and that
    // decides between refused and allowed. The third has no members right at all and gets through
    // on the car care rights, whose first seven characters are set.
    const Case cases[] = {{"111111011111", "000000000000", false},
                          {"111111111111", "000000000000", true},
                          {"000000000000", "111111100000", true}};
    int user = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rights);
        const QString name = u"clerk%1"_s.arg(user);
        // The id is padded to two digits, so the users become 02, 03 and 04. Each case gets a user
        // of its own, because rights belong to the user and a shared one would carry them into the
        // next case.
        execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Member, U_mr) VALUES (?, ?, 1, ?, ?)"_s,
                   {u"%1"_s.arg(user, 2, 10, QChar(u'0')), name, QString::fromLatin1(c.rights),
                    QString::fromLatin1(c.carCare)});
        execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES (?, ?)"_s, {name, passwordHash(u"pw"_s)});
        const QString client = u"tamrix-clerk%1000000000000000000000000000"_s.arg(user);
        logIn(client, name, u"pw"_s);
        ++user;
        // u_name has to be the user who is logged in; with the default admin the call would be
        // refused for the operator and the rights would not be what is tested.
        const Reply r = run(u"hyxx_hycz"_s, {u""_s, topUp(10, 0, {{u"u_name"_s, name}}), commissions()}, client);
        EXPECT_EQ(r.code() == 0, c.allowed) << r.text(0).toStdString();
        if (!c.allowed) {
            EXPECT_EQ(r.text(0), u"您没有权限操作该功能！"_s);
        }
    }
}

TEST_F(MemberMoney, concurrentTopUpsAndRefundsOfOneCardLoseNothing)
{
    // Enough that no refund can fail for the balance, whatever the order: all refunds together
    // take 2 * 5 * 7 = 70. Any failure is then a real one.
    topUpReturningNumber(1000, 0);
    constexpr int clients = 4;
    constexpr int perClient = 5;
    QStringList ids;
    for (int c = 0; c < clients; ++c) {
        // One session per client, logged in before the threads start, so that the threads compete
        // over the card and not over the login.
        ids << u"tamrix-money%1000000000000000000000000000"_s.arg(c);
        logIn(ids.last());
    }
    std::vector<std::thread> threads;
    std::atomic<int> failures = 0;
    for (int c = 0; c < clients; ++c) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs. The other variables are shared by reference, which holds because the threads are
        // joined before the function ends.
        threads.emplace_back([&, c] {
            for (int i = 0; i < perClient; ++i) {
                const double amount = c % 2 ? -7 : 10;
                const Reply r =
                    call(u"hyxx_hycz"_s, {u"demo"_s, u""_s, u""_s, topUp(amount, 0), commissions()}, ids[c]);
                // Failures are added up in an atomic and judged after the join, on the test's own
                // thread.
                failures += r.status != 200 || r.code() != 0;
            }
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }
    EXPECT_EQ(failures, 0);
    // Two clients add 10 and two take 7, five times each: 1000 + 2 * 5 * 3 = 1030. A balance read
    // and written back without regard to another client would lose an amount and miss this figure.
    EXPECT_DOUBLE_EQ(balance(), 1000 + (clients / 2) * perClient * (10 - 7));
    // The first top-up plus 4 * 5 calls make 21 different numbers, so no two calls may be given
    // the same one.
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT djid) FROM M_Money"_s), 1 + clients * perClient);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(MemberMoney, aPackageIsStoredWithItsLinesShortCodeAndContentsAndChangedWhole)
{
    definePackage();
    // The short code is made of the pinyin initials of the name, and the contents list each item's
    // name with its count, joined by semicolons.
    EXPECT_EQ(cells(u"Package_Name_Code Package_mx #Package_QX U_Name"_s, u"FROM Package"_s),
              u"xcbytc/精致洗车×5;机油滤清器×2/365/admin"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Package_mx WHERE Package_id = '00001'"_s), 2);
    accepted(u"Update_Package"_s,
             {packageHeader(u"00001"_s, 1, {{u"Package_Name"_s, u"打蜡套餐"_s}}), lines({{u"00005"_s, 0, 3, 100}})});
    EXPECT_EQ(cells(u"Package_Name Package_mx"_s, u"FROM Package"_s), u"打蜡套餐/全车打蜡×3"_s);
    // The change sends one line where two were stored. Reading the table without a WHERE works
    // because the old lines must be gone and a single row is left.
    EXPECT_EQ(cells(u"s_id #Package_cs #Package_dj"_s, u"FROM Package_mx"_s), u"00005/3/100"_s);

    const QString before = state();
    struct Case
    {
        const char *why;
        QJsonObject header;
        QJsonObject lines;
        QString message;
    };
    // In the case with two lines the first one is valid and the second is not, so a bad line
    // further down must keep the whole package from being stored. The blank code is a single
    // space, not an empty text.
    const Case cases[] = {
        {"a duplicate new code", packageHeader(u"00001"_s, 0), lines(carCare), u"套餐编号“00001”已经存在"_s},
        {"no lines", packageHeader(u"00002"_s, 0), lines({}), u"请选择套餐中包含的项目或产品！"_s},
        {"an unknown service", packageHeader(u"00002"_s, 0), lines({{u"99999"_s, 0, 1, 10}}),
         u"服务项目“99999”不存在"_s},
        {"a part named as a service", packageHeader(u"00002"_s, 0),
         lines({{u"00001"_s, 1, 1, 10}, {u"00009"_s, 0, 1, 1}}), u"服务项目“00009”不存在"_s},
        {"an unknown kind", packageHeader(u"00002"_s, 0), lines({{u"00001"_s, 2, 1, 10}}),
         u"套餐项目“00001”的类型不正确"_s},
        {"a blank code", packageHeader(u" "_s, 0), lines(carCare), u"套餐编号不能为空！"_s},
        {"a change of an unknown package", packageHeader(u"00009"_s, 1), lines(carCare), u"套餐“00009”不存在"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        refused(u"Update_Package"_s, {c.header, c.lines}, c.message);
        EXPECT_EQ(state(), before);
    }
}

// The definition and the sold balances are separate rows: after the sale and the deletion, the
// member still has both balances, the wash and the filter.
TEST_F(MemberMoney, deletingAPackageRemovesItsLinesAndLogsItButKeepsWhatWasSold)
{
    definePackage();
    accepted(u"Update_Member_Package_Money"_s, {saleHeader(160), commissions(), lines(carCare)});
    refused(u"Delete_Package"_s, {u"00009"_s}, u"套餐“00009”不存在"_s);
    accepted(u"Delete_Package"_s, {u"00001"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Package"_s) + count(u"SELECT COUNT(*) FROM Package_mx"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM UseLog WHERE Content = '删除套餐：00001;洗车保养套餐'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Member_Package"_s), 2);
}

TEST_F(MemberMoney, aPackageSaleMakesBalancesTakesTheCardPartAndKeepsTheDebt)
{
    definePackage(u"00001"_s, carCare, 30);
    topUpReturningNumber(100, 0);
    const double cashBefore = cash();
    // 160 due: 60 off the card, 70 in cash, 10 discount, 20 left owing.
    accepted(u"Update_Member_Package_Money"_s,
             {saleHeader(160, {{u"ss"_s, 130}, {u"yh"_s, 10}, {u"ssxj"_s, 70}, {u"CZK"_s, 60}}), commissions(8),
              lines(carCare)});
    EXPECT_DOUBLE_EQ(balance(), 40);
    EXPECT_DOUBLE_EQ(cash(), cashBefore + 70);
    EXPECT_DOUBLE_EQ(arrearsOf(), 20);
    // The oldest balance is the wash: 5 bought and 5 left, kind 0. The 30 days come from the
    // package definition, as the sale does not send them.
    EXPECT_EQ(cells(u"s_id #Package_cs #Package_SYCS #Package_LX #Member_Package_Yxts substr(DJ_ID,1,2)"_s,
                    u"FROM Member_Package ORDER BY id LIMIT 1"_s),
              u"00004/5/5/0/30/TC"_s);
    // 160 - 130 - 10 leaves the 20 that arrearsOf() reports. The 130 paid includes the 60 from the
    // card.
    EXPECT_EQ(cells(u"BZ #YS #SS #YH #czk"_s, u"FROM Member_Account ORDER BY id DESC LIMIT 1"_s),
              u"套餐交费;备注/160/130/10/60"_s);
    // Just the 70 in cash counts for the account. The card part was received when the card was
    // topped up and would otherwise be counted twice.
    EXPECT_EQ(cells(u"#Fk_zt Settlement #Account_Je"_s, u"FROM Member_Account_FKJL ORDER BY id DESC LIMIT 1"_s),
              u"1/现金/70"_s);
    // One row, because the second employee's 0 is not stored. It refers to the full 160 due and
    // not to the 130 paid.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ygtcjl WHERE t_name = '套餐交费' AND xfje = 160"_s), 1);
    // A package put together at the counter never expires.
    accepted(u"Update_Member_Package_Money"_s,
             {saleHeader(40, {{u"Package_id"_s, u""_s}, {u"Package_Name"_s, u"自定义"_s}}), commissions(),
              lines({{u"00005"_s, 0, 1, 40}})});
    // count() serves here to read a single whole number, the days of the newest balance, and not
    // to count rows.
    EXPECT_EQ(count(u"SELECT Member_Package_Yxts FROM Member_Package ORDER BY id DESC LIMIT 1"_s), 0);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(MemberMoney, aPackageSaleRefusalChangesNothing)
{
    definePackage();
    // The card holds 50, which makes a card part of 60 the one thing wrong in the first case; its
    // split of 100 + 60 does add up to 160.
    topUpReturningNumber(50, 0);
    struct Case
    {
        const char *why;
        QJsonObject header;
        QJsonObject lines;
        QString message;
    };
    const QString longContent(200, u'套');
    // Amounts are chosen so that the other checks pass. 170 cash with -10 by bank card still adds
    // up to 160, which leaves the sign as the error, and the due of 150 is matched by its payment,
    // which leaves the package price as the difference. Paying 160 with 10 discount settles 170 of
    // 160.
    const Case cases[] = {
        {"a card part above the balance", saleHeader(160, {{u"ssxj"_s, 100}, {u"CZK"_s, 60}}), lines(carCare),
         u"卡内金额小于储值卡收费，请重新输入！"_s},
        {"a due other than the price", saleHeader(160, {{u"ys"_s, 150}, {u"ss"_s, 150}, {u"ssxj"_s, 150}}),
         lines(carCare), u"应收金额150.00元与套餐售价160.00元不一致"_s},
        {"a negative amount", saleHeader(160, {{u"ssxj"_s, 170}, {u"XYK"_s, -10}}), lines(carCare),
         u"金额不能为负数，请重新输入！"_s},
        {"a split short of the amount paid", saleHeader(160, {{u"ssxj"_s, 150}}), lines(carCare),
         u"各种付款方式合计150.00元与实收金额160.00元不一致"_s},
        {"more paid than due", saleHeader(160, {{u"yh"_s, 10}}), lines(carCare),
         u"实收金额大于应收金额，请重新输入！"_s},
        {"an unknown package", saleHeader(160, {{u"Package_id"_s, u"00009"_s}}), lines(carCare),
         u"套餐“00009”不存在"_s},
        {"no lines", saleHeader(160), lines({}), u"请选择套餐中包含的项目或产品！"_s},
        {"an unknown card", saleHeader(160, {{u"Member_ID"_s, u"99999"_s}}), lines(carCare), u"会员“99999”不存在"_s},
        {"no account for the money", saleHeader(160, {{u"Fkfs"_s, u""_s}, {u"NR"_s, longContent}}), lines(carCare),
         u"请先选择收款账户！"_s},
    };
    const QString before = state();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        refused(u"Update_Member_Package_Money"_s, {c.header, commissions(), c.lines}, c.message);
        EXPECT_EQ(state(), before);
    }
}

TEST_F(MemberMoney, aPackageRefundTakesTheMembersOwnCountsAndPaysTheirValueBack)
{
    definePackage();
    accepted(u"Update_Member_Package_Money"_s, {saleHeader(160), commissions(), lines(carCare)});
    // The same sale to the other member gives balances that exist but belong to someone else, so
    // the first refusal below is about ownership and not about an unknown id.
    accepted(u"Update_Member_Package_Money"_s,
             {saleHeader(160, {{u"Member_ID"_s, otherCard}}), commissions(), lines(carCare)});
    const QList<int> own = balanceIds();
    const QList<int> others = balanceIds(otherCard);
    ASSERT_EQ(own.size(), 2);
    const QString before = state();
    struct Case
    {
        const char *why;
        QJsonObject header;
        QList<Pick> picks;
        QString message;
    };
    // The amounts fit the rule under test: 180 is what six washes would be worth, so the count of
    // 6 against 5 left is what fails, and 61 is one more than two washes at 30.
    const Case cases[] = {
        {"another member's balance",
         saleHeader(30),
         {{others[0], true, 1}},
         u"该会员没有编号为%1的套餐项目"_s.arg(others[0])},
        {"more than is left", saleHeader(180), {{own[0], true, 6}}, u"退回次数6大于剩余次数5"_s},
        {"more than the counts are worth",
         saleHeader(61),
         {{own[0], true, 2}},
         u"退费金额61.00元大于所退项目的价值60.00元"_s},
        {"nothing ticked", saleHeader(30), {{own[0], false, 1}}, u"请先选择要退费的项目！"_s},
        {"a count of 0", saleHeader(0), {{own[0], true, 0}}, u"退回次数必须大于0"_s},
        {"not paid out in full",
         saleHeader(30, {{u"ss"_s, 20}, {u"ssxj"_s, 20}}),
         {{own[0], true, 1}},
         u"退费金额必须全部付清"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        refused(u"Update_Member_Package_Money_TF"_s, {c.header, balances(c.picks), commissions()}, c.message);
        EXPECT_EQ(state(), before);
    }
    const double cashBefore = cash();
    const double cardBefore = balance();
    // A line break and 150 further characters, to show that the content of the payment record is
    // stored whole and unchanged.
    const QString content = u"退回金额：70\r"_s + QString(150, u'退');
    // Two washes (30 each) and one filter (20) are worth 80; 70 goes back, 20 of it onto the card.
    accepted(u"Update_Member_Package_Money_TF"_s,
             {saleHeader(70, {{u"ssxj"_s, 50}, {u"CZK"_s, 20}, {u"NR"_s, content}, {u"Package_id"_s, u""_s}}),
              balances({{own[0], true, 2}, {own[1], true, 1}}), commissions()});
    // The remaining and the returned counts move together, 5 to 3 and 0 to 2, so that the two
    // still add up to what was bought.
    EXPECT_EQ(cells(u"#Package_SYCS #Package_TFCS"_s, u"FROM Member_Package WHERE id = ?"_s, {own[0]}), u"3/2"_s);
    EXPECT_EQ(count(u"SELECT Package_SYCS FROM Member_Package WHERE id = ?"_s, {own[1]}), 1);
    EXPECT_DOUBLE_EQ(balance(), cardBefore + 20);
    EXPECT_DOUBLE_EQ(cash(), cashBefore - 50);
    // The record shows the full 70 as negative, but the account part is -50, since the 20 put back
    // on the card did not leave the cash account.
    EXPECT_EQ(cells(u"#Fk_zt #SS #Account_Je"_s, u"FROM Member_Account_FKJL ORDER BY id DESC LIMIT 1"_s),
              u"5/-70/-50"_s);
    EXPECT_EQ(text(u"SELECT NR FROM Member_Account_FKJL ORDER BY id DESC LIMIT 1"_s), content);
    EXPECT_TRUE(text(u"SELECT BZ FROM Member_Account ORDER BY id DESC LIMIT 1"_s).startsWith(u"套餐退费;"_s));
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(MemberMoney, aRepaymentPaysTheTickedRowsOldestFirstNeverBeyondTheirArrears)
{
    definePackage(u"00001"_s, {{u"00004"_s, 0, 1, 30}});
    definePackage(u"00002"_s, {{u"00004"_s, 0, 1, 20}});
    definePackage(u"00003"_s, {{u"00004"_s, 0, 1, 50}});
    topUpReturningNumber(100, 0);
    // Three sales owing 30, 20 and 50 in that order.
    const std::pair<QString, double> sales[] = {{u"00001"_s, 30}, {u"00002"_s, 20}, {u"00003"_s, 50}};
    for (const auto &[code, price] : sales) {
        // Nothing is paid, so each sale leaves its whole price owing, 30 + 20 + 50 = 100 in total.
        accepted(u"Update_Member_Package_Money"_s,
                 {saleHeader(price, {{u"Package_id"_s, code}, {u"ss"_s, 0}, {u"ssxj"_s, 0}}), commissions(),
                  lines({{u"00004"_s, 0, 1, price}})});
    }
    // Finds the i-th sale of the member by age. The filter on BZ is needed because the top-up has
    // a row in Member_Account too, which would otherwise shift the offsets.
    auto rowId = [&](int i) {
        return count(u"SELECT id FROM Member_Account WHERE Member_ID = ? AND BZ LIKE '套餐交费%' ORDER BY id "
                     "LIMIT 1 OFFSET ?"_s,
                     {card, i});
    };
    const int first = rowId(0), second = rowId(1), third = rowId(2);
    EXPECT_DOUBLE_EQ(arrearsOf(), 100);
    const QString before = state();
    // 45 paid and 6 discount make 51 against the 50 owing on the two rows, so the discount counts
    // towards the limit.
    refused(u"Update_Member_HK"_s, {repaymentHeader(50, 45, 6), arrears({{second, true}, {first, true}})},
            u"还款金额51.00元大于所选记录的欠款合计50.00元"_s);
    refused(u"Update_Member_HK"_s, {repaymentHeader(50, 40, 0), arrears({{first, false}})}, u"请选择要还款的记录！"_s);
    refused(u"Update_Member_HK"_s,
            {repaymentHeader(50, 40, 0, {{u"Member_ID"_s, otherCard}}), arrears({{first, true}})},
            u"所选记录%1不是该会员的欠款记录"_s.arg(first));
    // 140 exceeds both the 100 on the card and the 30 owing on the row. The expected message is
    // the one about the card, so this also fixes which of the two is reported.
    refused(u"Update_Member_HK"_s,
            {repaymentHeader(50, 40, 0, {{u"xj"_s, 0}, {u"czk"_s, 140}, {u"ss"_s, 140}}), arrears({{first, true}})},
            u"卡内金额小于储值卡收费，请重新输入！"_s);
    EXPECT_EQ(state(), before);

    const double cashBefore = cash();
    // 45 paid (25 from the card) and 4 discount on the first two: the first row is settled, the
    // second keeps 1 owing, the third is untouched.
    accepted(u"Update_Member_HK"_s, {repaymentHeader(50, 45, 4, {{u"xj"_s, 20}, {u"czk"_s, 25}}),
                                     arrears({{second, true}, {first, true}, {third, false}})});
    // What one Member_Account row still has owing, as opposed to the member's total in
    // arrearsOf().
    auto open = [&](int id) { return money(u"SELECT YS - SS - YH FROM Member_Account WHERE id = ?"_s, {id}); };
    EXPECT_DOUBLE_EQ(open(first), 0);
    EXPECT_DOUBLE_EQ(open(second), 1);
    EXPECT_DOUBLE_EQ(open(third), 50);
    // The total on the member must follow the rows: 0 + 1 + 50 = 51. The card drops by its part of
    // 25 to 75, and cash gains the other 20.
    EXPECT_DOUBLE_EQ(arrearsOf(), 51);
    EXPECT_DOUBLE_EQ(balance(), 75);
    EXPECT_DOUBLE_EQ(cash(), cashBefore + 20);
    EXPECT_EQ(cells(u"#Fk_zt #SS #YH substr(DJ_ID,1,2)"_s, u"FROM Member_Account_FKJL ORDER BY id DESC LIMIT 1"_s),
              u"3/45/4/HK"_s);
    EXPECT_EQ(booksViolations(), QStringList());
}

// Tests the check that the other tests rely on: each case damages one figure by SQL, expects the
// check to name it, and then undoes the damage.
TEST_F(MemberMoney, theBooksCheckCatchesABrokenArrearsPackageOrAccountBalance)
{
    definePackage();
    accepted(u"Update_Member_Package_Money"_s,
             {saleHeader(160, {{u"ss"_s, 100}, {u"ssxj"_s, 100}}), commissions(), lines(carCare)});
    // ASSERT, because with books that are already wrong the findings below would prove nothing.
    ASSERT_EQ(booksViolations(), QStringList());
    struct Case
    {
        const char *why;
        QString breaking;
        QString restoring;
        QString found;
    };
    const Case cases[] = {
        {"arrears", u"UPDATE Member SET Member_SS = Member_SS + 1 WHERE M_ID = '80001'"_s,
         u"UPDATE Member SET Member_SS = Member_SS - 1 WHERE M_ID = '80001'"_s, u"arrears of member 80001"_s},
        {"a package balance", u"UPDATE Member_Package SET Package_SYCS = Package_SYCS + 1"_s,
         u"UPDATE Member_Package SET Package_SYCS = Package_SYCS - 1"_s, u"package balance"_s},
        {"a payment record's account", u"UPDATE Member_Account_FKJL SET Account_Je = Account_Je + 1"_s,
         u"UPDATE Member_Account_FKJL SET Account_Je = Account_Je - 1"_s, u"account 现金"_s},
        // The sale's row (160 asked, 100 paid) paid 100 more: 40 beyond what it asked.
        {"a row paid beyond what it asked", u"UPDATE Member_Account SET SS = SS + 100"_s,
         u"UPDATE Member_Account SET SS = SS - 100"_s, u"asked 160 and leaves -40 open"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        execDirect(c.breaking);
        const QStringList found = booksViolations();
        EXPECT_FALSE(found.isEmpty());
        EXPECT_TRUE(found.join(u'\n').contains(c.found)) << found.join(u'\n').toStdString();
        // The restoring statement must exactly undo the breaking one, or the damage would run on
        // into the next case.
        execDirect(c.restoring);
        EXPECT_EQ(booksViolations(), QStringList());
    }
}

// One member through all four operations. Card: 550 - 100 + 60 = 510. Cash: 500 + 40 + 20 = 560
// more than before, since the refund goes to the card and takes nothing out. Debt: 20 from the
// sale, then 0.
TEST_F(MemberMoney, endToEndTopUpPackageRefundAndRepaymentAgree)
{
    const double cashBefore = cash();
    definePackage();
    // Top-up 500 with the bonus 50.
    topUpReturningNumber(500, 50);
    // The package (160) bought with 100 off the card and 40 in cash, 20 owing.
    accepted(u"Update_Member_Package_Money"_s,
             {saleHeader(160, {{u"ss"_s, 140}, {u"ssxj"_s, 40}, {u"CZK"_s, 100}}), commissions(), lines(carCare)});
    // Two washes given back onto the card.
    const QList<int> own = balanceIds();
    accepted(u"Update_Member_Package_Money_TF"_s,
             {saleHeader(60, {{u"ssxj"_s, 0}, {u"CZK"_s, 60}}), balances({{own[0], true, 2}}), commissions()});
    // The debt repaid in cash.
    const int owing = count(u"SELECT id FROM Member_Account WHERE YS - SS - YH > 0"_s);
    accepted(u"Update_Member_HK"_s, {repaymentHeader(20, 20, 0), arrears({{owing, true}})});

    EXPECT_DOUBLE_EQ(balance(), 550 - 100 + 60);
    EXPECT_DOUBLE_EQ(arrearsOf(), 0);
    EXPECT_EQ(count(u"SELECT Package_SYCS FROM Member_Package WHERE id = ?"_s, {own[0]}), 3);
    EXPECT_DOUBLE_EQ(cash(), cashBefore + 500 + 40 + 20);
    // One payment record for each operation: top-up 0, sale 1, repayment 3 and package refund 5.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Member_Account_FKJL WHERE Fk_zt IN (0, 1, 3, 5)"_s), 4);
    // The cash account's newest row holds its balance.
    EXPECT_DOUBLE_EQ(money(u"SELECT dqje FROM Member_Account_FKJL WHERE Fk_zt = 3"_s), cash());
    EXPECT_EQ(booksViolations(), QStringList());
}

// Forty random steps in which the replies are not looked at: an operation may be accepted or
// refused, and in both cases the books must agree at the end.
TEST_F(MemberMoney, aRandomRunOfMoneyOperationsKeepsTheBooks)
{
    definePackage();
    topUpReturningNumber(2000, 0);
    // The fixed seed gives the same sequence on each run, so a failure can be repeated. Adding or
    // moving a call to `random` changes all the steps after it.
    QRandomGenerator random(20261215);
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        const int amount = 1 + int(random.bounded(60));
        switch (random.bounded(4)) {
        case 0:
            run(u"hyxx_hycz"_s, {u""_s, topUp(amount, random.bounded(2) ? 5 : 0), commissions()});
            break;
        case 1:
            // A refund may be refused for the balance; that must change nothing.
            run(u"hyxx_hycz"_s, {u""_s, topUp(-amount * 3, 0), commissions()});
            break;
        case 2:
            // The parts always add up: (100 - amount) in cash plus 60 from the card is 160 -
            // amount, which leaves `amount` owing. With amounts from 1 to 60 the cash part stays
            // at 40 or more.
            run(u"Update_Member_Package_Money"_s,
                {saleHeader(160, {{u"ss"_s, 160 - amount}, {u"ssxj"_s, 100 - amount}, {u"CZK"_s, 60}}), commissions(),
                 lines(carCare)});
            break;
        default: {
            const QList<int> own = balanceIds();
            if (!own.isEmpty()) {
                // Any balance may be drawn, even one with nothing left, which is then refused. The
                // 15 to pay back is below the value of one count of either kind, 30 or 20, so the
                // amount does not stand in the way.
                const int id = own[int(random.bounded(own.size()))];
                run(u"Update_Member_Package_Money_TF"_s,
                    {saleHeader(15, {{u"ssxj"_s, 5}, {u"CZK"_s, 10}}), balances({{id, true, 1}}), commissions()});
            }
            // The oldest open row, or 0 when there is no debt. All amounts are whole numbers, so
            // an open row owes at least the 1 that is repaid.
            const int owing = count(u"SELECT id FROM Member_Account WHERE YS - SS - YH > 0 ORDER BY id LIMIT 1"_s);
            if (owing != 0) {
                run(u"Update_Member_HK"_s, {repaymentHeader(1, 1, 0), arrears({{owing, true}})});
            }
        }
        }
    }
    EXPECT_EQ(booksViolations(), QStringList());
}

} // namespace
