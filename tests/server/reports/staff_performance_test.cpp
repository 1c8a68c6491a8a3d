// The car-care performance of staff through the real server: consumption lines credited by whole
// entries of their staff lists, payments credited by their commission rows, the day range with
// both ends, the name list and the refusals.
#include "master_data/editor_methods_fixture.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;
using namespace editor_methods;

namespace {

// The one member all consumption lines and payments belong to; SetUp stores it before each test,
// so the payment methods find a card they can book on.
const QString card = u"80001"_s;

// One row of the reply, its members in the order of the reply's columns. Equality is exact even
// for the doubles, which holds because the tests expect whole amounts. The stream operator lets a
// failed comparison print readable figures such as 王建国 3/100/50/0/0.
struct Figures
{
    QString name;
    qint64 served;
    double service, product, package, cardSales;
    friend bool operator==(const Figures &, const Figures &) = default;
    friend std::ostream &operator<<(std::ostream &os, const Figures &f)
    {
        return os << f.name.toStdString() << " " << f.served << "/" << f.service << "/" << f.product << "/" << f.package
                  << "/" << f.cardSales;
    }
};

// Builds the commission packet sent along with a payment, one row per credited person. The values
// of a row are matched to the fields by position, so both lists must change together.
QJsonObject commissions(const QList<std::pair<QString, double>> &credited)
{
    const QList<Cell> fields = {{u"zt"_s, false},   {u"ygmc"_s, u""_s}, {u"mcjm"_s, u""_s},
                                {u"ygid"_s, u""_s}, {u"tcbl"_s, 0.5},   {u"tcje"_s, 0.5}};
    QList<QJsonArray> rows;
    for (const auto &[name, amount] : credited) {
        // The staff code stays empty and the rate 0, so a row differs from the next only in name
        // and amount, and the credit has to be found by name.
        rows << QJsonArray{false, name, u""_s, u""_s, 0, amount};
    }
    return packet(fields, rows);
}

// A top-up paid wholly in cash: the received amount stands in both ssje and xj while the other
// means of payment stay 0. A negative amount makes it a refund, so topUp(-100) carries -100 in
// both.
QJsonObject topUp(double received)
{
    return row({{u"m_id"_s, card},
                {u"ssje"_s, received},
                {u"yhje"_s, 0},
                {u"u_name"_s, u"admin"_s},
                {u"bz"_s, u""_s},
                {u"fkfs"_s, u"现金"_s},
                {u"Chain_ID"_s, u"01"_s},
                {u"Print"_s, false},
                {u"Chain_Name"_s, u"总店"_s},
                {u"xj"_s, received},
                {u"czk"_s, 0},
                {u"djq"_s, 0},
                {u"xyk"_s, 0},
                {u"wx"_s, 0},
                {u"zfb"_s, 0}});
}

// A package put together at the counter, paid in cash: one service used five times.
QJsonArray packageSale(double price, const QJsonObject &credited)
{
    const QJsonObject header = row({{u"Member_ID"_s, card},
                                    {u"ys"_s, price},
                                    {u"ss"_s, price},
                                    {u"yh"_s, 0},
                                    {u"bz"_s, u""_s},
                                    {u"U_Name"_s, u"admin"_s},
                                    {u"Chain_ID"_s, u"01"_s},
                                    {u"Chain_Name"_s, u"总店"_s},
                                    {u"Package_id"_s, u""_s},
                                    {u"Package_Name"_s, u"自定义"_s},
                                    {u"Package_Sj"_s, price},
                                    {u"ssxj"_s, price},
                                    {u"CZK"_s, 0},
                                    {u"DJQ"_s, 0},
                                    {u"XYK"_s, 0},
                                    {u"NR"_s, u""_s},
                                    {u"srzt"_s, 0},
                                    {u"csrq"_s, u""_s},
                                    {u"Fkfs"_s, u"现金"_s},
                                    {u"wx"_s, 0},
                                    {u"zfb"_s, 0}});
    const QList<Cell> lineFields = {
        {u"S_ID"_s, u""_s},     {u"S_Name"_s, u""_s}, {u"S_Price"_s, 0.5},       {u"Package_CS"_s, 1},
        {u"Package_DJ"_s, 0.5}, {u"ZJE"_s, 0.5},      {u"BZ"_s, u""_s},          {u"Package_LX"_s, 1},
        {u"Package_ZQ"_s, 1},   {u"Lx"_s, u""_s},     {u"Services_lb"_s, u""_s},
    };
    // The line has to agree with the header's price: for 160 it holds 5 uses at 160 / 5 = 32 each
    // and a total of 160. Service 00004 is the one SetUp stores.
    const QJsonObject lines = packet(
        lineFields, {QJsonArray{u"00004"_s, u""_s, price / 5, 5, price / 5, price, u""_s, 0, 0, u"服务"_s, u""_s}});
    return {header, credited, lines};
}

// Consumption lines are written straight into the table, so that a test can choose their time and
// kind, while payments go through the server's own methods. Both are then read back through
// performance().
class StaffPerformance : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // inserts below would still run.
        if (IsSkipped()) {
            return;
        }
        execDirect(u"INSERT INTO Member (M_ID, M_Name, M_Type) VALUES (?, '赵敏', '普通会员')"_s, {card});
        execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name, R_Expense) VALUES ('00004', '精致洗车', 40)"_s);
        int code = 1;
        // 王建 is the beginning of 王建国 on purpose: a search for part of a staff list would credit
        // the shorter name with the longer one's lines.
        for (const QString &name : {u"王建国"_s, u"王建"_s, u"刘晓燕"_s}) {
            execDirect(u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Chain_Name) VALUES (?, ?, '总店')"_s,
                       {u"%1"_s.arg(code++, 4, 10, QChar(u'0')), name});
        }
    }

    // Stores one consumption line worth price times count. As the tests expect it, kinds 1 and 3
    // count as services, kind 2 as products, and kind 4 not at all. The staff list is a text of
    // names, each ended by a semicolon.
    void consumed(const QString &when, int kind, double price, double count, const QString &staff)
    {
        execDirect(u"INSERT INTO Member_Consumption (Consumption_id, Member_ID, Date_Time, zt, T_ID, T_Name, dj, sl, "
                   "tcyg) VALUES ('XF1', ?, ?, ?, '00004', '精致洗车', ?, ?, ?)"_s,
                   {card, when, kind, price, count, staff});
    }

    // Asks for the figures of the days from..to and turns the reply's packet into Figures. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    std::vector<Figures> performance(const QString &from, const QString &to, const QString &names)
    {
        const Reply r = run(u"Select_Ygyj"_s, {from, to, names, QJsonValue()});
        EXPECT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString();
        std::vector<Figures> out;
        const QJsonObject packet = r.result().at(1).toObject();
        QStringList fieldNames;
        for (const QJsonValue &f : packet.value(u"fields"_s).toArray()) {
            fieldNames << f.toObject().value(u"name"_s).toString();
        }
        // The rows below are read by position, so the names and order of the columns are pinned
        // first.
        EXPECT_EQ(fieldNames, (QStringList{u"ygmc"_s, u"fwcs"_s, u"fwje"_s, u"cpze"_s, u"tcze"_s, u"hykze"_s}));
        for (const QJsonValue &v : packet.value(u"rows"_s).toArray()) {
            const QJsonArray a = v.toArray();
            // The amounts are expected as JSON strings: toString() gives an empty text for a JSON
            // number, which would then read as 0. The count, in contrast, must be a number.
            out.push_back({a[0].toString(), a[1].toInteger(), a[2].toString().toDouble(), a[3].toString().toDouble(),
                           a[4].toString().toDouble(), a[5].toString().toDouble()});
        }
        return out;
    }
};

