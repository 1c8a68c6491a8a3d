// What the package tests share: a server of their own with car-care service items, a product in
// its category and a member, and the operator's steps the package windows wait for.
#pragma once

#include "base/U_Public.h"
#include "base/query.h"
#include "base/server_call.h"
#include "logged_in_client.h"
#include "member_money/TFtcfwAdd.h"
#include "member_money/member_money_screens.h"
#include "member_money/stored_value_packets.h"
#include "transport/TServerMethods1Client.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

class PackageFixture : public LoggedInClient
{
protected:
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        member_money::registerScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (const QString &sql :
             {QStringLiteral("DELETE FROM RepairBasic"), QStringLiteral("DELETE FROM PartBasic"),
              QStringLiteral("DELETE FROM Part_Class WHERE Child_Num = '0901'"),
              QStringLiteral("INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense, R_Zt, MrORWx) VALUES "
                             "('F01', '洗车', 'xc', 50, 0, 0), ('F02', '打蜡', 'dl', 80, 0, 2), "
                             "('F03', '发动机大修', 'fdjdx', 900, 0, 1)"),
              QStringLiteral("INSERT INTO Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType) VALUES "
                             "('00000001', '0901', '油品', 0, 0)"),
              QStringLiteral("INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Specifications, "
                             "P_RetailPrice, P_StopUse) VALUES ('C01', '机油', 'jy', '桶', '0901', 120, 0)")}) {
            ASSERT_EQ(server->execInAccountSet(sql), QString()) << sql.toStdString();
        }
    }
    // The first column of every row, joined by ",".
    QString stored(const QString &sql)
    {
        const std::optional<QStringList> column = query::firstColumn(sql);
        return column ? column->join(u',') : QStringLiteral("<failed>");
    }
    // The next line dialog: finds `search` on the page of `kind`, sets the count and confirms.
    void addLine(const QString &search, int kind, int count)
    {
        dialogs->onDialog([search, kind, count](QDialog &d) {
            auto &line = static_cast<TFtcfwAdd &>(d);
            line.PageControl1->setCurrentIndex(kind);
            QLineEdit *field = kind == 0 ? line.Edit1 : line.AdvEdit2;
            QLineEdit *counted = kind == 0 ? line.dxCurrencyEdit1 : line.AdvEdit3;
            field->setText(search);
            kind == 0 ? line.Edit1KeyEnter() : line.AdvEdit2KeyEnter();
            counted->setText(QString::number(count));
            emit counted->textEdited(counted->text());
            line.Button1->click();
        });
    }
    // Puts `amount` on the card through the top-up method, so the card agrees with its records.
    void topUp(const QString &card, int amount)
    {
        member_money::StoredValuePayment p;
        p.card = card;
        p.received = Currency::fromInteger(amount);
        p.account = QStringLiteral("现金");
        p.cash = p.received;
        const VariantValue packet =
            member_money::storedValuePacket(p, U_Public::U_Name, U_Public::Chain_ID, U_Public::Chain_Name);
        const VariantValue staff = member_money::commissionPacket({});
        QString number;
        ASSERT_TRUE(core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.hyxx_hycz(U_Public::Client_Database, U_Public::Result_Str, number, packet, staff);
        })) << shownTexts();
    }
};
