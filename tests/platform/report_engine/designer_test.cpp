// The designer driven as an operator would: open a template, drag an object, edit properties,
// insert a variable, save, and read the file back.
#include "report_engine/designer/design_items.h"
#include "report_engine/designer/report_designer.h"
#include "report_engine/report_template_xml.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGraphicsView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::report_engine;
using namespace Qt::Literals::StringLiterals;

namespace {

// Works the designer window on template files in a temporary folder, so the sample in the test
// tree stays as it is. Edits come in through mouse events, through child widgets found by object
// name, or through the designer's own methods, and are checked in reportTemplate(). Saved files
// are read back with loadTemplateFile to show that the edit reached the disk. Band and object
// numbers are positions in the sample template, so reordering its bands breaks these tests.
const QString sampleTemplate = QString::fromUtf8(WX_REPORT_TESTS_DIR) + u"/page_break_repeats_headers/template.xml"_s;

// Moves in five equal steps between press and release, the last one exactly at the end point; a
// drag of 50 pixels passes 10, 20, 30, 40 and 50.
void drag(QWidget *viewport, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    const int steps = 5;
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        // No button causes a move, so the first button argument is NoButton; the second says that
        // the left one is held, which makes this a drag and not a hover.
        QMouseEvent move(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

} // namespace

TEST(Designer, movesAnObjectWithTheMouseAndSavesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"xsd.xml"_s);
    ASSERT_TRUE(QFile::copy(sampleTemplate, path));

    ReportDesigner designer;
    ASSERT_TRUE(designer.open(path)) << designer.statusText().toStdString();
    designer.show();
    // The mapping from scene to viewport depends on the view's size and scroll position, so the
    // window must be up before points are computed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    auto *view = designer.findChild<QGraphicsView *>(u"designView"_s);
    ASSERT_TRUE(view);

    // the customer text of the report title band (band 1, object 0) at x 0, y 0, 100 x 6 mm
    ObjectItem *item = designer.objectItem(1, 0);
    ASSERT_TRUE(item);
    const QPoint start = view->mapFromScene(item->mapToScene(QPointF(40, 10)));
    // Converts 8 mm to viewport pixels: millimetres to scene units by designPixelsPerMm, then by
    // the view's horizontal scale. The cast drops a fraction of a pixel, so the result is compared
    // within one snap step.
    drag(view->viewport(), start, start + QPoint(int(view->transform().m11() * 8 * designPixelsPerMm), 0));
    const QRectF moved = designer.reportTemplate().bands[1].objects[0].rect;
    EXPECT_NEAR(moved.x(), 8.0, designSnapMm);
    // An unchanged width shows that the drag moved the object and did not resize it.
    EXPECT_DOUBLE_EQ(moved.width(), 100.0);
    EXPECT_DOUBLE_EQ(std::fmod(moved.x(), designSnapMm), 0.0); // snapped

    // the property panel edits the selected object; a variable is inserted by double-click
    designer.selectObject(1, 0);
    auto *text = designer.findChild<QPlainTextEdit *>(u"textEdit"_s);
    text->setPlainText(u"客户："_s);
    // setPlainText leaves the cursor at the start, and the variable is expected behind the label.
    text->moveCursor(QTextCursor::End);
    designer.setVariables({u"客户"_s, u"联系电话"_s});
    auto *variables = designer.findChild<QListWidget *>(u"variableList"_s);
    QListWidgetItem *phone = variables->item(1);
    emit variables->itemDoubleClicked(phone);
    EXPECT_EQ(designer.reportTemplate().bands[1].objects[0].text, u"客户：[联系电话]"_s);

    // Setting WX_REPORT_KEEP_DIR to a folder keeps a picture of the window for viewing; the test
    // result does not depend on it.
    if (const QString keep = qEnvironmentVariable("WX_REPORT_KEEP_DIR"); !keep.isEmpty())
        designer.grab().save(keep + u"/designer.png"_s);

    QString error;
    ASSERT_TRUE(designer.save(&error)) << error.toStdString();
    const std::optional<ReportTemplate> back = loadTemplateFile(path, &error);
    ASSERT_TRUE(back) << error.toStdString();
    // Comparing the whole template also catches properties that the edit did not touch but the XML
    // round trip lost.
    EXPECT_EQ(*back, designer.reportTemplate());
    EXPECT_NEAR(back->bands[1].objects[0].rect.x(), 8.0, designSnapMm);
    EXPECT_EQ(back->bands.size(), 7);
}

TEST(Designer, resizesABandAndAddsAndDeletesObjects)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"rkd.xml"_s);
    ASSERT_TRUE(QFile::copy(sampleTemplate, path));
    ReportDesigner designer;
    ASSERT_TRUE(designer.open(path));
    designer.selectBand(3); // the data band
    auto *height = designer.findChild<QDoubleSpinBox *>(u"bandHeightBox"_s);
    height->setValue(9);
    EXPECT_DOUBLE_EQ(designer.reportTemplate().bands[3].height, 9.0);

    const qsizetype before = designer.reportTemplate().bands[3].objects.size();
    designer.addObject(ObjectKind::Barcode, u"[RMDBDataSet1.\"T_P_Tm\"]"_s);
    ASSERT_EQ(designer.reportTemplate().bands[3].objects.size(), before + 1);
    // The new object goes to the end of the band, so its index equals the old count. It is also
    // selected, which is why deleteSelection() removes this one.
    EXPECT_EQ(designer.selectedObject(), int(before));
    designer.deleteSelection();
    EXPECT_EQ(designer.reportTemplate().bands[3].objects.size(), before);

    designer.addBand(BandKind::GroupHeader);
    // placed before the data band it groups
    EXPECT_EQ(designer.reportTemplate().bands[3].kind, BandKind::GroupHeader);
    // The insertion pushes the data band from 3 to 4; band numbers taken before addBand() no
    // longer fit.
    EXPECT_EQ(designer.reportTemplate().bands[4].kind, BandKind::MasterData);
    ASSERT_TRUE(designer.save());
    EXPECT_EQ(loadTemplateFile(path, nullptr)->bands[3].kind, BandKind::GroupHeader);
}

