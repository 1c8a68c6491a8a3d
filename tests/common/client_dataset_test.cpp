// ClientDataSet: the cursor over visible rows, edit states, filter and index, Locate, aggregates.
#include "client_dataset.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Parts of a small stock list: P_ID, P_Name, Qty, Price (Currency).
DataPacket partsPacket()
{
    // Stored order is P3, P1, P2, P4, which matches neither the P_ID order nor the Qty order.
    // Packet row numbers used in the tests count from it: packet row 0 is P3 and row 1 is P1,
    // whatever index is set later.
    DataPacket packet({{u"P_ID"_s, FieldType::String, 10},
                       {u"P_Name"_s, FieldType::String, 20},
                       {u"Qty"_s, FieldType::Integer},
                       {u"Price"_s, FieldType::Currency}});
    struct Row
    {
        const char16_t *id;
        const char16_t *name;
        std::optional<int> qty;
        const char16_t *price;
    };
    const Row rows[] = {
        {u"P3", u"brake pad", 10, u"12.5"},
        {u"P1", u"Oil filter", std::nullopt, u"3.07"},
        {u"P2", u"air filter", 10, u"0.0001"},
        {u"P4", u"Brake disc", 2, u"-1"},
    };
    for (const Row &r : rows) {
        const int row = packet.appendRow();
        packet.setText(row, 0, QString::fromUtf16(r.id));
        packet.setText(row, 1, QString::fromUtf16(r.name));
        // A cell that is not written after appendRow stays NULL, so P1 ends up with no Qty.
        // Writing 0 here instead would change the count and the NULL-first order that later tests
        // expect.
        if (r.qty) {
            packet.setInteger(row, 2, *r.qty);
        }
        // The parse result is dereferenced unchecked, so each price in the table has to be a valid
        // amount.
        packet.setCurrency(row, 3, *Currency::parse(QStringView(r.price)));
    }
    return packet;
}

// Collects the ids by moving the real cursor, so it has side effects: First settles a pending
// edit, and afterwards the cursor stands on the last visible record with Eof true. Reposition
// before relying on the current record again.
QStringList idsInCursorOrder(ClientDataSet &ds)
{
    QStringList ids;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ids << ds.FieldByName(u"p_id").asString();
    }
    return ids;
}

TEST(ClientDataSet, cursorWalksVisibleRowsWithOneBasedRecNo)
{
    ClientDataSet ds;
    EXPECT_FALSE(ds.active());
    // An inactive dataset already reports Eof, so a First/Eof/Next loop body would not run on it.
    EXPECT_TRUE(ds.Eof());
    ds.loadPacket(partsPacket());
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(idsInCursorOrder(ds), (QStringList{u"P3"_s, u"P1"_s, u"P2"_s, u"P4"_s}));
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 4); // Next at the end stays on the last record
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    ds.Prior();
    EXPECT_EQ(ds.RecNo(), 3);
    // setRecNo clamps to the existing records: 99 of 4 becomes 4.
    ds.setRecNo(99);
    EXPECT_EQ(ds.RecNo(), 4);
    ds.setRecNo(1);
    // Prior on the first record mirrors Next on the last one: the position stays at 1 and only Bof
    // tells that the start was hit.
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.RecNo(), 1);

    ClientDataSet empty;
    // Created from field definitions alone, the dataset is active but has no rows. Bof and Eof are
    // then both true, RecNo is 0, the packet row is -1, and field reads give NULL or 0 instead of
    // throwing.
    empty.createDataSet(partsPacket().fields());
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_EQ(empty.currentRow(), -1);
    EXPECT_TRUE(empty.FieldByName(u"P_ID").isNull());
    EXPECT_EQ(empty.FieldByName(u"Qty").asInteger(), 0);
}

TEST(ClientDataSet, fieldsAreFoundWithoutCaseAndMissingOnesThrow)
{
    ClientDataSet ds;
    ds.loadPacket(partsPacket());
    EXPECT_EQ(ds.FieldByName(u"p_name").fieldName(), u"P_Name"_s);
    // FindField reports a missing name through an empty optional, while FieldByName throws for the
    // same name.
    EXPECT_FALSE(ds.FindField(u"nothing").has_value());
    try {
        ds.FieldByName(u"nothing");
        ADD_FAILURE() << "no throw";
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.text(), u"Field 'nothing' not found"_s);
    }
    // Four fields have the positions 0 to 3, so 4 is the first one out of range.
    EXPECT_THROW(ds.fieldAt(4), DataSetError);
}

