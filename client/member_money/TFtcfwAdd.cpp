/*
 * Runs the dialog that collects one service item or one product for a package line, and the two
 * helpers that open it for a new or an existing line. An item gets in through a search field, a
 * picker laid over the page, or presetLine; the choose methods copy the current dataset row into
 * the page's labels and edits. Typing in count, price or total then keeps the three in step. OK
 * checks only that an item is there, and lineValues reads the page back. The helpers hand the
 * dialog to U_Public while it still exists on their stack, so its widgets can still be read after
 * exec.
 */
#include "member_money/TFtcfwAdd.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/line_dialog_parts.h"
#include "kit/tool_buttons.h"

#include <QDoubleValidator>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
using member_money::PackageLineKind;
using member_money::PackageLineValues;

namespace {

// The kind values double as tab indexes, so the constructor must add the service tab before the
// product tab; lineValues, presetLine and activePage all rely on that match.
constexpr int servicePage = int(PackageLineKind::Service);
constexpr int productPage = int(PackageLineKind::Product);
// Left edge and smallest top of a picker; placePicker also uses x as the right margin.
constexpr QPoint pickerPlace{19, 78};
constexpr int pickerBottomMargin = 48; // keeps 确定 and 退出 uncovered

double numberOf(const QLineEdit *field)
{
    return field->text().trimmed().toDouble();
}

QLineEdit *moneyEdit(QWidget *parent, const QString &name)
{
    QLineEdit *e = kit::numberEdit(parent, name);
    // The validator limits what is typed, not what setText writes. It also holds back
    // returnPressed while the text is not acceptable, so Enter does not leave an emptied field.
    e->setValidator(new QDoubleValidator(-1e12, 1e12, 2, e));
    e->setText(member_money::priceText(0));
    return e;
}

QLineEdit *countEdit(QWidget *parent, const QString &name)
{
    QLineEdit *e = kit::numberEdit(parent, name);
    e->setValidator(new QIntValidator(-1000000000, 1000000000, e));
    // Starting at 1 lets a freshly chosen item show its own price as the total at once.
    e->setText(u"1"_s);
    return e;
}

QLabel *shownValue(QWidget *parent, const QString &name)
{
    QLabel *l = kit::valueLabel(parent, name);
    l->setStyleSheet(u"color: blue;"_s);
    l->setMinimumWidth(160);
    return l;
}

QWidget *searchRow(QWidget *parent, QLineEdit *field, QPushButton *button)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    layout->addWidget(button);
    return row;
}

// The panel is a child of the dialog but sits in no layout, so it can float over the pages at the
// place placePicker gives it. The grid is moved into the panel and is hidden and shown with it.
// The take button and a double click both run `choose`, which has to hide the panel itself; the
// cancel button just hides it.
QFrame *pickerPanel(QDialog &dialog, const QString &name, grids::DataGrid *grid, const std::function<void()> &choose)
{
    auto *panel = new QFrame(&dialog);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    grid->setParent(panel);
    auto *take = new QPushButton(u"选中"_s, panel);
    auto *cancel = new QPushButton(u"取消"_s, panel);
    // Without this, Enter pressed elsewhere in the dialog could click one of these buttons.
    take->setAutoDefault(false);
    cancel->setAutoDefault(false);
    QObject::connect(take, &QPushButton::clicked, panel, choose);
    QObject::connect(cancel, &QPushButton::clicked, panel, &QWidget::hide);
    QObject::connect(grid, &QAbstractItemView::doubleClicked, panel, choose);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(take);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    panel->hide();
    return panel;
}

} // namespace

