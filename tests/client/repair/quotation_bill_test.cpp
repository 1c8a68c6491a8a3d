// The quotation's packets and reload through the real proxy: a save gets its number, reopening a
// plate finds only that plate's open quotation, a reopened quotation saved again is replaced, and a
// line whose part or item left the master file still loads under its stored name.
#include "base/U_Public.h"
#include "base/query.h"
#include "base/server_call.h"
#include "logged_in_client.h"
#include "transport/TServerMethods1Client.h"

#include <client_dataset.h>
#include <repair/quotation_bill.h>
#include <repair/repair_queries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a quotation's header and lines in memory data sets, sends them as packets to
// Update_Quotations and reads the stored rows back with the query builders from the repair module.
// `save` is the common path: the server's number comes back from it, and handing that number in
// again asks for a replacement. The tests then compare rows by plate and id. The save checks at
// the end need no server and run as plain tests.
class QuotationBill : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The quotations are emptied completely because a test counts ids over the whole table;
        // the master tables lose only the two rows used here.
        exec(
            {u"DELETE FROM Quotations"_s, u"DELETE FROM PartBasic WHERE P_ID = 'QP1'"_s,
             u"DELETE FROM RepairBasic WHERE R_ID = 'QR1'"_s,
             u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_Type, P_Brand, P_StopUse) "
             "VALUES ('QP1', '刹车片', '套', 'F100', '菲罗多', 0)"_s,
             u"INSERT INTO RepairBasic (R_ID, R_Name, R_Expense, R_FetchMoney) VALUES ('QR1', '更换刹车片', 80, 8)"_s});
    }

    struct Lines
    {
        ClientDataSet services;
        ClientDataSet parts;
    };
    // The amount is price × quantity × rate: 50 × 2 × 0.9 gives the 90 expected after loading. The
    // list price of 80 is stored beside it and takes no part in the sum.
    static void addService(ClientDataSet &d, Currency price, double qty, double rate)
    {
        d.Append();
        d.FieldByName(u"R_id").setString(u"QR1"_s);
        d.FieldByName(u"r_name").setString(u"更换刹车片"_s);
        d.FieldByName(u"dj").setCurrency(price);
        d.FieldByName(u"sl").setFloat(qty);
        d.FieldByName(u"dzl").setFloat(rate);
        d.FieldByName(u"R_Expense").setCurrency(*Currency::fromDouble(80)); // the item's list price
        d.FieldByName(u"ze").setCurrency(*Currency::fromDouble(price.toDouble() * qty * rate));
        d.Post();
    }
    // Parts are entered at rate 1, so the amount is price × quantity, such as 120 × 1 = 120.
    static void addPart(ClientDataSet &d, Currency price, double qty)
    {
        d.Append();
        d.FieldByName(u"p_id").setString(u"QP1"_s);
        d.FieldByName(u"p_name").setString(u"刹车片"_s);
        d.FieldByName(u"dj").setCurrency(price);
        d.FieldByName(u"sl").setFloat(qty);
        d.FieldByName(u"dzl").setFloat(1);
        d.FieldByName(u"zje").setCurrency(*Currency::fromDouble(price.toDouble() * qty));
        d.FieldByName(u"w_name").setString(u"总仓库"_s);
        d.Post();
    }
    // Adds up one column by walking the whole data set, which leaves the cursor at the end.
    static Currency sum(ClientDataSet &d, const QString &field)
    {
        Currency total;
        for (d.First(); !d.Eof(); d.Next()) {
            total += d.FieldByName(field).asCurrency();
        }
        return total;
    }

    // Saves the lines for `plate`; the number the server gave, nothing on a refusal.
    std::optional<QString> save(const QString &plate, int services, int parts, const QString &reopened = {})
    {
        ClientDataSet items, pj, dj;
        // The columns must exist before a line can be appended, and both sets are created even
        // when one gets no lines, because the server call takes a packet of each.
        items.createDataSet(repair::quotationServiceFields());
        pj.createDataSet(repair::quotationPartFields());
        for (int i = 0; i < services; ++i) {
            addService(items, *Currency::fromDouble(50), 2, 0.9);
        }
        for (int i = 0; i < parts; ++i) {
            addPart(pj, *Currency::fromDouble(120), 1);
        }
        repair::QuotationHeader h;
        h.billDate = QDate(2026, 12, 15);
        h.clock = QTime(9, 30);
        h.counterpartyId = u"K1"_s;
        h.name = u"王五"_s;
        h.plate = plate;
        h.category = u"保养"_s;
        h.handler = u"陈刚"_s;
        h.fault = u"刹车异响"_s;
        h.begin = QDateTime(h.billDate, QTime(9, 0));
        h.end = QDateTime(h.billDate, QTime(17, 0));
        h.mileage = 42000;
        h.other = *Currency::fromDouble(5);
        // The estimates are added up from the finished lines, so header and lines agree; one part
        // and one service give 120 and 90.
        h.partsEstimate = sum(pj, u"zje"_s);
        h.labourEstimate = sum(items, u"ze"_s);
        h.operatorId = U_Public::Uses_ID;
        h.operatorName = U_Public::U_Name;
        // Empty for a new quotation; an existing id makes the server replace that quotation's
        // lines.
        h.quotationId = reopened;
        repair::fillQuotationHeader(dj, h);
        QString number;
        const bool ok = core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Quotations(U_Public::Client_Database, U_Public::Result_Str, number, dj.packet(),
                                            items.packet(), pj.packet());
        });
        // `number` is filled by the server call and is handed on only when the call succeeded.
        return ok ? std::optional<QString>(number) : std::nullopt;
    }

    // Puts the values of a row side by side with spaces and divides rows with " | ", so that one
    // comparison covers fields, order and number of rows.
    static QString rows(ClientDataSet &d, const QStringList &fields)
    {
        QStringList out;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList values;
            for (const QString &f : fields) {
                values << d.FieldByName(f).asString();
            }
            out << values.join(u' ');
        }
        return out.join(u" | "_s);
    }
    // Empty both when the plate has no open quotation and when the query fails.
    QString openId(const QString &plate)
    {
        ClientDataSet head;
        if (!U_Public::Select_SQL(repair::openQuotationSql(plate), head) || head.IsEmpty()) {
            return {};
        }
        head.First();
        return head.FieldByName(u"id").asString();
    }
    QString value(const QString &sql) { return query::firstColumn(sql).value_or(QStringList{u"?"_s}).join(u'|'); }
};

