// Get_dwxx, Get_Zjsj and Add_TreeNode through the server's endpoint, on both backends.
#include "server_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the lookup calls end to end: a test plants rows with direct SQL, sends one JSON call, and
// checks the reply and sometimes the tables behind it. The fixture must be logged in before a
// call, which SetUp does for the default client; the rights test logs in clerks of its own. In the
// replies, code() tells success from refusal, text(0) holds the message, and the results proper
// start at index 1.
class LookupMethods : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // here before logging in.
        if (IsSkipped()) {
            return;
        }
        logIn();
    }

    // One ledger line as the bill saves write it.
    void ledgerLine(const QString &part, const QString &counterparty, int kind, int customerOrMember,
                    const QString &when, const QString &price, double rate, int serviceLine = 0)
    {
        // The bind order follows the column list, not this helper's parameters: serviceLine goes
        // second, into wx_zt. The id 'X' and quantity -1 are the same on every line, so tests tell
        // lines apart by the remaining columns.
        execDirect(u"INSERT INTO StockChange (id, zt, wx_zt, Date_Time, P_ID, sl, dj, dzl, DW_ID, KhHyZt) "
                   "VALUES ('X', ?, ?, ?, ?, -1, ?, ?, ?, ?)"_s,
                   {kind, serviceLine, when, part, price.toDouble(), rate, counterparty, customerOrMember});
    }

    Reply lastPrice(const QString &part, const QString &counterparty, int zt)
    {
        return call(u"Get_Zjsj"_s, {u"demo"_s, u""_s, u"0"_s, part, counterparty, zt});
    }

    Reply addNode(const QString &table, const QString &father, const QString &name)
    {
        return call(u"Add_TreeNode"_s, {u"demo"_s, u""_s, table, father, name, 0, u""_s});
    }
};

TEST_F(LookupMethods, unitsComeBackAsAPacketOfTheirOneColumn)
{
    // The expected list is exact, so units already in the set have to go first.
    execDirect(u"DELETE FROM P_Unit"_s);
    for (const QString unit : {u"个"_s, u"瓶"_s, u"套"_s}) {
        execDirect(u"INSERT INTO P_Unit (P_Unit) VALUES (?)"_s, {unit});
    }
    const Reply r = call(u"Get_dwxx"_s, {u"demo"_s, u""_s, QJsonValue(), 0});
    ASSERT_EQ(r.status, 200) << r.error().toStdString();
    ASSERT_EQ(r.code(), 0);
    const QJsonObject packet = r.result().at(1).toObject();
    ASSERT_EQ(packet[u"fields"_s].toArray().size(), 1);
    // Lower-cased because PostgreSQL folds unquoted column names, so the spelling can differ
    // between the backends.
    EXPECT_EQ(packet[u"fields"_s].toArray()[0].toObject()[u"name"_s].toString().toLower(), u"p_unit"_s);
    QStringList units;
    for (const QJsonValue row : packet[u"rows"_s].toArray()) {
        units << row.toArray()[0].toString();
    }
    // The reply's order is not part of the check. Sorting by code unit gives U+4E2A, U+5957,
    // U+74F6, the order of the expected list.
    units.sort();
    EXPECT_EQ(units, (QStringList{u"个"_s, u"套"_s, u"瓶"_s}));
}

