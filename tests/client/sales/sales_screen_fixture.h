// The logged-in fixture of the sales screens' tests: the pickers and sales screens registered, the
// main warehouse as the operator's only one, the price decimals at two (unless a suite keeps the
// shop's), helpers to seed the account set, read a column back and answer the line, save-mode
// and password dialogs as the operator would.
#pragma once

#include "base/U_Public.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "lookups/TF_M_Pass.h"
#include "lookups/U_Public_settings.h"
#include "sales/TF_S_XS.h"
#include "sales/sales_screens.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <optional>
#include <pickers/TF_Hint.h>
#include <pickers/TF_Sl_Ck.h>
#include <pickers/pickers_screens.h>
#include <sql_literal.h>

class SalesScreenTest : public LoggedInClient
{
protected:
    // `decimals`: what U_Public::htxsw is during each test, nullopt to leave it as the login set it.
    explicit SalesScreenTest(std::optional<int> decimals = 2) : m_testDecimals(decimals) {}

    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        pickers::registerScreens();
        sales::registerScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_warehouses = U_Public::Ware_Name;
        m_decimals = U_Public::htxsw;
        U_Public::Ware_Name = {QStringLiteral("总仓库")};
        if (m_testDecimals) {
            U_Public::htxsw = *m_testDecimals;
        }
    }
    void TearDown() override
    {
        U_Public::Ware_Name = m_warehouses;
        U_Public::htxsw = m_decimals;
        LoggedInClient::TearDown();
    }

    // Empties `tables`, then runs `statements` in order; the first failure fails the test.
    void seed(const QStringList &tables, const QStringList &statements)
    {
        for (const QString &table : tables) {
            ASSERT_EQ(server->execInAccountSet(QStringLiteral("DELETE FROM ") + table), QString());
        }
        for (const QString &sql : statements) {
            ASSERT_EQ(server->execInAccountSet(sql), QString()) << sql.toStdString();
        }
    }
    // Brake pads B01 (barcode 6901, retail 100) and oil filters B02 (6902, retail 50), both sold.
    static QString twoPartsSql()
    {
        return QStringLiteral(
            "INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Brand, P_Tm, P_TradePrice1, "
            "P_RetailPrice, Kc_SP, P_StopUse) VALUES ('B01', '刹车片', 'scp', '套', 'GDB1330', '博世', '6901', 80, "
            "100, 0, 0), ('B02', '机油格', 'jyg', '个', 'W712', '曼牌', '6902', 40, 50, 0, 0)");
    }
    // Ten of each of the two parts in the main warehouse, at costs 60 and 30.
    static QString twoPartsStockSql()
    {
        return QStringLiteral("INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('B01', '总仓库', 10, 60), "
                              "('B02', '总仓库', 10, 30)");
    }
    // The handler 陈刚 of the operator's branch.
    static QString handlerSql()
    {
        return QStringLiteral("INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop, Chain_Name) "
                              "VALUES ('Y1', '陈刚', 0, %1)")
            .arg(sql::quoted(U_Public::Chain_Name));
    }

    // The first column of `sql`'s rows joined by "|".
    QString column(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
    // The part's stock in the main warehouse as the database holds it.
    QString stockText(const QString &part)
    {
        return column(QStringLiteral("SELECT Part_SL FROM Stock WHERE W_Name = '总仓库' AND P_ID = ") +
                      sql::quoted(part));
    }

    template <typename T> void onNext(std::function<void(T &)> act)
    {
        dialogs->onDialog([act = std::move(act)](QDialog &d) { act(static_cast<T &>(d)); });
    }
    // Takes `quantity` from the main warehouse in the next line dialog.
    void answerLine(const QString &quantity)
    {
        onNext<TF_Sl_Ck>([quantity](TF_Sl_Ck &line) {
            line.AdvEdit3->setText(quantity);
            line.AdvComboBox_ck->setCurrentIndex(line.AdvComboBox_ck->findText(QStringLiteral("总仓库")));
            line.Button1Click();
        });
    }
    // Types the part into the sale's quick search and takes `quantity` in the line dialog.
    void quickLine(TF_S_XS &sale, const QString &typed, const QString &quantity)
    {
        answerLine(quantity);
        sale.AdvEdit_tm->setText(typed);
        sale.QuickSearch();
    }
    // The save-mode question answered "settle" or "save only".
    void answerSaveMode(bool settle)
    {
        onNext<TF_Hint>([settle](TF_Hint &hint) {
            (settle ? hint.RadioButton2 : hint.RadioButton1)->click();
            hint.Button1->click();
        });
    }
    void answerPassword(const QString &typed)
    {
        onNext<TF_M_Pass>([typed](TF_M_Pass &pass) {
            pass.Edit1->setText(typed);
            pass.Button1->click();
        });
    }

private:
    std::optional<int> m_testDecimals;
    QStringList m_warehouses;
    int m_decimals = 0;
};
