/*
 * Builds the tab's filter rows, movement grid and hidden counterparty picker, and turns the
 * filters into one SQL statement. Query reads the controls afresh on each run, fills a
 * MovementListFilter and loads the result of movementListSql into Cds_Spbd, which feeds the lower
 * grid. The picker has its own dataset, CDS_GhsKh: text typed in the counterparty box is searched
 * there, and the chosen name is written back to the box before Query runs. The lists work by
 * position, with entry 0 standing for no limit, so captions and ids must stay in step.
 */
#include "inventory/stock_movement_list.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "inventory/report_columns.h"
#include "inventory/stock_movement_detail.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "lookups/U_Public_lookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
using inventory::columns::amount;
using inventory::columns::quantity;

namespace inventory {

namespace {

// Entry 0 is the "all" caption and -1 means nothing is selected. Both give an empty string, which
// the filter takes as no limit; passing the caption itself would look for a warehouse or handler
// named "所有仓库" or "所有员工".
QString chosen(const QComboBox *list)
{
    return list->currentIndex() > 0 ? list->currentText() : QString();
}

} // namespace

StockMovementList::StockMovementList(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"TabSheet6"_s);
    // Made ahead of its place in the second row because dateRange below takes it as an argument.
    BitBtn1 = new QPushButton(u"查询"_s, this);
    BitBtn1->setObjectName(u"BitBtn6"_s);
    // The captions keep the order of movementListKinds(), the first as the box's "all" entry and
    // the rest after it. Query can therefore pass the box's index on as the kind: index 3 in the
    // box is entry 3 of that list.
    QStringList kinds;
    for (const MovementKind &k : movementListKinds()) {
        kinds << k.caption;
    }
    AdvComboBox_lx = kit::filterList(this, u"AdvComboBox_lx"_s, kinds.takeFirst(), kinds, [this] { Query(); });
    auto *first = new QHBoxLayout;
    first->addWidget(new QLabel(u"单据类型："_s, this));
    first->addWidget(AdvComboBox_lx);
    // The row is handed over between the kind list and the warehouse list, so the order of these
    // calls decides where the date controls appear.
    const kit::DateRange dates = kit::dateRange(this, first, BitBtn1);
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    BitBtn_More = dates.presets;
    DateTimePicker1->setObjectName(u"DateTimePicker6"_s);
    DateTimePicker2->setObjectName(u"DateTimePicker7"_s);
    DateTimePicker1->setDate(QDate::currentDate());
    AdvComboBox_ck =
        kit::filterList(this, u"AdvComboBox_ck"_s, u"所有仓库"_s, U_Public::Ware_Name, [this] { Query(); });
    AdvComboBox_jbr = kit::filterList(this, u"AdvComboBox_jbr"_s, u"所有员工"_s, {}, [this] { Query(); });
    U_Public::Load_Ygxx(AdvComboBox_jbr, 1, false);
    // Inserted after loading so that it lands at index 0, the position chosen() reads as no limit.
    // An insertion ahead of the current entry moves the current index along, hence the explicit
    // reset.
    AdvComboBox_jbr->insertItem(0, u"所有员工"_s);
    AdvComboBox_jbr->setCurrentIndex(0);
    AdvComboBox_Chain = kit::filterList(this, u"AdvComboBox_Chain"_s, u"所有分店"_s, {}, [this] { Query(); });
    U_Public::Load_Chain(AdvComboBox_Chain, FD_id);
    AdvComboBox_Chain->insertItem(0, u"所有分店"_s);
    AdvComboBox_Chain->setCurrentIndex(0);
    // Shifts the ids by one to match the caption just inserted at the top of the box. With ids
    // {"A", "B"} the list becomes {"", "A", "B"}, so box index 2 finds "B"; without this each
    // branch would be looked up under its neighbour's id.
    FD_id.prepend(QString());
    first->addWidget(new QLabel(u"仓库名称："_s, this));
    first->addWidget(AdvComboBox_ck);
    first->addStretch();

