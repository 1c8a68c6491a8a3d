// Saving, deleting, disabling and renumbering parts through the server's endpoint: what is stored,
// what is kept, and that every refusal leaves the books as they were.
#include "db/transaction.h"
#include "parts_fixture.h"
#include "posting/books_check.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Saves, deletes, renumbers, disables and moves parts through the server, then reads the tables
// with SQL to see what was stored. partPacket builds the one-row table the save method takes and
// codeList the table of codes for the batch methods; both declare their columns with field. Tests
// mostly create parts through the server with saved, and add stock, movements or categories by
// direct SQL where a case needs them. Refusals are expected as code 1 with a message, and most
// tests then check that the tables did not change.
QJsonObject field(const QString &name, const QString &type, int size = 0)
{
    QJsonObject f{{u"name"_s, name}, {u"type"_s, type}};
    if (size > 0) {
        f.insert(u"size"_s, size);
    }
    return f;
}

// The editor's part packet: the fields the tests set, with the values the editor sends otherwise.
QJsonObject partPacket(const QString &code, const QString &name, QJsonObject values = {})
{
    struct Default
    {
        const char16_t *name;
        const char16_t *type;
        // 0 means that the column is declared without a size.
        int size;
        QJsonValue value;
    };
    // Currency amounts are written as text, while integers and floats are JSON numbers. A test
    // that sets a currency field should do the same.
    const Default defaults[] = {
        {u"P_ID", u"string", 50, code},
        {u"P_Name", u"string", 200, name},
        {u"P_NameShort", u"string", 200, u""_s},
        {u"P_Unit", u"string", 50, u"个"_s},
        {u"P_A_Unit", u"string", 50, u""_s},
        {u"Unit_Connec", u"integer", 0, 1},
        {u"Unit_Connec_BZ", u"string", 50, u""_s},
        {u"P_Type", u"string", 50, u""_s},
        {u"P_Specifications", u"string", 50, u"00000001"_s},
        {u"P_Brand", u"string", 100, u""_s},
        {u"P_Costing", u"string", 50, u"加权平均法"_s},
        {u"P_Useful_Life", u"integer", 0, 0},
        {u"P_Tm", u"string", 50, u""_s},
        {u"P_Tm1", u"string", 50, u""_s},
        {u"P_RetailPrice", u"currency", 0, u"0"_s},
        {u"P_A_RetailPrice", u"currency", 0, u"0"_s},
        {u"Lately_PurchasePrice", u"currency", 0, u"0"_s},
        {u"P_StopUse", u"boolean", 0, false},
        {u"Tc", u"integer", 0, 0},
        {u"Tc_Money", u"currency", 0, u"0"_s},
        {u"Kc_SP", u"integer", 0, 0},
        {u"Tclb", u"boolean", 0, false},
        {u"W_Name", u"string", 50, u""_s},
        {u"Part_SL", u"float", 0, 0},
        {u"Part_Cb", u"float", 0, 0},
        {u"u_name", u"string", 20, u"admin"_s},
    };
    QJsonArray fields;
    QJsonArray row;
    for (const Default &d : defaults) {
        const QString n = QString::fromUtf16(d.name);
        fields.append(field(n, QString::fromUtf16(d.type), d.size));
        // take removes the value from this function's own copy, so whatever is left after the loop
        // is a field the defaults do not know.
        row.append(values.contains(n) ? values.take(n) : d.value);
    }
    // A misspelt column name also ends up here: it is sent as an extra text field and the default
    // stays in force, so a test may fail far from the typing error.
    for (auto it = values.begin(); it != values.end(); ++it) { // extra fields, such as the import's splx
        fields.append(field(it.key(), u"string"_s, 50));
        row.append(it.value());
    }
    return QJsonObject{{u"fields"_s, fields}, {u"rows"_s, QJsonArray{row}}};
}

// An empty list still yields a valid table, with its column declared and no rows.
QJsonObject codeList(const QStringList &codes)
{
    QJsonArray rows;
    for (const QString &c : codes) {
        rows.append(QJsonArray{c});
    }
    return QJsonObject{{u"fields"_s, QJsonArray{field(u"P_ID"_s, u"string"_s, 50)}}, {u"rows"_s, rows}};
}