TEST_F(StaffPerformance, linesCountForEveryWholeNameOfTheirStaffListWithinBothEndDays)
{
    // Midnight is the first moment of the start day, and 23:59:59 below the last second of the end
    // day; both must count.
    consumed(u"2026-03-01 00:00:00"_s, 1, 40, 1, u"王建国;"_s);
    // Two names share this line and each gets all of it, 2 times and 2 * 30 = 60, not half.
    consumed(u"2026-03-02 10:00:00"_s, 3, 30, 2, u"王建;王建国;"_s);
    // The space before the second name must not keep it from matching; both get 2 * 25 = 50 of
    // products.
    consumed(u"2026-03-03 23:59:59"_s, 2, 25, 2, u"王建国; 刘晓燕;"_s);
    // This single entry contains both names but equals neither, so its 99 must show up nowhere.
    consumed(u"2026-03-03 12:00:00"_s, 2, 99, 1, u"王建国王建;"_s);
    // Package product lines, lines of nobody and the days either side count for no one.
    consumed(u"2026-03-02 11:00:00"_s, 4, 50, 1, u"王建国;"_s);
    consumed(u"2026-03-02 12:00:00"_s, 1, 50, 1, u""_s);
    consumed(u"2026-02-28 23:59:59"_s, 1, 70, 1, u"王建国;"_s);
    consumed(u"2026-03-04 00:00:00"_s, 1, 70, 1, u"王建国;"_s);

    // 王建国: 1 + 2 times for 40 + 60; 50 of products. 王建 has only the line naming it on its own.
    EXPECT_EQ(performance(u"2026-03-01"_s, u"2026-03-03"_s, u"王建国\r\n王建\r\n刘晓燕\r\n"_s),
              (std::vector<Figures>{
                  {u"王建国"_s, 3, 100, 50, 0, 0}, {u"王建"_s, 2, 60, 0, 0, 0}, {u"刘晓燕"_s, 0, 0, 50, 0, 0}}));
    // With the same day at both ends the range is that whole day, not an empty one.
    EXPECT_EQ(performance(u"2026-03-02"_s, u"2026-03-02"_s, u"王建"_s),
              (std::vector<Figures>{{u"王建"_s, 2, 60, 0, 0, 0}}));
}