// A button whose template file is missing must not show or overwrite another document's layout:
// it opens an empty template that is saved under its own name.
TEST(Designer, missingTemplateOpensEmptyAndSavesUnderItsOwnName)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(u"xsd.xml"_s);
    ASSERT_TRUE(QFile::copy(sampleTemplate, other));
    const QByteArray otherBefore = [&] {
        QFile f(other);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    ReportDesigner designer;
    // Another document is opened first so that anything left over from it would show up after the
    // next open.
    ASSERT_TRUE(designer.open(other));
    const QString missing = dir.filePath(u"wxjsd.xml"_s);
    // A missing file counts as a successful open, and only the status text tells the operator; an
    // unreadable file makes open() return false.
    EXPECT_TRUE(designer.open(missing));
    EXPECT_TRUE(designer.statusText().startsWith(u"报表模板文件不存在："_s)) << designer.statusText().toStdString();
    EXPECT_EQ(designer.reportTemplate().bands.size(), 3); // the empty template, not the sale's
    designer.addObject(ObjectKind::Text, u"维修结算"_s);
    ASSERT_TRUE(designer.save());
    EXPECT_TRUE(QFile::exists(missing));
    QFile f(other);
    f.open(QIODevice::ReadOnly);
    // Compares the raw bytes, so even a rewrite with the same layout would be noticed.
    EXPECT_EQ(f.readAll(), otherBefore);
}

TEST(Designer, unreadableTemplateIsKeptAsBackupBeforeTheFirstSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bsd.xml"_s);
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Well-formed XML with an unknown band kind, so it is the template reader that refuses it.
    broken.write("<report><band kind=\"nonsense\"/></report>");
    broken.close();
    ReportDesigner designer;
    EXPECT_FALSE(designer.open(path));
    // Saving is still allowed after the failed open and goes to the same path, so the old content
    // has to be moved or copied away before it is replaced.
    ASSERT_TRUE(designer.save());
    QFile backup(path + u".bak"_s);
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // The word occurs only in the broken file, so finding it shows that the backup holds the old
    // content and not the new template.
    EXPECT_TRUE(backup.readAll().contains("nonsense"));
    EXPECT_TRUE(loadTemplateFile(path, nullptr));
}
