/*
 * Builds the screen that lists parts with their stock in one chosen warehouse and lets the opening
 * stock be entered part by part or imported from a file. Query is the single place that fills
 * CDS_Part, and the grid, the double click and the popup menu all work on that dataset.
 * Button1Click turns the current record into an OpeningEntry, refuses it if the part has other
 * movements, hands it to the modal entry dialog and reloads after a save. Button5Click passes the
 * warehouse to the import dialog and then reloads too. The grid layout is restored at the end of
 * construction and saved when the screen closes.
 */
#include "master_data/TF_PartBegin.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "master_data/TF_PartBeginAdd.h"
#include "master_data/TF_Qcjz_in.h"
#include "master_data/opening_stock.h"
#include "shell/screen_openers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

TF_PartBegin::TF_PartBegin(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"F_PartBegin"_s);
    setWindowTitle(u"配件期初建账"_s);

    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button1", u"期初建账", Qt::Key_F2, [this] { Button1Click(); }},
                   {u"Button2", u"导出", Qt::Key_F3, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"Button3", u"打印", Qt::Key_F4, [this] { U_Public::PrintGrid(DBGridEh1, windowTitle()); }},
                   {u"Button4", u"退出", {}, [this] { close(); }},
                   {u"Button5", u"导入", {}, [this] { Button5Click(); }},
               });
    // The buttons come back in the order of the list above, so inserting or moving an entry there
    // shifts these indexes.
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    Button4 = tools.buttons[3];
    Button5 = tools.buttons[4];
    Button1->setToolTip(u"快捷键是：F2"_s);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->addItems(U_Public::Ware_Name);
    ComboBox1->setMinimumWidth(140);
    Button6 = new QPushButton(u"查询"_s, this);
    Button6->setObjectName(u"Button6"_s);
    connect(Edit1, &QLineEdit::returnPressed, this, &TF_PartBegin::Query);
    connect(Button6, &QPushButton::clicked, this, &TF_PartBegin::Query);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(u"请输入配件编码或名称："_s, this));
    search->addWidget(Edit1);
    search->addWidget(new QLabel(u"选择建账仓库："_s, this));
    search->addWidget(ComboBox1);
    search->addWidget(Button6);
    search->addStretch();

    CDS_Part = new ClientDataSet(this);
    CDS_Part->setObjectName(u"CDS_Part"_s);
    // The footer cells work as a pair: the code column holds the fixed caption and the name column
    // next to it shows the record count. The quantity column carries its own sum.
    grids::GridColumn code = kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100);
    code.footer = grids::FooterKind::Text;
    code.footerText = u"记录数："_s;
    grids::GridColumn name = kit::textColumn(u"P_Name"_s, u"配件名称"_s, 160);
    name.footer = grids::FooterKind::Count;
    grids::GridColumn quantity = kit::textColumn(u"Part_SL"_s, u"库存数量"_s, 80);
    quantity.footer = grids::FooterKind::Sum;
    grids::GridColumn cost = kit::textColumn(u"Part_CB"_s, u"成本价"_s, 80);
    cost.displayFormat = u"0.00"_s;
    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, CDS_Part,
        {code, name, kit::textColumn(u"P_Unit"_s, u"单位"_s, 50), kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
         kit::textColumn(u"P_Brand"_s, u"品牌"_s, 80), kit::textColumn(u"cx"_s, u"配件类型"_s, 90), quantity, cost,
         kit::moneyColumn(u"Part_ZJE"_s, u"库存总额"_s, 90), kit::textColumn(u"P_Sycx"_s, u"适用车型"_s, 150)},
        2);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_PartBegin::Button1Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    PopupMenu1->addAction(u"期初建账"_s, this, &TF_PartBegin::Button1Click);
    // Export and print go through the click of their buttons, so the menu runs the same handler as
    // the button, and a disabled button makes the menu entry do nothing.
    PopupMenu1->addAction(u"导    出"_s, this, [this] { Button2->click(); });
    PopupMenu1->addAction(u"打    印"_s, this, [this] { Button3->click(); });
    kit::popupMenuOn(DBGridEh1, PopupMenu1);

    StatusBar1 = new QLabel(u"  F2-期初建账 F3-导出 F4-打印 Esc-退出"_s, this);
    StatusBar1->setObjectName(u"StatusBar1"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addLayout(search);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(StatusBar1);
    // Both calls need the finished grid, so they come after the widgets and the layout have been
    // built.
    U_Public::SetDBGrid(this);
    grids::restoreGridLayouts(*this);
    // Connected only now because addItems above already selects the first warehouse. An earlier
    // connection would have run Query while CDS_Part was still null. The first load is therefore
    // the explicit call below.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TF_PartBegin::Query);
    Query();
}