TEST_F(StaffPerformance, paymentsCountForTheStaffTheirCommissionRowsCredit)
{
    // The commission amounts (25, 5, 8) never appear in the figures; they only decide who is
    // credited with the full payment. 王建国 gets 500 - 100 = 400 of card sales and 160 of packages.
    // The 200 shared by two people counts as 200 for each.
    accepted(u"hyxx_hycz"_s, {u""_s, topUp(500), commissions({{u"王建国"_s, 25}, {u"刘晓燕"_s, 0}})});
    accepted(u"hyxx_hycz"_s, {u""_s, topUp(-100), commissions({{u"王建国"_s, 5}})});
    accepted(u"hyxx_hycz"_s, {u""_s, topUp(200), commissions({{u"刘晓燕"_s, 10}, {u"王建"_s, 10}})});
    accepted(u"Update_Member_Package_Money"_s, packageSale(160, commissions({{u"王建国"_s, 8}})));

    // The payments are sent without a date, so they are looked for under the current day.
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    // A refund counts against the top-up it takes back; a commission of 0 credits nobody.
    EXPECT_EQ(performance(today, today, u"王建国\r\n刘晓燕\r\n王建"_s),
              (std::vector<Figures>{
                  {u"王建国"_s, 0, 0, 0, 160, 400}, {u"刘晓燕"_s, 0, 0, 0, 0, 200}, {u"王建"_s, 0, 0, 0, 0, 200}}));
    // The day before holds none of these payments, which shows that the range applies to them too;
    // the name asked for still gets its row of zeros.
    const QString yesterday = QDate::currentDate().addDays(-1).toString(u"yyyy-MM-dd"_s);
    EXPECT_EQ(performance(yesterday, yesterday, u"王建国"_s), (std::vector<Figures>{{u"王建国"_s, 0, 0, 0, 0, 0}}));
}

TEST_F(StaffPerformance, theNameListGivesOneRowPerNameInItsOrderAndNamesStayData)
{
    consumed(u"2026-03-01 09:00:00"_s, 1, 40, 1, u"O'Brien;"_s);
    // Six entries give three rows: the empty and the blank one are dropped and the repeated name
    // keeps its first place. O'Brien has no staff record and is still counted, and the last entry
    // comes back as a plain name with zeros.
    EXPECT_EQ(performance(u"2026-03-01"_s, u"2026-03-01"_s, u"\r\n刘晓燕\r\nO'Brien\r\n刘晓燕\r\n  \r\n') OR 1=1 --"_s),
              (std::vector<Figures>{
                  {u"刘晓燕"_s, 0, 0, 0, 0, 0}, {u"O'Brien"_s, 1, 40, 0, 0, 0}, {u"') OR 1=1 --"_s, 0, 0, 0, 0, 0}}));
    // A list without names gives no rows at all, rather than everybody's.
    EXPECT_TRUE(performance(u"2026-03-01"_s, u"2026-03-01"_s, u"\r\n"_s).empty());
}

TEST_F(StaffPerformance, badDaysAndAMissingRightAreRefused)
{
    const QJsonValue none;
    // The refusal quotes the day as it was sent, so the empty end day below shows as [].
    refused(u"Select_Ygyj"_s, {u"2026-3-1x"_s, u"2026-03-02"_s, u"王建国"_s, none},
            u"开始日期[2026-3-1x]格式不正确，应为yyyy-mm-dd！"_s);
    refused(u"Select_Ygyj"_s, {u"2026-03-02"_s, u""_s, u"王建国"_s, none}, u"截止日期[]格式不正确，应为yyyy-mm-dd！"_s);
    refused(u"Select_Ygyj"_s, {u"2026-03-02"_s, u"2026-03-01"_s, u"王建国"_s, none}, u"开始日期不能大于截止日期！"_s);

    // Every flag is granted but the one at index 15, so the refusal below hangs on that single
    // flag of U_mr.
    QString carCare(20, u'1');
    carCare[15] = u'0';
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_mr) VALUES ('02', 'clerk', 1, ?)"_s, {carCare});
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
    const QString clerk = u"tamrix-clerk0000000000000000000000000000"_s;
    logIn(clerk, u"clerk"_s, u"pw"_s);
    // The days and the name are valid here, so the missing right is what is left to refuse.
    refused(u"Select_Ygyj"_s, {u"2026-03-01"_s, u"2026-03-01"_s, u"王建国"_s, none}, u"您没有权限操作该功能！"_s,
            clerk);
}

} // namespace
