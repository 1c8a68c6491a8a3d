/*
 * Builds a caption, two date fields and a button for a page. The caption and dates go into the row
 * at once, while the button is only created and returned, so the caller decides where it appears.
 */
#include "repair/wx_cx_date_bar.h"

#include "kit/query_bar.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace repair {

WxCxDateBar wxCxDateBar(QWidget *page, QHBoxLayout *row, const QString &caption, QDate from)
{
    WxCxDateBar bar;
    bar.from = kit::dateField(page, u"DateTimePicker1"_s, from);
    bar.to = kit::dateField(page, u"DateTimePicker2"_s, QDate::currentDate());
    bar.more = new QPushButton(u"更多查询"_s, page);
    bar.more->setObjectName(u"BitBtn_More"_s);
    bar.more->setAutoDefault(false);
    row->addWidget(new QLabel(caption, page));
    row->addWidget(bar.from);
    row->addWidget(new QLabel(u"至"_s, page));
    row->addWidget(bar.to);
    return bar;
}

} // namespace repair
