// "配件期初建账" offscreen through the real proxy: which parts are listed, the entry dialog's
// amounts, the save through Spxx_Qcjz, and the refusal of a part that has moved.
#include "base/U_Public.h"
#include "base/query.h"
#include "main_window_host.h"
#include "master_data_fixture.h"
#include "screenshot.h"
#include "shell/screen_openers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <master_data/TF_PartBegin.h>
#include <master_data/TF_PartBeginAdd.h>
#include <master_data/TF_Qcjz_in.h>
#include <master_data/opening_stock.h>
#include <xlsx_writer.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test starts from emptied stock and movement tables and four parts of its own, and opens the
// tab at its first call of screen().
class OpeningStockScreen : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // A1 and A2 are the parts to be listed. B1 (Kc_SP = 1) and C1 (P_StopUse = 1) must each be
        // left out for that one reason. A1 carries the barcode 690001, which the import test uses
        // in place of its code.
        for (const QString &sql :
             {u"DELETE FROM StockChange"_s, u"DELETE FROM Stock"_s, u"DELETE FROM PartBasic"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_Tm, P_Specifications) VALUES "
              "('A1', '机油滤芯', '个', '690001', '00000001'), ('A2', '空气滤芯', '个', '', '00000001')"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, Kc_SP) VALUES ('B1', '洗车液', '瓶', 1)"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_StopUse) VALUES ('C1', '旧件', '个', 1)"_s}) {
            // A fatal failure here keeps the test body from running on half-prepared tables.
            ASSERT_EQ(server->execInAccountSet(sql), QString()) << sql.toStdString();
        }
    }
    void TearDown() override
    {
        // The order matters: the tab is closed, deferred deletions are carried out by hand because
        // no event loop is running to do it, and the main window goes after that. So a tab that
        // close() marks for deletion is gone before the window it was docked in.
        if (m_screen) {
            m_screen->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_form.reset();
        MasterDataTest::TearDown();
    }
    // Builds the main window and opens the tab at the first call, so a test can change the tables
    // beforehand and have the list read them. Later calls return the same tab, or open it again if
    // it has been destroyed.
    TF_PartBegin &screen()
    {
        if (!m_form) {
            m_form = hostMainWindow();
        }
        if (!m_screen) {
            m_screen = qobject_cast<TF_PartBegin *>(screens::openTab(u"TF_PartBegin"_s, 1, 25));
        }
        return *m_screen;
    }
    // Walks the screen's own data set, which leaves its current row at the end. A test that needs
    // a certain part must call moveTo() afterwards.
    QStringList listed()
    {
        QStringList codes;
        ClientDataSet &rows = *screen().CDS_Part;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            codes << rows.FieldByName(u"P_ID").asString();
        }
        return codes;
    }
    // Makes the part's row the current one, on which Button1Click then works. Gives false if the
    // part is not listed.
    bool moveTo(const QString &code) { return screen().CDS_Part->Locate({u"P_ID"_s}, {code}, {}); }
    QString stock(const QString &code)
    {
        // Gives quantity and cost as "quantity@cost". The tests cut at the @ and compare numbers,
        // so the way the server writes a number does not matter. A part without a stock row gives
        // an empty text, a failed query "<failed>".
        const std::optional<QStringList> v = query::firstColumn(
            u"SELECT CAST(Part_SL AS TEXT) || '@' || CAST(Part_CB AS TEXT) FROM Stock WHERE P_ID = '%1'"_s.arg(code));
        return v ? v->join(u","_s) : u"<failed>"_s;
    }

    std::unique_ptr<TForm1> m_form;
    // Does not own the tab: the pointer goes null when the tab is destroyed, which both screen()
    // and TearDown rely on.
    QPointer<TF_PartBegin> m_screen;
};

