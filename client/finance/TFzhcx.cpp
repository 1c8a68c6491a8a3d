/*
 * Lists past business documents for a set of filters and opens the document behind the current
 * row. Query gathers the controls into one filter, the finance module turns that into SQL, and the
 * result fills the main grid. The counterparty field works with a floating picker: Enter searches,
 * a single hit is taken at once, and otherwise the user chooses from the panel. A choice writes
 * the name into the field and runs Query, so the picker acts on the list only through that field.
 * An event filter joins the field and the picker for use from the keyboard.
 */
#include "finance/TFzhcx.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "finance/business_history.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "printing/U_Print.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The picker belongs to no layout, so it needs a fixed place, given in the coordinates of the
// screen it floats on.
constexpr QPoint pickerPlace{390, 72};

// Puts the given text at index 0. For warehouse, employee and branch this is the "all" entry, and
// Query relies on that position.
QComboBox *plainList(QWidget *parent, const QString &name, const QString &first)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->setMinimumWidth(100);
    list->addItem(first);
    return list;
}

} // namespace

TFzhcx::TFzhcx(QWidget *parent) : core::TabScreen(parent)
{
    setObjectName(u"Fzhcx"_s);
    setWindowTitle(u"经营历程"_s);
    const kit::ToolRow tools = kit::toolButtons(
        *this, {
                   {u"Button1", u"导出", Qt::Key_F2, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"Button2", u"打印", Qt::Key_F3, [this] { U_Public::PrintGrid(DBGridEh1, u"经营历程"_s); }},
                   {u"Button3", u"查看单据", Qt::Key_F4, [this] { ShowBill(); }},
                   {u"Button4", u"退出", {}, [this] { close(); }},
               });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    Button3 = tools.buttons[2];
    Button4 = tools.buttons[3];
    // One hint for each tool, in the same order. The loop reads keys[i] for every button, so a
    // tool added above needs an entry here too.
    const QStringList keys{u"F2"_s, u"F3"_s, u"F4"_s, u"Esc"_s};
    for (int i = 0; i < tools.buttons.size(); ++i) {
        tools.buttons[i]->setToolTip(u"快捷键是："_s + keys[i]);
    }

    // Created ahead of its place in the second filter row, because the date range below takes the
    // button as an argument.
    BitBtn1 = new QPushButton(u"查询"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    auto *dates = new QHBoxLayout;
    const kit::DateRange range = kit::dateRange(this, dates, BitBtn1);
    DateTimePicker1 = range.from;
    DateTimePicker2 = range.to;
    BitBtn_More = range.presets;
    const QStringList kinds = finance::businessHistoryKinds();
    // Query sends the index of this combo as the kind, so the entries must keep the order of
    // businessHistoryKinds. The first goes in through plainList, and mid(1) adds the rest without
    // repeating it.
    AdvComboBox1 = plainList(this, u"AdvComboBox1"_s, kinds.first());
    AdvComboBox1->addItems(kinds.mid(1));
    AdvComboBox_Ck = plainList(this, u"AdvComboBox_Ck"_s, u"所有仓库"_s);
    AdvComboBox_Ck->addItems(U_Public::Ware_Name);
    AdvComboBox_Jbr = plainList(this, u"AdvComboBox_Jbr"_s, u"所有员工"_s);
    U_Public::Load_Ygxx(AdvComboBox_Jbr, 1, false);
    // Goes in front after the employees are loaded, because Query takes only an index above 0 as a
    // chosen person.
    AdvComboBox_Jbr->insertItem(0, u"所有员工"_s);
    AdvComboBox_Jbr->setCurrentIndex(0);
    AdvComboBox_Fd = plainList(this, u"AdvComboBox_Fd"_s, u"所有分店"_s);
    U_Public::Load_Chain(AdvComboBox_Fd, m_branchIds);
    AdvComboBox_Fd->insertItem(0, u"所有分店"_s);
    // Keeps the ids in step with the combo, which has just got an extra entry at the front. The
    // empty id stands beside "所有分店", and a branch at index 3 finds its own id at 3.
    m_branchIds.prepend(QString());
    AdvComboBox_Fd->setCurrentIndex(0);
    dates->addWidget(new QLabel(u"单据类型："_s, this));
    dates->addWidget(AdvComboBox1);
    dates->addWidget(new QLabel(u"仓库名称："_s, this));
    dates->addWidget(AdvComboBox_Ck);
    dates->addStretch();

    Edit_Djh = new QLineEdit(this);
    Edit_Djh->setObjectName(u"Edit_Djh"_s);
    Edit_Djh->setToolTip(u"也可以输入单号、发票号、备注查询"_s);
    Edit_Dw = new QLineEdit(this);
    Edit_Dw->setObjectName(u"Edit_Dw"_s);
    Edit_Dw->setToolTip(u"可以输入供货商、客户、会员编号、名称、简码查询"_s);
    // Lets eventFilter catch Up and Down here, so the picker's row can be moved while the caret
    // stays in the field.
    Edit_Dw->installEventFilter(this);
    Button_Dw = new QPushButton(u">"_s, this);
    Button_Dw->setObjectName(u"Button_Dw"_s);
    Button_Dw->setFixedWidth(28);
    Button_Dw->setToolTip(Edit_Dw->toolTip());
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"经办人："_s, this));
    filters->addWidget(AdvComboBox_Jbr);
    filters->addWidget(new QLabel(u"分店名称："_s, this));
    filters->addWidget(AdvComboBox_Fd);
    filters->addWidget(new QLabel(u"单据号码："_s, this));
    filters->addWidget(Edit_Djh);
    filters->addWidget(new QLabel(u"往来单位："_s, this));
    filters->addWidget(Edit_Dw);
    filters->addWidget(Button_Dw);
    filters->addWidget(BitBtn1);
    filters->addStretch();

    CDS_DJ = new ClientDataSet(this);
    CDS_DJ->setObjectName(u"CDS_DJ"_s);
    DBGridEh1 = kit::grid(
        this, u"DBGridEh1"_s, CDS_DJ,
        {kit::labelled(kit::textColumn(u"id"_s, u"单据号"_s, 120)),
         kit::counted(kit::textColumn(u"Date_Time"_s, u"日期"_s, 145)),
         kit::textColumn(u"DW_Name"_s, u"往来单位"_s, 140), kit::textColumn(u"ztsm"_s, u"单据说明"_s, 80),
         kit::textColumn(u"W_Name"_s, u"仓库名称"_s, 80), kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70),
         kit::moneyColumn(u"ys"_s, u"应收/应付"_s, 80), kit::moneyColumn(u"ss"_s, u"实收/实付"_s, 80),
         kit::moneyColumn(u"yh_je"_s, u"优惠金额"_s, 70), kit::moneyColumn(u"qkje"_s, u"欠款金额"_s, 70),
         kit::textColumn(u"Settlement"_s, u"结算方式"_s, 70), kit::textColumn(u"bz"_s, u"备注"_s, 140)});
    auto *menu = new QMenu(this);
    menu->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    menu->addAction(u"导    出"_s, this, [this] { U_Public::SaveExcel(DBGridEh1); });
    menu->addAction(u"打    印"_s, this, [this] { U_Public::PrintGrid(DBGridEh1, u"经营历程"_s); });
    menu->addAction(u"查看单据"_s, this, &TFzhcx::ShowBill);
    kit::popupMenuOn(DBGridEh1, menu);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TFzhcx::ShowBill);

    // The counterparty picker floats over the list until a row is chosen or it is cancelled.
    Panel_Dw = new QFrame(this);
    Panel_Dw->setObjectName(u"Panel_Dw"_s);
    Panel_Dw->setFrameShape(QFrame::Box);
    // A child widget does not fill its background by default, so the list underneath would show
    // through the gaps of the panel.
    Panel_Dw->setAutoFillBackground(true);
    CDS_GhsKh = new ClientDataSet(Panel_Dw);
    CDS_GhsKh->setObjectName(u"CDS_GhsKh"_s);
    DBGridEh2 =
        kit::grid(Panel_Dw, u"DBGridEh2"_s, CDS_GhsKh,
                  {kit::labelled(kit::textColumn(u"id"_s, u"编号"_s, 80)),
                   kit::counted(kit::textColumn(u"mc"_s, u"名称"_s, 140)), kit::textColumn(u"lx"_s, u"类型"_s, 50),
                   kit::textColumn(u"dh"_s, u"联系电话"_s, 100), kit::textColumn(u"dz"_s, u"联系地址"_s, 140)});
    DBGridEh2->installEventFilter(this);
    Button_Select = new QPushButton(u"选中"_s, Panel_Dw);
    Button_Select->setObjectName(u"Button_Select"_s);
    Button_Cancel = new QPushButton(u"取消"_s, Panel_Dw);
    Button_Cancel->setObjectName(u"Button_Cancel"_s);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    panelButtons->addWidget(Button_Select);
    panelButtons->addWidget(Button_Cancel);
    auto *panelLayout = new QVBoxLayout(Panel_Dw);
    panelLayout->addWidget(DBGridEh2, 1);
    panelLayout->addLayout(panelButtons);
    Panel_Dw->resize(560, 300);
    Panel_Dw->move(pickerPlace);
    Panel_Dw->hide();

    auto *status = new QLabel(u"  F2-导出 F3-打印 F4-查看单据 Esc-退出"_s, this);
    status->setObjectName(u"StatusBar1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools.layout);
    layout->addLayout(dates);
    layout->addLayout(filters);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(status);

    connect(BitBtn1, &QPushButton::clicked, this, &TFzhcx::Query);
    connect(Edit_Djh, &QLineEdit::returnPressed, this, &TFzhcx::Query);
    connect(Edit_Dw, &QLineEdit::returnPressed, this, &TFzhcx::CounterpartyEnter);
    // Searches with an empty text whatever the field holds, unlike Enter in the field, which looks
    // for the typed text.
    connect(Button_Dw, &QPushButton::clicked, this, [this] { showCounterparties({}); });
    connect(Button_Select, &QPushButton::clicked, this, &TFzhcx::ChooseCounterparty);
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, &TFzhcx::ChooseCounterparty);
    connect(Button_Cancel, &QPushButton::clicked, Panel_Dw, &QWidget::hide);
    U_Public::SetDBGrid(this);
    // Needs both grids to exist, so it stays at the end; closeEvent saves the same layouts.
    grids::restoreGridLayouts(*this);
}

