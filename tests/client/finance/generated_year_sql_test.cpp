// The screens whose SQL was reshaped for the large set, on the generator's small year on both
// backends: each shows the rows, figures and order of the SQL it replaced, field for field.
#include "account_set_generator.h"
#include "db/database.h"
#include "finance/business_history.h"
#include "finance/cash_book.h"
#include "ledger/ledger_sql.h"
#include "purchasing/payables.h"
#include "purchasing/purchase_query.h"
#include "sales/sales_query.h"
#include "server_fixture.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

class GeneratedYear : public ServerFixture
{
protected:
    static constexpr bench::FinanceYearSize size{300, 60, 8, 24, 4, 20};
    static inline const QDate firstDay{2026, 3, 1};

    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        QStringList statements = QStringList{u"INSERT INTO WareBasic (W_Name) VALUES ('二号库')"_s} +
                                 bench::financeYearSql(size, firstDay) + bench::salesYearMastersSql();
        // Lines that the case-blind columns group with their neighbours (an operator's name in
        // capitals, a remark in other letters, a bill number or part code in small letters), a stock bill whose
        // number sorts first only without case, a second service item on a repair bill, and a
        // part line of a bill with no header.
        statements
            << (u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, Date_Time, P_ID, sl, Unit_SL, dj, dzl, cb, "
                "W_Name, DW_Name, DW_ID, Personnel_Name, U_Name, Settlement, Chain_ID, TempSpxx_Kc_SP, T_P_Unit, "
                "bz) VALUES "
                "('XS1000003', 4, '配件销售', 0, '2026-03-04 10:00:00', 'F7', 3, 3, 30, 1, 20, '总仓库', "
                "'客户3', 'FK3', '陈刚', 'ADMIN', '现金', '01', 0, '个', ''), "
                "('BS1000001', 9, '', 0, '2026-03-02 10:00:00', 'F9', -1, 1, 20, 1, 20, '总仓库', '', '', "
                "'陈刚', 'admin', '现金', '01', 0, '个', 'Loss'), "
                "('BS1000001', 9, '', 0, '2026-03-02 10:00:00', 'F9', -1, 1, 20, 1, 20, '总仓库', '', '', "
                "'陈刚', 'admin', '现金', '01', 0, '个', 'LOSS'), "
                "('WX1000002', 6, '维修销售', 1, '2026-03-03 14:00:00', 'F2', 1, 1, 15, 1, 0, '', "
                "'客户2', 'FK2', '陈刚', 'admin', '现金', '01', 0, '个', ''), "
                "('xs1000004', 4, '配件销售', 0, '2026-03-05 10:00:00', 'F8', 1, 1, 30, 1, 20, '总仓库', "
                "'客户4', 'FK4', '陈刚', 'admin', '现金', '01', 0, '个', ''), "
                "('bs1000099', 9, '', 0, '2026-03-01 10:00:00', 'F9', -1, 1, 20, 1, 20, '总仓库', '', '', "
                "'陈刚', 'admin', '现金', '01', 0, '个', ''), "
                "('XS1000005', 4, '配件销售', 0, '2026-03-06 10:00:00', 'f7', 2, 2, 30, 0.9, 20, '总仓库', "
                "'客户5', 'FK5', '陈刚', 'admin', '现金', '01', 0, '个', ''), "
                "('XX1000001', 4, '配件销售', 0, '2026-03-05 10:00:00', 'F5', 1, 1, 30, 1, 20, '总仓库', "
                "'客户5', 'FK5', '陈刚', 'admin', '现金', '01', 0, '个', '')"_s);
        for (const QString &sql : statements) {
            try {
                execDirect(sql);
            } catch (const db::DbError &e) {
                FAIL() << e.text().toStdString();
            }
        }
        logIn();
    }

    QJsonObject searched(const QString &sql)
    {
        const Reply r = call(u"GetSearchData"_s, {u"demo"_s, u""_s, sql, QJsonValue()});
        EXPECT_EQ(r.code(), 0) << r.text(0).toStdString() << "\n" << sql.toStdString();
        return r.result().at(1).toObject();
    }

    // The two texts give the same fields, the same rows with the same figures (to 4 decimals,
    // names compared without case as the columns compare them), in the same order of `orderBy`
    // (lower-case field names). Returns the number of rows.
    int expectSameShown(const QString &now, const QString &before, const QStringList &orderBy, const char *what)
    {
        return expectSameShown(searched(now), searched(before), orderBy, what);
    }
    int expectSameShown(const QJsonObject &a, const QJsonObject &b, const QStringList &orderBy, const char *what)
    {
        EXPECT_EQ(a.value(u"fields"_s), b.value(u"fields"_s))
            << what << "\n"
            << QJsonDocument(a.value(u"fields"_s).toArray()).toJson(QJsonDocument::Compact).toStdString() << "\n"
            << QJsonDocument(b.value(u"fields"_s).toArray()).toJson(QJsonDocument::Compact).toStdString();
        const auto texts = [&orderBy](const QJsonObject &packet, QStringList *keys) {
            QStringList names;
            for (const QJsonValue &f : packet.value(u"fields"_s).toArray()) {
                names << f.toObject().value(u"name"_s).toString().toLower();
            }
            QStringList rows;
            for (const QJsonValue &row : packet.value(u"rows"_s).toArray()) {
                QStringList cells;
                QStringList key;
                for (int c = 0; c < names.size(); ++c) {
                    const QJsonValue v = row.toArray().at(c);
                    bool isNumber = v.isDouble();
                    const double n = isNumber ? v.toDouble() : v.toString().toDouble(&isNumber);
                    cells << (isNumber ? QString::number(n, 'f', 4) : v.toString().toLower());
                    if (orderBy.contains(names[c])) {
                        key << cells.last();
                    }
                }
                rows << cells.join(u'|');
                *keys << key.join(u'|');
            }
            rows.sort();
            return rows;
        };
        QStringList orderNow, orderBefore;
        const QStringList rowsNow = texts(a, &orderNow);
        EXPECT_EQ(rowsNow, texts(b, &orderBefore)) << what;
        EXPECT_EQ(orderNow, orderBefore) << what;
        return int(rowsNow.size());
    }
};

