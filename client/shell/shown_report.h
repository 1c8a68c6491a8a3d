// For start-up timing from outside the program: with WX_REPORT_SHOWN set in the environment, the
// first showing of each top-level window writes one line "shown <objectName>" to stderr, so a
// benchmark that starts the program can tell when the splash, the login dialog or the main window
// appeared. Without the variable nothing is installed.
#pragma once

class QCoreApplication;

namespace core {

void reportShownWindowsWhenAsked(QCoreApplication &app);

} // namespace core
