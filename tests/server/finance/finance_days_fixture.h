// A few days of bills saved by the real save methods, for the tests of the business figures and
// the cash book, and the figures those bills add up to, worked out by plain arithmetic.
#pragma once

#include "method_context.h"
#include "money_packets.h"

#include <QMap>

namespace finance_days {

using namespace Qt::Literals::StringLiterals;

using Row = QMap<QString, double>;

// The rows of a figures packet by rq, each field by name (lower case).
inline QMap<QString, Row> rowsOf(const Reply &r)
{
    // Element 1 of the result array holds the packet with its "fields" and "rows".
    const QJsonObject packet = r.result().at(1).toObject();
    QStringList names;
    for (const QJsonValue &f : packet.value(u"fields"_s).toArray()) {
        names << f.toObject().value(u"name"_s).toString().toLower();
    }
    QMap<QString, Row> rows;
    for (const QJsonValue &v : packet.value(u"rows"_s).toArray()) {
        const QJsonArray cells = v.toArray();
        Row row;
        // Starts at 1 because column 0 is the rq that keys the outer map. Cells are read as
        // strings, so a JSON number here would come out as 0.
        for (int i = 1; i < names.size(); ++i) {
            row[names[i]] = cells.at(i).toString().toDouble();
        }
        // A second row with the same rq would replace the first. The map sorts by rq, so first()
        // is the earliest day and not necessarily the first row sent.
        rows[cells.at(0).toString()] = row;
    }
    return rows;
}

// Holds only the basic sums, and row() derives the totals from them. A day's expectation therefore
// names just what its bills changed and leaves the rest at 0, and days can be added before any
// total is worked out.
struct Figures
{
    double rk_qcjz = 0, rk_jh = 0, rk_th = 0, rk_db = 0, rk_by = 0;
    double ck_xs = 0, ck_th = 0, ck_db = 0, ck_bs = 0;
    double xs_je = 0, qk_je = 0, jfje = 0, fk_xj = 0, yh_je = 0;

    // Monday as an example: rk_je = 0 - 6 + 3 = -3, xs_cb = 22 - 5.5 = 16.5 and ck_je = 22 - 5.5 +
    // 6 + 3 = 25.5. The profit lr_je takes off the loss and adds the find: 32.4 - 16.5 - 3 + 3 =
    // 15.9. The transfer changes ck_je but not the profit.
    Row row() const
    {
        const double xs_cb = ck_xs - ck_th;
        // The fields fixed at 0 are still compared, because expectRow checks each key given here.
        // A bill of such a kind added to these days would need a member of its own.
        return {{u"rk_qcjz"_s, rk_qcjz},
                {u"rk_jh"_s, rk_jh},
                {u"rk_th"_s, rk_th},
                {u"rk_db"_s, rk_db},
                {u"rk_by"_s, rk_by},
                {u"rk_je"_s, rk_qcjz + rk_jh - rk_th + rk_db + rk_by},
                {u"ck_xs"_s, ck_xs},
                {u"ck_th"_s, ck_th},
                {u"ck_db"_s, ck_db},
                {u"ck_bs"_s, ck_bs},
                {u"ck_je"_s, ck_xs - ck_th + ck_db + ck_bs},
                {u"xs_je"_s, xs_je},
                {u"xs_cb"_s, xs_cb},
                {u"qk_je"_s, qk_je},
                {u"wx_qk"_s, 0},
                {u"wx_je"_s, 0},
                {u"mr_je"_s, 0},
                {u"lr_je"_s, xs_je - xs_cb - ck_bs + rk_by},
                {u"jfje"_s, jfje},
                {u"fk_xj"_s, fk_xj},
                {u"fk_xyk"_s, 0},
                {u"fk_djq"_s, 0},
                {u"fk_czk"_s, 0},
                {u"fk_jf"_s, 0},
                {u"yyzz"_s, jfje + fk_xj}};
    }
    // Sums member by member. The totals in row() are plain sums and differences, so deriving them
    // afterwards gives the same as adding the days' rows. A new member has to be added here too,
    // or it keeps only the left day's amount.
    Figures operator+(const Figures &o) const
    {
        Figures s = *this;
        s.rk_qcjz += o.rk_qcjz, s.rk_jh += o.rk_jh, s.rk_th += o.rk_th, s.rk_db += o.rk_db, s.rk_by += o.rk_by;
        s.ck_xs += o.ck_xs, s.ck_th += o.ck_th, s.ck_db += o.ck_db, s.ck_bs += o.ck_bs;
        s.xs_je += o.xs_je, s.qk_je += o.qk_je, s.jfje += o.jfje, s.fk_xj += o.fk_xj, s.yh_je += o.yh_je;
        return s;
    }
};

// Checks the fields in want and ignores others in got, so a test may pass a partial row. The
// tolerance is half a unit of the fourth decimal place.
inline void expectRow(const Row &got, const Row &want, const std::string &what)
{
    for (auto it = want.begin(); it != want.end(); ++it) {
        // Without this check a missing field would read as 0 and pass wherever 0 is wanted. The
        // failed assertion leaves only this function; the calling test goes on.
        ASSERT_TRUE(got.contains(it.key())) << what << ": no field " << it.key().toStdString();
        EXPECT_NEAR(got.value(it.key()), it.value(), 0.00005) << what << ": " << it.key().toStdString();
    }
}

// A member made through the new-member form.
struct NewMember
{
    QString card = u"H1"_s;
    QString name = u"张三"_s;
    QString joined = u"2026-12-15"_s;
    QString phone = u"13800138000"_s;
};

// The bills of three days. Late November: opening stock of 10 P1 at 5 and a receipt of 10 P1 at
// 6 and 10 P2 at 3. 14 December: a sale of 4 P1 at 12 less 10% (30 paid), the return of one of
// them, 2 P2 sent back to the supplier, one P2 lost, one found, 2 P2 moved to the second
// warehouse. 15 December: a sale of 2 P2 at 10 paid into the bank, a new member's 100 in cash,
// a deposit of 200, an expense of 80 in cash and other income of 25.5 into the bank.
class FinanceDays : public MoneyFixture
{
protected:
    static inline const QDateTime november{QDate(2026, 11, 28), QTime(9, 30)};
    static inline const QDateTime monday{QDate(2026, 12, 14), QTime(10, 0, 20)};
    static inline const QDateTime tuesday{QDate(2026, 12, 15), QTime(11, 0)};

