// "导入Excel文件" through its entry point: the preselected columns, the part by number or barcode,
// the default price of each bill kind, the warehouse of sales lines, the failures logged and
// counted, the stop at the first row without a code, and the lines after the bill's own.
#include "pickers_fixture.h"
#include "screenshot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <pickers/TF_Excel_IN.h>
#include <pickers/pickers_entries.h>
#include <xlsx_writer.h>

using namespace Qt::Literals::StringLiterals;
using pickers::ImportBill;

namespace {

// Runs the spreadsheet import of bill lines against a small part catalogue that is rebuilt for
// each test, then compares the data set, the log and the refusals. A test writes a workbook with
// sheet(), queues its steps on the import form with onNext, and calls importLines, during which
// those steps load the file and press the button. The steps must be queued before that call, and
// what they read from the form goes into locals for the checks afterwards. The data set starts
// with one row of its own, so appended lines can be told from replaced ones.
class LineImport : public PickersTest
{
protected:
    void SetUp() override
    {
        PickersTest::SetUp();
        // A skip raised in the base set-up ends only that function, so this one has to leave by
        // itself before it touches the database.
        if (IsSkipped()) {
            return;
        }
        // '690001' is the barcode of A1 and also the number of the third part, so looking it up
        // can match two parts. The retail and last purchase prices differ (20 and 10 for A1),
        // which shows which of them an import took as its default.
        exec({u"DELETE FROM PartBasic"_s, u"DELETE FROM Part_Class WHERE Child_Num <> '00000001'"_s,
              u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType) VALUES "
              "('00000001', '00000002', '滤清器', 0, 0)"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_Type, P_Specifications, P_Brand, P_Tm, P_Address, "
              "Kc_SP, P_RetailPrice, Lately_PurchasePrice) VALUES "
              "('A1', '机油滤芯', '个', 'W712', '00000002', '马勒', '690001', '德国', 0, 20, 10), "
              "('A4', '火花塞', '支', 'K6', '00000001', 'NGK', '690004', '', 0, 30, 18), "
              "('690001', '条码撞号件', '个', '', '00000001', '', 'X1', '', 1, 1, 1)"_s});
        lines.createDataSet({{u"p_id"_s, FieldType::String, 50},
                             {u"p_name"_s, FieldType::String, 200},
                             {u"T_P_Unit"_s, FieldType::String, 50},
                             {u"P_Type"_s, FieldType::String, 50},
                             {u"P_Brand"_s, FieldType::String, 50},
                             {u"T_P_Tm"_s, FieldType::String, 50},
                             {u"Useful_Life"_s, FieldType::String, 20},
                             {u"P_Address"_s, FieldType::String, 100},
                             {u"dj"_s, FieldType::Float},
                             {u"sl"_s, FieldType::Float},
                             {u"zje"_s, FieldType::Float},
                             {u"bz"_s, FieldType::String, 150},
                             {u"Kc_SP"_s, FieldType::Integer},
                             {u"dzl"_s, FieldType::Float},
                             {u"cx"_s, FieldType::String, 50},
                             {u"w_name"_s, FieldType::String, 50}});
        // Stands for a line already on the bill. Only p_id is filled, so its numbers read as 0 and
        // lineTexts() gives "OLD 0 0 0".
        lines.Append();
        lines.FieldByName(u"p_id").setString(u"OLD"_s);
        lines.Post();
    }
    QString sheet(const std::vector<std::vector<QString>> &cells)
    {
        spreadsheet::SheetContents contents;
        for (const auto &row : cells) {
            std::vector<spreadsheet::SheetCell> cellsOfRow;
            for (const QString &text : row) {
                cellsOfRow.push_back(spreadsheet::SheetCell::ofText(text));
            }
            contents.rows.push_back(cellsOfRow);
        }
        // The directory is a member of the fixture, so the workbook still exists when importLines
        // runs the queued loadFile.
        const QString path = m_dir.filePath(u"lines.xlsx"_s);
        QString error;
        // An ASSERT macro cannot be used here, because it returns without a value and this
        // function has to return the path.
        EXPECT_TRUE(spreadsheet::writeXlsx(contents, path, &error)) << error.toStdString();
        return path;
    }
    // Each line as "code price quantity total warehouse".
    QStringList lineTexts()
    {
        QStringList texts;
        // The walk leaves the data set at its end, so a test that reads single fields afterwards
        // must first choose a record.
        for (lines.First(); !lines.Eof(); lines.Next()) {
            // Trimming drops the blank left by an empty warehouse: "A1 12.5 2 25 " becomes "A1
            // 12.5 2 25".
            texts << u"%1 %2 %3 %4 %5"_s.arg(lines.FieldByName(u"p_id").asString())
                         .arg(lines.FieldByName(u"dj").asFloat())
                         .arg(lines.FieldByName(u"sl").asFloat())
                         .arg(lines.FieldByName(u"zje").asFloat())
                         .arg(lines.FieldByName(u"w_name").asString())
                         .trimmed();
        }
        return texts;
    }
    ClientDataSet lines;
    QTemporaryDir m_dir;
};

