// Quotations through the wire: a new one and the open one it replaces, the job state only later
// documents raise, refusals that write nothing, and deletes that keep what a job is using.
#include "repair_fixture.h"

#include <QJsonArray>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Saves and deletes quotations through the server's calls, then reads the Quotations table
// directly to see what was stored. The helpers turn one QuotationFields into the packets of a
// call. A refusal is checked by taking a snapshot string before the call and comparing it
// afterwards, so a partly written quotation shows up as a difference.
class RepairQuotations : public RepairFixture
{
protected:
    // Hands back the raw reply, so the tests can look at a refusal. Header, service lines and part
    // lines are built from the same q, which keeps the estimates and lines consistent unless a
    // test alters one of them.
    Reply quote(const QuotationFields &q, const QString &client = defaultClient)
    {
        return call(
            u"Update_Quotations"_s,
            {u"demo"_s, u""_s, u""_s, quotationHeaderPacket(q), quotationItemsPacket(q), quotationPartPacket(q)},
            client);
    }
    // For saves that must succeed: the second text of the reply is the quotation's number.
    QString quoted(const QuotationFields &q)
    {
        const Reply reply = quote(q);
        EXPECT_EQ(reply.code(), 0) << reply.text(0).toStdString();
        return reply.text(1);
    }
    // The ids travel as one-column rows of a packet; the flag for deleting everything is a
    // separate argument, sent with an empty packet in that case.
    Reply deleteQuotations(const QStringList &ids, bool all, const QString &client = defaultClient)
    {
        QJsonArray rows;
        for (const QString &id : ids) {
            rows.append(QJsonArray{id});
        }
        const QJsonObject packet = packetOf(QJsonArray{packetField(u"id"_s, u"string"_s, 20)}, rows);
        return call(u"Delete_Quotations"_s, {u"demo"_s, u""_s, packet, all, 0}, client);
    }
    // The rows become one string in a fixed order, because the before and after comparison would
    // otherwise depend on the order the database returns them in.
    QString quotationsSnapshot()
    {
        return texts(u"SELECT id || ':' || WX_ZT || ':' || p_ID || ':' || XS_ZT FROM Quotations ORDER BY id, Auto_ID"_s)
            .join(u" "_s);
    }
    // Gives 100 × 1 × 0.9 = 90 of service and 12 × 2 = 24 of parts, the 90 and 24 expected in the
    // stored rows.
    static QuotationFields oilChange()
    {
        QuotationFields q;
        q.services = {{0, u"R1"_s, 100, 1, 0.9}};
        q.parts = {{u"P1"_s, 12, 2}};
        return q;
    }
};

TEST_F(RepairQuotations, aQuotationIsNumberedOnceAndReplacedOnlyWhileOpen)
{
    const QString number = quoted(oilChange());
    EXPECT_EQ(number, u"GJ202612150001"_s);
    // The estimates belong to the whole quotation but are stored on both rows, so the service row
    // and the part row each read 24:90.
    EXPECT_EQ(
        texts(u"SELECT WX_ZT || ':' || p_ID || ':' || XS_ZT || ':' || Fault || ':' || gzms || ':' || CarNO || "
              "':' || CAST(PJ_je AS INTEGER) || ':' || CAST(WX_je AS INTEGER) FROM Quotations WHERE id = ? "
              "ORDER BY WX_ZT DESC"_s,
              {number}),
        (QStringList{u"1:R1:0:异响:异响:"_s + plate + u":24:90"_s, u"0:P1:0:异响:异响:"_s + plate + u":24:90"_s}));

    // Reopened and saved again: the same number, its rows replaced.
    QuotationFields again = oilChange();
    again.replaced = number;
    // Dropping the part shows that the old rows are removed and not merged: just R1 may remain
    // under the number.
    again.parts.clear();
    again.fault = u"刹车异响"_s;
    EXPECT_EQ(quoted(again), number);
    EXPECT_EQ(texts(u"SELECT p_ID || ':' || Fault FROM Quotations WHERE id = ?"_s, {number}),
              QStringList{u"R1:刹车异响"_s});

    // Once a repair order settled it, the quotation is no longer replaced.
    RepairFields order = serviceBill();
    order.quotation = number;
    order.paid = 90;
    settled(order);
    const QString before = quotationsSnapshot();
    // This is the same request that succeeded above; the quotation's state alone makes the
    // difference.
    expectRefused(quote(again), u"估价单[%1]已经派工、领料或结算，不能再修改"_s.arg(number));
    EXPECT_EQ(quotationsSnapshot(), before);
}

