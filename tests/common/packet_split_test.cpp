// Packet rows written and read in pieces on several threads give the bytes, the packet and the
// fault of the rows written and read whole: for a table of packets (every field type, NULLs, text
// with escapes, non-ASCII and broken UTF-8, text that looks like a row boundary, no rows, one row,
// row counts around the piece boundaries) at every split, for a large packet at the split its size
// chooses, and for thousands of damaged bodies. And the pool of threads behind them runs every
// piece once, passes exceptions on and serves several tasks at once.
#include "packet_json.h"
#include "parallel_ranges.h"
#include "wire_codec.h"

#include <QJsonDocument>
#include <atomic>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <stdexcept>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using packet_json::RowSplit;

namespace {

// The splits every packet of the table is written and read at; 1 is the rows whole.
constexpr int splits[] = {2, 3, 4, 5, 8, 13};

QByteArray encodeWith(const DataPacket &packet, RowSplit split)
{
    QByteArray out;
    {
        // The inner block ends the writer before out is returned, so the result also holds
        // whatever the writer does to it when destroyed.
        json::Writer w(out);
        packet_json::write(w, packet, split);
    }
    return out;
}

// As wire::decodePacket, at the given split.
std::optional<DataPacket> decodeWith(QByteArrayView body, RowSplit split, QString *error)
{
    json::Reader r(body);
    QByteArray scratch;
    QByteArrayView key;
    DataPacket packet;
    // The opening brace and the first key are read here because readMembers expects to be handed a
    // key already read; it then goes on through the remaining members.
    if (r.expect('{') && r.readString(key, scratch) && r.expect(':') &&
        packet_json::readMembers(r, key, packet, 1, split)) {
        // A complete object is not enough: bytes after it are a fault too, reported through the
        // reader so that every failure leaves by the same error text.
        if (r.atEnd()) {
            return packet;
        }
        r.fail(u"Unexpected data after the data packet"_s);
    }
    *error = r.error();
    return std::nullopt;
}

// mixedPacket addresses these columns by their index, 0 for P_ID to 8 for Pic, so a change of
// order or type here has to be carried over there.
const QList<FieldDef> everyKind = {
    {u"P_ID"_s, FieldType::String, 12}, {u"Memo"_s, FieldType::Memo},    {u"Qty"_s, FieldType::Integer},
    {u"Big"_s, FieldType::LargeInt},    {u"Flag"_s, FieldType::Boolean}, {u"Rate"_s, FieldType::Float},
    {u"Amount"_s, FieldType::Currency}, {u"At"_s, FieldType::DateTime},  {u"Pic"_s, FieldType::Blob}};

// Texts that need escapes, take several bytes a character, were broken UTF-8 (repaired on the way
// in), or hold the bytes between two rows; empty and NULL among them.
const QByteArray texts[] = {"plain",
                            "",
                            "\"quoted\" \\ back / slash",
                            "\r\n\t\b\f \x01\x1f\x7f",
                            "刹车片 机油滤清器",
                            "😀 𠀀 emoji",
                            "broken \xff\xfe here \xc3",
                            "],[",
                            "\"],[\"",
                            "x\\],[y",
                            "],[\"],[\\\"],[",
                            "]]],,,[[[",
                            "tail\\"};

// Builds a packet of the everyKind fields from a seeded generator, so a failing row count can be
// run again with the same kind of content.
DataPacket mixedPacket(int rows, unsigned seed)
{
    DataPacket packet(everyKind);
    std::mt19937 random(seed);
    // Gives 0 to n - 1; n must be above zero because it is the divisor.
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    for (int row = 0; row < rows; ++row) {
        packet.appendRow();
        // Five cells in six get a value; the others are left as appendRow made them, which is
        // NULL.
        const auto present = [&] { return pick(6) != 0; };
        if (present()) {
            // P_ID holds 12 characters, and the cut is made in bytes. It can fall inside a
            // character: the Chinese text has 10 bytes up to its space, so two bytes of the next
            // three-byte character remain, one more case of broken UTF-8.
            packet.setBytes(row, 0, texts[pick(int(std::size(texts)))].left(12));
        }
        if (present()) {
            QByteArray memo;
            // Counting down to 0 inclusive joins one to four texts, so a memo can mix escapes,
            // multi-byte characters and false row boundaries.
            for (int i = pick(4); i >= 0; --i) {
                memo += texts[pick(int(std::size(texts)))];
            }
            packet.setBytes(row, 1, memo);
        }
        if (present()) {
            // Half of the values are the smallest 32-bit integer or one of the two after it, the
            // rest run from -500 to 99499.
            packet.setInteger(row, 2, pick(2) ? std::numeric_limits<qint32>::min() + pick(3) : pick(100000) - 500);
        }
        if (present()) {
            // Values next to the 64-bit maximum are far above 2^53, so a reader that took them
            // through double would return another number.
            packet.setInteger(row, 3,
                              pick(2) ? std::numeric_limits<qint64>::max() - pick(3) : qint64(pick(1 << 30)) << 20);
        }
        if (present()) {
            packet.setBoolean(row, 4, pick(2));
        }
        if (present()) {
            const double numbers[] = {0.1, -1.0 / 3.0, 5e-324, std::numeric_limits<double>::max(), 1e21, 0.0, -0.0};
            // The divisor of 1 to 3 adds values with long digit strings. 5e-324 over 2 or 3 rounds
            // to zero, and -0.0 keeps its sign.
            packet.setNumber(row, 5, numbers[pick(int(std::size(numbers)))] / (1 + pick(3)));
        }
        if (present()) {
            // The draw is widened to a signed 64-bit value before the sign is applied; a product
            // of unsigned values would wrap instead of turning negative.
            packet.setCurrency(row, 6, Currency::fromUnits(qint64(random()) * (pick(2) ? 1 : -1)));
        }
        if (present()) {
            // Four layouts of a time: with seconds, with milliseconds, the date alone and without
            // seconds.
            const QString times[] = {u"2026-12-15 10:11:12"_s, u"2000-02-29 00:00:00.123"_s, u"2026-01-01"_s,
                                     u"2026-06-30 23:59"_s};
            packet.setText(row, 7, times[pick(int(std::size(times)))]);
        }
        if (present()) {
            QByteArray picture;
            // Up to 39 bytes of any value, since a blob need not be text.
            for (int i = pick(40); i > 0; --i) {
                picture += char(random());
            }
            packet.setBytes(row, 8, picture);
        }
    }
    return packet;
}

struct PacketCase
{
    const char *what;
    DataPacket packet;
};

// The packets that both the writing and the reading test go through, so a case added here is
// checked in both directions.
std::vector<PacketCase> packetCases()
{
    std::vector<PacketCase> cases;
    cases.push_back({"no fields", DataPacket()});
    cases.push_back({"no rows", DataPacket(everyKind)});
    DataPacket nulls(everyKind);
    for (int i = 0; i < 7; ++i) {
        // No cell is set after the row is added, so every value of the packet is NULL.
        nulls.appendRow();
    }
    cases.push_back({"rows of NULLs", nulls});
    DataPacket boundaries({{u"Memo"_s, FieldType::Memo}});
    for (int i = 0; i < 40; ++i) {
        // Entries 7 to 11 of texts are the ones made of brackets, commas and quotes. An entry
        // inserted before them would shift this choice to other texts.
        boundaries.setBytes(boundaries.appendRow(), 0, texts[7 + i % 5]);
    }
    cases.push_back({"text that looks like row boundaries", boundaries});
    DataPacket escaped({{u"Memo"_s, FieldType::Memo}, {u"Qty"_s, FieldType::Integer}});
    for (int i = 0; i < 30; ++i) {
        const int row = escaped.appendRow();
        // Zero to six quotes and a newline, each written as two bytes, so the encoded rows differ
        // in length from their neighbours.
        escaped.setBytes(row, 0, QByteArray(i % 7, '"') + "\n");
        escaped.setInteger(row, 1, i);
    }
    cases.push_back({"escapes in every row", escaped});
    // Long rows where the writer's sample of a piece's rows takes short ones: its region overflows.
    DataPacket uneven({{u"Memo"_s, FieldType::Memo}, {u"Qty"_s, FieldType::Integer}});
    for (int i = 0; i < 512; ++i) {
        const int row = uneven.appendRow();
        // Rows 0, 4, 8 and so on are short, so 64 rows taken at even steps from row 0 of a 256-row
        // half would all be short. The three between hold 3000 bytes each, and those whose number
        // divides by 3 are quotes, which double to 6000 when escaped.
        uneven.setBytes(row, 0, i % 4 == 0 ? QByteArray("short") : QByteArray(3000, i % 3 ? 'x' : '"'));
        uneven.setInteger(row, 1, i);
    }
    cases.push_back({"long rows between the sampled ones", uneven});
    // One row, a few rows about each split, and the rows around the writer's sample of 64.
    for (const int rows : {1, 2, 3, 4, 5, 7, 8, 9, 12, 13, 14, 63, 64, 65, 66, 128, 129, 300}) {
        // The row count is also the seed, so each size has its own content.
        cases.push_back({"mixed", mixedPacket(rows, unsigned(rows))});
    }
    return cases;
}

TEST(PacketSplit, everySplitWritesTheBytesOfTheWhole)
{
    for (const PacketCase &c : packetCases()) {
        const QByteArray whole = encodeWith(c.packet, RowSplit{1});
        // The public encoder picks its split from the packet, and whatever it picks must give the
        // same bytes as the rows written whole.
        EXPECT_EQ(wire::encodePacket(c.packet), whole) << c.what << ", " << c.packet.rowCount() << " rows";
        for (const int pieces : splits) {
            EXPECT_EQ(encodeWith(c.packet, RowSplit{pieces}), whole)
                << c.what << ", " << c.packet.rowCount() << " rows in " << pieces << " pieces";
        }
    }
}

TEST(PacketSplit, everySplitReadsThePacketOfTheWhole)
{
    for (const PacketCase &c : packetCases()) {
        const QByteArray json = wire::encodePacket(c.packet);
        // Also as other writers lay it out: blanks between all tokens (no "],[" to split at; the
        // numbers go through double), and the rows before the fields.
        const QByteArray indented = QJsonDocument::fromJson(json).toJson(QJsonDocument::Indented);
        // The search cannot hit text inside a value, because a quote there is written with a
        // backslash before it.
        const qsizetype rowsAt = json.indexOf(",\"rows\":");
        // Swaps the two halves around that comma. For {"a":1,"rows":[]} the comma is at 6 of 17
        // bytes, so the first mid takes 9 bytes, "rows":[], the second takes 5, "a":1, and the
        // result is {"rows":[],"a":1}.
        const QByteArray rowsFirst =
            "{" + json.mid(rowsAt + 1, json.size() - rowsAt - 2) + "," + json.mid(1, rowsAt - 1) + "}";
        ASSERT_FALSE(indented.isEmpty());
        for (const QByteArray &body : {json, indented, rowsFirst}) {
            QString error;
            const std::optional<DataPacket> whole = decodeWith(body, RowSplit{1}, &error);
            ASSERT_TRUE(whole) << c.what << ": " << error.toStdString();
            // QJsonDocument may have rewritten numbers, so the indented body is not held against
            // the source packet, only its split readings against its unsplit one.
            if (body != indented) {
                EXPECT_TRUE(*whole == c.packet) << c.what << ", " << c.packet.rowCount() << " rows";
            }
            for (const int pieces : splits) {
                const std::optional<DataPacket> split = decodeWith(body, RowSplit{pieces}, &error);
                ASSERT_TRUE(split) << c.what << " in " << pieces << " pieces: " << error.toStdString();
                EXPECT_TRUE(*split == *whole) << c.what << ", " << c.packet.rowCount() << " rows in " << pieces;
                for (int column = 0; column < split->fieldCount(); ++column) {
                    for (int row = 0; row < split->rowCount(); ++row) {
                        // Compares the cells one by one besides the packet's own ==, and names the
                        // row and column that differ.
                        ASSERT_EQ(split->utf8(row, column), whole->utf8(row, column)) << row << ", " << column;
                    }
                }
            }
        }
    }
}

// Large enough that the codec splits it by itself, on every machine with more than one core.
DataPacket largePacket()
{
    DataPacket packet({{u"P_ID"_s, FieldType::String, 20},
                       {u"P_Name"_s, FieldType::String, 100},
                       {u"Qty"_s, FieldType::Integer},
                       {u"Price"_s, FieldType::Currency},
                       {u"Rate"_s, FieldType::Float},
                       {u"At"_s, FieldType::DateTime},
                       {u"Memo"_s, FieldType::Memo},
                       {u"Pic"_s, FieldType::Blob}});
    constexpr int rows = 60000;
    packet.reserveRows(rows);
    for (int row = 0; row < rows; ++row) {
        packet.appendRow();
        packet.setText(row, 0, u"P%1"_s.arg(row, 6, 10, QLatin1Char('0')));
        packet.setText(row, 1, u"刹车片 型号 %1"_s.arg(row % 977));
        // Every eleventh quantity stays NULL, so the large packet has gaps in its number column
        // too.
        if (row % 11 != 0) {
            packet.setInteger(row, 2, row % 1000 - 500);
        }
        packet.setCurrency(row, 3, Currency::fromUnits(qint64(row) * 2500));
        // Most sevenths have no short decimal form, so this column also exercises the long way of
        // writing a double.
        packet.setNumber(row, 4, row / 7.0);
        packet.setText(row, 5, u"2026-%1-15 09:00:00"_s.arg(1 + row % 12, 2, 10, QLatin1Char('0')));
        // Every fifth memo carries escaped quotes and the bytes that stand between two rows, so
        // false boundaries are spread over the whole body.
        packet.setText(row, 6, row % 5 == 0 ? u"客户自带 \"备注\" ],[ %1"_s.arg(row) : QString());
        if (row % 13 == 0) {
            packet.setBytes(row, 7, QByteArray::number(row).repeated(3));
        }
    }
    return packet;
}

TEST(PacketSplit, aLargePacketIsWrittenAndReadAsItsSizeSplitsIt)
{
    const DataPacket packet = largePacket();
    const QByteArray whole = encodeWith(packet, RowSplit{1});
    // Guards the premise of the test: 4 MiB over 60000 rows is about 70 bytes a row. If the rows
    // were made shorter, the test would stop here instead of passing on a body too small to be of
    // interest.
    ASSERT_GT(whole.size(), 4 * 1024 * 1024);
    EXPECT_EQ(wire::encodePacket(packet), whole);
    QString error;
    const std::optional<DataPacket> decoded = wire::decodePacket(whole, &error);
    ASSERT_TRUE(decoded) << error.toStdString();
    EXPECT_TRUE(*decoded == packet);
    // Encoding the decoded packet again also catches a difference that the packet's == might not
    // see.
    EXPECT_EQ(wire::encodePacket(*decoded), whole);
}

// Damaged bodies: the same packet or the same fault, at every split. Blanks are left out of the
// damage, so that a fault found by a piece lies in rows it is given.
QByteArray damaged(QByteArray body, std::mt19937 &random)
{
    static const char interesting[] = "[]{}\",:\\u0123456789.eE-+ntf\x80\xc3\xed\xff";
    const int steps = 1 + int(random() % 3);
    // Stops when the body is empty: a truncation at 0 can leave nothing, and the next position
    // would be a remainder by zero.
    for (int s = 0; s < steps && !body.isEmpty(); ++s) {
        const qsizetype at = qsizetype(random() % quint32(body.size()));
        switch (random() % 5) {
        case 0:
            body[at] = interesting[random() % (sizeof interesting - 1)];
            break;
        case 1:
            body.insert(at, interesting[random() % (sizeof interesting - 1)]);
            break;
        case 2:
            body.remove(at, 1 + qsizetype(random() % 4));
            break;
        case 3:
            body.truncate(at);
            break;
        case 4:
            // Plants a false row boundary, the very bytes at which a body can be split.
            body.insert(at, "],[");
            break;
        }
    }
    return body;
}

TEST(PacketSplit, aDamagedBodyGivesTheFaultOfTheWholeAtEverySplit)
{
    const QByteArray body = wire::encodePacket(mixedPacket(60, 7));
    std::mt19937 random(20261217);
    int refused = 0;
    constexpr int bodies = 4000;
    for (int i = 0; i < bodies; ++i) {
        // The body is passed by value and stays whole for the next round, while the generator goes
        // in by reference and moves on, so each round has other damage.
        const QByteArray broken = damaged(body, random);
        QString wholeError;
        const std::optional<DataPacket> whole = decodeWith(broken, RowSplit{1}, &wholeError);
        refused += whole ? 0 : 1;
        for (const int pieces : {2, 3, 4, 7}) {
            QString error;
            const std::optional<DataPacket> split = decodeWith(broken, RowSplit{pieces}, &error);
            // Success is compared first, because only then is it known whether there are two
            // packets or two error texts to compare.
            ASSERT_EQ(bool(split), bool(whole))
                << i << ", " << pieces << " pieces: " << error.toStdString() << " / " << wholeError.toStdString();
            if (whole) {
                ASSERT_TRUE(*split == *whole) << i << ", " << pieces << " pieces";
            } else {
                // The texts must be identical, so a piece has to report a fault in terms of the
                // whole body and, of several faults, the one the unsplit reading meets first.
                ASSERT_EQ(error, wholeError) << i << ", " << pieces << " pieces";
            }
        }
    }
    // Most damage is refused, some survives (a changed digit): both kinds were checked.
    EXPECT_GT(refused, bodies / 2);
    EXPECT_LT(refused, bodies);
}

TEST(PacketSplit, faultsInALaterPieceNameTheirRowAsTheWholeDoes)
{
    // The limit of 4 characters fits every id from p0 to p99, and the five characters of p88xx
    // exceed it.
    DataPacket packet({{u"P_ID"_s, FieldType::String, 4}, {u"Qty"_s, FieldType::Integer}});
    for (int i = 0; i < 100; ++i) {
        const int row = packet.appendRow();
        packet.setText(row, 0, u"p%1"_s.arg(i));
        packet.setInteger(row, 1, i);
    }
    const QByteArray body = wire::encodePacket(packet);
    struct Fault
    {
        QByteArray from, to;
        const char *message;
    };
    // All the damaged rows are past the middle of the 100, so two equal halves put them in the
    // second piece. A piece counting from its own first row would call row 90 row 40.
    const Fault faults[] = {
        {"[\"p90\",90]", "[\"p90\",90,1]", "Row 90 has more values than the 2 fields"},
        {"[\"p77\",77]", "[\"p77\"]", "Row 77 has 1 values for 2 fields"},
        {"[\"p88\",88]", "[\"p88xx\",88]", "Row 88, field 'P_ID': longer than 4 characters"},
        {"[\"p99\",99]", "[\"p99\",9999999999]", "Row 99, field 'Qty': 9999999999 is not a 32-bit integer"},
        {"[\"p60\",60]", "[\"p60\",\"60\"]", "Expected a number"},
    };
    for (const Fault &f : faults) {
        QByteArray broken = body;
        // The brackets make each pattern match a single row, so the replacement damages that row
        // alone.
        broken.replace(f.from, f.to);
        // Were the encoder to lay out rows differently, the pattern would not be found and the
        // body would stay intact; this stops the test with the real reason.
        ASSERT_NE(broken, body);
        for (const int pieces : {1, 2, 4, 8}) {
            QString error;
            EXPECT_FALSE(decodeWith(broken, RowSplit{pieces}, &error));
            // Only the start is compared, which leaves room for text after the message.
            EXPECT_TRUE(error.startsWith(QString::fromLatin1(f.message))) << pieces << ": " << error.toStdString();
        }
    }
}

TEST(ParallelRanges, everyPieceRunsOnceAndAnExceptionComesBackAfterAll)
{
    // From no pieces at all to 257, far more than the four workers allowed at most, so workers
    // have to take several pieces each.
    for (const int count : {0, 1, 2, 3, 10, 257}) {
        // Atomics cannot be copied or moved, so the vector is made at its final size, with every
        // counter at zero.
        std::vector<std::atomic<int>> calls(static_cast<size_t>(count));
        parallel_ranges::run(count, [&](int i) { ++calls[size_t(i)]; });
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(calls[size_t(i)], 1) << i << " of " << count;
        }
    }
    std::atomic<int> finished = 0;
    EXPECT_THROW(parallel_ranges::run(20,
                                      [&](int i) {
                                          // Pieces 3, 10 and 17 of the 20 throw. The other 17 must
                                          // still run, and the caller gets a single exception
                                          // although three were thrown.
                                          if (i % 7 == 3) {
                                              throw std::runtime_error("piece failed");
                                          }
                                          ++finished;
                                      }),
                 std::runtime_error);
    EXPECT_EQ(finished, 17);
    EXPECT_GE(parallel_ranges::maxWorkers(), 1);
    EXPECT_LE(parallel_ranges::maxWorkers(), 4);
}

