// Gives a new control its member name as objectName, which is how tests and the rest of the client
// find it: Button1 = named(new QPushButton(u"保存"_s, this), u"Button1"_s).
#pragma once

#include <QString>

namespace printing {

template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace printing
