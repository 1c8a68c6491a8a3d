// What the three material pickers share: the rows loaded page by page from the server with
// "显示下20条", the count of materials of that kind, choosing a row, and for news and pictures the
// grid menu that previews a row's address in the browser. The opener reads chosen() after OK.
#pragma once

#include "grids/dataset_model.h"
#include "messaging/menu_item_entry.h"

#include <QDialog>
#include <client_dataset.h>
#include <wire_value.h>

class QLabel;
class QMenu;
class QPushButton;

namespace grids {
class DataGrid;
}

namespace messaging {

class MaterialPicker : public QDialog
{
    Q_OBJECT

public:
    ClientDataSet Cds_Material;
    qint32 total_count = 0; // materials of this kind on the account, as the server last said
    QLabel *Label_total_count = nullptr;
    QPushButton *Button1 = nullptr; // "显示下20条"
    QPushButton *Button2 = nullptr; // "选中"
    QPushButton *Button3 = nullptr; // "退出"
    grids::DataGrid *DBGridEh1 = nullptr;
    QMenu *PopupMenu1 = nullptr; // "选中", "预览"; news and pictures only

    void Button1Click();
    void Button2Click();
    void PreviewClick();

    // The current row: the news title or material name, its address and id.
    ChosenMaterial chosen();

protected:
    struct Layout
    {
        QString objectName;
        QString caption;
        QString firstField; // "title" for news, "name" for the others
        QList<grids::GridColumn> columns;
        bool preview = false;
    };
    explicit MaterialPicker(const Layout &layout, QWidget *parent = nullptr);

    // Calls the picker's server method under the call convention: `material` goes in as the rows
    // held and comes back with the next page after them. True on status 0.
    virtual bool loadPage(qint32 offset, VariantValue &material, qint32 &totalCount) = 0;

private:
    QString m_firstField;
};

} // namespace messaging
