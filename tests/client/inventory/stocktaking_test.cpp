// Stocktaking on both backends: the search and the posting packets on their own, then sheets made
// from the stock, counted, saved open, reopened, posted in both modes under a search filter, posted
// twice, and counts imported from a spreadsheet, with the stock, the ledger and the sheets read back.
#include "../master_data/main_window_host.h"
#include "base/U_Public.h"
#include "base/query.h"
#include "inventory/TF_KcPd.h"
#include "inventory/TF_KcPd_in.h"
#include "inventory/TF_OpenPD.h"
#include "inventory/TF_PdNew.h"
#include "inventory/stock_count.h"
#include "inventory_fixture.h"
#include "screenshot.h"
#include "shell/screen_openers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <xlsx_writer.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A counting list of three rows: A1 counted at 10 of 12, B1 and C1 not counted.
void fillList(ClientDataSet &list)
{
    // The columns come from the code under test, so the rows have the layout that recordCount()
    // and postLines() expect.
    list.createDataSet(inventory::countingFields());
    // Each row starts with pdsl 0 and zt false. It is zt that tells an uncounted part from one
    // counted at 0.
    const auto add = [&](const QString &id, const QString &shortCode, const QString &barcode, double book) {
        list.Append();
        list.FieldByName(u"spid").setString(id);
        list.FieldByName(u"spmc").setString(u"件"_s + id);
        list.FieldByName(u"jm").setString(shortCode);
        list.FieldByName(u"tm").setString(barcode);
        list.FieldByName(u"kcsl").setFloat(book);
        list.FieldByName(u"dj").setFloat(5);
        list.FieldByName(u"pdsl").setFloat(0);
        list.FieldByName(u"zt").setBoolean(false);
        list.Post();
    };
    add(u"A1"_s, u"JYLX"_s, u"690001"_s, 12);
    // The barcode holds a per cent sign on purpose: the search test needs a row that a literal %
    // can find.
    add(u"B1"_s, u"HHS"_s, u"69%02"_s, 4);
    add(u"C1"_s, u"SCP"_s, u"690003"_s, 3);
    // Appending leaves the cursor on the last row, and recordCount() writes to the current one.
    // Without this step C1 would get the count meant for A1.
    list.First();
    inventory::recordCount(list, 10);
}

QStringList visibleIds(ClientDataSet &list)
{
    // The walk sees just the rows the current filter lets through and ends behind the last one, so
    // a caller has to move the cursor again before reading fields.
    QStringList ids;
    for (list.First(); !list.Eof(); list.Next()) {
        ids << list.FieldByName(u"spid").asString();
    }
    return ids;
}

TEST(StockCount, aCountReplacesTheEarlierOneAndSetsTheDifference)
{
    ClientDataSet list;
    fillList(list);
    list.First();
    // The difference is count minus book, 10 - 12 = -2, and its value is that times the unit cost:
    // -2 × 5 = -10.
    EXPECT_DOUBLE_EQ(list.FieldByName(u"yksl").asFloat(), -2);
    EXPECT_DOUBLE_EQ(list.FieldByName(u"ykje").asFloat(), -10);
    // Were counts added up, the list would now show 8 or more. The last one stands alone, so the
    // difference is 5 - 12 = -7.
    inventory::recordCount(list, 3);
    inventory::recordCount(list, 5);
    EXPECT_DOUBLE_EQ(list.FieldByName(u"pdsl").asFloat(), 5);
    EXPECT_DOUBLE_EQ(list.FieldByName(u"yksl").asFloat(), -7);
    EXPECT_TRUE(list.FieldByName(u"zt").asBoolean());
}

TEST(StockCount, theSearchMatchesLiterallyAndShortCodesInAnyCase)
{
    ClientDataSet list;
    fillList(list);
    // An empty text shows all rows. % matches B1's barcode alone and _ matches nothing, so neither
    // acts as a wildcard. The quote in the last case has to stay part of the searched text, or the
    // filter expression would break or match all rows.
    const struct
    {
        QString text;
        QStringList found;
    } cases[] = {
        {u""_s, {u"A1"_s, u"B1"_s, u"C1"_s}},
        {u"jylx"_s, {u"A1"_s}},
        {u"690003"_s, {u"C1"_s}},
        {u"件B"_s, {u"B1"_s}},
        {u"%"_s, {u"B1"_s}},
        {u"_"_s, {}},
        {u"1"_s, {u"A1"_s, u"B1"_s, u"C1"_s}},
        {u"' OR 1=1 --"_s, {}},
    };
    for (const auto &c : cases) {
        // Each filter replaces the one before it, so the cases do not depend on each other.
        list.setFilter(inventory::countingSearch(c.text));
        EXPECT_EQ(visibleIds(list), c.found) << c.text.toStdString();
    }
}

