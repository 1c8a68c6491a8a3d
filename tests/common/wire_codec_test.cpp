// The wire codec: packets, calls and replies round-trip exactly; malformed or mismatched input is
// refused with a text that says what was expected where.
#include "wire_codec.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Exercises the JSON codec in both directions: packets, calls, replies and error bodies are
// encoded, decoded and compared with the original, and hand-written bodies check what the reader
// accepts or refuses. Calls and replies are coded against a catalogue method, whose parameter
// kinds decide how each JSON value is read; this lookup throws on an unknown name, so a misspelt
// one fails its test instead of dereferencing null. The packet, call and reply decoders return an
// empty optional on refusal and put the reason in the error string.
const catalogue::Method &method(const char16_t *name)
{
    const catalogue::Method *m = catalogue::find(QStringView(name));
    if (!m) {
        throw std::runtime_error("no such method");
    }
    return *m;
}

// One row per interesting value of every type, and a row of NULLs.
DataPacket everyKindPacket()
{
    // The rows below address the fields by position, so a change of order here must be carried
    // into the column numbers of the lambda.
    DataPacket packet({{u"P_ID"_s, FieldType::String, 50},
                       {u"Memo"_s, FieldType::Memo},
                       {u"Qty"_s, FieldType::Integer},
                       {u"Big"_s, FieldType::LargeInt},
                       {u"Flag"_s, FieldType::Boolean},
                       {u"Rate"_s, FieldType::Float},
                       {u"Amount"_s, FieldType::Currency},
                       {u"At"_s, FieldType::DateTime},
                       {u"Pic"_s, FieldType::Blob}});
    const auto add = [&](const QString &text, qint32 qty, qint64 big, bool flag, double rate, Currency amount,
                         const QString &at, const QByteArray &pic) {
        const int row = packet.appendRow();
        packet.setText(row, 0, text);
        // Each memo gets the characters that need care in JSON: line breaks, tab, quote, backslash
        // and control codes must be escaped, while the slash may stay bare.
        packet.setText(row, 1, text + u"\r\n\t\"\\/\u0001\u001f"_s);
        packet.setInteger(row, 2, qty);
        packet.setInteger(row, 3, big);
        packet.setBoolean(row, 4, flag);
        packet.setNumber(row, 5, rate);
        packet.setCurrency(row, 6, amount);
        packet.setText(row, 7, at);
        packet.setBytes(row, 8, pic);
    };
    // The byte count is passed because the data holds a zero byte, at which a plain C string would
    // end.
    add(u"刹车片 brake pad"_s, 1, 1, true, 0.1, *Currency::parse(u"12.5"), u"2026-12-15 10:11:12"_s,
        QByteArray("\x89PNG\0\xff", 6));
    // The emoji and 𠀀 each take two UTF-16 units. -1/3 has no finite binary or decimal form, so it
    // comes back equal only if enough digits are written.
    add(u"😀 emoji 𠀀"_s, std::numeric_limits<qint32>::min(), std::numeric_limits<qint64>::min(), false, -1.0 / 3.0,
        Currency::fromUnits(-1), u"2000-02-29 00:00:00.123"_s, QByteArray());
    add(QString(), std::numeric_limits<qint32>::max(), std::numeric_limits<qint64>::max(), true,
        std::numeric_limits<double>::max(), Currency::fromUnits(std::numeric_limits<qint64>::max()),
        u"9999-12-31 23:59:59"_s, QByteArray(1, 'a'));
    // 5e-324 is the smallest positive double, so any loss in the exponent would turn it into zero.
    add(u"x"_s, 0, 0, false, 5e-324, Currency::fromUnits(std::numeric_limits<qint64>::min()), u"0001-01-01 00:00:00"_s,
        QByteArray(2, '\0'));
    // A new row starts with its fields NULL, so leaving it untouched makes this, row 4, the row of
    // NULLs.
    packet.appendRow();
    return packet;
}

