/*
 * Brings the account set to the same known state before each finance test and gives the tests
 * access to it. Seeding goes straight to the server's database, while value and money read through
 * the client's own query call, so a failed read reports the client's messages.
 */
#include "finance_fixture.h"

#include "base/U_Public.h"
#include "base/query.h"
#include "finance/finance_screens.h"

#include <QStringList>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

void FinanceClient::SetUpTestSuite()
{
    LoggedInClient::SetUpTestSuite();
    finance::registerScreens();
}

void FinanceClient::SetUp()
{
    LoggedInClient::SetUp();
    // A skip or fatal failure in the base set-up does not stop this method by itself.
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    for (const QString &table : {u"Xj_Yh_jl"_s, u"Fy_Sr_jl"_s, u"Fy_Sr"_s, u"PJ_CK"_s, u"PJ_RK"_s, u"M_Money"_s,
                                 u"Settlement"_s, u"UseLog"_s}) {
        seed(u"DELETE FROM "_s + table);
    }
    seed(u"INSERT INTO Settlement (Settlement, S_Money, dqje, jhqk, xsqk) VALUES ('现金', 500, 500, 0, 0), "
         "('银行', 1000, 1000, 0, 0)"_s);
    // PersonnelBasic is not emptied above, so the row is removed first to keep 陈刚 single.
    seed(u"DELETE FROM PersonnelBasic WHERE Personnel_Name = '陈刚'"_s);
    seed(u"INSERT INTO PersonnelBasic (Personnel_Name, Personnel_Stop) VALUES ('陈刚', 0)"_s);
    seed(u"INSERT INTO Fy_Sr (mc, zt, bz) VALUES ('房租', '费用', ''), ('废品', '收入', '')"_s);
    dialogs->clear();
}

void FinanceClient::seed(const QString &sql)
{
    const QString error = server->execInAccountSet(sql);
    // A fatal assertion leaves only this method; the caller runs on with the test already failed.
    ASSERT_TRUE(error.isEmpty()) << sql.toStdString() << ": " << error.toStdString();
}

QString FinanceClient::value(const QString &sql)
{
    ClientDataSet rows;
    EXPECT_TRUE(U_Public::Select_SQL(sql, rows)) << shownTexts();
    return rows.IsEmpty() ? QString() : rows.fieldAt(0).asString();
}

Currency FinanceClient::money(const QString &sql)
{
    ClientDataSet rows;
    EXPECT_TRUE(U_Public::Select_SQL(sql, rows)) << shownTexts();
    return rows.IsEmpty() ? Currency() : rows.fieldAt(0).asCurrency();
}

Currency yuan(double amount)
{
    return Currency::fromDouble(amount).value();
}
