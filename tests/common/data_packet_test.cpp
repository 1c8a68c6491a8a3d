// DataPacket: field lookup, typed reads and writes with the conversions of a client dataset, size
// limits, row structure, copies, and the column buffers under many rewrites.
#include "data_packet.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// One row of NULLs with a column per type. The tests address the columns by number: 0 String, 1
// Memo, 2 Integer, 3 LargeInt, 4 Boolean, 5 Float, 6 Currency, 7 DateTime, 8 Blob. Reordering the
// fields or changing the size 4 of P_ID would break their tables.
DataPacket onePacketOfEveryType()
{
    DataPacket packet({{u"P_ID"_s, FieldType::String, 4},
                       {u"Memo"_s, FieldType::Memo},
                       {u"Qty"_s, FieldType::Integer},
                       {u"Big"_s, FieldType::LargeInt},
                       {u"Flag"_s, FieldType::Boolean},
                       {u"Rate"_s, FieldType::Float},
                       {u"Amount"_s, FieldType::Currency},
                       {u"At"_s, FieldType::DateTime},
                       {u"Pic"_s, FieldType::Blob}});
    packet.appendRow();
    return packet;
}

TEST(DataPacket, fieldLookupIgnoresCaseAndFindsTheFirstOfTwins)
{
    DataPacket packet({{u"P_ID"_s, FieldType::String, 50}, {u"Ä_Name"_s, FieldType::String, 50}});
    EXPECT_EQ(packet.fieldIndex(u"p_id"), 0);
    EXPECT_EQ(packet.fieldIndex(u"P_Id"), 0);
    // Case is ignored beyond ASCII too: ä finds Ä.
    EXPECT_EQ(packet.fieldIndex(u"ä_name"), 1);
    // A prefix of a name is not a match.
    EXPECT_EQ(packet.fieldIndex(u"P_I"), -1);
    // addField reports a name that exists in another case by returning false and does not throw.
    EXPECT_FALSE(packet.addField({u"p_ID"_s, FieldType::Integer}));
    // Many fields take the hashed path; the answers must be the same.
    QList<FieldDef> many;
    for (int i = 0; i < 40; ++i) {
        many.append({u"Col%1"_s.arg(i), FieldType::Integer});
    }
    // The constructor takes a duplicate name that addField would refuse. The twin sits at index 40
    // and is counted as a field, so Extra lands at 41, yet the name leads to index 7.
    many.append({u"col7"_s, FieldType::Integer}); // a twin from a join: the first one wins
    DataPacket wide(many);
    EXPECT_EQ(wide.fieldIndex(u"COL7"), 7);
    EXPECT_EQ(wide.fieldIndex(u"col39"), 39);
    EXPECT_EQ(wide.fieldIndex(u"col40"), -1);
    EXPECT_TRUE(wide.addField({u"Extra"_s, FieldType::Memo}));
    EXPECT_EQ(wide.fieldIndex(u"EXTRA"), 41);
}

// Both the linear and the hashed name lookup must follow the fields that move forward.
TEST(DataPacket, aRemovedFieldTakesItsCellsAndTheLaterFieldsMoveForward)
{
    for (const int count : {3, 40}) {
        QList<FieldDef> fields;
        for (int i = 0; i < count; ++i) {
            fields.append({u"Col%1"_s.arg(i), FieldType::Integer});
        }
        DataPacket packet(fields);
        for (int row = 0; row < 2; ++row) {
            packet.appendRow();
            for (int c = 0; c < count; ++c) {
                // The value encodes where the cell came from, row times 100 plus column, so 102
                // read from row 1, column 1 after the removal is the old column 2.
                packet.setInteger(row, c, row * 100 + c);
            }
        }
        packet.removeField(1);
        ASSERT_EQ(packet.fieldCount(), count - 1) << count;
        EXPECT_EQ(packet.fieldIndex(u"col1"), -1) << count;
        EXPECT_EQ(packet.fieldIndex(u"col2"), 1) << count;
        EXPECT_EQ(packet.integer(1, 0), 100) << count;
        EXPECT_EQ(packet.integer(1, 1), 102) << count;
        // Removing the last field shifts nothing, but its name must still disappear from the
        // lookup.
        packet.removeField(packet.fieldCount() - 1);
        EXPECT_EQ(packet.fieldIndex(u"Col%1"_s.arg(count - 1)), -1) << count;
        EXPECT_EQ(packet.rowCount(), 2) << count;
        EXPECT_THROW(packet.removeField(packet.fieldCount()), PacketError) << count;
        EXPECT_THROW(packet.removeField(-1), PacketError) << count;
    }
}

