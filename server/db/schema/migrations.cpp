// The numbered migrations of an account-set database. A set made by any earlier build upgrades by
// running the migrations above its version in order; a new set runs them all. Once a migration
// has shipped it is never changed: later changes to the schema are new migrations at the end.
// A migration that creates a settings table or a category tree also inserts the rows that table
// needs (schema/required_rows.h), so upgraded and new sets agree.
#include "migrations.h"

#include "account_set_tables.h"
#include "db/database.h"
#include "db/sql_text_errors.h"
#include "edited_copy_log.h"
#include "member_payment_content.h"
#include "member_payment_order.h"
#include "member_secret_table.h"
#include "money_row_order.h"
#include "package_end_day.h"
#include "required_rows.h"
#include "settings_secret_table.h"
#include "sms_secret_table.h"
#include "top_up_order.h"
#include "voucher_time.h"
#include "wechat_reminder_table.h"
#include "wechat_secret_table.h"

namespace db {

namespace {

void createTables(Migrator &migrator, const QList<Table> &tables)
{
    for (const Table &table : tables) {
        migrator.createTable(table);
    }
}

void createCoreTables(Migrator &migrator)
{
    createTables(migrator, schema::coreTables());
    schema::insertCoreRequiredRows(migrator);
}

void createBusinessTables(Migrator &migrator)
{
    createTables(migrator, schema::masterDataTables());
    createTables(migrator, schema::stockTables());
    createTables(migrator, schema::billTables());
    createTables(migrator, schema::repairTables());
    createTables(migrator, schema::memberTables());
    createTables(migrator, schema::financeTables());
    createTables(migrator, schema::messagingTables());
    schema::insertBusinessRequiredRows(migrator);
}

// A return names the bill it is made against, so that later returns are limited to what is left.
void addReturnLinks(Migrator &migrator)
{
    constexpr int billIdWidth = 20;
    for (const char *table : {"PJ_CK", "PJ_RK"}) {
        migrator.addColumn(QString::fromLatin1(table), text(QStringLiteral("TH_ID"), billIdWidth));
        migrator.createIndex(QString::fromLatin1(table), Index{QStringList{QStringLiteral("TH_ID")}, false, QString()});
    }
}

// PostgreSQL estimates a filter on substr(Date_Time, 1, 10), the day the list and query screens
// filter their dates by, at a fixed 0.5% of the rows without statistics of that expression: a year
// of bills or ledger lines then looks like a few hundred rows, and the summaries over them sort
// where they should hash (a sort of case-insensitive text costs several times the reading of the
// rows). The statistics let ANALYZE measure the days themselves. SQLite plans without statistics
// and needs nothing.
void measureTheDaysOfBillsAndLines(Migrator &migrator)
{
    if (migrator.backend() != Backend::PostgreSQL) {
        return;
    }
    for (const char *table : {"PJ_CK", "PJ_RK", "StockChange"}) {
        migrator.exec(QStringLiteral("CREATE STATISTICS IF NOT EXISTS %1_day ON (substr(Date_Time, 1, 10)) FROM %1")
                          .arg(QString::fromLatin1(table).toLower()));
    }
}

// Two small partial indexes of the ledger. The lines of temporary parts by day: the reports and
// queries read them apart from the catalogue lines and otherwise scan the whole ledger once more to
// find the few there are. The purchase receipts' lines by part and supplier: the part sales
// analysis takes each pair's last receipt, and otherwise reads the whole ledger for them. Both
// backends take partial indexes; building one reads the ledger once.
void indexTemporaryAndReceiptLines(Migrator &migrator)
{
    migrator.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_StockChange_temporary_day ON StockChange "
                                 "(Date_Time) WHERE TempSpxx_Kc_SP = 1"));
    migrator.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_StockChange_receipt_part ON StockChange "
                                 "(P_ID, DW_Name, Date_Time) WHERE zt = 2"));
}

