/*
 * Serves a customer box with a drop-down list that can be narrowed by typed text or by category.
 * Every listing goes through list, which refills CDS_kh; the grid shows that dataset, and its
 * current row is what choose takes. choose writes the name into the box, hides the panel and runs
 * the owner's query. The event filter watches both the box and the grid, so the arrow keys can
 * move the list while the focus stays in the box.
 */
#include "sales/customer_drop_panel.h"

#include "base/U_Public.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_trees.h"
#include "sales/receivables.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace sales {

namespace {
const QString rootCategory = u"00000001"_s; // "所有客户": no limit
constexpr int panelHeight = 240;
} // namespace

QString categoryCodes(const QTreeWidgetItem *node)
{
    // A node without data adds a quoted empty code instead of being dereferenced.
    const TTree_NodeDate *own = SystemCell::nodeData(node);
    return U_Public::GetString(node) + u","_s + sql::quoted(own ? own->Num : QString());
}

CustomerDropPanel::CustomerDropPanel(QWidget *parent, QLineEdit *box, std::function<void()> query)
    : QFrame(parent), m_box(box), m_query(std::move(query))
{
    setObjectName(u"Panel_kh"_s);
    setFrameShape(QFrame::Box);
    RzTreeView2 = new QTreeWidget(this);
    RzTreeView2->setObjectName(u"RzTreeView2"_s);
    RzTreeView2->setHeaderHidden(true);
    RzTreeView2->setMaximumWidth(200);
    U_Public::LoadTree_Khlx(RzTreeView2);
    if (QTreeWidgetItem *first = RzTreeView2->topLevelItem(0)) {
        first->setExpanded(true);
    }
    CDS_kh.setObjectName(u"CDS_kh"_s);
    DBGridEh_kh = kit::grid(this, u"DBGridEh_kh"_s, &CDS_kh,
                            {kit::textColumn(u"id"_s, u"编号"_s, 90), kit::textColumn(u"mc"_s, u"名称"_s, 160),
                             kit::textColumn(u"lx"_s, u"类型"_s, 50), kit::textColumn(u"dh"_s, u"联系电话"_s, 110),
                             kit::textColumn(u"dz"_s, u"联系地址"_s, 200)});
    DBGridEh_kh->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh_kh->installEventFilter(this);
    // The box is not created by the panel and keeps its own key handling; the filter lets the
    // panel see its keys first.
    m_box->installEventFilter(this);
    auto *ok = new QPushButton(u"选中"_s, this);
    ok->setObjectName(u"Button_kh_ok"_s);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"Button_kh_cancel"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *body = new QHBoxLayout;
    body->addWidget(RzTreeView2);
    body->addWidget(DBGridEh_kh, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    setFixedHeight(panelHeight);
    // A child widget would otherwise appear together with its parent.
    hide();
    connect(ok, &QPushButton::clicked, this, &CustomerDropPanel::choose);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(DBGridEh_kh, &QAbstractItemView::doubleClicked, this, &CustomerDropPanel::choose);
    // Connected after the tree is loaded and expanded, so building it runs no customer query. The
    // node is null when the tree loses its current item.
    connect(RzTreeView2, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        const TTree_NodeDate *data = node ? SystemCell::nodeData(node) : nullptr;
        if (!data) {
            return;
        }
        list({}, data->Num == rootCategory ? QString() : categoryCodes(node));
    });
}

// Callers pass a search text, a category filter or neither, so a typed search covers all
// categories and a click in the tree drops the typed text.
void CustomerDropPanel::list(const QString &search, const QString &categories)
{
    U_Public::Select_SQL(receivableCustomersSql(search, categories), CDS_kh);
}

void CustomerDropPanel::showAll()
{
    list({}, {});
    show();
    m_box->setFocus();
}

void CustomerDropPanel::search()
{
    const QString typed = m_box->text().trimmed();
    // Taken before listing, because the same result is treated differently for an open and a
    // closed panel. With no match, a closed panel opens empty and an open one leaves the focus in
    // the box; with three matches, a closed panel opens and a second Enter moves into the list.
    const bool open = isVisible();
    if (!open && typed.isEmpty()) {
        m_query();
        return;
    }
    list(typed, {});
    if (!CDS_kh.active()) {
        return;
    }
    if (CDS_kh.RecordCount() == 1) {
        choose();
        return;
    }
    if (!open) {
        show();
    } else if (!CDS_kh.IsEmpty()) {
        DBGridEh_kh->setFocus();
    }
}

void CustomerDropPanel::choose()
{
    if (!CDS_kh.active() || CDS_kh.IsEmpty()) {
        return;
    }
    // The name goes into the box before m_query runs, so the owner's query can already read it
    // there.
    m_box->setText(CDS_kh.FieldByName(u"mc").asString());
    hide();
    m_query();
    m_box->setFocus();
}

bool CustomerDropPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isVisible()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == m_box && (key == Qt::Key_Up || key == Qt::Key_Down) && CDS_kh.active() && !CDS_kh.IsEmpty()) {
            // Moves the dataset's current row, not the focus. Returning true keeps the key from
            // reaching the box as well.
            key == Qt::Key_Up ? CDS_kh.Prior() : CDS_kh.Next();
            return true;
        }
        if (watched == DBGridEh_kh && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            choose();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace sales