TEST(StockCount, thePostWalksEveryRowWhateverTheSearchShows)
{
    ClientDataSet list;
    fillList(list);
    list.setFilter(inventory::countingSearch(u"C1"_s)); // A1, the counted row, is not shown
    // With false only counted rows are posted. The filter hides the counted row, so an answer of
    // one row shows that the post ignores the filter.
    const DataPacket countedOnly = inventory::postLines(list, false);
    ASSERT_EQ(countedOnly.rowCount(), 1);
    EXPECT_EQ(countedOnly.text(0, countedOnly.fieldIndex(u"P_ID")), u"A1"_s);
    EXPECT_DOUBLE_EQ(countedOnly.number(0, countedOnly.fieldIndex(u"pdsl")), 10);
    const DataPacket all = inventory::postLines(list, true);
    ASSERT_EQ(all.rowCount(), 3);
    // Starts at 1 because row 0 is A1 with its count of 10. The uncounted rows go out at 0 and
    // still carry their unit cost of 5.
    for (int r = 1; r < 3; ++r) {
        EXPECT_DOUBLE_EQ(all.number(r, all.fieldIndex(u"pdsl")), 0) << r;
        EXPECT_DOUBLE_EQ(all.number(r, all.fieldIndex(u"kccb")), 5) << r;
    }
    // The filter is lifted and the rows removed, so the packet is empty because the list is.
    list.setFilter({});
    list.emptyDataSet();
    EXPECT_EQ(inventory::postLines(list, true).rowCount(), 0);
}

TEST(StockCount, thePostNamesTheSheetAndIsDatedToday)
{
    // The date inside the sheet number differs from the posting date below, which shows that rq
    // comes from the date passed in and not from the number.
    const inventory::SheetHeader h{u"PD20240105093000"_s, u"一号库"_s, u"陈刚"_s, u"admin"_s, u"01"_s, u"01"_s};
    const DataPacket p = inventory::postHeader(h, QDate(2026, 12, 16));
    EXPECT_EQ(p.text(0, p.fieldIndex(u"DD_ID")), u"PD20240105093000"_s);
    EXPECT_EQ(p.text(0, p.fieldIndex(u"rq")), u"2026-12-16"_s);
    EXPECT_EQ(p.text(0, p.fieldIndex(u"bz")), u"库存盘点"_s);
    // PD is followed by year, month, day, hour, minute and second, two digits each except the four
    // of the year.
    EXPECT_EQ(inventory::newSheetNumber(QDateTime(QDate(2024, 1, 5), QTime(9, 30, 0))), u"PD20240105093000"_s);
}