// The business history as it was before the lines were grouped on their plain text ahead of the
// join: every line joined to its bill and grouped by the case-blind columns. The line conditions
// are the current text's, and so is the order of a bill's rows of one moment and kind, by their
// first lines, which was the plan's before and let a stock bill's amounts move between its rows.
QString historyGroupedAfterTheJoin(const finance::BusinessHistoryFilter &f)
{
    const QString now = finance::businessHistorySql(f);
    const qsizetype from = now.indexOf(u" WHERE s.Date_Time"_s);
    const QString where = now.mid(from, now.indexOf(u" GROUP BY "_s, from) - from);
    const QString lines = u"s.id, s.zt, s.ztsm, s.Date_Time, s.U_Name, s.W_Name, s.DW_Name, s.Personnel_Name, "
                          "s.Settlement"_s;
    const QString sales = u"SELECT "_s + lines +
                          u", b.bz, b.YS_je AS ys, b.SS_je AS ss, b.YH_je AS yh_je, b.yfk_je, "
                          "b.YS_je - b.SS_je - b.YH_je - b.yfk_je AS qkje, s.wx_zt, MIN(s.Auto_ID) AS first_line "
                          "FROM StockChange s JOIN PJ_CK b ON "
                          "b.id = s.id"_s +
                          where + u" GROUP BY "_s + lines + u", b.bz, b.YS_je, b.SS_je, b.YH_je, b.yfk_je, s.wx_zt"_s;
    const QString purchases = u"SELECT "_s + lines +
                              u", b.bz, b.YF_je AS ys, b.SF_je AS ss, b.YH_je AS yh_je, b.yfk_je, "
                              "b.YF_je - b.SF_je - b.YH_je - b.yfk_je AS qkje, s.wx_zt, MIN(s.Auto_ID) AS first_line "
                              "FROM StockChange s JOIN PJ_RK b "
                              "ON b.id = s.id"_s +
                              where + u" GROUP BY "_s + lines +
                              u", b.bz, b.YF_je, b.SF_je, b.YH_je, b.yfk_je, s.wx_zt"_s;
    const QString stockBills =
        u"SELECT "_s + lines +
        u", s.bz, SUM(s.dj * abs(s.sl)) AS ys, SUM(s.dj * abs(s.sl)) AS ss, 0.0 AS yh_je, "
        "0.0 AS yfk_je, 0.0 AS qkje, s.wx_zt, MIN(s.Auto_ID) AS first_line FROM StockChange s"_s +
        where + u" AND s.zt BETWEEN 7 AND 14 GROUP BY "_s + lines + u", s.bz, s.wx_zt"_s;
    QString filtered =
        u"SELECT * FROM ("_s + sales + u" UNION ALL "_s + purchases + u" UNION ALL "_s + stockBills + u") h"_s;
    // The kind's condition is the text after the derived table, up to the window.
    const qsizetype kindAt = now.indexOf(u") h WHERE "_s);
    if (kindAt >= 0) {
        const qsizetype start = kindAt + 3;
        filtered += now.mid(start, now.indexOf(u") g ORDER BY"_s) - start);
    }
    const QString first =
        u"ROW_NUMBER() OVER (PARTITION BY g.id ORDER BY g.Date_Time, g.zt, g.wx_zt, g.first_line) = 1"_s;
    QString amounts;
    for (const QString &a : {u"ys"_s, u"ss"_s, u"yh_je"_s, u"yfk_je"_s, u"qkje"_s}) {
        amounts += u", CASE WHEN %1 THEN g.%2 ELSE 0.0 END AS %2"_s.arg(first, a);
    }
    return u"SELECT g.id, g.zt, g.ztsm, g.Date_Time, g.U_Name, g.W_Name, g.DW_Name, g.Personnel_Name, g.Settlement, "
           "g.bz"_s +
           amounts + u", g.wx_zt FROM ("_s + filtered +
           u") g ORDER BY g.Date_Time, g.id, g.zt, g.wx_zt, g.first_line"_s;
}