TEST_F(LookupMethods, lastPriceIsTheNewestChargedLineOfThatPartAndCounterparty)
{
    // Older than the next line, so its 100 × 0.9 = 90 must not be the answer.
    ledgerLine(u"P1"_s, u"K1"_s, 4, 0, u"2026-01-05 10:00:00"_s, u"100"_s, 0.9);
    ledgerLine(u"P1"_s, u"K1"_s, 6, 0, u"2026-02-01 09:00:00"_s, u"80.5"_s, 1.0); // newest for K1
    ledgerLine(u"P1"_s, u"K1"_s, 2, 0, u"2026-03-01 09:00:00"_s, u"50"_s, 1.0);   // a purchase
    ledgerLine(u"P1"_s, u"K1"_s, 4, 0, u"2026-03-02 09:00:00"_s, u"7"_s, 1.0, 1); // a service line
    // The price reported is price times rate: 120 × 0.85 = 102, which the M1 case expects with zt
    // 1.
    ledgerLine(u"P1"_s, u"M1"_s, 46, 1, u"2026-01-01 09:00:00"_s, u"120"_s, 0.85);
    // The latest line of the whole ledger, but for another part; 999 would show up if the part
    // were ignored.
    ledgerLine(u"P2"_s, u"K1"_s, 4, 0, u"2026-04-01 09:00:00"_s, u"999"_s, 1.0);

    // Finding nothing is a normal answer, not an error: code 0 and the price "0". That covers an
    // unknown counterparty, a part without lines, an empty part, and a member asked for with zt 0.
    struct Case
    {
        const char16_t *part;
        const char16_t *counterparty;
        int zt;
        const char16_t *price;
    } cases[] = {
        // zt 1, as every screen sends it: customers and members alike
        {u"P1", u"K1", 1, u"80.5"},
        {u"P1", u"M1", 1, u"102"},
        {u"P1", u"K9", 1, u"0"},
        // zt 0: customers only
        {u"P1", u"K1", 0, u"80.5"},
        {u"P1", u"M1", 0, u"0"},
        {u"P1", u"K9", 0, u"0"},
        {u"P3", u"K1", 0, u"0"},
        {u"", u"K1", 1, u"0"},
    };
    for (const Case &c : cases) {
        const Reply r = lastPrice(QString::fromUtf16(c.part), QString::fromUtf16(c.counterparty), c.zt);
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_EQ(r.code(), 0);
        // Compared as text, so the number format counts too: "102" passes, "102.00" would not.
        EXPECT_EQ(r.text(1), QString::fromUtf16(c.price))
            << QString::fromUtf16(c.part).toStdString() << " " << QString::fromUtf16(c.counterparty).toStdString();
    }
}

TEST_F(LookupMethods, newCategoryTakesItsCodeFromItsOwnKey)
{
    const Reply first = addNode(u"Part_Class"_s, u"00000001"_s, u"新类型"_s);
    ASSERT_EQ(first.status, 200) << first.error().toStdString();
    ASSERT_EQ(first.code(), 0) << first.text(0).toStdString();
    const int id = first.result().at(1).toInt();
    const QString code = first.text(2);
    // The code is the row's ID padded with zeros to eight digits, so ID 12 gives "00000012".
    EXPECT_EQ(code, u"%1"_s.arg(id, 8, 10, QChar(u'0')));
    // Matches on ID and Child_Num together, which proves that the returned pair belongs to one
    // stored row under the requested father.
    EXPECT_EQ(scalar(u"SELECT NoteName FROM Part_Class WHERE ID = ? AND Child_Num = ? AND Father_Num = '00000001'"_s,
                     {id, code})
                  .toString(),
              u"新类型"_s);

    // a child of the new category, in another tree's spelling of the table name
    const Reply child = addNode(u"part_class"_s, code, u"  刹车片 "_s);
    ASSERT_EQ(child.code(), 0) << child.text(0).toStdString();
    EXPECT_GT(child.result().at(1).toInt(), id);
    // The father is the code returned for the first category, and the name must have lost its
    // surrounding blanks.
    EXPECT_EQ(scalar(u"SELECT NoteName FROM Part_Class WHERE Child_Num = ? AND Father_Num = ?"_s, {child.text(2), code})
                  .toString(),
              u"刹车片"_s);

    const Reply customer = addNode(u"Customer_Type"_s, u"00000001"_s, u"新类型"_s);
    ASSERT_EQ(customer.code(), 0) << customer.text(0).toStdString();
    EXPECT_EQ(customer.text(2).size(), 8);
}

