/*
 * Builds the widgets of a date query row and wires its preset menu. The labels and buttons made
 * here belong to the parent passed in, so callers need not delete them.
 */
#include "sales/sales_form_parts.h"

#include "routines/U_Public_dates.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace sales {

QDateEdit *dateEdit(QWidget *parent, const QString &name, QDate date)
{
    auto *d = new QDateEdit(date, parent);
    d->setObjectName(name);
    d->setDisplayFormat(u"yyyy-MM-dd"_s);
    d->setCalendarPopup(true);
    return d;
}

QPushButton *namedButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QHBoxLayout *dateRangeRow(QWidget *parent, QDateEdit *from, QDateEdit *to, QPushButton *query)
{
    // The layout is returned without an owner, so the caller must put it into another layout or
    // onto a widget. `query` is only handed to the presets, not added to the row.
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"查询日期："_s, parent));
    row->addWidget(from);
    row->addWidget(new QLabel(u"至"_s, parent));
    row->addWidget(to);
    QPushButton *more = namedButton(parent, u"BitBtn_More"_s, u"更多查询"_s);
    QObject::connect(more, &QPushButton::clicked, parent, [=] {
        QMenu *menu =
            U_Public::createDatePresetMenu(more, [=](int zt) { U_Public::Set_Select_Date(from, to, query, zt); });
        // popup returns at once; (0, height) is the button's lower left corner in screen
        // coordinates.
        menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    });
    row->addWidget(more);
    return row;
}

} // namespace sales
