// What the settings lists and their editors share: named line edits with a focus chain, the
// "保存(F5)" / "退出(Esc)" button row, the confirmed delete of the current row through the server,
// and the reload after an editor was accepted.
#pragma once

#include "base/server_call.h"
#include "kit/tool_buttons.h"

#include <QList>
#include <QString>
#include <functional>

class ClientDataSet;
class QDialog;
class QLineEdit;
class QWidget;

namespace settings {

QLineEdit *namedEdit(QWidget *parent, const QString &name);
// Return in each field moves the focus to the next one, and from the last field to `last`.
void focusOnReturn(const QList<QLineEdit *> &fields, QWidget *last);
// Button1 "保存(F5)" running `save` and Button2 "退出(Esc)" closing the dialog.
kit::ToolRow saveAndExitButtons(QDialog &dialog, std::function<void()> save);

// Asks `question` (Yes or No, title "系统提示"); on Yes runs `remove` under the call convention and,
// once the server has taken it, removes the current row of `rows`. True when the row went.
bool deleteCurrentRow(ClientDataSet &rows, const QString &question, const core::ServerCall &remove);

// Runs `editor`; once it was accepted, `reload` rereads the list and the cursor goes to the row
// whose `keyField` holds `key()` (read after the editor closed), or to the last row when `keyField`
// is empty. False when the editor was cancelled.
bool editThenReload(QDialog &editor, ClientDataSet &rows, const std::function<void()> &reload,
                    const QString &keyField = {}, const std::function<QString()> &key = {});

} // namespace settings
