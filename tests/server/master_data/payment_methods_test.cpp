// Payment methods through the server's endpoint: adding, renaming with every reference, the
// opening amount locked once used, and deletes refused while anything names the method.
#include "editor_methods_fixture.h"

using namespace Qt::Literals::StringLiterals;
using namespace editor_methods;

namespace {

// The single row carries no column names, so its six values must stay in the order of the `fields`
// list. The tests send `zt` 1 without an old name to add a method, and 2 with the old name to
// change one.
QJsonObject method(int zt, const QString &name, const QString &opening, const QString &oldName = {},
                   bool onAccountPurchases = false, bool onAccountSales = false)
{
    return QJsonObject{
        {u"fields"_s,
         QJsonArray{QJsonObject{{u"name"_s, u"Settlement"_s}, {u"type"_s, u"string"_s}, {u"size"_s, 50}},
                    QJsonObject{{u"name"_s, u"S_Money"_s}, {u"type"_s, u"currency"_s}},
                    QJsonObject{{u"name"_s, u"zt"_s}, {u"type"_s, u"integer"_s}},
                    QJsonObject{{u"name"_s, u"Old_Settlement"_s}, {u"type"_s, u"string"_s}, {u"size"_s, 50}},
                    QJsonObject{{u"name"_s, u"jhqk"_s}, {u"type"_s, u"boolean"_s}},
                    QJsonObject{{u"name"_s, u"xsqk"_s}, {u"type"_s, u"boolean"_s}}}},
        {u"rows"_s, QJsonArray{QJsonArray{name, opening, zt, oldName, onAccountPurchases, onAccountSales}}}};
}

// Rows that name the payment method "银行", one per table that can.
const QString references[] = {
    u"INSERT INTO PJ_CK (id, Settlement) VALUES ('x', '银行')"_s,
    u"INSERT INTO PJ_RK (id, Settlement) VALUES ('x', '银行')"_s,
    u"INSERT INTO StockChange (id, P_ID, Settlement) VALUES ('x', 'A', '银行')"_s,
    u"INSERT INTO TempSheet (id, Settlement) VALUES ('x', '银行')"_s,
    u"INSERT INTO PJ_CK_Temp (id, Settlement) VALUES ('x', '银行')"_s,
    u"INSERT INTO M_Money (M_ID, Settlement) VALUES ('x', '银行')"_s,
    u"INSERT INTO Fy_Sr_jl (mc, Settlement) VALUES ('x', '银行')"_s,
    u"INSERT INTO Xj_Yh_jl (T_ID, mc) VALUES ('x', '银行')"_s,
    u"INSERT INTO GhsFk (FkTo_ID, Settlement) VALUES ('x', '银行')"_s,
    u"INSERT INTO KHFk (FkTo_ID, Settlement) VALUES ('x', '银行')"_s,
};

// Takes the third space-separated word, so "INSERT INTO PJ_CK (id, ..." gives "PJ_CK". The
// statements need single spaces and one before the bracket, or the column list would stick to the
// table name.
QString tableOf(const QString &insert)
{
    return insert.section(u' ', 2, 2);
}

class PaymentMethods : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // A skip in the base SetUp() returns from that function alone, so this one has to stop by
        // itself before it calls the server.
        if (IsSkipped()) {
            return;
        }
        accepted(u"Update_Settlement"_s, {method(1, u"银行"_s, u"500"_s, u""_s, true, true)});
    }
    // Both readers find the row by the name SetUp() gave it, so a test that renames the method has
    // to query the new name itself.
    double opening() { return scalar(u"SELECT S_Money FROM Settlement WHERE Settlement = '银行'"_s).toDouble(); }
    double balance() { return scalar(u"SELECT dqje FROM Settlement WHERE Settlement = '银行'"_s).toDouble(); }
};

