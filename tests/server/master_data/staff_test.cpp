// Staff through the server's endpoint: the editor's save and what a change keeps and renames,
// deletes refused while anything names the person, and the commission settings with their tiers.
#include "editor_methods_fixture.h"

using namespace Qt::Literals::StringLiterals;
using namespace editor_methods;

namespace {

// A complete editor record in which `changes` replaces single cells by name. The short name goes
// out empty so that a test can see the server fill it in.
QJsonObject staff(const QString &code, const QString &name, const QList<Cell> &changes = {})
{
    return row(with({{u"Personnel_id"_s, code},
                     {u"Personnel_Name"_s, name},
                     {u"Personnel_NameShort"_s, u""_s},
                     {u"Personnel_Section"_s, u"维修部"_s},
                     {u"Personnel_Stop"_s, false},
                     {u"Personnel_BZ"_s, u""_s},
                     {u"Chain_Name"_s, u"总店"_s}},
                    changes));
}

// The commission mode travels as `zt`. The name is sent empty and the save is still accepted, so
// the code alone picks the person; the share matters to the test of mode 3.
QJsonObject commission(const QString &code, int mode, double profitShare = 0)
{
    return row({{u"Personnel_id"_s, code},
                {u"Personnel_Name"_s, u""_s},
                {u"zt"_s, mode},
                {u"Personnel_Tc_Je"_s, profitShare}});
}

// One commission tier. `low` is sent as Tc_SX, `high` as Tc_XX and `value` as Tc_JE; tierRows()
// and its ORDER BY rely on the same assignment.
struct Band
{
    double low;
    double high;
    double value;
};

// Builds the tier list that goes with commission(). Tc_zt is sent as 0 for each tier, whatever the
// mode, so a stored 1 can only come from the server.
QJsonObject tiers(const QList<Band> &bands)
{
    QList<QJsonArray> rows;
    for (const Band &b : bands) {
        // The amounts go out as text in the default number format of arg(), which keeps six
        // significant digits: enough for 5000.01, but 10000.01 would lose its cent.
        rows << QJsonArray{u"%1"_s.arg(b.low), u"%1"_s.arg(b.high), 0, u"%1"_s.arg(b.value), u"说明"_s};
    }
    return QJsonObject{
        {u"fields"_s, QJsonArray{QJsonObject{{u"name"_s, u"Tc_SX"_s}, {u"type"_s, u"currency"_s}},
                                 QJsonObject{{u"name"_s, u"Tc_XX"_s}, {u"type"_s, u"currency"_s}},
                                 QJsonObject{{u"name"_s, u"Tc_zt"_s}, {u"type"_s, u"integer"_s}},
                                 QJsonObject{{u"name"_s, u"Tc_JE"_s}, {u"type"_s, u"currency"_s}},
                                 QJsonObject{{u"name"_s, u"Tc_bz"_s}, {u"type"_s, u"string"_s}, {u"size"_s, 100}}}},
        {u"rows"_s, [&] {
             // Appending row by row keeps each tier a nested array of its own, and an empty band
             // list gives an empty `rows`, which the refusal cases without tiers need.
             QJsonArray a;
             for (const QJsonArray &r : rows) {
                 a.append(r);
             }
             return a;
         }()}};
}

class Staff : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The second argument is 0 for a new person and 1 for a change to an existing one. Each
        // test starts with Y1 as the one person on file.
        accepted(u"Update_ygxx"_s, {staff(u"Y1"_s, u"张师傅"_s), 0});
    }
    // The person's tiers in order of their lower bound, as "low-high:kind".
    QString tierRows()
    {
        // scalar() yields one value, so each tier takes three queries with the same OFFSET. They
        // meet the same row as long as no two tiers share a lower bound.
        QStringList rows;
        const int n = count(u"SELECT COUNT(*) FROM Personnel_Tc WHERE Personnel_id = 'Y1'"_s);
        for (int i = 0; i < n; ++i) {
            auto at = [&](const QString &column) {
                return scalar(u"SELECT %1 FROM Personnel_Tc WHERE Personnel_id = 'Y1' ORDER BY Tc_SX LIMIT 1 OFFSET ?"_s
                                  .arg(column),
                              {i})
                    .toDouble();
            };
            rows << u"%1-%2:%3"_s.arg(at(u"Tc_SX"_s)).arg(at(u"Tc_XX"_s)).arg(at(u"Tc_zt"_s));
        }
        return rows.join(u' ');
    }
};

