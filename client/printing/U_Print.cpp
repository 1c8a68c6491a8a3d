// The shared side of U_Print: the report object, the output, the template print in steps, the
// number texts, reading a reprint's rows and the routing of bill numbers to their reprints.
#include "printing/U_Print.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "printing/U_Print_detail.h"
#include "printing/U_Public_report.h"
#include "routines/U_Public_money.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <report_engine/report.h>

using namespace Qt::Literals::StringLiterals;
namespace engine = platform::report_engine;

namespace U_Print {

namespace {

// Prepares one shared report object for each template print, hands it to a replaceable output, and
// routes bill numbers to reprint routines. A TemplatePrint resets the shared report and loads a
// template in its constructor; the caller then binds datasets and sets variables, and finish() or
// finishPreview() delivers the result. The report, folder override, output and switches are
// function-local statics, so prints must follow one another: constructing a second TemplatePrint
// wipes what the first one has set. On the routing side, a number's prefix or a movement kind
// becomes a Reprint value, which reprint() turns into the matching _Cx call.
engine::Report &sharedReport()
{
    static engine::Report report;
    // The static initialiser runs this lambda once, on the first call, so the money-words callback
    // is in place before any caller receives the report.
    static const bool wordsRegistered = [] {
        report.setMoneyWords(
            [](qint64 units) { return U_Public::UpperMoney(double(units) / double(Currency::unitsPerOne)); });
        return true;
    }();
    Q_UNUSED(wordsRegistered);
    return report;
}

QString &folderOverride()
{
    static QString folder;
    return folder;
}

// Never left null: it starts with the default output, and setReportOutput() puts a default in
// place of a null argument. deliver() relies on this and dereferences it without a test.
std::unique_ptr<ReportOutput> &currentOutput()
{
    static std::unique_ptr<ReportOutput> output = std::make_unique<ReportOutput>();
    return output;
}

PrintSwitches &switches()
{
    static PrintSwitches state;
    return state;
}

} // namespace

engine::Report &RMReport1()
{
    return sharedReport();
}

QString reportFolder()
{
    if (!folderOverride().isEmpty()) {
        return folderOverride();
    }
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"report"_s);
}

void setReportFolder(const QString &folder)
{
    // An empty folder removes the override, and reportFolder() falls back to the directory beside
    // the program.
    folderOverride() = folder;
}

ReportOutput::~ReportOutput() = default;

bool ReportOutput::preview(const engine::Report &report, QString *error)
{
    return report.showPreview(nullptr, error);
}

bool ReportOutput::print(const engine::Report &report, QString *error)
{
    engine::PrintOptions options;
    // The dialog stays off here whatever printSwitches() holds; this output does not read the
    // switches.
    options.showDialog = false;
    return report.print(options, nullptr, error);
}

std::unique_ptr<ReportOutput> setReportOutput(std::unique_ptr<ReportOutput> output)
{
    // The move empties the static pointer, so the next line must refill it before anything is
    // printed.
    std::unique_ptr<ReportOutput> previous = std::move(currentOutput());
    currentOutput() = output ? std::move(output) : std::make_unique<ReportOutput>();
    return previous;
}

const PrintSwitches &printSwitches()
{
    return switches();
}