TEST(ClientDataSet, writingOutsideEditThrowsTheExactText)
{
    ClientDataSet ds;
    ds.loadPacket(partsPacket());
    try {
        ds.FieldByName(u"Qty").setInteger(1);
        ADD_FAILURE() << "no throw";
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.text(), u"Dataset not in edit or insert mode"_s);
    }
    // Post needs an open edit just as a field write does; the refused write before it has left the
    // stored 10 alone.
    EXPECT_THROW(ds.Post(), DataSetError);
    EXPECT_EQ(ds.FieldByName(u"Qty").asInteger(), 10);
}

TEST(ClientDataSet, editBuffersUntilPostAndCancelRestores)
{
    ClientDataSet ds;
    ds.loadPacket(partsPacket());
    // The spy is attached after the load, so it counts only what the edits below cause: nothing
    // for Edit and Cancel, one signal for Post.
    QSignalSpy changed(&ds, &ClientDataSet::rowChanged);
    ds.Edit();
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    ds.FieldByName(u"Qty").setInteger(99);
    EXPECT_EQ(ds.FieldByName(u"Qty").asInteger(), 99); // the record shows the edit
    EXPECT_EQ(ds.packet().integer(0, 2), 10);          // the stored row does not yet
    ds.Cancel();
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.FieldByName(u"Qty").asInteger(), 10);
    EXPECT_EQ(changed.count(), 0);

    ds.Edit();
    ds.FieldByName(u"Qty").setInteger(99);
    ds.Post();
    EXPECT_EQ(ds.packet().integer(0, 2), 99);
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the zero-based row, here 0 for the record whose RecNo is 1.
    EXPECT_EQ(changed.at(0).at(0).toInt(), 0);

    // Moving the cursor posts a modified record first.
    ds.Edit();
    ds.FieldByName(u"P_Name").setString(u"刹车片"_s);
    // Next both stores the new name in packet row 0 and moves on to P1, which is the record the
    // next Edit opens.
    ds.Next();
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.packet().text(0, 1), u"刹车片"_s);

    // A failed write leaves the buffer and the state as they were.
    ds.Edit();
    // The text has 15 characters and P_ID holds 10. The error comes from the packet, hence
    // PacketError and not DataSetError.
    EXPECT_THROW(ds.FieldByName(u"P_ID").setString(u"far too long id"_s), PacketError);
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_EQ(ds.FieldByName(u"P_ID").asString(), u"P1"_s);
    ds.Cancel();
}

TEST(ClientDataSet, insertAppendCancelPostAndDelete)
{
    ClientDataSet ds;
    ds.loadPacket(partsPacket());
    ds.setRecNo(2);
    ds.Insert();
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    EXPECT_TRUE(ds.FieldByName(u"P_ID").isNull());
    ds.FieldByName(u"P_ID").setString(u"NEW"_s);
    ds.Cancel();
    EXPECT_EQ(ds.RecordCount(), 4); // the pending row is gone

    // This relies on Cancel having returned the cursor to the second record: Insert places the new
    // row before the current one, so NEW lands at position 2 and P1 moves to 3.
    ds.Insert();
    ds.FieldByName(u"P_ID").setString(u"NEW"_s);
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.RecNo(), 2); // before the old second record, and current
    EXPECT_EQ(idsInCursorOrder(ds), (QStringList{u"P3"_s, u"NEW"_s, u"P1"_s, u"P2"_s, u"P4"_s}));

    ds.Append();
    ds.FieldByName(u"P_ID").setString(u"END"_s);
    ds.First(); // posts
    EXPECT_EQ(ds.RecordCount(), 6);
    EXPECT_EQ(ds.packet().text(5, 0), u"END"_s);

    ds.Append(); // untouched: moving away drops it
    ds.First();
    EXPECT_EQ(ds.RecordCount(), 6);

    // Record 6 is END. With no record after it, Delete falls back to record 5; when the first
    // record is deleted below, the following one, NEW, becomes current instead.
    ds.setRecNo(6);
    ds.Delete();
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.RecNo(), 5); // deleting the last record makes the new last current
    ds.First();
    ds.Delete();
    EXPECT_EQ(ds.FieldByName(u"P_ID").asString(), u"NEW"_s);
    while (!ds.IsEmpty()) {
        ds.Delete();
    }
    // Delete has nothing to act on in an empty dataset and throws, whereas Edit in the same
    // situation opens an insert.
    EXPECT_THROW(ds.Delete(), DataSetError);
    ds.Edit(); // editing an empty dataset starts a new record, as the original does
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    ds.FieldByName(u"P_ID").setString(u"ONLY"_s);
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 1);
}

