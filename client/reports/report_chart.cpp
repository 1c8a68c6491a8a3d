/*
 * Draws a list of labelled values as coloured bars or as a line with one marker per value. Both
 * ways start from clearChart, build their series and record the points and colours in parallel
 * lists, which the accessors hand out. Axes are made last, because attaching them needs series
 * that already belong to the chart. Bars use resetAxes, while the line sets up its own axes, since
 * its points lie at numeric positions.
 */
#include "reports/report_chart.h"

#include "base/U_Public.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace reports {

QColor chartColour(int n)
{
    // The remainder keeps the index inside the palette however many points there are. Callers pass
    // positions counted from 0.
    return U_Public::ys[size_t(n) % U_Public::ys.size()];
}

ReportChart::ReportChart(const QString &objectName, const QString &title, QWidget *parent) : QChartView(parent)
{
    setObjectName(objectName);
    setRenderHint(QPainter::Antialiasing);
    chart()->setTitle(title);
    chart()->legend()->hide();
}

void ReportChart::setTitle(const QString &title)
{
    chart()->setTitle(title);
}

void ReportChart::clearChart()
{
    // The chart deletes the series it removes, but removeAxis gives the axis back to the caller,
    // so each one must be deleted here or it would leak on every redraw.
    chart()->removeAllSeries();
    for (QAbstractAxis *axis : chart()->axes()) {
        chart()->removeAxis(axis);
        delete axis;
    }
    m_points.clear();
    m_colours.clear();
}

// Expects the series to be in the chart already, and low and high to include 0.
void ReportChart::resetAxes(const QStringList &labels, double low, double high)
{
    auto *x = new QBarCategoryAxis;
    x->append(labels);
    auto *y = new QValueAxis;
    // Room above the highest mark for its value text.
    const double span = std::max(high - low, 1.0);
    // Without negative values the axis starts at 0; otherwise it gets a tenth of the span below as
    // well. Values from -20 to 80 give -30 to 90 before rounding. The minimum span of 1 keeps the
    // range from collapsing when all values are 0.
    y->setRange(low < 0 ? low - span * 0.1 : 0.0, high + span * 0.1);
    y->applyNiceNumbers();
    chart()->addAxis(x, Qt::AlignBottom);
    chart()->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries *s : chart()->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

// One set per bar, holding its value at its own category and nothing elsewhere, so that each bar
// takes its own colour and only its own mark.
void ReportChart::showBars(const QList<ChartPoint> &bars)
{
    clearChart();
    auto *series = new QStackedBarSeries;
    QStringList labels;
    // Starting both at 0 keeps the base line in view even if all values lie on one side of it.
    double low = 0, high = 0;
    for (int i = 0; i < bars.size(); ++i) {
        labels << bars[i].label;
        auto *set = new QBarSet(bars[i].label);
        for (int c = 0; c < bars.size(); ++c) {
            *set << (c == i ? bars[i].value : 0.0);
        }
        set->setColor(chartColour(i));
        set->setLabelColor(Qt::black);
        series->append(set);
        low = std::min(low, bars[i].value);
        high = std::max(high, bars[i].value);
        m_points << bars[i];
        m_colours << chartColour(i);
    }
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(u"@value"_s);
    chart()->addSeries(series);
    // Must follow addSeries, as it attaches the axes to the series found in the chart.
    resetAxes(labels, low, high);
}

// A series has one marker colour, so each point gets a scatter series of its own on top of the red
// line.
void ReportChart::showLine(const QList<ChartPoint> &points)
{
    clearChart();
    auto *line = new QLineSeries;
    line->setObjectName(u"BarSeries2"_s);
    line->setColor(Qt::red);
    chart()->addSeries(line);
    QStringList labels;
    double low = 0, high = 0;
    for (int i = 0; i < points.size(); ++i) {
        // Same labels (two receipts on one day) stay apart as categories by their position.
        labels << points[i].label + QString(i, QChar(0x200B));
        // The x value is the position in the list, not a date, so points are evenly spaced.
        line->append(i, points[i].value);
        auto *pointer = new QScatterSeries;
        pointer->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        pointer->setMarkerSize(9);
        pointer->setColor(chartColour(i));
        // The value mark sits on the pointer's series, which lifts it clear of the pointer.
        pointer->setPointLabelsVisible(true);
        pointer->setPointLabelsFormat(u"@yPoint"_s);
        pointer->setPointLabelsClipping(false);
        pointer->append(i, points[i].value);
        chart()->addSeries(pointer);
        low = std::min(low, points[i].value);
        high = std::max(high, points[i].value);
        m_points << points[i];
        m_colours << chartColour(i);
    }
    // The hidden value axis places the points, and the category axis merely shows the texts.
    // Running from half a unit before the first point to half a unit after the last puts each
    // point in the middle of its category: 3 points give -0.5 to 2.5. An empty list still gets a
    // range of width 1.
    auto *x = new QValueAxis;
    x->setRange(-0.5, std::max(0, int(points.size()) - 1) + 0.5);
    x->setVisible(false);
    auto *categories = new QBarCategoryAxis;
    categories->append(labels);
    // Past a dozen points the day texts no longer fit side by side.
    constexpr int levelLabels = 12;
    if (points.size() > levelLabels) {
        categories->setLabelsAngle(-60);
        categories->setTruncateLabels(false);
    }
    auto *y = new QValueAxis;
    const double span = std::max(high - low, 1.0);
    y->setRange(low < 0 ? low - span * 0.1 : 0.0, high + span * 0.1);
    y->applyNiceNumbers();
    chart()->addAxis(categories, Qt::AlignBottom);
    chart()->addAxis(x, Qt::AlignBottom);
    chart()->addAxis(y, Qt::AlignLeft);
    // The series are attached to the numeric axis, not to the categories, because their x values
    // are positions.
    for (QAbstractSeries *s : chart()->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

} // namespace reports