// Rebuilds the list from the current warehouse and search text. The return key, the search button,
// a change of warehouse, a saved entry and a closed import all end here. The dataset is refilled,
// so callers that want to keep the current record must remember its number themselves.
void TF_PartBegin::Query()
{
    const core::WaitCursor wait;
    U_Public::Select_SQL(master_data::openingListSql(ComboBox1->currentText(), Edit1->text()), *CDS_Part);
}

// Works on the current record of CDS_Part, whichever of the button, the menu or the double click
// started it. The checks run from cheap to expensive: an empty list ends silently, a missing
// warehouse is reported, and only then is the database asked about movements.
void TF_PartBegin::Button1Click()
{
    if (CDS_Part->IsEmpty()) {
        return;
    }
    const QString warehouse = ComboBox1->currentText();
    if (warehouse.isEmpty()) {
        core::dialogs().inform(u"请先选择期初建账的仓库！"_s);
        ComboBox1->setFocus();
        return;
    }
    // The entry starts from the quantity and cost shown in the list, so the dialog opens with the
    // present stock instead of blanks. The operator and branch are filled in by the dialog when it
    // saves.
    master_data::OpeningEntry entry;
    entry.warehouse = warehouse;
    entry.partId = CDS_Part->FieldByName(u"P_ID").asString();
    entry.unit = CDS_Part->FieldByName(u"P_Unit").asString();
    entry.barcode = CDS_Part->FieldByName(u"P_Tm").asString();
    entry.quantity = CDS_Part->FieldByName(u"Part_SL").asFloat();
    entry.unitCost = CDS_Part->FieldByName(u"Part_CB").asFloat();
    const std::unique_ptr<ClientDataSet> moved =
        query::firstRow(master_data::otherMovementsSql(entry.partId, warehouse));
    // Without a result row it is unknown whether the part has moved, so the entry is not opened.
    if (!moved) {
        return;
    }
    // The first column is read as a count: 0 lets the entry go on, 1 or more refuses it.
    if (moved->fieldAt(0).asInteger() >= 1) {
        core::dialogs().inform(master_data::movedPartRefusal);
        return;
    }
    // Taken before the dialog because Query reloads the dataset and the position has to be set
    // again afterwards.
    const int row = CDS_Part->RecNo();
    bool saved = false;
    // The name must open a TF_PartBeginAdd, since the static_cast does not check the type. Both
    // callbacks refer to locals of this method, which works because the result is needed, and
    // read, before the method goes on.
    screens::openModal(
        u"TF_PartBeginAdd"_s, 0, 0, [&entry](QDialog &d) { static_cast<TF_PartBeginAdd &>(d).setEntry(entry); },
        [&saved](QDialog &, int result) { saved = result == QDialog::Accepted; });
    if (saved) {
        Query();
        // The reloaded list can be shorter. With row 5 remembered and only 4 records left, 5 <= 4
        // fails and the cursor stays where the reload put it.
        if (row <= CDS_Part->RecordCount()) {
            CDS_Part->setRecNo(row);
        }
    }
}

// An empty warehouse is allowed here, unlike in Button1Click, because the import dialog has its
// own list and checks it before importing. The reload does not depend on how the dialog was
// closed, as rows may have been stored before it ended.
void TF_PartBegin::Button5Click()
{
    const QString warehouse = ComboBox1->currentText();
    screens::openModal(u"TF_Qcjz_in"_s, 0, 0,
                       [warehouse](QDialog &d) { static_cast<TF_Qcjz_in &>(d).setWarehouse(warehouse); });
    Query();
}

// Closing goes through close(), so closeEvent still saves the grid layout.
void TF_PartBegin::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}

// Esc reaches the screen here when it is not docked in the main window.
void TF_PartBegin::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        FormKeyDown(event);
        return;
    }
    core::TabScreen::keyPressEvent(event);
}

// Counterpart of restoreGridLayouts in the constructor. The layout is saved before the base class
// handles the event, while the grid still exists.
void TF_PartBegin::closeEvent(QCloseEvent *event)
{
    grids::saveGridLayouts(*this);
    core::TabScreen::closeEvent(event);
}