TEST_F(GeneratedYear, theBusinessHistoryShowsTheRowsOfGroupingEveryLineAfterTheJoin)
{
    const struct
    {
        const char *what;
        std::function<void(finance::BusinessHistoryFilter &)> set;
    } cases[] = {
        {"every bill", [](auto &) {}},
        {"sales", [](auto &f) { f.kind = 3; }},
        {"transfers", [](auto &f) { f.kind = 5; }},
        {"repair items", [](auto &f) { f.kind = 8; }},
        {"the second warehouse alone",
         [](auto &f) {
             f.warehouses = {u"二号库"_s};
             f.allWarehouses = false;
         }},
        {"a counterparty and a number",
         [](auto &f) {
             f.counterparty = u"客户3"_s;
             f.number = u"XS1"_s;
         }},
    };
    const QStringList order{u"date_time"_s, u"id"_s, u"zt"_s, u"wx_zt"_s};
    for (const auto &c : cases) {
        finance::BusinessHistoryFilter f;
        f.from = firstDay;
        f.to = firstDay.addDays(size.days - 1);
        f.warehouses = {u"总仓库"_s, u"二号库"_s};
        c.set(f);
        const int shown = expectSameShown(
            changedPacket(searched(finance::businessHistorySql(f)), finance::keepEachBillsAmountsOnItsFirstRow),
            searched(historyGroupedAfterTheJoin(f)), order, c.what);
        EXPECT_GT(shown, 0) << c.what;
    }
}

// Page 1 of the sales and returns query as it was before the lines were summed ahead of naming
// their parts: every line joined to its part and category and grouped by their columns. The line
// conditions are the current text's.
QString partSummaryGroupedAfterTheJoin(const sales::SalesFilter &f)
{
    const QString now = sales::partSummarySql(f);
    const qsizetype from = now.indexOf(u" WHERE a.zt IN (4, 5)"_s);
    const QString where = now.mid(from, now.indexOf(u" GROUP BY CAST"_s) - from);
    return u"SELECT a.P_ID, b.P_Name, b.P_Type, b.P_Brand, COALESCE(c.NoteName, '') AS NoteName, b.P_Unit, "
           "SUM(a.sl) AS xssl, SUM(a.sl * a.cb) AS xscb, SUM(a.dj * a.sl * a.dzl) AS xsje, "
           "SUM((a.dj * a.dzl - a.cb) * a.sl) AS lr FROM StockChange a JOIN PartBasic b ON a.P_ID = b.P_ID "
           "LEFT JOIN Part_Class c ON b.P_Specifications = c.Child_Num"_s +
           where + u" GROUP BY a.P_ID, b.P_Name, b.P_Type, c.NoteName, b.P_Unit, b.P_Brand ORDER BY a.P_ID"_s;
}

TEST_F(GeneratedYear, theSalesQuerySumsPerPartAsWhenItGroupedAfterTheJoin)
{
    const struct
    {
        const char *what;
        std::function<void(sales::SalesFilter &)> set;
    } cases[] = {
        {"every part", [](auto &) {}},
        {"a part's text", [](auto &f) { f.text = u"F7"_s; }},
        {"a category", [](auto &f) { f.categoryCodes = u"'00000002'"_s; }},
        {"a customer and a warehouse",
         [](auto &f) {
             f.counterpartyName = u"客户5"_s;
             f.warehouse = u"总仓库"_s;
         }},
    };
    for (const auto &c : cases) {
        sales::SalesFilter f;
        f.from = firstDay.toString(u"yyyy-MM-dd"_s);
        f.to = firstDay.addDays(size.days - 1).toString(u"yyyy-MM-dd"_s);
        f.listedWarehouses = u"'总仓库', '二号库'"_s;
        c.set(f);
        const int shown =
            expectSameShown(sales::partSummarySql(f), partSummaryGroupedAfterTheJoin(f), {u"p_id"_s}, c.what);
        EXPECT_GT(shown, 0) << c.what;
    }
}

