/*
 * Keeps the lines of one side of an exchange in an in-memory dataset and offers the ways to change
 * them: the part picker, the barcode box, the line dialog, the price chooser and typing in the
 * grid. What differs between the sides, such as names, captions and the price right, comes in
 * through Side, and the customer is asked for through a callback each time it is needed. The
 * handlers alter m_lines inside changeLines, which holds back the dataset's own signals and emits
 * totalChanged once at the end. The owner can then read total().
 */
#include "sales/exchange_line_tab.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "kit/grid_columns.h"
#include "lookups/U_Public_lookups.h"
#include "sales/bill_line_edits.h"
#include "sales/sale_lines.h"
#include "sales/sales_exchange.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <master_data/master_data_entries.h>
#include <pickers/pickers_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int salesRights = 3;
constexpr int lastPriceOfCustomers = 1; // Get_khxsje's zt as the sales screens pass it

// The edit and delete columns are bound to P_ID just to have a field; their titles are what tells
// them apart from the code column and from each other.
QList<grids::GridColumn> lineColumns(const QString &warehouseTitle)
{
    grids::GridColumn price = kit::textColumn(u"dj"_s, u"单价"_s, 80);
    price.displayFormat = u"0.00"_s;
    grids::GridColumn quantity = kit::textColumn(u"sl"_s, u"数量"_s, 60);
    quantity.footer = grids::FooterKind::Sum;
    return {kit::labelled(kit::textColumn(u"W_Name"_s, warehouseTitle, 90)),
            kit::counted(kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100)),
            kit::textColumn(u"P_Name"_s, u"配件名称"_s, 150),
            kit::textColumn(u"Cx"_s, u"配件类型"_s, 80),
            kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 50),
            kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
            kit::textColumn(u"P_Brand"_s, u"品牌"_s, 80),
            kit::hidden(kit::textColumn(u"P_Address"_s, u"产地"_s, 80)),
            price,
            kit::textColumn(u"dzl"_s, u"折扣率"_s, 60),
            quantity,
            kit::moneyColumn(u"zje"_s, u"总金额"_s, 90),
            kit::textColumn(u"bz"_s, u"备注"_s, 130),
            kit::textColumn(u"P_ID"_s, u"修改"_s, 50),
            kit::textColumn(u"P_ID"_s, u"删除"_s, 50)};
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// The dataset gets its fields before the grid is bound to it, and the delegates are set by column
// index from the same list that built the grid.
ExchangeLineTab::ExchangeLineTab(const Side &side, std::function<Customer()> customer, std::function<void()> save,
                                 QWidget *parent)
    : QWidget(parent), m_side(side), m_customer(std::move(customer))
{
    m_lines.setObjectName(side.linesName);
    m_lines.createDataSet(sales::exchangeLineFields());

    SpeedButton_add = button(this, u"SpeedButton_add"_s + side.buttonSuffix, u"添加配件"_s);
    SpeedButton_edit = button(this, u"SpeedButton_edit"_s + side.buttonSuffix, u"修改配件"_s);
    SpeedButton_delete = button(this, u"SpeedButton_delete"_s + side.buttonSuffix, u"删除配件"_s);
    connect(SpeedButton_add, &QPushButton::clicked, this, [this] { addLines(); });
    connect(SpeedButton_edit, &QPushButton::clicked, this, [this] { editLine(); });
    connect(SpeedButton_delete, &QPushButton::clicked, this, [this] { deleteLine(); });
    AdvEdit_tm = new QLineEdit(this);
    AdvEdit_tm->setObjectName(side.barcodeName);
    AdvEdit_tm->setToolTip(u"可以快速使用条码输入"_s);
    AdvEdit_tm->setMinimumWidth(180);
    connect(AdvEdit_tm, &QLineEdit::returnPressed, this, [this] { barcodeEntered(); });
    AdvComboBox_ck = new QComboBox(this);
    AdvComboBox_ck->setObjectName(side.warehouseName);
    auto *warehouseLabel = new QLabel(side.warehouseCaption, this);
    // Each line carries its own warehouse; the combo only keeps what the settings hold.
    warehouseLabel->hide();
    AdvComboBox_ck->hide();

    auto *tools = new QHBoxLayout;
    tools->addWidget(SpeedButton_add);
    tools->addWidget(SpeedButton_edit);
    tools->addWidget(SpeedButton_delete);
    tools->addSpacing(20);
    tools->addWidget(new QLabel(side.barcodeCaption, this));
    tools->addWidget(AdvEdit_tm);
    tools->addWidget(warehouseLabel);
    tools->addWidget(AdvComboBox_ck);
    tools->addStretch();

    const QList<grids::GridColumn> columns = lineColumns(side.warehouseTitle);
    grid = kit::grid(this, side.gridName, &m_lines, columns, 1);
    for (int column = 0; column < columns.size(); ++column) {
        const grids::GridColumn &c = columns[column];
        // The price cell receives the right as a callback, whereas the rate column's delegate is
        // settled once, while the tab is being built.
        if (c.fieldName == u"dj"_s) {
            grid->setItemDelegateForColumn(column,
                                           new grids::PriceCell(
                                               grid, [this] { return !priceAllowed(); }, [this] { choosePrice(); }));
        } else if (c.fieldName == u"dzl"_s) {
            if (!priceAllowed()) {
                grid->setItemDelegateForColumn(column, new grids::ShownOnlyCell(grid));
            }
        } else if (c.fieldName != u"sl"_s && c.fieldName != u"bz"_s) {
            // Quantity and remark are the columns left open to typing for everyone; price and rate
            // depend on the price right, and the rest is display only.
            grid->setItemDelegateForColumn(column, new grids::ShownOnlyCell(grid));
        }
    }
    grids::useButtonColumn(grid, u"修改"_s, [this] { editLine(); });
    grids::useButtonColumn(grid, u"删除"_s, [this] { deleteLine(); });
    connect(grid->dataSetModel(), &grids::DataSetModel::valuesChanged, this, [this] { gridEdited(); });
    // Row and layout changes made outside changeLines still reach the owner here. Inside it they
    // are skipped, so adding ten lines gives one totalChanged rather than one or more for each
    // line.
    connect(&m_lines, &ClientDataSet::rowChanged, this, [this] {
        if (!m_changing) {
            emit totalChanged();
        }
    });
    connect(&m_lines, &ClientDataSet::layoutChanged, this, [this] {
        if (!m_changing) {
            emit totalChanged();
        }
    });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { editLine(); });

    menu = new QMenu(this);
    menu->setObjectName(side.menuName);
    menu->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(grid); });
    menu->addAction(u"添加配件"_s, this, [this] { addLines(); });
    menu->addAction(u"修改配件"_s, this, [this] { editLine(); });
    menu->addAction(u"删除配件"_s, this, [this] { deleteLine(); });
    // The callback is moved away here, so the constructor must not use save after this point.
    menu->addAction(u"保    存"_s, this, std::move(save));
    kit::popupMenuOn(grid, menu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(tools);
    layout->addWidget(grid, 1);
}

