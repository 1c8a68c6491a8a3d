// Enter (either key) on a widget that has no Enter of its own, such as a list or a date: the
// filter bars run their query with it and the entry forms move on to the next field.
#pragma once

#include <functional>

class QWidget;

namespace kit {

// From now on Enter on `widget` runs `entered` and goes no further.
void onEnter(QWidget *widget, std::function<void()> entered);

} // namespace kit
