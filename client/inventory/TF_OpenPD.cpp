/*
 * Lists the stocktaking sheets saved open for the branch and lets the user load or delete one.
 * Query turns the filter controls into SQL and refills CDS, the dataset behind the grid;
 * DeleteSheet and Choose then work on the current row of CDS. Choose copies the sheet's labels to
 * m_sheet, replaces the rows of the caller's counting list and accepts the dialog, after which the
 * caller can read sheet(). The counting list is held by reference, so it must outlive the dialog.
 */
#include "inventory/TF_OpenPD.h"

#include "base/TDM.h"
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "routines/U_Public_dates.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Passed to checkRight together with countRight before a sheet may be deleted.
constexpr int inventoryGroup = 5;
constexpr int countRight = 4; // 录入库存盘点

// The pickers start disabled to match CheckBox1, which starts unticked; its toggled signal enables
// them later.
QDateEdit *dateEdit(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(name);
    d->setDisplayFormat(u"yyyy-MM-dd"_s);
    d->setCalendarPopup(true);
    d->setEnabled(false);
    return d;
}

} // namespace

TF_OpenPD::TF_OpenPD(ClientDataSet &countingList, QWidget *parent) : QDialog(parent), m_list(countingList)
{
    setObjectName(u"F_OpenPD"_s);
    setWindowTitle(u"打开盘点单"_s);

    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"查询", Qt::Key_F2, [this] { Query(); }},
                                                           {u"Button2", u"删除", Qt::Key_F3, [this] { DeleteSheet(); }},
                                                           {u"Button3", u"选中", Qt::Key_F4, [this] { Choose(); }},
                                                           {u"Button4", u"退出", {}, [this] { reject(); }},
                                                       });
    // The indexes follow the order of the list above, so an entry inserted there shifts them. The
    // fourth button, 退出, is not kept in a member.
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];

    auto *filters = new QGroupBox(u"查询条件"_s, this);
    AdvComboBox1 = new QComboBox(filters);
    AdvComboBox1->setObjectName(u"AdvComboBox1"_s);
    // This entry must stay at index 0, because Query reads index 0 as no restriction. The same
    // holds for 所有 in the operator box.
    AdvComboBox1->addItem(u"所有仓库"_s);
    AdvComboBox1->addItems(U_Public::Ware_Name);
    AdvComboBox2 = new QComboBox(filters);
    AdvComboBox2->setObjectName(u"AdvComboBox2"_s);
    AdvComboBox2->addItem(u"所有"_s);
    // Without an open operator dataset the box offers only 所有, and the window still works.
    if (DM && DM->CDS_Czy && DM->CDS_Czy->active()) {
        for (DM->CDS_Czy->First(); !DM->CDS_Czy->Eof(); DM->CDS_Czy->Next()) {
            AdvComboBox2->addItem(DM->CDS_Czy->FieldByName(u"U_Name").asString());
        }
    }
    for (QComboBox *box : {AdvComboBox1, AdvComboBox2}) {
        box->setMinimumWidth(110);
        box->setCurrentIndex(0);
        // The activated signal comes from a choice by the user and not from setCurrentIndex, so
        // code that sets the index starts no query. Choosing the same entry again does refresh the
        // list.
        connect(box, &QComboBox::activated, this, &TF_OpenPD::Query);
    }
    CheckBox1 = new QCheckBox(u"盘点时间"_s, filters);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    DateTimePicker1 = dateEdit(filters, u"DateTimePicker1"_s);
    DateTimePicker2 = dateEdit(filters, u"DateTimePicker2"_s);
    BitBtn_More = new QPushButton(u"▼"_s, filters);
    BitBtn_More->setObjectName(u"BitBtn_More"_s);
    BitBtn_More->setToolTip(u"更多查询"_s);
    BitBtn_More->setFixedWidth(28);
    BitBtn_More->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(DateTimePicker1), static_cast<QWidget *>(DateTimePicker2),
                       static_cast<QWidget *>(BitBtn_More)}) {
        // Ticking the box only enables the date controls. The list changes at the next Query, for
        // example through F2 or a preset.
        connect(CheckBox1, &QCheckBox::toggled, w, &QWidget::setEnabled);
    }
    connect(BitBtn_More, &QPushButton::clicked, this, [this] {
        QMenu menu(BitBtn_More);
        int index = 0;
        for (const char16_t *name : U_Public::yearPresets) {
            // The index is captured by value because the loop goes on counting before an entry is
            // picked. The first entry calls preset(0), the second preset(1), so the menu order has
            // to match what yearPresetRange expects.
            menu.addAction(QString::fromUtf16(name), this, [this, index] { preset(index); });
            ++index;
        }
        menu.exec(BitBtn_More->mapToGlobal(QPoint(0, BitBtn_More->height())));
    });
    auto *filterRow = new QHBoxLayout(filters);
    filterRow->addWidget(new QLabel(u"盘点仓库："_s, filters));
    filterRow->addWidget(AdvComboBox1);
    filterRow->addWidget(new QLabel(u"操作员："_s, filters));
    filterRow->addWidget(AdvComboBox2);
    filterRow->addWidget(CheckBox1);
    filterRow->addWidget(DateTimePicker1);
    filterRow->addWidget(new QLabel(u"至"_s, filters));
    filterRow->addWidget(DateTimePicker2);
    filterRow->addWidget(BitBtn_More);
    filterRow->addStretch();

    CDS = new ClientDataSet(this);
    CDS->setObjectName(u"CDS"_s);
    grids::GridColumn id = kit::textColumn(u"PD_ID"_s, u"单据号"_s, 130);
    // The caption stands under the first column and the count under the second, so the two footers
    // read as one, such as 记录数： 12.
    id.footer = grids::FooterKind::Text;
    id.footerText = u"记录数："_s;
    grids::GridColumn when = kit::textColumn(u"Date_Time"_s, u"日期"_s, 140);
    when.footer = grids::FooterKind::Count;
    DBGridEh1 =
        kit::grid(this, u"DBGridEh1"_s, CDS,
                  {id, when, kit::textColumn(u"W_Name"_s, u"盘点仓库"_s), kit::textColumn(u"U_Name"_s, u"操作员"_s),
                   kit::textColumn(u"Personnel_Name"_s, u"经办人"_s)});
    DBGridEh1->setFrozenColumns(2);
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(DBGridEh1);
        menu.addAction(u"选中"_s, this, &TF_OpenPD::Choose);
        menu.addAction(u"删除"_s, this, &TF_OpenPD::DeleteSheet);
        // A scroll area reports the position of a context menu request in viewport coordinates, so
        // the viewport does the mapping. Using the grid itself would shift the menu by the header
        // and frame.
        menu.exec(DBGridEh1->viewport()->mapToGlobal(at));
    });
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_OpenPD::Choose);
    DBGridEh1->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addWidget(filters);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(new QLabel(u"  F2-查询 F3-删除 F4-选中 Esc-退出"_s, this));
    resize(900, 480);

    U_Public::SetDBGrid(this);
    // The first query comes last because it reads all the filter controls and fills CDS.
    Query();
}

