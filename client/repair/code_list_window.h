// The list window shared by the repair categories and the fault descriptions: the grid with its
// "记录数：" footer and "添加", "修改" (also a double-click), "删除", "退出". Adding and editing open
// the subclass's dialog; deleting asks and goes through the server. Remembers what was added, for
// a bill that opened the list to add an entry.
#pragma once

#include "grids/dataset_model.h"
#include "repair/repair_code_lists.h"

#include <QDialog>
#include <QStringList>
#include <client_dataset.h>
#include <optional>

class QPushButton;

namespace grids {
class DataGrid;
} // namespace grids

namespace repair {

class CodeListWindow : public QDialog
{
    Q_OBJECT

public:
    ClientDataSet CDS;
    grids::DataGrid *DBGridEh1 = nullptr;
    QPushButton *SpeedButton1 = nullptr; // 添加
    QPushButton *SpeedButton2 = nullptr; // 修改
    QPushButton *SpeedButton3 = nullptr; // 删除
    QPushButton *SpeedButton4 = nullptr; // 退出

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // The entries added while the window was open, trimmed, in the order they were added.
    QStringList added() const { return m_added; }

protected:
    CodeListWindow(CodeKind kind, const QString &objectName, const QString &dataSetName,
                   const QList<grids::GridColumn> &extraColumns, QWidget *parent);

    // Opens the subclass's dialog, to add (no current row) or to edit the current row; the saved
    // text when it closed with OK.
    virtual std::optional<QString> runEditor(bool adding) = 0;
    // After an edit: read the list again, or write the saved text into the current row.
    virtual void showEdit(const QString &text);

    void reload(const QString &current = {});

private:
    CodeKind m_kind;
    QStringList m_added;
};

} // namespace repair
