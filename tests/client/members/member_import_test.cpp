// "导入会员信息" offscreen through the real proxy, on both backends: the header mapping, one
// Update_hyxx per row with its line in the log and the closing counts, a refused row that does not
// stop the others, a balance that comes in with nothing received, and the birthday cell read.
#include "base/U_Public.h"
#include "base/query.h"
#include "logged_in_client.h"
#include "members/TF_M_InputMerber_New.h"
#include "members/member_import.h"
#include "screenshot.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xlsx_writer.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the member import from single cells up to whole workbooks. This table calls the two cell
// readers directly; the tests below write a workbook with sheet, load it with openFile, let the
// headings choose the mapping, and start the run with BitBtn1. The outcome is then read from the
// log in Memo1 and from the tables. A file must be opened and the number field mapped before the
// run will start.
TEST(MemberImportCells, datesAndBirthdaysAreReadOrLeftEmpty)
{
    // A full date fills both results, while " 3-8 " has no year and gives just the birthday 03-08.
    // Without a year 02/29 is accepted, but 2026-02-30 and 4-31 exist in no year and leave both
    // empty.
    const struct
    {
        QString cell;
        QString date;
        QString birthday;
    } cases[] = {
        {u"2026-03-08"_s, u"2026-03-08"_s, u"03-08"_s},
        {u"2026/3/8"_s, u"2026-03-08"_s, u"03-08"_s},
        {u"2026:12:31 10:00:00"_s, u"2026-12-31"_s, u"12-31"_s},
        {u" 3-8 "_s, u""_s, u"03-08"_s},
        {u"02/29"_s, u""_s, u"02-29"_s},
        {u"2026-02-30"_s, u""_s, u""_s},
        {u"4-31"_s, u""_s, u""_s},
        {u"abc"_s, u""_s, u""_s},
        {u""_s, u""_s, u""_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(members::importedDate(c.cell), c.date) << c.cell.toStdString();
        EXPECT_EQ(members::importedBirthday(c.cell), c.birthday) << c.cell.toStdString();
    }
}

// Empties the member, vehicle and money tables before each test, so the queries below can expect
// exact contents for whole tables.
class MemberImport : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        exec({u"DELETE FROM Member"_s, u"DELETE FROM C_CarBasic"_s, u"DELETE FROM M_Money"_s,
              u"DELETE FROM Member_Account"_s, u"DELETE FROM Member_Account_FKJL"_s});
    }
    // Writes each value as a text cell, so numbers and dates reach the import as typed text. The
    // first inner list becomes the heading row. The file name is fixed, so a second call in one
    // test writes to the same path.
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
        const QString path = m_dir.filePath(u"members.xlsx"_s);
        QString error;
        EXPECT_TRUE(spreadsheet::writeXlsx(contents, path, &error)) << error.toStdString();
        return path;
    }
    QString column(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
    // The grid has one row per member field, and column 1 holds the box that picks the sheet
    // column for it.
    static QStringList choices(TF_M_InputMerber_New &d, int field)
    {
        auto *box = static_cast<QComboBox *>(d.StringGrid1->cellWidget(field, 1));
        QStringList list;
        for (int i = 0; i < box->count(); ++i) {
            list << box->itemText(i);
        }
        return list;
    }

    // Removed with the fixture object, so each test starts with an empty directory.
    QTemporaryDir m_dir;
};

