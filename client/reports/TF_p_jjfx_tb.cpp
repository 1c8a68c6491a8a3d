/*
 * Shows a list of points as one line chart in a modal window of fixed size. showChartWindow builds
 * the window, fills it through setPoints and returns once it is closed.
 */
#include "reports/TF_p_jjfx_tb.h"

#include "base/dialogs.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int chartWidth = 935;
constexpr int chartHeight = 537;
} // namespace

TF_p_jjfx_tb::TF_p_jjfx_tb(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_p_jjfx_tb"_s);
    setWindowTitle(u"价格走势图"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(chartWidth, chartHeight);
    // This title is only a start value; setPoints replaces it.
    Chart3 = new reports::ReportChart(u"Chart3"_s, u"供货商汇总图表"_s, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Chart3);
}

void TF_p_jjfx_tb::setPoints(const QString &title, const QList<reports::ChartPoint> &points)
{
    Chart3->setTitle(title);
    Chart3->showLine(points);
}

namespace reports {

void showChartWindow(QWidget *parent, const QString &title, const QList<ChartPoint> &points)
{
    // Lives on the stack, so it is destroyed on return; exec blocks until then, and the points
    // must be set before it.
    TF_p_jjfx_tb window(parent);
    window.setPoints(title, points);
    core::dialogs().exec(window);
}

} // namespace reports