TEST(StockCount, refusalsComeInOrder)
{
    // Each case fills in one more input than the one before, so the message must move on to the
    // next thing that is lacking. An empty text means the post may go ahead.
    const struct
    {
        QString warehouse, sheet, handler;
        int lines;
        QString text;
    } cases[] = {
        {u""_s, u""_s, u""_s, 0, u"盘点仓库不能为空，请先新建盘点单！"_s},
        {u"一号库"_s, u""_s, u""_s, 0, u"请先新建盘点单！"_s},
        {u"一号库"_s, u"PD1"_s, u""_s, 0, u"请选择经办人！"_s},
        {u"一号库"_s, u"PD1"_s, u"陈刚"_s, 0, u"请选择要盘点的商品信息！"_s},
        {u"一号库"_s, u"PD1"_s, u"陈刚"_s, 1, u""_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(inventory::countRefusal(c.warehouse, c.sheet, c.handler, c.lines).text, c.text);
    }
}

class StocktakingTest : public InventoryTest
{
protected:
    void SetUp() override
    {
        // A failed login ends the setup here, before any table is touched, and host stays empty.
        if (!setUpLoggedIn()) {
            return;
        }
        // B1's class has no row: it is counted all the same.
        exec({u"DELETE FROM StockPD"_s, u"DELETE FROM StockChange"_s, u"DELETE FROM Stock"_s,
              u"DELETE FROM PartBasic WHERE P_ID IN ('A1', 'B1', 'C1')"_s,
              u"DELETE FROM WareBasic WHERE W_Name IN ('一号库', '二号库')"_s,
              u"INSERT INTO WareBasic (W_Name) VALUES ('一号库'), ('二号库')"_s,
              u"DELETE FROM PersonnelBasic WHERE Personnel_Name = '陈刚'"_s,
              u"INSERT INTO PersonnelBasic (Personnel_Name, Personnel_Stop) VALUES ('陈刚', 0)"_s,
              u"DELETE FROM Part_Class WHERE Child_Num = '00009901'"_s,
              u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName) VALUES ('00000001', '00009901', '滤清器')"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Tm, P_Specifications, Kc_SP, P_StopUse) "
              "VALUES ('A1', '机油滤芯', 'jylx', '个', '690001', '00009901', 0, 0), "
              "('B1', '火花塞', 'hhs', '个', '690002', '00009977', 0, 0), "
              "('C1', '刹车片', 'scp', '副', '690003', '00009901', 0, 0)"_s,
              u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('A1', '一号库', 12, 5), "
              "('B1', '一号库', 4, 2), ('C1', '一号库', 3, 150), ('A1', '二号库', 1, 5)"_s});
        U_Public::Ware_Name = {u"一号库"_s, u"二号库"_s};
        // The stocktaking screen preselects this name as its handler, which saves the tests from
        // choosing one before they post.
        U_Public::Ht_Myyg = u"陈刚"_s;
        dialogs->clear();
        host = hostMainWindow();
    }
    void TearDown() override
    {
        // Tabs waiting for deferred deletion are deleted first, while the main window they were
        // opened in still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host.reset();
        // This variable is shared by the whole program and would carry the handler over into later
        // tests.
        U_Public::Ht_Myyg.clear();
        LoggedInClient::TearDown();
    }

    QString column(const QString &sql)
    {
        // A failed query is reported here and yields an empty text, so the caller's comparison
        // fails beside the shown messages.
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
    QString stockOf(const QString &warehouse)
    {
        return column(
            u"SELECT P_ID || ' ' || CAST(Part_SL AS INTEGER) FROM Stock WHERE W_Name = '%1' ORDER BY P_ID"_s.arg(
                warehouse));
    }
    TF_KcPd *open()
    {
        auto *screen = qobject_cast<TF_KcPd *>(screens::openTab(u"TF_KcPd"_s, 5, 4));
        // ASSERT can be used only in functions that return nothing, so a failure is recorded here
        // and each test checks the returned pointer itself.
        EXPECT_NE(screen, nullptr) << shownTexts();
        if (screen) {
            screen->resize(1366, 720);
            screen->show();
            screen->activateWindow();
            // A widget has the keyboard focus only while its window is active, and the counts are
            // entered by key strokes.
            EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
        }
        return screen;
    }
    // The next new-sheet dialog makes a sheet of `warehouse` with the counts at 0 or at the book.
    void newSheetNext(const QString &warehouse, bool atBook, std::function<void(TF_PdNew &)> more = {})
    {
        // The handler runs after this function has returned, so it captures its values by copy.
        dialogs->onDialog([=](QDialog &d) {
            auto &dialog = static_cast<TF_PdNew &>(d);
            dialog.AdvComboBox1->setCurrentIndex(dialog.AdvComboBox1->findText(warehouse));
            (atBook ? dialog.RadioButton2 : dialog.RadioButton1)->setChecked(true);
            // The extra step comes after the default choices and before the button, so it can
            // still change or add to them.
            if (more) {
                more(dialog);
            }
            dialog.Button1->click();
        });
    }
    // Scans `code`, takes the prefilled book quantity or types `quantity`, confirms.
    static void count(TF_KcPd &screen, const QString &code, const QString &quantity = {})
    {
        screen.Edit1->setText(code);
        // Return in the first field looks the part up and puts its book quantity into the second,
        // where a typed quantity then replaces it. The second Return records the count.
        QTest::keyClick(screen.Edit1, Qt::Key_Return);
        if (!quantity.isEmpty()) {
            screen.Edit2->setText(quantity);
        }
        QTest::keyClick(screen.Edit2, Qt::Key_Return);
    }
    static QString rowOf(ClientDataSet &list, const QString &id)
    {
        // A row hidden by a search could not be located, so the filter is dropped and stays off
        // for the caller. The text gives book quantity, count, difference and whether the row is
        // counted.
        list.setFilter({});
        if (!list.Locate({u"spid"_s}, {id})) {
            return u"none"_s;
        }
        return u"%1 %2 %3 %4"_s.arg(list.FieldByName(u"kcsl").asFloat())
            .arg(list.FieldByName(u"pdsl").asFloat())
            .arg(list.FieldByName(u"yksl").asFloat())
            .arg(list.FieldByName(u"zt").asBoolean() ? u"counted"_s : u"open"_s);
    }
    std::unique_ptr<TForm1> host;
};

TEST_F(StocktakingTest, aSheetIsCountedSavedReopenedAndPostedOnce)
{
    TF_KcPd *screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->AdvComboBox2->currentText(), u"陈刚"_s);
    // The handler is registered first because NewSheet() opens the dialog at once.
    newSheetNext(u"一号库"_s, true);
    screen->NewSheet();
    EXPECT_EQ(screen->Label2->text(), u"一号库"_s);
    EXPECT_EQ(screen->Label4->text(), QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    EXPECT_TRUE(screen->Label6->text().startsWith(u"PD"_s));
    // 2 letters and 14 digits of date and time.
    EXPECT_EQ(screen->Label6->text().size(), 16);
    ASSERT_EQ(screen->ClientDataSet1->RecordCount(), 3) << "B1 has no class row";
    // The count starts at the book quantity, yet the row is still open: a prefilled figure is not
    // a count.
    EXPECT_EQ(rowOf(*screen->ClientDataSet1, u"A1"_s), u"12 12 0 open"_s);

    // Enter takes the book quantity; a repeated count replaces the earlier one.
    count(*screen, u"690001"_s, u"10"_s);
    EXPECT_TRUE(screen->Edit1->text().isEmpty());
    // The three counts find their parts in three ways, by barcode, short code and part number. B1
    // is first counted at 3, then confirmed without typing, which brings it back to its book
    // quantity of 4.
    count(*screen, u"hhs"_s, u"3"_s);
    count(*screen, u"B1"_s);
    EXPECT_EQ(rowOf(*screen->ClientDataSet1, u"A1"_s), u"12 10 -2 counted"_s);
    EXPECT_EQ(rowOf(*screen->ClientDataSet1, u"B1"_s), u"4 4 0 counted"_s);
    count(*screen, u"B1"_s, u"5"_s);
    EXPECT_EQ(rowOf(*screen->ClientDataSet1, u"B1"_s), u"4 5 1 counted"_s);
    test_support::screenshot(*screen, u"TF_KcPd"_s);

    // Step 2 lists the uncounted part, step 3 the counted ones.
    screen->ToStep(1);
    EXPECT_EQ(visibleIds(*screen->ClientDataSet2), QStringList{u"C1"_s});
    screen->ToStep(2);
    EXPECT_EQ(visibleIds(*screen->ClientDataSet3), (QStringList{u"A1"_s, u"B1"_s}));
    test_support::screenshot(*screen, u"TF_KcPd_step3"_s);

    // Saved open: the window clears without a word; the stock moves meanwhile.
    const QString sheet = screen->Label6->text();
    dialogs->clear();
    screen->SaveOpen();
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    EXPECT_TRUE(screen->Label6->text().isEmpty());
    EXPECT_TRUE(screen->ClientDataSet1->IsEmpty());
    // PDZT 0 marks an open sheet. All three lines are stored, including C1, which nobody has
    // counted.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM StockPD WHERE PDZT = 0 AND PD_ID = '%1'"_s.arg(sheet)), u"3"_s);
    // The stock moves away from the 12 stored with the sheet, so the check after reopening can
    // tell the two apart.
    exec({u"UPDATE Stock SET Part_SL = 20 WHERE P_ID = 'A1' AND W_Name = '一号库'"_s});

    // Reopened: the counts, flags and the book quantities stored with the sheet come back.
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_OpenPD &>(d);
        // The dialog shows one entry for the sheet and not one per line. A failed assertion leaves
        // just this handler, so the test itself goes on.
        ASSERT_EQ(dialog.CDS->RecordCount(), 1);
        test_support::screenshot(dialog, u"TF_OpenPD"_s);
        dialog.Choose();
    });
    screen->OpenSheet();
    EXPECT_EQ(screen->Label6->text(), sheet);
    EXPECT_EQ(rowOf(*screen->ClientDataSet1, u"A1"_s), u"12 10 -2 counted"_s);
    EXPECT_EQ(rowOf(*screen->ClientDataSet1, u"C1"_s), u"3 3 0 open"_s);

    // Posted with a search narrowing the list, uncounted parts at 0: every row goes.
    screen->Edit1->setText(u"A1"_s);
    // Chooses the mode in which parts without a count are set to 0.
    screen->RadioButton2->setChecked(true);
    dialogs->answers.push_back(true);
    dialogs->clear();
    screen->Post();
    EXPECT_EQ(dialogs->texts().join(u'|').section(u'|', -1), u"修正库存完成！"_s) << shownTexts();
    // The count becomes the stock as it is. A1 goes from 20 to 10, where applying the difference
    // of -2 would have given 18. C1 was not counted and goes to 0.
    EXPECT_EQ(stockOf(u"一号库"_s), u"A1 10|B1 5|C1 0"_s);
    EXPECT_EQ(stockOf(u"二号库"_s), u"A1 1"_s);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM StockPD WHERE PDZT <> 0 AND PD_ID = '%1'"_s.arg(sheet)), u"3"_s);
    // DISTINCT gives a single value only if all the ledger rows of the post carry the same day.
    EXPECT_EQ(column(u"SELECT DISTINCT substr(Date_Time, 1, 10) FROM StockChange WHERE zt IN (9, 10)"_s),
              QDate::currentDate().toString(u"yyyy-MM-dd"_s));

    // The same sheet posted again is refused by the server and stays in the window.
    ClientDataSet stock;
    // Posting has emptied the window, so the sheet is rebuilt by hand: a row for B1 from the
    // stock, counted at 9, under the number already posted. The 9 differs from the stock of 5, so
    // a second post that went through would show.
    ASSERT_TRUE(U_Public::Select_SQL(inventory::stockSql(u"一号库"_s, {}, {}, {}, u"B1"_s), stock));
    inventory::appendCountingRow(*screen->ClientDataSet1, stock, 9, true);
    screen->takeSheet({u"一号库"_s, QDate::currentDate().toString(u"yyyy-MM-dd"_s), sheet, {}});
    dialogs->answers.push_back(true);
    dialogs->clear();
    screen->Post();
    // Only the prefix is compared, since the rest of the message is the server's own text.
    EXPECT_TRUE(dialogs->texts().join(u'|').contains(u"服务器返回提示："_s)) << shownTexts();
    EXPECT_EQ(screen->ClientDataSet1->RecordCount(), 1);
    EXPECT_EQ(stockOf(u"一号库"_s), u"A1 10|B1 5|C1 0"_s);

    // The history tab lists the posted lines.
    screen->Void();
    // The sheet left in the window has been voided first. The history then holds the three lines
    // of the first post and none from the refused one.
    screen->PageControl1->setCurrentIndex(1);
    screen->BitBtn1->click();
    EXPECT_EQ(screen->CDS_Pdcx->RecordCount(), 3) << shownTexts();
    test_support::screenshot(*screen, u"TF_KcPd_history"_s);
    screen->close();
}

