/*
 * Offers the part classes as a tree and turns the chosen node into a filter for queries. A
 * confirmed choice goes through confirm() to the callback of the owner, which can pass the node to
 * classFilter().
 */
#include "inventory/class_panel.h"

#include "lookups/SystemCell.h"
#include "lookups/U_Public_trees.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace inventory {

ClassPanel::ClassPanel(QWidget *parent, std::function<void(QTreeWidgetItem *)> chosen) : QFrame(parent)
{
    setObjectName(u"Panel_splx"_s);
    setFrameShape(QFrame::Box);
    RzTreeView1 = new QTreeWidget(this);
    RzTreeView1->setObjectName(u"RzTreeView1"_s);
    RzTreeView1->setHeaderHidden(true);
    U_Public::LoadTree_Splx(RzTreeView1);
    // An empty tree has no first item, hence the test.
    if (QTreeWidgetItem *first = RzTreeView1->topLevelItem(0)) {
        first->setExpanded(true);
    }
    auto *ok = new QPushButton(u"确定"_s, this);
    ok->setObjectName(u"Button_splx_ok"_s);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"Button_splx_cancel"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RzTreeView1);
    layout->addLayout(buttons);
    setFixedHeight(240);
    hide();
    connect(ok, &QPushButton::clicked, this, &ClassPanel::confirm);
    // confirm() takes no arguments, so Qt drops the item and column of the signal; the
    // double-clicked item is the current one by then.
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, &ClassPanel::confirm);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    m_chosen = std::move(chosen);
}

void ClassPanel::confirm()
{
    // Hidden first, so the panel is out of the way while the callback runs, perhaps with a query.
    hide();
    if (m_chosen) {
        m_chosen(RzTreeView1->currentItem());
    }
}

QString classFilter(const QTreeWidgetItem *node, bool ownOnly)
{
    // The root is recognised by its displayed text, so the tree's caption and allClasses must stay
    // equal.
    if (!node || node->text(0) == allClasses) {
        return {};
    }
    const TTree_NodeDate *data = SystemCell::nodeData(node);
    // The leading comma lets codes be strung together: code 01 gives ,'01'. A node without data
    // adds nothing.
    const QString own = data ? u","_s + sql::quoted(data->Num) : QString();
    return ownOnly ? own : U_Public::GetString(node) + own;
}

} // namespace inventory