TFzhcx::~TFzhcx() = default;

// Runs for the button, for Enter in the number field, for Enter in an empty counterparty field and
// after a counterparty is chosen.
void TFzhcx::Query()
{
    const core::WaitCursor wait;
    finance::BusinessHistoryFilter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.kind = AdvComboBox1->currentIndex();
    // With one warehouse chosen the list holds just its name and the flag is cleared. Otherwise
    // the names from Ware_Name are passed along and the flag keeps the default of the filter.
    if (AdvComboBox_Ck->currentIndex() > 0) {
        f.warehouses = {AdvComboBox_Ck->currentText()};
        f.allWarehouses = false;
    } else {
        f.warehouses = U_Public::Ware_Name;
    }
    // The employee is passed by name but the branch by id. In both an empty string stands for the
    // "all" entry.
    f.handler = AdvComboBox_Jbr->currentIndex() > 0 ? AdvComboBox_Jbr->currentText() : QString();
    f.branchId = m_branchIds.value(AdvComboBox_Fd->currentIndex());
    f.number = Edit_Djh->text().trimmed();
    f.counterparty = Edit_Dw->text().trimmed();
    U_Public::Select_SQL(finance::businessHistorySql(f), *CDS_DJ, finance::keepEachBillsAmountsOnItsFirstRow);
}