// Checks the values first and then the JSON text itself, since a round trip alone would also pass
// if writer and reader shared the same wrong format.
TEST(WireCodec, packetsOfEveryKindRoundTripExactly)
{
    const DataPacket packet = everyKindPacket();
    const QByteArray json = wire::encodePacket(packet);
    QString error;
    const std::optional<DataPacket> back = wire::decodePacket(json, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_TRUE(*back == packet);
    // The declared size has to travel too, since the reader holds text to it: a later case refuses
    // three characters for a size of 2.
    EXPECT_EQ(back->fields()[0].size, 50);
    EXPECT_TRUE(back->isNull(4, 0));
    // Currency travels as a decimal string, never as a float; blobs as base64.
    EXPECT_TRUE(json.contains(R"("-922337203685477.5808")"));
    // One unit of Currency is a ten-thousandth, so fromUnits(-1) is written as -0.0001.
    EXPECT_TRUE(json.contains(R"("-0.0001")"));
    // These are the bytes 89 50 4E 47 00 FF in base64, with the slash left unescaped.
    EXPECT_TRUE(json.contains(R"("iVBORwD/")"));
    EXPECT_TRUE(json.contains(R"(\u0001\u001f)"));
    EXPECT_TRUE(json.contains(R"([null,null,null,null,null,null,null,null,null])"));
    // Encoding the decoded packet must give the same bytes, so nothing the writer depends on may
    // be lost on the way.
    EXPECT_EQ(wire::encodePacket(*back), json);
}

TEST(WireCodec, emptyAndLargePackets)
{
    // One packet has no fields at all, the other has a field but no rows.
    for (const DataPacket &packet : {DataPacket(), DataPacket({{u"A"_s, FieldType::Integer}})}) {
        QString error;
        const std::optional<DataPacket> back = wire::decodePacket(wire::encodePacket(packet), &error);
        ASSERT_TRUE(back) << error.toStdString();
        EXPECT_TRUE(*back == packet);
    }
    DataPacket large({{u"N"_s, FieldType::Integer}, {u"S"_s, FieldType::String, 20}, {u"C"_s, FieldType::Currency}});
    large.reserveRows(50000);
    for (int i = 0; i < 50000; ++i) {
        const int row = large.appendRow();
        large.setInteger(row, 0, i);
        large.setText(row, 1, u"配件%1"_s.arg(i));
        // The amounts run from -90 at i = 0 to 94.9963 at i = 49999, so both signs occur.
        large.setCurrency(row, 2, Currency::fromUnits(i * 37 - 900000));
    }
    QString error;
    const std::optional<DataPacket> back = wire::decodePacket(wire::encodePacket(large), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_TRUE(*back == large);
}

// The writer reserves room for a packet's rows from the first few; rows far longer or far shorter
// than those must still come out whole.
TEST(WireCodec, rowsUnlikeTheFirstOnesStillRoundTrip)
{
    for (const bool longTail : {true, false}) {
        DataPacket packet({{u"M"_s, FieldType::Memo}, {u"N"_s, FieldType::Float}});
        for (int i = 0; i < 300; ++i) {
            const int row = packet.appendRow();
            const bool early = i < 100;
            // With longTail true the first 100 rows are short and the other 200 long; with false
            // it is the reverse. A long text is 2000 characters of three UTF-8 bytes each, so an
            // estimate from the early rows is far too low in one pass and far too high in the
            // other.
            packet.setText(row, 0, early == longTail ? u"a"_s : QString(2000, u'配'));
            packet.setNumber(row, 1, i / 7.0);
        }
        QString error;
        const std::optional<DataPacket> back = wire::decodePacket(wire::encodePacket(packet), &error);
        ASSERT_TRUE(back) << error.toStdString();
        EXPECT_TRUE(*back == packet) << "long tail " << longTail;
    }
}

// Whole numbers in a Float field are read without the general parse up to 15 digits; at and beyond
// that length, and for the negative zero, they must still come back bit for bit.
TEST(WireCodec, wholeFloatsRoundTripBitForBit)
{
    // 999999999999999 has 15 digits and 1e15 has 16, which puts a value on each side of the limit.
    // 9007199254740993 is 2^53 + 1, which no double can hold, so that literal is already
    // 9007199254740992 when it enters the table.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             45.0,
                             999999999999999.0,
                             -999999999999999.0,
                             1e15,
                             -1e15,
                             1e16,
                             9007199254740992.0,
                             9007199254740993.0,
                             1e300,
                             123456789012.0};
    DataPacket packet({{u"F"_s, FieldType::Float}});
    for (const double value : values) {
        packet.setNumber(packet.appendRow(), 0, value);
    }
    QString error;
    const std::optional<DataPacket> back = wire::decodePacket(wire::encodePacket(packet), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_TRUE(*back == packet);
    // Doubles compare -0.0 and 0.0 as equal, so only the sign bit shows that the negative zero
    // survived.
    EXPECT_TRUE(std::signbit(back->number(1, 0)));
    // Other writers' whole numbers read as the same doubles.
    const std::optional<DataPacket> other = wire::decodePacket(
        R"({"fields":[{"name":"F","type":"float"}],"rows":[[-0],[12],[123456789012345678]]})", &error);
    ASSERT_TRUE(other) << error.toStdString();
    EXPECT_TRUE(std::signbit(other->number(0, 0)));
    EXPECT_EQ(other->number(1, 0), 12.0);
    // With 18 digits this is past the short path, and the compiler rounds the expected literal to
    // the nearest double just as the reader has to.
    EXPECT_EQ(other->number(2, 0), 123456789012345678.0);
}

// The reader scans plain ASCII eight bytes at a time; a special byte at any offset must still count.
TEST(WireCodec, textRoundTripsWhereverItsSpecialCharacterFalls)
{
    // The last two: a special right after another, where the scan's flags above the first are unsure.
    const QString specials[] = {u"\""_s, u"\\"_s, u"\n"_s,     u"\u0001"_s,   u"é"_s,
                                u"中"_s, u"😀"_s,  u"\u007f"_s, u"\u0001\""_s, u"中\"é\\"_s};
    DataPacket packet({{u"T"_s, FieldType::Memo}});
    for (const QString &special : specials) {
        // Twenty offsets span two whole blocks of eight and part of a third, so the special falls
        // on each position within a block at least twice.
        for (int offset = 0; offset < 20; ++offset) {
            // The filler adds up to 19 letters whatever the offset, so only the place of the
            // special changes.
            packet.setText(packet.appendRow(), 0, QString(offset, u'a') + special + QString(19 - offset, u'b'));
        }
    }
    QString error;
    const std::optional<DataPacket> back = wire::decodePacket(wire::encodePacket(packet), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_TRUE(*back == packet);
    // A raw control character is refused wherever it falls.
    for (int offset = 0; offset < 20; ++offset) {
        // JSON allows a control character inside a string only in escaped form, so the bare 0x02
        // alone makes this body invalid.
        QByteArray json = R"({"fields":[{"name":"T","type":"memo"}],"rows":[[")" + QByteArray(offset, 'a') + '\x02' +
                          QByteArray(19 - offset, 'b') + R"("]]})";
        EXPECT_FALSE(wire::decodePacket(json, &error)) << offset;
    }
}