// Page 2 of the sales and returns query as it was before its lines met their parts and branches on
// the lowered codes: joined on the case-blind columns. The line conditions are the current text's.
QString journalOnTheCaseBlindColumns(const sales::SalesFilter &f)
{
    const QString now = sales::lineJournalSql(f);
    const qsizetype catalogueAt = now.indexOf(u" WHERE a.TempSpxx_Kc_SP = 0"_s);
    const qsizetype temporaryAt = now.indexOf(u" WHERE a.TempSpxx_Kc_SP = 1"_s);
    const QString catalogue = now.mid(catalogueAt, now.indexOf(u" UNION ALL "_s) - catalogueAt);
    const QString temporary = now.mid(temporaryAt, now.indexOf(u" ORDER BY "_s) - temporaryAt);
    const QString shared = u"a.id, a.zt AS Zt, a.ztsm AS Ztsm, a.P_ID, %1 AS P_Name, a.T_P_Unit, a.dzl, a.dj AS Dj, "
                           "a.sl, a.cb * a.sl AS zcb, a.dj * a.sl * a.dzl AS zje, (a.dj * a.dzl - a.cb) * a.sl AS lr, "
                           "a.Date_Time, a.U_Name, a.W_Name, a.DW_Name, a.Personnel_Name, a.bz, %2, "
                           "CASE WHEN a.KhHyZt = 1 THEN '会员' ELSE '客户' END AS khlx, "
                           "COALESCE(c.Chain_Name, '') AS Chain_Name, a.Settlement"_s;
    return u"SELECT "_s +
           shared.arg(u"b.P_Name"_s, u"b.P_Tm AS p_tm, b.P_Brand, b.P_Type AS p_type, b.P_Address, b.P_Sycx"_s) +
           u" FROM StockChange a JOIN PartBasic b ON a.P_ID = b.P_ID LEFT JOIN Chain c ON a.Chain_ID = c.Chain_ID"_s +
           catalogue + u" UNION ALL SELECT "_s +
           shared.arg(u"a.TempSpxx_Spmc"_s,
                      u"'' AS p_tm, '' AS P_Brand, '' AS p_type, '' AS P_Address, '' AS P_Sycx"_s) +
           u" FROM StockChange a LEFT JOIN Chain c ON a.Chain_ID = c.Chain_ID"_s + temporary +
           u" ORDER BY Date_Time DESC, id"_s;
}

TEST_F(GeneratedYear, theSalesJournalShowsTheLinesOfJoiningOnTheCaseBlindColumns)
{
    // Temporary parts sold and returned (one under a catalogue part's code, which must keep its
    // own name), a line of a code that is no longer a part, a member's line, a line naming its
    // branch in small letters, and a bill number in other letters at the moment of another bill.
    for (const QString &sql :
         {u"UPDATE StockChange SET TempSpxx_Kc_SP = 1, TempSpxx_Spmc = '雨刮' || (Auto_ID % 3), P_ID = "
          "CASE WHEN Auto_ID % 2 = 0 THEN 'LS1' ELSE 'F1' END WHERE zt = 4 AND Auto_ID % 11 = 0"_s,
          u"UPDATE StockChange SET zt = 5, sl = -sl WHERE TempSpxx_Kc_SP = 1 AND Auto_ID % 3 = 0"_s,
          u"UPDATE StockChange SET W_Name = '二号库', KhHyZt = 1 WHERE zt = 4 AND Auto_ID % 13 = 0"_s,
          u"UPDATE StockChange SET Chain_ID = '0' || 'a' WHERE zt = 4 AND Auto_ID % 7 = 0"_s,
          u"INSERT INTO Chain (Chain_ID, Chain_Name) VALUES ('0A', '二店')"_s,
          u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, Date_Time, P_ID, sl, dj, dzl, cb, W_Name, DW_Name, "
          "Personnel_Name, U_Name, Settlement, Chain_ID, TempSpxx_Kc_SP, T_P_Unit) VALUES "
          "('XS1000006', 4, '配件销售', 0, '2026-03-06 10:00:00', 'GONE', 1, 30, 1, 20, '总仓库', '客户6', '陈刚', "
          "'admin', '现金', '01', 0, '个'), "
          "('xs0999999', 4, '配件销售', 0, '2026-03-06 10:00:00', 'F3', 1, 30, 1, 20, '总仓库', '客户6', '陈刚', "
          "'admin', '现金', '01', 0, '个')"_s}) {
        execDirect(sql);
    }
    const struct
    {
        const char *what;
        std::function<void(sales::SalesFilter &)> set;
    } cases[] = {
        {"every line", [](auto &) {}},
        {"a part's text", [](auto &f) { f.text = u"f1"_s; }},
        {"a temporary part's name", [](auto &f) { f.text = u"雨刮"_s; }},
        {"a category", [](auto &f) { f.categoryCodes = u"'00000002'"_s; }},
        {"members in the second warehouse",
         [](auto &f) {
             f.counterpartyKind = 1;
             f.warehouse = u"二号库"_s;
         }},
        {"a branch and a customer",
         [](auto &f) {
             f.branchId = u"01"_s;
             f.counterpartyName = u"客户6"_s;
         }},
    };
    for (const auto &c : cases) {
        sales::SalesFilter f;
        f.from = firstDay.toString(u"yyyy-MM-dd"_s);
        f.to = firstDay.addDays(size.days - 1).toString(u"yyyy-MM-dd"_s);
        f.listedWarehouses = u"'总仓库', '二号库'"_s;
        c.set(f);
        const int shown = expectSameShown(sales::lineJournalSql(f), journalOnTheCaseBlindColumns(f),
                                          {u"date_time"_s, u"id"_s}, c.what);
        EXPECT_GT(shown, 0) << c.what;
    }
}

