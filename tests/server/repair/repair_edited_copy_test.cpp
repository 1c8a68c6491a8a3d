// The edited print copy of a settled repair bill on the server: Update_Pj_Ck_Temp keeps one copy
// per bill exactly as sent, and Save_Wxd_Temp_PrintLog logs each print; both take only settled
// repair bills under the edited-copy right and leave the bill, its lines, stock and money alone.
#include "db/transaction.h"
#include "repair_fixture.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

namespace {

// The defaults describe an ordinary unmarked stock line without discount. A service line sets
// service to 1, and a part known only to the copy sets temporaryPart to 1.
struct CopyLine
{
    QString id;
    double price = 0;
    double quantity = 0;
    double rate = 1;
    QString warehouse;
    QString name;
    bool marked = false;
    int temporaryPart = 0;
    int service = 0;
    QString remark;
};

// Only the id, the remark and the amounts vary. The total is fixed at 200 and the received amount
// is 200 less the discount, so a discount of 10 sends 190; the other amount is sent beside them
// and not added in.
QJsonObject copyHeader(const QString &id, double discount, double other, const QString &remark)
{
    const QJsonArray fields{packetField(u"id"_s, u"string"_s, 20),
                            packetField(u"Date_Time"_s, u"string"_s, 20),
                            packetField(u"C_id"_s, u"string"_s, 20),
                            packetField(u"C_Name"_s, u"string"_s, 100),
                            packetField(u"CarNO"_s, u"string"_s, 50),
                            packetField(u"bz"_s, u"string"_s, 250),
                            packetField(u"Personnel_Name"_s, u"string"_s, 50),
                            packetField(u"U_Name"_s, u"string"_s, 50),
                            packetField(u"Settlement"_s, u"string"_s, 50),
                            packetField(u"Chain_ID"_s, u"string"_s, 50),
                            packetField(u"YS_je"_s, u"currency"_s),
                            packetField(u"SS_je"_s, u"currency"_s),
                            packetField(u"YH_je"_s, u"currency"_s),
                            packetField(u"Qt_je"_s, u"currency"_s)};
    // Values are matched to the fields above by position, so both lists have to change together.
    // QString::number keeps six significant digits by default, which is enough for the amounts
    // used here.
    const QJsonArray row{id,
                         u"2026-12-16 10:20:30"_s,
                         u"K1"_s,
                         u"客户一"_s,
                         u"粤B12345"_s,
                         remark,
                         u"王工"_s,
                         u"admin"_s,
                         u"现金"_s,
                         u"01"_s,
                         u"200"_s,
                         QString::number(200 - discount),
                         QString::number(discount),
                         QString::number(other)};
    return QJsonObject{{u"fields"_s, fields}, {u"rows"_s, QJsonArray{row}}};
}

// Names and remarks are declared wider than the client sends them, so that the server's own cut
// to 50 is what a longer text meets.
QJsonObject copyLines(const QList<CopyLine> &lines)
{
    const QJsonArray fields{packetField(u"P_ID"_s, u"string"_s, 50),   packetField(u"Dj"_s, u"float"_s),
                            packetField(u"Sl"_s, u"float"_s),          packetField(u"dzl"_s, u"float"_s),
                            packetField(u"W_Name"_s, u"string"_s, 20), packetField(u"P_Name"_s, u"string"_s, 100),
                            packetField(u"Temp_Zt"_s, u"boolean"_s),   packetField(u"TempSpxx_Kc_SP"_s, u"integer"_s),
                            packetField(u"wx_zt"_s, u"integer"_s),     packetField(u"bz"_s, u"string"_s, 100)};
    QJsonArray rows;
    for (const CopyLine &l : lines) {
        // The values follow the order of the declared fields; swapping two of the same type would
        // go unnoticed until the stored rows are compared.
        rows.append(QJsonArray{l.id, l.price, l.quantity, l.rate, l.warehouse, l.name, l.marked, l.temporaryPart,
                               l.service, l.remark});
    }
    return QJsonObject{{u"fields"_s, fields}, {u"rows"_s, rows}};
}

class RepairEditedCopy : public RepairFixture
{
protected:
    // Discount and other amount default to 0 and the remark to empty, so most tests only name the
    // bill and its lines.
    Reply saveCopy(const QString &id, const QList<CopyLine> &lines, double discount = 0, double other = 0,
                   const QString &remark = {}, const QString &clientId = defaultClient)
    {
        return call(u"Update_Pj_Ck_Temp"_s,
                    {u"demo"_s, u""_s, copyHeader(id, discount, other, remark), copyLines(lines)}, clientId);
    }

    Reply logPrint(const QString &id, const QString &total, const QString &clientId = defaultClient)
    {
        return call(u"Save_Wxd_Temp_PrintLog"_s, {u"demo"_s, u""_s, id, total}, clientId);
    }

