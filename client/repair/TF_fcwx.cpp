/*
 * Drives a window with two tabs: one registers a part that goes back to the factory, the other
 * lists the stored returns. On the first tab a part search fills two datasets and opens a floating
 * picker, whose chosen row is copied into the form before the form is sent to the server. On the
 * second tab the filter fields become a query into CDS_Wxjl; changing a row opens a separate
 * dialog, and the query runs again once that is accepted. The picker's visibility also serves as
 * state: while it is open, edits of the part code search again and a page resize moves it.
 */
#include "repair/TF_fcwx.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/grid_columns.h"
#include "kit/query_bar.h"
#include "kit/tool_buttons.h"
#include "pickers/pickers_entries.h"
#include "repair/TF_fcwx_xg.h"
#include "repair/factory_returns.h"
#include "routines/U_Public_dates.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Index into PageControl1. It follows the order of the addTab() calls in the constructor and must
// change with them.
constexpr int registrationTab = 0;
// Index into PageControl_pj, a different tab widget from the one above. PartSearch() opens the
// picker on this tab and ChoosePart() uses it to tell which dataset is in front, so it has to
// match the tab order in buildPicker().
constexpr int customerPartsTab = 0;
const QString recordsTitle = u"配件返厂维修记录"_s;

QString dayOf(const QDateEdit *date)
{
    return date->date().toString(u"yyyy-MM-dd"_s);
}

} // namespace

TF_fcwx::TF_fcwx(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_fcwx"_s);
    setWindowTitle(u"配件返厂维修"_s);
    CDS_Xfpj.setObjectName(u"CDS_Xfpj"_s);
    CDS_Pjxx.setObjectName(u"CDS_Pjxx"_s);
    CDS_Wxjl.setObjectName(u"CDS_Wxjl"_s);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->addTab(registrationPage(), u"配件返厂登记"_s);
    PageControl1->addTab(recordsPage(), u"配件返厂记录"_s);
    PageControl1->setCurrentIndex(registrationTab);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);

    // This and the layout restore come after both pages are built, because DBGridEh1 exists only
    // once recordsPage() has run. The layout is filed under objectName(), which therefore has to
    // be set before, and done() saves it under the same name.
    U_Public::SetDBGrid(this);
    grids::restoreGridLayout(*DBGridEh1, objectName());
    resize(1180, 660);
}

TF_fcwx::~TF_fcwx() = default;

QWidget *TF_fcwx::registrationPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"TabSheet_dj"_s);
    groups = std::make_unique<repair::FactoryReturnGroups>(page, true);
    repair::FactoryReturnGroups &g = *groups;
    connect(g.SpeedButton_kh, &QToolButton::clicked, this, &TF_fcwx::SpeedButton_khClick);
    connect(g.SpeedButton_pj, &QToolButton::clicked, this, &TF_fcwx::PartSearch);
    connect(g.AdvEdit_pjbh, &QLineEdit::returnPressed, this, &TF_fcwx::PartSearch);
    // Typing searches only while the picker is open; the first search needs Enter or the button.
    // Panel_pj is still null when this is connected, so the text must not change before
    // buildPicker() has run at the end of this method.
    connect(g.AdvEdit_pjbh, &QLineEdit::textChanged, this, [this] {
        if (!Panel_pj->isHidden()) {
            PartSearch();
        }
    });

    const kit::ToolRow tools =
        kit::toolButtons(*page, {
                                    {u"Button_Save", u"保存(F5)", Qt::Key_F5, [this] { SaveClick(); }},
                                    {u"Button_Close", u"退出(Esc)", {}, [this] { reject(); }},
                                });
    Button_Save = tools.buttons[0];
    Button_Close = tools.buttons[1];
    // The kit's row already ends in a stretch, so one more at the front leaves the buttons between
    // two of them.
    tools.layout->insertStretch(0);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(g.customerBox);
    layout->addWidget(g.partBox, 1);
    layout->addLayout(tools.layout);
    buildPicker(page);
    return page;
}

