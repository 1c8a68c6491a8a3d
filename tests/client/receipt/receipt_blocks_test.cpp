// The blocks of the raw receipt: fitting cells, titles, blank lines, and a whole receipt composed
// from them in the member receipts' order, compared byte for byte; and what a failing printer does.
#include "printing/U_Print_receipt.h"
#include "raw_printer/gbk.h"
#include "raw_printer/memory_spooler.h"
#include "receipt_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using platform::raw_printer::MemorySpooler;
using platform::raw_printer::toGbk;
using receipt::ReceiptJob;
using receipt::ReceiptOutcome;

namespace {

// Keeps only the encoded bytes, so expected values can be written as text and compared with what
// the blocks send. What else toGbk returns is dropped.
QByteArray gbk(const QString &text)
{
    return toGbk(text).bytes;
}

// Runs blocks on an open, started job of a memory printer and returns what they wrote.
QByteArray written(const std::function<void(ReceiptJob &)> &blocks)
{
    MemorySpooler spooler({u"POS58"_s});
    ReceiptJob job(spooler);
    EXPECT_TRUE(job.open(u"POS58"_s, nullptr));
    // Blocks may write only after Print_Begin. It adds no bytes of its own, which is why the cases
    // below can expect an empty result when a block writes nothing.
    U_Print::Print_Begin(job);
    blocks(job);
    // Read while the document is still open: Print_End is not called, so this is the text gathered
    // so far and not a job taken from the spooler.
    return job.bytes();
}

} // namespace

