// The settlement's lines without a server: dispatch lines of two dispatches that reuse one line
// key keep their own commissions, and requisition lines keep the requisition line they came from
// all the way into the packet the server reads.
#include "repair/repair_lines.h"
#include "repair/settlement_lines.h"

#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Values are matched to fields by position, so a row must list its values in the order of `fields`
// and be at least as long; a shorter row would be indexed past its end. Each row is posted on its
// own before the next is appended.
void fill(ClientDataSet &set, const QList<FieldDef> &fields, const QList<QVariantList> &values)
{
    set.createDataSet(fields);
    for (const QVariantList &row : values) {
        set.Append();
        for (int i = 0; i < fields.size(); ++i) {
            set.FieldByName(fields[i].name).setValue(row[i]);
        }
        set.Post();
    }
}

// PG1 and PG2 both have a line with ID 1, so that ID alone can't tell whose commission is whose.
// The join has to use the pair of dispatch number and line ID, and the lines need new distinct
// keys once they share one dataset.
TEST(SettlementLines, twoDispatchesReusingALineKeyKeepTheirOwnStaff)
{
    ClientDataSet lines;
    // The three rows cover the three cases of the staff column: PG1/1 has a stored list that its
    // commission rows must replace, PG2/1 has an empty list to be filled from them, and PG2/2 has
    // a list but no commission rows.
    fill(lines,
         {{u"Pgd_ID"_s, FieldType::String, 20},
          {u"p_ID"_s, FieldType::String, 20},
          {u"R_Name"_s, FieldType::String, 50},
          {u"dj"_s, FieldType::Currency},
          {u"sl"_s, FieldType::Float},
          {u"dzl"_s, FieldType::Float},
          {u"bz"_s, FieldType::String, 50},
          {u"R_Expense"_s, FieldType::Currency},
          {u"R_FetchMoney"_s, FieldType::Currency},
          {u"R_BZ"_s, FieldType::String, 50},
          {u"tcyg"_s, FieldType::String, 50},
          {u"ID"_s, FieldType::Integer}},
         {{u"PG1"_s, u"R1"_s, u"换油"_s, 60, 1, 1, u""_s, 0, 0, u""_s, u"旧名单;"_s, 1},
          {u"PG2"_s, u"R2"_s, u"补胎"_s, 30, 2, 0.5, u""_s, 0, 0, u""_s, u""_s, 1},
          {u"PG2"_s, u"R3"_s, u"洗车"_s, 20, 1, 1, u""_s, 0, 0, u""_s, u"张工;"_s, 2}});
    ClientDataSet stored;
    // Commission rows point at a line through Pgd_ID and id together: two for PG1/1, one for PG2/1
    // and none for PG2/2. The blanks around 备 are there to show that the remark is trimmed on the
    // way.
    fill(stored,
         {{u"Pgd_ID"_s, FieldType::String, 20},
          {u"id"_s, FieldType::Integer},
          {u"ygid"_s, FieldType::String, 20},
          {u"ygmc"_s, FieldType::String, 20},
          {u"tcje"_s, FieldType::Currency},
          {u"bz"_s, FieldType::String, 20},
          {u"mcjm"_s, FieldType::String, 20},
          {u"R_BZ"_s, FieldType::String, 20},
          {u"tczt"_s, FieldType::String, 20},
          {u"R_Expense"_s, FieldType::Currency},
          {u"R_FetchMoney"_s, FieldType::Currency},
          {u"tcbl"_s, FieldType::Float}},
         {{u"PG1"_s, 1, u"Y1"_s, u"王工"_s, 8, u" 备 "_s, u""_s, u""_s, u""_s, 0, 0, 0},
          {u"PG1"_s, 1, u"Y2"_s, u"李工"_s, 12, u""_s, u""_s, u""_s, u""_s, 0, 0, 0},
          {u"PG2"_s, 1, u"Y3"_s, u"赵工"_s, 5, u""_s, u""_s, u""_s, u""_s, 0, 0, 0}});
    ClientDataSet services;
    services.createDataSet(repair::serviceLineFields());
    ClientDataSet commissions;
    commissions.createDataSet(repair::commissionFields());

    // PG2 has two lines but its number is returned once, in the order the dispatches first appear.
    EXPECT_EQ(repair::takeDispatchLines(lines, stored, services, commissions), (QStringList{u"PG1"_s, u"PG2"_s}));

    // Maps the new line key to the service it stands for. The commissions are checked through this
    // map, so the test doesn't depend on which key values are handed out.
    QHash<qint64, QString> staffOf;
    QStringList shown;
    for (services.First(); !services.Eof(); services.Next()) {
        const qint64 key = services.FieldByName(u"ID").asInteger();
        EXPECT_FALSE(staffOf.contains(key)) << "keys are distinct";
        staffOf.insert(key, services.FieldByName(u"P_id").asString());
        // The line total is price times quantity times dzl: R2 gives 30 × 2 × 0.5 = 30.00, which
        // would show 60.00 if dzl were left out.
        shown << services.FieldByName(u"P_id").asString() + u'=' + services.FieldByName(u"Personnel_Name").asString() +
                     u'@' + services.FieldByName(u"ze").asCurrency().toString(2);
    }
    // The staff column names the commission rows; a line without any keeps its stored list.
    EXPECT_EQ(shown, (QStringList{u"R1=王工;李工;@60.00"_s, u"R2=赵工;@30.00"_s, u"R3=张工;@20.00"_s}));
    QStringList owed;
    for (commissions.First(); !commissions.Eof(); commissions.Next()) {
        // A commission whose ID matches no service line yields an empty string from `value`, so it
        // would show as ":王工:备" and fail the comparison below rather than pass unnoticed.
        owed << staffOf.value(commissions.FieldByName(u"ID").asInteger()) + u':' +
                    commissions.FieldByName(u"ygmc").asString() + u':' + commissions.FieldByName(u"bz").asString();
    }
    EXPECT_EQ(owed, (QStringList{u"R1:王工:备"_s, u"R1:李工:"_s, u"R2:赵工:"_s}));
}

