// The laid-out report: pages of positioned primitives in millimetres from the paper's top-left
// corner. Layout produces it once; the preview, the printer, PDF and the spreadsheet export all
// draw or read the same value, so what is printed is what was previewed.
#pragma once

#include "report_template.h"

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace platform::report_engine {

struct Primitive
{
    enum class Kind { Text, Line, Rect, Picture, Barcode };
    Kind kind = Kind::Text;
    QRectF rect;  // a Line runs from rect.topLeft() to rect.bottomRight()
    QString text; // Text: the final text, wrapped lines joined by '\n'; Barcode: the data
    FontStyle font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Middle;
    int frame = FrameNone;
    double lineWidth = 0.2;
    QByteArray picture; // encoded picture bytes (PNG, JPEG, BMP)
    bool keepAspect = true;
    std::vector<QRectF> bars; // Barcode: the dark modules, in mm, absolute
    double angle = 0;         // Text: degrees clockwise, turned about the rect's centre
    QColor color = Qt::black; // Text
};

struct Page
{
    QSizeF size; // mm
    std::vector<Primitive> items;
};

struct PageList
{
    std::vector<Page> pages;
    QString title;
};

// A stable text form of a page list, one primitive a line, for golden tests:
//   page 1 210x297
//   text 10.0,10.0 190.0x8.0 "销售单" size=16 bold center frame=ltrb
QString dumpPageList(const PageList &pages);

} // namespace platform::report_engine
