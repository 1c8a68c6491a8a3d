/*
 * Builds a row of push buttons from a list of tools and ties each function key to its button. A
 * key clicks the button rather than calling `run`, so mouse and keyboard take the same path.
 */
#include "kit/tool_buttons.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::Literals::StringLiterals;

namespace kit {

QString keyHint(const QString &caption, const QKeySequence &key)
{
    return key.isEmpty() ? caption : caption + u" ("_s + key.toString(QKeySequence::NativeText) + u')';
}

ToolRow toolButtons(QWidget &screen, std::initializer_list<Tool> tools)
{
    ToolRow row;
    // Has no parent yet: the caller must put it into the screen's layout.
    row.layout = new QHBoxLayout;
    for (const Tool &tool : tools) {
        auto *button = new QPushButton(QString::fromUtf16(tool.caption), &screen);
        button->setObjectName(QString::fromUtf16(tool.objectName));
        // Keeps Enter in a dialog from pressing the button.
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, &screen, tool.run);
        if (!tool.key.isEmpty()) {
            button->setToolTip(keyHint(button->text(), tool.key));
            auto *shortcut = new QShortcut(tool.key, &screen);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            // Through the button, so that a disabled or hidden button does not act on its key.
            QObject::connect(shortcut, &QShortcut::activated, button, [button] {
                // click() ignores a disabled button by itself but not a hidden one; isVisible is
                // also false while a parent is hidden.
                if (button->isEnabled() && button->isVisible()) {
                    button->click();
                }
            });
        }
        row.layout->addWidget(button);
        row.buttons << button;
    }
    row.layout->addStretch();
    return row;
}

} // namespace kit
