// The charts of the report screens on Qt Charts: bars or a line, one bar or point per row in the
// order given, coloured from the shared palette U_Public::ys in turn (the tenth takes the first
// colour again), every value shown as a mark.
#pragma once

#include <QChartView>
#include <QColor>
#include <QList>
#include <QString>

namespace reports {

struct ChartPoint
{
    QString label;
    double value = 0;
};

// The palette colour of the n-th bar or point.
QColor chartColour(int n);

class ReportChart : public QChartView
{
    Q_OBJECT

public:
    explicit ReportChart(const QString &objectName, const QString &title, QWidget *parent = nullptr);

    // Replaces what the chart shows.
    void showBars(const QList<ChartPoint> &bars);
    void showLine(const QList<ChartPoint> &points);
    void clearChart();
    void setTitle(const QString &title);

    // What is drawn, in order, for the tests and the print of a chart.
    const QList<ChartPoint> &points() const { return m_points; }
    const QList<QColor> &colours() const { return m_colours; }

private:
    void resetAxes(const QStringList &labels, double low, double high);

    QList<ChartPoint> m_points;
    QList<QColor> m_colours;
};

} // namespace reports