TEST(DataPacket, newCellsAreNullAndNullReadsAsEmpty)
{
    DataPacket packet = onePacketOfEveryType();
    for (int c = 0; c < packet.fieldCount(); ++c) {
        EXPECT_TRUE(packet.isNull(0, c));
        // A NULL comes out of value() as an invalid QVariant. The typed reads below return the
        // zero or empty value of their type, so only isNull or value() tells NULL from a stored 0.
        EXPECT_FALSE(packet.value(0, c).isValid());
    }
    EXPECT_EQ(packet.text(0, 0), QString());
    EXPECT_EQ(packet.integer(0, 2), 0);
    EXPECT_EQ(packet.number(0, 5), 0.0);
    EXPECT_EQ(packet.currency(0, 6), Currency());
    EXPECT_FALSE(packet.boolean(0, 4));
    EXPECT_FALSE(packet.dateTime(0, 7).isValid());
}

TEST(DataPacket, textWrittenToEachTypeConverts)
{
    // Text goes in through setText and comes back through text() in the normal form of the column
    // type.
    struct Case
    {
        int column;
        QString written;
        QString readBack; // empty with null = true means NULL
        bool null = false;
    };
    // Empty text is a value in a String column but becomes NULL in an Integer one. An integer
    // column takes "12.0" because nothing is lost. Booleans read back as True or False whatever
    // spelling was written, and a missing time part is filled with zeros.
    const Case cases[] = {
        {0, u"刹车片"_s, u"刹车片"_s},
        {0, u""_s, u""_s}, // empty text stays text, not NULL
        {1, u"line1\nline2"_s, u"line1\nline2"_s},
        {2, u" 42 "_s, u"42"_s},
        {2, u"-2147483648"_s, u"-2147483648"_s},
        {2, u"12.0"_s, u"12"_s},
        {2, u""_s, QString(), true},
        {3, u"9223372036854775807"_s, u"9223372036854775807"_s},
        {4, u"true"_s, u"True"_s},
        {4, u"0"_s, u"False"_s},
        {4, u"Y"_s, u"True"_s},
        {5, u"0.1"_s, u"0.1"_s},
        {5, u"1e3"_s, u"1000"_s},
        {6, u"12.5"_s, u"12.5"_s},
        {6, u"-0.0001"_s, u"-0.0001"_s},
        {6, u"1.23456"_s, u"1.2346"_s}, // more decimals: through the double rule, half away from zero
        {7, u"2026-12-15 10:11:12"_s, u"2026-12-15 10:11:12"_s},
        {7, u"2026-12-15"_s, u"2026-12-15 00:00:00"_s},
        {7, u"2026-12-15T08:09"_s, u"2026-12-15 08:09:00"_s},
        {7, u"2026-12-15 08:09:10.5"_s, u"2026-12-15 08:09:10.500"_s},
        {8, u"abc"_s, u"abc"_s},
    };
    for (const Case &c : cases) {
        DataPacket packet = onePacketOfEveryType();
        packet.setText(0, c.column, c.written);
        // QString treats a null and an empty string as equal, so the text comparison alone could
        // not tell NULL from empty text; this check does.
        EXPECT_EQ(packet.isNull(0, c.column), c.null) << c.written.toStdString();
        EXPECT_EQ(packet.text(0, c.column), c.readBack) << c.written.toStdString();
    }
}