// Builds both pages, then the buttons, the pickers and finally the connections. The order matters:
// the pickers need their datasets, and the filters and connections need the widgets to exist.
TFtcfwAdd::TFtcfwAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"FtcfwAdd"_s);
    setWindowTitle(u"添加套餐包含服务项目或产品"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    // The service page.
    auto *services = new QWidget;
    Edit1 = new QLineEdit(services);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setToolTip(u"可以输入项目编号、名称或简码查询"_s);
    SpeedButton1 = new QPushButton(u"查询"_s, services);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setToolTip(u"查询服务项目"_s);
    SpeedButton1->setAutoDefault(false);
    Labelbh = shownValue(services, u"Labelbh"_s);
    Label8 = shownValue(services, u"Label8"_s);
    Label12 = shownValue(services, u"Label12"_s);
    auto *serviceInfo = new QGroupBox(u"服务项目信息"_s, services);
    auto *serviceRows = new kit::FormRows;
    serviceRows->add(u"项目编号："_s, searchRow(services, Edit1, SpeedButton1));
    serviceRows->add(QString(), Labelbh);
    serviceRows->add(u"项目名称："_s, Label8);
    serviceRows->add(u"单    价："_s, Label12);
    serviceInfo->setLayout(serviceRows);
    dxCurrencyEdit1 = countEdit(services, u"dxCurrencyEdit1"_s);
    dxCurrencyEdit2 = moneyEdit(services, u"dxCurrencyEdit2"_s);
    AdvEdit1 = moneyEdit(services, u"AdvEdit1"_s);
    Edit2 = new QLineEdit(services);
    Edit2->setObjectName(u"Edit2"_s);
    auto *serviceCounts = new QGroupBox(u"服务次数设置"_s, services);
    auto *countRows = new kit::FormRows;
    countRows->add(u"服务次数："_s, dxCurrencyEdit1);
    countRows->add(u"优惠单价："_s, dxCurrencyEdit2);
    countRows->add(u"价格合计："_s, AdvEdit1);
    countRows->add(u"备注信息："_s, Edit2);
    serviceCounts->setLayout(countRows);
    auto *serviceLayout = new QVBoxLayout(services);
    serviceLayout->addWidget(serviceInfo);
    serviceLayout->addWidget(serviceCounts);
    serviceLayout->addStretch();
    PageControl1->addTab(services, u"添加服务项目"_s);

    // The product page.
    auto *products = new QWidget;
    AdvEdit2 = new QLineEdit(products);
    AdvEdit2->setObjectName(u"AdvEdit2"_s);
    AdvEdit2->setToolTip(u"可以输入项目编号、名称或简码查询"_s);
    SpeedButton2 = new QPushButton(u"查询"_s, products);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    SpeedButton2->setToolTip(u"查询产品"_s);
    SpeedButton2->setAutoDefault(false);
    Label20 = shownValue(products, u"Label20"_s);
    Label14 = shownValue(products, u"Label14"_s);
    Label16 = shownValue(products, u"Label16"_s);
    Label19 = shownValue(products, u"Label19"_s);
    auto *productInfo = new QGroupBox(u"产品信息"_s, products);
    auto *productRows = new kit::FormRows;
    productRows->add(u"产品编号："_s, searchRow(products, AdvEdit2, SpeedButton2));
    productRows->add(QString(), Label20);
    productRows->add(u"产品名称："_s, Label14);
    productRows->add(u"所属类别："_s, Label16);
    productRows->add(u"单    价："_s, Label19);
    productInfo->setLayout(productRows);
    AdvEdit3 = countEdit(products, u"AdvEdit3"_s);
    AdvEdit4 = moneyEdit(products, u"AdvEdit4"_s);
    // This field shows the list price for comparison; chooseProduct and presetLine write it, and
    // lineValues returns it as the product's list price.
    AdvEdit4->setReadOnly(true);
    AdvEdit5 = moneyEdit(products, u"AdvEdit5"_s);
    AdvEdit7 = moneyEdit(products, u"AdvEdit7"_s);
    AdvEdit6 = new QLineEdit(products);
    AdvEdit6->setObjectName(u"AdvEdit6"_s);
    auto *productCounts = new QGroupBox(u"可用数量设置"_s, products);
    auto *quantityRows = new kit::FormRows;
    quantityRows->add(u"可用数量："_s, AdvEdit3);
    quantityRows->add(u"原始单价："_s, AdvEdit4);
    quantityRows->add(u"优惠单价："_s, AdvEdit5);
    quantityRows->add(u"价格合计："_s, AdvEdit7);
    quantityRows->add(u"备注信息："_s, AdvEdit6);
    productCounts->setLayout(quantityRows);
    auto *productLayout = new QVBoxLayout(products);
    productLayout->addWidget(productInfo);
    productLayout->addWidget(productCounts);
    productLayout->addStretch();
    PageControl1->addTab(products, u"添加产品"_s);

    const kit::ToolRow tools = kit::toolButtons(*this, {
                                                           {u"Button1", u"确定", {}, [this] { Button1Click(); }},
                                                           {u"Button2", u"退出", Qt::Key_Escape, [this] { reject(); }},
                                                       });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    // A QDialog clicks an auto-default button on Enter. Here Enter searches, moves to the next
    // field or confirms from a remark, so no button may take it.
    for (QPushButton *b : tools.buttons) {
        b->setAutoDefault(false);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(tools.layout);

    // The pickers, over the pages.
    CDS_Fw = new ClientDataSet(this);
    CDS_Fw->setObjectName(u"CDS_Fw"_s);
    DBGridEh1 =
        kit::grid(this, u"DBGridEh1"_s, CDS_Fw,
                  {kit::textColumn(u"r_ID"_s, u"项目编号"_s, 90), kit::textColumn(u"r_Name"_s, u"项目名称"_s, 200),
                   kit::unsummed(kit::moneyColumn(u"R_Expense"_s, u"单价"_s, 80))});
    Panel1 = pickerPanel(*this, u"Panel1"_s, DBGridEh1, [this] { chooseService(); });
    CDS_Cp = new ClientDataSet(this);
    CDS_Cp->setObjectName(u"CDS_Cp"_s);
    DBGridEh2 =
        kit::grid(this, u"DBGridEh2"_s, CDS_Cp,
                  {kit::textColumn(u"P_ID"_s, u"产品编号"_s, 90), kit::textColumn(u"p_Name"_s, u"产品名称"_s, 150),
                   kit::textColumn(u"P_Unit"_s, u"单位"_s, 50), kit::textColumn(u"NoteName"_s, u"所属类别"_s, 90),
                   kit::unsummed(kit::moneyColumn(u"P_RetailPrice"_s, u"单价"_s, 70))});
    Panel2 = pickerPanel(*this, u"Panel2"_s, DBGridEh2, [this] { chooseProduct(); });
    // The search fields are filtered for Up and Down, the grids for Enter; see eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(AdvEdit2),
                       static_cast<QWidget *>(DBGridEh1), static_cast<QWidget *>(DBGridEh2)}) {
        w->installEventFilter(this);
    }

    connect(Edit1, &QLineEdit::returnPressed, this, &TFtcfwAdd::Edit1KeyEnter);
    connect(AdvEdit2, &QLineEdit::returnPressed, this, &TFtcfwAdd::AdvEdit2KeyEnter);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFtcfwAdd::openServicePicker);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFtcfwAdd::openProductPicker);
    // The pickers belong to the dialog and not to a tab page, so an open one would otherwise stay
    // on top of the other page.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        Panel1->hide();
        Panel2->hide();
    });
    // These use textEdited, which fires for typing but not for setText. That keeps the two
    // directions apart: a typed price rewrites the total, and this does not in turn rewrite the
    // price. Code that sets count or price itself must call followTotals afterwards. The struct is
    // captured by value, since the loop variable is gone when the lambdas run.
    for (const TotalFields f :
         {TotalFields{dxCurrencyEdit1, dxCurrencyEdit2, AdvEdit1}, TotalFields{AdvEdit3, AdvEdit5, AdvEdit7}}) {
        connect(f.count, &QLineEdit::textEdited, this, [this, f] { followTotals(f); });
        connect(f.price, &QLineEdit::textEdited, this, [this, f] { followTotals(f); });
        // The price follows a total the operator types; a count of 0 leaves it.
        connect(f.total, &QLineEdit::textEdited, this, [f] {
            // A total of 90 typed with a count of 3 sets the price to 30; with a count of 0 the
            // division is skipped.
            const double count = numberOf(f.count);
            if (count != 0) {
                f.price->setText(member_money::priceText(numberOf(f.total) / count));
            }
        });
    }
    // Enter moves on; in a remark it confirms.
    auto enterMoves = [this](QLineEdit *from, QWidget *to) {
        connect(from, &QLineEdit::returnPressed, to, qOverload<>(&QWidget::setFocus));
    };
    // On the service page Enter goes from the price straight to the remark and passes over the
    // total, while on the product page it stops at the total.
    enterMoves(dxCurrencyEdit1, dxCurrencyEdit2);
    enterMoves(dxCurrencyEdit2, Edit2);
    enterMoves(AdvEdit1, Edit2);
    enterMoves(AdvEdit3, AdvEdit5);
    enterMoves(AdvEdit5, AdvEdit7);
    enterMoves(AdvEdit7, AdvEdit6);
    connect(Edit2, &QLineEdit::returnPressed, this, &TFtcfwAdd::Button1Click);
    connect(AdvEdit6, &QLineEdit::returnPressed, this, &TFtcfwAdd::Button1Click);

    resize(520, 430);
    U_Public::SetDBGrid(this);
}