TEST(ClientDataSet, indexSortsStablyNullFirstByCodePointOrIgnoringCase)
{
    ClientDataSet ds;
    ds.loadPacket(partsPacket());
    ds.setIndex({SortKey{u"Qty"_s}}, u"px"_s);
    EXPECT_EQ(ds.indexName(), u"px"_s);
    // NULL first, then 2, then the two 10s in stored order.
    EXPECT_EQ(idsInCursorOrder(ds), (QStringList{u"P1"_s, u"P4"_s, u"P3"_s, u"P2"_s}));
    // The second member of SortKey means descending. Only the key order turns round: NULL goes
    // last, but the tied P3 and P2 keep their stored order.
    ds.setIndex({SortKey{u"Qty"_s, true}});
    EXPECT_EQ(idsInCursorOrder(ds), (QStringList{u"P3"_s, u"P2"_s, u"P4"_s, u"P1"_s}));
    ds.setIndex({SortKey{u"P_Name"_s}});
    // Capitals come before small letters by code point.
    EXPECT_EQ(idsInCursorOrder(ds), (QStringList{u"P4"_s, u"P1"_s, u"P2"_s, u"P3"_s}));
    // The third member ignores case, which gives air filter, Brake disc, brake pad, Oil filter.
    ds.setIndex({SortKey{u"P_Name"_s, false, true}});
    EXPECT_EQ(idsInCursorOrder(ds), (QStringList{u"P2"_s, u"P4"_s, u"P3"_s, u"P1"_s}));
    // The second key decides only between rows with equal Qty: P3 at 12.5 precedes P2 at 0.0001
    // because Price is descending.
    ds.setIndex({SortKey{u"Qty"_s}, SortKey{u"Price"_s, true}});
    EXPECT_EQ(idsInCursorOrder(ds), (QStringList{u"P1"_s, u"P4"_s, u"P3"_s, u"P2"_s}));
    EXPECT_THROW(ds.setIndex({SortKey{u"nope"_s}}), DataSetError);
    EXPECT_EQ(ds.indexKeys().size(), 2); // a refused index changes nothing
    ds.clearIndex();
    EXPECT_EQ(idsInCursorOrder(ds), (QStringList{u"P3"_s, u"P1"_s, u"P2"_s, u"P4"_s}));
}

TEST(ClientDataSet, postedRowsTakeTheirPlaceInIndexAndFilter)
{
    ClientDataSet ds;
    ds.loadPacket(partsPacket());
    ds.setIndex({SortKey{u"Qty"_s}});
    ds.First(); // P1 (NULL)
    ds.Edit();
    // 50 is now the largest Qty, so posting moves P1 from position 1 to 4, and the cursor follows
    // the record, not the position.
    ds.FieldByName(u"Qty").setInteger(50);
    ds.Post();
    EXPECT_EQ(ds.FieldByName(u"P_ID").asString(), u"P1"_s); // still current, now last
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_EQ(idsInCursorOrder(ds), (QStringList{u"P4"_s, u"P3"_s, u"P2"_s, u"P1"_s}));

    ds.Append();
    ds.FieldByName(u"P_ID").setString(u"P5"_s);
    // Append does not fix the final position: Qty 5 sorts between P4 with 2 and P3 with 10, so the
    // posted row becomes record 2.
    ds.FieldByName(u"Qty").setInteger(5);
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(idsInCursorOrder(ds), (QStringList{u"P4"_s, u"P5"_s, u"P3"_s, u"P2"_s, u"P1"_s}));

    // The predicate gets the packet and a packet row, not a RecNo. P4 with 2 and P5 with 5 drop
    // out.
    ds.setFilter([](const DataPacket &p, int row) { return p.integer(row, 2) >= 10; });
    EXPECT_TRUE(ds.filtered());
    EXPECT_EQ(idsInCursorOrder(ds), (QStringList{u"P3"_s, u"P2"_s, u"P1"_s}));
    ds.First();
    ds.Edit();
    ds.FieldByName(u"Qty").setInteger(1); // no longer passes the filter
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 2);
    // P3 has left the visible rows, so the cursor passes to the next one, P2. The sum then covers
    // P2 and P1 only: 0.0001 + 3.07 = 3.0701.
    EXPECT_EQ(ds.FieldByName(u"P_ID").asString(), u"P2"_s);
    EXPECT_EQ(ds.packet().rowCount(), 5); // filtered out, not deleted
    EXPECT_EQ(ds.sumCurrency(u"Price"), *Currency::parse(u"3.0701"));
    // A null function removes the filter, and all five stored rows are visible again.
    ds.setFilter(nullptr);
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST(ClientDataSet, locateByTypedValuesAndOptions)
{
    ClientDataSet ds;
    ds.loadPacket(partsPacket());
    EXPECT_TRUE(ds.Locate({u"P_ID"_s}, {u"P2"_s}));
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_FALSE(ds.Locate({u"P_ID"_s}, {u"p2"_s}));
    EXPECT_EQ(ds.RecNo(), 3); // unchanged when nothing matches
    EXPECT_TRUE(ds.Locate({u"P_ID"_s}, {u"p4"_s}, {.caseInsensitive = true}));
    EXPECT_EQ(ds.RecNo(), 4);
    // Records 1 and 4 both begin with "brake" when case is ignored. The cursor stands on 4 and the
    // result is 1, so the search starts at the first record, not at the current one.
    EXPECT_TRUE(ds.Locate({u"P_Name"_s}, {u"BRAKE"_s}, {.caseInsensitive = true, .partialKey = true}));
    EXPECT_EQ(ds.RecNo(), 1);
    // Qty 10 alone fits P3 and P2; all listed fields must match, and the text "0.0001" is compared
    // as a Currency, which leaves P2.
    EXPECT_TRUE(ds.Locate({u"Qty"_s, u"Price"_s}, {10, u"0.0001"_s}));
    EXPECT_EQ(ds.FieldByName(u"P_ID").asString(), u"P2"_s);
    EXPECT_TRUE(ds.Locate({u"qty"_s}, {QVariant()})); // NULL finds NULL
    EXPECT_EQ(ds.FieldByName(u"P_ID").asString(), u"P1"_s);
    EXPECT_FALSE(ds.Locate({u"Qty"_s}, {u"ten"_s})); // cannot be a value of the field
    // A value that cannot match returns false, but a wrong call throws: an unknown field, or a
    // number of values that differs from the number of fields.
    EXPECT_THROW(ds.Locate({u"nope"_s}, {1}), DataSetError);
    EXPECT_THROW(ds.Locate({u"Qty"_s}, {}), DataSetError);
}

