// The repair price and date rights held on the server: an operator without them may send only
// what the screens propose, whatever a client puts in the packets.
#include "repair_fixture.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets up a customer, a member and a part whose prices and rates are known, then lets a clerk
// without the price and date rights settle bills. A value the screens would propose is taken, and
// anything beyond it is refused with nothing written.
class RepairRights : public RepairFixture
{
protected:
    void SetUp() override
    {
        RepairFixture::SetUp();
        // A skip in the base SetUp() returns from that function alone, so without this check the
        // statements below would still run.
        if (IsSkipped()) {
            return;
        }
        // K1 gets 0.9 on services and no discount on parts, so a part at 0.9 is already below his
        // rate.
        execDirect(u"UPDATE CustomerBasic SET WX_zk = 0.9, PJ_zk = 1 WHERE C_ID = 'K1'"_s);
        // P1 may be sold at 12 or at 11; the 13 used below is neither.
        execDirect(u"UPDATE PartBasic SET P_RetailPrice = 12, P_TradePrice2 = 11 WHERE P_ID = 'P1'"_s);
        // A gold card: 0.9 on services, 0.8 on the oil change.
        execDirect(u"INSERT INTO Member_Type (M_T_Name, dzl, Dzl_Wx) VALUES ('金卡', 1, 0.9)"_s);
        // The rate for the single item goes before the card's general 0.9, which is why 0.8 is
        // taken for R1 and 0.7 is not.
        execDirect(u"INSERT INTO Items_Hyzk (R_ID, M_T_Name, dzl) VALUES ('R1', '金卡', 0.8)"_s);
        execDirect(u"UPDATE Member SET M_Type = '金卡' WHERE M_ID = 'H1'"_s);
        logInClerk({3, 4, 14});
    }
};

TEST_F(RepairRights, withoutThePriceAndDateRightsOnlyWhatTheScreensProposeIsTaken)
{
    struct Case
    {
        const char *why;
        std::function<void(RepairFields &)> change;
        QString refusal; // empty: taken
    };
    // The limits themselves are accepted: 0.9 for K1 and 0.8 for the member. The same 0.8 is
    // refused for K1, so the floor depends on the party. A temporary part has no list price to be
    // held to.
    const Case cases[] = {
        {"the list price at the customer's rate", [](RepairFields &) {}, {}},
        {"a service price below the list price", [](RepairFields &r) { r.services[0].price = 90; },
         u"维修项目[R1]的单价应为[100.00]"_s},
        {"a service rate below the customer's", [](RepairFields &r) { r.services[0].rate = 0.8; },
         u"维修项目[R1]的折扣率不能低于[0.9]"_s},
        {"a member's rate for the item",
         [](RepairFields &r) { r.party = u"H1"_s, r.partyKind = 1, r.services[0].rate = 0.8; },
         {}},
        {"below the member's rate for the item",
         [](RepairFields &r) { r.party = u"H1"_s, r.partyKind = 1, r.services[0].rate = 0.7; },
         u"维修项目[R1]的折扣率不能低于[0.8]"_s},
        {"a part at its retail price",
         [](RepairFields &r) {
             r.parts = {{u"P1"_s, 12, 1}};
         },
         {}},
        {"a part at a trade price",
         [](RepairFields &r) {
             r.parts = {{u"P1"_s, 11, 1}};
         },
         {}},
        {"a part at a price of its own",
         [](RepairFields &r) {
             r.parts = {{u"P1"_s, 13, 1}};
         },
         u"配件[P1]的单价[13.00]不是该配件的价格"_s},
        {"a part below the customer's rate",
         [](RepairFields &r) {
             r.parts = {{u"P1"_s, 12, 1, 0.9}};
         },
         u"配件[P1]的折扣率不能低于[1]"_s},
        {"a temporary part at any price",
         [](RepairFields &r) {
             r.parts = {{u"临时配件"_s, 33, 1, 1, mainWarehouse, 20, 1}};
         },
         {}},
        {"another day than today", [](RepairFields &r) { r.date = u"2026-12-14 09:30:00"_s; },
         u"您没有修改单据日期的权限"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        RepairFields r;
        r.operatorName = u"clerk"_s;
        r.services = {{7001, u"R1"_s, 100, 1, 0.9}};
        c.change(r);
        // Worked out after the change, so that a case is not refused for a payment that does not
        // fit its lines.
        r.paid = r.dueTotal();
        // Taken anew in each round, since the accepted cases leave their bills behind.
        const QString before = repairSnapshot();
        const Reply reply = settle(r, clerk);
        if (c.refusal.isEmpty()) {
            expectOk(reply);
        } else {
            expectRefused(reply, c.refusal);
            EXPECT_EQ(repairSnapshot(), before);
        }
    }
    // An operator holding the rights changes price, rate and date as the screens let him.
    RepairFields own;
    // The price, rate and date here are all of kinds refused to the clerk: 80 against a list price
    // of 100, 0.5 against 0.9, a part at 13, and the day before.
    own.services = {{7001, u"R1"_s, 80, 1, 0.5}};
    own.parts = {{u"P1"_s, 13, 1, 0.5}};
    own.date = u"2026-12-14 09:30:00"_s;
    own.paid = own.dueTotal();
    settled(own);
}

} // namespace