    AdvEdit_dw = new QLineEdit(this);
    AdvEdit_dw->setObjectName(u"AdvEdit_dw"_s);
    AdvEdit_dw->setToolTip(u"可以输入供货商、客户、会员编号、名称、简码查询"_s);
    auto *dwButton = new QPushButton(u">"_s, this);
    dwButton->setObjectName(u"SpeedButton_dw"_s);
    dwButton->setFixedWidth(24);
    AdvEdit_cx = new QLineEdit(this);
    AdvEdit_cx->setObjectName(u"AdvEdit_cx"_s);
    AdvEdit_cx->setToolTip(u"也可以输入单号、商品编号、名称、简码查询"_s);
    auto *second = new QHBoxLayout;
    second->addWidget(new QLabel(u"经办人："_s, this));
    second->addWidget(AdvComboBox_jbr);
    second->addWidget(new QLabel(u"分店名称："_s, this));
    second->addWidget(AdvComboBox_Chain);
    second->addWidget(new QLabel(u"往来单位："_s, this));
    second->addWidget(AdvEdit_dw);
    second->addWidget(dwButton);
    second->addWidget(new QLabel(u"查询条件："_s, this));
    second->addWidget(AdvEdit_cx, 1);
    second->addWidget(BitBtn1);

    Panel_dw = new QFrame(this);
    Panel_dw->setObjectName(u"Panel_dw"_s);
    Panel_dw->setFrameShape(QFrame::Box);
    CDS_GhsKh = new ClientDataSet(this);
    CDS_GhsKh->setObjectName(u"CDS_GhsKh"_s);
    DBGridEh_dw =
        kit::grid(Panel_dw, u"DBGridEh_dw"_s, CDS_GhsKh,
                  {kit::labelled(kit::textColumn(u"id"_s, u"编号"_s)),
                   kit::counted(kit::textColumn(u"mc"_s, u"名称"_s, 160)), kit::textColumn(u"lx"_s, u"类型"_s, 60),
                   kit::textColumn(u"dh"_s, u"联系电话"_s), kit::textColumn(u"dz"_s, u"联系地址"_s, 200)});
    Button_xz = new QPushButton(u"选中"_s, Panel_dw);
    Button_xz->setObjectName(u"Button_xz"_s);
    Button_qx = new QPushButton(u"取消"_s, Panel_dw);
    Button_qx->setObjectName(u"Button_qx"_s);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    panelButtons->addWidget(Button_xz);
    panelButtons->addWidget(Button_qx);
    auto *panelLayout = new QVBoxLayout(Panel_dw);
    panelLayout->addWidget(DBGridEh_dw);
    panelLayout->addLayout(panelButtons);
    Panel_dw->setFixedHeight(220);
    // Visibility is also the picker's state: CounterpartyEnter and the arrow keys in eventFilter
    // act differently while the panel is shown.
    Panel_dw->hide();