// Eight threads start 200 tasks of 16 pieces each at the same time, so a piece credited to the
// wrong task, or a return before the last piece is done, shows in the sum.
TEST(ParallelRanges, tasksOfManyThreadsAtOnceShareTheHelpers)
{
    constexpr int threads = 8;
    constexpr int tasks = 200;
    std::atomic<qint64> sum = 0;
    std::vector<std::thread> callers;
    for (int t = 0; t < threads; ++t) {
        callers.emplace_back([&sum] {
            for (int task = 0; task < tasks; ++task) {
                std::vector<int> out(16, 0);
                // Each piece writes its own element, so no lock is needed; the loop after it may
                // read them only because run returns when all pieces are finished.
                parallel_ranges::run(16, [&out](int i) { out[size_t(i)] = i; });
                for (const int v : out) {
                    sum += v;
                }
            }
        });
    }
    // The threads add to sum by reference, so they must be joined before it is compared and goes
    // out of scope.
    for (std::thread &t : callers) {
        t.join();
    }
    // The elements 0 to 15 add up to 120, so 8 × 200 tasks give 192000; a piece that did not run
    // leaves its zero and lowers the sum, except piece 0, whose value is zero anyway.
    EXPECT_EQ(sum, qint64(threads) * tasks * (15 * 16 / 2));
}

} // namespace