class Parts : public PartsFixture
{
protected:
    // zt chooses the kind of save: the tests pass 0 to add a part and 1 to change an existing one.
    Reply savePart(const QJsonObject &packet, int zt, const QString &clientId = defaultClient)
    {
        return call(u"Update_Spxx"_s, {u"demo"_s, u""_s, packet, zt}, clientId);
    }
    // For steps that must succeed. A failed ASSERT leaves this helper but not the calling test,
    // which runs on; its failure is still reported.
    void saved(const QJsonObject &packet, int zt)
    {
        const Reply r = savePart(packet, zt);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    }
    // Joins the columns that tests compare most into one text. In SQL a NULL in any of them makes
    // the whole result NULL, which reads as an empty string here.
    QString row(const QString &code)
    {
        return scalar(u"SELECT P_Name || '|' || P_NameShort || '|' || P_Specifications || '|' || P_A_Unit || '|' || "
                      "P_Costing || '|' || CAST(Kc_SP AS TEXT) || '|' || CAST(P_StopUse AS TEXT) FROM PartBasic "
                      "WHERE P_ID = ?"_s,
                      {code})
            .toString();
    }
};

// The packet sends an empty P_NameShort, so the short code must come from the server. It is built
// from the pinyin initials of the name: 汽车刹车片 (qi che sha che pian) gives qcscp.
TEST_F(Parts, aNewPartIsStoredWithItsShortCode)
{
    saved(partPacket(u"A1"_s, u"汽车刹车片"_s), 0);
    EXPECT_EQ(row(u"A1"_s), u"汽车刹车片|qcscp|00000001||加权平均法|0|0"_s);
}

TEST_F(Parts, newPartsAreRefusedWithNothingStored)
{
    saved(partPacket(u"A1"_s, u"机油"_s), 0);
    struct Case
    {
        const char *what;
        QJsonObject packet;
        QString message;
    };
    // Each packet has a single fault and is otherwise acceptable. Apart from the taken and the
    // reserved code the cases share B1, which works because none of them may store it.
    const Case cases[] = {
        {"taken code", partPacket(u"A1"_s, u"别的"_s), u"配件编码“A1”已经存在"_s},
        {"reserved code", partPacket(u"临时配件"_s, u"别的"_s), u"“临时配件”是系统保留的编码，不能使用"_s},
        {"unknown import category", partPacket(u"B1"_s, u"别的"_s, {{u"splx"_s, u"没有的类型"_s}}),
         u"配件类型“没有的类型”不存在"_s},
        {"unknown category", partPacket(u"B1"_s, u"别的"_s, {{u"P_Specifications"_s, u"99999999"_s}}),
         u"配件类型不存在：99999999"_s},
        {"opening stock without a warehouse", partPacket(u"B1"_s, u"别的"_s, {{u"Part_SL"_s, 5}}),
         u"请选择期初建账的配件存放的仓库！"_s},
        {"opening stock in an unknown warehouse",
         partPacket(u"B1"_s, u"别的"_s, {{u"W_Name"_s, u"没有的仓库"_s}, {u"Part_SL"_s, 5}}),
         u"仓库[没有的仓库]不存在！"_s},
        {"negative opening stock", partPacket(u"B1"_s, u"别的"_s, {{u"W_Name"_s, u"总仓库"_s}, {u"Part_SL"_s, -1}}),
         u""_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Reply r = savePart(c.packet, 0);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 1);
        // An empty message means that the wording is left open; the refusal itself is still
        // required.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(r.text(0), c.message);
        }
    }
    // The one part is A1 from the start of the test. It was saved with an opening stock of 0, so
    // it has no stock movement either.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PartBasic"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM StockChange"_s), 0);
    EXPECT_EQ(row(u"A1"_s), u"机油|jy|00000001||加权平均法|0|0"_s);
}

// Opening stock has to appear twice: as a stock row with quantity and cost, and as a movement with
// zt 1. checkBooks then has to find nothing to report on the whole account set.
TEST_F(Parts, aNewPartBooksItsOpeningStock)
{
    saved(partPacket(u"S1"_s, u"火花塞"_s, {{u"W_Name"_s, u"总仓库"_s}, {u"Part_SL"_s, 12}, {u"Part_Cb"_s, 8.5}}), 0);
    const QString stock = u"FROM Stock WHERE P_ID = 'S1' AND W_Name = '总仓库'"_s;
    EXPECT_DOUBLE_EQ(scalar(u"SELECT Part_SL "_s + stock).toDouble(), 12);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT Part_CB "_s + stock).toDouble(), 8.5);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM StockChange WHERE P_ID = 'S1' AND zt = 1"_s), 1);
    db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Read);
    EXPECT_TRUE(posting::checkBooks(tx).isEmpty());
}