namespace detail {

TemplatePrint::TemplatePrint(const QString &templateFile) : m_report(sharedReport())
{
    // Variables and sources of the previous print must not leak into this document.
    m_report.clearVariables();
    m_report.clearDataSources();
    m_report.setOverlay({});
    m_report.setOutputGate({});
    QString error;
    m_ok = m_report.loadFromFile(QDir(reportFolder()).filePath(templateFile), &error);
    // The operator is told at load time. deliver() later just returns false for this print,
    // without a second message.
    if (!m_ok) {
        core::dialogs().inform(error);
    }
}

// The report keeps pointing into `lines`, so the dataset must stay alive until finish() or
// finishPreview() has returned.
void TemplatePrint::bind(const QString &sourceName, const ClientDataSet &lines)
{
    m_report.setDataSet(sourceName, lines);
}

void TemplatePrint::company()
{
    U_Public::LoadReport(m_report);
}

void TemplatePrint::set(const QString &name, const QVariant &value)
{
    m_report.setVariable(name, value);
}

// QVariant does not convert a custom type by itself, so the amount is wrapped with fromValue and
// reaches the report as a Currency, not as text.
void TemplatePrint::set(const QString &name, Currency value)
{
    m_report.setVariable(name, QVariant::fromValue(value));
}

// Call it between construction and finish(): the constructor resets the overlay and the gate, and
// deliver() clears them again.
void TemplatePrint::mark(const QString &mark, const QString &besideText, std::function<bool()> beforeOutput)
{
    m_report.setOverlay({mark, besideText});
    m_report.setOutputGate(std::move(beforeOutput));
}

bool TemplatePrint::finish(bool Show_Print)
{
    // The switches are stored before deliver() looks at m_ok, so they change even when the
    // template failed to load.
    switches().showProgress = Show_Print;
    switches().showPrintDialog = Show_Print;
    return deliver(Show_Print);
}

bool TemplatePrint::finishPreview()
{
    return deliver(true);
}

bool TemplatePrint::deliver(bool preview)
{
    if (!m_ok) {
        return false;
    }
    QString error;
    const bool done = preview ? currentOutput()->preview(m_report, &error) : currentOutput()->print(m_report, &error);
    // The sources point into the caller's datasets, which may go away after this call; a copy's
    // mark and gate belong to this print alone.
    m_report.clearDataSources();
    m_report.setOverlay({});
    m_report.setOutputGate({});
    // A false result with an empty error shows nothing, as there is no text to give; the caller
    // still receives false.
    if (!done && !error.isEmpty()) {
        core::dialogs().inform(error);
    }
    return done;
}

QString general(Currency amount)
{
    return amount.toWire();
}

QString fixed2(Currency amount)
{
    return amount.toString(2);
}

QString words(Currency amount)
{
    return U_Public::UpperMoney(amount.toDouble());
}

Currency absolute(Currency amount)
{
    return amount.units() < 0 ? -amount : amount;
}

bool load(const QString &sql, ClientDataSet &rows)
{
    return U_Public::Select_SQL(sql, rows);
}

bool notFound(const QString &djid)
{
    core::dialogs().inform(u"单据不存在："_s + djid);
    return false;
}

bool loadRows(const QString &sql, const QString &djid, ClientDataSet &rows)
{
    if (!load(sql, rows)) {
        return false;
    }
    if (rows.IsEmpty()) {
        return notFound(djid);
    }
    rows.First();
    return true;
}

bool loadHeaderAndLines(const QString &headerSql, const QString &linesSql, const QString &djid, ClientDataSet &header,
                        ClientDataSet &lines)
{
    // A failed header query skips the line query.
    if (!load(headerSql, header) || !load(linesSql, lines)) {
        return false;
    }
    if (header.IsEmpty() && lines.IsEmpty()) {
        return notFound(djid);
    }
    // Also runs on an empty header when only lines were found. The cursor of `lines` is not moved
    // here.
    header.First();
    return true;
}

int whole(ClientDataSet &row, QStringView column)
{
    // Points may be stored as a real number (customers' C_Jf).
    return int(money(row, column).rounded(0).units() / Currency::unitsPerOne);
}

Currency total(ClientDataSet &rows, QStringView column)
{
    Currency sum;
    // Moves the cursor of the caller's dataset, so the row it stood on before the call is lost.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        sum += money(rows, column);
    }
    rows.First();
    return sum;
}

QString balanceText(const QString &label, Currency amount)
{
    return label + fixed2(amount);
}

} // namespace detail