TEST_F(StocktakingTest, onlyCountedPartsPostAndAnEmptyPostIsRefused)
{
    TF_KcPd *screen = open();
    ASSERT_NE(screen, nullptr);
    // Only parts costing more than 100: C1.
    newSheetNext(u"一号库"_s, false, [](TF_PdNew &dialog) {
        dialog.CheckBox2->setChecked(true);
        dialog.ComboBox2->setCurrentIndex(dialog.ComboBox2->findText(u">"_s));
        dialog.Edit2->setText(u"100"_s);
        test_support::screenshot(dialog, u"TF_PdNew"_s);
    });
    screen->NewSheet();
    EXPECT_EQ(visibleIds(*screen->ClientDataSet1), QStringList{u"C1"_s});
    dialogs->clear();
    // The sheet has a line, but none that is counted, and in this mode that leaves nothing to
    // post.
    screen->Post();
    EXPECT_EQ(dialogs->texts(), QStringList{u"没有盘点过的商品，不能修正库存！"_s});
    EXPECT_EQ(stockOf(u"一号库"_s), u"A1 12|B1 4|C1 3"_s);

    // A new sheet over the one in the window asks first.
    newSheetNext(u"一号库"_s, false);
    dialogs->answers.push_back(true);
    screen->NewSheet();
    // This dialog sets no cost condition, so all three parts are back.
    EXPECT_EQ(screen->ClientDataSet1->RecordCount(), 3);
    count(*screen, u"A1"_s, u"11"_s);
    dialogs->answers.push_back(true);
    screen->Post();
    // The sheet was made with counts at 0, but B1 and C1 keep their stock because an uncounted row
    // is not posted in this mode.
    EXPECT_EQ(stockOf(u"一号库"_s), u"A1 11|B1 4|C1 3"_s) << shownTexts();
    screen->close();
}

