// The mark laid over every page of a report and the gate asked before every output: where the
// mark goes whatever the template holds, and that a closed gate lets nothing out.
#include "report_engine/page_overlay.h"
#include "report_engine/preview/preview_dialog.h"
#include "report_engine/report.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::report_engine;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString mark = u"编辑副本 非结算单据"_s;

Primitive text(const QString &t, const QRectF &rect)
{
    Primitive p;
    p.text = t;
    p.rect = rect;
    return p;
}

// An A4 page with the bill number where `anchorLeft` says, and a line of the lines band.
Page billPage(double anchorLeft)
{
    Page page;
    page.size = QSizeF(210, 297);
    page.items = {text(u"单号：WX202612150001"_s, QRectF(anchorLeft, 20, 60, 5)),
                  text(u"机油滤芯"_s, QRectF(10, 40, 40, 5))};
    return page;
}

ReportTemplate oneTextTemplate()
{
    ReportTemplate t;
    Band title;
    title.kind = BandKind::ReportTitle;
    title.height = 10;
    ReportObject o;
    o.rect = QRectF(0, 0, 80, 8);
    o.text = u"维修单 WX1"_s;
    title.objects << o;
    t.bands << title;
    return t;
}

} // namespace

TEST(Overlay, theMarkGoesOverEveryPageBesideTheAnchorOrInTheCorner)
{
    PageList pages;
    pages.pages = {billPage(10), billPage(135), billPage(170),
                   Page{QSizeF(210, 297), {text(u"续页"_s, QRectF(10, 10, 40, 5))}}};
    applyOverlay(pages, {mark, u"WX202612150001"_s});
    for (const Page &page : pages.pages) {
        ASSERT_GE(page.items.size(), 2u);
        const Primitive &across = page.items[page.items.size() - 2];
        const Primitive &beside = page.items.back();
        EXPECT_EQ(across.text, mark);
        EXPECT_NE(across.angle, 0);
        EXPECT_NEAR(across.rect.center().x(), 105, 0.5);
        EXPECT_NEAR(across.rect.center().y(), 148.5, 0.5);
        EXPECT_EQ(beside.text, mark);
        EXPECT_EQ(beside.angle, 0);
        EXPECT_LE(beside.rect.right(), page.size.width());
    }
    // Room to the right of the number: on its row, after it.
    const Primitive &roomy = pages.pages[0].items.back();
    EXPECT_GT(roomy.rect.left(), 10);
    EXPECT_NEAR(roomy.rect.center().y(), 22.5, 0.5);
    EXPECT_EQ(roomy.font.pointSize, 10);
    // Little room: still on its row, in smaller type.
    const Primitive &tight = pages.pages[1].items.back();
    EXPECT_NEAR(tight.rect.center().y(), 22.5, 0.5);
    EXPECT_LT(tight.font.pointSize, 10);
    // No room for the smallest type: under the number.
    const Primitive &under = pages.pages[2].items.back();
    EXPECT_GE(under.rect.top(), 25);
    EXPECT_EQ(under.font.pointSize, 10);
    // A page without the number: the top right corner.
    const Primitive &corner = pages.pages[3].items.back();
    EXPECT_LT(corner.rect.top(), 10);
    EXPECT_GT(corner.rect.left(), 105);

    PageList untouched;
    untouched.pages = {billPage(10)};
    applyOverlay(untouched, {});
    EXPECT_EQ(untouched.pages[0].items.size(), 2u);
}

TEST(Overlay, aClosedGateLetsNoPrintOrPdfOut)
{
    QTemporaryDir dir;
    Report report;
    report.setTemplate(oneTextTemplate());
    report.setOverlay({mark, u"WX1"_s});
    int asked = 0;
    bool open = false;
    report.setOutputGate([&] {
        ++asked;
        return open;
    });
    const QString pdf = dir.filePath(u"copy.pdf"_s);
    QString error;
    EXPECT_FALSE(report.exportPdf(pdf, &error));
    PrintOptions toFile;
    toFile.outputFile = dir.filePath(u"printed.pdf"_s);
    EXPECT_FALSE(report.print(toFile, nullptr, &error));
    // Opening the preview shows the pages only; its print and PDF buttons ask the gate (below).
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(toFile.outputFile));

    open = true;
    ASSERT_TRUE(report.exportPdf(pdf, &error)) << error.toStdString();
    EXPECT_EQ(asked, 3);
    const std::optional<LayoutResult> laid = report.prepare();
    ASSERT_TRUE(laid);
    EXPECT_EQ(laid->pages.pages.at(0).items.back().text, mark);

    // The preview's own buttons ask the same gate.
    PreviewDialog preview(laid->pages);
    preview.setOutputGate([&] {
        ++asked;
        return false;
    });
    setPreviewHooks({[&](QWidget *, const QString &, const QString &, const QString &) {
                         return dir.filePath(u"from_preview.pdf"_s);
                     },
                     {}});
    EXPECT_FALSE(preview.saveAsPdf());
    EXPECT_EQ(asked, 4);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"from_preview.pdf"_s)));
    setPreviewHooks({[](QWidget *, const QString &, const QString &, const QString &) { return QString(); }, {}});
}
