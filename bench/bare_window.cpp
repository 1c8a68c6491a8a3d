// The floor of the client's start: a bare Qt window shown by a tiny program, reporting its showing
// the way the client does (shown_report.h).
#include "shell/shown_report.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    core::reportShownWindowsWhenAsked(app);
    QWidget window;
    window.setObjectName(QStringLiteral("BareWindow"));
    window.resize(714, 511);
    window.show();
    return app.exec();
}
