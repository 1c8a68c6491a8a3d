/*
 * Makes the filter widgets that query pages have in common and reads their choices back. The
 * factory functions create widgets on the given page and return plain pointers, some of them not
 * yet placed in a layout, so a page first creates its widgets and then arranges them with
 * addLabelled and addPartyFilter. List positions carry meaning: entry 0 stands for no filter, both
 * in chosenFilter and in the party captions.
 */
#include "repair/wx_cx_filters.h"

#include "base/U_Public.h"
#include "kit/enter_key.h"
#include "kit/query_bar.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

constexpr int dateWidth = 110; // "yyyy-mm-dd" and the calendar button unclipped

QStringList itemsOf(const QComboBox &list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i) {
        items << list.itemText(i);
    }
    return items;
}

} // namespace

// The loaders fill combo boxes, so three local ones serve as buffers and their texts are copied
// out before they are destroyed on return. Being widgets, they need a running QApplication and the
// GUI thread.
WxCxLists loadWxCxLists()
{
    WxCxLists lists;
    QComboBox staff, models, kinds;
    U_Public::Load_Ygxx(&staff, 1, U_Public::Setup_ygxx);
    U_Public::Load_PpCx(&models);
    // Needed as an argument by the call below; its value is not handed on to the pages.
    QString defaultKind;
    U_Public::Load_Wxlb(&kinds, defaultKind);
    lists.staff = itemsOf(staff);
    lists.models = itemsOf(models);
    lists.repairKinds = itemsOf(kinds);
    lists.warehouses = U_Public::Ware_Name;
    return lists;
}

// Leaves bar.query null; dateBar builds on this function and fills it in.
DateBar presetDates(QWidget *page, QBoxLayout *row, const QString &caption, QDate from)
{
    DateBar bar;
    bar.from = kit::dateField(page, u"DateTimePicker1"_s, from);
    bar.to = kit::dateField(page, u"DateTimePicker2"_s);
    bar.presets = new QPushButton(u"更多查询"_s, page);
    bar.presets->setObjectName(u"BitBtn_More"_s);
    bar.presets->setAutoDefault(false);
    row->addWidget(new QLabel(caption, page));
    row->addWidget(bar.from);
    row->addWidget(new QLabel(u"至"_s, page));
    row->addWidget(bar.to);
    return bar;
}

DateBar dateBar(QWidget *page, QBoxLayout *row, const QString &caption, QDate from)
{
    DateBar bar = presetDates(page, row, caption, from);
    for (QDateEdit *d : {bar.from, bar.to}) {
        d->setMinimumWidth(dateWidth);
    }
    bar.query = new QPushButton(u"查询"_s, page);
    bar.query->setObjectName(u"BitBtn_cx"_s);
    bar.query->setAutoDefault(false);
    return bar;
}

// Goes by position, not text, so the order of the entries made in partyFilter has to agree with
// partyKindAt.
PartyKind PartyFilter::chosenKind() const
{
    return partyKindAt(kind->currentIndex());
}

PartyFilter partyFilter(QWidget *page, const std::function<void()> &query)
{
    PartyFilter f;
    f.label = new QLabel(u"客户/会员："_s, page);
    f.label->setObjectName(u"Label_kh"_s);
    f.edit = new QLineEdit(page);
    f.edit->setObjectName(u"AdvEdit_kh"_s);
    f.edit->setMinimumWidth(130);
    f.more = new QPushButton(u">"_s, page);
    f.more->setObjectName(u"SpeedButton_kh"_s);
    f.more->setFixedWidth(26);
    f.more->setAutoDefault(false);
    QLabel *label = f.label;
    // Gets an empty callback because the handler below must change the caption first and then run
    // the query itself.
    f.kind = choiceList(page, u"AdvComboBox_khlx"_s, u"所有类型"_s, {u"客户"_s, u"会员"_s}, [] {});
    QComboBox *kind = f.kind;
    // QComboBox emits activated only when the user picks an entry, also when it is the same one
    // again; setting the index from code neither relabels nor queries. The label pointer is
    // captured by value because f is a local.
    QObject::connect(kind, &QComboBox::activated, page, [label, query](int index) {
        static const char16_t *captions[] = {u"客户/会员：", u"客户信息：", u"会员信息："};
        // Index 1 shows "客户信息：" and index 2 "会员信息：". The bound keeps the index inside the three
        // captions.
        label->setText(QString::fromUtf16(captions[qBound(0, index, 2)]));
        query();
    });
    return f;
}

void addPartyFilter(QBoxLayout *row, const PartyFilter &f)
{
    addLabelled(row, u"客户类型："_s, f.kind);
    row->addWidget(f.label);
    row->addWidget(f.edit);
    row->addWidget(f.more);
}

QComboBox *choiceList(QWidget *page, const QString &name, const QString &first, const QStringList &items,
                      const std::function<void()> &changed)
{
    QComboBox *list = kit::filterList(page, name, first, items, changed);
    list->setMinimumWidth(100);
    return list;
}

QString chosenFilter(const QComboBox *list)
{
    // Index 0 is the "all" entry and -1 means no selection; both give an empty string, while index
    // 2 gives that entry's text.
    return list->currentIndex() > 0 ? list->currentText() : QString();
}

QLineEdit *enterBox(QWidget *page, const QString &name, const std::function<void()> &entered, int width)
{
    auto *box = new QLineEdit(page);
    box->setObjectName(name);
    box->setMinimumWidth(width);
    QObject::connect(box, &QLineEdit::returnPressed, page, [entered] { entered(); });
    return box;
}

void onEnter(QWidget *widget, const std::function<void()> &entered)
{
    kit::onEnter(widget, entered);
}

void addLabelled(QBoxLayout *row, const QString &caption, QWidget *widget)
{
    // The caption takes the parent of the widget, so the widget should already have been created
    // on its page.
    row->addWidget(new QLabel(caption, widget->parentWidget()));
    row->addWidget(widget);
}

} // namespace repair