TEST_F(QuotationBill, eachPlateReopensItsOwnOpenQuotationWhichASecondSaveReplaces)
{
    // One plate is the beginning of the other, so a search by prefix or by contained text would
    // mix up the two quotations.
    const std::optional<QString> shorter = save(u"赣A123"_s, 1, 1);
    const std::optional<QString> longer = save(u"赣A1234"_s, 0, 2);
    // Both optionals are dereferenced from here on, so a refused save has to end the test.
    ASSERT_TRUE(shorter && longer);
    EXPECT_TRUE(shorter->startsWith(u"GJ"_s)) << shorter->toStdString();
    EXPECT_NE(*shorter, *longer);
    EXPECT_EQ(openId(u"赣A123"_s), *shorter);
    EXPECT_EQ(openId(u"赣A1234"_s), *longer);
    // A plate that is the beginning of both finds neither.
    EXPECT_EQ(openId(u"赣A12"_s), QString());
    // The quotation has a service row and a part row; DISTINCT gives a single value only if both
    // carry the same state and fault.
    EXPECT_EQ(value(u"SELECT DISTINCT XS_ZT || ' ' || Fault FROM Quotations WHERE id = '"_s + *shorter + u"'"_s),
              u"0 刹车异响"_s);

    ClientDataSet services, parts;
    ASSERT_TRUE(U_Public::Select_SQL(repair::quotationServiceLinesSql(*shorter, u"赣A123"_s), services));
    // The id belongs to the longer plate and the plate to the other quotation, so the id alone
    // must not be enough to load lines.
    ASSERT_TRUE(U_Public::Select_SQL(repair::quotationPartLinesSql(*longer, u"赣A123"_s), parts));
    EXPECT_EQ(rows(services, {u"R_id"_s, u"r_name"_s, u"ze"_s, u"master_gone"_s}), u"QR1 更换刹车片 90 0"_s);
    EXPECT_EQ(parts.RecordCount(), 0) << "another plate's lines never load";

    // Saved again while open, the quotation keeps its number and holds the new lines only.
    const std::optional<QString> again = save(u"赣A123"_s, 2, 0, *shorter);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *shorter);
    // The first save wrote one service and one part, the second two services. Two rows mean the
    // old ones are gone; had they stayed, there would be four.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Quotations WHERE id = '"_s + *shorter + u"'"_s), u"2"_s);
    EXPECT_EQ(value(u"SELECT COUNT(DISTINCT id) FROM Quotations"_s), u"2"_s);

    // Once a dispatch took it, the quotation is no longer replaced.
    exec({u"UPDATE Quotations SET XS_ZT = 1 WHERE id = '"_s + *shorter + u"'"_s});
    // The refused save carries a single line, so the count of two after it shows that the stored
    // lines were not touched.
    EXPECT_FALSE(save(u"赣A123"_s, 1, 0, *shorter));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Quotations WHERE id = '"_s + *shorter + u"'"_s), u"2"_s);
}

