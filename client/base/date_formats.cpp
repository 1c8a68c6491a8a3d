#include "base/date_formats.h"

#include "base/U_Public.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace core {

namespace {

// Gives an editor the program's format when it is first polished, that is right before it is
// first shown, so a screen's own setDisplayFormat() in its constructor comes first and is kept.
class EditorFormats : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *editor = qobject_cast<QDateTimeEdit *>(watched)) {
                applyTo(*editor);
            }
        }
        return false;
    }

private:
    static void applyTo(QDateTimeEdit &editor)
    {
        // The format an editor of that kind starts with comes from the locale; a fresh editor tells.
        if (qobject_cast<QDateEdit *>(&editor)) {
            static const QString created = QDateEdit().displayFormat();
            replaceDefault(editor, created, U_Public::ShortDateFormat);
        } else if (qobject_cast<QTimeEdit *>(&editor)) {
            static const QString created = QTimeEdit().displayFormat();
            replaceDefault(editor, created, U_Public::TimeFormat);
        } else {
            static const QString created = QDateTimeEdit().displayFormat();
            replaceDefault(editor, created, dateTimeFormat());
        }
    }

    static void replaceDefault(QDateTimeEdit &editor, const QString &created, const QString &ours)
    {
        if (editor.displayFormat() == created) {
            editor.setDisplayFormat(ours);
        }
    }
};

} // namespace

QString dateTimeFormat()
{
    return U_Public::ShortDateFormat + u' ' + U_Public::TimeFormat;
}

void useDateFormatsInEditors()
{
    static QPointer<EditorFormats> installed;
    if (!qApp || installed) {
        return;
    }
    installed = new EditorFormats(qApp);
    qApp->installEventFilter(installed);
}

} // namespace core