TEST_F(LineImport, rowsBecomeLinesAfterTheBillsOwnUntilTheFirstEmptyCode)
{
    // One row for each outcome: found by number, found by barcode with a blank price, the number
    // that is also a barcode, an unknown code, and a quantity that is no number. The last A1 row
    // is valid in itself, so it would add a line if the import read past the empty code.
    const QString path = sheet({{u"商品编码"_s, u"单价"_s, u"数量"_s},
                                {u"A1"_s, u"12.5"_s, u"2"_s},
                                {u"690004"_s, u""_s, u"3"_s},
                                {u"690001"_s, u"1"_s, u"1"_s},
                                {u"ZZ"_s, u"1"_s, u"1"_s},
                                {u"A4"_s, u"5"_s, u"三个"_s},
                                {u""_s, u"1"_s, u"1"_s},
                                {u"A1"_s, u"1"_s, u"1"_s}});
    QStringList preset;
    QString log;
    onNext<TF_Excel_IN>([&](TF_Excel_IN &import) {
        EXPECT_TRUE(import.AdvComboBox_ck->isHidden());
        import.loadFile(path);
        // Read before any combo box is touched, so these are the columns that loadFile chose from
        // the headers.
        preset = {import.AdvComboBox1->currentText(), import.AdvComboBox4->currentText(),
                  import.AdvComboBox5->currentText()};
        test_support::screenshot(import, u"TF_Excel_IN"_s);
        import.Button1Click();
        log = import.Memo1->toPlainText();
        test_support::screenshot(import, u"TF_Excel_IN_log"_s);
    });
    pickers::importLines(ImportBill::PurchaseReceipt, {}, lines);
    EXPECT_EQ(preset, (QStringList{u"商品编码"_s, u"单价"_s, u"数量"_s}));
    // The blank price of 690004 gives 0, not A4's last purchase price of 18: the default does not
    // fill a blank cell in a chosen price column. 690001 resolves to the part with that number,
    // not to A1. The two failed rows leave no line behind.
    EXPECT_EQ(lineTexts(), (QStringList{u"OLD 0 0 0"_s, u"A1 12.5 2 25"_s, u"A4 0 3 0"_s, u"690001 1 1 1"_s}));
    // The log repeats the code as written in the sheet, 690004 and not A4. The empty code and the
    // row below it count neither as imported nor as failed.
    EXPECT_EQ(log.split(u'\n'), (QStringList{u"导入商品：A1成功"_s, u"导入商品：690004成功"_s,
                                             u"导入商品：690001成功"_s, u"导入商品：ZZ失败；配件编号不存在！"_s,
                                             u"导入商品：A4失败，失败原因：\"三个\"不是有效的数字"_s,
                                             u"导入商品完成；导入成功3个，导入失败2个."_s}));
    // Records count from 1 and OLD is the first, so 3 is the line found by barcode and 2 is A1.
    lines.setRecNo(3);
    EXPECT_EQ(lines.FieldByName(u"p_name").asString(), u"火花塞"_s);
    EXPECT_EQ(lines.FieldByName(u"T_P_Unit").asString(), u"支"_s);
    EXPECT_EQ(lines.FieldByName(u"T_P_Tm").asString(), u"690004"_s);
    EXPECT_EQ(lines.FieldByName(u"P_Brand").asString(), u"NGK"_s);
    EXPECT_EQ(lines.FieldByName(u"P_Type").asString(), u"K6"_s);
    EXPECT_DOUBLE_EQ(lines.FieldByName(u"dzl").asFloat(), 1);
    lines.setRecNo(2);
    // The class number '00000002' stored with the part arrives on the line as the class name.
    EXPECT_EQ(lines.FieldByName(u"cx").asString(), u"滤清器"_s);
    EXPECT_EQ(lines.FieldByName(u"P_Address").asString(), u"德国"_s);
}

TEST_F(LineImport, withoutAPriceColumnEachBillTakesItsOwnDefaultPrice)
{
    // The empty third header cuts off the price column behind it, so 99 must not reach any line.
    const QString path = sheet({{u"编码"_s, u"数量"_s, u""_s, u"单价"_s}, {u"A1"_s, u"2"_s, u""_s, u"99"_s}});
    const struct
    {
        ImportBill bill;
        QString line;
    } cases[] = {
        {ImportBill::PurchaseReceipt, u"A1 10 2 20"_s},
        {ImportBill::PurchaseReturn, u"A1 10 2 20"_s},
        {ImportBill::Sale, u"A1 20 2 40 二号库"_s},
        {ImportBill::SalesReturn, u"A1 20 2 40 二号库"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.bill));
        // Removes OLD and the line of the previous case, so each bill is checked on exactly one
        // line.
        lines.emptyDataSet();
        QStringList prices;
        QString refusals;
        onNext<TF_Excel_IN>([&](TF_Excel_IN &import) {
            import.loadFile(path);
            for (int i = 0; i < import.AdvComboBox4->count(); ++i) {
                prices << import.AdvComboBox4->itemText(i);
            }
            import.Button1Click(); // no code column yet
            import.AdvComboBox1->setCurrentIndex(0);
            import.AdvComboBox5->setCurrentIndex(1);
            if (!import.AdvComboBox_ck->isHidden()) {
                import.Button1Click(); // no warehouse yet
                import.AdvComboBox_ck->setCurrentText(u"二号库"_s);
            }
            // Taken before the last press, so the text holds the refusals only and nothing that a
            // successful import may show.
            refusals = shown();
            import.Button1Click();
        });
        pickers::importLines(c.bill, {u"一号库"_s, u"二号库"_s}, lines);
        // Headers after the first empty one are not offered.
        EXPECT_EQ(prices, (QStringList{u"无"_s, u"编码"_s, u"数量"_s}));
        EXPECT_EQ(refusals, pickers::importTakesWarehouse(c.bill) ? u"请选择配件编码对应字段！|请选择仓库名称！"_s
                                                                  : u"请选择配件编码对应字段！"_s);
        // Quantity 2 at the last purchase price makes 10 × 2 = 20, and at the retail price 20 × 2
        // = 40.
        EXPECT_EQ(lineTexts(), QStringList{c.line});
        // Forgets the messages of this case, or the next one would find them in its refusals.
        dialogs->clear();
    }
}

} // namespace
