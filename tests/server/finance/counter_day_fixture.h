// One day at the counter, 16 December, after the finance days, every bill saved through its real
// method and in this order: a goods receipt of 1 700.00 (1 500 paid), a parts sale of 290.00 at a
// cost of 170 (200 paid, 90 owed), a cash top-up of 500 with 50 bonus, a member consumption of a
// product at 45.00 paid from the card, a settled quick repair of 125.00 (a service of 80 and a part
// of 45) paid in cash, a customer receipt of 90 as prepayment, a cash sale of 10.00 from the
// second warehouse, a new member joining with 500 in cash and a cash top-up of 200. The figures the
// reports must show are worked out in each test from the constants below.
#pragma once

#include "members/consumption_packets.h"
#include "repair_packets.h"
#include "searched_bills.h"

namespace finance_days {

class CounterDay : public SearchedBills
{
protected:
    static inline const QDateTime counterDay{QDate(2026, 12, 16), QTime(9, 0)};
    static inline const QString dayText = u"2026-12-16"_s;

    static constexpr double p3Cost = 17, p4Cost = 20;
    static constexpr double receiptTotal = 80 * p3Cost + 17 * p4Cost, receiptPaid = 1500;
    static constexpr double saleDue = 10 * 29, saleCost = 10 * p3Cost, salePaid = 200;
    static constexpr double topUp = 500, topUpBonus = 50;
    static constexpr double consumed = 45, consumedCost = p4Cost;
    static constexpr double repairService = 80, repairPart = 45, repairPartCost = p3Cost;
    static constexpr double repairDue = repairService + repairPart;
    static constexpr double received = 90;
    static constexpr double otherSale = 10, otherSaleCost = p2Cost; // from the second warehouse
    static constexpr double joined = 500, secondTopUp = 200;

    void SetUp() override
    {
        SearchedBills::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        using namespace consumption_packets;
        MethodContext::fixClock(counterDay);
        const QString at = dayText + u" 09:00"_s;
        execDirect(u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit) VALUES ('P3', '刹车片', '个'), "
                   "('P4', '玻璃水', '个')"_s);
        execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name) VALUES ('R1', '更换刹车片')"_s);

        HeaderFields receipt{u"G1"_s, receiptTotal, receiptPaid};
        receipt.date = at;
        saved(u"Save_cgjh"_s, {{u"P3"_s, p3Cost, 80}, {u"P4"_s, p4Cost, 17}}, receipt);

        HeaderFields sale{u"K1"_s, saleDue, salePaid};
        sale.date = at;
        saved(u"Save_PfXs"_s, {{u"P3"_s, 29, 10}}, sale);

        topUpPaying(u"H1"_s, topUp, topUpBonus);

        const Reply consumption =
            call(u"Update_Save_Consumption"_s,
                 {u"demo"_s, u""_s, u""_s, services({}), products({{1, u"P4"_s, 1, consumed}}), packages({}),
                  header(consumed,
                         {{u"Member_ID"_s, u"H1"_s}, {u"Provide_ID"_s, u"H1"_s}, {u"ssxj"_s, 0}, {u"CZK"_s, consumed}}),
                  shares({})});
        ASSERT_EQ(consumption.code(), 0) << consumption.text(0).toStdString();

        RepairFields repair;
        repair.services = {{7001, u"R1"_s, repairService, 1, 1, u""_s}};
        repair.parts = {{u"P3"_s, repairPart, 1}};
        repair.paid = repairDue;
        repair.date = dayText + u" 09:00:00"_s;
        const Reply settled =
            call(u"Save_Wxd"_s, {u"demo"_s, u""_s, u""_s, repairHeaderPacket(repair), servicePacket(repair),
                                 partPacket(repair), commissionPacket(repair)});
        ASSERT_EQ(settled.code(), 0) << settled.text(0).toStdString();

        expectOk(saveVoucher(u"Update_Khzw"_s, received, 0, true, {}, u"K1"_s, dayText));

        HeaderFields cashSale{u"K1"_s, otherSale, otherSale, 0, 0, secondWarehouse};
        cashSale.date = at;
        saved(u"Save_PfXs"_s, {{u"P2"_s, otherSale, 1, 1, secondWarehouse}}, cashSale);

        newMemberPaying(joined, {u"H2"_s, u"李四"_s, dayText, u"13900139000"_s});
        topUpPaying(u"H1"_s, secondTopUp, 0);
    }

    void topUpPaying(const QString &card, double amount, double bonus)
    {
        using namespace consumption_packets;
        const QJsonObject payment = row({{u"m_id"_s, card},
                                         {u"ssje"_s, amount},
                                         {u"yhje"_s, bonus},
                                         {u"u_name"_s, u"admin"_s},
                                         {u"bz"_s, u""_s},
                                         {u"fkfs"_s, cash},
                                         {u"Chain_ID"_s, u"01"_s},
                                         {u"Print"_s, false},
                                         {u"Chain_Name"_s, u"总店"_s},
                                         {u"xj"_s, amount},
                                         {u"czk"_s, 0},
                                         {u"djq"_s, 0},
                                         {u"xyk"_s, 0},
                                         {u"wx"_s, 0},
                                         {u"zfb"_s, 0}});
        expectOk(call(u"hyxx_hycz"_s, {u"demo"_s, u""_s, u""_s, payment, noStaff()}));
    }
};

} // namespace finance_days