// Statistics of the day, as for the bills and ledger lines, of the member side's money rows and
// points, which the top-up, points and payment screens filter by day: at a fixed 0.5% of a year's
// rows PostgreSQL looked each row's member up through the member's index instead of hashing the
// members once. The member screens also group the consumption lines and payments on the lowered
// member id, join the member by its lowered id and sort on it (PostgreSQL's citext lowers both
// sides of every comparison and hash, which cost several times the reading of the rows); without
// the measured number of distinct lowered ids each such join looked like a product of both sides.
// The index of the member's lowered id serves the member lists' order on a large shop and, on
// SQLite, which plans without statistics, the look-up of a group's member (without it SQLite read
// every member for each group).
void measureTheDaysAndMembersOfMemberRows(Migrator &migrator)
{
    migrator.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_Member_lower_M_ID ON Member (lower(M_ID))"));
    if (migrator.backend() != Backend::PostgreSQL) {
        return;
    }
    const struct
    {
        const char *table, *name, *expression;
    } statistics[] = {
        {"M_Money", "day", "substr(M_DataTime, 1, 10)"},
        {"M_Integral", "day", "substr(Date_Time, 1, 10)"},
        {"Member_Account", "day", "substr(Date_Time, 1, 10)"},
        {"Member_Account_FKJL", "day", "substr(Date_Time, 1, 10)"},
        {"Member_Consumption", "member", "lower(Member_ID)"},
        {"Member_Account_FKJL", "member", "lower(Member_ID)"},
    };
    for (const auto &s : statistics) {
        migrator.exec(QStringLiteral("CREATE STATISTICS IF NOT EXISTS %1_%2 ON (%3) FROM %1")
                          .arg(QString::fromLatin1(s.table).toLower(), QString::fromLatin1(s.name),
                               QString::fromLatin1(s.expression)));
    }
}

// The stock movement report sums the ledger rows of its range and those after it by part. On SQLite
// an index by day that holds every column those sums read serves both from the index alone, where
// the index of the day alone had it fetch each row from the table. The stock screens sum the stock
// rows by the part number in lower case (stockByPartSql); an index on that expression holding the
// summed columns gives SQLite the rows in that order without a sort. PostgreSQL reads the rows the
// day's index finds in the order of the table, and sorts plain text cheaply: it needs neither.
void indexTheLedgerAndTheStockForTheirSums(Migrator &migrator)
{
    if (migrator.backend() == Backend::PostgreSQL) {
        return;
    }
    migrator.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_StockChange_Date_Time_P_ID ON StockChange "
                                 "(Date_Time, P_ID, wx_zt, zt, sl, cb, W_Name)"));
    migrator.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_Stock_lower_P_ID ON Stock "
                                 "(lower(CAST(P_ID AS TEXT)), P_ID, W_Name, Part_SL, Part_CB, Begin_SL, Xssl)"));
}

// The stock screens join the part to the stock summed by the lowered part number
// (inventory::stockByPartSql). The index of the lowered number lets SQLite look each part up by it,
// and gives PostgreSQL the number of distinct lowered numbers: without it the join looked like a
// product of both sides, planned at a cost that had the statement compiled first, which took longer
// than the join itself.
void indexThePartsByTheirLoweredNumber(Migrator &migrator)
{
    migrator.exec(
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_PartBasic_lower_P_ID ON PartBasic (lower(CAST(P_ID AS TEXT)))"));
}

// The member consumption lines are listed newest first, by the lowered bill number within a moment
// and by id within a bill (consumptionLinesSql). On SQLite an index in that order holding every
// column the list shows gives the lines in order from the index alone, where the index of the day
// had it fetch each line from the table and sort the year's lines; the member ranking, absent
// members and item rankings read their columns from it too. Each line looks its bill up by number
// for the bill's state and walk-in name: an index of the bills by number holding those columns
// answers that without the bill's row. The points join their member on the lowered ids for its
// name: an index of the lowered id with the id and name answers that without the member's row
// (SQLite counts an index as holding a column only when it holds the column itself, not only an
// expression of it). PostgreSQL hashes the bills and members once each, and an index's order
// would not outlive those hash joins: it needs none of them.
void indexTheConsumptionLinesAndWhatTheyLookUp(Migrator &migrator)
{
    if (migrator.backend() == Backend::PostgreSQL) {
        return;
    }
    migrator.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_Member_Consumption_listed ON Member_Consumption "
                                 "(Date_Time, lower(Consumption_id), id DESC, Consumption_id, Member_ID, zt, T_ID, "
                                 "T_Name, dj, sl, cb, tcyg, CpNO, Chain_ID, Chain_Name)"));
    migrator.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_Member_Account_bill ON Member_Account "
                                 "(DJ_ID, Consumption_ZT, Temp_M_Name, YS, SS, YH)"));
    migrator.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_Member_lower_M_ID_name ON Member "
                                 "(lower(M_ID), M_ID, M_Name)"));
}