TEST(DataPacket, invalidWritesThrowNamingTheFieldAndLeaveTheCell)
{
    struct Case
    {
        int column;
        QString written;
    };
    // Each text fails a rule of its column: "12.5" has a fraction that an integer would lose,
    // "1,5" uses a comma, the nineteen nines exceed the Currency range, and 30 February and
    // 24:00:00 do not exist.
    const Case cases[] = {
        {0, u"12345"_s},                            // String of size 4
        {0, u"刹车片刹车"_s},                       // five characters
        {2, u"abc"_s},        {2, u"2147483648"_s}, // beyond 32 bits
        {2, u"12.5"_s},       {3, u"99999999999999999999"_s}, {4, u"maybe"_s},      {5, u"1,5"_s},
        {6, u"12a"_s},        {6, u"9999999999999999999"_s},  {7, u"2026-02-30"_s}, {7, u"2026-12-15 24:00:00"_s},
        {7, u"15/12/2026"_s},
    };
    for (const Case &c : cases) {
        // A new packet for each case, so the cell is known to be NULL before the write.
        DataPacket packet = onePacketOfEveryType();
        try {
            packet.setText(0, c.column, c.written);
            ADD_FAILURE() << "accepted " << c.written.toStdString();
        } catch (const PacketError &e) {
            // Only the field name within the message is fixed here, not the wording around it.
            EXPECT_TRUE(e.text().contains(packet.fields()[c.column].name)) << e.text().toStdString();
        }
        // The cell was NULL before, so it must be NULL still: a refused write stores nothing, not
        // even a part.
        EXPECT_TRUE(packet.isNull(0, c.column)) << c.written.toStdString();
    }
}

TEST(DataPacket, stringSizeCountsCharactersNotBytes)
{
    DataPacket packet({{u"Name"_s, FieldType::String, 2}});
    packet.appendRow();
    packet.setText(0, 0, u"中文"_s); // six bytes, two characters
    EXPECT_EQ(packet.text(0, 0), u"中文"_s);
    // Each of these characters takes two UTF-16 units, so QString::size() is 4 while the limit of
    // 2 is met. The limit therefore counts code points, neither bytes nor UTF-16 units.
    packet.setText(0, 0, u"😀😀"_s); // two characters outside the BMP
    EXPECT_EQ(packet.text(0, 0), u"😀😀"_s);
    EXPECT_THROW(packet.setText(0, 0, u"abc"_s), PacketError);
    // The refused three-character write has kept the earlier text.
    EXPECT_EQ(packet.text(0, 0), u"😀😀"_s);
}

TEST(DataPacket, typedReadsConvertAsFieldsDo)
{
    DataPacket packet = onePacketOfEveryType();
    packet.setCurrency(0, 6, *Currency::parse(u"2.5"));
    EXPECT_EQ(packet.integer(0, 6), 3); // half away from zero
    EXPECT_EQ(packet.number(0, 6), 2.5);
    EXPECT_EQ(packet.text(0, 6), u"2.5"_s);
    EXPECT_TRUE(packet.boolean(0, 6));
    // The sum as a double is 0.30000000000000004, but its text is 0.3 and its Currency is exactly
    // 0.3.
    packet.setNumber(0, 5, 0.1 + 0.2);
    EXPECT_EQ(packet.text(0, 5), u"0.3"_s);
    EXPECT_EQ(packet.currency(0, 5), *Currency::parse(u"0.3"));
    // A Memo keeps the text as written and converts on each read: surrounding blanks are ignored,
    // and 17.25 read as an integer gives 17.
    packet.setText(0, 1, u" 17.25 "_s);
    EXPECT_EQ(packet.number(0, 1), 17.25);
    EXPECT_EQ(packet.currency(0, 1), *Currency::parse(u"17.25"));
    EXPECT_EQ(packet.integer(0, 1), 17);
    packet.setText(0, 1, u"abc"_s);
    // Text that is no number throws when read as one, unlike NULL, which reads as 0.
    EXPECT_THROW(packet.number(0, 1), PacketError);
    // Typed writes convert to the column's type first, so a number in a String column is stored as
    // its digits and has to fit the size limit like any text.
    packet.setInteger(0, 0, 7);
    EXPECT_EQ(packet.text(0, 0), u"7"_s);
    EXPECT_THROW(packet.setInteger(0, 0, 12345), PacketError); // "12345" is longer than 4
    EXPECT_THROW(packet.setInteger(0, 7, 1), PacketError);     // a number is no date-time
    EXPECT_THROW(packet.setNumber(0, 5, std::numeric_limits<double>::quiet_NaN()), PacketError);
    packet.setBoolean(0, 2, true);
    EXPECT_EQ(packet.integer(0, 2), 1);
    const QDateTime at(QDate(2026, 12, 15), QTime(8, 30, 0));
    packet.setDateTime(0, 7, at);
    EXPECT_EQ(packet.dateTime(0, 7), at);
    EXPECT_EQ(packet.value(0, 7).toDateTime(), at);
    // Currency travels inside the QVariant as its own type, so no double comes between and -3.07
    // returns exactly.
    packet.setValue(0, 6, QVariant::fromValue(*Currency::parse(u"-3.07")));
    EXPECT_EQ(packet.value(0, 6).value<Currency>(), *Currency::parse(u"-3.07"));
    packet.setValue(0, 3, QVariant(qint64(1) << 40));
    EXPECT_EQ(packet.value(0, 3), QVariant(qint64(1) << 40));
    // An invalid QVariant is the way to write NULL through setValue.
    packet.setValue(0, 3, QVariant());
    EXPECT_TRUE(packet.isNull(0, 3));
    // The length is given explicitly because the data starts with a zero byte, at which a
    // constructor without a length would stop.
    const QByteArray picture("\x00\xff\x01", 3);
    packet.setBytes(0, 8, picture);
    EXPECT_EQ(packet.bytes(0, 8), picture);
}

