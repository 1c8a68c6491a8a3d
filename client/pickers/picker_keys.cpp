/*
 * Adds keyboard handling to the pickers' widgets through event filters, so the widgets need no
 * subclasses, and turns a tree node into a category filter. A key press reaches the caller's
 * callback first and goes on to the widget only if the callback does not claim it. Enter in the
 * search field starts the search; afterSearch then decides where the operator continues, and
 * takeOnEnter handles the list.
 */
#include "pickers/picker_keys.h"

#include "lookups/SystemCell.h"
#include "lookups/U_Public_trees.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <client_dataset.h>
#include <optional>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace pickers {

namespace {

// The callback returns true to consume a key press, and the watched widget then never sees it. The
// parent owns the filter; here it is the watched widget itself, so both go away together.
class KeyWatch : public QObject
{
public:
    KeyWatch(QObject *parent, std::function<bool(QKeyEvent &)> onKey) : QObject(parent), m_onKey(std::move(onKey)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && m_onKey(*static_cast<QKeyEvent *>(event))) {
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent &)> m_onKey;
};

bool isEnter(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

void watchSearchField(QLineEdit *field, const std::function<ClientDataSet *()> &rows,
                      const std::function<void()> &search, const std::function<void()> &take)
{
    // The callbacks are captured by copy because the filter outlives this call. Whatever they
    // refer to must last as long as the field.
    field->installEventFilter(new KeyWatch(field, [=](QKeyEvent &key) {
        if (isEnter(key)) {
            search();
            return true;
        }
        // Space is consumed, so it cannot be typed into the search text.
        if (key.key() == Qt::Key_Space) {
            take();
            return true;
        }
        if (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down) {
            ClientDataSet *list = rows();
            if (list && !list->IsEmpty()) {
                key.key() == Qt::Key_Up ? list->Prior() : list->Next();
            }
            // The arrow is consumed even when there is no list or it is empty, so it has no effect
            // on the field itself.
            return true;
        }
        return false;
    }));
}

void afterSearch(int rows, QLineEdit *field, QWidget *list, const std::function<void()> &takeOnly)
{
    if (rows == 0) {
        field->setFocus();
        field->selectAll();
    } else if (rows == 1) {
        takeOnly();
    } else {
        list->setFocus();
    }
}

void takeOnEnter(QWidget *list, const std::function<void()> &take)
{
    // A cell editor takes its own Enter, so the list sees only the operator's Enter on a row.
    list->installEventFilter(new KeyWatch(list, [take](QKeyEvent &key) {
        if (!isEnter(key)) {
            return false;
        }
        take();
        return true;
    }));
    // The double click exists only for item views; another kind of widget gets just the Enter key.
    if (auto *view = qobject_cast<QAbstractItemView *>(list)) {
        QObject::connect(view, &QAbstractItemView::doubleClicked, view, [take] { take(); });
    }
}

std::optional<QString> categoryCodes(const QTreeWidgetItem *node)
{
    const TTree_NodeDate *data = SystemCell::nodeData(node);
    if (!data) {
        return std::nullopt;
    }
    // An empty string means no filter, while nullopt above means the item is not a category;
    // callers must keep the two apart.
    if (data->Num == SystemCell::rootCode) {
        return QString();
    }
    // No separator is added here, so the descendants' text has to bring its own leading comma.
    return sql::quoted(data->Num) + U_Public::GetString(node);
}

void expandFirst(QTreeWidget *tree)
{
    if (tree->topLevelItemCount() > 0) {
        tree->topLevelItem(0)->setExpanded(true);
    }
}

QString keyHint(const QString &key)
{
    return u"快捷键是："_s + key;
}

} // namespace pickers
