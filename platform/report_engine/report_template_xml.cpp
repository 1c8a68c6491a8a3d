/*
 * Reads report templates from XML and writes them back. Loading a file hands its bytes to a
 * Reader, which walks the stream once, from the root to the page and bands and from a band to its
 * objects, and notes the first error it meets. That error stops the loops and makes the whole
 * result nullopt, so a half-read template never reaches the caller. Writing goes the other way and
 * leaves out a number of attributes whose value the reader would fill in by itself, so the
 * defaults on both sides have to agree.
 */
#include "report_template_xml.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace platform::report_engine {

namespace {

struct KindName
{
    ObjectKind kind;
    QString tag;
};

// One table serves both directions, so a new ObjectKind needs its row here: without it the writer
// falls back to "text" and the object reads back as a text.
const QList<KindName> &objectTags()
{
    static const QList<KindName> tags = {
        {ObjectKind::Text, u"text"_s}, {ObjectKind::MoneyText, u"money"_s}, {ObjectKind::Line, u"line"_s},
        {ObjectKind::Rect, u"rect"_s}, {ObjectKind::Picture, u"picture"_s}, {ObjectKind::Barcode, u"barcode"_s},
    };
    return tags;
}

QString objectTag(ObjectKind kind)
{
    for (const KindName &k : objectTags()) {
        if (k.kind == kind)
            return k.tag;
    }
    return u"text"_s;
}

// Tags are matched with regard to case, unlike the band kinds. An unknown tag is not an error:
// readBand() skips that element and goes on.
std::optional<ObjectKind> objectKindFromTag(QStringView tag)
{
    for (const KindName &k : objectTags()) {
        if (k.tag == tag)
            return k.kind;
    }
    return std::nullopt;
}

// Takes the letters in any order and case and passes over others: "RL" gives 4 | 1 = 5, the same
// as "lr". Repeated letters change nothing.
int frameFromText(QStringView text)
{
    int frame = FrameNone;
    for (QChar c : text) {
        switch (c.toLower().unicode()) {
        case 'l':
            frame |= FrameLeft;
            break;
        case 't':
            frame |= FrameTop;
            break;
        case 'r':
            frame |= FrameRight;
            break;
        case 'b':
            frame |= FrameBottom;
            break;
        default:
            break;
        }
    }
    return frame;
}

// Ten significant digits drop the noise of binary fractions: 0.1 + 0.2 is written as "0.3", and
// 210 as plain "210".
QString number(double v)
{
    return QString::number(v, 'g', 10);
}

// Serves one document: the stream position and the first error live in the object, so a second
// read() would not start again from the top. The read methods expect the stream to stand on the
// start tag of their element and leave it on the matching end tag, unless an error is noted.
class Reader
{
public:
    explicit Reader(const QByteArray &xml) : m_xml(xml) {}

