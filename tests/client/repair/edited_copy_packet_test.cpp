// The edited copy's line packet and footer without a server: the lines as Update_Pj_Ck_Temp takes
// them, and the amounts when lines, discount, rate or payment change.
#include "repair/edited_copy.h"

#include <client_dataset.h>
#include <functional>
#include <gtest/gtest.h>
#include <wire_codec.h>

using namespace Qt::Literals::StringLiterals;
namespace copy = repair::edited_copy;

namespace {

// Exercises two parts of the edited copy on their own: the merge of the service and part datasets
// into one line packet, and the functions that recompute total, paid, discount and debt in a
// CopyAmounts. The packet is encoded and decoded again before it is read, so the declared field
// widths are tested along with the values. Both tests write their amounts as plain numbers through
// yuan(), which needs a value that Currency can represent.
Currency yuan(double v)
{
    return *Currency::fromDouble(v);
}

TEST(EditedCopyPacket, servicesComeFirstWithNamesAndRemarksCutAndTheWarehouseWhole)
{
    ClientDataSet services;
    services.createDataSet(copy::serviceFields());
    ClientDataSet parts;
    parts.createDataSet(copy::partFields());
    // The part is entered before the service, yet the service has to come out first: the order is
    // made by fillLinePacket(), not by the order of filling.
    parts.Append();
    parts.FieldByName(u"p_id").setString(u"临时配件"_s);
    // 60 characters here and 70 in the remark, both to be cut to 50. The warehouse name has 23
    // characters and must arrive whole.
    parts.FieldByName(u"p_name").setString(QString(60, u'名'));
    parts.FieldByName(u"dj").setCurrency(yuan(35));
    parts.FieldByName(u"sl").setFloat(2);
    parts.FieldByName(u"dzl").setFloat(1);
    parts.FieldByName(u"bz").setString(QString(70, u'注'));
    parts.FieldByName(u"W_Name").setString(u"第二分店城东大道汽车零配件周转中心一号备用仓库"_s);
    parts.FieldByName(u"Kc_SP").setInteger(1);
    parts.FieldByName(u"Temp_Zt").setBoolean(true);
    parts.Post();
    services.Append();
    services.FieldByName(u"P_id").setString(u"R1"_s);
    services.FieldByName(u"r_name").setString(u"更换机油"_s);
    services.FieldByName(u"dj").setCurrency(yuan(50));
    services.FieldByName(u"sl").setFloat(1);
    services.FieldByName(u"dzl").setFloat(0.9);
    services.FieldByName(u"Temp_Zt").setBoolean(false);
    services.Post();

    ClientDataSet Cds_Mx;
    copy::fillLinePacket(Cds_Mx, services, parts);
    // What the server receives: the packet survives the wire with every width it declares.
    QString error;
    const std::optional<DataPacket> sent = wire::decodePacket(wire::encodePacket(Cds_Mx.packet()), &error);
    ASSERT_TRUE(sent) << error.toStdString();
    ClientDataSet rows;
    rows.loadPacket(*sent);
    QStringList got;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        QStringList values;
        // The packet uses one set of names for both kinds of line: r_name and p_name both end up
        // in P_Name, and Kc_SP in TempSpxx_Kc_SP. wx_zt tells them apart, 1 for a service and 0
        // for a part.
        for (const char16_t *f :
             {u"P_ID", u"Dj", u"Sl", u"dzl", u"W_Name", u"P_Name", u"Temp_Zt", u"TempSpxx_Kc_SP", u"wx_zt", u"bz"}) {
            values << rows.FieldByName(QString::fromUtf16(f)).asString();
        }
        got << values.join(u'|');
    }
    // A service has no warehouse, hence the empty place between two bars, and its TempSpxx_Kc_SP
    // becomes 0 although the source never set one.
    EXPECT_EQ(got, (QStringList{u"R1|50|1|0.9||更换机油|False|0|1|"_s,
                                u"临时配件|35|2|1|第二分店城东大道汽车零配件周转中心一号备用仓库|"_s +
                                    QString(50, u'名') + u"|True|1|0|"_s + QString(50, u'注')}));
}

TEST(EditedCopyAmounts, theDiscountStaysInForceWhenTheLinesChange)
{
    struct Case
    {
        const char *why;
        std::function<void(copy::CopyAmounts &)> act;
        double total, paid, discount, debt;
    };
    // Total always equals paid plus discount plus debt. The charges 100 + 50 + 5 make 155; a
    // discount of 15 leaves 140 to pay. Raising the first charge to 120 gives 175, and the 15
    // stays, so 160 is paid. A rate of 0.9 gives 139.5 and turns the other 15.5 into discount,
    // while paying only 100 makes the remaining 55 a debt.
    const Case cases[] = {
        {"lines alone: all paid", [](copy::CopyAmounts &a) { copy::setCharges(a, yuan(100), yuan(50), yuan(5)); }, 155,
         155, 0, 0},
        {"a discount typed", [](copy::CopyAmounts &a) { copy::setDiscount(a, yuan(15)); }, 155, 140, 15, 0},
        {"a line changed after the discount",
         [](copy::CopyAmounts &a) {
             copy::setDiscount(a, yuan(15));
             copy::setCharges(a, yuan(120), yuan(50), yuan(5));
         },
         175, 160, 15, 0},
        {"a bill rate", [](copy::CopyAmounts &a) { copy::setBillRate(a, 0.9); }, 155, 139.5, 15.5, 0},
        {"less paid", [](copy::CopyAmounts &a) { copy::setPaid(a, yuan(100)); }, 155, 100, 0, 55},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.why);
        copy::CopyAmounts a;
        // Each case starts from fresh amounts with the same charges, so what a case expects comes
        // from its own action alone.
        copy::setCharges(a, yuan(100), yuan(50), yuan(5));
        k.act(a);
        EXPECT_EQ(a.total, yuan(k.total));
        EXPECT_EQ(a.paid, yuan(k.paid));
        EXPECT_EQ(a.discount, yuan(k.discount));
        EXPECT_EQ(a.debt, yuan(k.debt));
    }
}

} // namespace
