// A look at a screen as the operator sees it: with WX_SCREENSHOT_DIR set and a display
// (xvfb-run -s "-screen 0 1366x768x24"), saves the whole screen with the widget on it as NAME.png.
// Without the variable it does nothing, so the tests that call it run unchanged offscreen.
#pragma once

#include <QString>

class QWidget;

namespace test_support {

void screenshot(QWidget &widget, const QString &name);

} // namespace test_support