// The purchase query's journal as it was before its lines met their parts and branches on the
// lowered codes: joined on the case-blind columns. The line conditions are the current text's.
QString purchaseJournalOnTheCaseBlindColumns(const purchasing::PurchaseQueryFilter &f)
{
    const QString now = purchasing::purchaseJournalSql(f);
    const qsizetype from = now.indexOf(u" WHERE "_s) + 7;
    const QString where = now.mid(from, now.indexOf(u" ORDER BY "_s) - from);
    return u"SELECT c.Auto_ID, c.id, c.Date_Time, c.DW_Name, c.W_Name, c.P_ID, p.P_Name, c.T_P_Unit, p.P_Type, "
           "p.P_Brand, c.T_P_Tm, c.Useful_Life, p.P_Address, p.P_Sycx, c.dj, c.sl, c.dj * c.sl AS zje, c.jrrq, "
           "c.U_Name, h.Chain_Name, c.Zt, c.Ztsm, c.Personnel_Name FROM StockChange c JOIN PartBasic p ON p.P_ID = "
           "c.P_ID LEFT JOIN Chain h ON h.Chain_ID = c.Chain_ID WHERE %1 ORDER BY c.Auto_ID DESC"_s.arg(where);
}

TEST_F(GeneratedYear, thePurchaseJournalShowsTheLinesOfJoiningOnTheCaseBlindColumns)
{
    // Receipt lines naming their parts and branch in small letters, returns, a branch without a
    // row, and a line of a code that is no longer a part.
    for (const QString &sql : {u"UPDATE StockChange SET P_ID = lower(P_ID) WHERE zt = 2 AND Auto_ID % 3 = 0"_s,
                               u"UPDATE StockChange SET zt = 3, sl = -sl WHERE zt = 2 AND Auto_ID % 7 = 0"_s,
                               u"UPDATE StockChange SET Chain_ID = CASE WHEN Auto_ID % 2 = 0 THEN '0a' ELSE '09' END "
                               "WHERE zt IN (2, 3) AND Auto_ID % 5 = 0"_s,
                               u"UPDATE StockChange SET P_ID = 'GONE' WHERE zt = 2 AND Auto_ID % 17 = 0"_s,
                               u"INSERT INTO Chain (Chain_ID, Chain_Name) VALUES ('0A', '二店')"_s}) {
        execDirect(sql);
    }
    const struct
    {
        const char *what;
        std::function<void(purchasing::PurchaseQueryFilter &)> set;
    } cases[] = {
        {"every line", [](auto &) {}},
        {"a part's text", [](auto &f) { f.search = u"f1"_s; }},
        {"a class", [](auto &f) { f.classCodes = u",'00000002'"_s; }},
        {"a branch and a warehouse",
         [](auto &f) {
             f.branchId = u"0a"_s;
             f.warehouse = u"总仓库"_s;
         }},
    };
    for (const auto &c : cases) {
        purchasing::PurchaseQueryFilter f;
        f.from = firstDay.toString(u"yyyy-MM-dd"_s);
        f.to = firstDay.addDays(size.days - 1).toString(u"yyyy-MM-dd"_s);
        f.permittedWarehouses = u"'总仓库', '二号库'"_s;
        c.set(f);
        const int shown = expectSameShown(purchasing::purchaseJournalSql(f), purchaseJournalOnTheCaseBlindColumns(f),
                                          {u"auto_id"_s}, c.what);
        EXPECT_GT(shown, 0) << c.what;
    }
}