// The count is in bytes, which equal printer columns: an ideograph takes two. Short text is padded
// with blanks up to the count. When the cut would fall inside a double-byte character, that
// character is dropped whole and no blank replaces it, so the cell ends up one byte short: 配件名称 is
// 8 bytes, and a count of 5 gives 4.
TEST(LeftStrEx, fitsToBytesWithoutSplittingADoubleByteCharacter)
{
    struct Case
    {
        QString text;
        int count;
        QByteArray expected;
    };
    // The cut has to be found by walking the characters from the start. Looking at the byte next
    // to the cut is not enough, since a second byte can have the value of an ASCII character: in
    // 丂a with count 2, the 40 belongs to 丂 and must stay.
    const Case cases[] = {
        {u"配件"_s, 8, gbk(u"配件"_s) + "    "},
        {u"配件名称"_s, 5, gbk(u"配件"_s)}, // byte 5 starts 名: one narrower
        {u"配件名称"_s, 4, gbk(u"配件"_s)},
        {u"配件"_s, 2, gbk(u"配"_s)}, // byte 2 is the second byte of 配, whatever its value
        {u"a配件"_s, 2, "a"},
        {u"a配件"_s, 3, "a" + gbk(u"配"_s)},
        {u"丂丂"_s, 3, gbk(u"丂"_s)}, // 丂 is 81 40: its second byte looks like "@"
        {u"丂a"_s, 2, gbk(u"丂"_s)},
        {u"ABCDEFGHIJKL"_s, 10, "ABCDEFGHIJ"},
        {u"12.5元"_s, 8, gbk(u"12.5元"_s) + "  "},
        {u""_s, 3, "   "},
        {u""_s, 50, QByteArray(39, ' ')}, // the padding never exceeded 39 spaces
        {u"配件"_s, 0, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(U_Print::LeftStrEx(gbk(c.text), c.count), c.expected) << c.text.toStdString() << " " << c.count;
    }
}

// The first title is centred in 16 columns and the second in 32, the padding being half of what is
// left: 8 bytes give (16 - 8) / 2 = 4 blanks for bt1 and (32 - 8) / 2 = 12 for bt2. A title as
// wide as its line or wider, such as the 34 bytes below, gets no padding and is written whole. An
// empty title produces no line, not even a line feed.
TEST(Print_Bt, centresByByteWidthAndNeverCuts)
{
    struct Case
    {
        QString bt1, bt2;
        QByteArray expected;
    };
    const QString four = u"欢迎光临"_s;                           // 8 bytes
    const QString sixteen = u"汽车配件会员中心"_s;                // 16 bytes
    const QString wide = u"汽车配件维修会员中心欢迎您再次光临"_s; // 34 bytes
    const Case cases[] = {
        {four, u""_s, "    " + gbk(four) + "\n"},
        {u""_s, four, QByteArray(12, ' ') + gbk(four) + "\n"},
        {four, four, "    " + gbk(four) + "\n" + QByteArray(12, ' ') + gbk(four) + "\n"},
        {sixteen, u""_s, gbk(sixteen) + "\n"},
        {u""_s, wide, gbk(wide) + "\n"},
        {u"AB"_s, u""_s, "       AB\n"},
        {u""_s, u""_s, ""},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = written([&](ReceiptJob &job) { U_Print::Print_Bt(job, gbk(c.bt1), gbk(c.bt2)); });
        EXPECT_EQ(bytes, c.expected) << c.bt1.toStdString() << "|" << c.bt2.toStdString();
    }
}

// A count of zero or less writes nothing, and an empty footer is skipped without leaving a blank
// line.
TEST(Print_kh_Print_Jz, writeOnlyWhatIsAsked)
{
    EXPECT_EQ(written([](ReceiptJob &job) { U_Print::Print_kh(job, 0); }), "");
    EXPECT_EQ(written([](ReceiptJob &job) { U_Print::Print_kh(job, -2); }), "");
    EXPECT_EQ(written([](ReceiptJob &job) { U_Print::Print_kh(job, 3); }), "\n\n\n");
    EXPECT_EQ(written([](ReceiptJob &job) { U_Print::Print_Jz(job, u""_s, u""_s); }), "");
    EXPECT_EQ(written([](ReceiptJob &job) { U_Print::Print_Jz(job, u""_s, u"谢谢"_s); }), gbk(u"谢谢"_s) + "\n");
}

// Sets up a complete two-copy layout and a memory printer that knows only POS58, so that each test
// changes just the setting it is about and then inspects the jobs the spooler received.
class BlockReceipt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        layout.P_Name = u"POS58"_s;
        layout.bt1 = u"欢迎光临"_s;
        layout.bt2 = u"汽配会员店"_s;
        layout.jz1 = u"谢谢惠顾"_s;
        layout.XP_KH = 3;
        layout.fs = 2;
        layout.qx = true;
        QImage square(2, 2, QImage::Format_RGB32);
        square.fill(Qt::black);
        layout.Image_Str1 = receipt_test::writeBmp(dir, u"logo.bmp"_s, square);
        // This file is never created, although its flag is switched on below, so every receipt
        // that prints pictures meets a missing one.
        layout.Image_Str2 = dir.filePath(u"missing-qr.bmp"_s);
        layout.XP_Image1 = layout.XP_Image2 = true;
    }

    static void body(ReceiptJob &job)
    {
        job.writeLine(QString::fromLatin1(U_Print::asteriskRuler));
        job.writeLine(u"会员卡号：A001"_s);
        // LeftStrEx works on encoded bytes, so the text is encoded first. The first cell comes out
        // 4 bytes wide instead of 5 and the second is padded from 6 to 8.
        job.write(U_Print::LeftStrEx(job.encode(u"配件名称"_s), 5) + U_Print::LeftStrEx(job.encode(u"12.5元"_s), 8));
        job.writeLine(u"张工"_s);
        job.writeLine(QString::fromLatin1(U_Print::hyphenRuler));
    }

    // Has to live as long as the test: its destructor deletes the picture that layout points to.
    QTemporaryDir dir;
    U_Record::TPrint_Record layout;
    MemorySpooler spooler{{u"POS58"_s}};
};

TEST_F(BlockReceipt, printWithLayout_matchesFixtureAndSkipsTheMissingPicture)
{
    const receipt::ReceiptResult result = U_Print::printWithLayout(layout, spooler, body);

    EXPECT_EQ(result.outcome, ReceiptOutcome::Printed) << result.error.toStdString();
    ASSERT_EQ(spooler.jobs().size(), 1);
    EXPECT_EQ(spooler.jobs()[0].printer, u"POS58"_s);
    EXPECT_EQ(spooler.jobs()[0].jobName, u"POS_Print"_s);
    EXPECT_SAME_BYTES(receipt_test::readHexFixture(u"block_receipt.hex"_s), spooler.jobs()[0].bytes);
    // the missing picture is named once, although both copies left it out
    ASSERT_EQ(result.notices.size(), 1);
    EXPECT_TRUE(result.notices[0].contains(layout.Image_Str2));
    EXPECT_TRUE(result.unencodable.isEmpty());
}