    Cds_Spbd = new ClientDataSet(this);
    Cds_Spbd->setObjectName(u"Cds_Spbd"_s);
    // Columns are bound by field name, so these names have to match the result columns of
    // movementListSql.
    DBGridEh6 =
        kit::grid(this, u"DBGridEh6"_s, Cds_Spbd,
                  {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
                   kit::counted(kit::textColumn(u"Date_Time"_s, u"日期"_s, 130)),
                   kit::textColumn(u"dw_Name"_s, u"往来单位"_s), kit::textColumn(u"ztsm"_s, u"单据说明"_s),
                   kit::textColumn(u"W_Name"_s, u"仓库名称"_s), kit::textColumn(u"Personnel_Name"_s, u"经办人"_s),
                   kit::textColumn(u"P_ID"_s, u"商品编号"_s), kit::textColumn(u"P_Name"_s, u"商品名称"_s, 140),
                   quantity(u"sl"_s, u"数量"_s), amount(u"dj"_s, u"往来金额"_s, false), amount(u"zje"_s, u"总金额"_s),
                   amount(u"cb"_s, u"成本"_s), kit::textColumn(u"Car_NO"_s, u"车牌号码"_s),
                   kit::textColumn(u"U_Name"_s, u"操作员"_s), kit::textColumn(u"BZ"_s, u"备注"_s, 150)});
    DBGridEh6->setFrozenColumns(2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(first);
    layout->addLayout(second);
    layout->addWidget(Panel_dw);
    layout->addWidget(DBGridEh6, 1);

    // Enter in the search box queries directly, whereas Enter in the counterparty box goes through
    // CounterpartyEnter, which first resolves the text to a full name.
    connect(BitBtn1, &QPushButton::clicked, this, &StockMovementList::Query);
    connect(AdvEdit_cx, &QLineEdit::returnPressed, this, &StockMovementList::Query);
    connect(AdvEdit_dw, &QLineEdit::returnPressed, this, &StockMovementList::CounterpartyEnter);
    connect(dwButton, &QPushButton::clicked, this, &StockMovementList::ShowCounterparties);
    connect(Button_xz, &QPushButton::clicked, this, &StockMovementList::ChooseCounterparty);
    connect(DBGridEh_dw, &QAbstractItemView::doubleClicked, this, &StockMovementList::ChooseCounterparty);
    connect(Button_qx, &QPushButton::clicked, Panel_dw, &QWidget::hide);
    // The box and the picker grid handle arrow and Enter keys themselves, so eventFilter has to
    // see the events before they do.
    AdvEdit_dw->installEventFilter(this);
    DBGridEh_dw->installEventFilter(this);
}

void StockMovementList::Query()
{
    const core::WaitCursor wait;
    MovementListFilter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.kind = AdvComboBox_lx->currentIndex();
    f.warehouse = chosen(AdvComboBox_ck);
    f.permittedWarehouses = U_Public::Get_Selectck(AdvComboBox_ck);
    f.handler = chosen(AdvComboBox_jbr);
    const int branch = AdvComboBox_Chain->currentIndex();
    // Index 0, no selection and an index beyond the ids all give an empty id, which means every
    // branch.
    f.branchId = branch > 0 && branch < FD_id.size() ? FD_id[branch] : QString();
    // The name is compared as a whole, so a partial name or a code has to be resolved through the
    // picker to match.
    f.counterparty = AdvEdit_dw->text().trimmed();
    f.search = AdvEdit_cx->text().trimmed();
    U_Public::Select_SQL(movementListSql(f), *Cds_Spbd);
}

// Loads the matches into CDS_GhsKh and tells whether the read succeeded. Callers look at the
// record count only after true.
bool StockMovementList::searchCounterparties(const QString &text)
{
    const core::WaitCursor wait;
    return U_Public::Select_SQL(counterpartySql(text), *CDS_GhsKh);
}

// Searches with an empty text whatever the box holds, and leaves the panel as it was when the read
// fails.
void StockMovementList::ShowCounterparties()
{
    if (searchCounterparties({})) {
        Panel_dw->show();
    }
}

// With the panel open, Enter searches again: a single match is taken at once, several move the
// focus to the grid, where Enter picks one, and none leaves the panel open. With it closed, an
// empty box simply runs the query without a counterparty.
void StockMovementList::CounterpartyEnter()
{
    const QString text = AdvEdit_dw->text().trimmed();
    if (Panel_dw->isVisible()) {
        if (searchCounterparties(text) && CDS_GhsKh->RecordCount() > 0) {
            if (CDS_GhsKh->RecordCount() == 1) {
                ChooseCounterparty();
            } else {
                DBGridEh_dw->setFocus();
            }
        }
        return;
    }
    if (text.isEmpty()) {
        Query();
        return;
    }
    if (!searchCounterparties(text)) {
        return;
    }
    // One match needs no picking. Several open the panel, and so does no match, which then shows
    // an empty list.
    if (CDS_GhsKh->RecordCount() == 1) {
        ChooseCounterparty();
    } else {
        Panel_dw->show();
    }
}

// Reached from the button, a double click, Enter in the grid and a single match. The name must be
// in the box before Query, which reads it from there; setting text from code does not raise
// returnPressed, so no second search starts.
void StockMovementList::ChooseCounterparty()
{
    // The button can be pressed when the search found nothing, and then there is no current record
    // to read.
    if (!CDS_GhsKh->active() || CDS_GhsKh->IsEmpty()) {
        return;
    }
    AdvEdit_dw->setText(CDS_GhsKh->FieldByName(u"mc").asString());
    Panel_dw->hide();
    Query();
    AdvEdit_dw->setFocus();
}

bool StockMovementList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Up and Down move the picker's current record while the cursor stays in the box, so typing
    // can go on. Returning true keeps the key from the line edit.
    if (watched == AdvEdit_dw && (key == Qt::Key_Up || key == Qt::Key_Down) && Panel_dw->isVisible() &&
        CDS_GhsKh->RecordCount() > 0) {
        if (key == Qt::Key_Up) {
            CDS_GhsKh->Prior();
        } else {
            CDS_GhsKh->Next();
        }
        return true;
    }
    // Covers both the main Enter key and the keypad's, and consumes it so the grid does not act on
    // it as well.
    if (watched == DBGridEh_dw && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        ChooseCounterparty();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace inventory