    // Every row of the settled side and the books, sorted, table by table.
    QStringList settledRows()
    {
        QStringList out;
        db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Read);
        // The copy's own tables and its print log are left out on purpose, as those are meant to
        // change. Everything listed has to be identical before and after.
        for (const QString &table : {u"PJ_CK"_s, u"StockChange"_s, u"Stock"_s, u"Items_Ygtc"_s, u"KHFk"_s,
                                     u"CustomerBasic"_s, u"Member"_s, u"M_Money"_s, u"Member_Account"_s, u"Xj_Yh_jl"_s,
                                     u"Settlement"_s, u"BillCounter"_s, u"TempSheet"_s, u"Quotations"_s}) {
            QSqlQuery q = tx.exec(u"SELECT * FROM "_s + table);
            QStringList rows;
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i) {
                    // A NULL and an empty text both become an empty string here, so a change from
                    // one to the other is not seen.
                    values << q.value(i).toString();
                }
                rows << values.join(u'|');
            }
            // The SELECT has no ORDER BY and SQL then promises no order; without sorting, equal
            // tables could compare as different.
            rows.sort();
            out << table + u": "_s + rows.join(u" / "_s);
        }
        tx.commit();
        return out;
    }

    QString settledBill()
    {
        // Two pieces of P1 at 12 are added to the service, so the settled bill touches stock as
        // well as commissions.
        RepairFields r = serviceBill();
        r.parts = {{u"P1"_s, 12, 2}};
        return settled(r);
    }

    // The rows of a query, each as its values joined by "|"; numbers as the shortest decimal, so
    // that both backends read alike.
    QStringList rowsOf(const QString &sql, const QVariantList &binds = {})
    {
        QStringList out;
        db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Read);
        QSqlQuery q = tx.exec(sql, binds);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) {
                bool isNumber = false;
                const double n = q.value(i).toString().toDouble(&isNumber);
                // Text that happens to be a number is rewritten too: 1.50 becomes 1.5, but a code
                // such as 01 would become 1. Columns with leading zeros therefore have to be read
                // with texts instead.
                values << (isNumber ? QString::number(n) : q.value(i).toString());
            }
            out << values.join(u'|');
        }
        tx.commit();
        return out;
    }

    // The copy's lines as the window reads them back, in order.
    QStringList storedLines(const QString &id)
    {
        // Auto_ID gives the order of insertion, so the result also shows whether the lines kept
        // the order they were sent in.
        return rowsOf(u"SELECT P_ID, Dj, Sl, dzl, W_Name, P_Name, Temp_Zt, TempSpxx_Kc_SP, TempSpxx_Spmc, wx_zt, bz "
                      "FROM StockChange_Temp WHERE id = ? ORDER BY Auto_ID"_s,
                      {id});
    }
};

TEST_F(RepairEditedCopy, refusesWhatIsNoSettledRepairBillAndAnOperatorWithoutTheRight)
{
    const QString number = settledBill();
    // Keeping the bill without settling it puts it into TempSheet, which supplies the id for the
    // temporary case. The assertion below stops the test if none is found, since an empty id would
    // be refused for another reason.
    expectOk(keep(serviceBill()));
    const QString temporaryId = scalar(u"SELECT id FROM TempSheet WHERE zt = 6"_s).toString();
    ASSERT_FALSE(temporaryId.isEmpty());
    // The sale is written straight into the table of settled bills, so the refusal has to come
    // from its kind and not from its absence.
    execDirect(u"INSERT INTO PJ_CK (id, Dj_zt, C_id, Date_Time) VALUES ('XS202612150009', 1, 'K1', "
               "'2026-12-15 09:30:00')"_s);
    logInClerk({26});
    struct Case
    {
        const char *why;
        QString id;
        QString refusal;
        QString client = defaultClient;
    };
    // The purchase receipt is the one the fixture books in SetUp. The last case uses the valid
    // repair bill, so nothing but the missing right can refuse it.
    const Case cases[] = {
        {"a sale", u"XS202612150009"_s, u"不是维修单"_s},
        {"a temporary repair bill", temporaryId, u"不是已结算的单据"_s},
        {"a purchase receipt", u"RK202612150001"_s, u"不是已结算的单据"_s},
        {"no bill at all", u"WX209912310001"_s, u"不是已结算的单据"_s},
        {"without the edited-copy right", number, u"您没有权限操作该功能！"_s, clerk},
    };
    // This is read after the bills and the login are in place, so that only the refused calls lie
    // between the two snapshots.
    const QStringList before = settledRows();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Saving and logging have to give the same refusal, as both are open only for settled
        // repair bills.
        expectRefused(saveCopy(c.id, {{u"R1"_s, 80, 1, 1, {}, u"更换机油"_s, true, 0, 1}}, 0, 0, {}, c.client),
                      c.refusal);
        expectRefused(logPrint(c.id, u"80"_s, c.client), c.refusal);
    }
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PJ_CK_Temp"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM StockChange_Temp"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Wxd_Temp_PrintLog"_s).toInt(), 0);
    EXPECT_EQ(settledRows(), before);
}