    // (50 + 60) / 20 = 5.5, so Monday's sale of 4 costs 22 and the one returned brings back 5.5.
    static constexpr double p1Cost = (10 * 5 + 10 * 6) / 20.0; // the average after the receipt
    static constexpr double p2Cost = 3;
    // 48 less 10% is 43.2; the return of one piece is 10.8.
    static constexpr double saleDue = 4 * 12 * 0.9;
    static constexpr double returnDue = 1 * 12 * 0.9;

    Figures novemberFigures{.rk_qcjz = 10 * 5, .rk_jh = 10 * 6 + 10 * 3};
    // Without the transfer in: the second warehouse is outside the main warehouse's list.
    Figures mondayFigures{.rk_th = 2 * 3,
                          .rk_by = 1 * p2Cost,
                          .ck_xs = 4 * p1Cost,
                          .ck_th = 1 * p1Cost,
                          .ck_db = 2 * p2Cost,
                          .ck_bs = 1 * p2Cost,
                          .xs_je = saleDue - returnDue,
                          .qk_je = saleDue - 30,
                          .fk_xj = 30 - returnDue};
    // The sale counts in fk_xj although it went into the bank. The deposit, the expense and the
    // other income appear in none of these figures; yyzz comes to 100 + 20 = 120.
    Figures tuesdayFigures{.ck_xs = 2 * p2Cost, .xs_je = 2 * 10, .jfje = 100, .fk_xj = 2 * 10};

    // The order matters: the opening stock and the receipt come first because they set the average
    // cost that Monday's sale is expected to use, and the returns need the ids of the bills they
    // refer to.
    void SetUp() override
    {
        MoneyFixture::SetUp();
        // A skip inside the base SetUp only leaves that function, so it has to be asked for here
        // before any call is made.
        if (IsSkipped()) {
            return;
        }
        const QString novemberDate = november.toString(u"yyyy-MM-dd HH:mm"_s);
        // The clock is moved before each day's bills. opening(), entry() and expense() are given
        // no date here, while the bill headers carry the same moment as text, cut to the minute.
        // After SetUp the clock stays on Tuesday.
        MethodContext::fixClock(november);
        expectOk(opening(u"P1"_s, 5, 10));
        HeaderFields receipt{u"G1"_s, 90, 90};
        receipt.date = novemberDate;
        const QString receiptId = saved(u"Save_cgjh"_s, {{u"P1"_s, 6, 10}, {u"P2"_s, 3, 10}}, receipt);

        const QString mondayDate = monday.toString(u"yyyy-MM-dd HH:mm"_s);
        MethodContext::fixClock(monday);
        // The due amount has to agree with the line below: 12 * 4 * 0.9 = 43.2.
        HeaderFields sale{u"K1"_s, saleDue, 30};
        sale.date = mondayDate;
        const QString saleId = saved(u"Save_PfXs"_s, {{u"P1"_s, 12, 4, 0.9}}, sale);
        HeaderFields back{u"K1"_s, returnDue, returnDue};
        back.date = mondayDate;
        back.returnedBill = saleId;
        saved(u"Save_XsTh"_s, {{u"P1"_s, 12, 1, 0.9}}, back);
        HeaderFields toSupplier{u"G1"_s, 6, 6};
        toSupplier.date = mondayDate;
        toSupplier.returnedBill = receiptId;
        saved(u"Save_cgth"_s, {{u"P2"_s, 3, 2}}, toSupplier);
        saved(u"Save_KcBs"_s, {{u"P2"_s, 3, 1}}, stockHeader(mondayDate));
        saved(u"Save_KcBy"_s, {{u"P2"_s, 3, 1}}, stockHeader(mondayDate));
        // After this move the main warehouse holds 10 - 2 - 1 + 1 - 2 = 6 P2, enough for the 2
        // sold on Tuesday.
        HeaderFields move = stockHeader(mondayDate);
        move.receivingWarehouse = secondWarehouse;
        saved(u"Save_KcDb"_s, {{u"P2"_s, 3, 2}}, move);

        MethodContext::fixClock(tuesday);
        HeaderFields bankSale{u"K1"_s, 20, 20};
        bankSale.date = tuesday.toString(u"yyyy-MM-dd HH:mm"_s);
        bankSale.account = bank;
        saved(u"Save_PfXs"_s, {{u"P2"_s, 10, 2}}, bankSale);
        newMemberPaying(100);
        expectOk(entry(cash, u"200"_s));
        expectOk(expense(0, u"房租"_s, cash, u"80"_s));
        expectOk(expense(1, u"废品"_s, bank, u"25.5"_s));
    }

