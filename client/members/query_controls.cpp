/*
 * Creates a named line edit or button for a query row and leaves signals and layout to the caller.
 */
#include "members/query_controls.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace members {

QLineEdit *searchField(QWidget *parent, const QString &name, const QString &hint)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumWidth(180);
    e->setToolTip(hint);
    return e;
}

QPushButton *queryButton(QWidget *parent, const QString &name, const QString &caption)
{
    // A null caption gives 查询; an empty but non-null one stays blank.
    auto *b = new QPushButton(caption.isNull() ? u"查询"_s : caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace members
