// Suppliers through the server: the opening debt of a new supplier is an open bill and the
// balance, a change restates it only while nothing has moved the balance, deletes refuse suppliers in use, and every
// write needs the supplier right.
#include "db/transaction.h"
#include "lists_fixture.h"
#include "posting/books_check.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QJsonObject supplier(const QString &code, const QString &name, const QString &debt = u"0"_s,
                     const QString &category = u"00000001"_s)
{
    // The opening debt travels in Provide_Money, while Provide_Qcje, the column that stores it, is
    // sent as null. Whether the packet adds or changes a supplier isn't in it: the calls pass 0 or
    // 1 as a second parameter.
    return packetOf({{u"Provide_id"_s, u"string"_s, 50, code},
                     {u"Provide_Name"_s, u"string"_s, 200, name},
                     {u"Provide_NameShort"_s, u"string"_s, 50, u""_s},
                     {u"Provide_Linkman"_s, u"string"_s, 50, u"老王"_s},
                     {u"Provide_Tel"_s, u"string"_s, 50, u"0571-1234"_s},
                     {u"Provide_Address"_s, u"string"_s, 200, u""_s},
                     {u"Provide_Money"_s, u"currency"_s, 0, debt},
                     {u"Provide_BZ"_s, u"string"_s, 250, u""_s},
                     {u"Provide_Stop"_s, u"boolean"_s, 0, false},
                     {u"Provide_Qcje"_s, u"currency"_s, 0, QJsonValue()},
                     {u"mr"_s, u"boolean"_s, 0, true},
                     {u"P_Type"_s, u"string"_s, 50, category},
                     {u"u_name"_s, u"string"_s, 20, u"admin"_s}});
}

class Suppliers : public ListsFixture
{
protected:
    QString stored(const QString &code)
    {
        // The four columns are joined into one string, such as "杭州配件厂|hzpjc|00000001|1". The short
        // name goes out empty in the packet, so what stands in second place is the server's work.
        return scalar(u"SELECT Provide_Name || '|' || Provide_NameShort || '|' || P_Type || '|' || CAST(mr AS TEXT) "
                      "FROM ProvideBasic WHERE Provide_id = ?"_s,
                      {code})
            .toString();
    }
    // The balance and the opening debt.
    std::pair<double, double> money(const QString &code)
    {
        return {scalar(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = ?"_s, {code}).toDouble(),
                scalar(u"SELECT Provide_Qcje FROM ProvideBasic WHERE Provide_id = ?"_s, {code}).toDouble()};
    }
    void booksAgree()
    {
        // A read transaction opened directly on the demo set, past the server's methods.
        // checkBooks returns a list of disagreements, so empty means that the books agree. Tests
        // that write bills by hand must keep them in line with the balance, or this fails.
        db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Read);
        EXPECT_TRUE(posting::checkBooks(tx).isEmpty());
    }
};

TEST_F(Suppliers, anOpeningDebtIsAnOpenBillAndAChangeKeepsIt)
{
    ok(u"Update_Ghsxx"_s, {supplier(u"00001"_s, u"杭州配件厂"_s, u"1250.5"_s), 0});
    EXPECT_EQ(stored(u"00001"_s), u"杭州配件厂|hzpjc|00000001|1"_s);
    // The pairs are compared exactly, without a tolerance. That works because 1250.5 and the whole
    // amounts used below have exact binary forms; an amount like 0.1 could need a tolerance.
    EXPECT_EQ(money(u"00001"_s), std::make_pair(1250.5, 1250.5));
    // The debt must exist as a bill too, marked by Dj_zt 3 and its remark, with 1250.5 owed and
    // nothing paid.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PJ_RK WHERE Provide_id = '00001' AND Dj_zt = 3 AND sm = '期初建账' "
                    "AND YF_je = 1250.5 AND SF_je = 0"_s),
              1);
    booksAgree();

    // The editor sends the opening debt where the balance is.
    ok(u"Update_Ghsxx"_s, {supplier(u"00001"_s, u"杭州汽配厂"_s, u"1250.5"_s), 1});
    EXPECT_EQ(stored(u"00001"_s), u"杭州汽配厂|hzqpc|00000001|1"_s);
    EXPECT_EQ(money(u"00001"_s), std::make_pair(1250.5, 1250.5));
    // Still one bill: the change must neither add a second opening bill nor count the debt twice
    // in the balance.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PJ_RK"_s), 1);
    booksAgree();

    ok(u"Update_Ghsxx"_s, {supplier(u"00002"_s, u"无欠款"_s), 0});
    // A debt of 0 gets no opening bill, not one over 0.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PJ_RK WHERE Provide_id = '00002'"_s), 0);
    // 00001 and 00002 are taken, so the next number offered is 00003, with its leading zeros.
    EXPECT_EQ(call(u"Get_AutoGhsid"_s, {u"demo"_s, u""_s, u""_s}).text(1), u"00003"_s);
}

