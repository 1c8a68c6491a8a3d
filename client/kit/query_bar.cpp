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

namespace {

QDateEdit *dateEdit(QWidget *parent, const QString &name, QDate date)
{
    auto *d = new QDateEdit(date, parent);
    d->setObjectName(name);
    d->setDisplayFormat(u"yyyy-MM-dd"_s);
    d->setCalendarPopup(true);
    return d;
}

} // namespace

DateRange dateRange(QWidget *parent, QHBoxLayout *row, QPushButton *query, const QString &caption)
{
    const QDate today = QDate::currentDate();
    DateRange r;
    r.from = dateEdit(parent, u"DateTimePicker1"_s, QDate(today.year(), today.month(), 1));
    r.to = dateEdit(parent, u"DateTimePicker2"_s, today);
    r.presets = new QPushButton(u"▼"_s, parent);
    r.presets->setObjectName(u"BitBtn_More"_s);
    r.presets->setToolTip(u"更多查询"_s);
    r.presets->setFixedWidth(28);
    QObject::connect(r.presets, &QPushButton::clicked, parent, [r, query] {
        QMenu *menu = U_Public::createDatePresetMenu(
            r.presets, [r, query](int zt) { U_Public::Set_Select_Date(r.from, r.to, query, zt); });
        menu->popup(r.presets->mapToGlobal(QPoint(0, r.presets->height())));
    });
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
    QObject::connect(list, &QComboBox::activated, parent, [changed = std::move(changed)] { changed(); });
    return list;
}

} // namespace kit
