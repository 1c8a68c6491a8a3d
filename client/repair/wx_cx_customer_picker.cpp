/*
 * Lets several edit boxes share one floating list panel. attach registers a box with its kind list
 * and a callback, and m_current remembers the entry the list was last loaded for. Enter in a box
 * or a click on its button goes through load, which sets m_current and refills CDS_Khxx; choose
 * then writes the current row's mc into that entry's box and runs its callback. One event filter
 * watches both the boxes and the grid, so the arrow keys can move the list while the focus stays
 * in the box.
 */
#include "repair/wx_cx_customer_picker.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "repair/repair_query_sql.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

constexpr int panelWidth = 560;
constexpr int panelHeight = 260;

} // namespace

WxCxCustomerPicker::WxCxCustomerPicker(QWidget *window) : QFrame(window)
{
    setObjectName(u"Panel_Khxx"_s);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    CDS_Khxx.setObjectName(u"CDS_Khxx"_s);
    DBGridEh_Khxx = kit::grid(this, u"DBGridEh_Khxx"_s, &CDS_Khxx,
                              {kit::textColumn(u"id"_s, u"编号"_s, 90), kit::textColumn(u"mc"_s, u"名称"_s, 150),
                               kit::textColumn(u"lx"_s, u"类型"_s, 50), kit::textColumn(u"dh"_s, u"联系电话"_s, 110),
                               kit::textColumn(u"dz"_s, u"联系地址"_s, 140)});
    DBGridEh_Khxx->setFooterVisible(false);
    Button_Choose = new QPushButton(u"选中"_s, this);
    Button_Choose->setObjectName(u"Button_Choose"_s);
    Button_Cancel = new QPushButton(u"取消"_s, this);
    Button_Cancel->setObjectName(u"Button_Cancel"_s);
    for (QPushButton *b : {Button_Choose, Button_Cancel}) {
        // In a dialog an auto-default button answers Enter, a key that the boxes and the grid need
        // for themselves here.
        b->setAutoDefault(false);
    }
    connect(Button_Choose, &QPushButton::clicked, this, &WxCxCustomerPicker::choose);
    connect(Button_Cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(DBGridEh_Khxx, &QAbstractItemView::doubleClicked, this, &WxCxCustomerPicker::choose);
    DBGridEh_Khxx->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_Choose);
    buttons->addWidget(Button_Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(DBGridEh_Khxx);
    layout->addLayout(buttons);
    resize(panelWidth, panelHeight);
    // Without an explicit hide, a child widget appears together with its window.
    hide();
}

// The box and the kind list are kept as raw pointers and not owned, so both must outlive their use
// here. The lambdas look the box up again at each signal instead of holding an index.
void WxCxCustomerPicker::attach(QLineEdit *edit, QComboBox *kind, QPushButton *more, std::function<void()> query)
{
    m_targets.append({edit, kind, std::move(query)});
    edit->setToolTip(u"可以输入客户名称、简码查询"_s);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] { entered(edit); });
    connect(more, &QPushButton::clicked, this, [this, edit] { listAll(edit); });
}

// Returns -1 for an object that is not an attached box, such as the grid, which eventFilter also
// passes in.
int WxCxCustomerPicker::targetOf(const QObject *edit) const
{
    for (int i = 0; i < m_targets.size(); ++i) {
        if (m_targets[i].edit == edit) {
            return i;
        }
    }
    return -1;
}

// Needs a valid index, so callers rule out -1 first. The kind is read at each search, so a changed
// client type counts from the next one.
bool WxCxCustomerPicker::load(int target, const QString &search)
{
    const core::WaitCursor wait;
    m_current = target;
    return U_Public::Select_SQL(counterpartiesSql(partyKindAt(m_targets[target].kind->currentIndex()), search),
                                CDS_Khxx);
}

void WxCxCustomerPicker::showUnder(QLineEdit *edit)
{
    QWidget *window = parentWidget();
    const QPoint at = edit->mapTo(window, QPoint(0, edit->height()));
    // Keeps the right edge inside the window: with a window 1000 wide and the panel at 560, a box
    // at x 700 puts the panel at 440. A window narrower than the panel gives 0.
    move(qMin(at.x(), qMax(0, window->width() - width())), at.y());
    show();
    raise();
}

void WxCxCustomerPicker::listAll(QLineEdit *edit)
{
    const int target = targetOf(edit);
    if (target < 0 || !load(target, {})) {
        return;
    }
    showUnder(edit);
}

void WxCxCustomerPicker::entered(QLineEdit *edit)
{
    const int target = targetOf(edit);
    if (target < 0) {
        return;
    }
    // Must be worked out before load, which sets m_current to this target and would make the
    // comparison true every time.
    const bool shown = isVisible() && m_current == target;
    if (!shown && edit->text().trimmed().isEmpty()) {
        m_targets[target].query();
        return;
    }
    if (!load(target, edit->text())) {
        return;
    }
    const int rows = CDS_Khxx.RecordCount();
    // A single match is taken at once, without the operator having to confirm it in the panel.
    if (rows == 1) {
        choose();
        return;
    }
    showUnder(edit);
    // The first Enter leaves the focus in the box for more typing; a repeated Enter with several
    // rows moves it to the grid, where the next Enter chooses.
    if (shown && rows > 1) {
        DBGridEh_Khxx->setFocus();
    }
}

void WxCxCustomerPicker::choose()
{
    if (m_current < 0 || !CDS_Khxx.active() || CDS_Khxx.IsEmpty()) {
        return;
    }
    const Target &t = m_targets[m_current];
    hide();
    // The name has to be in the box before the callback runs, because the page's query reads it
    // from there.
    t.edit->setText(CDS_Khxx.FieldByName(u"mc"_s).asString());
    t.query();
    t.edit->setFocus();
}

bool WxCxCustomerPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        return QFrame::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == DBGridEh_Khxx && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        choose();
        return true;
    }
    const int target = targetOf(watched);
    if (target >= 0 && target == m_current && isVisible() && CDS_Khxx.active() && !CDS_Khxx.IsEmpty() &&
        (key == Qt::Key_Up || key == Qt::Key_Down)) {
        key == Qt::Key_Up ? CDS_Khxx.Prior() : CDS_Khxx.Next();
        // Returning true keeps the key from the box, so only the list's current row moves. Enter
        // in a box is not handled here but arrives through returnPressed.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace repair
