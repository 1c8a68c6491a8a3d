// The combo loaders, lookup lists and value routines of U_Public_lookups.h.
#include "base/U_Public.h"
#include "lookups/U_Public_lookups.h"
#include "lookups_fixture.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QListWidget>
#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Returns the entries in display order, so comparing with a list checks the order too.
QStringList items(const QComboBox &combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i) {
        texts << combo.itemText(i);
    }
    return texts;
}

TEST_F(LookupsTest, combosListTheirRowsWithTheirExtraEntries)
{
    // The current branch has to be set before the loaders run: the couriers, and the staff when
    // limited to the branch, are chosen by it.
    U_Public::Chain_ID = u"FD1"_s;
    U_Public::Chain_Name = u"一店"_s;
    // Most tables get rows that must be left out next to those that must appear: a stopped branch,
    // a courier of another branch and an employee who has left. The insurers are one text with a
    // line for each name.
    exec({
        u"INSERT INTO Chain (Chain_ID, Chain_Name, Chain_Stop) VALUES ('FD1', '一店', 0), ('FD2', '二店', 0), "
        "('FD3', '停用店', 1)"_s,
        u"INSERT INTO Kdxx (Kdxx_Mc, Chain_ID) VALUES ('顺丰', 'FD1'), ('圆通', 'FD2')"_s,
        u"INSERT INTO wxlb (wxlb, mr) VALUES ('保养', 1), ('钣金', 0), ('喷漆', 1)"_s,
        u"INSERT INTO PersonnelBasic (Personnel_ID, Personnel_Name, Chain_Name, Personnel_Stop) VALUES "
        "('Y1', '王工', '一店', 0), ('Y2', '赵工', '二店', 0), ('Y3', '离职', '一店', 1)"_s,
        u"UPDATE Sys_Setup SET Set_Bxgs = "_s + sql::quoted(u"人保\r\n太平洋\r\n"),
    });

    QComboBox couriers;
    U_Public::Load_Kdxx(&couriers);
    // The entry for no courier comes first and is selected, and 圆通 is missing because it belongs
    // to FD2.
    EXPECT_EQ(items(couriers), (QStringList{u"不用快递"_s, u"顺丰"_s}));
    EXPECT_EQ(couriers.currentIndex(), 0);

    QComboBox branches;
    QStringList ids;
    U_Public::Load_Chain(&branches, ids);
    EXPECT_TRUE(items(branches).contains(u"一店"_s));
    EXPECT_FALSE(items(branches).contains(u"停用店"_s));
    // The ids run parallel to the combo, so the position of a branch in the combo finds its id.
    EXPECT_EQ(ids.size(), branches.count());
    EXPECT_EQ(ids.at(items(branches).indexOf(u"二店"_s)), u"FD2"_s);

    QComboBox categories;
    // Starts with a value that no row holds, so a loader that never wrote it would be noticed.
    QString defaultCategory = u"unchanged"_s;
    U_Public::Load_Wxlb(&categories, defaultCategory);
    EXPECT_EQ(defaultCategory, u"喷漆"_s); // the later of two defaults

    // 离职 works in the current branch but is stopped, so no case expects that name.
    struct Case
    {
        int zt;
        bool branchOnly;
        QStringList expected;
    } staffCases[] = {
        {0, true, {u"王工"_s}},
        {1, true, {u"王工"_s, u"赵工"_s}}, // zt other than 0 always lists every branch
        {0, false, {u"王工"_s, u"赵工"_s}},
    };
    for (const Case &c : staffCases) {
        QComboBox staff;
        U_Public::Load_Ygxx(&staff, c.zt, c.branchOnly);
        QStringList got = items(staff);
        // The loader's order is not part of this check. Sorting makes the comparison independent
        // of it, so the expected lists must be in sorted order themselves.
        got.sort();
        EXPECT_EQ(got, c.expected) << c.zt << c.branchOnly;
    }

    QComboBox insurers;
    U_Public::Load_Bxgs(&insurers);
    // The text ends with a line break, which must not add an empty third entry.
    EXPECT_EQ(items(insurers), (QStringList{u"人保"_s, u"太平洋"_s}));
}

