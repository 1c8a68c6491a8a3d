// Expense and income categories through the server: adding and renaming refuse an empty or taken
// name of the same kind, a rename reaches the entries of that kind, and a delete refuses a
// category that entries of either kind name or that is gone; a refusal changes nothing.
#include "money_packets.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class ExpenseCategories : public MoneyFixture
{
protected:
    Reply saveCategory(const QString &name, const QString &kind, qint64 id = 0, const QString &oldName = {},
                       const QString &clientId = defaultClient)
    {
        return call(u"Update_Money_FyZc_Mc"_s, {u"demo"_s, u""_s, name, kind, u"备注"_s, oldName, id}, clientId);
    }
    Reply deleteCategory(qint64 id, const QString &clientId = defaultClient)
    {
        return call(u"Delete_Fy_Sr"_s, {u"demo"_s, u""_s, id}, clientId);
    }
    qint64 idOf(const QString &name, const QString &kind)
    {
        return scalar(u"SELECT id FROM Fy_Sr WHERE mc = ? AND zt = ?"_s, {name, kind}).toLongLong();
    }
    QString categories()
    {
        QStringList rows;
        for (const QVariant &v : column(u"SELECT zt || ':' || mc || ':' || bz FROM Fy_Sr"_s)) {
            rows << v.toString();
        }
        rows.sort();
        return rows.join(u' ');
    }
};

TEST_F(ExpenseCategories, aRenameReachesTheEntriesOfItsKindOnly)
{
    expectOk(saveCategory(u"  水电  "_s, u"费用"_s));
    expectOk(saveCategory(u"水电"_s, u"收入"_s)); // the same name under the other kind is another category
    expectOk(expense(0, u"水电"_s, cash, u"40"_s));
    expectOk(expense(1, u"水电"_s, cash, u"5"_s));
    const qint64 id = idOf(u"水电"_s, u"费用"_s);
    ASSERT_NE(id, 0);
    expectOk(saveCategory(u"水电费"_s, u"费用"_s, id, u"水电"_s));
    EXPECT_EQ(scalar(u"SELECT mc FROM Fy_Sr_jl WHERE zt = 0 AND je = 40"_s).toString(), u"水电费"_s);
    EXPECT_EQ(scalar(u"SELECT mc FROM Fy_Sr_jl WHERE zt = 1 AND je = 5"_s).toString(), u"水电"_s);
    // Keeping the name while changing the remark is no duplicate of itself.
    expectOk(call(u"Update_Money_FyZc_Mc"_s, {u"demo"_s, u""_s, u"水电费"_s, u"费用"_s, u"按月"_s, u"水电费"_s, id}));
    EXPECT_EQ(categories(), u"收入:废品: 收入:水电:备注 费用:房租: 费用:水电费:按月"_s);
}

TEST_F(ExpenseCategories, refusedSavesAndDeletesChangeNothing)
{
    expectOk(saveCategory(u"水电"_s, u"费用"_s));
    expectOk(expense(1, u"废品"_s, cash, u"5"_s));
    const qint64 rent = idOf(u"房租"_s, u"费用"_s);
    const qint64 scrap = idOf(u"废品"_s, u"收入"_s);
    const qint64 power = idOf(u"水电"_s, u"费用"_s);
    // An expense category named like the income category that entries use.
    expectOk(saveCategory(u"废品"_s, u"费用"_s));
    const qint64 scrapExpense = idOf(u"废品"_s, u"费用"_s);
    const QString before = categories();
    struct Case
    {
        const char *what;
        std::function<Reply()> run;
        int httpStatus;
        QString message;
    };
    const Case cases[] = {
        {"an empty name", [&] { return saveCategory(u"  "_s, u"收入"_s); }, 200, u"收入名称不能为空！"_s},
        {"a taken name of the kind", [&] { return saveCategory(u"房租"_s, u"费用"_s); }, 200,
         u"费用名称[房租]已经存在！"_s},
        {"a rename onto a taken name", [&] { return saveCategory(u"房租"_s, u"费用"_s, power, u"水电"_s); }, 200,
         u"费用名称[房租]已经存在！"_s},
        {"a rename of a category that is gone", [&] { return saveCategory(u"新名"_s, u"费用"_s, 9999, u"旧名"_s); },
         200, u"不存在"_s},
        {"a rename under the other kind", [&] { return saveCategory(u"新名"_s, u"收入"_s, rent, u"房租"_s); }, 200,
         u"不存在"_s},
        {"an unknown kind", [&] { return saveCategory(u"新名"_s, u"其它"_s); }, 400, {}},
        {"a name longer than its column", [&] { return saveCategory(QString(51, u'x'), u"费用"_s); }, 400, {}},
        {"a delete of a category in use", [&] { return deleteCategory(scrap); }, 200, u"收入已经在使用，不能删除！"_s},
        {"a delete of a category whose name the other kind uses", [&] { return deleteCategory(scrapExpense); }, 200,
         u"费用已经在使用，不能删除！"_s},
        {"a delete of a category that is gone", [&] { return deleteCategory(9999); }, 200, u"不存在"_s},
    };
    for (const Case &c : cases) {
        const Reply r = c.run();
        ASSERT_EQ(r.status, c.httpStatus) << c.what << ": " << r.error().toStdString();
        if (c.httpStatus == 200) {
            EXPECT_EQ(r.code(), 1) << c.what;
            EXPECT_TRUE(r.text(0).contains(c.message)) << c.what << ": " << r.text(0).toStdString();
        }
        EXPECT_EQ(categories(), before) << c.what;
    }
    expectOk(deleteCategory(power));
    EXPECT_EQ(idOf(u"水电"_s, u"费用"_s), 0);
}

TEST_F(ExpenseCategories, eachKindNeedsTheRightOfItsListWindow)
{
    // A cashier with the income list (right 2) but not the expense list (right 1).
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Money) VALUES ('02', 'cashier', 1, '0111111111')"_s);
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('cashier', ?)"_s, {passwordHash(u"pw"_s)});
    const QString cashier = u"tamrix-cashier00000000000000000000000000"_s;
    logIn(cashier, u"cashier"_s, u"pw"_s);
    const QString denied = u"您没有权限操作该功能！"_s;
    EXPECT_EQ(saveCategory(u"水电"_s, u"费用"_s, 0, {}, cashier).text(0), denied);
    EXPECT_EQ(deleteCategory(idOf(u"房租"_s, u"费用"_s), cashier).text(0), denied);
    expectOk(saveCategory(u"利息"_s, u"收入"_s, 0, {}, cashier));
    expectOk(deleteCategory(idOf(u"利息"_s, u"收入"_s), cashier));
}

} // namespace
