#include "screenshot.h"

#include <QDir>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace test_support {

void screenshot(QWidget &widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("WX_SCREENSHOT_DIR");
    if (dir.isEmpty()) {
        return;
    }
    // A tab screen is a child of the main window: the window it sits in is what gets shown.
    QWidget &window = *widget.window();
    const bool wasVisible = window.isVisible();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return;
    }
    QTest::qWait(200);
    QDir().mkpath(dir);
    window.screen()->grabWindow(0).save(QDir(dir).filePath(name + u".png"_s));
    if (!wasVisible) {
        window.hide();
    }
}

} // namespace test_support