// A change restates the opening debt in its opening bill while the balance is still that debt; once
// business has moved the balance, or paid the opening bill off, the stored debt stays.
TEST_F(Suppliers, aChangeRestatesTheOpeningDebtOnlyWhileNothingMovedIt)
{
    // `money` is the expected balance and opening debt. In the purchase case 100 + 30 = 130, so
    // the 55 sent is ignored and {130, 100} stays. In the last case 10 of the opening bill is paid
    // and a new bill of 10 is open: 90 + 10 = 100. The balance equals the opening debt again, so
    // comparing those two isn't enough; the payment on the bill must count as well.
    const struct
    {
        const char *what;
        QString opening;
        QString business; // SQL run before the change, %1 the supplier
        QString changed;
        std::pair<double, double> money;
        int openingBills;
        double openingDebt;
    } cases[] = {
        {"untouched", u"1250.5"_s, u""_s, u"99"_s, {99, 99}, 1, 99},
        {"restated to nothing", u"40"_s, u""_s, u"0"_s, {0, 0}, 0, 0},
        {"from nothing to a prepayment", u"0"_s, u""_s, u"-20"_s, {-20, -20}, 1, -20},
        {"moved by a purchase",
         u"100"_s,
         u"INSERT INTO PJ_RK (id, Dj_zt, Provide_id, YF_je, SF_je, YH_je) VALUES ('RK-%1', 1, '%1', 30, 0, 0); "
         "UPDATE ProvideBasic SET Provide_Money = Provide_Money + 30 WHERE Provide_id = '%1'"_s,
         u"55"_s,
         {130, 100},
         1,
         100},
        {"opening bill partly paid, balance back at the opening debt",
         u"100"_s,
         u"UPDATE PJ_RK SET SF_je = 10 WHERE Provide_id = '%1'; "
         "INSERT INTO PJ_RK (id, Dj_zt, Provide_id, YF_je, SF_je, YH_je) VALUES ('RK-%1', 1, '%1', 10, 0, 0)"_s,
         u"55"_s,
         {100, 100},
         1,
         100},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so each gets its own supplier, R1 to R5, and the queries
        // below filter by that code.
        const QString code = u"R%1"_s.arg(++n);
        ok(u"Update_Ghsxx"_s, {supplier(code, u"甲"_s, c.opening), 0});
        // Read before the business SQL runs, because that adds further bills for the same
        // supplier. It is empty for the case that opens with no debt.
        const QString openingBill = scalar(u"SELECT id FROM PJ_RK WHERE Provide_id = ?"_s, {code}).toString();
        // The statements are run one by one, so they are split at "; ". Skipping empty parts
        // matters for the cases without business, whose empty text would otherwise be run as a
        // statement.
        for (const QString &sql : c.business.arg(code).split(u"; "_s, Qt::SkipEmptyParts)) {
            execDirect(sql);
        }
        ok(u"Update_Ghsxx"_s, {supplier(code, u"乙"_s, c.changed), 1});
        // The new name, and the short name y made from it, are saved in every case: a debt that
        // has to stay doesn't block the rest of the change.
        EXPECT_EQ(stored(code), u"乙|y|00000001|1"_s);
        EXPECT_EQ(money(code), c.money);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM PJ_RK WHERE Provide_id = ? AND Dj_zt = 3 AND sm = '期初建账'"_s, {code}),
                  c.openingBills);
        // A debt restated to 0 leaves no opening bill, so there is no amount to read in that case.
        if (c.openingBills == 1) {
            EXPECT_EQ(scalar(u"SELECT YF_je FROM PJ_RK WHERE Provide_id = ? AND Dj_zt = 3"_s, {code}).toDouble(),
                      c.openingDebt);
            // An existing bill is restated in place and keeps its id. The case that opened with
            // nothing has no earlier id to compare with.
            if (!openingBill.isEmpty()) {
                EXPECT_EQ(scalar(u"SELECT id FROM PJ_RK WHERE Provide_id = ? AND Dj_zt = 3"_s, {code}).toString(),
                          openingBill)
                    << "the opening bill keeps its number";
            }
        }
        booksAgree();
    }
}

