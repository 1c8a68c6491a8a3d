// Labels laid out with the shipped templates, drawn to PNG and their barcodes read back with
// zbarimg.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <labels/label_report.h>

using namespace Qt::Literals::StringLiterals;
namespace labels = platform::labels;

namespace {

QString templatePath(const QString &name)
{
    // WX_SOURCE_DIR has to name the source tree, so the tests lay out the templates in its BarCode
    // folder rather than copies.
    return QDir(QString::fromLocal8Bit(qgetenv("WX_SOURCE_DIR"))).filePath(u"BarCode/"_s + name);
}

// Builds one row per code. Only the first field and the code differ between rows; the first takes
// the code's last three characters, so 4006381333931 gives P931.
labels::LabelSource source(const QStringList &codes)
{
    labels::LabelSource s;
    for (const QString &code : codes) {
        s.append({u"P"_s + code.right(3), u"机油滤清器"_s, code, u"35.00"_s, u"32.00"_s, u"个"_s, u"W712"_s, u"曼牌"_s,
                  u"德国"_s, u"滤清器"_s});
    }
    return s;
}

// The symbols zbarimg finds in a picture, as "TYPE:data" lines.
QStringList readBarcodes(const QImage &image, const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    if (!image.save(path)) {
        // A text that no test expects, so a failed save shows up in the comparison instead of
        // passing for a picture without barcodes.
        return {u"<cannot save>"_s};
    }
    QProcess zbar;
    zbar.start(u"zbarimg"_s, {u"--quiet"_s, path});
    zbar.waitForFinished(30000);
    QStringList found = QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Sorted because the order in which symbols are found on a sheet is not part of the check;
    // expected lists are therefore written in sorted order. If zbarimg cannot run, the list is
    // empty and the comparison fails.
    found.sort();
    return found;
}

TEST(Labels, shippedTemplatesPrintBarcodesThatScanBack)
{
    QTemporaryDir dir;
    // One case per symbology. zbarimg puts the type before the data, so the scan proves both the
    // kind of barcode and its content.
    const struct
    {
        const char16_t *file;
        const char16_t *code;
        const char16_t *scanned;
    } cases[] = {
        {u"Code128_40x30.xml", u"A-1024/x", u"CODE-128:A-1024/x"},
        {u"EAN13_50x30.xml", u"4006381333931", u"EAN-13:4006381333931"},
        {u"QR_50x40.xml", u"P-000123", u"QR-Code:P-000123"},
    };
    for (const auto &c : cases) {
        const QString file = QString::fromUtf16(c.file);
        SCOPED_TRACE(file.toStdString());
        QString error;
        const auto layout = labels::layoutLabels(templatePath(file), source({QString::fromUtf16(c.code)}), &error);
        ASSERT_TRUE(layout) << error.toStdString();
        EXPECT_TRUE(layout->warnings.isEmpty()) << layout->warnings.join(u'|').toStdString();
        ASSERT_EQ(layout->pages.pages.size(), 1u);
        const QImage image = labels::renderSheet(layout->pages, 1, 12);
        EXPECT_EQ(readBarcodes(image, dir, file + u".png"_s), QStringList{QString::fromUtf16(c.scanned)});
    }
}

TEST(Labels, aRunIsOneLabelAPageAndTheSheetShowsThemAll)
{
    // More labels than the old fixed array held, so the run cannot be capped.
    QStringList codes;
    // Codes run from C0000 to C1004, padded to four digits.
    for (int i = 0; i < 1005; ++i) {
        codes.append(u"C"_s + QString::number(i).rightJustified(4, u'0'));
    }
    QString error;
    const auto layout = labels::layoutLabels(templatePath(u"Code128_40x30.xml"_s), source(codes), &error);
    ASSERT_TRUE(layout) << error.toStdString();
    ASSERT_EQ(layout->pages.pages.size(), 1005u);

    platform::report_engine::PageList sheet;
    // Six pages in three columns make two rows, which the size checks below rely on.
    sheet.pages.assign(layout->pages.pages.begin(), layout->pages.pages.begin() + 6);
    const QImage image = labels::renderSheet(sheet, 3, 12);
    // Three labels 40 wide at scale 12 take 1440 pixels, and two rows 30 high take 720. The sheet
    // must be larger than the bare labels in both directions.
    EXPECT_GT(image.width(), 3 * 40 * 12);
    EXPECT_GT(image.height(), 2 * 30 * 12);
    QTemporaryDir dir;
    EXPECT_EQ(readBarcodes(image, dir, u"sheet.png"_s),
              (QStringList{u"CODE-128:C0000"_s, u"CODE-128:C0001"_s, u"CODE-128:C0002"_s, u"CODE-128:C0003"_s,
                           u"CODE-128:C0004"_s, u"CODE-128:C0005"_s}));
    // The variable holds the path to save to, for looking at the sheet after the temporary folder
    // is gone.
    if (!qEnvironmentVariableIsEmpty("WX_KEEP_LABEL_SHEET")) {
        image.save(qEnvironmentVariable("WX_KEEP_LABEL_SHEET"));
    }
}

TEST(Labels, unusableTemplateOrCodeIsReported)
{
    QString error;
    EXPECT_FALSE(labels::layoutLabels(templatePath(u"missing.xml"_s), source({u"1"_s}), &error));
    EXPECT_FALSE(error.isEmpty());

    // EAN-13 encodes digits only. Such a code does not fail the whole layout: a result comes back,
    // with the problem in its warnings.
    const auto layout = labels::layoutLabels(templatePath(u"EAN13_50x30.xml"_s), source({u"ABC"_s}), &error);
    ASSERT_TRUE(layout) << error.toStdString();
    EXPECT_FALSE(layout->warnings.isEmpty());
}

TEST(Labels, templateListHoldsOnlyTemplateFiles)
{
    QTemporaryDir dir;
    // A folder with a matching name shows that the extension alone is not enough to be listed. The
    // expected list is in name order, although b.xml is created first.
    QDir(dir.path()).mkdir(u"sub.xml"_s);
    for (const QString &name : {u"b.xml"_s, u"a.xml"_s, u"notes.txt"_s}) {
        QFile f(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(labels::labelTemplates(dir.path()), (QStringList{u"a.xml"_s, u"b.xml"_s}));
}

} // namespace

int main(int argc, char **argv)
{
    // Has to exist before the tests run, as Qt needs a QGuiApplication to draw text into an image.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