TEST_F(Staff, aChangeKeepsTheCommissionAndRenamesTheLiveReferencesOnly)
{
    // The short name was sent empty and comes back as the pinyin initials of the name; the rename
    // below has to work them out anew.
    EXPECT_EQ(text(u"SELECT Personnel_NameShort || '|' || Chain_Name FROM PersonnelBasic WHERE Personnel_id = 'Y1'"_s),
              u"zsf|总店"_s);
    // These four columns are not part of the editor's packet. A save that rewrote the whole row
    // would wipe them, so they get values that are easy to recognise afterwards.
    execDirect(u"UPDATE PersonnelBasic SET Personnel_Tc = 3, Personnel_Tc_Je = 12.5, Personnel_Repair = 1, "
               "Personnel_Group = '一组' WHERE Personnel_id = 'Y1'"_s);
    execDirect(u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Personnel_Name) VALUES ('K1', '客户', '张师傅')"_s);
    execDirect(u"UPDATE Users SET Ht_Myyg = '张师傅' WHERE U_Name = 'admin'"_s);
    execDirect(
        u"INSERT INTO Personnel_Tc (Personnel_id, Personnel_Name, Tc_SX, Tc_XX) VALUES ('Y1', '张师傅', 0, 9)"_s);
    // A stock movement is a record of the past: unlike the customer, the user and the tiers above,
    // it has to keep the old name.
    execDirect(u"INSERT INTO StockChange (id, P_ID, Personnel_Name) VALUES ('CK1', 'A', '张师傅')"_s);

    accepted(u"Update_ygxx"_s, {staff(u"Y1"_s, u"李师傅"_s, {{u"Personnel_Stop"_s, true}}), 1});
    EXPECT_EQ(text(u"SELECT Personnel_Name || '|' || Personnel_NameShort || '|' || CAST(Personnel_Stop AS TEXT) || "
                   "'|' || CAST(Personnel_Tc AS TEXT) || '|' || CAST(Personnel_Repair AS TEXT) || '|' || "
                   "Personnel_Group FROM PersonnelBasic WHERE Personnel_id = 'Y1'"_s),
              u"李师傅|lsf|1|3|1|一组"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT Personnel_Tc_Je FROM PersonnelBasic WHERE Personnel_id = 'Y1'"_s).toDouble(),
                     12.5);
    EXPECT_EQ(text(u"SELECT C_Personnel_Name FROM CustomerBasic WHERE C_ID = 'K1'"_s), u"李师傅"_s);
    EXPECT_EQ(text(u"SELECT Ht_Myyg FROM Users WHERE U_Name = 'admin'"_s), u"李师傅"_s);
    EXPECT_EQ(text(u"SELECT Personnel_Name FROM Personnel_Tc WHERE Personnel_id = 'Y1'"_s), u"李师傅"_s);
    EXPECT_EQ(text(u"SELECT Personnel_Name FROM StockChange WHERE id = 'CK1'"_s), u"张师傅"_s) << "history stays";
}