TEST_F(Suppliers, refusedSavesChangeNothing)
{
    ok(u"Update_Ghsxx"_s, {supplier(u"00001"_s, u"甲"_s), 0});
    struct Case
    {
        const char *what;
        QJsonObject packet;
        int zt;
        QString message;
    };
    // The taken number and the unknown category carry a debt of 10, so a save that failed halfway
    // would leave a bill behind. The blank number is two spaces, not an empty string.
    const Case cases[] = {
        {"taken number", supplier(u"00001"_s, u"乙"_s, u"10"_s), 0, u"供货商编号“00001”已经存在"_s},
        {"unknown category", supplier(u"00002"_s, u"乙"_s, u"10"_s, u"99999999"_s), 0, u"供货商类型不存在：99999999"_s},
        {"blank number", supplier(u"  "_s, u"乙"_s), 0, u"供货商编号不能为空"_s},
        {"change of an unknown supplier", supplier(u"00009"_s, u"乙"_s), 1, u"供货商“00009”不存在"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refused(u"Update_Ghsxx"_s, {c.packet, c.zt}), c.message);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ProvideBasic"_s), 1);
    // The supplier saved at the start has no debt, so any bill found here would come from a
    // refused save.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PJ_RK"_s), 0);
}

TEST_F(Suppliers, suppliersInUseAreNotDeleted)
{
    // D1 is held by its debt and M1 by the movement added below; F1 and F2 have neither.
    ok(u"Update_Ghsxx"_s, {supplier(u"D1"_s, u"欠款"_s, u"5"_s), 0});
    ok(u"Update_Ghsxx"_s, {supplier(u"M1"_s, u"有进货"_s), 0});
    ok(u"Update_Ghsxx"_s, {supplier(u"F1"_s, u"空闲"_s), 0});
    ok(u"Update_Ghsxx"_s, {supplier(u"F2"_s, u"空闲"_s), 0});
    // DW_ID holds the code of the other party, and zt tells which kind: this row, with zt 2,
    // counts against supplier M1.
    execDirect(u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, sl, DW_ID) VALUES ('RK1', 2, 0, 'A', 1, 'M1')"_s);
    // A customer who happens to have F1's code: the sale and the parked sale name the customer.
    execDirect(u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, sl, DW_ID) VALUES ('XS1', 4, 0, 'A', 1, 'F1')"_s);
    execDirect(u"INSERT INTO TempSheet (id, zt, Provide_id, KhHyZt) VALUES ('LS1', 4, 'F1', 0)"_s);

    // The batch is refused as a whole. The message names just the two that block it, but F1, which
    // could be deleted, stays too, as the count of 4 shows.
    EXPECT_EQ(refused(u"Delete_Ghsxx_Pl"_s, {columnPacket(u"Provide_id"_s, {u"F1"_s, u"D1"_s, u"M1"_s})}),
              u"以下供货商已有业务往来或欠款，不能删除：D1，M1"_s);
    EXPECT_EQ(refused(u"Delete_Ghsxx"_s, {u"D1"_s}), u"以下供货商已有业务往来或欠款，不能删除：D1"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ProvideBasic"_s), 4);

    ok(u"Delete_Ghsxx"_s, {u"F1"_s});
    ok(u"Delete_Ghsxx_Pl"_s, {columnPacket(u"Provide_id"_s, {u"F2"_s})});
    // D1 and M1 are left. F1 could go although a customer's sale carries the same code.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ProvideBasic"_s), 2);
}

TEST_F(Suppliers, movingToACategory)
{
    ok(u"Update_Ghsxx"_s, {supplier(u"A"_s, u"甲"_s), 0});
    ok(u"Update_Ghsxx"_s, {supplier(u"B"_s, u"乙"_s), 0});
    execDirect(u"INSERT INTO Provide_Type (Father_Num, Child_Num, NoteName, Folder, FileType) "
               "VALUES ('00000001', '00000002', '轮胎', 0, 0)"_s);
    // A exists and X doesn't. The zero below shows that A wasn't moved before X was found missing.
    EXPECT_EQ(refused(u"Update_Ghsxx_lb"_s, {u"00000002"_s, columnPacket(u"Provide_id"_s, {u"A"_s, u"X"_s})}),
              u"供货商“X”不存在"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ProvideBasic WHERE P_Type = '00000002'"_s), 0);
    ok(u"Update_Ghsxx_lb"_s, {u"00000002"_s, columnPacket(u"Provide_id"_s, {u"A"_s, u"B"_s})});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ProvideBasic WHERE P_Type = '00000002'"_s), 2);
}

TEST_F(Suppliers, everyWriteNeedsTheSupplierRight)
{
    ok(u"Update_Ghsxx"_s, {supplier(u"A"_s, u"甲"_s), 0});
    QString rights(30, u'1');
    // Position 11 alone is denied, so the refusals can't come from another missing right.
    rights[11] = u'0';
    const QString clerk = logInClerk(u"clerk"_s, rights);
    // Each entry is a method name followed by its parameters. They would be valid for an operator
    // who holds the right, so the message can only be about the right.
    const QJsonArray writes[] = {
        {u"Update_Ghsxx"_s, supplier(u"B"_s, u"乙"_s, u"3"_s), 0},
        {u"Update_Ghsxx"_s, supplier(u"A"_s, u"改"_s), 1},
        {u"Delete_Ghsxx"_s, u"A"_s},
        {u"Delete_Ghsxx_Pl"_s, columnPacket(u"Provide_id"_s, {u"A"_s})},
        {u"Update_Ghsxx_lb"_s, u"00000001"_s, columnPacket(u"Provide_id"_s, {u"A"_s})},
    };
    // The entry is taken by value because takeAt removes the method name from it; what is left is
    // the parameter list.
    for (QJsonArray w : writes) {
        const QString method = w.takeAt(0).toString();
        SCOPED_TRACE(method.toStdString());
        EXPECT_EQ(refused(method, w, clerk), u"您没有权限操作该功能！"_s);
    }
    // The name is still 甲, so the change to 改 was not saved. Supplier B would have come with a
    // debt of 3, so an opening bill would betray a half-done add.
    EXPECT_EQ(stored(u"A"_s), u"甲|j|00000001|1"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ProvideBasic"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PJ_RK"_s), 0);
}

} // namespace