double ExchangeLineTab::total() const
{
    // Rounds to four decimals to remove binary residue from the sum: 0.1 + 0.2 adds up to
    // 0.30000000000000004 and is returned as 0.3.
    return std::round(m_lines.sum(u"zje") * 10000.0) / 10000.0;
}

bool ExchangeLineTab::priceAllowed() const
{
    return core::hasRight(salesRights, m_side.priceRight);
}

// Runs a change with the signal handlers muted, then reports once, even if the change altered
// nothing. The flag is a plain bool, so a change must not call changeLines again: the inner call
// would clear the flag while the outer change is still running.
void ExchangeLineTab::changeLines(const std::function<void()> &change)
{
    m_changing = true;
    change();
    m_changing = false;
    emit totalChanged();
}

// A price, rate or quantity typed into the grid: the line's total is price × quantity × rate.
void ExchangeLineTab::gridEdited()
{
    // Writes made inside changeLines are not typed edits, and the one below is among them; without
    // this check storing the total could lead back into this method.
    if (m_changing || m_lines.IsEmpty()) {
        return;
    }
    // For example, price 20, quantity 3 and rate 0.85 give 51.
    const double total = sales::lineTotal(m_lines.FieldByName(u"dj").asFloat(), m_lines.FieldByName(u"sl").asFloat(),
                                          m_lines.FieldByName(u"dzl").asFloat());
    changeLines([&] {
        // An edit that leaves the total as it was, such as a new remark, does not post the row a
        // second time, though totalChanged is still emitted.
        if (total != m_lines.FieldByName(u"zje").asFloat()) {
            m_lines.Edit();
            m_lines.FieldByName(u"zje").setFloat(total);
            m_lines.Post();
        }
    });
}