int TFtcfwAdd::activePage() const
{
    return PageControl1->currentIndex();
}

// Reads the item from the labels and Labelcpbh, not from the search fields, whose text may have
// been edited after the choice. Counts are rounded to whole numbers. The category is filled for a
// product only, and a page number that is neither kind gives a default-constructed value.
PackageLineValues TFtcfwAdd::lineValues(int page) const
{
    PackageLineValues v;
    if (page == servicePage) {
        v.id = Labelbh->text();
        v.name = Label8->text();
        v.listPrice = Label12->text().trimmed().toDouble();
        v.count = qRound64(numberOf(dxCurrencyEdit1));
        v.unitPrice = numberOf(dxCurrencyEdit2);
        v.total = numberOf(AdvEdit1);
        v.remark = Edit2->text();
    } else if (page == productPage) {
        v.id = Labelcpbh;
        v.name = Label14->text();
        v.category = Label16->text();
        v.listPrice = numberOf(AdvEdit4);
        v.count = qRound64(numberOf(AdvEdit3));
        v.unitPrice = numberOf(AdvEdit5);
        v.total = numberOf(AdvEdit7);
        v.remark = AdvEdit6->text();
    }
    return v;
}

// Call this before the dialog is shown: showEvent looks at whether the search field is hidden to
// decide where the focus goes. Filling the name label is also what lets Button1Click accept the
// line without a new search.
void TFtcfwAdd::presetLine(const QString &caption, PackageLineKind kind, const PackageLineValues &line)
{
    setWindowTitle(caption);
    const int page = int(kind);
    // The wanted page is made current before the other tab is hidden, so the tab widget never has
    // to leave a tab that disappears.
    PageControl1->setCurrentIndex(page);
    PageControl1->setTabVisible(page == servicePage ? productPage : servicePage, false);
    if (kind == PackageLineKind::Service) {
        Edit1->hide();
        SpeedButton1->hide();
        Labelbh->setText(line.id);
        Label8->setText(line.name);
        Label12->setText(member_money::priceText(line.listPrice));
        dxCurrencyEdit1->setText(QString::number(line.count));
        dxCurrencyEdit2->setText(member_money::priceText(line.unitPrice));
        // The stored total is shown as it is. setText does not start followTotals, so a line with
        // count 3, price 10 and total 25 keeps its 25 until the operator edits count or price.
        AdvEdit1->setText(member_money::priceText(line.total));
        Edit2->setText(line.remark);
    } else {
        AdvEdit2->hide();
        SpeedButton2->hide();
        // Labelcpbh is the value lineValues returns as the id; Label20 only displays it.
        Labelcpbh = line.id;
        Label20->setText(line.id);
        Label14->setText(line.name);
        Label16->setText(line.category);
        Label19->setText(member_money::priceText(line.listPrice));
        AdvEdit4->setText(member_money::priceText(line.listPrice));
        AdvEdit3->setText(QString::number(line.count));
        AdvEdit5->setText(member_money::priceText(line.unitPrice));
        AdvEdit7->setText(member_money::priceText(line.total));
        AdvEdit6->setText(line.remark);
    }
}