TEST_F(QuotationBill, aLineWhoseMasterRowIsGoneLoadsUnderItsStoredNameAndIsNamed)
{
    const std::optional<QString> id = save(u"赣A123"_s, 1, 1);
    ASSERT_TRUE(id);
    // Deleted after the save, so name and list price can now come only from the quotation's own
    // rows.
    exec({u"DELETE FROM PartBasic WHERE P_ID = 'QP1'"_s, u"DELETE FROM RepairBasic WHERE R_ID = 'QR1'"_s});
    ClientDataSet services, parts;
    ASSERT_TRUE(U_Public::Select_SQL(repair::quotationServiceLinesSql(*id, u"赣A123"_s), services));
    ASSERT_TRUE(U_Public::Select_SQL(repair::quotationPartLinesSql(*id, u"赣A123"_s), parts));
    EXPECT_EQ(rows(services, {u"R_id"_s, u"r_name"_s, u"R_Expense"_s, u"master_gone"_s}), u"QR1 更换刹车片 80 1"_s);
    EXPECT_EQ(rows(parts, {u"p_id"_s, u"p_name"_s, u"zje"_s, u"w_name"_s, u"master_gone"_s}),
              u"QP1 刹车片 120 总仓库 1"_s);
    EXPECT_EQ(repair::missingMasterWarning({u"QR1"_s, u"QP1"_s}),
              u"以下项目的基础资料已不存在，按单据中保存的名称载入：QR1、QP1"_s);
    // With nothing missing the text is empty, so there is nothing to show.
    EXPECT_EQ(repair::missingMasterWarning({}), QString());
}

TEST(QuotationChecks, theFirstFailingCheckNamesItsField)
{
    using repair::QuotationField;
    // A set that passes each check. The values are the service and part line counts, then name,
    // handler, category and plate.
    const repair::QuotationChecks ready{1, 0, u"王五"_s, u"陈刚"_s, u"保养"_s, u"赣A123"_s};
    struct Case
    {
        const char *why;
        repair::QuotationChecks checks;
        QString message; // empty: the save goes on
        QuotationField focus;
    };
    // Changes a copy of the complete set, so each case differs from it only in what its lambda
    // touches.
    auto with = [&](auto change) {
        repair::QuotationChecks c = ready;
        change(c);
        return c;
    };
    // The third case lacks both lines and name and must report the lines, which fixes the order of
    // those two checks. Blank name and plate hold spaces, so they must be trimmed before the test
    // for emptiness.
    const Case cases[] = {
        {"service lines only", ready, {}, QuotationField::Lines},
        {"part lines only", with([](auto &c) { c.serviceLines = 0, c.partLines = 2; }), {}, QuotationField::Lines},
        {"no line, before everything else", with([](auto &c) { c.serviceLines = 0, c.name.clear(); }),
         u"请选择待换配件或维修项目！"_s, QuotationField::Lines},
        {"a blank name", with([](auto &c) { c.name = u"  "_s; }), u"请选择客户或会员！"_s, QuotationField::Name},
        {"no handler", with([](auto &c) { c.handler.clear(); }), u"请选择经办人！"_s, QuotationField::Handler},
        {"no category", with([](auto &c) { c.category.clear(); }), u"请选择维修类别！"_s, QuotationField::Category},
        {"a blank plate", with([](auto &c) { c.plate = u" "_s; }), u"请选择车牌号码！"_s, QuotationField::Plate},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const std::optional<repair::QuotationRefusal> r = repair::quotationRefusal(c.checks);
        EXPECT_EQ(r ? r->message : QString(), c.message);
        // A passing case has no refusal and so no field; the focus value given in its row is only
        // a filler.
        if (r) {
            EXPECT_EQ(r->focus, c.focus);
        }
    }
}

} // namespace