std::optional<Reprint> reprintForNumber(const QString &djid)
{
    static const QHash<QString, Reprint> byPrefix = {
        {u"RK"_s, Reprint::Cgjh},       {u"QC"_s, Reprint::Cgjh}, {u"CT"_s, Reprint::Cgth},  {u"CK"_s, Reprint::Xsck},
        {u"HH"_s, Reprint::Xsck},       {u"XT"_s, Reprint::Xsth}, {u"WX"_s, Reprint::Wxd},   {u"JS"_s, Reprint::Wxd},
        {u"GJ"_s, Reprint::Quotations}, {u"PG"_s, Reprint::Pgd},  {u"LL"_s, Reprint::Lld},   {u"DB"_s, Reprint::Kcdb},
        {u"BS"_s, Reprint::Kcbs},       {u"BY"_s, Reprint::Kcby}, {u"SK"_s, Reprint::Khskd}, {u"FK"_s, Reprint::Ghsfkd},
    };
    // "rk0012" gives "rk", then "RK", and finds Cgjh. Spaces are not removed here: " RK1" would
    // look up " R" and find nothing, which is why the callers below trim the number first.
    const auto it = byPrefix.constFind(djid.left(2).toUpper());
    return it == byPrefix.constEnd() ? std::nullopt : std::optional<Reprint>(*it);
}

std::optional<Reprint> reprintForMovementKind(int zt)
{
    // Kinds 1 and 2 share one routine, as do 7 and 8. Quotations, Pgd, Lld and the two vouchers
    // are never returned here; they are reached by number prefix.
    switch (zt) {
    case 1:
    case 2:
        return Reprint::Cgjh;
    case 3:
        return Reprint::Cgth;
    case 4:
        return Reprint::Xsck;
    case 5:
        return Reprint::Xsth;
    case 6:
        return Reprint::Wxd;
    case 7:
    case 8:
        return Reprint::Kcdb;
    case 9:
        return Reprint::Kcbs;
    case 10:
        return Reprint::Kcby;
    default:
        return std::nullopt;
    }
}

bool reprint(Reprint routine, const QString &djid, bool Show_Print)
{
    switch (routine) {
    case Reprint::Cgjh:
        return Print_Cgjh_Cx(djid, Show_Print);
    case Reprint::Cgth:
        return Print_Cgth_Cx(djid, Show_Print);
    case Reprint::Xsck:
        return Print_Xsck_Cx(djid, Show_Print);
    case Reprint::Xsth:
        return Print_Xsth_Cx(djid, Show_Print);
    case Reprint::Wxd:
        return Print_Wxd_Cx(djid, Show_Print, true);
    case Reprint::Quotations:
        return Print_Quotations_Cx(djid, Show_Print);
    case Reprint::Pgd:
        return Print_Pgd_Cx(djid, Show_Print);
    case Reprint::Lld:
        return Print_Lld_Cx(djid, Show_Print);
    case Reprint::Kcdb:
        return Print_Kcdb_Cx(djid, Show_Print);
    case Reprint::Kcbs:
        return Print_Kcbs_Cx(djid, Show_Print);
    case Reprint::Kcby:
        return Print_Kcby_Cx(djid, Show_Print);
    case Reprint::Khskd:
        return Print_Khskd_Cx(djid);
    case Reprint::Ghsfkd:
        return Print_Ghsfkd_Cx(djid);
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return false;
}

bool Print_Cx(const QString &djid, bool Show_Print)
{
    const std::optional<Reprint> routine = reprintForNumber(djid.trimmed());
    if (!routine) {
        // The message shows the number as it was passed in, while the lookup used the trimmed one.
        return detail::notFound(djid);
    }
    return reprint(*routine, djid.trimmed(), Show_Print);
}

bool printAfterSave(bool printTicked, const QString &djid)
{
    if (!printTicked) {
        return true;
    }
    const std::optional<Reprint> routine = reprintForNumber(djid.trimmed());
    if (!routine) {
        return detail::notFound(djid);
    }
    // Printed right after its save, a repair bill is not a query-screen reprint.
    if (*routine == Reprint::Wxd) {
        return Print_Wxd_Cx(djid.trimmed(), false, false);
    }
    // The false asks for direct printing, but an "SK" or "FK" number still opens a preview,
    // because the voucher routines take no such flag.
    return reprint(*routine, djid.trimmed(), false);
}

} // namespace U_Print