// Sets both dates first and then queries once. The dates take effect because the preset button is
// enabled only while CheckBox1 is ticked.
void TF_OpenPD::preset(int which)
{
    const auto [from, to] = U_Public::yearPresetRange(which, QDate::currentDate());
    DateTimePicker1->setDate(from);
    DateTimePicker2->setDate(to);
    Query();
}

void TF_OpenPD::Query()
{
    inventory::OpenSheetFilter f;
    f.branchId = U_Public::Chain_ID;
    f.warehouse = AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString();
    f.permittedWarehouses = U_Public::Get_Selectck(AdvComboBox1);
    f.operatorName = AdvComboBox2->currentIndex() > 0 ? AdvComboBox2->currentText() : QString();
    // Both dates are always filled in below, and this flag tells openSheetsSql whether they count.
    f.byDate = CheckBox1->isChecked();
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    const core::WaitCursor wait;
    U_Public::Select_SQL(inventory::openSheetsSql(f), *CDS);
}

void TF_OpenPD::DeleteSheet()
{
    // The right is checked only when there is a row to delete, so an empty list ends quietly.
    if (!CDS->active() || CDS->IsEmpty() || !core::checkRight(inventoryGroup, countRight)) {
        return;
    }
    if (!core::dialogs().ask(u"是否要删除该单据?"_s, u"系统提示"_s)) {
        return;
    }
    const QString sheetId = CDS->FieldByName(u"PD_ID").asString();
    const core::WaitCursor wait;
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_Kcpd_Temp(U_Public::Client_Database, U_Public::Result_Str, sheetId);
        })) {
        // The row leaves the grid only after the server has reported success, and no new query is
        // needed to bring the list up to date.
        CDS->Delete();
    }
}

void TF_OpenPD::Choose()
{
    if (!CDS->active() || CDS->IsEmpty()) {
        return;
    }
    // The labels are copied from the current row of CDS, and the sheet number among them selects
    // the lines to load below.
    m_sheet = {CDS->FieldByName(u"W_Name").asString(), CDS->FieldByName(u"Date_Time").asString(),
               CDS->FieldByName(u"PD_ID").asString(), CDS->FieldByName(u"Personnel_Name").asString()};
    const core::WaitCursor wait;
    // The old rows go first, so the chosen sheet replaces the counting list and is not added to
    // it.
    m_list.emptyDataSet();
    ClientDataSet lines;
    if (U_Public::Select_SQL(inventory::sheetLinesSql(m_sheet.sheetId), lines)) {
        for (lines.First(); !lines.Eof(); lines.Next()) {
            // The quantity and the zt flag come from the saved line, so a reopened sheet continues
            // where it was left. A new sheet from TF_PdNew passes a default quantity and false
            // here.
            inventory::appendCountingRow(m_list, lines, lines.FieldByName(u"PD_SL").asFloat(),
                                         lines.FieldByName(u"zt").asBoolean());
        }
    }
    accept();
}

// Handles Return on the main keyboard and Enter on the keypad like a double click on the row.
// Returning true keeps the key from QDialog, where it would press the default button.
bool TF_OpenPD::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGridEh1 && event->type() == QEvent::KeyPress &&
        (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
         static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter)) {
        Choose();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
