// Shows the hourglass for the life of the object; the normal cursor comes back on every path.
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace core {

class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace core
