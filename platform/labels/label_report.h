// Barcode labels on the band report engine. A label template is an ordinary report template whose
// data band walks the label source "frxUserDataSet1", one row per label; its page is usually the
// size of one label, so that a label printer gets one label a page. The fields of a row are the
// label's values under their caption names ("商品编号", "条码" ...).
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <report_engine/layout_engine.h>
#include <report_engine/report_data_source.h>

namespace platform::labels {

inline constexpr auto labelSourceName = "frxUserDataSet1";

// The field names of a label row, in order.
const QStringList &labelFieldNames();

// The labels of one run as a report source. Rows are appended in print order; the list grows as
// needed, so a run has no fixed upper size.
class LabelSource final : public report_engine::ReportDataSource
{
public:
    // values in the order of labelFieldNames(); missing values are empty.
    void append(const QStringList &values);
    void clear() { m_rows.clear(); }
    void reserve(qsizetype labels) { m_rows.reserve(labels); }

    int rowCount() const override { return int(m_rows.size()); }
    int fieldIndex(QStringView name) const override;
    QStringList fieldNames() const override { return labelFieldNames(); }
    QVariant value(int row, int field) const override;

private:
    QList<QStringList> m_rows;
};

// Lays the labels out with the template; nullopt and *error when the file cannot be loaded.
std::optional<report_engine::LayoutResult> layoutLabels(const QString &templatePath, const LabelSource &labels,
                                                        QString *error);

// The pages drawn side by side, `columns` a row, at `dotsPerMm` (12 is about 300 dpi), on white
// with a thin gap: how a run of labels looks on the roll or sheet.
QImage renderSheet(const report_engine::PageList &pages, int columns, double dotsPerMm);

// The label templates in a folder ("*.xml", files only, in the folder's name order).
QStringList labelTemplates(const QString &folder);

} // namespace platform::labels