// Count 3 and price 20.5 make a total of 61.5. An empty count or price counts as 0 and makes the
// total 0.
void TFtcfwAdd::followTotals(const TotalFields &f)
{
    f.total->setText(member_money::priceText(numberOf(f.count) * numberOf(f.price)));
}

// The place is worked out at each opening, so a dialog resized in between gets a picker that fits.
// The focus goes back to the search field, where eventFilter turns Up and Down into row moves and
// Enter takes the current row through search.
void TFtcfwAdd::showPicker(QFrame *picker, QLineEdit *searchField)
{
    placePicker(picker, searchField);
    picker->raise();
    picker->show();
    searchField->setFocus();
}

// Below the search field at the least, so the operator keeps typing while the list is open.
void TFtcfwAdd::placePicker(QFrame *picker, QLineEdit *searchField)
{
    // A field ending at y 70 gives 74, so the fixed 78 wins; one ending at 90 gives 94. In a 520
    // by 430 dialog with top 78 the picker is 482 wide and 304 high.
    const int top = std::max(pickerPlace.y(), searchField->mapTo(this, QPoint(0, searchField->height())).y() + 4);
    picker->setGeometry(pickerPlace.x(), top, width() - 2 * pickerPlace.x(), height() - top - pickerBottomMargin);
}