// The payables summary as it was before the headers were summed per sign of their debt: every
// header's debt split on its own, the supplier looked up on the list per summed supplier.
QString payablesSummaryPerHeader(const purchasing::PayablesFilter &f)
{
    QString where = u"1 = 1"_s + ledger::equalTo(u"r.Provide_Name"_s, f.supplier.trimmed());
    if (!f.allTime) {
        where += ledger::inDates(u"r.Date_Time"_s, f.from, f.to) + ledger::equalTo(u"r.Personnel_Name"_s, f.handler);
    }
    const QString debt = u"(r.YF_je - r.SF_je - r.YH_je - r.yfk_je)"_s;
    const QString owed = u"CASE WHEN %1 > 0 THEN %1 ELSE 0 END"_s.arg(debt);
    const QString ahead = u"CASE WHEN %1 < 0 THEN -%1 ELSE 0 END"_s.arg(debt);
    return u"SELECT r.Provide_id, r.Provide_Name, SUM(r.YF_je) AS YF, SUM(r.SF_je) AS SF, SUM(r.YH_je) AS YH, "
           "SUM(r.yfk_je) AS yfk, SUM(%1) AS qk, SUM(%2) AS t_yf, SUM(%1 - (%2 - r.yfk_je)) AS je FROM PJ_RK r "
           "WHERE %3 GROUP BY r.Provide_id, r.Provide_Name HAVING EXISTS (SELECT 1 FROM ProvideBasic p WHERE "
           "p.Provide_id = r.Provide_id)"_s.arg(owed, ahead, where);
}

TEST_F(GeneratedYear, thePayablesSummaryShowsTheSumsOfSplittingEveryHeadersDebtOnItsOwn)
{
    // Headers of a supplier under its code and name in other letters and under another name, with
    // debts of both signs and none in amounts of cents, a handler in capitals, and a supplier no
    // longer on the list.
    for (const QString &sql :
         {u"INSERT INTO ProvideBasic (Provide_id, Provide_Name) VALUES ('G1', '供货商一'), ('G2', '供货商二')"_s,
          u"INSERT INTO PJ_RK (id, Dj_zt, sm, Date_Time, rk_jrrq, Provide_id, Provide_Name, W_Name, "
          "Personnel_Name, Settlement, YF_je, SF_je, YH_je, yfk_je) VALUES "
          "('JH2000001', 1, '', '2026-03-02 09:00:00', '', 'g1', '供货商一', '总仓库', 'CHEN', '现金', "
          "10.1, 0.2, 0.3, 0), "
          "('JH2000002', 1, '', '2026-03-03 09:00:00', '', 'g2', 'Supplier', '总仓库', 'chen', '现金', "
          "0.7, 0.1, 0, 0.6), "
          "('TH2000003', 2, '', '2026-03-04 09:00:00', '', 'G2', 'SUPPLIER', '总仓库', '陈刚', '现金', "
          "-12.34, -1.5, 0, 0), "
          "('JH2000004', 1, '', '2026-03-05 09:00:00', '', 'G2', 'supplier', '总仓库', '陈刚', '现金', "
          "5.55, 9.99, 0.01, 0.02), "
          "('JH2000005', 1, '', '2026-03-05 10:00:00', '', 'G2', '供货商二', '总仓库', '陈刚', '现金', "
          "3.33, 1.11, 0, 1.11), "
          "('JH2000006', 1, '', '2026-03-06 09:00:00', '', 'GONE', '旧供货商', '总仓库', '陈刚', '现金', "
          "9, 1, 0, 0), "
          "('JH2000007', 1, '', '2026-03-06 10:00:00', '', 'G2', '二号供货商', '总仓库', '陈刚', '现金', "
          "20, 5, 0, 0)"_s}) {
        execDirect(sql);
    }
    const QString from = firstDay.toString(u"yyyy-MM-dd"_s);
    const QString to = firstDay.addDays(size.days - 1).toString(u"yyyy-MM-dd"_s);
    const struct
    {
        const char *what;
        purchasing::PayablesFilter filter;
    } cases[] = {
        {"the year", {from, to, {}, {}}},
        {"all time", {from, from, {}, {}, true}},
        {"three days", {u"2026-03-02"_s, u"2026-03-04"_s, {}, {}}},
        {"a supplier's name in other letters", {from, to, u" Supplier "_s, {}}},
        {"a handler in other letters", {from, to, {}, u"Chen"_s}},
    };
    // PostgreSQL gives the suppliers in no set order either way; SQLite in the order of their key.
    const QStringList order = postgres() ? QStringList() : QStringList{u"provide_id"_s, u"provide_name"_s};
    for (const auto &c : cases) {
        const int shown = expectSameShown(purchasing::payablesSummarySql(c.filter), payablesSummaryPerHeader(c.filter),
                                          order, c.what);
        EXPECT_GT(shown, 0) << c.what;
    }
}

