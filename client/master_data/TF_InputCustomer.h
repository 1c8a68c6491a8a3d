// "导入客户信息": customers, each with at most one vehicle, from the rows of a spreadsheet file;
// the operator maps the sheet's columns to sixteen fields, and each row goes to the server as a new
// customer (Update_Khxx), logged one line per row.
#pragma once

#include "kit/sheet_import_dialog.h"

class TF_InputCustomer : public kit::SheetImportDialog
{
    Q_OBJECT

public:
    explicit TF_InputCustomer(QWidget *parent = nullptr);

    QStackedWidget *Notebook1 = nullptr;

protected:
    QList<int> presetMapping(const QStringList &headers) const override;
    std::optional<Entry> rowEntry(const CellReader &cell, int row) const override;
};
