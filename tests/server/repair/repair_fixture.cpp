/*
 * Gives the repair tests a stocked account set, calls that send a repair bill, and a compact
 * picture of the books to compare. SetUp adds services, a member card, a quotation and vehicles on
 * top of the posting fixture. A test then takes the bill from serviceBill, alters it and sends it
 * through settle or keep, which build the same packets from one RepairFields. To prove that a
 * refusal wrote nothing, it compares repairSnapshot before and after; logInClerk opens a second
 * session with chosen rights missing.
 */
#include "repair_fixture.h"

using namespace Qt::Literals::StringLiterals;

void RepairFixture::SetUp()
{
    PostingFixture::SetUp();
    // A skip in the base class only ends its own SetUp, so without this check the inserts would
    // run in a test that is already skipped.
    if (IsSkipped()) {
        return;
    }
    execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name, R_Expense) VALUES ('R1', '更换机油', 100), "
               "('R2', '四轮定位', 50)"_s);
    // A member card holding 100, a bonus that moved no account (invariant 10).
    execDirect(u"INSERT INTO Member (M_ID, M_Name, M_Money) VALUES ('H1', '会员一', 100)"_s);
    execDirect(u"INSERT INTO M_Money (M_ID, M_M_Money, M_Yh_Money, Settlement) VALUES ('H1', 0, 100, '')"_s);
    execDirect(u"INSERT INTO Quotations (id, XS_ZT, CarNO) VALUES ('GJ202612140001', 0, ?)"_s, {plate});
    // The bill's vehicle, written with other spacing and case, and a longer plate that contains it.
    execDirect(u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, c_lcs) VALUES (' 粤b12345 ', 'K1', '', 100), "
               "('粤B123456', 'K1', '', 100)"_s);
    receive(u"P1"_s, 10, 5); // RK202612150001
}

Reply RepairFixture::settle(const RepairFields &r, const QString &clientId)
{
    return call(u"Save_Wxd"_s,
                {u"demo"_s, u""_s, u""_s, repairHeaderPacket(r), servicePacket(r), partPacket(r), commissionPacket(r)},
                clientId);
}

QString RepairFixture::settled(const RepairFields &r)
{
    const Reply reply = settle(r);
    EXPECT_EQ(reply.code(), 0) << reply.text(0).toStdString();
    return reply.text(1);
}

Reply RepairFixture::keep(const RepairFields &r, const QString &clientId)
{
    // The packets are those of settle, but this method takes one empty text fewer before them; the
    // two lists are not interchangeable.
    return call(u"Save_Temp_Wx"_s,
                {u"demo"_s, u""_s, repairHeaderPacket(r), servicePacket(r), partPacket(r), commissionPacket(r)},
                clientId);
}

QStringList RepairFixture::texts(const QString &sql, const QVariantList &binds)
{
    QStringList out;
    for (const QVariant &v : column(sql, binds)) {
        out << v.toString();
    }
    return out;
}

QString RepairFixture::repairSnapshot()
{
    QStringList parts{booksSnapshot()};
    // These are counts and sums, not rows. An edit that leaves the count alone, or two changes
    // that cancel out, will not show here.
    for (const QString sql : {
             u"SELECT COUNT(*) FROM Items_Ygtc"_s,
             u"SELECT COUNT(*) FROM Temp_Ygtc"_s,
             u"SELECT COUNT(*) FROM TempSheet"_s,
             u"SELECT COALESCE(SUM(XS_ZT), 0) FROM Quotations"_s,
             u"SELECT COALESCE(SUM(M_Money), 0) FROM Member"_s,
             u"SELECT COUNT(*) FROM Member_Account"_s,
             u"SELECT COALESCE(SUM(c_lcs), 0) FROM C_CarBasic"_s,
         }) {
        // Four fixed decimals make a sum read the same whether the backend returns it as an
        // integer or a decimal.
        parts << QString::number(scalar(sql).toDouble(), 'f', 4);
    }
    return parts.join(u" "_s);
}

void RepairFixture::logInClerk(const QList<int> &deniedRepair, const QList<int> &deniedSettings)
{
    QString repair(30, u'1');
    for (const int position : deniedRepair) {
        // Positions count from 1, so position 4 clears index 3. They must lie between 1 and 30.
        repair[position - 1] = u'0';
    }
    QString settings(30, u'1');
    for (const int position : deniedSettings) {
        settings[position - 1] = u'0';
    }
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Wx, U_Setup) VALUES ('02', 'clerk', 1, ?, ?)"_s,
               {repair, settings});
    // The password has to be stored before logIn is called with it.
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s, {passwordHash(u"pw"_s)});
    logIn(clerk, u"clerk"_s, u"pw"_s);
}

RepairFields RepairFixture::serviceBill()
{
    RepairFields r;
    r.services = {{7001, u"R1"_s, 100, 1, 0.9, u"王工;李工;"_s}};
    // The second commission is a percentage: 10 % of the line's 100 × 0.9 = 90 gives 9. A test
    // that changes the price or rate has to keep this in mind.
    r.commissions = {{7001, u"Y1"_s, u"王工"_s, 20}, {7001, u"Y2"_s, u"李工"_s, 9, u"按百分比"_s, 10}};
    return r;
}
