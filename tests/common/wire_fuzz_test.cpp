// Bounded fuzzing of the wire decoders: random mutations of valid call, reply and packet bodies must
// be decoded or refused, never crash or hang, and whatever is accepted must encode and decode again
// to the same value.
#include "wire_codec.h"

#include <gtest/gtest.h>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

// Feeds damaged bodies to the wire decoders, starting from one valid packet, one call and one
// reply. Each round changes a fresh copy in one to four places and hands it to the matching
// decoder. A refusal must come with a reason; an accepted value is encoded and decoded again and
// must equal the first result. This count is the total over the three kinds.
constexpr int mutationCount = 20000;

// Four short rows keep the body small, so a few changed bytes have a fair chance of hitting its
// structure and not just cell text.
DataPacket seedPacket()
{
    DataPacket packet({{u"P_ID"_s, FieldType::String, 8},
                       {u"Memo"_s, FieldType::Memo},
                       {u"Qty"_s, FieldType::Integer},
                       {u"Big"_s, FieldType::LargeInt},
                       {u"Flag"_s, FieldType::Boolean},
                       {u"Rate"_s, FieldType::Float},
                       {u"Amount"_s, FieldType::Currency},
                       {u"At"_s, FieldType::DateTime},
                       {u"Pic"_s, FieldType::Blob}});
    for (int i = 0; i < 3; ++i) {
        const int row = packet.appendRow();
        packet.setText(row, 0, u"配件%1"_s.arg(i));
        packet.setText(row, 1, u"😀 \"q\" \\ \n"_s);
        packet.setInteger(row, 2, -i);
        // The values are 2^40 to 2^42, too large for 32 bits.
        packet.setInteger(row, 3, qint64(1) << (40 + i));
        packet.setBoolean(row, 4, i % 2);
        packet.setNumber(row, 5, 1.0 / (i + 3));
        packet.setCurrency(row, 6, Currency::fromUnits(-12345 * i));
        packet.setText(row, 7, u"2026-12-15 10:11:1%1"_s.arg(i));
        packet.setBytes(row, 8, QByteArray("\x01\x02\xff", 3));
    }
    packet.appendRow();
    return packet;
}

// Takes the body by value, so the caller's seed stays intact for the next round. The loop ends
// once the body is empty, because a position is drawn modulo its size and a modulus of zero is
// undefined.
QByteArray mutate(QByteArray body, std::mt19937 &random)
{
    // These bytes carry meaning in JSON or UTF-8, so they reach more of the parser than random
    // ones would. sizeof counts the terminating zero, hence the - 1 where one is drawn.
    static const char interesting[] = "[]{}\",:\\u0123456789.eE-+ntf \x80\xc3\xed\xf0\xff";
    const int steps = 1 + int(random() % 4);
    for (int s = 0; s < steps && !body.isEmpty(); ++s) {
        const qsizetype at = qsizetype(random() % quint32(body.size()));
        switch (random() % 6) {
        case 0:
            body[at] = char(random());
            break;
        case 1:
            body[at] = interesting[random() % (sizeof interesting - 1)];
            break;
        case 2:
            body.insert(at, interesting[random() % (sizeof interesting - 1)]);
            break;
        case 3:
            body.remove(at, 1 + qsizetype(random() % 8));
            break;
        case 4:
            // A position of 0 empties the body, which ends the loop and gives the decoder an empty
            // input.
            body.truncate(at);
            break;
        case 5: {
            // Copies 1 to 32 bytes to another place, which can repeat keys, brackets or whole
            // cells; mid returns fewer when the body ends first.
            const qsizetype length = 1 + qsizetype(random() % 32);
            body.insert(at, body.mid(qsizetype(random() % quint32(body.size())), length));
            break;
        }
        }
    }
    return body;
}

TEST(WireFuzz, mutatedBodiesAreDecodedOrRefusedAndAcceptedOnesRoundTrip)
{
    const catalogue::Method &getSearchData = *catalogue::find(u"GetSearchData");
    const catalogue::Method &getZjsj = *catalogue::find(u"Get_Zjsj");
    const QByteArray packetBody = wire::encodePacket(seedPacket());
    const QByteArray callBody =
        wire::encodeCall(getSearchData, {u"db"_s, u"消息"_s, u"select 1"_s, VariantValue(seedPacket())});
    const QByteArray replyBody = wire::encodeReply(getZjsj, {u"好"_s, Currency::fromUnits(-1)}, qint32(0));
    // With a fixed seed and a generator whose sequence the C++ standard defines, each run sees the
    // same bodies and a failure can be repeated.
    std::mt19937 random(20261215);
    int accepted = 0;
    for (int i = 0; i < mutationCount; ++i) {
        QString error;
        switch (i % 3) {
        case 0: {
            const QByteArray body = mutate(packetBody, random);
            if (const std::optional<DataPacket> packet = wire::decodePacket(body, &error)) {
                ++accepted;
                const std::optional<DataPacket> again = wire::decodePacket(wire::encodePacket(*packet), &error);
                // Values are compared and not text, since an accepted body may be spelled
                // differently from what the writer produces. The test of again comes first because
                // an empty optional must not be dereferenced.
                ASSERT_TRUE(again && *again == *packet) << body.toStdString();
            } else {
                ASSERT_FALSE(error.isEmpty());
            }
            break;
        }
        case 1: {
            const QByteArray body = mutate(callBody, random);
            if (const auto values = wire::decodeCall(getSearchData, body, &error)) {
                ++accepted;
                const auto again = wire::decodeCall(getSearchData, wire::encodeCall(getSearchData, *values), &error);
                ASSERT_TRUE(again && *again == *values) << body.toStdString();
            } else {
                ASSERT_FALSE(error.isEmpty());
            }
            break;
        }
        case 2: {
            const QByteArray body = mutate(replyBody, random);
            if (const auto reply = wire::decodeReply(getZjsj, body, &error)) {
                ++accepted;
                const auto again =
                    wire::decodeReply(getZjsj, wire::encodeReply(getZjsj, reply->varValues, reply->result), &error);
                ASSERT_TRUE(again && again->varValues == reply->varValues && again->result == reply->result)
                    << body.toStdString();
            } else {
                ASSERT_FALSE(error.isEmpty());
            }
            // decodeError reports no refusal, so this call only shows that it returns on damaged
            // input.
            wire::decodeError(body);
            break;
        }
        }
    }
    // Some mutations (a changed digit or letter) keep a body valid; they exercise the round trip.
    EXPECT_GT(accepted, 0);
}

} // namespace
