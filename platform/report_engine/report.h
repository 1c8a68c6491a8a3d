// One report: a template, its variables and data sources, and the ways to output it. The print
// routines load a template, bind their datasets, set their variables and then preview or print.
//
// A template that cannot be loaded leaves the report without a template (never the one loaded
// before), and preparing it then fails with the load's error, so no document is ever printed with
// another document's layout.
#pragma once

#include "layout_engine.h"
#include "page_overlay.h"
#include "report_output.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ClientDataSet;
class QWidget;

namespace platform::report_engine {

class Report
{
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // Returns false and sets *error ("报表模板文件不存在：…") when the file cannot be loaded; the
    // report then holds no template.
    bool loadFromFile(const QString &path, QString *error = nullptr);
    void setTemplate(ReportTemplate report, const QString &path = QString());
    bool hasTemplate() const { return m_template.has_value(); }
    const std::optional<ReportTemplate> &reportTemplate() const { return m_template; }
    QString templatePath() const { return m_path; }

    // Variables keep their value until overwritten or cleared.
    void setVariable(const QString &name, const QVariant &value);
    QVariant variable(const QString &name) const { return m_variables.value(name); }
    const QHash<QString, QVariant> &variables() const { return m_variables; }
    void clearVariables();

    // Binds a source under its name ("RMDBDataSet1"); nullptr unbinds. The source must outlive the
    // report's use of it.
    void setDataSource(const QString &name, const ReportDataSource *source);
    // Binds the visible rows of a client dataset.
    void setDataSet(const QString &name, const ClientDataSet &dataSet);
    void clearDataSources();
    const ReportDataSource *dataSource(const QString &name) const;

    void setMoneyWords(MoneyWordsFunction moneyWords) { m_moneyWords = std::move(moneyWords); }

    // A mark laid over every page that prepare() gives, until replaced; an empty text lays none.
    void setOverlay(PageOverlay overlay) { m_overlay = std::move(overlay); }
    const PageOverlay &overlay() const { return m_overlay; }
    // Asked before every print, PDF and spreadsheet of this report, the preview's own buttons
    // included, but not for opening the preview; when it answers false nothing is output. An empty
    // gate lets all through.
    void setOutputGate(std::function<bool()> gate) { m_gate = std::move(gate); }

    // Lays the report out; nullopt and *error when there is no template.
    std::optional<LayoutResult> prepare(QString *error = nullptr) const;

    // The modal preview; false and *error when the report cannot be prepared.
    bool showPreview(QWidget *parent, QString *error = nullptr) const;
    bool print(const PrintOptions &options, QWidget *dialogParent, QString *error = nullptr) const;
    bool exportPdf(const QString &path, QString *error = nullptr) const;

private:
    bool passesGate() const;

    std::optional<ReportTemplate> m_template;
    QString m_path;
    QString m_loadError;
    QHash<QString, QVariant> m_variables;
    QHash<QString, const ReportDataSource *> m_sources;
    QHash<QString, std::shared_ptr<ReportDataSource>> m_ownedSources;
    MoneyWordsFunction m_moneyWords;
    PageOverlay m_overlay;
    std::function<bool()> m_gate;
};

} // namespace platform::report_engine
