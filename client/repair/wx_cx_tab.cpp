/*
 * Stacks a page's filter bar above a draggable splitter that holds its two panes.
 */
#include "repair/wx_cx_tab.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace repair {

void WxCxTab::layOutSplit(QLayout *filter, QWidget *top, QWidget *bottom)
{
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(top);
    split->addWidget(bottom);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    // Installs itself as the page's layout, so call this once per page.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(split, 1);
}

} // namespace repair
