/*
 * Holds the fixed tables behind a template, paper sizes and band names, and the lookups between
 * their columns. The tables are built on first use and shared by the functions here. The name that
 * bandKindName() gives is one that bandKindFromName() takes back, so a kind written to a template
 * file reads back as itself; the caption is a separate text for display. A paper name that is not
 * in the table leaves the page set-up untouched.
 */
#include "report_template.h"

using namespace Qt::Literals::StringLiterals;

namespace platform::report_engine {

namespace {

struct PaperPreset
{
    QString name;
    double width;
    double height;
    double margin;
};

// Sizes are in mm, with one margin for all four sides. A height of 0 makes PageSetup::isRoll()
// true: "roll76" with margin 3 leaves 76 - 3 - 3 = 70 mm of content width.
const QList<PaperPreset> &paperPresets()
{
    // The rolls have no page height: a receipt is as long as its content.
    static const QList<PaperPreset> presets = {
        {u"A4"_s, 210, 297, 10}, {u"A5"_s, 148, 210, 8},  {u"form210x95"_s, 210, 95, 5},
        {u"roll76"_s, 76, 0, 3}, {u"roll58"_s, 58, 0, 2},
    };
    return presets;
}

struct BandName
{
    BandKind kind;
    QString name;
    QString caption;
};

// A new BandKind needs its row here: without one bandKindName() gives an empty string, which
// bandKindFromName() does not accept.
const QList<BandName> &bandNames()
{
    static const QList<BandName> names = {
        {BandKind::ReportTitle, u"reportTitle"_s, u"报表标题"_s},
        {BandKind::PageHeader, u"pageHeader"_s, u"页头"_s},
        {BandKind::PageFooter, u"pageFooter"_s, u"页脚"_s},
        {BandKind::DataHeader, u"dataHeader"_s, u"数据表头"_s},
        {BandKind::GroupHeader, u"groupHeader"_s, u"分组头"_s},
        {BandKind::MasterData, u"masterData"_s, u"主数据"_s},
        {BandKind::DetailData, u"detailData"_s, u"明细数据"_s},
        {BandKind::GroupFooter, u"groupFooter"_s, u"分组尾"_s},
        {BandKind::DataFooter, u"dataFooter"_s, u"数据表尾"_s},
        {BandKind::Summary, u"summary"_s, u"报表合计"_s},
    };
    return names;
}

} // namespace

bool applyPaperPreset(PageSetup &page, const QString &paper)
{
    for (const PaperPreset &preset : paperPresets()) {
        if (preset.name.compare(paper, Qt::CaseInsensitive) == 0) {
            // Stores the table's spelling, so "a4" becomes "A4".
            page.paper = preset.name;
            page.width = preset.width;
            page.height = preset.height;
            page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = preset.margin;
            return true;
        }
    }
    return false;
}

QString frameSidesText(int frame)
{
    // The sides are bits, so 5 (left 1 + right 4) gives "lr"; the template reader turns the
    // letters back into bits.
    QString s;
    if (frame & FrameLeft)
        s += u'l';
    if (frame & FrameTop)
        s += u't';
    if (frame & FrameRight)
        s += u'r';
    if (frame & FrameBottom)
        s += u'b';
    return s;
}

QStringList paperPresetNames()
{
    QStringList names;
    for (const PaperPreset &preset : paperPresets())
        names << preset.name;
    return names;
}

QString bandKindName(BandKind kind)
{
    for (const BandName &n : bandNames()) {
        if (n.kind == kind)
            return n.name;
    }
    return {};
}

std::optional<BandKind> bandKindFromName(QStringView name)
{
    for (const BandName &n : bandNames()) {
        if (name.compare(n.name, Qt::CaseInsensitive) == 0)
            return n.kind;
    }
    return std::nullopt;
}

QString bandKindCaption(BandKind kind)
{
    for (const BandName &n : bandNames()) {
        if (n.kind == kind)
            return n.caption;
    }
    return {};
}

} // namespace platform::report_engine