    std::optional<ReportTemplate> read(QString *error)
    {
        ReportTemplate report;
        report.bands.clear();
        // An empty input or one that is broken before its first element also ends here, and is
        // reported as not being a report template.
        if (!m_xml.readNextStartElement() || m_xml.name() != u"report") {
            fail(u"不是报表模板文件（缺少 report 元素）"_s);
        } else {
            report.title = m_xml.attributes().value(QLatin1StringView("title")).toString();
            // readNextStartElement() returns false at the end tag of the root as well as on broken
            // XML, so the loop's end alone does not tell success; hasError() is asked after it.
            while (m_error.isEmpty() && m_xml.readNextStartElement()) {
                if (m_xml.name() == u"page")
                    readPage(report.page);
                else if (m_xml.name() == u"band")
                    readBand(report);
                else
                    m_xml.skipCurrentElement();
            }
        }
        // Malformed XML, such as a file cut off in the middle, shows up here. An error already
        // noted by a read method has priority.
        if (m_error.isEmpty() && m_xml.hasError())
            fail(m_xml.errorString());
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error;
            return std::nullopt;
        }
        return report;
    }

private:
    // Keeps the first error, since later ones may just follow from it. The line number is that of
    // the stream at the moment of the call, so a check has to run before the reader moves on. The
    // reason is put in last, so a "%1" inside it is not taken for a place marker.
    void fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = u"报表模板有误（第%1行）：%2"_s.arg(m_xml.lineNumber()).arg(why);
    }

    // A missing or empty attribute gives the fallback without an error. Text that is no number,
    // and also "inf" or "nan", notes an error and still returns the fallback, so callers run on
    // with a usable value and read() rejects the template at the end.
    double num(QStringView attribute, double fallback)
    {
        const QStringView value = m_xml.attributes().value(attribute.toString());
        if (value.isEmpty())
            return fallback;
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            fail(u"属性 %1 不是数字：%2"_s.arg(attribute.toString(), value.toString()));
            return fallback;
        }
        return v;
    }

    // The fallback counts only for a missing or empty attribute. Other text than "1" or "true" is
    // false, so "yes" turns off a flag whose fallback is true.
    bool flag(QStringView attribute, bool fallback)
    {
        const QStringView value = m_xml.attributes().value(attribute.toString());
        if (value.isEmpty())
            return fallback;
        return value == u"1" || value.compare(u"true", Qt::CaseInsensitive) == 0;
    }

    QString text(QStringView attribute) { return m_xml.attributes().value(attribute.toString()).toString(); }

    void readPage(PageSetup &page)
    {
        // The preset goes first and the single attributes then override it: paper "A5" with
        // left="12" and nothing else gives width 148, margins 12 and 8, and so 128 mm of content
        // width. After the other order the preset would wipe out the stored sizes.
        const QString paper = text(u"paper");
        if (!paper.isEmpty() && !applyPaperPreset(page, paper))
            page.paper = u"custom"_s;
        page.width = num(u"width", page.width);
        page.height = num(u"height", page.height);
        page.marginLeft = num(u"left", page.marginLeft);
        page.marginTop = num(u"top", page.marginTop);
        page.marginRight = num(u"right", page.marginRight);
        page.marginBottom = num(u"bottom", page.marginBottom);
        // A height of 0 is allowed, as it marks a roll; a width of 0 is not, nor are margins that
        // leave no room between them.
        if (page.width <= 0 || page.height < 0 || page.contentWidth() <= 0)
            fail(u"纸张尺寸或页边距无效"_s);
        // Moves to the end tag of the page element. Without it the next readNextStartElement() in
        // read() would meet that end tag, return false and end the loop before the bands.
        m_xml.skipCurrentElement();
    }

    void readBand(ReportTemplate &report)
    {
        Band band;
        const std::optional<BandKind> kind = bandKindFromName(m_xml.attributes().value(QLatin1StringView("kind")));
        // Unlike an unknown object tag, an unknown band kind fails the whole template. The stream
        // still stands on the band's start tag at this return, which does no harm because the
        // noted error ends the loop in read().
        if (!kind) {
            fail(u"未知的区域类型：%1"_s.arg(text(u"kind")));
            return;
        }
        band.kind = *kind;
        band.height = num(u"height", band.height);
        band.dataSource = text(u"dataSource");
        band.condition = text(u"condition");
        band.stretch = flag(u"stretch", false);
        band.repeatOnNewPage = flag(u"repeat", band.repeatOnNewPage);
        if (band.height < 0)
            fail(u"区域高度无效"_s);
        // Only master and detail bands walk the rows of a source, so only they must name one.
        if (band.isData() && band.dataSource.isEmpty())
            fail(u"数据区域没有指定数据源"_s);
        // Ends on the band's own end tag, from where read() goes on to the next band. Objects keep
        // their order in the file.
        while (m_error.isEmpty() && m_xml.readNextStartElement()) {
            const std::optional<ObjectKind> objectKind = objectKindFromTag(m_xml.name());
            if (!objectKind) {
                m_xml.skipCurrentElement();
                continue;
            }
            band.objects.append(readObject(*objectKind));
        }
        report.bands.append(band);
    }

    // Reads the same attributes for all kinds of object; those that do not matter to a kind are
    // simply absent and take their defaults.
    ReportObject readObject(ObjectKind kind)
    {
        ReportObject o;
        o.kind = kind;
        o.name = text(u"name");
        o.rect = QRectF(num(u"x", 0), num(u"y", 0), num(u"w", 0), num(u"h", 0));
        // A line may have a negative size, because it runs from corner to corner: x="50" w="-20"
        // draws towards the left, to 30. For the other kinds the rectangle is a box.
        if (kind != ObjectKind::Line && (o.rect.width() < 0 || o.rect.height() < 0))
            fail(u"对象尺寸无效"_s);
        if (const QString family = text(u"font"); !family.isEmpty())
            o.font.family = family;
        o.font.pointSize = num(u"size", o.font.pointSize);
        if (o.font.pointSize <= 0)
            fail(u"字号无效"_s);
        o.font.bold = flag(u"bold", false);
        o.font.italic = flag(u"italic", false);
        o.font.underline = flag(u"underline", false);
        const QStringView align = m_xml.attributes().value(QLatin1StringView("align"));
        // Unknown words do not fail: they give the default, here left, and below middle and Code
        // 128. The comparison is exact, so "Center" counts as unknown.
        o.hAlign = align == u"center" ? HAlign::Center : align == u"right" ? HAlign::Right : HAlign::Left;
        const QStringView valign = m_xml.attributes().value(QLatin1StringView("valign"));
        o.vAlign = valign == u"top" ? VAlign::Top : valign == u"bottom" ? VAlign::Bottom : VAlign::Middle;
        o.frame = frameFromText(m_xml.attributes().value(QLatin1StringView("frame")));
        // In an object "width" is the thickness of its lines; the width of its box is "w".
        o.lineWidth = num(u"width", o.lineWidth);
        o.format = text(u"format");
        o.wordWrap = flag(u"wrap", false);
        o.stretch = flag(u"stretch", false);
        const QStringView type = m_xml.attributes().value(QLatin1StringView("type"));
        o.barcodeType = type == u"ean13" ? BarcodeType::Ean13
                        : type == u"qr"  ? BarcodeType::QrCode
                                         : BarcodeType::Code128;
        o.barcodeShowText = flag(u"showText", true);
        o.keepAspect = flag(u"keepAspect", true);
        o.pictureData = QByteArray::fromBase64(m_xml.attributes().value(QLatin1StringView("data")).toLatin1());
        // Has to be the last read: it moves the stream to the object's end tag, where the
        // attributes are no longer at hand. Text directly inside the element is kept, and child
        // elements are skipped together with theirs.
        o.text = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
        return o;
    }

    QXmlStreamReader m_xml;
    QString m_error;
};

} // namespace

