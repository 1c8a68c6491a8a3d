/*
 * Combines a text box with a drop-down panel for picking a counterparty. The button, a search by
 * Enter and a change of tree node each refill the one dataset behind the list, and take reads that
 * dataset's current row. Key presses in the box and the list arrive through eventFilter, so the
 * operator can search, move and choose without leaving the keyboard. A query that fails closes the
 * dataset, so no rows of an earlier search remain to be taken.
 */
#include "reports/counterparty_box.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "lookups/SystemCell.h"
#include "lookups/U_Public_trees.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

// The root of every category tree.
const QString rootCode = u"00000001"_s;
constexpr int panelWidth = 760;
constexpr int panelHeight = 300;

QList<grids::GridColumn> columnsOf(Counterparties kind)
{
    // The field names must match the query for the same kind: supplierPickerSql for suppliers,
    // otherwise the aliases id, mc, lx, dh and dz in counterpartySearchSql.
    if (kind == Counterparties::Suppliers) {
        return {kit::textColumn(u"Provide_id"_s, u"供货商编号"_s, 80),
                kit::textColumn(u"Provide_Name"_s, u"供货商名称"_s, 160),
                kit::textColumn(u"Provide_Linkman"_s, u"联系人"_s, 70),
                kit::textColumn(u"Provide_Tel"_s, u"联系电话"_s, 100),
                kit::textColumn(u"Provide_Address"_s, u"联系地址"_s, 140),
                kit::tickColumn(u"mr"_s, u"默认供货商"_s, 70),
                kit::tickColumn(u"Provide_Stop"_s, u"是否禁用"_s, 60),
                kit::textColumn(u"Provide_BZ"_s, u"备注"_s, 100)};
    }
    return {kit::textColumn(u"id"_s, u"编号"_s, 80), kit::textColumn(u"mc"_s, u"名称"_s, 160),
            kit::textColumn(u"lx"_s, u"类型"_s, 50), kit::textColumn(u"dh"_s, u"联系电话"_s, 110),
            kit::textColumn(u"dz"_s, u"联系地址"_s, 180)};
}

} // namespace