void TFzhcx::ShowBill()
{
    if (CDS_DJ->IsEmpty()) {
        return;
    }
    // The zt field of the row decides which reprint routine fits, and id then tells that routine
    // which document to open. For a kind without a routine nothing happens.
    if (const std::optional<U_Print::Reprint> routine =
            U_Print::reprintForMovementKind(int(CDS_DJ->FieldByName(u"zt"_s).asInteger()))) {
        U_Print::reprint(*routine, CDS_DJ->FieldByName(u"id"_s).asString(), true);
    }
}

// Opens the picker whatever the search finds, even for a single hit, which CounterpartyEnter would
// take without asking.
void TFzhcx::showCounterparties(const QString &search)
{
    U_Public::Select_SQL(finance::counterpartySql(search), *CDS_GhsKh);
    Panel_Dw->raise();
    Panel_Dw->show();
}

void TFzhcx::CounterpartyEnter()
{
    const QString text = Edit_Dw->text().trimmed();
    // Nothing to look up, so Enter runs the list query without a counterparty.
    if (text.isEmpty()) {
        Query();
        return;
    }
    const bool shown = Panel_Dw->isVisible();
    // After a failed search the field, the panel and the focus stay as they were.
    if (!U_Public::Select_SQL(finance::counterpartySql(text), *CDS_GhsKh)) {
        return;
    }
    // A single hit needs no choice. ChooseCounterparty works whether or not the panel is open,
    // since it reads the dataset and not the grid.
    if (CDS_GhsKh->RecordCount() == 1) {
        ChooseCounterparty();
        return;
    }
    if (!shown) {
        Panel_Dw->raise();
        Panel_Dw->show();
    }
    // Without a hit the focus goes back to the field so the text can be corrected. With several it
    // goes to the list, where Enter chooses the row.
    if (CDS_GhsKh->IsEmpty()) {
        Edit_Dw->setFocus();
    } else {
        DBGridEh2->setFocus();
    }
}