TEST(DataPacket, rowStructureAndOutOfRangeAccess)
{
    DataPacket packet({{u"N"_s, FieldType::Integer}, {u"S"_s, FieldType::Memo}});
    for (int i = 0; i < 5; ++i) {
        const int row = packet.appendRow();
        packet.setInteger(row, 0, i);
        packet.setText(row, 1, u"row %1"_s.arg(i));
    }
    // The new row takes index 2 and the old rows 2 to 4 move up to 3 to 5. After row 0 is removed
    // there are five rows: "row 1", the NULL row, then "row 2" to "row 4".
    packet.insertRow(2);
    EXPECT_TRUE(packet.isNull(2, 0));
    EXPECT_EQ(packet.text(3, 1), u"row 2"_s);
    packet.removeRow(0);
    EXPECT_EQ(packet.rowCount(), 5);
    EXPECT_EQ(packet.integer(0, 0), 1);
    EXPECT_EQ(packet.text(4, 1), u"row 4"_s);
    // Valid rows are 0 to 4 and valid columns 0 and 1, so 5 and 2 are the first indexes past the
    // end.
    EXPECT_THROW(packet.text(5, 1), PacketError);
    EXPECT_THROW(packet.text(0, 2), PacketError);
    EXPECT_THROW(packet.setInteger(-1, 0, 1), PacketError);
    EXPECT_THROW(packet.insertRow(7), PacketError);
    EXPECT_THROW(packet.removeRow(5), PacketError);
    // A field added to a packet that has rows gives each existing row a NULL cell. clearRows
    // afterwards removes the rows but not the fields.
    packet.addField({u"Late"_s, FieldType::Currency});
    EXPECT_TRUE(packet.isNull(4, 2));
    packet.clearRows();
    EXPECT_EQ(packet.rowCount(), 0);
    EXPECT_EQ(packet.fieldCount(), 3);
}

TEST(DataPacket, rowsOfNullsAppendedAtOnceAreTheRowsAppendedOneByOne)
{
    // A few rows, and enough cells that the columns are filled on several threads.
    for (const int count : {0, 1, 3, 70000}) {
        DataPacket atOnce = onePacketOfEveryType();
        DataPacket oneByOne = onePacketOfEveryType();
        // Both packets get a value in their first row, so the comparison also shows that the bulk
        // append leaves earlier cells alone.
        atOnce.setText(0, 0, u"kept"_s);
        oneByOne.setText(0, 0, u"kept"_s);
        atOnce.appendNullRows(count);
        for (int i = 0; i < count; ++i) {
            oneByOne.appendRow();
        }
        // The packet started with one row, so the count is one higher and the index count is the
        // last row.
        ASSERT_EQ(atOnce.rowCount(), count + 1);
        EXPECT_TRUE(atOnce == oneByOne) << count;
        EXPECT_EQ(atOnce.text(0, 0), u"kept"_s);
        if (count == 0) {
            continue;
        }
        for (int c = 0; c < atOnce.fieldCount(); ++c) {
            EXPECT_TRUE(atOnce.isNull(count, c)) << count << ", " << c;
        }
        // Rows filled in bulk must be ordinary rows that accept a later write.
        atOnce.setText(count, 1, u"then written"_s);
        EXPECT_EQ(atOnce.text(count, 1), u"then written"_s);
    }
    DataPacket packet = onePacketOfEveryType();
    EXPECT_THROW(packet.appendNullRows(-1), PacketError);
    // One row exists already, so the total would not fit an int. The append must be refused before
    // anything is added, as the row count below shows.
    EXPECT_THROW(packet.appendNullRows(std::numeric_limits<int>::max()), PacketError);
    EXPECT_EQ(packet.rowCount(), 1);
}