TEST_F(Staff, refusedSavesStoreNothing)
{
    accepted(u"Update_ygxx"_s, {staff(u"Y2"_s, u"王师傅"_s), 0});
    struct Case
    {
        const char *what;
        QJsonObject packet;
        int zt;
        QString message;
    };
    // Apart from the fault under test each packet is acceptable, so the message shows which check
    // refused it. The rename case needs Y2, added above, as a second person whose new name is
    // taken by Y1.
    const Case cases[] = {
        {"taken code", staff(u"Y1"_s, u"赵师傅"_s), 0, u"员工编号“Y1”已经存在"_s},
        {"taken name", staff(u"Y3"_s, u"张师傅"_s), 0, u"员工姓名“张师傅”已经存在"_s},
        {"rename to a taken name", staff(u"Y2"_s, u"张师傅"_s), 1, u"员工姓名“张师傅”已经存在"_s},
        {"unknown branch", staff(u"Y3"_s, u"赵师傅"_s, {{u"Chain_Name"_s, u"没有的分店"_s}}), 0,
         u"所属分店“没有的分店”不存在"_s},
        {"empty name", staff(u"Y3"_s, u" "_s), 0, u"员工姓名不能为空"_s},
        {"unknown staff", staff(u"Y9"_s, u"赵师傅"_s), 1, u"员工“Y9”不存在"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        refused(u"Update_ygxx"_s, {c.packet, c.zt}, c.message);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PersonnelBasic"_s), 2);
    EXPECT_EQ(text(u"SELECT Personnel_Name FROM PersonnelBasic WHERE Personnel_id = 'Y2'"_s), u"王师傅"_s);
    // Staff added from a bill screen come without a branch.
    accepted(u"Update_ygxx"_s, {staff(u"Y3"_s, u"钱师傅"_s, {{u"Chain_Name"_s, u""_s}}), 0});
}

TEST_F(Staff, aDeleteIsRefusedWhileAnyBillOrCommissionNamesThePerson)
{
    // The `pgd` row lists two names separated by a comma, so the check has to find the person
    // inside a list and not just compare the whole column.
    const QString rows[] = {
        u"INSERT INTO StockChange (id, P_ID, Personnel_Name) VALUES ('x', 'A', '张师傅')"_s,
        u"INSERT INTO PJ_RK (id, Personnel_Name) VALUES ('x', '张师傅')"_s,
        u"INSERT INTO TempSheet (id, Personnel_Name) VALUES ('x', '张师傅')"_s,
        u"INSERT INTO pgd (id, Personnel_Name_wx) VALUES ('x', '李四,张师傅')"_s,
        u"INSERT INTO Items_Ygtc (djid, ygmc) VALUES ('x', '张师傅')"_s,
        u"INSERT INTO ygtcjl (ygmc) VALUES ('张师傅')"_s,
        u"INSERT INTO Xj_Yh_jl (T_ID, Personnel_Name) VALUES ('x', '张师傅')"_s,
    };
    for (const QString &sql : rows) {
        SCOPED_TRACE(sql.toStdString());
        execDirect(sql);
        refused(u"Delete_ygxx"_s, {u"Y1"_s}, u"该员工已经发生过业务，不能删除！"_s);
        const QString table = sql.section(u' ', 2, 2);
        execDirect(u"DELETE FROM %1"_s.arg(table));
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM PersonnelBasic WHERE Personnel_id = 'Y1'"_s), 1);
    }
    const QString clerk = clerkWithout(15);
    refused(u"Delete_ygxx"_s, {u"Y1"_s}, u"您没有权限操作该功能！"_s, clerk);
    // Tiers are the person's own settings and not business done: they do not block the delete and
    // must disappear with it, unlike the commission rows above.
    accepted(u"Update_ygxx_tc"_s, {commission(u"Y1"_s, 2), tiers({{0, 100, 1}})});
    accepted(u"Delete_ygxx"_s, {u"Y1"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PersonnelBasic"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Personnel_Tc"_s), 0);
}

TEST_F(Staff, commissionModesKeepTheirOwnTiersOnly)
{
    // The higher band is sent first and the cent between 5000 and 5000.01 keeps the two apart;
    // tierRows() sorts by lower bound, so the order of sending does not show.
    accepted(u"Update_ygxx_tc"_s, {commission(u"Y1"_s, 2), tiers({{5000.01, 10000, 5}, {0, 5000, 3}})});
    EXPECT_EQ(tierRows(), u"0-5000:0 5000.01-10000:0"_s);
    EXPECT_EQ(count(u"SELECT Personnel_Tc FROM PersonnelBasic WHERE Personnel_id = 'Y1'"_s), 2);

    // Bands that touch share their bound; the higher band pays for it.
    accepted(u"Update_ygxx_tc"_s, {commission(u"Y1"_s, 2), tiers({{10000, 50000, 5}, {0, 10000, 3}})});
    EXPECT_EQ(tierRows(), u"0-10000:0 10000-50000:0"_s);

    // Mode 4 stores kind 1 although tiers() sends 0, so the kind follows from the mode. The two
    // tiers of the save before are replaced, not added to.
    accepted(u"Update_ygxx_tc"_s, {commission(u"Y1"_s, 4), tiers({{100, 100, 20}})});
    EXPECT_EQ(tierRows(), u"100-100:1"_s) << "equal bounds cover exactly that amount";

    // Mode 3 keeps the percentage and no tiers, whatever the hidden list still holds.
    accepted(u"Update_ygxx_tc"_s, {commission(u"Y1"_s, 3, 12.5), tiers({{0, 100, 20}})});
    EXPECT_EQ(tierRows(), u""_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT Personnel_Tc_Je FROM PersonnelBasic WHERE Personnel_id = 'Y1'"_s).toDouble(),
                     12.5);

    // Back to mode 2 with one known tier, the state that the refusals below must leave untouched.
    accepted(u"Update_ygxx_tc"_s, {commission(u"Y1"_s, 2), tiers({{0, 50, 1}})});
    struct Case
    {
        const char *what;
        QJsonObject header;
        QList<Band> bands;
        QString message;
    };
    // Touching bands were accepted above, where one ended as the next began. Here both start at
    // 100, so 100 to 100 lies inside 100 to 200. The message names the bands sorted by lower and
    // then upper bound, not in the order sent.
    const Case cases[] = {
        {"inverted", commission(u"Y1"_s, 2), {{100, 50, 1}}, u"等级下限不能大于等级上限！"_s},
        {"overlapping",
         commission(u"Y1"_s, 4),
         {{0, 100, 1}, {50, 200, 2}},
         u"提成等级[0至100]与[50至200]重叠，请重新设置！"_s},
        {"starting at the same amount",
         commission(u"Y1"_s, 2),
         {{100, 200, 2}, {100, 100, 1}},
         u"提成等级[100至100]与[100至200]重叠，请重新设置！"_s},
        {"negative", commission(u"Y1"_s, 2), {{-1, 10, 1}}, u"提成等级和提成金额不能为负数！"_s},
        {"unknown mode", commission(u"Y1"_s, 5), {}, u"提成方式不正确：5"_s},
        {"unknown staff", commission(u"Y9"_s, 0), {}, u"员工“Y9”不存在"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        refused(u"Update_ygxx_tc"_s, {c.header, tiers(c.bands)}, c.message);
    }
    EXPECT_EQ(tierRows(), u"0-50:0"_s);
    EXPECT_EQ(count(u"SELECT Personnel_Tc FROM PersonnelBasic WHERE Personnel_id = 'Y1'"_s), 2);
}

TEST_F(Staff, newCodesFollowTheLargestNumericCode)
{
    // Y1 is on file too but is not a number, so it plays no part: the largest numeric code is 41,
    // and 42 comes back padded to the same five digits.
    accepted(u"Update_ygxx"_s, {staff(u"00041"_s, u"孙师傅"_s), 0});
    const Reply r = run(u"Get_AutoYgid"_s, {u""_s});
    ASSERT_EQ(r.code(), 0);
    EXPECT_EQ(r.text(1), u"00042"_s);
}

} // namespace