// The on-account flags used to sit in a fixed array of 101 entries by row number, so a shop with
// more payment methods got no flag (or a wrong one) for the later ones. They are keyed by name.
TEST_F(LookupsTest, onAccountFlagsFollowThePaymentMethodByNameBeyondAHundredRows)
{
    QStringList rows;
    for (int i = 0; i < 105; ++i) {
        // The names are padded to three digits. jhqk is set on odd numbers and xsqk on 104 alone,
        // so row 103 has only the first flag and row 104 only the second. Each of the two loads
        // must therefore give opposite answers for these rows.
        rows << u"('付款%1', %2, %3)"_s.arg(i, 3, 10, QChar(u'0')).arg(i % 2).arg(i == 104 ? 1 : 0);
    }
    exec({u"INSERT INTO Settlement (Settlement, jhqk, xsqk) VALUES "_s + rows.join(u',')});

    QComboBox methods;
    QHash<QString, bool> flags;
    // The last argument picks the column: 1 reads xsqk, and 0 in the second load reads jhqk.
    U_Public::Load_Settlement(&methods, flags, 1);
    EXPECT_TRUE(U_Public::isOnAccount(flags, u"付款104"_s));
    EXPECT_FALSE(U_Public::isOnAccount(flags, u"付款103"_s));
    // Loads into the same combo and hash again, so a flag left over from the first load would
    // still mark 104.
    U_Public::Load_Settlement(&methods, flags, 0);
    EXPECT_TRUE(U_Public::isOnAccount(flags, u"付款103"_s));
    EXPECT_FALSE(U_Public::isOnAccount(flags, u"付款104"_s));
    // A name that was never loaded counts as not on account.
    EXPECT_FALSE(U_Public::isOnAccount(flags, u"没有这种"_s));
    // The hash holds each name once, so a second load that appended to the combo would make the
    // counts differ.
    EXPECT_EQ(methods.count(), flags.size());
}