TEST(DataPacket, copyIsDeepMoveLeavesAnEmptyPacketAndRowsCopyAcross)
{
    DataPacket original({{u"S"_s, FieldType::Memo}});
    // appendRow returns the index of the new row, which serves directly as the row to write.
    original.setText(original.appendRow(), 0, u"one"_s);
    DataPacket copy = original;
    copy.setText(0, 0, u"changed"_s);
    EXPECT_EQ(original.text(0, 0), u"one"_s);
    EXPECT_FALSE(copy == original);
    DataPacket moved = std::move(copy);
    EXPECT_EQ(moved.text(0, 0), u"changed"_s);
    EXPECT_EQ(copy.rowCount(), 0); // NOLINT: a moved-from packet is a valid empty one
    // The moved-from packet can be used again, and its rows start at 0.
    EXPECT_EQ(copy.appendRow(), 0);
    moved.appendRowFrom(moved, 0); // from itself
    moved.appendRowFrom(original, 0);
    EXPECT_EQ(moved.rowCount(), 3);
    EXPECT_EQ(moved.text(1, 0), u"changed"_s);
    EXPECT_EQ(moved.text(2, 0), u"one"_s);
    DataPacket other({{u"N"_s, FieldType::Integer}});
    other.appendRow();
    // The two packets have different fields, so copying a row in either way throws instead of
    // converting cells.
    EXPECT_THROW(moved.appendRowFrom(other, 0), PacketError);
    EXPECT_THROW(moved.setRowFrom(0, other, 0), PacketError);
}

// A row copied within one packet is read from the buffers that the copy makes grow.
TEST(DataPacket, rowsAppendedFromTheSamePacketSurviveTheBuffersGrowing)
{
    DataPacket packet({{u"S"_s, FieldType::Memo}, {u"N"_s, FieldType::LargeInt}});
    const int first = packet.appendRow();
    packet.setText(first, 0, u"配件-"_s + QString(40, u'x'));
    // 2^50 does not fit 32 bits, so a copy that narrowed the value would show up.
    packet.setInteger(first, 1, qint64(1) << 50);
    for (int i = 0; i < 300; ++i) {
        // The source is the middle row, so later copies are taken from copies, and an early
        // damaged row would spread. rowCount is read before the append: with one row the source is
        // 0, with two it is 1.
        packet.appendRowFrom(packet, packet.rowCount() / 2);
    }
    ASSERT_EQ(packet.rowCount(), 301);
    for (int row = 0; row < packet.rowCount(); ++row) {
        ASSERT_EQ(packet.text(row, 0), u"配件-"_s + QString(40, u'x')) << row;
        ASSERT_EQ(packet.integer(row, 1), qint64(1) << 50) << row;
    }
    // Index 301 is one past the last row, and the refused copy must not leave a half-added row
    // behind.
    EXPECT_THROW(packet.appendRowFrom(packet, 301), PacketError);
    EXPECT_EQ(packet.rowCount(), 301);
}

// Rewriting cells with longer texts leaves dead bytes behind; compaction must keep every live cell.
TEST(DataPacket, manyRewritesKeepEveryCellAndBoundTheBuffer)
{
    DataPacket packet({{u"S"_s, FieldType::Memo}});
    constexpr int rows = 2000;
    for (int i = 0; i < rows; ++i) {
        packet.setText(packet.appendRow(), 0, u"r%1"_s.arg(i));
    }
    for (int round = 1; round <= 30; ++round) {
        // Every third row is rewritten, 667 of the 2000, so their dead bytes lie among the live
        // cells of untouched rows. The text grows by one x in each round, so the new one is longer
        // than the last.
        for (int i = 0; i < rows; i += 3) {
            packet.setText(i, 0, u"r%1-%2-"_s.arg(i).arg(round) + QString(round, u'x'));
        }
    }
    for (int i = 0; i < rows; ++i) {
        // Rewritten rows must hold the text of round 30, the others still their first text.
        const QString expected = i % 3 == 0 ? u"r%1-30-"_s.arg(i) + QString(30, u'x') : u"r%1"_s.arg(i);
        ASSERT_EQ(packet.text(i, 0), expected) << i;
    }
    // The rewrites put about 473,000 bytes through the buffer, more than the 409,600 allowed here,
    // while the live texts are a small fraction of that. Merely appending each version would
    // exceed the limit.
    EXPECT_LT(packet.memoryUsage(), 400 * 1024);
}