// The journals of the sales and purchase queries meet each line's part and branch on the lowered
// codes (PostgreSQL's citext lowers both sides of every comparison and hash, several times the cost
// of reading the lines). SQLite, which plans without statistics, finds them through the indexes of
// the lowered codes (the parts' is indexThePartsByTheirLoweredNumber's); without them it would read
// every part for each line. PostgreSQL hashes the parts and branches; the index of the parts'
// lowered code, and the statistics of the lines' one, give it the number of distinct lowered codes
// on both sides, without which such a join looks like a product of both sides.
void indexAndMeasureTheLoweredCodesOfPartsAndBranches(Migrator &migrator)
{
    if (migrator.backend() != Backend::PostgreSQL) {
        migrator.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_Chain_lower_Chain_ID ON Chain (lower(Chain_ID))"));
        return;
    }
    migrator.exec(QStringLiteral("CREATE STATISTICS IF NOT EXISTS stockchange_part ON (lower(CAST(P_ID AS TEXT))) "
                                 "FROM StockChange"));
}

// The sales query lists the bills newest first and by the lowered number within a moment
// (sales::salesBillsSql). PostgreSQL read them backwards through the index of the day and sorted
// each moment's bills on their lowered numbers, more than half of the query's time; an index in
// that order gives them sorted. On SQLite that sort is about a tenth of the query's time, which
// does not pay for one more index written with every bill.
void indexTheSalesBillsInTheirListedOrder(Migrator &migrator)
{
    if (migrator.backend() != Backend::PostgreSQL) {
        return;
    }
    migrator.exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS ix_PJ_CK_Date_Time_lower_id ON PJ_CK (Date_Time, lower(CAST(id AS TEXT)))"));
}

// The stock by warehouse sums every stock row of the permitted warehouses with its part's retail
// price (inventory::warehouseSummarySql). SQLite walked the warehouse's index and fetched each stock
// row from the table, then each part's row for its price after finding it by the lowered number: an
// index of the stock by warehouse and lowered part number holding the summed columns, and one of the
// parts' lowered numbers holding the price, answer both from the indexes alone (the SQL alone about
// 0.46 -> 0.21 s on 500 000 stock rows). The pivot then looks each warehouse's stock row up by
// warehouse and lowered number in the first, a few per cent slower than by the lowered number alone;
// the lowered number must stay in it, as with the warehouse alone SQLite took that index for the
// pivot and searched a whole warehouse's rows for each part. PostgreSQL hashes the parts once and
// reads the stock in table order: it needs neither.
void indexTheStockByWarehouseAndThePartsWithTheirPrice(Migrator &migrator)
{
    if (migrator.backend() == Backend::PostgreSQL) {
        return;
    }
    migrator.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_Stock_W_Name_lower_P_ID ON Stock "
                                 "(W_Name, lower(CAST(P_ID AS TEXT)), P_ID, Part_SL, Part_CB)"));
    migrator.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_PartBasic_lower_P_ID_price ON PartBasic "
                                 "(lower(CAST(P_ID AS TEXT)), P_ID, P_RetailPrice)"));
}

// The member sales totals group the member sales lines on the lowered member id and name and list
// them in that order (reports::memberTotalsSql). PostgreSQL lowered both columns of every line and
// sorted or hashed the lines on them before the first group, most of the query. An index in that
// order holding every column the totals read gives the lines grouped, their lowered columns read
// instead of computed, once autovacuum has marked the lines visible (until then PostgreSQL keeps to
// the table). SQLite needs no such index for it.
void indexTheMemberSalesLinesByMember(Migrator &migrator)
{
    if (migrator.backend() != Backend::PostgreSQL) {
        return;
    }
    migrator.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_StockChange_member_lower_DW_ID ON StockChange "
                                 "(lower(CAST(DW_ID AS TEXT)), lower(CAST(DW_Name AS TEXT))) "
                                 "INCLUDE (DW_ID, DW_Name, Date_Time, sl, dj, dzl, cb) WHERE KhHyZt = 1"));
}

// The cash book lists each source's movements of the period by day, entry time, lowered account and
// posting sequence (finance::cashMovementsSql); an index in that order gives each source's rows
// sorted, which PostgreSQL merges into the list where it sorted the whole period (the year's book
// of 36 000 rows about 52 -> 34 ms of SQL), and which spares SQLite the sort of each source.
void indexTheMoneyRowsInTheCashBooksOrder(Migrator &migrator)
{
    const struct
    {
        const char *table, *day, *enteredAt, *account; // enteredAt null: the day's column holds the time
    } sources[] = {
        {"Xj_Yh_jl", "rq", "jrrq", "mc"},
        {"PJ_RK", "Date_Time", "rk_jrrq", "Settlement"},
        {"PJ_CK", "Date_Time", "ck_jrrq", "Settlement"},
        {"Fy_Sr_jl", "rq", "jrrq", "Settlement"},
        {"M_Money", "M_DataTime", nullptr, "Settlement"},
    };
    for (const auto &s : sources) {
        QStringList columns{QString::fromLatin1(s.day)};
        if (s.enteredAt) {
            columns << QString::fromLatin1(s.enteredAt);
        }
        columns << QStringLiteral("lower(CAST(%1 AS TEXT))").arg(QString::fromLatin1(s.account))
                << QStringLiteral("COALESCE(Account_Seq, 0)");
        migrator.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_cash_book_order ON %1 (%2)")
                          .arg(QString::fromLatin1(s.table), columns.join(QStringLiteral(", "))));
    }
}

