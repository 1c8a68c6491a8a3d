// What the U_Print routines share: the template print in its steps, the number texts of the
// templates and reading a reprint's rows from the server. Internal to the print routines.
#pragma once

#include "base/row_reader.h"
#include "currency.h"

#include <QString>
#include <QVariant>
#include <client_dataset.h>
#include <functional>

namespace platform::report_engine {
class Report;
}

namespace U_Print::detail {

// One template print on the shared report:
//   TemplatePrint print(u"xsd.xml"_s);       loads the template (tells the operator when it cannot)
//   print.bind(u"RMDBDataSet1"_s, lines);     data sources, then print.company() for LoadReport
//   print.set(u"客户"_s, record.khmc);        the routine's variables in their order
//   return print.finish(Show_Print);          preview or direct print
class TemplatePrint
{
public:
    explicit TemplatePrint(const QString &templateFile);
    bool ok() const { return m_ok; }
    void bind(const QString &sourceName, const ClientDataSet &lines);
    void company();
    void set(const QString &name, const QVariant &value);
    void set(const QString &name, Currency value);
    // Lays `mark` over every page, beside the first text showing `besideText`, and asks
    // `beforeOutput` before every output of this print; both end with the next TemplatePrint.
    void mark(const QString &mark, const QString &besideText, std::function<bool()> beforeOutput);
    // Sets the engine's switches to Show_Print, then previews (true) or prints (false).
    bool finish(bool Show_Print);
    // Always previews and leaves the switches alone (vouchers).
    bool finishPreview();

private:
    bool deliver(bool preview);
    platform::report_engine::Report &m_report;
    bool m_ok = false;
};

// The number texts of the templates.
QString general(Currency amount); // 12.5, 100, 0
QString fixed2(Currency amount);  // 12.50
QString words(Currency amount);   // capitals, through U_Public::UpperMoney
Currency absolute(Currency amount);

// Runs a query into `rows`; false when it failed (the call convention has told the operator).
bool load(const QString &sql, ClientDataSet &rows);
// "单据不存在：<number>" to the operator; returns false for the caller to pass on.
bool notFound(const QString &djid);
// Runs a query into `rows` with the cursor on the first row; false when it failed or found no row
// (then after notFound(djid)).
bool loadRows(const QString &sql, const QString &djid, ClientDataSet &rows);
// The header and lines of a saved document, the header's cursor on its first row; false when a
// query failed or there is neither header nor line (then after notFound(djid)). A document with
// lines but no header (opening stock) still loads.
bool loadHeaderAndLines(const QString &headerSql, const QString &linesSql, const QString &djid, ClientDataSet &header,
                        ClientDataSet &lines);

// The current row's columns, read leniently (row_reader.h).
using rows::money;
using rows::text;
// A whole number of a column that may hold a real number, rounded.
int whole(ClientDataSet &row, QStringView column);
// The sum of a column over all rows; the cursor ends on the first row.
Currency total(ClientDataSet &rows, QStringView column);

// "客户欠款：" / "客户预付：" and the like, followed by the amount in "0.00".
QString balanceText(const QString &label, Currency amount);

} // namespace U_Print::detail
