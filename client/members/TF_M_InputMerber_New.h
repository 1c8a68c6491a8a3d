// "导入会员信息": members, each with at most one vehicle, from the rows of a spreadsheet file; the
// operator maps the sheet's columns to twenty-one fields, and each row goes to the server as a new
// member (Update_hyxx), logged one line per row.
#pragma once

#include "kit/sheet_import_dialog.h"

class TF_M_InputMerber_New : public kit::SheetImportDialog
{
    Q_OBJECT

public:
    explicit TF_M_InputMerber_New(QWidget *parent = nullptr);

    QStackedWidget *PageControl1 = nullptr;

protected:
    QList<int> presetMapping(const QStringList &headers) const override;
    std::optional<Entry> rowEntry(const CellReader &cell, int row) const override;
};
