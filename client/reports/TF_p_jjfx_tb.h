// The chart window "价格走势图": one line with a value mark and a coloured pointer at every point,
// in the order the opener adds them. Every opener sets the title, adds the points and shows it
// modally; Esc closes it.
#pragma once

#include "reports/report_chart.h"

#include <QDialog>

class TF_p_jjfx_tb : public QDialog
{
    Q_OBJECT

public:
    explicit TF_p_jjfx_tb(QWidget *parent = nullptr);

    reports::ReportChart *Chart3 = nullptr;

    void setPoints(const QString &title, const QList<reports::ChartPoint> &points);
};

namespace reports {
// Creates the window over `parent`, shows the points modally and frees it.
void showChartWindow(QWidget *parent, const QString &title, const QList<ChartPoint> &points);
} // namespace reports
