// Lays a template out over its variables and data sources into a page list.
//
// Bands are taken in template order. A data band with the data and group headers just before it
// and the group and data footers just after it forms one section, printed once per row of its
// source. A band that does not fit in what is left of a page goes to the next page; the page
// footer is printed on every page, and the page header and the current section's repeating headers
// are printed again at the top of each new page. On a roll (page height 0) nothing breaks and the
// single page is as long as its content.
#pragma once

#include "page_list.h"
#include "report_data_source.h"
#include "report_template.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <functional>

namespace platform::report_engine {

// Writes an amount, given in ten-thousandths, in words (the caller injects its own rules).
using MoneyWordsFunction = std::function<QString(qint64 units)>;

struct LayoutInput
{
    const ReportTemplate *report = nullptr;
    QHash<QString, QVariant> variables;
    // Keyed by the source name in lower case ("rmdbdataset1").
    QHash<QString, const ReportDataSource *> sources;
    MoneyWordsFunction moneyWords;
    QDateTime now;
};

struct LayoutResult
{
    PageList pages;
    // What the template asked for and did not get: unknown variables, missing data sources or
    // fields, barcodes that cannot be encoded. Shown by the designer; printing goes on.
    QStringList warnings;
};

LayoutResult layoutReport(const LayoutInput &input);

} // namespace platform::report_engine
