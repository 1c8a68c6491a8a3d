/*
 * Builds the controls the import dialogs share, leaving their placement to the caller.
 */
#include "master_data/import_pages.h"

#include "base/dialogs.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

SpreadsheetFileRow spreadsheetFileRow(QDialog &dialog, QWidget *parent, std::function<void(const QString &)> open)
{
    SpreadsheetFileRow row;
    row.path = new QLineEdit(parent);
    row.path->setObjectName(u"Edit1"_s);
    row.path->setReadOnly(true);
    row.browse = new QToolButton(parent);
    row.browse->setObjectName(u"SpeedButton1"_s);
    row.browse->setText(u"…"_s);
    // The dialog is the connection's context, so the handler, which holds a reference to it, is
    // disconnected when the dialog is destroyed. The chosen path goes only to `open`; the line
    // edit is not filled here.
    QObject::connect(row.browse, &QToolButton::clicked, &dialog, [&dialog, open = std::move(open)] {
        const QString path = core::dialogs().openFileName(dialog.windowTitle(), {}, u"Excel (*.xls *.xlsx)"_s);
        if (!path.isEmpty()) {
            open(path);
        }
    });
    // Created without a parent, so the caller must put it into a layout or widget that takes
    // ownership.
    row.layout = new QHBoxLayout;
    row.layout->addWidget(row.path);
    row.layout->addWidget(row.browse);
    return row;
}

QPlainTextEdit *importLog(QWidget *parent)
{
    auto *log = new QPlainTextEdit(parent);
    log->setObjectName(u"Memo1"_s);
    log->setReadOnly(true);
    return log;
}

} // namespace master_data