TEST_F(PaymentMethods, anUnusedMethodChangesItsOpeningAmountAndBalance)
{
    EXPECT_EQ(text(u"SELECT CAST(jhqk AS TEXT) || CAST(xsqk AS TEXT) FROM Settlement WHERE Settlement = '银行'"_s),
              u"11"_s);
    EXPECT_DOUBLE_EQ(balance(), 500);
    refused(u"Update_Settlement"_s, {method(1, u"银行"_s, u"0"_s)}, u"付款方式“银行”已经存在"_s);
    refused(u"Update_Settlement"_s, {method(2, u"现金"_s, u"0"_s, u"银行"_s)}, u"付款方式“现金”已经存在"_s);
    refused(u"Update_Settlement"_s, {method(2, u"银行卡"_s, u"0"_s, u"没有的"_s)}, u"付款方式“没有的”不存在"_s);
    refused(u"Update_Settlement"_s, {method(1, u" "_s, u"0"_s)}, u"付款方式不能为空！"_s);
    // The four refusals stored nothing: one method was there before SetUp() added its own.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Settlement"_s), 2);

    execDirect(u"UPDATE Settlement SET dqje = dqje + 40 WHERE Settlement = '银行'"_s); // as a money row would
    // The balance moves by the change of the opening amount: 500 + 40 is 540, and going from 500
    // to 300 takes off 200, leaving 340. Old and new name are equal here, which must not count as
    // a duplicate.
    accepted(u"Update_Settlement"_s, {method(2, u"银行"_s, u"300"_s, u"银行"_s)});
    EXPECT_DOUBLE_EQ(opening(), 300);
    EXPECT_DOUBLE_EQ(balance(), 340);
}

TEST_F(PaymentMethods, aRenameCarriesEveryReferenceAndAUsedMethodKeepsItsOpeningAmount)
{
    for (const QString &sql : references) {
        execDirect(sql);
    }
    // The 9999 is not refused but ignored, because rows now use the method; the name and the two
    // flags in the same packet still take effect.
    accepted(u"Update_Settlement"_s, {method(2, u"建设银行"_s, u"9999"_s, u"银行"_s, false, true)});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Settlement WHERE Settlement = '银行'"_s), 0);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT S_Money FROM Settlement WHERE Settlement = '建设银行'"_s).toDouble(), 500);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT dqje FROM Settlement WHERE Settlement = '建设银行'"_s).toDouble(), 500);
    EXPECT_EQ(text(u"SELECT CAST(jhqk AS TEXT) || CAST(xsqk AS TEXT) FROM Settlement WHERE Settlement = '建设银行'"_s),
              u"01"_s);
    for (const QString &sql : references) {
        SCOPED_TRACE(sql.toStdString());
        // Xj_Yh_jl holds the method's name in `mc`; the Fy_Sr_jl row also fills an `mc`, but names
        // the method in Settlement.
        const QString column = tableOf(sql) == u"Xj_Yh_jl"_s ? u"mc"_s : u"Settlement"_s;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1 WHERE %2 = '建设银行'"_s.arg(tableOf(sql), column)), 1);
    }
}

TEST_F(PaymentMethods, aDeleteIsRefusedWhileAnythingNamesTheMethod)
{
    for (const QString &sql : references) {
        SCOPED_TRACE(sql.toStdString());
        // One row at a time, removed again below, so that each refusal can come from this table
        // alone.
        execDirect(sql);
        refused(u"Delete_Settlement"_s, {u"银行"_s}, u"该付款方式已经在使用，不能删除！"_s);
        execDirect(u"DELETE FROM %1"_s.arg(tableOf(sql)));
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Settlement WHERE Settlement = '银行'"_s), 1);
    // No row names the method at this point, so the clerk's refusals come from the missing right
    // and not from a reference.
    const QString clerk = clerkWithout(26);
    refused(u"Delete_Settlement"_s, {u"银行"_s}, u"您没有权限操作该功能！"_s, clerk);
    refused(u"Update_Settlement"_s, {method(1, u"微信"_s, u"0"_s)}, u"您没有权限操作该功能！"_s, clerk);
    refused(u"Delete_Settlement"_s, {u"没有的"_s}, u"付款方式“没有的”不存在"_s);
    // With the referring rows gone the delete passes, although the method still has its opening
    // amount of 500.
    accepted(u"Delete_Settlement"_s, {u"银行"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Settlement"_s), 1);
}

} // namespace
