// The member counter's hand-over reaches this checkout: its request, a parked line included, opens
// the checkout window, and what the checkout settles comes back in the counter's terms.
#include "checkout_fixture.h"
#include "member_counter/checkout_link.h"
#include "member_money/TF_xjsf.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Opens the checkout through the counter's own entry with a request that already holds a line,
// pays in cash and checks the result in the counter's types. The line is built in a DataPacket,
// and the window shows it without its being picked.
class CounterLinks : public CheckoutFixture
{
};

TEST_F(CounterLinks, AMembersParkedLineIsSettledThroughTheCountersEntry)
{
    member_counter::CheckoutRequest request;
    request.card = card;
    request.name = u"周芳"_s;
    request.type = u"普通会员"_s;
    request.balanceText = u"0.00"_s;
    request.services = DataPacket(member_counter::serviceLineFields());
    const int row = request.services.appendRow();
    // Finds the column by its name, so the calls below do not depend on the order of the fields.
    const auto set = [&](const char16_t *field, const QVariant &value) {
        request.services.setValue(row, request.services.fieldIndex(QStringView(field)), value);
    };
    set(u"T_ID", u"X02"_s);
    set(u"S_Name", u"全车打蜡"_s);
    set(u"S_Price", 120.0);
    set(u"sl", 1.0);
    set(u"dj", 120.0);
    set(u"ZJE", 120.0);
    set(u"ID", 1);
    // -1 tells a checkout that did not open from one that opened without lines.
    int parkedLines = -1;
    dialogs->onDialog([&](QDialog &d) {
        auto &w = static_cast<TF_Consumption_Hyxf &>(d);
        parkedLines = w.CDS_Services_Xf->RecordCount();
        dialogs->onDialog([](QDialog &cash) {
            auto &charge = static_cast<TF_xjsf &>(cash);
            charge.AdvEdit10->setText(u"120"_s);
            charge.Button1->click();
        });
        w.Button1Click();
    });
    const std::optional<member_counter::CheckoutResult> done = member_counter::openCheckout(request);
    ASSERT_TRUE(done) << shownTexts();
    EXPECT_EQ(parkedLines, 1);
    EXPECT_EQ(done->due, Currency::fromInteger(120));
    // All 120 were paid in cash, so the card part is zero.
    EXPECT_EQ(done->card, Currency());
    EXPECT_EQ(server->booksCheck(), QString());
}

} // namespace