TEST_F(Parts, anImportedPartTakesItsCategoryByName)
{
    // The category has to exist before the save, because the import gives its name and the server
    // looks up the number.
    execDirect(u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType) "
               "VALUES ('00000001', '00000009', '滤清器', 0, 0)"_s);
    // The packet also carries the default category 00000001. The name in splx must win and give
    // 00000009.
    saved(partPacket(u"F1"_s, u"机滤"_s, {{u"splx"_s, u"滤清器"_s}}), 0);
    EXPECT_EQ(scalar(u"SELECT P_Specifications FROM PartBasic WHERE P_ID = 'F1'"_s).toString(), u"00000009"_s);
}

TEST_F(Parts, aChangeKeepsWhatTheEditorDoesNotShow)
{
    saved(partPacket(u"A1"_s, u"机油"_s), 0);
    // These values differ from the packet's defaults on purpose: unit 箱 against an empty text, 12
    // against 1, Kc_SP 1 against 0. A save that copied the whole packet would overwrite them and
    // fail the checks below.
    execDirect(u"UPDATE PartBasic SET P_A_Unit = '箱', Unit_Connec = 12, P_Costing = '先进先出法', Kc_SP = 1, "
               "Lately_PurchasePrice = 7.5, P_A_RetailPrice = 99 WHERE P_ID = 'A1'"_s);
    // The editor sends its defaults for the unshown columns, and Kc_SP 0.
    saved(partPacket(u"A1"_s, u"全合成机油"_s, {{u"P_RetailPrice"_s, u"88.5"_s}, {u"P_StopUse"_s, true}}), 1);
    // The name, its short code and the disabled flag follow the packet; the second unit, the
    // costing method and Kc_SP keep what the database held.
    EXPECT_EQ(row(u"A1"_s), u"全合成机油|qhcjy|00000001|箱|先进先出法|1|1"_s);
    EXPECT_EQ(count(u"SELECT Unit_Connec FROM PartBasic WHERE P_ID = 'A1'"_s), 12);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT Lately_PurchasePrice FROM PartBasic WHERE P_ID = 'A1'"_s).toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT P_A_RetailPrice FROM PartBasic WHERE P_ID = 'A1'"_s).toDouble(), 99);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT P_RetailPrice FROM PartBasic WHERE P_ID = 'A1'"_s).toDouble(), 88.5);

    // Saving a change never adds a part: an unknown code is refused.
    const Reply unknown = savePart(partPacket(u"NOPE"_s, u"x"_s), 1);
    EXPECT_EQ(unknown.code(), 1);
    EXPECT_EQ(unknown.text(0), u"配件“NOPE”不存在"_s);
}

// The proposal is the highest numeric code plus one, padded to five digits. ABC has no number and
// is ignored, 00042 leads to 00043, and 99999 goes on to 100000 instead of being cut to five
// digits.
TEST_F(Parts, codesAreProposedInNumericOrder)
{
    const auto proposed = [this] { return call(u"Get_AutoSpid"_s, {u"demo"_s, u""_s, u""_s}).text(1); };
    EXPECT_EQ(proposed(), u"00001"_s);
    saved(partPacket(u"ABC"_s, u"字母编码"_s), 0);
    saved(partPacket(u"00042"_s, u"a"_s), 0);
    EXPECT_EQ(proposed(), u"00043"_s);
    saved(partPacket(u"99999"_s, u"b"_s), 0);
    EXPECT_EQ(proposed(), u"100000"_s);
}

TEST_F(Parts, referencedPartsAreNotDeleted)
{
    for (const QString &code : {u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s}) {
        saved(partPacket(code, u"件"_s), 0);
    }
    // A2 gets a movement without stock, A3 stock without a movement, A4 an empty stock row; A1 has
    // nothing. This separates the two reasons that block a deletion from the zero row that does
    // not.
    execDirect(u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, sl) VALUES ('RK1', 2, 0, 'A2', 1)"_s);
    execDirect(u"INSERT INTO Stock (P_ID, W_Name, Part_SL) VALUES ('A3', '主仓库', 2)"_s);
    execDirect(u"INSERT INTO Stock (P_ID, W_Name, Part_SL) VALUES ('A4', '主仓库', 0)"_s);

    const Reply some = call(u"Delete_Spxx_Pl"_s, {u"demo"_s, u""_s, codeList({u"A1"_s, u"A2"_s, u"A3"_s})});
    EXPECT_EQ(some.code(), 1);
    EXPECT_EQ(some.text(0), u"以下配件已有业务数据或库存，不能删除：A2，A3"_s);
    // A1 could have been deleted, but it was listed together with A2 and A3, so all four parts are
    // still there.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PartBasic"_s), 4);

    // A stock row of quantity 0 does not protect a part.
    const Reply one = call(u"Delete_Spxx"_s, {u"demo"_s, u""_s, u"A4"_s});
    EXPECT_EQ(one.code(), 0) << one.text(0).toStdString();
    const Reply list = call(u"Delete_Spxx_Pl"_s, {u"demo"_s, u""_s, codeList({u"A1"_s})});
    EXPECT_EQ(list.code(), 0) << list.text(0).toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PartBasic"_s), 2);
    // Deleting an empty list counts as success.
    EXPECT_EQ(call(u"Delete_Spxx_Pl"_s, {u"demo"_s, u""_s, codeList({})}).code(), 0);
}