// The drawer pulse is sent once, ahead of the copies, so with fs = 0 neither titles nor body are
// written but the five pulse bytes still go out as a job.
TEST_F(BlockReceipt, noCopies_stillSendsTheJobWithTheDrawerPulse)
{
    layout.fs = 0;
    const receipt::ReceiptResult result = U_Print::printWithLayout(layout, spooler, body);
    EXPECT_EQ(result.outcome, ReceiptOutcome::Printed);
    ASSERT_EQ(spooler.jobs().size(), 1);
    EXPECT_EQ(spooler.jobs()[0].bytes, QByteArray("\x1B\x70\x00\x3C\x3F", 5));
}

TEST_F(BlockReceipt, unencodableCharacters_printAsQuestionMarkAndAreReported)
{
    // Clears the pictures, whose data textLines cannot read. fs is not set again, so the lines
    // expected once below also rely on the record's own default of one copy.
    layout = {};
    layout.P_Name = u"POS58"_s;
    layout.XP_KH = 0;
    layout.bt1 = u"€店¥"_s;
    const auto bodyWithSymbols = [](ReceiptJob &job) { job.writeLine(u"会员：李☃¥"_s); };
    const receipt::ReceiptResult result = U_Print::printWithLayout(layout, spooler, bodyWithSymbols);
    EXPECT_EQ(result.outcome, ReceiptOutcome::Printed);
    ASSERT_EQ(spooler.jobs().size(), 1);
    const QStringList lines = receipt_test::textLines(spooler.jobs()[0].bytes);
    // The padding counts encoded bytes: 1 for €, 2 for 店 and 1 for the question mark make 4, and
    // (16 - 4) / 2 = 6 blanks.
    EXPECT_EQ(lines, (QStringList{u"      €店?"_s, u"会员：李??"_s}));
    // Each character is reported once, in order of first appearance: ¥ comes from the title, so it
    // precedes ☃ even though the body has them the other way round.
    EXPECT_EQ(result.unencodable, u"¥☃"_s);
}

// The spooler's results used to be ignored, so a refused receipt was lost without a word. Each
// failure now comes back with its reason, and nothing reaches the printer.
TEST_F(BlockReceipt, printerFailures_areReportedAndPrintNothing)
{
    struct Case
    {
        const char *what;
        // Stored as a function because it must run after the layout and spooler have been reset
        // for its case; done earlier, its change would be wiped out.
        std::function<void()> arrange;
        ReceiptOutcome outcome;
    };
    const Case cases[] = {
        {"no printer configured", [&] { layout.P_Name.clear(); }, ReceiptOutcome::NoPrinter},
        {"unknown printer", [&] { layout.P_Name = u"Kitchen"_s; }, ReceiptOutcome::PrinterUnavailable},
        {"job refused", [&] { spooler.setRefuseJobs(true); }, ReceiptOutcome::Failed},
        {"write refused", [&] { spooler.setWriteLimit(10); }, ReceiptOutcome::Failed},
    };
    for (const Case &c : cases) {
        // gtest calls SetUp once per test, not per case. Without this call and the new spooler, a
        // cleared printer name or a refusal would carry over into the next case.
        SetUp();
        spooler = MemorySpooler({u"POS58"_s});
        c.arrange();
        const receipt::ReceiptResult result = U_Print::printWithLayout(layout, spooler, body);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_FALSE(result.error.isEmpty()) << c.what;
        EXPECT_TRUE(spooler.jobs().isEmpty()) << c.what;
    }
}

// An early write is remembered: Print_Begin does not clear the error, and Print_End then returns
// false and hands nothing to the spooler.
TEST(ReceiptJob, writingOutsideTheDocument_spoilsTheJob)
{
    MemorySpooler spooler({u"POS58"_s});
    ReceiptJob job(spooler);
    ASSERT_TRUE(job.open(u"POS58"_s, nullptr));
    U_Print::Print_qx(job); // before Print_Begin
    U_Print::Print_Begin(job);
    QString error;
    EXPECT_FALSE(U_Print::Print_End(job, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(spooler.jobs().isEmpty());
}