// Enter in a search field means one of two things. With the picker open it takes the current row
// and runs no query. Otherwise it queries: a single hit is chosen at once, several open the picker
// on the first row, and no hit or a failed query leaves the page as it was. `choose` works on the
// current row of `rows`, so it must belong to the same dataset and picker.
void TFtcfwAdd::search(QLineEdit *field, ClientDataSet *rows, const QString &sql, QFrame *picker,
                       void (TFtcfwAdd::*choose)())
{
    if (!picker->isHidden()) {
        (this->*choose)();
        return;
    }
    // Blank text starts no query; the full list is left to the button beside the field.
    if (field->text().trimmed().isEmpty()) {
        return;
    }
    {
        // The inner block ends the wait cursor before a row is chosen or the picker appears.
        const core::WaitCursor wait;
        if (!U_Public::Select_SQL(sql, *rows)) {
            return;
        }
    }
    if (rows->RecordCount() == 1) {
        rows->First();
        (this->*choose)();
    } else if (rows->RecordCount() > 1) {
        rows->First();
        showPicker(picker, field);
    }
}

void TFtcfwAdd::Edit1KeyEnter()
{
    search(Edit1, CDS_Fw, member_money::packageServicesSql(Edit1->text()), Panel1, &TFtcfwAdd::chooseService);
}

void TFtcfwAdd::AdvEdit2KeyEnter()
{
    search(AdvEdit2, CDS_Cp, member_money::packageProductsSql(AdvEdit2->text()), Panel2, &TFtcfwAdd::chooseProduct);
}

// Unlike Enter in the field, this opens the picker for any successful query, even with one row or
// none; chooseService copes with the empty list.
void TFtcfwAdd::openServicePicker()
{
    const core::WaitCursor wait;
    if (U_Public::Select_SQL(member_money::packageServicesSql({}), *CDS_Fw)) {
        showPicker(Panel1, Edit1);
    }
}

void TFtcfwAdd::openProductPicker()
{
    const core::WaitCursor wait;
    if (U_Public::Select_SQL(member_money::packageProductsSql({}), *CDS_Cp)) {
        showPicker(Panel2, AdvEdit2);
    }
}

// Reached from the picker's button, a double click, Enter in the grid and search. With an empty
// dataset it does nothing and the picker stays open. Otherwise the current row replaces the item
// and resets the package price to the list price, while count and remark are kept.
void TFtcfwAdd::chooseService()
{
    if (CDS_Fw->IsEmpty()) {
        return;
    }
    Panel1->hide();
    const QString id = CDS_Fw->FieldByName(u"r_ID").asString();
    const double price = CDS_Fw->FieldByName(u"R_Expense").asFloat();
    Labelbh->setText(id);
    Edit1->setText(id);
    Label8->setText(CDS_Fw->FieldByName(u"r_Name").asString());
    Label12->setText(member_money::priceText(price));
    dxCurrencyEdit2->setText(member_money::priceText(price));
    // setText on the price did not fire textEdited, so the total is brought up to date here: count
    // 2 and price 50 give 100.
    followTotals({dxCurrencyEdit1, dxCurrencyEdit2, AdvEdit1});
    dxCurrencyEdit1->setFocus();
}

// Works as chooseService does, on the product dataset. The id goes to three places: Labelcpbh for
// lineValues, Label20 for display and the search field. The price likewise goes to the label, the
// read-only list price and the editable package price.
void TFtcfwAdd::chooseProduct()
{
    if (CDS_Cp->IsEmpty()) {
        return;
    }
    Panel2->hide();
    const QString id = CDS_Cp->FieldByName(u"P_ID").asString();
    const double price = CDS_Cp->FieldByName(u"P_RetailPrice").asFloat();
    Labelcpbh = id;
    Label20->setText(id);
    AdvEdit2->setText(id);
    Label14->setText(CDS_Cp->FieldByName(u"P_Name").asString());
    Label16->setText(CDS_Cp->FieldByName(u"NoteName").asString());
    Label19->setText(member_money::priceText(price));
    AdvEdit4->setText(member_money::priceText(price));
    AdvEdit5->setText(member_money::priceText(price));
    followTotals({AdvEdit3, AdvEdit5, AdvEdit7});
    AdvEdit3->setFocus();
}