// The rows come before the fields here, so the reader cannot count on knowing the types when it
// meets the cells.
TEST(WireCodec, readerAcceptsOtherWritersForms)
{
    // Keys in another order, blanks, escapes of every form, a surrogate pair, no size.
    const QByteArray json = R"( { "rows" : [ [ "a\u00e9\ud83d\ude00\n\/" , "12" , 1.5e0 , "2026-12-15" ] ] ,
        "fields" : [ {"type":"memo","name":"T"}, {"name":"C","type":"currency"},
                     {"size":0,"name":"F","type":"float"}, {"name":"D","type":"datetime"} ] } )";
    QString error;
    const std::optional<DataPacket> packet = wire::decodePacket(json, &error);
    ASSERT_TRUE(packet) << error.toStdString();
    EXPECT_EQ(packet->text(0, 0), u"aé😀\n/"_s);
    EXPECT_EQ(packet->currency(0, 1), Currency::fromInteger(12));
    EXPECT_EQ(packet->number(0, 2), 1.5);
    // A date without a time is taken as midnight.
    EXPECT_EQ(packet->text(0, 3), u"2026-12-15 00:00:00"_s);
}

TEST(WireCodec, malformedPacketsAreRefusedWithAReason)
{
    // Several cases sit one step past a limit: 2147483648 is the largest 32-bit integer plus one,
    // 1.00001 has five decimals where Currency keeps four, and abc has three characters for a size
    // of 2. Others use the wrong JSON type for the field, such as text for an integer or a bare
    // number for a currency.
    const char *cases[] = {
        "",
        "[]",
        "{}",
        R"({"rows":[]})",
        R"({"fields":[{"name":"A","type":"integer"}],"rows":[[1,2]]})",
        R"({"fields":[{"name":"A","type":"integer"}],"rows":[[]]})",
        R"({"fields":[{"name":"A","type":"integer"}],"rows":[[2147483648]]})",
        R"({"fields":[{"name":"A","type":"integer"}],"rows":[[1.5]]})",
        R"({"fields":[{"name":"A","type":"integer"}],"rows":[["1"]]})",
        R"({"fields":[{"name":"A","type":"largeint"}],"rows":[[9223372036854775808]]})",
        R"({"fields":[{"name":"A","type":"currency"}],"rows":[[12.5]]})",
        R"({"fields":[{"name":"A","type":"currency"}],"rows":[["1.00001"]]})",
        R"({"fields":[{"name":"A","type":"string","size":2}],"rows":[["abc"]]})",
        R"({"fields":[{"name":"A","type":"blob"}],"rows":[["not base64!"]]})",
        R"({"fields":[{"name":"A","type":"datetime"}],"rows":[["2026-13-01 00:00:00"]]})",
        R"({"fields":[{"name":"A","type":"boolean"}],"rows":[[1]]})",
        R"({"fields":[{"name":"A","type":"float"}],"rows":[[1e999]]})",
        R"({"fields":[{"name":"A","type":"decimal"}],"rows":[]})",
        R"({"fields":[{"name":"","type":"memo"}],"rows":[]})",
        R"({"fields":[{"type":"memo"}],"rows":[]})",
        R"({"fields":[{"name":"A","type":"memo","size":-1}],"rows":[]})",
        R"({"fields":[],"rows":[],"extra":1})",
        R"({"fields":[],"fields":[],"rows":[]})",
        R"({"fields":[],"rows":[]} trailing)",
        R"({"fields":[{"name":"A","type":"memo"}],"rows":[["\ud83d"]]})",
        R"({"fields":[{"name":"A","type":"memo"}],"rows":[["\ude00"]]})",
        R"({"fields":[{"name":"A","type":"memo"}],"rows":[["\x"]]})",
        R"({"fields":[{"name":"A","type":"memo"}],"rows":[["tab	inside"]]})",
        "{\"fields\":[{\"name\":\"A\",\"type\":\"memo\"}],\"rows\":[[\"\xc3\x28\"]]}",
        "{\"fields\":[{\"name\":\"A\",\"type\":\"memo\"}],\"rows\":[[\"\xed\xa0\x80\"]]}", // encoded surrogate
        "{\"fields\":[{\"name\":\"A\",\"type\":\"memo\"}],\"rows\":[[\"\xc0\xaf\"]]}",     // overlong
        "{\"fields\":[{\"name\":\"A\",\"type\":\"memo\"}],\"rows\":[[\"\xe4\xb8\xad\xe0\x9f\xbf\"]]}", // overlong
        "{\"fields\":[{\"name\":\"A\",\"type\":\"memo\"}],\"rows\":[[\"\xe4\xb8\xad\xe4\xb8\"]]}",     // cut short
        R"({"fields":[{"name":"A","type":"integer"}],"rows":[[01]]})",
        R"({"fields":[{"name":"A","type":"integer"}],"rows":[[1,]]})",
        R"({"fields":[{"name":"A","type":"integer"}],"rows":[[1]})",
    };
    for (const char *json : cases) {
        QString error;
        EXPECT_FALSE(wire::decodePacket(QByteArrayView(json), &error)) << json;
        EXPECT_TRUE(error.startsWith(u"Invalid data packet: "_s)) << json;
        // The prefix is 21 characters long, so a longer text proves that a reason follows it.
        EXPECT_GT(error.size(), 21) << json;
    }
}

