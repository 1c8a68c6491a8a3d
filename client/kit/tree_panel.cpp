/*
 * Builds a fixed-height tree panel that starts hidden and passes the picked node to a callback.
 * The constructor calls load once, so the panel keeps the tree as it was at that moment. The 确定
 * button and a double click both end in confirm(), while 取消 hides the panel without calling back.
 */
#include "kit/tree_panel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kit {

namespace {
constexpr int panelHeight = 240; // room for two levels of a shop's categories without scrolling
}

TreePanel::TreePanel(QWidget *parent, const QString &name, void (*load)(QTreeWidget *),
                     std::function<void(QTreeWidgetItem *)> chosen)
    : QFrame(parent), m_chosen(std::move(chosen))
{
    setObjectName(u"Panel_"_s + name);
    setFrameShape(QFrame::Box);
    RzTreeView1 = new QTreeWidget(this);
    RzTreeView1->setObjectName(u"RzTreeView1"_s);
    RzTreeView1->setHeaderHidden(true);
    load(RzTreeView1);
    if (QTreeWidgetItem *first = RzTreeView1->topLevelItem(0)) {
        first->setExpanded(true);
    }
    auto *ok = new QPushButton(u"确定"_s, this);
    ok->setObjectName(u"Button_%1_ok"_s.arg(name));
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"Button_%1_cancel"_s.arg(name));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RzTreeView1);
    layout->addLayout(buttons);
    setFixedHeight(panelHeight);
    // An explicit hide keeps the panel closed when its parent is shown; the owner has to open it.
    hide();
    connect(ok, &QPushButton::clicked, this, &TreePanel::confirm);
    // confirm() takes no arguments, so the clicked item is dropped and currentItem() is read
    // instead; the press has already made that item current.
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, &TreePanel::confirm);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
}

void TreePanel::confirm()
{
    // Calling an empty std::function would throw, so a panel without a callback does nothing here.
    if (m_chosen) {
        m_chosen(RzTreeView1->currentItem());
    }
}

} // namespace kit