void TFtcfwAdd::Button1Click()
{
    // The name label starts empty and is filled by a choice or by presetLine, so empty text stands
    // for nothing chosen. Only the page in front is checked, and the dialog stays open after the
    // message.
    if (activePage() == servicePage && Label8->text().isEmpty()) {
        core::dialogs().inform(u"请先选择服务项目！"_s, u"系统信息"_s);
        return;
    }
    if (activePage() == productPage && Label14->text().isEmpty()) {
        core::dialogs().inform(u"请先选择产品！"_s, u"系统信息"_s);
        return;
    }
    accept();
}

// Returning true ends the key here, so it reaches neither the watched widget nor the dialog's own
// key handling. Everything not handled goes on to QDialog.
bool TFtcfwAdd::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && watched == DBGridEh1) {
        chooseService();
        return true;
    }
    if (enter && watched == DBGridEh2) {
        chooseProduct();
        return true;
    }
    // Up and Down in a search field move through its picker while the focus stays there.
    const bool upDown = key == Qt::Key_Up || key == Qt::Key_Down;
    // `rows` is null for the grids, so their arrow keys pass through untouched. `picker` then
    // names Panel2 without meaning, which is why `rows` is tested first.
    ClientDataSet *rows = watched == Edit1 ? CDS_Fw : watched == AdvEdit2 ? CDS_Cp : nullptr;
    QFrame *picker = watched == Edit1 ? Panel1 : Panel2;
    if (upDown && rows && !picker->isHidden()) {
        if (key == Qt::Key_Up) {
            rows->Prior();
        } else {
            rows->Next();
            // Stepping past the end would leave no row to choose, so the cursor is put back on the
            // last one.
            if (rows->Eof()) {
                rows->Last();
            }
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFtcfwAdd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The pages have their places only now.
    QTimer::singleShot(0, this, [this] {
        // The zero timer lets the pending layout work finish first, so that mapTo in placePicker
        // sees the real field positions.
        placePicker(Panel1, Edit1);
        placePicker(Panel2, AdvEdit2);
    });
    // isHidden is true only for a field hidden explicitly, as presetLine does; the focus then
    // starts in the count or quantity field.
    const bool services = activePage() == servicePage;
    QLineEdit *searchField = services ? Edit1 : AdvEdit2;
    (searchField->isHidden() ? (services ? dxCurrencyEdit1 : AdvEdit3) : searchField)->setFocus();
}

namespace member_money {

bool addLineThroughDialog(QWidget *parent, ClientDataSet &lines)
{
    TFtcfwAdd FtcfwAdd(parent);
    if (core::dialogs().exec(FtcfwAdd) != QDialog::Accepted) {
        return false;
    }
    // Success is judged by the growth of the row count, so an Add_Package call that appends
    // nothing returns false even after OK.
    const int before = lines.RecordCount();
    U_Public::Add_Package(FtcfwAdd, lines);
    return lines.RecordCount() > before;
}

bool modifyLineThroughDialog(QWidget *parent, ClientDataSet &lines, const QString &serviceCaption,
                             const QString &productCaption)
{
    if (lines.IsEmpty()) {
        return false;
    }
    // The kind is checked as a plain integer before the cast, because presetLine treats everything
    // other than Service as a product.
    const qint64 kind = lines.FieldByName(u"Package_LX").asInteger();
    if (kind != qint64(PackageLineKind::Service) && kind != qint64(PackageLineKind::Product)) {
        return false;
    }
    TFtcfwAdd FtcfwAdd(parent);
    const bool service = kind == qint64(PackageLineKind::Service);
    FtcfwAdd.presetLine(service ? serviceCaption : productCaption, PackageLineKind(kind), currentLineValues(lines));
    if (core::dialogs().exec(FtcfwAdd) != QDialog::Accepted) {
        return false;
    }
    U_Public::Modify_Package(FtcfwAdd, lines);
    return true;
}

} // namespace member_money
