// The report-design window: each button opens its own shipped template in the designer, never
// another document's, and every template it names ships with the program.
#include "printing/TF_Report.h"
#include "printing/U_Print.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(TF_Report, eachButtonOpensItsOwnShippedTemplate)
{
    const QString folder = qEnvironmentVariable("WX_SOURCE_DIR") + u"/report"_s;
    U_Print::setReportFolder(folder);
    QString opened;
    TF_Report::setDesignerRun([&](const QString &path) { opened = path; });
    TF_Report form;
    const struct
    {
        int button;
        const char16_t *file;
    } cases[] = {{1, u"rkd.xml"},   {2, u"thd.xml"},   {3, u"xsd.xml"},  {4, u"xsthd.xml"},  {5, u"gjd.xml"},
                 {6, u"wxd.xml"},   {7, u"dbd.xml"},   {8, u"bsd.xml"},  {9, u"byd.xml"},    {10, u"fkd.xml"},
                 {11, u"skd.xml"},  {13, u"pgd.xml"},  {14, u"lld.xml"}, {15, u"wxjsd.xml"}, {16, u"cgdd.xml"},
                 {17, u"xsdd.xml"}, {18, u"xshhd.xml"}};
    for (const auto &c : cases) {
        opened.clear();
        ASSERT_NE(form.button(c.button), nullptr) << c.button;
        form.button(c.button)->click();
        const QString expected = QDir(folder).filePath(QString::fromUtf16(c.file));
        EXPECT_EQ(opened, expected) << c.button;
        EXPECT_TRUE(QFileInfo::exists(expected)) << expected.toStdString();
    }
}

TEST(TF_Report, exitButtonClosesWithoutOpeningAnything)
{
    bool opened = false;
    TF_Report::setDesignerRun([&](const QString &) { opened = true; });
    TF_Report form;
    form.show();
    form.button(12)->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(opened);
    EXPECT_EQ(form.button(12)->text(), u"退出"_s);
}

} // namespace
