// The logged-in start of the repair bill screens' tests: the repair, picker and messaging screens
// registered (RepairScreensRegistered) and the main warehouse as the only one the operator may use
// (RepairScreenFixture), whose seed() gives an account set holding the parts B01 (five in stock)
// and T1, the customer K1, the mechanic 陈刚 and the supplier G1.
#pragma once

#include "base/U_Public.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "repair/TF_wx_wxd.h"
#include "repair/repair_screens.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <messaging/messaging_screens.h>
#include <pickers/TF_Sl_Ck.h>
#include <pickers/pickers_screens.h>
#include <sql_literal.h>

// The repair screens with the pickers and messages they open, registered once for the suite.
class RepairScreensRegistered : public LoggedInClient
{
protected:
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        pickers::registerScreens();
        messaging::registerScreens();
        repair::registerScreens();
    }
};

class RepairScreenFixture : public RepairScreensRegistered
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_warehouses = U_Public::Ware_Name;
        U_Public::Ware_Name = {QStringLiteral("总仓库")};
    }
    void TearDown() override
    {
        U_Public::Ware_Name = m_warehouses;
        LoggedInClient::TearDown();
    }

    // Empties `tables` of the account set.
    void emptyTables(const QStringList &tables)
    {
        for (const QString &table : tables) {
            ASSERT_EQ(server->execInAccountSet(QStringLiteral("DELETE FROM ") + table), QString());
        }
    }
    // Empties `tables`, then inserts the shared rows and `more`, each of which must succeed.
    void seed(const QStringList &tables, const QStringList &more)
    {
        emptyTables(tables);
        if (HasFatalFailure()) {
            return;
        }
        const QString chain = sql::quoted(U_Public::Chain_Name);
        const QStringList shared = {
            QStringLiteral("INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Brand, P_TradePrice1, "
                           "P_RetailPrice, Kc_SP, P_StopUse) VALUES ('B01', '机油滤芯', 'jylx', '个', 'W712', '曼牌', "
                           "30, 40, 0, 0), "
                           "('T1', '水泵', 'sb', '个', 'WP-1', '博世', 70, 90, 0, 0)"),
            QStringLiteral("UPDATE Settlement SET dqje = S_Money"),
            QStringLiteral(
                "INSERT INTO StockChange (id, zt, ztsm, wx_zt, P_ID, sl, Unit_SL, KC_sl, dj, dzl, W_Name, Date_Time, "
                "TempSpxx_Kc_SP) VALUES ('QC0001', 1, '期初库存', 0, 'B01', 5, 5, 5, 20, 1, '总仓库', "
                "'2026-01-01 00:00:00', 0)"),
            QStringLiteral("INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('B01', '总仓库', 5, 20)"),
            QStringLiteral(
                "INSERT INTO CustomerBasic (C_ID, C_Name, C_Tel, C_Money, C_Stop, mr, mrsj, PJ_zk, WX_zk) VALUES "
                "('K1', '张三', '13800000000', 0, 0, 0, 0, 1, 1)"),
            QStringLiteral(
                "INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_NameShort, Personnel_Stop, "
                "Chain_Name) VALUES ('Y1', '陈刚', 'cg', 0, %1)")
                .arg(chain),
            QStringLiteral(
                "INSERT INTO ProvideBasic (Provide_id, Provide_Name, Provide_NameShort, Provide_Tel, Provide_Money, "
                "Provide_Stop, Provide_Qcje) VALUES ('G1', '东风配件', 'dfpj', '0571-1', 0, 0, 0)"),
        };
        for (const QString &sql : shared + more) {
            ASSERT_EQ(server->execInAccountSet(sql), QString()) << sql.toStdString();
        }
    }

    QString column(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
    double number(const QString &sql) { return column(sql).toDouble(); }

    // The next dialog the screen opens must be a T; `act` answers it.
    template <typename T> void onNext(std::function<void(T &)> act)
    {
        dialogs->onDialog([act = std::move(act)](QDialog &d) {
            auto *screen = qobject_cast<T *>(&d);
            ASSERT_NE(screen, nullptr) << "a " << T::staticMetaObject.className() << " was expected";
            act(*screen);
        });
    }

    // B01 found by its short code and taken, `quantity` of it from the main warehouse.
    void quickPart(TF_wx_wxd &form, const QString &quantity)
    {
        onNext<TF_Sl_Ck>([quantity](TF_Sl_Ck &line) {
            line.AdvEdit3->setText(quantity);
            line.AdvComboBox_ck->setCurrentIndex(line.AdvComboBox_ck->findText(QStringLiteral("总仓库")));
            line.Button1Click();
        });
        form.AdvEdit_pj->setText(QStringLiteral("jylx"));
        form.QuickPart();
    }

private:
    QStringList m_warehouses;
};