TEST_F(OpeningStockScreen, onlyStockManagedPartsInUseAreListedAndAnEntryBooksTheirStock)
{
    EXPECT_EQ(screen().ComboBox1->currentText(), u"总仓库"_s);
    EXPECT_EQ(listed(), (QStringList{u"A1"_s, u"A2"_s}));
    ASSERT_TRUE(moveTo(u"A2"_s));
    EXPECT_TRUE(screen().CDS_Part->FieldByName(u"Part_SL").isNull()); // no stock row yet
    // Filled inside the handler, because the entry dialog can be reached there but not after
    // Button1Click has returned.
    QString costAfterTotal;
    dialogs->onDialog([&](QDialog &d) {
        auto &entry = static_cast<TF_PartBeginAdd &>(d);
        entry.Edit1->setText(u"2.5"_s);
        // setText() does not emit textEdited, nor does it finish an edit, so both signals are sent
        // by hand as typing would send them. With quantity 2.5, the typed total of 25 must put 25
        // / 2.5 = 10 into the cost box.
        emit entry.Edit1->textEdited(entry.Edit1->text());
        entry.Edit3->setText(u"25"_s);
        emit entry.Edit3->editingFinished();
        costAfterTotal = entry.Edit2->text();
        test_support::screenshot(entry, u"TF_PartBeginAdd"_s);
        entry.Button1->click();
    });
    screen().Button1Click();
    EXPECT_EQ(costAfterTotal.toDouble(), 10);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
    EXPECT_DOUBLE_EQ(stock(u"A2"_s).section(u'@', 0, 0).toDouble(), 2.5);
    // The stored cost is the one derived from the total; the test did not type it.
    EXPECT_DOUBLE_EQ(stock(u"A2"_s).section(u'@', 1, 1).toDouble(), 10);
    EXPECT_EQ(screen().CDS_Part->FieldByName(u"P_ID").asString(), u"A2"_s); // same row after the re-query
    // The list's total comes from the re-query: 2.5 × 10 = 25.
    EXPECT_DOUBLE_EQ(screen().CDS_Part->FieldByName(u"Part_ZJE").asFloat(), 25);
    test_support::screenshot(screen(), u"TF_PartBegin"_s);
}

TEST_F(OpeningStockScreen, aPartThatMovedIsRefusedAndAnOpeningAloneMayBeEnteredAgain)
{
    // A1 gets a movement with zt 1 and A2 one with zt 4. The first is an opening entry and may be
    // entered again; the second counts as a movement that closes the part to opening stock.
    ASSERT_EQ(server->execInAccountSet(u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, W_Name, sl, Unit_SL) VALUES "
                                       "('QC1', 1, 0, 'A1', '总仓库', 1, 1), ('XS1', 4, 0, 'A2', '总仓库', -1, -1)"_s),
              QString());
    screen().Query();
    ASSERT_TRUE(moveTo(u"A2"_s));
    screen().Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList{master_data::movedPartRefusal});
    // The refusal has to come before the entry dialog, so no dialog may have been run by now.
    EXPECT_TRUE(dialogs->executed.isEmpty());

    // Drops A2's refusal, so the last check sees just what A1 brings up.
    dialogs->clear();
    bool opened = false;
    dialogs->onDialog([&](QDialog &d) {
        // Without this flag the test would also pass if A1 were silently ignored, since no message
        // is expected either way.
        opened = true;
        d.reject();
    });
    ASSERT_TRUE(moveTo(u"A1"_s));
    screen().Button1Click();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
}