TEST_F(LookupMethods, refusedCategoriesLeaveTheTreeAsItWas)
{
    const int before = scalar(u"SELECT count(*) FROM Part_Class"_s).toInt();
    // Covers a table that is no category tree, SQL appended to a valid name, two fathers that are
    // not accepted, a name of blanks only, and one of 51 characters.
    struct Case
    {
        const char16_t *table;
        const char16_t *father;
        const char16_t *name;
    } cases[] = {
        {u"Users", u"00000001", u"x"},
        {u"Part_Class; DROP TABLE Users", u"00000001", u"x"},
        {u"Part_Class", u"99999999", u"x"},
        {u"Part_Class", u"0", u"x"},
        {u"Part_Class", u"00000001", u"   "},
        {u"Part_Class", u"00000001",
         u"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"},
    };
    for (const Case &c : cases) {
        const Reply r = addNode(QString::fromUtf16(c.table), QString::fromUtf16(c.father), QString::fromUtf16(c.name));
        ASSERT_EQ(r.status, 200) << r.error().toStdString();
        EXPECT_NE(r.code(), 0) << QString::fromUtf16(c.table).toStdString();
        EXPECT_FALSE(r.text(0).isEmpty());
        // A refusal still answers with HTTP 200 and the full result layout, with ID 0 and an empty
        // code in place of a new node.
        EXPECT_EQ(r.result().at(1).toInt(), 0);
        EXPECT_EQ(r.text(2), QString());
    }
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Part_Class"_s).toInt(), before);
}

// Any logged-in operator could add categories to every tree; each tree now asks for the right of
// the screens that edit it: parts add or change (1/2, 1/3), customers 1/13, suppliers 1/12.
TEST_F(LookupMethods, eachTreeTakesNewCategoriesUnderTheRightOfItsScreens)
{
    // Rights are read by position in U_Setup, and positions past the end count as not granted:
    // "01" grants only the second, so just Part_Class accepts. The last string has zeros at 2, 3,
    // 12 and 13 and ones elsewhere; its empty `allowed` matches no table, so all three trees must
    // refuse.
    struct Case
    {
        const char16_t *setupRights;
        const char16_t *allowed;
    } cases[] = {
        {u"01", u"Part_Class"},
        {u"001", u"Part_Class"},
        {u"0000000000001", u"Customer_Type"},
        {u"000000000001", u"Provide_Type"},
        {u"1"
         u"00"
         u"11111111"
         u"00"
         u"11111111111111111",
         u""},
    };
    int clerk = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.setupRights).toStdString());
        const QString name = u"clerk%1"_s.arg(++clerk);
        execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Setup) VALUES (?, ?, 1, ?)"_s,
                   {u"9%1"_s.arg(clerk), name, QString::fromUtf16(c.setupRights)});
        // Reusing the admin's stored hash lets the new clerk log in with adminPassword.
        execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES (?, ?)"_s,
                   {name, scalar(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'admin'"_s)});
        // Each clerk gets a client id of its own, padded to 39 characters, so the sessions of
        // earlier cases are not reused.
        const QString client = (u"tamrix-"_s + name).leftJustified(39, u'0');
        logIn(client, name, adminPassword);
        for (const QString table : {u"Part_Class"_s, u"Customer_Type"_s, u"Provide_Type"_s}) {
            const int before = scalar(u"SELECT count(*) FROM %1"_s.arg(table)).toInt();
            const Reply r =
                call(u"Add_TreeNode"_s, {u"demo"_s, u""_s, table, u"00000001"_s, u"新类型"_s, 0, u""_s}, client);
            const bool allowed = table == QString::fromUtf16(c.allowed);
            EXPECT_EQ(r.code(), allowed ? 0 : 1) << table.toStdString() << ": " << r.text(0).toStdString();
            if (!allowed) {
                EXPECT_EQ(r.text(0), u"您没有权限操作该功能！"_s);
            }
            // The row count backs up the reply code: one row more when allowed, none when refused.
            EXPECT_EQ(scalar(u"SELECT count(*) FROM %1"_s.arg(table)).toInt(), before + (allowed ? 1 : 0));
        }
    }
}

} // namespace
