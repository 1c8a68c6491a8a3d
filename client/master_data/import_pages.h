// The controls that the spreadsheet imports of this folder share: the file row of the first page
// and the log of the second.
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace master_data {

struct SpreadsheetFileRow
{
    QLineEdit *path = nullptr;     // Edit1, read-only: the chosen file
    QToolButton *browse = nullptr; // SpeedButton1 "…"
    QHBoxLayout *layout = nullptr; // the two side by side, for the caller to place
};

// SpeedButton1 asks for an .xls or .xlsx file under the dialog's title and hands the choice, when
// one was made, to `open`.
SpreadsheetFileRow spreadsheetFileRow(QDialog &dialog, QWidget *parent, std::function<void(const QString &)> open);
// Memo1, the read-only log of an import.
QPlainTextEdit *importLog(QWidget *parent);

} // namespace master_data
