// The migration that mends the member payment records stored before a top-up's content began with
// its kind and a new member's joining payment was cash in its split, and the consumption ledger
// rows stored without their member's name. Rows written as the later code writes them, and rows
// of other kinds, stay as they are.
#include "account_set_fixture.h"
#include "db/migration_runner.h"
#include "db/schema/member_payment_content.h"
#include "db/schema/migrations.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace schema_test {
namespace {

class MemberPaymentContentMigration : public AccountSetTest
{
};

TEST_F(MemberPaymentContentMigration, givesTopUpsTheirKindOpeningsTheirCashAndConsumptionsTheirMember)
{
    const auto migrations = db::accountSetMigrations();
    // The migration is found by its function and not by a number, so the test does not depend on
    // its place in the list.
    const auto mend = std::ranges::find_if(
        migrations, [](const db::Migration &m) { return m.apply == db::schema::mendMemberPaymentContent; });
    ASSERT_NE(mend, migrations.end());
    // The iterator's offset is the number of migrations before the mend, so first() stops just
    // short of it and the rows below are stored in the old state. The assertion above must come
    // first: with end() every migration would run here.
    db::migrate(target(), migrations.first(std::size_t(mend - migrations.begin())));

    ASSERT_TRUE(execute(u"INSERT INTO Member (M_ID, M_Name) VALUES ('H1', '张三')"_s));
    // Each CZ number has its money row with the same amount as its payment record below; the
    // package TC1 has none.
    ASSERT_TRUE(execute(u"INSERT INTO M_Money (M_ID, M_DataTime, M_M_Money, djid) VALUES "
                        "('H1', '2026-12-01 09:00:00', 100, 'CZ1'), ('H1', '2026-12-01 09:10:00', 200, 'CZ2'), "
                        "('H1', '2026-12-01 09:20:00', -50, 'CZ3'), ('H1', '2026-12-01 09:30:00', 80, 'CZ4'), "
                        "('H1', '2026-12-01 09:40:00', 90, 'CZ5')"_s));
    // A payment as stored before the mend, followed by the content (nrAfter) and cash (xjAfter)
    // expected after it.
    struct Record
    {
        QString number;
        int kind; // Fk_zt
        double ss;
        double xj;
        QString nr, bz;
        QString nrAfter;
        double xjAfter;
    };
    // CZ1 has 100 received but 0 in cash, and only its cash changes. CZ2 gets the kind put before
    // its own text, while CZ3, with kind 4 and a negative amount, gets the refund's wording
    // instead. CZ4 already carries the kind, which must not be added twice.
    const Record records[] = {
        {u"CZ1"_s, 0, 100, 0, u""_s, u"添加会员时交费;实收100元，赠送0元"_s, u""_s, 100}, // the joining payment
        {u"CZ2"_s, 0, 200, 200, u"生日充值"_s, u"生日充值"_s, u"储值卡交费;生日充值"_s, 200},
        {u"CZ3"_s, 4, -50, -50, u""_s, u""_s, u"储值卡退费"_s, -50},
        {u"CZ4"_s, 0, 80, 80, u"储值卡交费"_s, u""_s, u"储值卡交费"_s, 80},           // already so
        {u"CZ5"_s, 0, 90, 0, u""_s, u""_s, u"储值卡交费"_s, 0},                       // paid otherwise than in cash
        {u"TC1"_s, 1, 300, 300, u"洗车卡"_s, u"套餐交费;洗车卡"_s, u"洗车卡"_s, 300}, // a package, no top-up
    };
    for (const Record &r : records) {
        // CZ5 puts its 90 in xyk, so its split already adds up to the amount received and its cash
        // has to stay 0. CZ1 has 0 in both columns.
        ASSERT_TRUE(execute(u"INSERT INTO Member_Account_FKJL (Member_ID, Date_Time, Fk_zt, SS, YH, xj, xyk, DJ_ID, "
                            "NR, BZ, Consumption_ZT) VALUES ('H1', '2026-12-01 09:00:00', ?, ?, 0, ?, ?, ?, ?, ?, 1)"_s,
                            {r.kind, r.ss, r.xj, r.number == u"CZ5"_s ? 90 : 0, r.number, r.nr, r.bz}));
        // The same payment goes into the second table, with one difference: the remark of CZ1 is
        // here the bare phrase without the amounts, so the joining payment has to be recognised in
        // both forms.
        ASSERT_TRUE(execute(u"INSERT INTO Member_Account (Member_ID, Date_Time, DJ_ID, Consumption_ZT, YS, SS, YH, xj, "
                            "xyk, NR, BZ) VALUES ('H1', '2026-12-01 09:00:00', ?, 1, ?, ?, 0, ?, ?, ?, ?)"_s,
                            {r.number, r.ss, r.ss, r.xj, r.number == u"CZ5"_s ? 90 : 0, r.nr,
                             r.number == u"CZ1"_s ? u"添加会员时交费"_s : r.bz}));
    }
    // Both rows lack a name. DW_ID H1 is the member stored above, while K1 is no member and its
    // row has another zt.
    ASSERT_TRUE(execute(u"INSERT INTO StockChange (id, zt, Date_Time, P_ID, DW_ID, DW_Name) VALUES "
                        "('XF1', 46, '2026-12-01 10:00:00', 'P1', 'H1', ''), "
                        "('XS1', 4, '2026-12-01 10:00:00', 'P1', 'K1', '')"_s));

    db::migrate(target(), migrations);
    // Both tables must end with the same content and cash, although the remark of CZ1 differed
    // between them.
    for (const Record &r : records) {
        for (const QString table : {u"Member_Account_FKJL"_s, u"Member_Account"_s}) {
            EXPECT_EQ(scalar(u"SELECT NR FROM %1 WHERE DJ_ID = ?"_s.arg(table), {r.number}).toString(), r.nrAfter)
                << r.number.toStdString() << " in " << table.toStdString();
            EXPECT_DOUBLE_EQ(scalar(u"SELECT xj FROM %1 WHERE DJ_ID = ?"_s.arg(table), {r.number}).toDouble(),
                             r.xjAfter)
                << r.number.toStdString() << " in " << table.toStdString();
        }
    }
    // The name can only come from the Member row of H1; the other row keeps its empty name.
    EXPECT_EQ(scalar(u"SELECT DW_Name FROM StockChange WHERE id = 'XF1'"_s).toString(), u"张三"_s);
    EXPECT_EQ(scalar(u"SELECT DW_Name FROM StockChange WHERE id = 'XS1'"_s).toString(), u""_s);
}

} // namespace
} // namespace schema_test