void ExchangeLineTab::emptyLines()
{
    changeLines([this] { m_lines.emptyDataSet(); });
}

// Opens the part picker for the current customer and appends what it returns. A blank customer is
// allowed and merely leaves the caption without a name. Without the price right, both price and
// rate are locked in the picker.
void ExchangeLineTab::addLines()
{
    const Customer customer = m_customer();
    pickers::SalesPickerRequest request;
    if (!customer.name.isEmpty()) {
        request.caption += u" 客户："_s + customer.name;
    }
    request.counterpartyName = customer.name;
    request.counterpartyId = customer.id;
    // The hidden warehouse combo is used only on a side that asks for it; otherwise the request
    // keeps its default warehouse.
    if (m_side.pickerWarehouse) {
        request.warehouse = AdvComboBox_ck->currentText();
    }
    request.priceLocked = request.rateLocked = !priceAllowed();
    QList<pickers::PickedLine> picked;
    {
        const core::WaitCursor wait;
        picked = pickers::selectSalesParts(request);
    }
    changeLines([&] {
        for (const pickers::PickedLine &l : picked) {
            // Entries without a part code are not real lines and are left out.
            if (!l.partId.isEmpty()) {
                pickers::appendPickedLine(m_lines, l);
            }
        }
    });
}

// Looks the code up, takes the part through the line dialog and appends the line if the dialog was
// confirmed. A blank box does nothing; a failed query, an unknown code, a cancelled dialog and an
// added line all end by clearing the box and focusing it, ready for the next scan.
void ExchangeLineTab::barcodeEntered()
{
    const QString code = AdvEdit_tm->text().trimmed();
    auto again = [this] {
        AdvEdit_tm->clear();
        AdvEdit_tm->setFocus();
    };
    if (code.isEmpty()) {
        return;
    }
    ClientDataSet part;
    {
        const core::WaitCursor wait;
        if (!U_Public::Select_SQL(sales::exchangeBarcodeSql(code), part)) {
            again();
            return;
        }
    }
    if (part.IsEmpty()) {
        core::dialogs().inform(QString::fromUtf16(sales::exchangePartNotFound), u"系统信息"_s);
        again();
        return;
    }
    // Should the code match several parts, the first row is the one used, and it stays current
    // until pickedLineOf reads it again below.
    part.First();
    const Customer customer = m_customer();
    const QString partId = rows::text(part, u"P_ID");
    const pickers::PartPrices prices = sales::partPricesOf(part);
    const Currency lastCharged = U_Public::Get_khxsje(customer.id, partId, lastPriceOfCustomers);
    pickers::SalesLineRequest request = sales::lineRequestFor(part);
    // A customer at the last-charged level gets the price last charged for this part; other levels
    // take the matching list price, or zero if the level has none.
    request.price = customer.priceLevel == int(pickers::PriceLevel::LastCharged)
                        ? lastCharged
                        : pickers::listPrice(customer.priceLevel, prices).value_or(Currency());
    request.otherPrices = sales::priceMenu(prices, lastCharged);
    request.priceEditable = request.rateEditable = request.totalEditable = priceAllowed();
    request.counterparty = pickers::SalesCounterparty::Customer;
    request.counterpartyId = customer.id;
    request.counterpartyName = customer.name;
    // The default warehouse comes from the settings file, not from this tab's own combo.
    request.warehouse = core::IniFile(u"SysSetup.ini"_s).readString(u"F_Sl_Ck"_s, u"AdvComboBox_ck"_s);
    if (const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(request)) {
        const core::WaitCursor wait;
        const pickers::PickedLine l = sales::pickedLineOf(part, request, *entry);
        changeLines([&] { pickers::appendPickedLine(m_lines, l); });
    }
    again();
}