    // The amount is sent twice, as M_Money and as ssje, and is paid into the cash account. Fields
    // and values are built from the one list of cells, so a column and its value cannot drift
    // apart.
    void newMemberPaying(double amount, const NewMember &m = NewMember())
    {
        const QList<std::pair<QString, QJsonValue>> cells{
            {u"M_ID"_s, m.card},          {u"M_Name"_s, m.name},    {u"M_NameShort"_s, u""_s},
            {u"M_Type"_s, u"普通会员"_s}, {u"Add_RQ"_s, m.joined},  {u"M_Integral"_s, 0},
            {u"M_Money"_s, amount},       {u"M_Consume"_s, 0},      {u"M_Pass"_s, u""_s},
            {u"M_State"_s, false},        {u"End_Data"_s, u""_s},   {u"M_Sex"_s, u"男"_s},
            {u"BirState"_s, 0},           {u"M_Birthday"_s, u""_s}, {u"M_Tel"_s, m.phone},
            {u"M_Credentials"_s, u""_s},  {u"M_Address"_s, u""_s},  {u"u_name"_s, u"admin"_s},
            {u"M_Bz"_s, u""_s},           {u"zdsj"_s, false},       {u"End_Rq"_s, u""_s},
            {u"Chain_ID"_s, u"01"_s},     {u"ssje"_s, amount},      {u"fkfs"_s, cash},
            {u"Chain_Name"_s, u"总店"_s}, {u"C_id"_s, u""_s},       {u"M_U_ID"_s, u""_s},
            {u"OpenID"_s, u""_s},         {u"NickName"_s, u""_s}};
        QJsonArray fields, values;
        for (const auto &[name, value] : cells) {
            // The declared type follows from the JSON value: 0 makes a float column and u"0"_s
            // would make a string one. Only strings get a size.
            const QString type = value.isBool() ? u"boolean"_s : value.isDouble() ? u"float"_s : u"string"_s;
            fields.append(packetField(name, type, type == u"string"_s ? 250 : 0));
            values.append(value);
        }
        QJsonArray carFields;
        for (const QString name : {u"C_CarNO"_s, u"CarType"_s}) {
            carFields.append(packetField(name, u"string"_s, 50));
        }
        // The car packet names its columns but has no rows: this member comes without a car.
        expectOk(call(u"Update_hyxx"_s,
                      {u"demo"_s, u""_s, packetOf(fields, {QJsonValue(values)}), packetOf(carFields, {}), 0}));
    }

    // ckmc is a list of warehouse names, each in single quotes and separated by commas.
    Reply daily(const QString &from, const QString &to, const QString &ckmc = u"'总仓库'"_s, const QString &branch = {},
                const QString &clientId = defaultClient)
    {
        return call(u"Select_yybb"_s, {u"demo"_s, u""_s, from, to, ckmc, branch, 0, QJsonValue()}, clientId);
    }
    Reply monthly(const QString &from, const QString &to, const QString &ckmc = u"'总仓库'"_s)
    {
        return call(u"Select_yybb_My"_s, {u"demo"_s, u""_s, from, to, ckmc, u""_s, 0, QJsonValue()});
    }
    Reply items(const QString &rq)
    {
        return call(u"Select_yybb_Mx"_s, {u"demo"_s, u""_s, rq, u"'总仓库'"_s, u""_s, 0, QJsonValue()});
    }
    Reply shift(const QString &from, const QString &to, const QString &who, const QString &clientId = defaultClient)
    {
        return call(u"Select_yybb_Jb"_s, {u"demo"_s, u""_s, from, to, who, 0, QJsonValue()}, clientId);
    }
    // Adds a second user with a password and logs them in. The returned client id goes to daily()
    // or shift() to make the call as that user. Id and name are fixed, so a second call in one
    // test would insert the same rows again.
    QString clerk()
    {
        execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Other) VALUES ('02', 'clerk', 1, '11111')"_s);
        execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
        const QString id = u"tamrix-clerk0000000000000000000000000000"_s;
        logIn(id, u"clerk"_s, u"pw"_s);
        return id;
    }
};

} // namespace finance_days