void TFzhcx::ChooseCounterparty()
{
    if (CDS_GhsKh->IsEmpty()) {
        return;
    }
    // setText does not emit returnPressed, so no second search starts. The name has to be in the
    // field before Query, which reads it from there.
    Edit_Dw->setText(CDS_GhsKh->FieldByName(u"mc"_s).asString());
    Panel_Dw->hide();
    Query();
    Edit_Dw->setFocus();
}

// Handles two cases and leaves everything else to the base class: Up and Down in the counterparty
// field, and Enter in the picker's grid. Returning true keeps the key from the widget it was meant
// for.
bool TFzhcx::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only an open picker with rows takes the arrows; otherwise they keep their normal effect
        // in the field.
        if (watched == Edit_Dw && (key == Qt::Key_Up || key == Qt::Key_Down) && Panel_Dw->isVisible() &&
            !CDS_GhsKh->IsEmpty()) {
            key == Qt::Key_Up ? CDS_GhsKh->Prior() : CDS_GhsKh->Next();
            // Next on the last row sets Eof, and Last puts the cursor back on a row. With three
            // hits, Down on the third therefore stays on the third.
            if (CDS_GhsKh->Eof()) {
                CDS_GhsKh->Last();
            }
            return true;
        }
        // Key_Return is the main key and Key_Enter the one on the keypad, so both have to be
        // tested.
        if (watched == DBGridEh2 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            ChooseCounterparty();
            return true;
        }
    }
    return core::TabScreen::eventFilter(watched, event);
}

// Only Esc is handled here; F2, F3 and F4 are bound to the tool buttons in the constructor.
void TFzhcx::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    }
}

void TFzhcx::closeEvent(QCloseEvent *event)
{
    // Saved before the base class handles the close, while both grids are certain to exist.
    grids::saveGridLayouts(*this);
    core::TabScreen::closeEvent(event);
}