// Fills the dialog from the current row and writes the result back to that same row, so the row
// must not change while the dialog is open. RecNo below 1 means there is no current row. The price
// menu is read afresh from the part, and a cancelled dialog leaves the line untouched.
void ExchangeLineTab::editLine()
{
    if (m_lines.IsEmpty() || m_lines.RecNo() < 1) {
        return;
    }
    const Customer customer = m_customer();
    pickers::SalesLineRequest request;
    request.partId = rows::text(m_lines, u"P_ID");
    request.partName = rows::text(m_lines, u"P_Name");
    request.brand = rows::text(m_lines, u"P_Brand");
    request.partSize = rows::text(m_lines, u"P_Type");
    request.priceCaption = u"售价："_s;
    request.price = rows::money(m_lines, u"dj");
    request.quantity = rows::number(m_lines, u"sl");
    request.rate = rows::number(m_lines, u"dzl");
    request.remark = rows::text(m_lines, u"bz");
    request.warehouse = rows::text(m_lines, u"W_Name");
    request.otherPrices = sales::otherPricesOf(request.partId);
    request.priceEditable = request.rateEditable = request.totalEditable = priceAllowed();
    request.counterparty = pickers::SalesCounterparty::Customer;
    request.counterpartyId = customer.id;
    request.counterpartyName = customer.name;
    const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(request);
    if (!entry) {
        return;
    }
    const core::WaitCursor wait;
    changeLines([&] { sales::storeLineEntry(m_lines, *entry); });
}

// Offers the part's list prices and the price last charged to this customer, then puts the chosen
// one into the current line. The right is checked here too, not just in the price cell.
void ExchangeLineTab::choosePrice()
{
    if (m_lines.IsEmpty() || !priceAllowed()) {
        return;
    }
    const QString partId = rows::text(m_lines, u"P_ID");
    QList<master_data::PriceOption> options;
    {
        const core::WaitCursor wait;
        // The chooser names its rows without the line dialog's colon.
        for (master_data::PriceOption o : sales::otherPricesOf(partId)) {
            o.kind.chop(1);
            options << o;
        }
        // Added even when the part's prices cannot be read, so the chooser has at least this row.
        options << master_data::PriceOption{u"最近售价"_s,
                                            U_Public::Get_khxsje(m_customer().id, partId, lastPriceOfCustomers)};
    }
    const std::optional<Currency> price = master_data::choosePrice(options);
    if (!price) {
        return;
    }
    // Rounded before it is used, so the stored price and the total agree: 1.23456 becomes 1.2346
    // in both.
    const double dj = price->rounded(4).toDouble();
    changeLines([&] {
        m_lines.Edit();
        m_lines.FieldByName(u"dj").setFloat(dj);
        // Quantity and rate are read from the row being edited, and price and total go out in one
        // Post, so the line is not posted with a new price and an old total.
        m_lines.FieldByName(u"zje").setFloat(
            sales::lineTotal(dj, m_lines.FieldByName(u"sl").asFloat(), m_lines.FieldByName(u"dzl").asFloat()));
        m_lines.Post();
    });
}

void ExchangeLineTab::deleteLine()
{
    // The empty check comes first, so the question is asked only when there is a line to delete.
    if (m_lines.IsEmpty() || !core::dialogs().ask(u"是否要删除该配件信息?"_s, u"系统提示"_s)) {
        return;
    }
    changeLines([this] { m_lines.Delete(); });
}