// The cash book's movements as they were before the earlier movements were summed on their own
// and the account was partitioned and sorted as its lower case text: every movement up to the
// period's end through the window, partitioned and sorted on the case-blind column itself.
QString movementsThroughOneWindow(const finance::CashBookFilter &f)
{
    // Each source's movements up to the period's end (%1).
    const char16_t *sources[] = {
        u"SELECT Settlement, Date_Time, rk_jrrq, -sf, Personnel_Name, sm, bz, '', COALESCE(Account_Seq, 0) FROM "
        "PJ_RK WHERE Date_Time < %1 AND Settlement <> ''",
        u"SELECT Settlement, Date_Time, ck_jrrq, ss, Personnel_Name, sm, bz, '', COALESCE(Account_Seq, 0) FROM PJ_CK "
        "WHERE Date_Time < %1 AND Settlement <> ''",
        u"SELECT mc, rq, jrrq, je, Personnel_Name, sm, bz, T_ID, COALESCE(Account_Seq, 0) FROM Xj_Yh_jl WHERE "
        "rq < %1 AND mc <> ''",
        u"SELECT Settlement, rq, jrrq, -je, Personnel_Name, '费用支出', bz, '', COALESCE(Account_Seq, 0) FROM "
        "Fy_Sr_jl WHERE rq < %1 AND Settlement <> '' AND zt = 0",
        u"SELECT Settlement, rq, jrrq, je, Personnel_Name, '其它收入', bz, '', COALESCE(Account_Seq, 0) FROM "
        "Fy_Sr_jl WHERE rq < %1 AND Settlement <> '' AND zt = 1",
        u"SELECT Settlement, M_DataTime, M_DataTime, M_M_Money, '', '会员交费', M_M_bz, '', COALESCE(Account_Seq, 0) "
        "FROM M_Money WHERE M_DataTime < %1 AND Settlement <> ''",
    };
    QStringList parts{u"SELECT Settlement, '' AS rq, '' AS jrrq, S_Money AS zje, '' AS Personnel_Name, "
                      "'期初建账' AS sm, '' AS bz, '' AS T_ID, -1 AS seq FROM Settlement"_s};
    for (const char16_t *source : sources) {
        parts << QString::fromUtf16(source).arg(u"'%1'"_s.arg(f.to.addDays(1).toString(u"yyyy-MM-dd"_s)));
    }
    const QString account = f.account.isEmpty() ? QString() : u" WHERE Settlement = '%1'"_s.arg(f.account);
    return u"SELECT Settlement, rq, jrrq, zje, Personnel_Name, sm, bz, T_ID, dqje FROM (SELECT t.*, "
           "ROUND(SUM(zje) OVER (PARTITION BY Settlement ORDER BY rq, jrrq, seq ROWS UNBOUNDED PRECEDING), 4) AS dqje "
           "FROM (%1) t%2) m WHERE seq < 0 OR rq >= '%3' ORDER BY rq, jrrq, Settlement, seq"_s.arg(
               parts.join(u" UNION ALL "_s), account, f.from.toString(u"yyyy-MM-dd"_s));
}

// The cash book's movements as they were before the earlier movements were summed per source and
// account as written: every earlier row lowered and summed per lowered account.
QString movementsCarriedRowByRow(const finance::CashBookFilter &f)
{
    const struct
    {
        const char16_t *account, *amount, *date, *enteredAt, *handler, *explanation, *remark, *entryId, *table,
            *condition;
    } sources[] = {
        {u"Settlement", u"-sf", u"Date_Time", u"rk_jrrq", u"Personnel_Name", u"sm", u"bz", u"''", u"PJ_RK", u""},
        {u"Settlement", u"ss", u"Date_Time", u"ck_jrrq", u"Personnel_Name", u"sm", u"bz", u"''", u"PJ_CK", u""},
        {u"mc", u"je", u"rq", u"jrrq", u"Personnel_Name", u"sm", u"bz", u"T_ID", u"Xj_Yh_jl", u""},
        {u"Settlement", u"-je", u"rq", u"jrrq", u"Personnel_Name", u"'费用支出'", u"bz", u"''", u"Fy_Sr_jl",
         u" AND zt = 0"},
        {u"Settlement", u"je", u"rq", u"jrrq", u"Personnel_Name", u"'其它收入'", u"bz", u"''", u"Fy_Sr_jl",
         u" AND zt = 1"},
        {u"Settlement", u"M_M_Money", u"M_DataTime", u"M_DataTime", u"''", u"'会员交费'", u"M_M_bz", u"''", u"M_Money",
         u""},
    };
    const QString from = u"'%1'"_s.arg(f.from.toString(u"yyyy-MM-dd"_s));
    const QString until = u"'%1'"_s.arg(f.to.addDays(1).toString(u"yyyy-MM-dd"_s));
    QStringList period{u"SELECT Settlement, '' AS rq, '' AS jrrq, S_Money AS zje, '' AS Personnel_Name, "
                       "'期初建账' AS sm, '' AS bz, '' AS T_ID, -1 AS seq, lower(Settlement) AS account "
                       "FROM Settlement"_s};
    QStringList earlier;
    for (const auto &s : sources) {
        const auto text = [](const char16_t *t) { return QString::fromUtf16(t); };
        period << u"SELECT %1, %2, %3, %4, %5, %6, %7, %8, COALESCE(Account_Seq, 0), lower(%1) FROM %9 WHERE "
                  "%2 >= %10 AND %2 < %11 AND CAST(%1 AS TEXT) <> ''"_s
                          .arg(text(s.account), text(s.date), text(s.enteredAt), text(s.amount), text(s.handler),
                               text(s.explanation), text(s.remark), text(s.entryId), text(s.table))
                          .arg(from, until) +
                      text(s.condition);
        earlier << u"SELECT %1 AS Settlement, %2 AS zje FROM %3 WHERE %4 < %5 AND CAST(%1 AS TEXT) <> ''"_s.arg(
                       text(s.account), text(s.amount), text(s.table), text(s.date), from) +
                       text(s.condition);
    }
    const auto account = [&f](const QString &column) {
        return f.account.isEmpty() ? QString() : u" WHERE %1 = '%2'"_s.arg(column, f.account);
    };
    const QString carried = u"SELECT lower(Settlement) AS account, SUM(zje) AS je FROM (%1) u%2 GROUP BY "
                            "lower(Settlement)"_s.arg(earlier.join(u" UNION ALL "), account(u"Settlement"_s));
    return u"SELECT Settlement, rq, jrrq, zje, Personnel_Name, sm, bz, T_ID, dqje FROM (SELECT t.*, "
           "ROUND(SUM(zje) OVER (PARTITION BY t.account ORDER BY rq, jrrq, seq ROWS UNBOUNDED PRECEDING) + "
           "CASE WHEN seq < 0 THEN 0 ELSE COALESCE(e.je, 0) END, 4) AS dqje FROM (%1) t LEFT JOIN (%2) e ON "
           "e.account = t.account%3) m ORDER BY rq, jrrq, account, seq"_s.arg(period.join(u" UNION ALL "), carried,
                                                                              account(u"t.Settlement"_s));
}

