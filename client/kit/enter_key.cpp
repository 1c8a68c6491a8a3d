/*
 * Runs a callback for Enter through an event filter that watches the widget and consumes the key
 * press.
 */
#include "kit/enter_key.h"

#include <QKeyEvent>
#include <QWidget>

namespace kit {

namespace {

class EnterKey : public QObject
{
public:
    EnterKey(QWidget *watched, std::function<void()> entered) : QObject(watched), m_entered(std::move(entered))
    {
        // The filter is a child of the watched widget, so it is deleted with it and nobody needs
        // to keep a pointer.
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) {
            return false;
        }
        m_entered();
        // Returning true ends the delivery, so neither the widget nor its dialog sees the key.
        return true;
    }

private:
    std::function<void()> m_entered;
};

} // namespace

void onEnter(QWidget *widget, std::function<void()> entered)
{
    new EnterKey(widget, std::move(entered));
}

} // namespace kit
