// One case per folder: template.xml laid out over data.json must give expected.txt (the page
// list's text form). WX_UPDATE_GOLDEN=1 rewrites expected.txt after a deliberate layout change.
#include "report_engine/report_template_xml.h"
#include "report_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace report_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Makes one test out of each folder that holds a template: goldenCases() lists the folder names,
// and each becomes the parameter of one GoldenLayout run. The run loads the template, lays it out
// over the JSON data and compares the dumped pages with the stored text.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList goldenCases()
{
    QStringList cases;
    const QDir dir(QString::fromUtf8(WX_REPORT_TESTS_DIR));
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (QFile::exists(dir.filePath(name + u"/template.xml"_s)))
            cases << name;
    }
    return cases;
}

class GoldenLayout : public ::testing::TestWithParam<QString>
{
};

TEST_P(GoldenLayout, pageListMatchesExpected)
{
    const QString dir = QString::fromUtf8(WX_REPORT_TESTS_DIR) + u'/' + GetParam() + u'/';
    QString error;
    const std::optional<ReportTemplate> report = loadTemplateFile(dir + u"template.xml"_s, &error);
    ASSERT_TRUE(report) << error.toStdString();
    const Fixture fixture = fixtureFromJson(readFile(dir + u"data.json"_s));
    const LayoutResult result = layoutReport(fixture.input(*report));
    QString actual = dumpPageList(result.pages);
    // Warnings are part of the compared text, so a new or lost warning fails the case even when
    // the pages are the same.
    for (const QString &w : result.warnings)
        actual += u"warning "_s + w + u'\n';

    if (qEnvironmentVariableIntValue("WX_UPDATE_GOLDEN") == 1) {
        QFile out(dir + u"expected.txt"_s);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual.toUtf8());
        return;
    }
    // A missing expected.txt reads as empty, so a new case with any output fails until the file
    // has been written.
    EXPECT_EQ(QString::fromUtf8(readFile(dir + u"expected.txt"_s)).toStdString(), actual.toStdString());
}

// The folder name also becomes the test name, so it may hold only letters, digits and underscores,
// as gtest demands.
INSTANTIATE_TEST_SUITE_P(Cases, GoldenLayout, ::testing::ValuesIn(goldenCases().toVector()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

} // namespace
