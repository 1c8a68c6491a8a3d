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
    const bool wasVisible = widget.isVisible();
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget)) {
        return;
    }
    QTest::qWait(200);
    QDir().mkpath(dir);
    widget.screen()->grabWindow(0).save(QDir(dir).filePath(name + u".png"_s));
    if (!wasVisible) {
        widget.hide();
    }
}

} // namespace test_support
