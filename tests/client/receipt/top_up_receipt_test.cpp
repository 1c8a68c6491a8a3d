// Print_hycz: the older top-up receipt from SysSetup.ini [F_Print_Setup], byte for byte, and read
// back as the printer would show it.
#include "printing/U_Print_receipt.h"
#include "raw_printer/gbk.h"
#include "raw_printer/memory_spooler.h"
#include "receipt_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using platform::raw_printer::MemorySpooler;
using receipt::ReceiptOutcome;

namespace {

constexpr QByteArrayView pulse("\x1B\x70\x00\x3C\x3F", 5);

class TopUpReceipt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        record.hykh = u"A001"_s;
        record.hymc = u"张三"_s;
        record.rq = u"2026-12-15 10:00:00"_s;
        record.knje = Currency::fromUnits(3505000);
        record.czje = Currency::fromInteger(100);
        record.yhje = Currency::fromUnits(205000);
        record.czy = u"admin"_s;
        record.fkfs = u"现金"_s;
    }

    // A new file each time: the settings reader caches a file it has seen.
    QString settings(const QString &copies, const QString &printer = u"POS58"_s)
    {
        return receipt_test::writeIni(dir, u"SysSetup%1.ini"_s.arg(++m_files),
                                      u"[F_Print_Setup]\nPrint_Name=%1\nbt1=欢迎光临\nbt2=汽配会员店\njz1=谢谢惠顾\n"
                                      "jz2=\nkh=2\nqx=1\nfs=%2\n"_s.arg(printer, copies));
    }

    receipt::ReceiptResult print(const QString &ini)
    {
        return U_Print::Print_hycz(record, ini, spooler, QDateTime(QDate(2026, 12, 15), QTime(10, 1, 2)));
    }

    QTemporaryDir dir;
    U_Record::TPrint_Hycz record;
    MemorySpooler spooler{{u"POS58"_s}};

private:
    int m_files = 0;
};

} // namespace

// Titles are centred by their width on the printer (GBK bytes); the first version counted
// characters, which put a title of four ideographs two double-width columns right of centre.
TEST_F(TopUpReceipt, matchesFixtureByteForByte)
{
    const receipt::ReceiptResult result = print(settings(u"1"_s));
    EXPECT_EQ(result.outcome, ReceiptOutcome::Printed) << result.error.toStdString();
    ASSERT_EQ(spooler.jobs().size(), 1);
    EXPECT_EQ(spooler.jobs()[0].jobName, u"POS_Print"_s);
    EXPECT_SAME_BYTES(receipt_test::readHexFixture(u"top_up_receipt.hex"_s), spooler.jobs()[0].bytes);
}

TEST_F(TopUpReceipt, readBack_showsCentredTitlesAnd32ColumnLines)
{
    print(settings(u"1"_s));
    ASSERT_EQ(spooler.jobs().size(), 1);
    const QStringList lines = receipt_test::textLines(spooler.jobs()[0].bytes);
    ASSERT_EQ(lines.size(), 23);
    EXPECT_EQ(lines[0], u"    欢迎光临"_s); // double width: 4 + 8 of 16 wide columns
    EXPECT_EQ(lines[1], u"           汽配会员店"_s);
    EXPECT_EQ(lines[2], QString(32, u'*'));
    EXPECT_EQ(lines[3], u"         会员充值"_s);
    EXPECT_EQ(lines[8], u"卡内余额：350.5元"_s);
    EXPECT_EQ(lines[12], u"实际存入：120.5元"_s);
    EXPECT_EQ(lines[16], u"打印时间：2026-12-15 10:01:02"_s);
    EXPECT_EQ(lines[17], u"备注："_s);
    EXPECT_EQ(lines[18], QString(32, u'*'));
    // both footers, the empty one too, then kh = 2 blank lines
    EXPECT_EQ(lines.mid(19), (QStringList{u"谢谢惠顾"_s, u""_s, u""_s, u""_s}));
    for (const QString &line : lines) {
        const qsizetype columns = platform::raw_printer::toGbk(line).bytes.size();
        EXPECT_LE(columns, 32) << line.toStdString();
    }
}

TEST_F(TopUpReceipt, copies_repeatTheWholeReceiptAfterOnePulse)
{
    const QByteArray one = receipt_test::readHexFixture(u"top_up_receipt.hex"_s);
    ASSERT_TRUE(one.startsWith(pulse));
    const QByteArray copy = one.mid(pulse.size());

    print(settings(u"2"_s));
    print(settings(u"0"_s));
    ASSERT_EQ(spooler.jobs().size(), 2);
    EXPECT_SAME_BYTES(pulse.toByteArray() + copy + copy, spooler.jobs()[0].bytes);
    EXPECT_SAME_BYTES(pulse.toByteArray(), spooler.jobs()[1].bytes);
}

TEST_F(TopUpReceipt, printerProblems_printNothingAndSayWhy)
{
    EXPECT_EQ(print(settings(u"1"_s, u""_s)).outcome, ReceiptOutcome::NoPrinter);
    EXPECT_EQ(print(dir.filePath(u"absent.ini"_s)).outcome, ReceiptOutcome::NoPrinter);

    const receipt::ReceiptResult unknown = print(settings(u"1"_s, u"Kitchen"_s));
    EXPECT_EQ(unknown.outcome, ReceiptOutcome::PrinterUnavailable);
    EXPECT_TRUE(unknown.error.contains(u"Kitchen"_s));

    spooler.setRefuseJobs(true);
    const receipt::ReceiptResult refused = print(settings(u"1"_s));
    EXPECT_EQ(refused.outcome, ReceiptOutcome::Failed);
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_TRUE(spooler.jobs().isEmpty());
}