TEST_F(MemberImport, everyRowIsOneSaveWithItsLogLineAndARefusalDoesNotStopTheRest)
{
    // Kept as text because it is pasted into the SQL that measures the difference after the
    // import.
    const QString cashBefore = column(u"SELECT CAST(dqje AS TEXT) FROM Settlement WHERE Settlement = '现金'"_s);
    // The third data row repeats H1 and is refused. The fourth has no number and ends the run, so
    // H9 after it is neither saved nor logged. " H1 " is stored trimmed.
    const QString path = sheet({
        {u"会员编号"_s, u"姓名"_s, u"会员积分"_s, u"卡内金额"_s, u"加入日期"_s, u"会员生日"_s, u"车牌号码"_s, u"备注"_s,
         u"会员类型"_s},
        {u" H1 "_s, u"张三"_s, u"12"_s, u"100"_s, u"2026-03-08"_s, u"3-8"_s, u"粤B12345"_s, u"老客户"_s, u"普通会员"_s},
        {u"H2"_s, u"李四"_s, u"abc"_s, u""_s, u"不是日期"_s, u""_s, u""_s, u""_s, u"普通会员"_s},
        {u"H1"_s, u"重复"_s, u"0"_s, u"0"_s, u""_s, u""_s, u""_s, u""_s, u"普通会员"_s},
        {u""_s, u"没有编号"_s, u"0"_s, u"0"_s, u""_s, u""_s, u""_s, u""_s},
        {u"H9"_s, u"编号之后"_s, u"0"_s, u"0"_s, u""_s, u""_s, u""_s, u""_s, u"普通会员"_s},
    });
    TF_M_InputMerber_New import;
    import.BitBtn1->click();
    // Before a file is opened no field is mapped, so the run is refused with this message.
    EXPECT_EQ(dialogs->texts(), QStringList{u"请选会员编号对应字段！"_s});
    import.openFile(path);
    // Titles equal to the field titles are mapped at once; "姓名" is not "会员姓名".
    EXPECT_EQ(import.index_t.mid(0, 5), (QList<int>{1, 0, 9, 3, 4}));
    // Nine headings and the "无" entry make ten choices. In index_t a 0 means not mapped and other
    // values count columns from 1, so the member type in the ninth column gives 9. Field 1, the
    // name, stayed at 0 and is set to column 2 by hand.
    EXPECT_EQ(choices(import, 1).size(), 10);
    import.setMapping(1, 2);
    test_support::screenshot(import, u"TF_M_InputMerber_New"_s);
    import.BitBtn1->click();

    const QStringList log = import.Memo1->toPlainText().split(u'\n');
    // An opening line, one line for each of the three rows tried, and the closing line.
    ASSERT_EQ(log.size(), 5) << import.Memo1->toPlainText().toStdString();
    EXPECT_EQ(log[0], u"开始导入数据"_s);
    EXPECT_EQ(log[1], u"导入会员：张三成功"_s);
    EXPECT_EQ(log[2], u"导入会员：李四成功"_s);
    // The reason itself is not pinned to a wording; the next check asks only that there is one
    // after the prefix.
    EXPECT_TRUE(log[3].startsWith(u"导入会员：重复失败，失败原因："_s)) << log[3].toStdString();
    EXPECT_GT(log[3].size(), QString(u"导入会员：重复失败，失败原因："_s).size());
    EXPECT_EQ(log[4], u"导入会员完成；导入成功2个，导入失败1个"_s);
    test_support::screenshot(import, u"TF_M_InputMerber_New_log"_s);

    // H2 shows how unusable cells come in: "abc" points and an empty balance become 0, and the
    // text that is no date leaves Add_RQ empty. The remark gets the import's own prefix even when
    // the cell is empty.
    EXPECT_EQ(column(u"SELECT M_ID || ':' || M_Name || ':' || CAST(M_Integral AS TEXT) || ':' || "
                     "CAST(CAST(M_Money AS INTEGER) AS TEXT) || ':' || COALESCE(Add_RQ, '') || ':' || M_Birthday || "
                     "':' || M_Bz FROM Member ORDER BY M_ID"_s),
              u"H1:张三:12:100:2026-03-08:03-08:导入会员；老客户|H2:李四:0:0:::导入会员；"_s);
    // H2 had no plate, so no vehicle row is made for it.
    EXPECT_EQ(column(u"SELECT M_ID || ':' || C_CarNO FROM C_CarBasic"_s), u"H1:粤B12345"_s);
    // The balance is an opening balance: no money came into the cash account.
    EXPECT_EQ(column(u"SELECT CAST(CAST(dqje - "_s + cashBefore +
                     u" AS INTEGER) AS TEXT) FROM Settlement WHERE Settlement = '现金'"_s),
              u"0"_s);
}

TEST_F(MemberImport, anEmptyFirstNumberImportsNothingAndOnlyFiftyColumnsAreOffered)
{
    // Sixty headings, of which only the first equals a field title, so just the number field is
    // mapped.
    std::vector<QString> headers{u"会员编号"_s};
    for (int c = 2; c <= 60; ++c) {
        headers.push_back(u"列%1"_s.arg(c));
    }
    // The one data row has a text in its second cell and nothing under the number.
    std::vector<QString> empty(headers.size(), QString());
    empty[1] = u"有名无号"_s;
    TF_M_InputMerber_New import;
    import.openFile(sheet({headers, empty}));
    EXPECT_EQ(choices(import, 0).size(), 51); // "无" and the first fifty
    import.BitBtn1->click();
    // The row without a number ends the run at once and counts neither as imported nor as failed.
    EXPECT_EQ(import.Memo1->toPlainText(), u"开始导入数据\n导入会员完成；导入成功0个，导入失败0个"_s);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM Member"_s), u"0"_s);
}

} // namespace