// The import of opening quantities books each row through Spxx_Qcjz: a code or a barcode finds the
// part, an unknown part, a bad number and a part that already moved are refused row by row.
TEST_F(OpeningStockScreen, openingQuantitiesAreImportedRowByRowFromASpreadsheet)
{
    ASSERT_EQ(server->execInAccountSet(u"INSERT INTO StockChange (id, zt, wx_zt, P_ID, W_Name, sl, Unit_SL) VALUES "
                                       "('XS1', 4, 0, 'A2', '总仓库', -1, -1)"_s),
              QString());
    using spreadsheet::SheetCell;
    spreadsheet::SheetContents sheet;
    // Writes each cell as text, quantities and costs included, so the import has to read the
    // numbers out of text.
    const auto row = [](std::initializer_list<QString> cells) {
        std::vector<SheetCell> r;
        for (const QString &c : cells) {
            r.push_back(SheetCell::ofText(c));
        }
        return r;
    };
    // One row for each outcome: 690001 is A1's barcode and is booked as 3 at 12.5, A2 has already
    // moved, NOPE does not exist, and B1 is not stock-kept. For B1 the log must name the part that
    // was not found, not the cost "x".
    sheet.rows = {row({u"编码"_s, u"数量"_s, u"成本"_s}), row({u"690001"_s, u"3"_s, u"12.5"_s}),
                  row({u"A2"_s, u"1"_s, u"1"_s}), row({u"NOPE"_s, u"1"_s, u"1"_s}), row({u"B1"_s, u"2"_s, u"x"_s})};
    const QString path = settings.filePath(u"opening.xlsx"_s);
    QString error;
    ASSERT_TRUE(spreadsheet::writeXlsx(sheet, path, &error)) << error.toStdString();

    QString log;
    dialogs->onDialog([&](QDialog &d) {
        auto &import = static_cast<TF_Qcjz_in &>(d);
        EXPECT_EQ(import.ComboBox1->currentText(), u"总仓库"_s);
        import.Button1->click(); // nothing chosen yet
        import.loadFile(path);
        import.ComboBox2->setCurrentIndex(0);
        import.ComboBox3->setCurrentIndex(1);
        import.ComboBox4->setCurrentIndex(2);
        test_support::screenshot(import, u"TF_Qcjz_in"_s);
        import.Button1->click();
        log = import.Memo1->toPlainText();
        test_support::screenshot(import, u"TF_Qcjz_in_log"_s);
        import.Button3->click();
    });
    screen().Button5Click();
    // This one message comes from the first click, made before a column was chosen. The refusals
    // of single rows go to the log and open no message.
    EXPECT_EQ(dialogs->texts(), QStringList{u"请选商品编码对应字段！"_s});
    const QStringList lines = log.split(u'\n');
    // Four data rows and the closing count; the header row gets no line.
    ASSERT_EQ(lines.size(), 5) << log.toStdString();
    EXPECT_EQ(lines[0], u"导入商品：690001成功"_s);
    // The server's own reason follows this start, so the rest of the line is left open.
    EXPECT_TRUE(lines[1].startsWith(u"导入商品：A2失败，失败原因：服务器返回提示！"_s)) << lines[1].toStdString();
    EXPECT_EQ(lines[2], u"导入商品：NOPE失败，失败原因：未找到该商品信息！"_s);
    EXPECT_EQ(lines[3], u"导入商品：B1失败，失败原因：未找到该商品信息！"_s); // not stock-kept
    EXPECT_EQ(lines[4], u"导入商品完成；导入成功1个，导入失败3个"_s);
    EXPECT_DOUBLE_EQ(stock(u"A1"_s).section(u'@', 0, 0).toDouble(), 3);
    EXPECT_DOUBLE_EQ(stock(u"A1"_s).section(u'@', 1, 1).toDouble(), 12.5);
    // Empty means that A2 has no stock row at all; a failed query would read "<failed>".
    EXPECT_EQ(stock(u"A2"_s), u""_s);
}

TEST(OpeningStockAmounts, theTotalFollowsAndATypedTotalSetsTheCost)
{
    EXPECT_DOUBLE_EQ(master_data::openingTotal(2.5, 10), 25);
    EXPECT_DOUBLE_EQ(master_data::openingCost(25, 2.5), 10);
    // A quantity of zero gives a cost of 0 instead of dividing by it.
    EXPECT_DOUBLE_EQ(master_data::openingCost(25, 0), 0);
}

} // namespace
