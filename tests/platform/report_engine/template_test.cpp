// Template files: reading, writing, refusing bad files, and a report never keeping the template of
// another document after a failed load.
#include "report_engine/report.h"
#include "report_engine/report_template_xml.h"
#include "report_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// One object each of text with a font, line, barcode, framed cell, money text and picture, most
// with values set away from the defaults. A new template property should be set here too; left at
// its default, its loss in the XML would go unnoticed by the round trip.
ReportTemplate sampleTemplate()
{
    ReportTemplate t;
    t.title = u"入库单"_s;
    applyPaperPreset(t.page, u"form210x95"_s);
    Band header;
    header.kind = BandKind::PageHeader;
    header.height = 12;
    ReportObject title;
    title.rect = QRectF(0, 0, 200, 8);
    // Holds <, & and > as well as quotes, so writing it without escaping would break the file or
    // change the text.
    title.text = u"[单位名称]入库单 <&> \"引号\""_s;
    title.font.pointSize = 15;
    title.font.bold = true;
    title.hAlign = HAlign::Center;
    header.objects << title;
    ReportObject line;
    line.kind = ObjectKind::Line;
    // A horizontal line has zero height, which QRectF counts as empty; it must survive saving all
    // the same.
    line.rect = QRectF(0, 10, 200, 0);
    line.lineWidth = 0.5;
    header.objects << line;
    ReportObject code;
    code.kind = ObjectKind::Barcode;
    code.barcodeType = BarcodeType::QrCode;
    code.rect = QRectF(180, 0, 10, 10);
    code.text = u"[单号]"_s;
    header.objects << code;
    Band data;
    data.kind = BandKind::MasterData;
    data.dataSource = u"RMDBDataSet1"_s;
    data.stretch = true;
    ReportObject cell;
    cell.rect = QRectF(0, 0, 50, 6);
    cell.text = u"[RMDBDataSet1.\"P_Name\"]"_s;
    cell.frame = FrameAll;
    cell.wordWrap = cell.stretch = true;
    cell.format = u"0.00"_s;
    data.objects << cell;
    ReportObject money;
    money.kind = ObjectKind::MoneyText;
    money.rect = QRectF(50, 0, 80, 6);
    money.text = u"[SUM(RMDBDataSet1.\"zje\")]"_s;
    data.objects << money;
    ReportObject logo;
    logo.kind = ObjectKind::Picture;
    logo.rect = QRectF(130, 0, 20, 6);
    // The length is given because the bytes are data: 0x89 plus nine letters makes ten. That first
    // byte is not valid UTF-8 on its own, so the picture cannot be written to the XML as plain
    // text.
    logo.pictureData = QByteArray("\x89PNG-bytes", 10);
    data.objects << logo;
    t.bands << header << data;
    return t;
}

} // namespace

// Bands and objects are compared one by one first, so that a failure names the band and object, as
// in 1/2 for the picture. The comparison of whole templates at the end covers the rest, such as
// the title and the band properties.
TEST(TemplateXml, roundTripKeepsEveryProperty)
{
    const ReportTemplate t = sampleTemplate();
    QString error;
    const std::optional<ReportTemplate> back = parseTemplate(serializeTemplate(t), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->page, t.page);
    // Fatal on purpose, like the check on the object count: the loops index both templates by the
    // sizes of the original.
    ASSERT_EQ(back->bands.size(), t.bands.size());
    for (int b = 0; b < t.bands.size(); ++b) {
        ASSERT_EQ(back->bands[b].objects.size(), t.bands[b].objects.size());
        for (int o = 0; o < t.bands[b].objects.size(); ++o)
            EXPECT_EQ(back->bands[b].objects[o], t.bands[b].objects[o]) << b << "/" << o;
    }
    EXPECT_EQ(*back, t);
}

TEST(TemplateXml, refusesBrokenFilesWithAReason)
{
    // `reasonPart` need only occur somewhere in the message, so the wording around it may change.
    struct Case
    {
        const char *xml;
        const char *reasonPart;
    };
    // Each entry breaks one thing. The page, for example, is 10 wide with margins of 6 and 6,
    // which leaves 10 - 12 = -2 for the content. The last entry is cut off before its closing
    // tags.
    const Case cases[] = {
        {"<html/>", "report"},
        {"<report><band kind=\"sideways\" height=\"5\"/></report>", "sideways"},
        {"<report><band kind=\"masterData\" height=\"5\"/></report>", "数据源"},
        {"<report><band kind=\"pageHeader\" height=\"x\"/></report>", "height"},
        {"<report><page width=\"10\" left=\"6\" right=\"6\"/></report>", "页边距"},
        {"<report><band kind=\"pageHeader\" height=\"5\"><text size=\"0\">a</text></band></report>", "字号"},
        {"<report><band kind=\"pageHeader\" height=\"5\">", "第"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(parseTemplate(QByteArray(c.xml), &error)) << c.xml;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reasonPart))) << c.xml << " -> " << error.toStdString();
    }
}