TEST_F(Parts, aCodeChangeReachesEveryTableOrNothing)
{
    saved(partPacket(u"OLD"_s, u"件"_s), 0);
    saved(partPacket(u"OTHER"_s, u"件"_s), 0);
    // wx_zt tells the lines apart: 0 is the part's own movement, which must follow the new code,
    // and 1 the service line, which must not.
    execDirect(u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, sl) VALUES ('RK1', 2, 0, 'OLD', 1)"_s);
    // A service line of the same code is not the part's.
    execDirect(u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, sl) VALUES ('WX1', 6, 1, 'OLD', 1)"_s);
    execDirect(u"INSERT INTO Stock (P_ID, W_Name, Part_SL) VALUES ('OLD', '主仓库', 1)"_s);
    execDirect(u"INSERT INTO TempSheet (id, zt, wx_zt, P_ID) VALUES ('T1', 2, 0, 'OLD')"_s);
    // Two consumptions with the same T_ID: the one with zt 2 belongs to the part and moves, the
    // one with zt 1 to a service and stays.
    execDirect(u"INSERT INTO Member_Consumption (Consumption_id, zt, T_ID) VALUES ('C1', 2, 'OLD')"_s);
    execDirect(u"INSERT INTO Member_Consumption (Consumption_id, zt, T_ID) VALUES ('C2', 1, 'OLD')"_s);
    // A part at the factory keeps its return record.
    execDirect(u"INSERT INTO fcwx (DW_Name, P_ID, WX_ZT) VALUES ('张三', 'OLD', '正在维修')"_s);
    // Counts the rows per table for a code, in a fixed order: movements, stock, TempSheet,
    // consumptions, the part, fcwx. Before the change OLD gives "2 1 1 2 1 1". A further table
    // that holds part codes should be added here and in the expected texts.
    const auto where = [this](const QString &code) {
        return QStringList{scalar(u"SELECT COUNT(*) FROM StockChange WHERE P_ID = ?"_s, {code}).toString(),
                           scalar(u"SELECT COUNT(*) FROM Stock WHERE P_ID = ?"_s, {code}).toString(),
                           scalar(u"SELECT COUNT(*) FROM TempSheet WHERE P_ID = ?"_s, {code}).toString(),
                           scalar(u"SELECT COUNT(*) FROM Member_Consumption WHERE T_ID = ?"_s, {code}).toString(),
                           scalar(u"SELECT COUNT(*) FROM PartBasic WHERE P_ID = ?"_s, {code}).toString(),
                           scalar(u"SELECT COUNT(*) FROM fcwx WHERE P_ID = ?"_s, {code}).toString()}
            .join(u' ');
    };
    const QString before = where(u"OLD"_s);
    // One code belongs to another part, the other is reserved by the system. Both must be refused
    // before any table is touched.
    for (const QString &taken : {u"OTHER"_s, u"临时配件"_s}) {
        const Reply r = call(u"Update_ChangeSpid"_s, {u"demo"_s, u""_s, u"OLD"_s, taken, u"admin"_s});
        EXPECT_EQ(r.code(), 1) << taken.toStdString();
        EXPECT_EQ(where(u"OLD"_s), before);
    }
    const Reply r = call(u"Update_ChangeSpid"_s, {u"demo"_s, u""_s, u"OLD"_s, u"NEW"_s, u"admin"_s});
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    // One row in each table has moved; with the two that stay under OLD this accounts for all the
    // rows counted before.
    EXPECT_EQ(where(u"NEW"_s), u"1 1 1 1 1 1"_s);
    EXPECT_EQ(where(u"OLD"_s), u"1 0 0 1 0 0"_s); // the service line and the service consumption stay
    // The change is logged once, with the old code before the new one.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM UseLog WHERE Content LIKE '%OLD%NEW%'"_s), 1);
}