void TF_fcwx::buildPicker(QWidget *page)
{
    // The panel is a child of the page but is not added to the page's layout. That lets it float
    // over the form, and it is also why placePicker() has to set its geometry by hand.
    Panel_pj = new QFrame(page);
    Panel_pj->setObjectName(u"Panel_pj"_s);
    Panel_pj->setFrameShape(QFrame::Box);
    Panel_pj->setAutoFillBackground(true);
    PageControl_pj = new QTabWidget(Panel_pj);
    PageControl_pj->setObjectName(u"PageControl_pj"_s);
    DBGridEh_xfpj = kit::grid(
        Panel_pj, u"DBGridEh_xfpj"_s, &CDS_Xfpj,
        {kit::labelled(kit::textColumn(u"Date_Time"_s, u"消费日期"_s, 140)),
         kit::counted(kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100)), kit::textColumn(u"P_Name"_s, u"配件名称"_s, 150),
         kit::textColumn(u"P_Unit"_s, u"单位"_s, 50), kit::textColumn(u"P_Type"_s, u"型号"_s, 100),
         kit::textColumn(u"P_Brand"_s, u"品牌"_s, 90), kit::textColumn(u"P_Address"_s, u"生产地址"_s, 110)});
    DBGridEh_pjxx =
        kit::grid(Panel_pj, u"DBGridEh_pjxx"_s, &CDS_Pjxx,
                  {kit::labelled(kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100)),
                   kit::counted(kit::textColumn(u"P_Name"_s, u"配件名称"_s, 150)),
                   kit::textColumn(u"P_Unit"_s, u"单位"_s, 50), kit::textColumn(u"P_Type"_s, u"型号"_s, 100),
                   kit::textColumn(u"P_Brand"_s, u"品牌"_s, 90), kit::textColumn(u"P_Address"_s, u"生产地址"_s, 110)});
    PageControl_pj->addTab(DBGridEh_xfpj, u"该客户消费过的配件"_s);
    PageControl_pj->addTab(DBGridEh_pjxx, u"所有配件信息"_s);
    // Both grids choose a part by double click through the signal, and by Enter through
    // eventFilter().
    for (grids::DataGrid *grid : {DBGridEh_xfpj, DBGridEh_pjxx}) {
        connect(grid, &QAbstractItemView::doubleClicked, this, &TF_fcwx::ChoosePart);
        grid->installEventFilter(this);
    }

    const kit::ToolRow tools =
        kit::toolButtons(*Panel_pj, {
                                        {u"Button_Choose", u"选中", Qt::Key_F8, [this] { ChoosePart(); }},
                                        {u"Button_PanelClose", u"退出", {}, [this] { Panel_pj->hide(); }},
                                    });
    Button_Choose = tools.buttons[0];
    Button_Choose->setToolTip(u"快捷键F8"_s);
    Button_PanelClose = tools.buttons[1];
    Button_PanelClose->setToolTip(u"快捷键Esc"_s);
    tools.layout->insertStretch(0);
    auto *layout = new QVBoxLayout(Panel_pj);
    layout->addWidget(PageControl_pj, 1);
    layout->addLayout(tools.layout);
    // The explicit hide is needed: a child widget that was not hidden itself is shown along with
    // its parent, and the picker would then appear when the window opens.
    Panel_pj->hide();
    // The page is watched for its resize events, since no layout moves the panel when the page
    // changes size.
    page->installEventFilter(this);
}

