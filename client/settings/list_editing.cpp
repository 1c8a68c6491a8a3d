/*
 * Carries the steps that the settings lists and their editors have in common. A list is changed
 * only after the user has confirmed and, for a delete, the server has agreed; each early return
 * leaves the rows as they were.
 */
#include "settings/list_editing.h"

#include "base/dialogs.h"

#include <QDialog>
#include <QLineEdit>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace settings {

QLineEdit *namedEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

void focusOnReturn(const QList<QLineEdit *> &fields, QWidget *last)
{
    for (int i = 0; i < fields.size(); ++i) {
        QWidget *next = i + 1 < fields.size() ? fields[i + 1] : last;
        // Using the target as context drops the connection when that widget is destroyed, so the
        // captured pointer is not used afterwards.
        QObject::connect(fields[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }
}

kit::ToolRow saveAndExitButtons(QDialog &dialog, std::function<void()> save)
{
    return kit::toolButtons(dialog, {
                                        {u"Button1", u"保存(F5)", Qt::Key_F5, std::move(save)},
                                        {u"Button2", u"退出(Esc)", Qt::Key_Escape, [&dialog] { dialog.reject(); }},
                                    });
}

bool deleteCurrentRow(ClientDataSet &rows, const QString &question, const core::ServerCall &remove)
{
    if (!core::dialogs().ask(question, u"系统提示"_s)) {
        return false;
    }
    if (!core::callServer(core::prefix::standard, remove)) {
        return false;
    }
    // Only the local row goes here, which saves a reread. Deleting it before the call would lose
    // it from view on a refusal.
    rows.Delete();
    return true;
}

bool editThenReload(QDialog &editor, ClientDataSet &rows, const std::function<void()> &reload, const QString &keyField,
                    const std::function<QString()> &key)
{
    if (core::dialogs().exec(editor) != QDialog::Accepted) {
        return false;
    }
    // Read before the reload, while the editor still holds the key.
    const QString value = key ? key() : QString();
    reload();
    if (keyField.isEmpty()) {
        rows.Last();
    } else {
        rows.Locate({keyField}, {value});
    }
    return true;
}

} // namespace settings