std::optional<ReportTemplate> parseTemplate(const QByteArray &xml, QString *error)
{
    return Reader(xml).read(error);
}

std::optional<ReportTemplate> loadTemplateFile(const QString &path, QString *error)
{
    // A missing file is tested apart from one that cannot be opened, to give the operator a
    // message of its own.
    QFile file(path);
    if (!file.exists()) {
        if (error)
            *error = u"报表模板文件不存在：%1"_s.arg(QFileInfo(path).filePath());
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"无法读取报表模板文件：%1（%2）"_s.arg(path, file.errorString());
        return std::nullopt;
    }
    QString why;
    // The parser knows only the line, so the path is put in front of its message here.
    std::optional<ReportTemplate> report = parseTemplate(file.readAll(), &why);
    if (!report && error)
        *error = u"%1：%2"_s.arg(path, why);
    return report;
}

// Writes what Reader reads. An attribute may be left out only if the reader's fallback gives the
// same value, so changing a default in report_template.h also changes the meaning of files saved
// without that attribute.
QByteArray serializeTemplate(const ReportTemplate &report)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(u"report"_s);
    w.writeAttribute(u"version"_s, u"1"_s);
    w.writeAttribute(u"title"_s, report.title);

    const PageSetup &p = report.page;
    w.writeEmptyElement(u"page"_s);
    // The paper name and all six measures are written, so an A4 page with its left margin set to
    // 15 reads back with 15: the reader applies the preset and then the stored values.
    w.writeAttribute(u"paper"_s, p.paper);
    w.writeAttribute(u"width"_s, number(p.width));
    w.writeAttribute(u"height"_s, number(p.height));
    w.writeAttribute(u"left"_s, number(p.marginLeft));
    w.writeAttribute(u"top"_s, number(p.marginTop));
    w.writeAttribute(u"right"_s, number(p.marginRight));
    w.writeAttribute(u"bottom"_s, number(p.marginBottom));

    // Supplies the font family that the reader assumes when the attribute is missing.
    const ReportObject defaults;
    for (const Band &band : report.bands) {
        w.writeStartElement(u"band"_s);
        w.writeAttribute(u"kind"_s, bandKindName(band.kind));
        w.writeAttribute(u"height"_s, number(band.height));
        if (!band.dataSource.isEmpty())
            w.writeAttribute(u"dataSource"_s, band.dataSource);
        if (!band.condition.isEmpty())
            w.writeAttribute(u"condition"_s, band.condition);
        if (band.stretch)
            w.writeAttribute(u"stretch"_s, u"1"_s);
        // Written as "0" too, because a missing attribute reads as true. For the other kinds of
        // band the value is not stored and comes back as true.
        if (band.kind == BandKind::DataHeader || band.kind == BandKind::GroupHeader)
            w.writeAttribute(u"repeat"_s, band.repeatOnNewPage ? u"1"_s : u"0"_s);
        for (const ReportObject &o : band.objects) {
            w.writeStartElement(objectTag(o.kind));
            if (!o.name.isEmpty())
                w.writeAttribute(u"name"_s, o.name);
            w.writeAttribute(u"x"_s, number(o.rect.x()));
            w.writeAttribute(u"y"_s, number(o.rect.y()));
            w.writeAttribute(u"w"_s, number(o.rect.width()));
            w.writeAttribute(u"h"_s, number(o.rect.height()));
            // Font and alignment are stored only where text is shown. For a line, a frame or a
            // picture these fields come back as the defaults, whatever they held before.
            const bool hasText = o.kind == ObjectKind::Text || o.kind == ObjectKind::MoneyText ||
                                 (o.kind == ObjectKind::Barcode && o.barcodeShowText);
            if (hasText) {
                if (o.font.family != defaults.font.family)
                    w.writeAttribute(u"font"_s, o.font.family);
                w.writeAttribute(u"size"_s, number(o.font.pointSize));
                if (o.font.bold)
                    w.writeAttribute(u"bold"_s, u"1"_s);
                if (o.font.italic)
                    w.writeAttribute(u"italic"_s, u"1"_s);
                if (o.font.underline)
                    w.writeAttribute(u"underline"_s, u"1"_s);
                if (o.hAlign != HAlign::Left)
                    w.writeAttribute(u"align"_s, o.hAlign == HAlign::Center ? u"center"_s : u"right"_s);
                if (o.vAlign != VAlign::Middle)
                    w.writeAttribute(u"valign"_s, o.vAlign == VAlign::Top ? u"top"_s : u"bottom"_s);
            }
            if (o.frame != FrameNone)
                w.writeAttribute(u"frame"_s, frameSidesText(o.frame));
            // A line and a rectangle have a thickness without any frame sides, so they store it in
            // any case.
            if (o.frame != FrameNone || o.kind == ObjectKind::Line || o.kind == ObjectKind::Rect)
                w.writeAttribute(u"width"_s, number(o.lineWidth));
            if (!o.format.isEmpty())
                w.writeAttribute(u"format"_s, o.format);
            if (o.wordWrap)
                w.writeAttribute(u"wrap"_s, u"1"_s);
            if (o.stretch)
                w.writeAttribute(u"stretch"_s, u"1"_s);
            if (o.kind == ObjectKind::Barcode) {
                w.writeAttribute(u"type"_s, o.barcodeType == BarcodeType::Ean13    ? u"ean13"_s
                                            : o.barcodeType == BarcodeType::QrCode ? u"qr"_s
                                                                                   : u"code128"_s);
                // Written in both states because the reader takes a missing value as true; the
                // same goes for "keepAspect" below.
                w.writeAttribute(u"showText"_s, o.barcodeShowText ? u"1"_s : u"0"_s);
            }
            if (o.kind == ObjectKind::Picture) {
                w.writeAttribute(u"keepAspect"_s, o.keepAspect ? u"1"_s : u"0"_s);
                // Base64 keeps the picture's bytes intact inside an XML attribute, and the reader
                // decodes them again.
                if (!o.pictureData.isEmpty())
                    w.writeAttribute(u"data"_s, QString::fromLatin1(o.pictureData.toBase64()));
            }
            // The text is the element's content, not an attribute; writeCharacters() escapes signs
            // such as "<" and "&", so expressions with them come back unchanged.
            if (!o.text.isEmpty())
                w.writeCharacters(o.text);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool saveTemplateFile(const ReportTemplate &report, const QString &path, QString *error)
{
    QSaveFile file(path);
    // QSaveFile collects the data in a temporary file and replaces the target only in commit(), so
    // an earlier template stays whole when opening or writing fails. The steps run left to right
    // and the first failure skips the rest.
    if (!file.open(QIODevice::WriteOnly) || file.write(serializeTemplate(report)) < 0 || !file.commit()) {
        if (error)
            *error = u"无法保存报表模板文件：%1（%2）"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace platform::report_engine