QWidget *TF_fcwx::recordsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"TabSheet_jl"_s);
    const kit::ToolRow tools = kit::toolButtons(
        *page, {
                   {u"Button_Export", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh1); }},
                   {u"Button_Print", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh1, recordsTitle); }},
                   {u"Button_Change", u"修改", {}, [this] { ChangeClick(); }},
                   {u"Button_Exit", u"退出", {}, [this] { reject(); }},
               });
    Button_Export = tools.buttons[0];
    Button_Print = tools.buttons[1];
    Button_Change = tools.buttons[2];
    Button_Exit = tools.buttons[3];

    BitBtn_cx = new QPushButton(u"查询"_s, page);
    BitBtn_cx->setObjectName(u"BitBtn_cx"_s);
    // Push buttons in a QDialog are auto-default, so Enter in a field could press this one in
    // addition to the field's own returnPressed handler.
    BitBtn_cx->setAutoDefault(false);
    connect(BitBtn_cx, &QPushButton::clicked, this, &TF_fcwx::QueryClick);
    DateTimePicker1 = kit::dateField(page, u"DateTimePicker1"_s);
    DateTimePicker2 = kit::dateField(page, u"DateTimePicker2"_s);
    BitBtn_More = new QPushButton(u"▼"_s, page);
    BitBtn_More->setObjectName(u"BitBtn_More"_s);
    BitBtn_More->setToolTip(u"更多查询"_s);
    BitBtn_More->setFixedWidth(28);
    BitBtn_More->setAutoDefault(false);
    connect(BitBtn_More, &QPushButton::clicked, this, [this] {
        QMenu menu(BitBtn_More);
        int index = 0;
        // The position in yearPresets is the only link between a menu entry and its date range.
        // The index is captured by value, as the loop goes on to change it: the third entry calls
        // PresetClick(2).
        for (const char16_t *preset : U_Public::yearPresets) {
            menu.addAction(QString::fromUtf16(preset), this, [this, index] { PresetClick(index); });
            ++index;
        }
        // exec() blocks until the menu closes, so the menu can live on the stack of this handler.
        menu.exec(BitBtn_More->mapToGlobal(QPoint(0, BitBtn_More->height())));
    });

    AdvComboBox_kh = new QComboBox(page);
    AdvComboBox_kh->setObjectName(u"AdvComboBox_kh"_s);
    AdvComboBox_kh->setEditable(true);
    // The box accepts free text as a filter, and NoInsert keeps Enter from adding that text to the
    // list of names.
    AdvComboBox_kh->setInsertPolicy(QComboBox::NoInsert);
    AdvComboBox_kh->setMinimumWidth(180);
    // A failed query gives an empty list; a name can still be typed by hand.
    AdvComboBox_kh->addItems(query::firstColumn(repair::customerNamesSql()).value_or(QStringList{}));
    // Adding items to an empty combo box selects the first one. Without this reset the first query
    // would be limited to that customer.
    AdvComboBox_kh->setCurrentIndex(-1);
    AdvEdit_pjmc = new QLineEdit(page);
    AdvEdit_pjmc->setObjectName(u"AdvEdit_pjmc"_s);
    AdvEdit_pjmc->setToolTip(u"可以输入配件编号、名称或简码查询"_s);
    // Enter leads through the filter: from the customer to the part field, and from there it runs
    // the query.
    connect(AdvComboBox_kh->lineEdit(), &QLineEdit::returnPressed, AdvEdit_pjmc, [this] { AdvEdit_pjmc->setFocus(); });
    connect(AdvEdit_pjmc, &QLineEdit::returnPressed, this, &TF_fcwx::QueryClick);

    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(u"返厂日期："_s, page));
    filter->addWidget(DateTimePicker1);
    filter->addWidget(new QLabel(u"至"_s, page));
    filter->addWidget(DateTimePicker2);
    filter->addWidget(BitBtn_More);
    filter->addWidget(new QLabel(u"客户名称："_s, page));
    filter->addWidget(AdvComboBox_kh, 1);
    filter->addWidget(new QLabel(u"配件名称："_s, page));
    filter->addWidget(AdvEdit_pjmc, 1);
    filter->addWidget(BitBtn_cx);

    DBGridEh1 = kit::grid(
        page, u"DBGridEh1"_s, &CDS_Wxjl,
        {kit::labelled(kit::textColumn(u"Date_Time"_s, u"返厂日期"_s, 90)),
         kit::counted(kit::textColumn(u"DW_Name"_s, u"客户名称"_s, 140)),
         kit::textColumn(u"Linkman"_s, u"联系人"_s, 70), kit::textColumn(u"Tel"_s, u"联系电话"_s, 100),
         kit::textColumn(u"P_ID"_s, u"配件编码"_s, 90), kit::textColumn(u"P_Name"_s, u"配件名称"_s, 130),
         kit::hidden(kit::textColumn(u"P_Unit"_s, u"单位"_s, 50)), kit::textColumn(u"P_Type"_s, u"型号"_s, 90),
         kit::hidden(kit::textColumn(u"P_Brand"_s, u"品牌"_s, 80)), kit::textColumn(u"P_Address"_s, u"生产地址"_s, 90),
         kit::unsummed(kit::quantityColumn(u"WX_Date"_s, u"维修时间"_s, 70)),
         kit::textColumn(u"WX_ZT"_s, u"维修状态"_s, 80), kit::textColumn(u"WX_BZ"_s, u"维修说明"_s, 220)});
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_fcwx::ChangeClick);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(u"修改"_s, this, [this] { ChangeClick(); });
    PopupMenu1->addAction(u"导出"_s, this, [this] { U_Public::SaveExcel(DBGridEh1); });
    PopupMenu1->addAction(u"打印"_s, this, [this] { U_Public::PrintGrid(DBGridEh1, recordsTitle); });
    PopupMenu1->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    kit::popupMenuOn(DBGridEh1, PopupMenu1);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(tools.layout);
    layout->addLayout(filter);
    layout->addWidget(DBGridEh1, 1);
    return page;
}