constexpr Migration migrations[] = {
    {1, "operators, branches, warehouses, log and settings", createCoreTables},
    {2, "master data, stock, bills, repair, members, finance and messaging", createBusinessTables},
    {3, "member-card passwords as salted hashes in a secret table", schema::createMemberSecrets},
    {4, "the bill a sales or purchase return is made against", addReturnLinks},
    {5, "the order of the money rows of each account, and the order behind a sale", schema::orderMoneyRows},
    {6, "the SMS gateway account in a secret table, its password sealed", schema::moveSmsAccount},
    {7, "the official-account AppSecret in a secret table, sealed", schema::moveWeChatSecret},
    {8, "the order of the member-card top-ups among the money rows of their account", schema::orderTopUps},
    {9, "the archive password and the plate-recognition secret key in a secret table, sealed",
     schema::moveSettingsSecrets},
    {10, "the order of the member payment records that move an account among its money rows",
     schema::orderMemberPayments},
    {11, "the official-account reminders pushed, once per vehicle and due date", schema::createWeChatReminders},
    {12, "the end day of every member package balance", schema::addPackageEndDays},
    {13, "the edited print copy's repair right for admin and the log of its prints", schema::addEditedCopyRightAndLog},
    // The grants of SQL text follow db/sql_text_rules.h after every migration run; this one also
    // marks the change from the protected columns to that list.
    {14, "SQL-text writes by table, column and right; the card password in the secret table, sealed",
     schema::sealCardPassword},
    {15,
     "the member payment records' content and cash as the statistics read them, and the member on a "
     "consumption's ledger rows",
     schema::mendMemberPaymentContent},
    {16, "receipt and payment vouchers at the time of day they were saved", schema::giveVouchersTheirTime},
    {17, "the SMS gateway addresses kept with the SMS account", schema::addSmsGatewayAddresses},
    {18, "statistics of the day of bills and ledger lines, for the estimates of date filters",
     measureTheDaysOfBillsAndLines},
    {19, "indexes of the ledger's temporary-part lines by day and of its receipt lines by part and supplier",
     indexTemporaryAndReceiptLines},
    {20,
     "statistics of the day of member money rows and points and of lowered member ids; the lowered member id's index",
     measureTheDaysAndMembersOfMemberRows},
    {21, "the ledger's rows by day and the stock rows by part with the columns the stock screens sum",
     indexTheLedgerAndTheStockForTheirSums},
    {22, "the parts by their part number in lower case", indexThePartsByTheirLoweredNumber},
    {23,
     "the member consumption lines in the order of their list, with the columns it shows; the bills by number "
     "and the members by lowered id, with the columns the lines and points look up",
     indexTheConsumptionLinesAndWhatTheyLookUp},
    {24,
     "the branches by their lowered codes and the ledger lines' lowered part numbers measured, for the journals "
     "of the sales and purchase queries",
     indexAndMeasureTheLoweredCodesOfPartsAndBranches},
    {25, "the sales bills by day and lowered number, the order of the sales query's bills",
     indexTheSalesBillsInTheirListedOrder},
    {26,
     "the stock by warehouse and lowered part number, and the parts by lowered number with their retail price, "
     "with the columns the stock by warehouse sums",
     indexTheStockByWarehouseAndThePartsWithTheirPrice},
    {27, "the member sales lines by lowered member id and name, with the columns the member sales totals sum",
     indexTheMemberSalesLinesByMember},
    {28, "the money rows of the cash book's sources by day, entry time, lowered account and posting sequence",
     indexTheMoneyRowsInTheCashBooksOrder},
};

} // namespace

std::span<const Migration> accountSetMigrations()
{
    // Whoever opens an account set comes here first; the SQL-text messages name its tables as
    // declared from then on (PostgreSQL reports them in lower case).
    static const bool named = [] {
        QList<DeclaredTable> names;
        for (const Table &t : schema::accountSetTables()) {
            names << DeclaredTable{t.name, t.secret};
        }
        rememberDeclaredTables(names);
        return true;
    }();
    Q_UNUSED(named);
    return migrations;
}

} // namespace db