CounterpartyBox::CounterpartyBox(QWidget *screen, Counterparties kind, const QString &editName,
                                 const QString &buttonName, const QString &hint)
    : QWidget(screen), m_kind(kind), m_screen(screen)
{
    edit = new QLineEdit(this);
    edit->setObjectName(editName);
    edit->setToolTip(hint);
    edit->setMinimumWidth(130);
    button = new QPushButton(u">"_s, this);
    button->setObjectName(buttonName);
    button->setFixedWidth(24);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(edit);
    row->addWidget(button);

    // The panel is a child of the screen, not of this box, so it can cover the widgets below
    // instead of being clipped to the box's row.
    panel = new QFrame(screen);
    panel->setObjectName(u"Panel_"_s + editName);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    panel->hide();
    tree = new QTreeWidget(panel);
    tree->setObjectName(u"RzTreeView2"_s);
    tree->setHeaderHidden(true);
    tree->setFixedWidth(180);
    // The tree is filled before currentItemChanged is connected further down, so loading it runs
    // no category query.
    if (kind == Counterparties::Suppliers) {
        U_Public::LoadTree_Ghslx(tree);
    } else {
        U_Public::LoadTree_Khlx(tree);
    }
    if (tree->topLevelItemCount() > 0) {
        tree->topLevelItem(0)->setExpanded(true);
    }
    rows.setObjectName(kind == Counterparties::Suppliers ? u"CDS_Ghs"_s : u"CDS_kh"_s);
    list = kit::grid(panel, u"DBGridEh6"_s, &rows, columnsOf(kind));
    auto *take_ = new QPushButton(u"选中"_s, panel);
    take_->setObjectName(u"Button_Select"_s);
    auto *cancel = new QPushButton(u"取消"_s, panel);
    cancel->setObjectName(u"Button_Cancel"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(take_);
    buttons->addWidget(cancel);
    auto *right = new QVBoxLayout;
    right->addWidget(list, 1);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(panel);
    layout->addWidget(tree);
    layout->addLayout(right, 1);
    U_Public::SetDBGrid(panel);

    connect(button, &QPushButton::clicked, this, &CounterpartyBox::openPanel);
    connect(take_, &QPushButton::clicked, this, &CounterpartyBox::take);
    connect(cancel, &QPushButton::clicked, panel, &QWidget::hide);
    connect(list, &QAbstractItemView::doubleClicked, this, &CounterpartyBox::take);
    connect(tree, &QTreeWidget::currentItemChanged, this, &CounterpartyBox::showCategory);
    // The filter sees keys before the box and the list do, which lets Enter and the arrow keys
    // take on a meaning of their own.
    edit->installEventFilter(this);
    list->installEventFilter(this);
}

QString CounterpartyBox::text() const
{
    return edit->text().trimmed();
}

void CounterpartyBox::placePanel()
{
    // mapTo needs m_screen to be an ancestor of the box. The panel opens just below the box and is
    // shifted left if it would pass the right edge: with a screen 1000 wide and the box at 400, x
    // becomes 240. On a screen narrower than the panel x is 0.
    const QPoint at = edit->mapTo(m_screen, QPoint(0, edit->height()));
    const int x = std::max(0, std::min(at.x(), m_screen->width() - panelWidth));
    panel->setGeometry(x, at.y(), panelWidth, panelHeight);
    // raise() puts the panel above its sibling widgets, which would otherwise cover it if they
    // were created later.
    panel->raise();
    panel->show();
}

void CounterpartyBox::openPanel()
{
    const core::WaitCursor wait;
    // Ignores the text in the box: the empty search lists every active counterparty of this kind.
    if (!U_Public::Select_SQL(counterpartySearchSql(m_kind, {}), rows)) {
        rows.close();
    }
    placePanel();
}

int CounterpartyBox::search()
{
    const core::WaitCursor wait;
    // A failed query and a search without matches both return 0, so enterPressed treats them
    // alike.
    if (!U_Public::Select_SQL(counterpartySearchSql(m_kind, edit->text()), rows)) {
        rows.close();
        return 0;
    }
    rows.First();
    return rows.RecordCount();
}

void CounterpartyBox::take()
{
    // Covers a closed dataset as well as an empty one, so confirming with nothing to choose leaves
    // the box and the panel unchanged.
    if (!rows.active() || rows.IsEmpty()) {
        return;
    }
    edit->setText(rows.FieldByName(counterpartyNameField(m_kind)).asString());
    panel->hide();
    emit chosen();
}

void CounterpartyBox::showCategory()
{
    QTreeWidgetItem *node = tree->currentItem();
    // The current node can also change while the panel is hidden; querying then would replace the
    // rows without anyone seeing it.
    if (!node || !panel->isVisible()) {
        return;
    }
    const TTree_NodeDate *own = SystemCell::nodeData(node);
    const QString code = own ? own->Num : QString();
    QString codes;
    // The root means no narrowing, so codes stays empty. For other nodes mid(1) drops the leading
    // comma, as with ",'0002'" becoming "'0002'" when GetString returns nothing.
    if (code != rootCode) {
        codes = (U_Public::GetString(node) + u","_s + sql::quoted(code)).mid(1);
    }
    // Members have no category, so choosing a node, even the root, lists customers alone. Members
    // come back with openPanel or a text search.
    const Counterparties kind = m_kind == Counterparties::Suppliers ? m_kind : Counterparties::Customers;
    if (!U_Public::Select_SQL(counterpartySearchSql(kind, {}, codes), rows)) {
        rows.close();
    }
}

void CounterpartyBox::enterPressed()
{
    const bool shown = panel->isVisible();
    // With the panel open a blank box does not stop here: it goes on to a search that lists
    // everybody.
    if (!shown && text().isEmpty()) {
        emit blankEnter();
        return;
    }
    const int found = search();
    // take() hides the panel if it is open and emits chosen(), so a unique match needs no second
    // Enter.
    if (found == 1) {
        take();
        return;
    }
    if (!shown) {
        placePanel();
    }
    // After no match the operator stays in the box to correct the text; with several, a second
    // Enter in the list takes the current row.
    if (found == 0) {
        edit->setFocus();
    } else {
        list->setFocus();
    }
}

bool CounterpartyBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == list && enter) {
        take();
        return true;
    }
    if (watched != edit) {
        return QWidget::eventFilter(watched, event);
    }
    if (enter) {
        enterPressed();
        return true;
    }
    // The arrows move the dataset's current row while the focus stays in the box. Enter there
    // still searches the text again; the row is taken by Enter in the list, a double click or the
    // select button.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && panel->isVisible() && rows.active() && !rows.IsEmpty()) {
        if (key == Qt::Key_Up) {
            rows.Prior();
        } else {
            rows.Next();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace reports