TEST(DataPacket, compareCellsOrdersNullFirstNumbersNumericallyTextByCodePoint)
{
    DataPacket packet({{u"S"_s, FieldType::String, 10}, {u"N"_s, FieldType::Float}});
    const QString texts[] = {u"b"_s, u"B"_s, QString(), u"é"_s, u"a"_s};
    const double numbers[] = {10, 9, -1, 0, 2.5};
    for (int i = 0; i < 5; ++i) {
        const int row = packet.appendRow();
        // A null QString stands for a cell to be left NULL; an empty text would be written and
        // would not be NULL.
        if (!texts[i].isNull()) {
            packet.setText(row, 0, texts[i]);
        }
        packet.setNumber(row, 1, numbers[i]);
    }
    EXPECT_LT(packet.compareCells(0, 2, 4), 0); // NULL first
    EXPECT_LT(packet.compareCells(0, 1, 0), 0); // "B" < "b" by code point
    EXPECT_LT(packet.compareCells(0, 0, 3), 0); // "b" < "é"
    // With case ignored, "b" and "B" compare as equal, so a sort built on this gets a tie and
    // needs its own rule for their order.
    EXPECT_EQ(packet.compareCells(0, 0, 1, true), 0);
    EXPECT_LT(packet.compareCells(0, 4, 1, true), 0); // "a" < "B" ignoring case
    EXPECT_LT(packet.compareCells(1, 1, 0), 0);       // 9 < 10, not "10" < "9"
    // Row 4 holds 2.5 and row 2 holds -1; the result is judged only by its sign.
    EXPECT_GT(packet.compareCells(1, 4, 2), 0);
}

// Bytes written to a text field are checked as UTF-8 eight plain bytes at a time; a broken or
// forbidden sequence at any offset is repaired as QString repairs it, and a valid one kept. The
// filler a statement reader uses takes the same path.
TEST(DataPacket, bytesWrittenAsTextAreRepairedWhereverABrokenSequenceFalls)
{
    const QByteArray sequences[] = {
        "\xe4\xb8\xad",     // valid: 中
        "\xc3\xa9",         // valid: é
        "\xf0\x9f\x98\x80", // valid: an emoji
        "\xc0\x80",         // overlong NUL
        "\xe0\x80\xaf",     // overlong '/'
        "\xed\xa0\x80",     // a surrogate
        "\xf4\x90\x80\x80", // beyond U+10FFFF
        "\xe4\xb8",         // cut short
        "\x80",             // a lone continuation byte
        "\xff",
    };
    DataPacket packet({{u"M"_s, FieldType::Memo}});
    // The filler works on the same packet, and rows are added alternately through both, so it has
    // to follow rows it did not append itself.
    PacketFiller filler(packet);
    for (const QByteArray &sequence : sequences) {
        // Offsets 0 to 17 start the sequence at each position of an eight-byte block, across the
        // block borders, and after two full blocks.
        for (int offset = 0; offset < 18; ++offset) {
            // The plain letters around the sequence add up to 17 at every offset, so only the
            // position changes and not the length.
            const QByteArray bytes = QByteArray(offset, 'a') + sequence + QByteArray(17 - offset, 'b');
            const int row = packet.appendRow();
            packet.setBytes(row, 0, bytes);
            // Lands directly after the row written by setBytes, which is why row + 1 is read
            // below.
            filler.appendRow();
            filler.setText(0, bytes);
            const QString expected = QString::fromUtf8(bytes);
            ASSERT_EQ(packet.text(row, 0), expected) << bytes.toHex().toStdString();
            ASSERT_EQ(packet.text(row + 1, 0), expected) << bytes.toHex().toStdString();
            // The stored bytes equal the input exactly when the input was valid UTF-8. A repaired
            // sequence contains replacement characters and must differ, and a valid one must not
            // be altered.
            EXPECT_EQ(packet.utf8(row, 0) == QByteArrayView(bytes), QUtf8StringView(bytes).isValidUtf8())
                << bytes.toHex().toStdString();
        }
    }
}

} // namespace
