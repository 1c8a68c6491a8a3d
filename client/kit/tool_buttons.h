// The button row of a screen: each button a caption, the function key that runs it while the
// screen (or any control on it) has the focus, and a hint that names the key.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace kit {

struct Tool
{
    const char16_t *objectName; // the control's name, "Button1"
    const char16_t *caption;    // "添加"
    QKeySequence key;           // empty: no key
    std::function<void()> run;
};

struct ToolRow
{
    QHBoxLayout *layout = nullptr; // the buttons in order, then a stretch
    QList<QPushButton *> buttons;  // in the order given
};

// Makes the buttons as children of `screen`. A key is a shortcut of the screen and its children
// only, so two open tab screens never take each other's keys.
ToolRow toolButtons(QWidget &screen, std::initializer_list<Tool> tools);

// The hint of a button with a key: "添加 (F2)".
QString keyHint(const QString &caption, const QKeySequence &key);

} // namespace kit
