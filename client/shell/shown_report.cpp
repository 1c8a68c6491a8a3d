/*
 * Hooks into the application's event stream and reports a top-level widget the first time it is
 * shown; the filter object holds the set of windows already reported.
 */
#include "shell/shown_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QWidget>
#include <cstdio>

namespace core {

namespace {

class ShownReport : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow() &&
            !m_reported.contains(watched)) {
            m_reported.insert(watched);
            std::fprintf(stderr, "shown %s\n", watched->objectName().toUtf8().constData());
            std::fflush(stderr);
        }
        // False lets the event go on to its receiver; the filter only watches.
        return false;
    }

private:
    QSet<QObject *> m_reported;
};

} // namespace

void reportShownWindowsWhenAsked(QCoreApplication &app)
{
    if (qEnvironmentVariableIsSet("WX_REPORT_SHOWN")) {
        // The application is the parent and so deletes the filter.
        app.installEventFilter(new ShownReport(&app));
    }
}

} // namespace core