// The same call disables a part and, when repeated, enables it again. Moving parts takes the
// number of the target category, which must exist, and a list of codes.
TEST_F(Parts, disablingTogglesAndMovingChecksTheCategory)
{
    saved(partPacket(u"A1"_s, u"件"_s), 0);
    EXPECT_EQ(call(u"jy_Spxx"_s, {u"demo"_s, u""_s, u"A1"_s}).code(), 0);
    EXPECT_EQ(count(u"SELECT P_StopUse FROM PartBasic WHERE P_ID = 'A1'"_s), 1);
    EXPECT_EQ(call(u"jy_Spxx"_s, {u"demo"_s, u""_s, u"A1"_s}).code(), 0);
    EXPECT_EQ(count(u"SELECT P_StopUse FROM PartBasic WHERE P_ID = 'A1'"_s), 0);

    const Reply unknown = call(u"Update_Spxx_lb"_s, {u"demo"_s, u""_s, u"99999999"_s, codeList({u"A1"_s})});
    EXPECT_EQ(unknown.code(), 1);
    execDirect(u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType) "
               "VALUES ('00000001', '00000009', '滤清器', 0, 0)"_s);
    EXPECT_EQ(call(u"Update_Spxx_lb"_s, {u"demo"_s, u""_s, u"00000009"_s, codeList({u"A1"_s})}).code(), 0);
    EXPECT_EQ(scalar(u"SELECT P_Specifications FROM PartBasic WHERE P_ID = 'A1'"_s).toString(), u"00000009"_s);
}

// Each clerk lacks exactly one right, so the refusal can be traced to that position. Saving needs
// position 2 for a new part but 3 for a change, although the method is the same; disabling and
// renumbering need 3, deleting needs 4.
TEST_F(Parts, eachWriteChecksItsRight)
{
    saved(partPacket(u"A1"_s, u"件"_s), 0);
    struct Case
    {
        int position;
        QString method;
        QJsonArray params;
    };
    const Case cases[] = {
        {2, u"Update_Spxx"_s, {u"demo"_s, u""_s, partPacket(u"B1"_s, u"件"_s), 0}},
        {3, u"Update_Spxx"_s, {u"demo"_s, u""_s, partPacket(u"A1"_s, u"改"_s), 1}},
        {3, u"jy_Spxx"_s, {u"demo"_s, u""_s, u"A1"_s}},
        {3, u"Update_ChangeSpid"_s, {u"demo"_s, u""_s, u"A1"_s, u"A9"_s, u"clerk"_s}},
        {4, u"Delete_Spxx"_s, {u"demo"_s, u""_s, u"A1"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method.toStdString() + " " + std::to_string(c.position));
        const QString clerk = clerkWithout({c.position});
        const Reply r = call(c.method, c.params, clerk);
        EXPECT_EQ(r.code(), 1);
        EXPECT_EQ(r.text(0), u"您没有权限操作该功能！"_s);
        // A1 must be as it was first saved, and the count of 1 shows that B1 was not added and A1
        // not deleted.
        EXPECT_EQ(row(u"A1"_s), u"件|j|00000001||加权平均法|0|0"_s);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM PartBasic"_s), 1);
    }
}

// Only parts whose stock rows add up to nothing are disabled; a part in stock somewhere and a part
// never stocked stay in use, and the part-change right is needed.
TEST_F(Parts, zeroStockPartsAreDisabledOnTheServer)
{
    for (const QString &code : {u"Z0"_s, u"Z1"_s, u"Z2"_s, u"Z3"_s}) {
        saved(partPacket(code, u"件"_s), 0);
    }
    // Z2 has stock rows that cancel out, 3 - 3 = 0, so the sum decides and not the single row. Z3
    // gets no row at all, which must not be taken for a sum of 0.
    execDirect(u"INSERT INTO Stock (P_ID, W_Name, Part_SL) VALUES ('Z0', '总仓库', 0), ('Z1', '总仓库', 2), "
               "('Z2', '总仓库', 3), ('Z2', '东仓', -3)"_s);
    // Asks for the parts in a fixed order, so the joined text can be compared directly.
    const auto disabled = [this] {
        QStringList codes;
        for (const QString &code : {u"Z0"_s, u"Z1"_s, u"Z2"_s, u"Z3"_s}) {
            if (count(u"SELECT P_StopUse FROM PartBasic WHERE P_ID = ?"_s, {code}) != 0) {
                codes << code;
            }
        }
        return codes.join(u',');
    };
    // The refused call comes first, while all four parts are in use; after a successful run an
    // empty list could no longer show that it did nothing.
    const Reply refused = call(u"Disable_ZeroStock"_s, {u"demo"_s, u""_s}, clerkWithout({3}));
    EXPECT_EQ(refused.text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(disabled(), u""_s);
    ASSERT_EQ(call(u"Disable_ZeroStock"_s, {u"demo"_s, u""_s}).code(), 0);
    EXPECT_EQ(disabled(), u"Z0,Z2"_s);
}

} // namespace