TEST(WireCodec, hostileNestingAndHugeInputsAreRefusedQuickly)
{
    // A reader that recursed once per bracket without a limit could run out of stack on 100000
    // levels. The brackets balance, and the error text checked below shows that the depth was the
    // reason for the refusal.
    const QByteArray deep = R"({"rows":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
    QString error;
    EXPECT_FALSE(wire::decodePacket(deep, &error));
    EXPECT_TRUE(error.contains(u"too deep"_s)) << error.toStdString();
    // The brackets are not closed here and sit among a call's parameters, which puts the call
    // reader to the same test.
    EXPECT_FALSE(wire::decodeCall(method(u"GetSearchData"), R"({"_parameters":[)" + QByteArray(50000, '['), &error));
    EXPECT_FALSE(wire::decodePacket(QByteArray(1 << 20, '"'), &error));
}

// Goes through several methods because the catalogue entry of each one fixes which kinds its call
// and reply carry.
TEST(WireCodec, callsAndRepliesRoundTripEveryKind)
{
    const catalogue::Method &getSearchData = method(u"GetSearchData");
    // The last parameter is a variant holding a whole packet, so the packet encoding is nested
    // inside the call.
    const std::vector<WireValue> parameters{u"wx_main"_s, u"上次的消息"_s, u"select * from t where a='x'"_s,
                                            VariantValue(everyKindPacket())};
    QString error;
    const auto call = wire::decodeCall(getSearchData, wire::encodeCall(getSearchData, parameters), &error);
    ASSERT_TRUE(call) << error.toStdString();
    EXPECT_EQ(*call, parameters);

    const catalogue::Method &getZjsj = method(u"Get_Zjsj");
    // The null QString is sent as text and comes back empty; Qt compares null and empty strings as
    // equal, so the vectors still match.
    const std::vector<WireValue> zjsjParameters{u"db"_s, QString(), Currency::fromUnits(-1),
                                                u"P1"_s, u"C1"_s,   qint32(-7)};
    const auto zjsjCall = wire::decodeCall(getZjsj, wire::encodeCall(getZjsj, zjsjParameters), &error);
    ASSERT_TRUE(zjsjCall) << error.toStdString();
    EXPECT_EQ(*zjsjCall, zjsjParameters);
    // A reply is one flat array with the var values in order and the result last, and the amount
    // is again a string.
    const QByteArray reply = wire::encodeReply(getZjsj, {u"好"_s, Currency::fromInteger(3)}, qint32(0));
    EXPECT_EQ(reply, QByteArray(R"({"result":["好","3",0]})"));
    const auto decoded = wire::decodeReply(getZjsj, reply, &error);
    ASSERT_TRUE(decoded) << error.toStdString();
    EXPECT_EQ(decoded->varValues, (std::vector<WireValue>{u"好"_s, Currency::fromInteger(3)}));
    EXPECT_EQ(decoded->result, WireValue(qint32(0)));

    const catalogue::Method &xsrb = method(u"Select_Xsrb");
    std::vector<WireValue> xsrbParameters;
    // Building the list from the catalogue entry gives it the count and kinds the method declares,
    // even if the entry changes.
    for (const catalogue::Parameter &p : xsrb.parameters) {
        xsrbParameters.push_back(defaultValue(p.kind));
    }
    // Date-times get a fixed, valid value in place of their default, so the comparison afterwards
    // is between real times.
    for (WireValue &value : xsrbParameters) {
        if (std::holds_alternative<QDateTime>(value)) {
            value = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
        }
    }
    const auto xsrbCall = wire::decodeCall(xsrb, wire::encodeCall(xsrb, xsrbParameters), &error);
    ASSERT_TRUE(xsrbCall) << error.toStdString();
    EXPECT_EQ(*xsrbCall, xsrbParameters);

    const catalogue::Method &saveImage = method(u"GetSearchData");
    // The same method again, now with raw bytes in the variant instead of a packet. The explicit
    // length of 3 keeps the leading zero byte from ending the data.
    const std::vector<WireValue> withBytes{u"db"_s, QString(), u"q"_s, VariantValue(Bytes{QByteArray("\0\1\2", 3)})};
    const auto bytesCall = wire::decodeCall(saveImage, wire::encodeCall(saveImage, withBytes), &error);
    ASSERT_TRUE(bytesCall) << error.toStdString();
    EXPECT_EQ(*bytesCall, withBytes);

    const catalogue::Method &echo = method(u"EchoString");
    // There are no var values here, so the reply array holds the result alone.
    const auto echoReply = wire::decodeReply(echo, wire::encodeReply(echo, {}, u"abc"_s), &error);
    ASSERT_TRUE(echoReply) << error.toStdString();
    EXPECT_EQ(echoReply->result, WireValue(u"abc"_s));
}