// A cancelled pick leaves the fields untouched. A chosen customer replaces name, phone and contact
// together, then the focus moves on to the part code.
void TF_fcwx::SpeedButton_khClick()
{
    const std::optional<pickers::ChosenCustomer> chosen =
        pickers::selectCustomer(pickers::CustomerPick{groups->AdvEdit_khmc->text(), true});
    if (!chosen) {
        return;
    }
    groups->AdvEdit_khmc->setText(chosen->name);
    groups->AdvEdit_lxdh->setText(chosen->tel);
    groups->AdvEdit_lxr->setText(chosen->linkman);
    groups->AdvEdit_pjbh->setFocus();
}

// Runs from the search button, from Enter in the part code and, while the picker is open, on each
// change of that code. Both datasets are refreshed each time, so either tab matches the current
// text.
void TF_fcwx::PartSearch()
{
    const QString customer = groups->AdvEdit_khmc->text().trimmed();
    const QString part = groups->AdvEdit_pjbh->text();
    const core::WaitCursor wait;
    if (customer.isEmpty()) {
        // Without a customer the first list is closed, so that parts found for an earlier customer
        // do not stay on show. ChoosePart() tests active() and ignores a closed dataset.
        CDS_Xfpj.close();
    } else {
        U_Public::Select_SQL(repair::customerPartsSql(customer, part), CDS_Xfpj);
    }
    U_Public::Select_SQL(repair::partsInUseSql(part), CDS_Pjxx);
    // Tab, position and focus are set only when the panel opens. Later searches come from typing,
    // and setting the focus again would take it out of the code field after one character.
    if (Panel_pj->isHidden()) {
        PageControl_pj->setCurrentIndex(customerPartsTab);
        placePicker();
        Panel_pj->show();
        Panel_pj->raise();
        DBGridEh_xfpj->setFocus();
    }
}

void TF_fcwx::ChoosePart()
{
    // The tab in front decides which dataset the choice comes from. If that dataset is closed or
    // empty, the method returns and the panel stays open.
    ClientDataSet &rows = PageControl_pj->currentIndex() == customerPartsTab ? CDS_Xfpj : CDS_Pjxx;
    if (!rows.active() || rows.IsEmpty()) {
        return;
    }
    const repair::ReturnedPart part = repair::returnedPartOf(rows);
    Panel_pj->hide();
    // The code changes after the panel is hidden, so that it does not search again.
    groups->showPart(part);
    groups->Memo_wxsm->setFocus();
}