TEST(SettlementLines, requisitionLinesCarryTheirLineIntoThePacket)
{
    ClientDataSet taken;
    // Both rows belong to requisition LL1 and differ in Auto_ID, 17 and 18. The second is a
    // temporary part, with Kc_SP 1 and its own cost of 12, to show that these two values survive
    // the copying as well.
    fill(taken,
         {{u"Auto_ID"_s, FieldType::Integer},
          {u"P_ID"_s, FieldType::String, 20},
          {u"P_Name"_s, FieldType::String, 50},
          {u"P_Type"_s, FieldType::String, 20},
          {u"T_P_Unit"_s, FieldType::String, 20},
          {u"P_Brand"_s, FieldType::String, 20},
          {u"dj"_s, FieldType::Currency},
          {u"dzl"_s, FieldType::Float},
          {u"sl"_s, FieldType::Float},
          {u"bz"_s, FieldType::String, 20},
          {u"w_name"_s, FieldType::String, 20},
          {u"cx"_s, FieldType::String, 20},
          {u"cb"_s, FieldType::Currency},
          {u"Kc_SP"_s, FieldType::Integer},
          {u"id"_s, FieldType::String, 20}},
         {{17, u"P1"_s, u"滤芯"_s, u"W712"_s, u"个"_s, u"曼牌"_s, 40, 1, 2, u""_s, u"总仓库"_s, u""_s, 0, 0, u"LL1"_s},
          {18, u"临时配件"_s, u"雨刮"_s, u""_s, u"副"_s, u""_s, 25, 1, 1, u""_s, u"总仓库"_s, u""_s, 12, 1, u"LL1"_s}});
    // The link back to the requisition line is not taken from partLineFields alone: the field
    // Lld_Auto_ID is added here, and takeRequisitionLines fills it from Auto_ID.
    QList<FieldDef> fields = repair::partLineFields();
    fields.append({u"Lld_Auto_ID"_s, FieldType::Integer});
    ClientDataSet parts;
    parts.createDataSet(fields);
    EXPECT_EQ(repair::takeRequisitionLines(taken, parts), QStringList{u"LL1"_s});

    ClientDataSet sent;
    // `sent` has no fields yet; copyRows gives it the layout passed as the third argument and then
    // the rows, matched by field name.
    repair::copyRows(parts, sent, repair::settlementPartFields());
    ASSERT_EQ(sent.RecordCount(), 2);
    // Stops the test here if the layout has another size, so that index 13 below is known to
    // exist.
    ASSERT_EQ(sent.fieldDefs().size(), 16);
    EXPECT_EQ(sent.fieldDefs()[13].name, u"Kc_SP"_s) << "Kc_SP comes before cb";
    QStringList shown;
    for (sent.First(); !sent.Eof(); sent.Next()) {
        // P1 comes to 40 × 2 × 1 = 80.00 with line key 17, and the temporary part to 25 × 1 × 1 =
        // 25.00 with key 18 and its cost of 12.00.
        shown << QStringList{sent.FieldByName(u"p_id").asString(),
                             QString::number(sent.FieldByName(u"Lld_Auto_ID").asInteger()),
                             sent.FieldByName(u"zje").asCurrency().toString(2),
                             sent.FieldByName(u"cb").asCurrency().toString(2),
                             QString::number(sent.FieldByName(u"Kc_SP").asInteger())}
                     .join(u':');
    }
    EXPECT_EQ(shown, (QStringList{u"P1:17:80.00:0.00:0"_s, u"临时配件:18:25.00:12.00:1"_s}));

    // The target layout decides what is sent: CarType is filled in the source but has no place in
    // the settlement header, so it is dropped, while the fields for the dispatch and requisition
    // numbers must be there.
    ClientDataSet header;
    header.createDataSet(repair::headerFields());
    header.Append();
    header.FieldByName(u"CarType").setString(u"轿车"_s);
    header.Post();
    ClientDataSet settlementHeader;
    repair::copyRows(header, settlementHeader, repair::settlementHeaderFields());
    EXPECT_FALSE(settlementHeader.FindField(u"CarType"));
    EXPECT_TRUE(settlementHeader.FindField(u"Pgd_IDs"));
    EXPECT_TRUE(settlementHeader.FindField(u"Lld_IDs"));
}

} // namespace