TEST(WireCodec, decodeCallSaysWhatWasExpectedAtWhichOrdinal)
{
    const catalogue::Method &exeSql = method(u"Exe_SQL");
    struct Case
    {
        const char *body;
        QString mustContain;
    };
    // Exe_SQL takes three text values. Ordinals in the messages count from zero, so the 1 in
    // second place is reported as parameter 1. A null does not pass for text, and even a body that
    // is no JSON gets an error naming the method.
    const Case cases[] = {
        {R"({"_parameters":["db",""]})", u"expected 3 values, got 2"_s},
        {R"({"_parameters":["db","","x","y"]})", u"more than the 3 values"_s},
        {R"({"_parameters":["db",1,"x"]})", u"parameter 1 (Result_Str) must be text"_s},
        {R"({"_parameters":["db","",null]})", u"parameter 2 (SqlStr) must be text"_s},
        {R"({"params":["db","","x"]})", u"\"_parameters\""_s},
        {R"({"_parameters":["db","","x"]} x)", u"after the body"_s},
        {R"(not json)", u"Exe_SQL"_s},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(wire::decodeCall(exeSql, QByteArrayView(c.body), &error)) << c.body;
        EXPECT_TRUE(error.contains(c.mustContain)) << error.toStdString();
    }
    const catalogue::Method &czydl = method(u"czydl");
    QString error;
    // 4294967296 is 2^32; cut to 32 bits it would turn into 0, a believable version, so it has to
    // be refused and not narrowed.
    EXPECT_FALSE(wire::decodeCall(czydl, R"({"_parameters":["db","","admin","app",4294967296]})", &error));
    EXPECT_TRUE(error.contains(u"parameter 4 (Client_Ver) must be Integer"_s)) << error.toStdString();
    const catalogue::Method &getZjsj = method(u"Get_Zjsj");
    // A bare 12.5 is refused although Currency could hold it, because an amount has to arrive as a
    // decimal string.
    EXPECT_FALSE(wire::decodeCall(getZjsj, R"({"_parameters":["db","",12.5,"P","C",0]})", &error));
    EXPECT_TRUE(error.contains(u"parameter 2 (zjsj) must be Currency"_s)) << error.toStdString();
    const catalogue::Method &getAccount = method(u"Get_Account");
    // A variant sent as an object must say what it holds, so an empty object is refused, and so is
    // one whose bytes are not base64.
    EXPECT_FALSE(wire::decodeCall(getAccount, R"({"_parameters":["",{}]})", &error));
    EXPECT_FALSE(wire::decodeCall(getAccount, R"({"_parameters":["",{"bytes":"!!"}]})", &error));
    // Two var values and the result make three, so this array is one short.
    EXPECT_FALSE(wire::decodeReply(getAccount, R"({"result":["",null]})", &error));
    EXPECT_TRUE(error.contains(u"expected 3 values"_s)) << error.toStdString();
    // The count is right here but the result is text; the message speaks of the result and gives
    // no ordinal.
    EXPECT_FALSE(wire::decodeReply(getAccount, R"({"result":["",null,"0"]})", &error));
    EXPECT_TRUE(error.startsWith(u"Get_Account: the result must be Integer"_s)) << error.toStdString();
}

TEST(WireCodec, errorBodies)
{
    const QString text = u"未登录 \"quoted\"\n"_s;
    EXPECT_EQ(wire::decodeError(wire::encodeError(text)), text);
    // A body that is not JSON, such as a proxy's plain text, comes back as it stands, so its
    // message is not lost.
    EXPECT_EQ(wire::decodeError("Bad Gateway"), u"Bad Gateway"_s);
    // The extra key means this is not the codec's own error form, so the whole body is returned
    // and not just the a inside it.
    EXPECT_EQ(wire::decodeError(R"({"error":"a","x":1})"), uR"({"error":"a","x":1})"_s);
}

} // namespace