void TF_fcwx::SaveClick()
{
    repair::FactoryReturnGroups &g = *groups;
    // The check is given the part name label, not the typed code. On refusal the focus goes to the
    // customer field if that is blank, otherwise to the part code.
    if (const QString why = repair::registrationRefusal(g.AdvEdit_khmc->text(), g.Label_pjmc->text()); !why.isEmpty()) {
        core::dialogs().inform(why, u"系统信息"_s);
        (g.AdvEdit_khmc->text().trimmed().isEmpty() ? g.AdvEdit_khmc : g.AdvEdit_pjbh)->setFocus();
        return;
    }
    const std::optional<int> days = g.enteredDays();
    if (!days) {
        return;
    }
    {
        // The block ends the wait cursor before the completion message is shown.
        const core::WaitCursor wait;
        // When the call fails the method returns before clear(), so the entries stay in the form
        // and can be sent again.
        if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
                return server.Save_Fcwx(U_Public::Client_Database, U_Public::Result_Str, g.AdvEdit_khmc->text(),
                                        g.AdvEdit_lxr->text(), g.AdvEdit_lxdh->text(), g.AdvEdit_pjbh->text(),
                                        dayOf(g.DateTimePicker_fc), qint32(*days), g.note());
            })) {
            return;
        }
        g.clear();
    }
    core::dialogs().inform(u"保存完成！"_s, u"系统信息"_s);
    g.AdvEdit_khmc->setFocus();
}

// Shared by the query button, Enter in the part field, the presets and the refresh after a change.
// It reads the filter fields anew each time, so callers set the fields first, as PresetClick()
// does with the dates.
void TF_fcwx::QueryClick()
{
    repair::ReturnFilter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.customer = AdvComboBox_kh->currentText();
    f.part = AdvEdit_pjmc->text();
    const core::WaitCursor wait;
    U_Public::Select_SQL(repair::returnsSql(f), CDS_Wxjl);
}

void TF_fcwx::PresetClick(int index)
{
    const auto [from, to] = U_Public::yearPresetRange(index, QDate::currentDate());
    DateTimePicker1->setDate(from);
    DateTimePicker2->setDate(to);
    QueryClick();
}

void TF_fcwx::ChangeClick()
{
    if (!CDS_Wxjl.active() || CDS_Wxjl.IsEmpty()) {
        return;
    }
    // The id is read before the dialog because QueryClick() refills the dataset and the current
    // row is lost. Locate() then looks for the same record; if the change took it out of the
    // filter, there is no such row to return to.
    const qint64 id = CDS_Wxjl.FieldByName(u"id").asInteger();
    TF_fcwx_xg dialog(this);
    dialog.showRecord(CDS_Wxjl);
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return;
    }
    QueryClick();
    CDS_Wxjl.Locate({u"id"_s}, {QVariant(id)});
}

void TF_fcwx::placePicker()
{
    // Over the registration, from below the part code to the foot of the page.
    QWidget *page = Panel_pj->parentWidget();
    // The code field sits inside a group box, so its lower edge is mapped to page coordinates,
    // plus a gap of 2 pixels.
    const int top = groups->AdvEdit_pjbh->mapTo(page, QPoint(0, groups->AdvEdit_pjbh->height())).y() + 2;
    // Leaves 8 pixels at the left, right and bottom. On a page of 1100 by 560 with top at 100, the
    // panel is 1084 wide and 452 high.
    Panel_pj->setGeometry(8, top, page->width() - 16, page->height() - top - 8);
}

bool TF_fcwx::eventFilter(QObject *watched, QEvent *event)
{
    // isHidden() tells whether the panel itself was hidden, whereas isVisible() would also be
    // false when only the tab behind it is out of sight. A closed picker needs no placing here, as
    // PartSearch() places it on opening.
    if (event->type() == QEvent::Resize && Panel_pj && watched == Panel_pj->parentWidget() && !Panel_pj->isHidden()) {
        placePicker();
    }
    if (event->type() == QEvent::KeyPress && (watched == DBGridEh_xfpj || watched == DBGridEh_pjxx)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ChoosePart();
            // Returning true consumes the key, so neither the grid nor the dialog's default button
            // handling sees Enter after the choice.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog sends accept(), reject() and the closing of a visible window through done(), so the grid
// layout is saved here for each of these ways out.
void TF_fcwx::done(int result)
{
    grids::saveGridLayout(*DBGridEh1, objectName());
    QDialog::done(result);
}
