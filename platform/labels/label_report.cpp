/*
 * Turns rows of label text into laid-out pages, and pages into one picture. labelFieldNames()
 * fixes the column order LabelSource relies on: append() brings each row to that length,
 * fieldIndex() turns a field name into a column and value() reads the cell. layoutLabels() hands
 * the filled source to the report engine, whose pages renderSheet() can then draw.
 */
#include "label_report.h"

#include <QDir>
#include <QPainter>
#include <report_engine/page_painter.h>
#include <report_engine/report.h>

using namespace Qt::Literals::StringLiterals;

namespace platform::labels {

const QStringList &labelFieldNames()
{
    static const QStringList names = {u"商品编号"_s, u"商品名称"_s, u"条码"_s, u"单价"_s, u"会员价"_s,
                                      u"单位"_s,     u"规格"_s,     u"型号"_s, u"产地"_s, u"类型"_s};
    return names;
}

void LabelSource::append(const QStringList &values)
{
    // Cuts surplus values and pads short rows, so that value() can index every field of every row.
    // Three values, for example, are followed by seven empty strings.
    QStringList row = values.mid(0, labelFieldNames().size());
    while (row.size() < labelFieldNames().size()) {
        row.append(QString());
    }
    m_rows.append(std::move(row));
}

int LabelSource::fieldIndex(QStringView name) const
{
    const QStringList &names = labelFieldNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (QStringView(names[i]).compare(name, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return -1;
}

QVariant LabelSource::value(int row, int field) const
{
    // An index outside the table gives an invalid QVariant, so the -1 that fieldIndex() returns
    // for an unknown name may be passed in.
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= labelFieldNames().size()) {
        return {};
    }
    return m_rows[row][field];
}

std::optional<report_engine::LayoutResult> layoutLabels(const QString &templatePath, const LabelSource &labels,
                                                        QString *error)
{
    report_engine::Report report;
    if (!report.loadFromFile(templatePath, error)) {
        return std::nullopt;
    }
    report.setDataSource(QString::fromLatin1(labelSourceName), &labels);
    return report.prepare(error);
}

QImage renderSheet(const report_engine::PageList &pages, int columns, double dotsPerMm)
{
    if (pages.pages.empty() || columns <= 0 || dotsPerMm <= 0) {
        return {};
    }
    const int gap = int(std::ceil(2 * dotsPerMm));
    int cellWidth = 0;
    int cellHeight = 0;
    for (const report_engine::Page &page : pages.pages) {
        // Cells take the largest page in each direction, so pages of different sizes cannot
        // overlap.
        cellWidth = std::max(cellWidth, int(std::ceil(page.size.width() * dotsPerMm)));
        cellHeight = std::max(cellHeight, int(std::ceil(page.size.height() * dotsPerMm)));
    }
    const int count = int(pages.pages.size());
    // A run shorter than one row narrows the sheet: 2 pages at 5 columns are 2 cells wide.
    const int used = std::min(columns, count);
    // Rounds up: 7 pages in 3 columns need (7 + 2) / 3 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    QImage sheet(gap + used * (cellWidth + gap), gap + rows * (cellHeight + gap), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < count; ++i) {
        const int x = gap + (i % columns) * (cellWidth + gap);
        const int y = gap + (i / columns) * (cellHeight + gap);
        painter.save();
        painter.translate(x, y);
        painter.setPen(QPen(QColor(200, 200, 200), 1));
        // The frame runs one pixel outside the page, in the gap, and so covers none of the label.
        painter.drawRect(QRectF(-1, -1, pages.pages[size_t(i)].size.width() * dotsPerMm + 1,
                                pages.pages[size_t(i)].size.height() * dotsPerMm + 1));
        report_engine::paintPage(painter, pages.pages[size_t(i)], dotsPerMm);
        painter.restore();
    }
    return sheet;
}

QStringList labelTemplates(const QString &folder)
{
    return QDir(folder).entryList({u"*.xml"_s}, QDir::Files, QDir::Name);
}

} // namespace platform::labels