TEST_F(GeneratedYear, theCashBookShowsTheRowsAndBalancesOfRunningEveryMovementThroughOneWindow)
{
    // An account whose rows name it in other letters, an account that is no longer on the list of
    // accounts (no opening row), and the order of posting on every money row, one number per row,
    // that breaks the ties of one moment as the server's posting does.
    QStringList statements{u"INSERT INTO Settlement (Settlement, S_Money) VALUES ('Bank', 300)"_s,
                           u"UPDATE PJ_CK SET Settlement = 'BANK' WHERE id LIKE '%3'"_s,
                           u"UPDATE PJ_RK SET Settlement = 'bank' WHERE id LIKE '%2'"_s,
                           u"UPDATE Xj_Yh_jl SET mc = 'Bank' WHERE T_ID LIKE '%1'"_s,
                           u"UPDATE Fy_Sr_jl SET Settlement = 'Old' WHERE id % 2 = 0"_s,
                           u"UPDATE M_Money SET Settlement = 'OLD' WHERE id % 2 = 1"_s};
    const char *tables[] = {"PJ_CK", "PJ_RK", "Xj_Yh_jl", "Fy_Sr_jl", "M_Money"};
    for (int t = 0; t < int(std::size(tables)); ++t) {
        statements << u"UPDATE %1 SET Account_Seq = n.seq FROM (SELECT id AS row_id, %2 + ROW_NUMBER() OVER "
                      "(ORDER BY id) AS seq FROM %1) n WHERE %1.id = n.row_id"_s.arg(QLatin1StringView(tables[t]))
                          .arg(t * 100000);
    }
    for (const QString &sql : statements) {
        execDirect(sql);
    }
    const QDate lastDay = firstDay.addDays(size.days - 1);
    const struct
    {
        const char *what;
        finance::CashBookFilter filter;
    } cases[] = {
        {"every account", {firstDay, lastDay, {}}},
        {"days after earlier movements", {firstDay.addDays(6), firstDay.addDays(12), {}}},
        {"one account", {firstDay.addDays(3), lastDay, u"现金"_s}},
        {"the account in other letters", {firstDay, lastDay, u"bank"_s}},
        {"the account in other letters after its first days", {firstDay.addDays(4), lastDay, u"BANK"_s}},
        {"an account off the list after its first days", {firstDay.addDays(4), lastDay, u"old"_s}},
        {"days after the last movement", {lastDay.addDays(1), lastDay.addDays(3), {}}},
    };
    const QStringList everyColumn{u"settlement"_s, u"rq"_s, u"jrrq"_s, u"zje"_s, u"personnel_name"_s,
                                  u"sm"_s,         u"bz"_s, u"t_id"_s, u"dqje"_s};
    for (const auto &c : cases) {
        const QJsonObject shown =
            changedPacket(searched(finance::cashMovementsSql(c.filter)), finance::carryRunningBalances);
        const int rows = expectSameShown(shown, searched(movementsThroughOneWindow(c.filter)), everyColumn, c.what);
        EXPECT_GT(rows, 0) << c.what;
        expectSameShown(shown, searched(movementsCarriedRowByRow(c.filter)), everyColumn, c.what);
    }
}

} // namespace
