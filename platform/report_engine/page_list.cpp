/*
 * Writes a page list as plain text so that layouts can be compared line by line. Pages and
 * primitives come out in their stored order, each primitive with the details that belong to its
 * kind, and its frame last.
 */
#include "page_list.h"

using namespace Qt::Literals::StringLiterals;

namespace platform::report_engine {

namespace {

// QString::number() ignores the locale, so the decimal sign is a dot on every machine. One decimal
// is kept: 210 is written as 210.0 and 9.96 as 10.0.
QString mm(double v)
{
    return QString::number(v, 'f', 1);
}

QString box(const QRectF &r)
{
    return u"%1,%2 %3x%4"_s.arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()));
}

} // namespace

QString dumpPageList(const PageList &pages)
{
    QString out;
    int number = 0;
    for (const Page &page : pages.pages) {
        out += u"page %1 %2x%3\n"_s.arg(++number).arg(mm(page.size.width()), mm(page.size.height()));
        for (const Primitive &p : page.items) {
            switch (p.kind) {
            case Primitive::Kind::Text: {
                QString text = p.text;
                // Backslashes are doubled first; done later, this would double the ones added for
                // line breaks and quotes as well. Escaping the line breaks keeps a wrapped text on
                // one line of the dump.
                text.replace(u'\\', u"\\\\"_s).replace(u'\n', u"\\n"_s).replace(u'"', u"\\\""_s);
                out += u"  text %1 \"%2\" size=%3"_s.arg(box(p.rect), text).arg(p.font.pointSize);
                if (p.font.bold)
                    out += u" bold"_s;
                if (p.hAlign != HAlign::Left)
                    out += p.hAlign == HAlign::Center ? u" center"_s : u" right"_s;
                if (p.angle != 0)
                    out += u" angle="_s + mm(p.angle);
                break;
            }
            case Primitive::Kind::Line:
                out += u"  line %1,%2 %3,%4"_s.arg(mm(p.rect.left()), mm(p.rect.top()), mm(p.rect.right()),
                                                   mm(p.rect.bottom()));
                break;
            case Primitive::Kind::Rect:
                out += u"  rect %1"_s.arg(box(p.rect));
                break;
            case Primitive::Kind::Picture:
                out += u"  picture %1 bytes=%2"_s.arg(box(p.rect)).arg(p.picture.size());
                break;
            case Primitive::Kind::Barcode:
                out += u"  barcode %1 \"%2\" bars=%3"_s.arg(box(p.rect), p.text).arg(p.bars.size());
                break;
            }
            if (p.frame != FrameNone)
                out += u" frame="_s + frameSidesText(p.frame);
            out += u'\n';
        }
    }
    return out;
}

} // namespace platform::report_engine