// Loading runs before anything is saved, so the path is known to be missing and the message must
// carry it in full. Saving does not create missing folders: it fails and gives a reason.
TEST(TemplateXml, saveLeavesNoPartialFileAndLoadReportsAMissingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"rkd.xml"_s);
    QString error;
    EXPECT_FALSE(loadTemplateFile(path, &error));
    EXPECT_EQ(error, u"报表模板文件不存在：%1"_s.arg(path));

    ASSERT_TRUE(saveTemplateFile(sampleTemplate(), path, &error)) << error.toStdString();
    EXPECT_EQ(*loadTemplateFile(path, &error), sampleTemplate());
    EXPECT_FALSE(saveTemplateFile(sampleTemplate(), dir.filePath(u"no/such/folder/x.xml"_s), &error));
    EXPECT_TRUE(error.startsWith(u"无法保存报表模板文件"_s));
}

// A print routine loads its template and prints whatever the report holds. A missing file must not
// leave the previous document's template in place.
TEST(Report, failedLoadDropsThePreviousTemplate)
{
    QTemporaryDir dir;
    const QString sale = dir.filePath(u"xsd.xml"_s);
    ASSERT_TRUE(saveTemplateFile(sampleTemplate(), sale, nullptr));

    Report report;
    ASSERT_TRUE(report.loadFromFile(sale));
    // Proves that the report could be laid out before the failed load, so the refusals below come
    // from that load.
    ASSERT_TRUE(report.prepare());

    QString error;
    EXPECT_FALSE(report.loadFromFile(dir.filePath(u"thd.xml"_s), &error));
    EXPECT_FALSE(report.hasTemplate());
    QString prepareError;
    // The reason of the failed load is kept and given again here, so a caller that ignored the
    // result of loadFromFile still learns which problem stopped the print.
    EXPECT_FALSE(report.prepare(&prepareError));
    EXPECT_TRUE(prepareError.startsWith(u"报表模板文件不存在："_s)) << prepareError.toStdString();
    // The export must fail before it creates a file, as an empty PDF would look like a finished
    // one.
    EXPECT_FALSE(report.exportPdf(dir.filePath(u"out.pdf"_s)));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"out.pdf"_s)));
}

// Three codes can be drawn. The fourth is EAN-13 data ending in X, which is not a digit, so it
// must be left out with a warning while the others still appear.
TEST(Layout, barcodesEncodeOrReportWhyNot)
{
    ReportTemplate t;
    Band band;
    band.kind = BandKind::ReportTitle;
    band.height = 30;
    // The first EAN-13 has twelve digits, one short of the full code, and is still expected to be
    // drawn. The QR text mixes Chinese with ASCII.
    for (const auto &[type, data] :
         {std::pair{BarcodeType::Code128, u"CK202612150001"_s}, std::pair{BarcodeType::Ean13, u"690123456789"_s},
          std::pair{BarcodeType::QrCode, u"单号CK202612150001"_s}, std::pair{BarcodeType::Ean13, u"69012345678X"_s}}) {
        ReportObject o;
        o.kind = ObjectKind::Barcode;
        o.barcodeType = type;
        o.rect = QRectF(0, 0, 40, 20);
        o.text = data;
        band.objects << o;
    }
    t.bands << band;
    const Fixture fixture;
    const LayoutResult result = layoutReport(fixture.input(t));
    ASSERT_EQ(result.pages.pages.size(), 1u);
    // Points into the pages of `result`, so it is usable only while `result` lives unchanged.
    std::vector<const Primitive *> codes;
    for (const Primitive &p : result.pages.pages[0].items) {
        if (p.kind == Primitive::Kind::Barcode)
            codes.push_back(&p);
    }
    ASSERT_EQ(codes.size(), 3u);
    for (const Primitive *code : codes) {
        EXPECT_GT(code->bars.size(), 10u) << code->text.toStdString();
        // The object sits at 0,0 in its band, but positions on the page include the margins, hence
        // the offset of 10. The extra 0.01 in height allows for rounding in the bars.
        for (const QRectF &bar : code->bars)
            EXPECT_TRUE(QRectF(10, 10, 40, 20.01).contains(bar)) << code->text.toStdString();
    }
    // The message has to name the refused data, so a user can find the wrong code.
    ASSERT_EQ(result.warnings.size(), 1);
    EXPECT_TRUE(result.warnings[0].contains(u"69012345678X"_s));
}