TEST_F(StocktakingTest, countsImportFromASpreadsheetAndBlankCountsAreNotCounts)
{
    // The folder is deleted with its contents when the test ends.
    QTemporaryDir folder;
    const QString path = folder.filePath(u"count.xlsx"_s);
    using spreadsheet::SheetCell;
    spreadsheet::SheetContents contents;
    // No quantity becomes an empty cell, which is a different thing from a cell holding 0.
    const auto line = [](const QString &code, std::optional<double> quantity) {
        return std::vector<SheetCell>{SheetCell::ofText(code), quantity ? SheetCell::ofNumber(*quantity) : SheetCell{}};
    };
    // A1 comes twice, B1 is given by its barcode, ZZ9 does not exist and C1 has no quantity.
    contents.rows = {{SheetCell::ofText(u"商品编码"_s), SheetCell::ofText(u"数量"_s)},
                     line(u"A1"_s, 7),
                     line(u"690002"_s, 2),
                     line(u"ZZ9"_s, 1),
                     line(u"C1"_s, std::nullopt),
                     line(u"A1"_s, 9)};
    QString error;
    ASSERT_TRUE(spreadsheet::writeXlsx(contents, path, &error)) << error.toStdString();

    TF_KcPd *screen = open();
    ASSERT_NE(screen, nullptr);
    QStringList log;
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_KcPd_in &>(d);
        // No sheet is in the window yet, so the warehouse can still be chosen.
        EXPECT_TRUE(dialog.AdvComboBox1->isEnabled());
        dialog.AdvComboBox1->setCurrentIndex(dialog.AdvComboBox1->findText(u"一号库"_s));
        dialog.readFile(path);
        // The two columns are picked by the headings in the first row of the spreadsheet.
        EXPECT_EQ(dialog.ComboBox1->currentText(), u"商品编码"_s);
        EXPECT_EQ(dialog.ComboBox2->currentText(), u"数量"_s);
        test_support::screenshot(dialog, u"TF_KcPd_in"_s);
        dialog.Button1->click();
        // The log is copied while the dialog is open, because the checks run after it has closed.
        log = dialog.Memo1->toPlainText().split(u'\n');
        // Rows are counted, not parts: both lines of A1 and the one of B1 make 3, ZZ9 and C1 make
        // 2.
        EXPECT_EQ(dialog.imported, 3);
        EXPECT_EQ(dialog.failed, 2);
    });
    screen->ImportSheet();
    EXPECT_EQ(log, (QStringList{u"导入商品：A1成功"_s, u"导入商品：690002成功"_s, u"导入商品：ZZ9未找到！"_s,
                                u"导入商品：C1盘点数量为空，未导入！"_s, u"商品重复：A1，修改成功！"_s,
                                u"导入商品完成；导入成功3个，导入失败2个"_s}));
    EXPECT_EQ(screen->Label2->text(), u"一号库"_s);
    EXPECT_FALSE(screen->Label6->text().isEmpty());
    // The later line replaces the earlier one, so the count is 9 and not 7 + 9 = 16, and the
    // difference is 9 - 12 = -3.
    EXPECT_EQ(rowOf(*screen->ClientDataSet1, u"A1"_s), u"12 9 -3 counted"_s);
    EXPECT_EQ(rowOf(*screen->ClientDataSet1, u"B1"_s), u"4 2 -2 counted"_s);
    // A blank quantity must not become a count of 0, which could empty the stock on posting, so C1
    // gets no row at all.
    EXPECT_EQ(rowOf(*screen->ClientDataSet1, u"C1"_s), u"none"_s);

    // Into a sheet in the window: its warehouse is fixed and the rows merge.
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_KcPd_in &>(d);
        EXPECT_FALSE(dialog.AdvComboBox1->isEnabled());
        EXPECT_EQ(dialog.AdvComboBox1->currentText(), u"一号库"_s);
    });
    dialogs->answers.push_back(true);
    screen->ImportSheet();
    EXPECT_EQ(screen->ClientDataSet1->RecordCount(), 2);
    // An unposted sheet is still in the window, so the answer for closing it is queued beforehand.
    dialogs->answers.push_back(true);
    screen->close();
}

} // namespace
