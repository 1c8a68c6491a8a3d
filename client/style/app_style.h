// The look of the program: one style sheet in place of a skin, the CJK font, and the icon theme of
// the picture buttons.
#pragma once

#include <QIcon>
#include <QString>

class QApplication;

namespace style {

// Sets the style, font, icon theme and style sheet of the application. Safe to call more than once.
void applyApplicationStyle(QApplication &app);
// An icon of the theme by its standard name; a drawn placeholder when the theme lacks it, so that no
// picture button is ever blank.
QIcon icon(const QString &name);

} // namespace style