TEST_F(LookupsTest, aFailedReadLeavesEveryTargetAsItWas)
{
    // One combo goes through three loaders, so its entries survive only if none of them clears it
    // before its read has succeeded.
    QComboBox combo;
    combo.addItems({u"A"_s, u"B"_s});
    QListWidget faults;
    faults.addItem(u"F"_s);
    U_Public::Sycx_List = QStringList{u"keep"_s};
    QStringList pickList{u"P"_s};
    server->stop(); // the server cannot be reached

    U_Public::Load_Hylx(&combo);
    U_Public::Load_Kdxx(&combo);
    U_Public::Load_Bxgs(&combo);
    U_Public::Load_Gzms(&faults);
    U_Public::Load_Clpp(pickList);
    U_Public::Get_Sycx();
    // Starts at 9 to show that a failed read sets the cost to zero. Lists keep their old content,
    // but a value routine must not leave an old amount behind.
    Currency cost = Currency::fromInteger(9);
    EXPECT_TRUE(U_Public::Get_Kcsl(u"主仓库"_s, u"P1"_s, cost).isZero());
    EXPECT_TRUE(cost.isZero());
    EXPECT_TRUE(U_Public::Get_khxsje(u"K1"_s, u"P1"_s, 0).isZero());
    // Comes back up before the results are checked; if it cannot, the test stops here.
    ASSERT_TRUE(server->start());

    EXPECT_EQ(items(combo), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(faults.count(), 1);
    EXPECT_EQ(U_Public::Sycx_List, QStringList{u"keep"_s});
    EXPECT_EQ(pickList, QStringList{u"P"_s});
    // The loop below would pass on an empty list, so a message is required first.
    EXPECT_FALSE(dialogs->texts().isEmpty());
    for (const QString &text : dialogs->texts()) {
        EXPECT_TRUE(text.contains(u"连接服务器失败！"_s)) << text.toStdString();
    }
}

TEST_F(LookupsTest, listsQuoteNamesThatHoldQuotes)
{
    U_Public::Ware_Name = QStringList{u"主仓库"_s, u"O'Brien"_s};
    // Each name is put in quotes and an inner quote is doubled, so O'Brien becomes 'O''Brien'.
    EXPECT_EQ(U_Public::Get_WareList(), u"'主仓库','O''Brien'"_s);
    U_Public::Ware_Name.clear();
    // No warehouses still give one quoted entry and not an empty text.
    EXPECT_EQ(U_Public::Get_WareList(), u"'无'"_s);

    QComboBox warehouses;
    // The first entry stands for all warehouses and is not a name itself, so it never appears in
    // the result. Alone in the combo it gives the same answer as an empty list.
    warehouses.addItem(u"所有仓库"_s);
    EXPECT_EQ(U_Public::Get_Selectck(&warehouses), u"'无'"_s);
    warehouses.addItems({u"A"_s, u"B'"_s});
    // The first entry is still the current one, so all names after it are listed. B' ends in three
    // quotes: the doubled one and the closing one.
    EXPECT_EQ(U_Public::Get_Selectck(&warehouses), u"'A','B'''"_s);

    // a quoted name goes through a query as a value, not as SQL
    exec({u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID) VALUES ('京A1', 'O''Brien', ''), ('京A2', 'X', '')"_s});
    QComboBox cars;
    cars.setEditable(true);
    // Text left from an earlier customer must be gone after the load, even though one car was
    // found.
    cars.setEditText(u"old"_s);
    U_Public::Load_KhCar(u"O'Brien"_s, &cars, 0);
    EXPECT_EQ(items(cars), QStringList{u"京A1"_s});
    EXPECT_TRUE(cars.currentText().isEmpty());
    // Spliced into the statement, this text would match every car. As a value it matches no
    // customer, and the car of the load before has to disappear as well.
    U_Public::Load_KhCar(u"' OR '1'='1"_s, &cars, 0);
    EXPECT_EQ(cars.count(), 0);
}

TEST_F(LookupsTest, globalListsStockAndUnits)
{
    // The stock row has fractions in both quantity and cost, so a routine that cut them to whole
    // numbers would fail.
    exec({
        u"INSERT INTO P_Sycx (P_Sycx) VALUES ('捷达'), ('桑塔纳')"_s,
        u"INSERT INTO P_Unit (P_Unit) VALUES ('测试单位')"_s,
        u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('KC1', '主仓库', 12.5, 33.25)"_s,
    });
    U_Public::Get_Sycx();
    EXPECT_TRUE(U_Public::Sycx_List.contains(u"捷达"_s));
    EXPECT_TRUE(U_Public::Sycx_List.contains(u"桑塔纳"_s));
    U_Public::Get_dwxx();
    EXPECT_TRUE(U_Public::Unit_List.contains(u"测试单位"_s));

    Currency cost;
    // The quantity is the return value and the cost comes back through the last argument.
    EXPECT_EQ(U_Public::Get_Kcsl(u"主仓库"_s, u"KC1"_s, cost), Currency::parse(u"12.5"));
    EXPECT_EQ(cost, Currency::parse(u"33.25"));
    // The cost still holds 33.25 from the call before, so this also shows that a missing row
    // resets it.
    EXPECT_TRUE(U_Public::Get_Kcsl(u"别的仓库"_s, u"KC1"_s, cost).isZero());
    EXPECT_TRUE(cost.isZero());
}

// The screens pass 1 for customers and members alike, and the server used to read 1 as "members
// only", so a customer's last price was always 0.
TEST_F(LookupsTest, lastPriceAnswersForCustomersAndMembersAlikeWithTheOneKindTheScreensPass)
{
    // The price is dj times dzl of the latest row. KH01 has 100 * 0.9 = 90 and a day later 95 * 1
    // = 95, so 95 counts. The member card has 120 * 0.85 = 102.
    exec({
        u"INSERT INTO StockChange (id, zt, wx_zt, Date_Time, P_ID, sl, dj, dzl, DW_ID, KhHyZt) VALUES "
        "('XS1', 4, 0, '2026-12-01 10:00:00', 'ZJ1', -1, 100, 0.9, 'KH01', 0), "
        "('XS2', 4, 0, '2026-12-02 10:00:00', 'ZJ1', -1, 95, 1, 'KH01', 0), "
        "('MR1', 46, 0, '2026-12-03 10:00:00', 'ZJ1', -1, 120, 0.85, 'HY0001', 1)"_s,
    });
    // With kind 0 the member card gets 0, because its only row is marked as a member's by KhHyZt.
    const struct
    {
        const char16_t *counterparty;
        int zt;
        const char16_t *price;
    } cases[] = {
        {u"KH01", 1, u"95"},    // a customer, as the sales screens ask
        {u"HY0001", 1, u"102"}, // a member card, the same kind
        {u"KH02", 1, u"0"},     // never charged
        {u"KH01", 0, u"95"},    // customers only
        {u"HY0001", 0, u"0"},
    };
    for (const auto &c : cases) {
        // Names the counterparty in a failure, since all cases share one expectation.
        SCOPED_TRACE(QString::fromUtf16(c.counterparty).toStdString());
        EXPECT_EQ(U_Public::Get_khxsje(QString::fromUtf16(c.counterparty), u"ZJ1"_s, c.zt),
                  Currency::parse(QString::fromUtf16(c.price)));
    }
    // A failed read also returns zero, so only the absence of messages proves that the zeros above
    // are real answers.
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(u'|').toStdString();
}

TEST_F(LookupsTest, datasetFieldReadersAreSafeOnMissingFields)
{
    ClientDataSet cds;
    cds.createDataSet({{u"ID"_s, FieldType::Integer, 0}, {u"r_name"_s, FieldType::String, 20}});
    // Three of the four rows have ID 1, and the last two of them are neighbours, which matters for
    // the deletion at the end.
    for (const auto &[id, name] : {std::pair{1, u"洗车"_s}, {2, u"打蜡"_s}, {1, u"抛光"_s}, {1, u"换油"_s}}) {
        cds.Append();
        cds.FieldByName(u"ID").setInteger(id);
        cds.FieldByName(u"r_name").setString(name);
        cds.Post();
    }
    // A missing field reads as an empty string or 0, and the lookup of names ignores case, as
    // R_NAME shows.
    EXPECT_EQ(U_Public::GetCDSField_String(cds, u"nope"_s), QString());
    EXPECT_EQ(U_Public::GetCDSField_Integer(cds, u"nope"_s), 0);
    EXPECT_FALSE(U_Public::FindCDSField(cds, u"nope"_s));
    EXPECT_TRUE(U_Public::FindCDSField(cds, u"R_NAME"_s));

    // Get_Wxxmmc collects from the current row to the end and leaves the cursor there. From the
    // last row it finds one name, so First has to come before the call that should return all
    // four.
    cds.Last();
    EXPECT_EQ(U_Public::Get_Wxxmmc(cds), u"换油"_s);
    EXPECT_TRUE(cds.Eof());
    cds.First();
    EXPECT_EQ(U_Public::Get_Wxxmmc(cds), u"洗车;打蜡;抛光;换油"_s);

    // Deletes every row with this ID, wherever it stands. A loop that stepped on after each
    // deletion could skip the second of the two neighbours and leave it behind.
    U_Public::Delete_Temp_Ygtc(cds, 1);
    EXPECT_EQ(cds.RecordCount(), 1);
    // The deletion may leave the cursor anywhere, so the remaining row is positioned on
    // explicitly.
    cds.First();
    EXPECT_EQ(cds.FieldByName(u"ID").asInteger(), 2);
}

} // namespace
