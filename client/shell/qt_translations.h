// Qt's own texts (the buttons of message boxes, file dialogs, the context menus of edits) in
// Chinese, whatever the system's language, from the translations Debian ships with Qt
// (qt6-translations-l10n). Texts the program sets itself stay as they are.
#pragma once

class QCoreApplication;

namespace core {

// Installs Qt's Chinese translations into the application; false when they are not installed
// (Qt's English texts then stay).
bool loadQtTranslations(QCoreApplication &app);

} // namespace core