TEST_F(RepairEditedCopy, aCopyIsStoredAsSentReplacedWholeAndLeavesTheSettledBillAlone)
{
    const QString number = settledBill();
    const QStringList before = settledRows();
    // Both texts are longer than the 50 characters that are kept but shorter than the 100 declared
    // in the packet, so they arrive whole and are cut on the server.
    const QString longName = QString(60, u'名');
    const QString longRemark = QString(55, u'注');
    // The copy need not agree with the bill or with itself. P1 is sent with 3 pieces where 2 were
    // settled, and the lines add up to 108 + 36 + 30 = 174 while the header says 200; all of it is
    // stored as sent.
    expectOk(saveCopy(number,
                      {{u"R1"_s, 80, 1.5, 0.9, {}, u"更换机油"_s, true, 0, 1, u"加急"_s},
                       {u"P1"_s, 12, 3, 1, mainWarehouse, u"配件一"_s, false, 0, 0, longRemark},
                       {u"临时配件"_s, 30, 1, 1, mainWarehouse, longName, true, 1, 0, {}}},
                      10, 5, u"副本备注"_s));
    // Read as plain text so that the chain number keeps its leading zero.
    EXPECT_EQ(texts(u"SELECT Date_Time || '|' || C_id || '|' || C_Name || '|' || CarNO || '|' || bz || '|' || "
                    "Personnel_Name || '|' || U_Name || '|' || Settlement || '|' || Chain_ID FROM PJ_CK_Temp"_s),
              QStringList{u"2026-12-16 10:20:30|K1|客户一|粤B12345|副本备注|王工|admin|现金|01"_s});
    EXPECT_EQ(money(u"SELECT YH_je FROM PJ_CK_Temp WHERE id = ?"_s, {number}), Currency::fromInteger(10));
    EXPECT_EQ(money(u"SELECT Qt_je FROM PJ_CK_Temp WHERE id = ?"_s, {number}), Currency::fromInteger(5));
    EXPECT_EQ(money(u"SELECT SS_je FROM PJ_CK_Temp WHERE id = ?"_s, {number}), Currency::fromInteger(190));
    const QString cutName = QString(50, u'名');
    // The name of the temporary part appears twice, because the server also fills TempSpxx_Spmc,
    // which the packet does not contain. For the other two lines that column stays empty.
    EXPECT_EQ(storedLines(number),
              (QStringList{u"R1|80|1.5|0.9||更换机油|1|0||1|加急"_s,
                           u"P1|12|3|1|总仓库|配件一|0|0||0|"_s + QString(50, u'注'),
                           u"临时配件|30|1|1|总仓库|"_s + cutName + u"|1|1|"_s + cutName + u"|0|"_s}));

    // The second save replaces the first: one header, only the new lines.
    expectOk(saveCopy(number, {{u"R2"_s, 50, 1, 1, {}, u"四轮定位"_s, true, 0, 1}}, 0, 0, u"改过"_s));
    EXPECT_EQ(rowsOf(u"SELECT id, bz FROM PJ_CK_Temp"_s), QStringList{number + u"|改过"_s});
    EXPECT_EQ(storedLines(number), QStringList{u"R2|50|1|1||四轮定位|1|0||1|"_s});

    // A copy without lines is taken too.
    expectOk(saveCopy(number, {}));
    EXPECT_EQ(storedLines(number), QStringList());
    // The comparison spans all three saves, so neither storing, replacing nor emptying the copy
    // may have touched the settled side.
    EXPECT_EQ(settledRows(), before);
    EXPECT_EQ(booksViolations(), QStringList());
}

TEST_F(RepairEditedCopy, eachPrintIsLoggedWithItsOperatorTimeAndBothTotals)
{
    const QString number = settledBill(); // 90 of service and 24 of parts: 114 settled
    const QStringList before = settledRows();
    // The printed total comes from the client and is not held against the settled 114: one print
    // lies above it, one below, and both are logged.
    expectOk(logPrint(number, u"150.5"_s));
    expectOk(logPrint(number, u"99"_s));
    // The second amount is not part of the call, so the server has to look up the settled total
    // itself.
    EXPECT_EQ(rowsOf(u"SELECT id, U_Name, Print_je, YS_je FROM Wxd_Temp_PrintLog ORDER BY Auto_ID"_s),
              (QStringList{number + u"|admin|150.5|114"_s, number + u"|admin|99|114"_s}));
    // An underscore in LIKE stands for any one character, so this checks the length and separators
    // of the time and not its digits.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Wxd_Temp_PrintLog WHERE Date_Time LIKE '20__-__-__ __:__:__'"_s).toInt(),
              2);
    // Each print is in the operation log too, where "查看日志" shows it.
    EXPECT_EQ(
        rowsOf(
            u"SELECT U_Name, Content FROM UseLog WHERE Content LIKE '打印维修单编辑副本%' ORDER BY Date_Time, Content"_s),
        (QStringList{u"admin|打印维修单编辑副本:[单据号%1];[打印金额150.50元];[结算金额114.00元]"_s.arg(number),
                     u"admin|打印维修单编辑副本:[单据号%1];[打印金额99.00元];[结算金额114.00元]"_s.arg(number)}));
    EXPECT_EQ(settledRows(), before);
}

} // namespace