TEST_F(RepairQuotations, refusalsWriteNothing)
{
    // The last case depends on this login: the clerk must lack the right to save a quotation.
    logInClerk({1});
    struct Case
    {
        const char *why;
        std::function<void(QuotationFields &)> change;
        QString refusal;
        QString client = defaultClient;
    };
    // The amount cases differ from what the lines give: P1 comes to 12 × 2 × 1 = 24, against a
    // line total of 25 or a parts estimate of 30.
    const Case cases[] = {
        {"no lines", [](QuotationFields &q) { q.services.clear(), q.parts.clear(); },
         u"估价单没有维修项目和配件明细"_s},
        {"a rate above 1", [](QuotationFields &q) { q.services[0].rate = 1.5; }, u"[R1]的折扣率必须在0到1之间"_s},
        {"a negative rate", [](QuotationFields &q) { q.parts[0].rate = -0.5; }, u"[P1]的折扣率必须在0到1之间"_s},
        {"a line total off", [](QuotationFields &q) { q.parts[0].total = 25; },
         u"[P1]的金额[25.00]与单价×数量×折扣率[24.00]不符"_s},
        {"an estimate off its lines", [](QuotationFields &q) { q.partsEstimate = 30; }, u"配件估价[30.00]"_s},
        {"a quotation gone", [](QuotationFields &q) { q.replaced = u"GJ000"_s; }, u"估价单[GJ000]不存在"_s},
        {"without the quotation right", [](QuotationFields &) {}, u"您没有权限操作该功能！"_s, clerk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        QuotationFields q = oilChange();
        c.change(q);
        // The repair tables are included, so a refused quotation that left a trace outside its own
        // table would be noticed too.
        const QString before = quotationsSnapshot() + repairSnapshot();
        expectRefused(quote(q, c.client), c.refusal);
        EXPECT_EQ(quotationsSnapshot() + repairSnapshot(), before);
    }
}

TEST_F(RepairQuotations, deletesKeepQuotationsAJobIsUsingAndSayHowMany)
{
    const QString open = quoted(oilChange());
    const QString dispatched = quoted(oilChange());
    const QString onATemporaryBill = quoted(oilChange());
    // Sets by hand the state that a dispatch would raise, so no dispatch has to be saved here.
    execDirect(u"UPDATE Quotations SET XS_ZT = 1 WHERE id = ?"_s, {dispatched});
    // A temporary bill naming the quotation is the second way of being in use.
    RepairFields kept = serviceBill();
    kept.quotation = onATemporaryBill;
    expectOk(keep(kept));

    logInClerk({7});
    const QString before = quotationsSnapshot();
    expectRefused(deleteQuotations({open}, false, clerk), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(quotationsSnapshot(), before);

    // Of the four ids one is open and goes, two are in use and are counted, and GJ000 matches
    // nothing, which is neither an error nor part of the count.
    const Reply chosen = deleteQuotations({open, dispatched, onATemporaryBill, u"GJ000"_s}, false);
    expectOk(chosen);
    EXPECT_EQ(chosen.result().at(1).toInt(), 2);
    EXPECT_EQ(chosen.text(0), u"有2张估价单已经在使用中，没有删除。"_s);
    EXPECT_EQ(texts(u"SELECT DISTINCT id FROM Quotations ORDER BY id"_s),
              (QStringList{u"GJ202612140001"_s, dispatched, onATemporaryBill}));

    // All of them: only the fixture's open quotation goes.
    const Reply all = deleteQuotations({}, true);
    expectOk(all);
    EXPECT_EQ(all.result().at(1).toInt(), 2);
    EXPECT_EQ(texts(u"SELECT DISTINCT id FROM Quotations ORDER BY id"_s), (QStringList{dispatched, onATemporaryBill}));
}

} // namespace
