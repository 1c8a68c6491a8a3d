/*
 * Collects a template, variables and data sources, lays them out and sends the pages to a preview,
 * a printer or a PDF. The three outputs go through prepare(), which runs the layout afresh from
 * the current state and then applies the overlay to its pages. Printing and PDF ask the gate next,
 * while the preview is handed the gate and opens without asking it. A template has to be set or
 * loaded first, or prepare() gives nothing.
 */
#include "report.h"

#include "preview/preview_dialog.h"
#include "report_template_xml.h"

using namespace Qt::Literals::StringLiterals;

namespace platform::report_engine {

Report::Report() = default;
Report::~Report() = default;

bool Report::loadFromFile(const QString &path, QString *error)
{
    m_path = path;
    m_template.reset();
    m_loadError.clear();
    // The reason goes into m_loadError even when the caller passes no error, since prepare()
    // reports it later.
    std::optional<ReportTemplate> loaded = loadTemplateFile(path, &m_loadError);
    if (!loaded) {
        if (error)
            *error = m_loadError;
        return false;
    }
    m_template = std::move(*loaded);
    return true;
}

void Report::setTemplate(ReportTemplate report, const QString &path)
{
    m_template = std::move(report);
    m_path = path;
    m_loadError.clear();
}

void Report::setVariable(const QString &name, const QVariant &value)
{
    m_variables.insert(name, value);
}

void Report::clearVariables()
{
    m_variables.clear();
}

void Report::setDataSource(const QString &name, const ReportDataSource *source)
{
    // Names are keyed in lower case, so "RMDBDataSet1" and "rmdbdataset1" are one source;
    // dataSource() folds its argument the same way.
    const QString key = name.toLower();
    m_ownedSources.remove(key);
    if (source)
        m_sources.insert(key, source);
    else
        m_sources.remove(key);
}

void Report::clearDataSources()
{
    m_sources.clear();
    m_ownedSources.clear();
}

const ReportDataSource *Report::dataSource(const QString &name) const
{
    return m_sources.value(name.toLower());
}

std::optional<LayoutResult> Report::prepare(QString *error) const
{
    if (!m_template) {
        if (error)
            *error = m_loadError.isEmpty() ? u"没有载入报表模板"_s : m_loadError;
        return std::nullopt;
    }
    LayoutInput input;
    input.report = &*m_template;
    input.variables = m_variables;
    input.sources = m_sources;
    input.moneyWords = m_moneyWords;
    // Taken once here, so a layout gets one fixed time; the next prepare() takes a new one.
    input.now = QDateTime::currentDateTime();
    std::optional<LayoutResult> result = layoutReport(input);
    if (result) {
        applyOverlay(result->pages, m_overlay);
    }
    return result;
}

bool Report::passesGate() const
{
    return !m_gate || m_gate();
}

bool Report::showPreview(QWidget *parent, QString *error) const
{
    // Looking is not an output: the gate is asked only when the preview prints or saves.
    std::optional<LayoutResult> result = prepare(error);
    if (!result)
        return false;
    PreviewDialog dialog(std::move(result->pages), parent);
    dialog.setOutputGate(m_gate);
    // Closing the preview counts as success whatever was done in it; false means that the layout
    // failed.
    dialog.exec();
    return true;
}

bool Report::print(const PrintOptions &options, QWidget *dialogParent, QString *error) const
{
    const std::optional<LayoutResult> result = prepare(error);
    // The order matters: the gate is not asked for a report that could not be laid out, and it is
    // asked before the print dialog opens. A refusal returns false and leaves *error as prepare()
    // left it.
    return result && passesGate() && printPages(result->pages, options, dialogParent, error);
}

bool Report::exportPdf(const QString &path, QString *error) const
{
    const std::optional<LayoutResult> result = prepare(error);
    return result && passesGate() && writePdf(result->pages, path, error);
}

} // namespace platform::report_engine
