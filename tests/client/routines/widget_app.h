// One QApplication for the tests that build widgets (offscreen platform, set by the test run).
#pragma once

#include <QApplication>

inline void ensureWidgetApp()
{
    if (QApplication::instance()) {
        return;
    }
    static int argc = 1;
    static char name[] = "routines_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv); // never destroyed: it would outlive Qt's statics
    Q_UNUSED(app);
}