TEST(ClientDataSet, aggregatesCoverVisibleRowsAndSkipNulls)
{
    ClientDataSet ds;
    ds.loadPacket(partsPacket());
    // 10 + 10 + 2 gives 22, and the NULL of P1 is neither added nor counted.
    EXPECT_EQ(ds.sum(u"Qty"), 22.0);
    EXPECT_EQ(ds.count(u"Qty"), 3);
    // 12.5 + 3.07 + 0.0001 - 1 = 14.5701, summed without the noise a double could bring in.
    EXPECT_EQ(ds.sumCurrency(u"price"), *Currency::parse(u"14.5701"));
    ds.setFilter([](const DataPacket &p, int row) { return p.text(row, 1).contains(u"filter"_s); });
    EXPECT_EQ(ds.sumCurrency(u"Price"), *Currency::parse(u"3.0701"));
    // P1 and P2 pass the filter, but the Qty of P1 is NULL, so one value is counted.
    EXPECT_EQ(ds.count(u"Qty"), 1);
    EXPECT_THROW(ds.sum(u"nope"), DataSetError);
}

TEST(ClientDataSet, signalsAndLifecycle)
{
    ClientDataSet ds;
    // Both spies are attached before the load, so the load itself accounts for the first
    // layoutChanged.
    QSignalSpy layout(&ds, &ClientDataSet::layoutChanged);
    QSignalSpy moved(&ds, &ClientDataSet::cursorMoved);
    ds.loadPacket(partsPacket());
    EXPECT_EQ(layout.count(), 1);
    ds.Next();
    // Only a lower bound, so additional cursorMoved signals do not fail the test.
    EXPECT_GE(moved.count(), 2);
    ds.setIndex({SortKey{u"P_ID"_s}});
    EXPECT_EQ(layout.count(), 2);
    ds.Edit();
    ds.FieldByName(u"Qty").setInteger(3);
    ds.loadPacket(partsPacket()); // drops the edit, index and filter
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_TRUE(ds.indexKeys().isEmpty());
    EXPECT_EQ(ds.packet().integer(0, 2), 10);
    // emptyDataSet drops the rows but keeps the four fields and the dataset open; after close even
    // Append throws.
    ds.emptyDataSet();
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_EQ(ds.fieldCount(), 4);
    ds.close();
    EXPECT_FALSE(ds.active());
    EXPECT_EQ(ds.state(), DataSetState::Inactive);
    EXPECT_THROW(ds.Append(), DataSetError);
}

} // namespace
