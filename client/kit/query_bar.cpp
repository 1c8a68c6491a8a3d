/*
 * Builds the date fields, preset button and filter lists of a query strip, wired so that a user's
 * choice leads to a new query. dateRange composes dateField and datePresetButton into a row the
 * caller owns; loadedFilterList builds on filterList.
 */
#include "kit/query_bar.h"

#include "routines/U_Public_dates.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace kit {

QDateEdit *dateField(QWidget *parent, const QString &objectName, QDate date)
{
    auto *d = new QDateEdit(date, parent);
    d->setObjectName(objectName);
    d->setDisplayFormat(u"yyyy-MM-dd"_s);
    d->setCalendarPopup(true);
    return d;
}

QPushButton *datePresetButton(QWidget *parent, QDateEdit *from, QDateEdit *to, QAbstractButton *query)
{
    auto *more = new QPushButton(u"▼"_s, parent);
    more->setObjectName(u"BitBtn_More"_s);
    more->setToolTip(u"更多查询"_s);
    more->setFixedWidth(28);
    more->setAutoDefault(false);
    // The menu is made at each click. The lambdas hold the two date fields and the query button as
    // plain pointers, so these must live as long as the button can be clicked.
    QObject::connect(more, &QPushButton::clicked, more, [more, from, to, query] {
        QMenu *menu = U_Public::createDatePresetMenu(
            more, [from, to, query](int zt) { U_Public::Set_Select_Date(from, to, query, zt); });
        menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    });
    return more;
}

DateRange dateRange(QWidget *parent, QHBoxLayout *row, QPushButton *query, const QString &caption)
{
    // Read once, so both ends agree even around midnight: on 17 May the range runs from 1 May to
    // 17 May.
    const QDate today = QDate::currentDate();
    DateRange r;
    r.from = dateField(parent, u"DateTimePicker1"_s, QDate(today.year(), today.month(), 1));
    r.to = dateField(parent, u"DateTimePicker2"_s, today);
    r.presets = datePresetButton(parent, r.from, r.to, query);
    row->addWidget(new QLabel(caption, parent));
    row->addWidget(r.from);
    row->addWidget(new QLabel(u"至"_s, parent));
    row->addWidget(r.to);
    row->addWidget(r.presets);
    return r;
}

QComboBox *filterList(QWidget *parent, const QString &name, const QString &first, const QStringList &items,
                      std::function<void()> changed)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->setMinimumWidth(110);
    list->addItem(first);
    list->addItems(items);
    list->setCurrentIndex(0);
    // `activated` fires on a user's choice, even of the item already current, but not on
    // setCurrentIndex, so filling or resetting the list starts no query.
    QObject::connect(list, &QComboBox::activated, parent, [changed = std::move(changed)] { changed(); });
    return list;
}

QComboBox *loadedFilterList(QWidget *parent, const QString &name, const QString &first,
                            const std::function<void(QComboBox *)> &load, std::function<void()> changed)
{
    QComboBox *list = filterList(parent, name, first, {}, std::move(changed));
    // The loader is expected to clear the list, which drops the `first` that filterList put in;
    // one that merely appended would leave it there twice.
    load(list);
    list->insertItem(0, first);
    // Inserting before the current item moves the current index along with it, so it has to be set
    // back to the new first item.
    list->setCurrentIndex(0);
    return list;
}

} // namespace kit
