// The right half of the quick repair order: its part lines, from the part master, temporary,
// transferred from a supplier or taken from a purchase receipt.
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_member.h"
#include "master_data/master_data_entries.h"
#include "pickers/pickers_entries.h"
#include "purchasing/purchasing_entries.h"
#include "repair/TF_Items_Sl.h"
#include "repair/TF_SelectItems.h"
#include "repair/TF_Wx_Dhpj.h"
#include "repair/TF_wx_wxd.h"
#include "repair/line_cell_editor.h"
#include "repair/line_grid_tools.h"
#include "repair/part_line_requests.h"
#include "repair/repair_lines.h"
#include "repair/repair_queries.h"
#include "sales/sale_lines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the parts half of the repair order form and handles its part lines, which are kept in the
// in-memory dataset CDS_Pj. Lines come from the multi-select picker, a quick search through
// CDS_Sp, a temporary part, a transferred part or a purchase receipt, and they can be edited in
// the grid cells or through dialogs. The handlers write to CDS_Pj first and then call
// linesChanged, so code that adds a new way to change lines must do the same. Customer and member
// orders share this code, and memberMode decides how KhID is read and where prices come from.
constexpr int repairRights = 4;
constexpr int partPriceRight = 3;
constexpr int lastPriceKind = 1; // Get_khxsje: customers and members alike

} // namespace

// True when the user lacks the price right. The grid cells, the picker and the entry dialogs each
// ask this, so a new place where price or rate can be typed has to ask it too.
bool TF_wx_wxd::partPricesLocked() const
{
    return !core::hasRight(repairRights, partPriceRight);
}

// Creates the datasets before the grids bound to them, and lays out the widgets last. The button
// and menu handlers look at the members only when they run, so it does not matter that some are
// assigned further down.
void TF_wx_wxd::buildPartSide(QWidget *side)
{
    CDS_Pj = new ClientDataSet(this);
    CDS_Pj->setObjectName(u"CDS_Pj"_s);
    // The lines live in memory with a fixed field list, so they can be appended before any query
    // has run. CDS_Sp below gets no such list, because its columns arrive with the search result
    // in QuickPart.
    CDS_Pj->createDataSet(repair::partLineFields());

    const kit::ToolRow tools = kit::toolButtons(*side, {
                                                           {u"Button_AddPj", u"添加配件", {}, [this] { AddParts(); }},
                                                           {u"Button_EditPj", u"修改配件", {}, [this] { EditPart(); }},
                                                           {u"Button_DelPj", u"删除配件", {}, [this] { DeletePart(); }},
                                                       });
    // The buttons are reached by their position in the list above, so reordering that list would
    // put these hints on the wrong buttons.
    tools.buttons[0]->setToolTip(u"快捷键F8"_s);
    tools.buttons[1]->setToolTip(u"快捷键F9"_s);
    tools.buttons[2]->setToolTip(u"快捷键F10"_s);
    AdvEdit_pj = new QLineEdit(side);
    AdvEdit_pj->setObjectName(u"AdvEdit_pj"_s);
    AdvEdit_pj->setToolTip(u"可以录入查询条件并回车"_s);
    connect(AdvEdit_pj, &QLineEdit::returnPressed, this, [this] { QuickPart(); });
    auto *temporary = new QPushButton(u"销售临时配件"_s, side);
    temporary->setObjectName(u"Button_Temp"_s);
    connect(temporary, &QPushButton::clicked, this, [this] { TemporaryPart(); });
    auto *transferred = new QPushButton(u"调货配件销售"_s, side);
    transferred->setObjectName(u"Button_Dhpj"_s);
    connect(transferred, &QPushButton::clicked, this, [this] { TransferredPart(); });
    auto *bar = new QHBoxLayout;
    bar->addLayout(tools.layout);
    bar->addWidget(AdvEdit_pj, 1);
    bar->addWidget(temporary);
    bar->addWidget(transferred);

    grids::GridColumn code = kit::textColumn(u"p_id"_s, u"配件编码"_s, 80);
    code.footer = grids::FooterKind::Count;
    DBGridEh2 = kit::grid(
        side, u"DBGridEh2"_s, CDS_Pj,
        {kit::textColumn(u"W_Name"_s, u"出货仓库"_s, 70), code, kit::textColumn(u"p_name"_s, u"配件名称"_s, 110),
         kit::textColumn(u"cx"_s, u"配件类型"_s, 70), kit::textColumn(u"P_Unit"_s, u"单位"_s, 40),
         kit::textColumn(u"p_type"_s, u"规格"_s, 70), kit::textColumn(u"P_Brand"_s, u"品牌"_s, 60),
         repair::numberColumn(u"dj"_s, u"单价"_s, 65, u"0.00"_s),
         repair::numberColumn(u"dzl"_s, u"折扣率"_s, 55, u"0.000"_s),
         repair::numberColumn(u"sl"_s, u"数量"_s, 55, {}, grids::FooterKind::Sum),
         repair::numberColumn(u"zje"_s, u"总金额"_s, 75, u"0.00"_s, grids::FooterKind::Sum),
         kit::textColumn(u"bz"_s, u"备注"_s, 90), kit::buttonColumn(u"修改"_s), kit::buttonColumn(u"删除"_s)},
        1);
    // The first callback decides which cells accept typing and the second receives what was typed.
    // Quantity and remark are open to everybody, while price and rate depend on the right, which
    // is asked again on each call rather than fixed when the form is built.
    DBGridEh2->setItemDelegate(new repair::LineCellEditor(
        DBGridEh2,
        [this](const QString &field) {
            if (field == u"dj"_s || field == u"dzl"_s) {
                return !partPricesLocked();
            }
            return field == u"sl"_s || field == u"bz"_s;
        },
        [this](int row, const QString &field, const QString &typed) { partEdited(row, field, typed); }));
    grids::useButtonColumn(DBGridEh2, u"修改"_s, [this] { EditPart(); });
    grids::useButtonColumn(DBGridEh2, u"删除"_s, [this] { DeletePart(); });
    // A double click adds parts when there are no lines and otherwise opens the edit dialog. The
    // four columns that can be typed into are left out so that the dialog does not get in the way
    // of the cell editor. With prices locked, a double click on price or rate therefore does
    // nothing here.
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const QString field = DBGridEh2->columns().value(index.column()).fieldName;
        if (CDS_Pj->IsEmpty()) {
            AddParts();
        } else if (field != u"dj"_s && field != u"dzl"_s && field != u"sl"_s && field != u"bz"_s) {
            EditPart();
        }
    });
    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh2); });
    PopupMenu2->addAction(u"添加配件"_s, this, [this] { AddParts(); });
    PopupMenu2->addAction(u"修改配件"_s, this, [this] { EditPart(); });
    PopupMenu2->addAction(u"删除配件"_s, this, [this] { DeletePart(); });
    PopupMenu2->addAction(u"本单折扣"_s, this, [this] { PartDiscount(); });
    PopupMenu2->addAction(u"选择进货单"_s, this, [this] { PartsFromReceipt(); });
    kit::popupMenuOn(DBGridEh2, PopupMenu2);

    // Holds the matches of the quick search. The grid shows only some of the columns TakePartRow
    // reads: P_Member_Price, P_Specifications and Kc_SP are taken from the query result without
    // being displayed.
    CDS_Sp = new ClientDataSet(this);
    DBGrid_Sp = kit::grid(
        side, u"DBGrid_Sp"_s, CDS_Sp,
        {kit::textColumn(u"P_ID"_s, u"配件编码"_s), kit::textColumn(u"P_Name"_s, u"配件名称"_s, 120),
         kit::textColumn(u"P_Unit"_s, u"单位"_s, 40), kit::textColumn(u"P_Type"_s, u"规格"_s),
         kit::textColumn(u"P_Brand"_s, u"品牌"_s), kit::textColumn(u"cx"_s, u"配件类型"_s),
         kit::textColumn(u"P_Tm"_s, u"条码"_s), repair::numberColumn(u"P_TradePrice1"_s, u"批发价格1"_s, 70, u"0.00"_s),
         repair::numberColumn(u"P_TradePrice2"_s, u"批发价格2"_s, 70, u"0.00"_s),
         repair::numberColumn(u"P_TradePrice3"_s, u"批发价格3"_s, 70, u"0.00"_s),
         repair::numberColumn(u"P_RetailPrice"_s, u"零售价"_s, 70, u"0.00"_s),
         kit::textColumn(u"hjwz"_s, u"货架位置"_s), kit::hidden(kit::textColumn(u"P_Address"_s, u"产地"_s))});
    Panel_pj = repair::searchListPanel(side, DBGrid_Sp, [this] { TakePartRow(); });

    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    // The match list sits between the tool bar and the lines. While hidden it takes no room, and
    // when QuickPart shows it the two share the height about one to two, so 600 pixels would split
    // into roughly 200 and 400.
    layout->addWidget(Panel_pj, 1);
    layout->addWidget(DBGridEh2, 2);
}

// The copy rule: picker rows, quotation, temporary-bill and receipt lines.
void TF_wx_wxd::appendPart(ClientDataSet &source)
{
    repair::PartLine line;
    line.partId = rows::text(source, u"p_ID");
    line.partName = rows::text(source, u"p_name");
    line.unit = rows::text(source, u"T_P_Unit");
    line.size = rows::text(source, u"P_Type");
    line.brand = rows::text(source, u"P_Brand");
    line.partClass = rows::text(source, u"cx");
    line.remark = rows::text(source, u"bz");
    line.warehouse = rows::text(source, u"w_name");
    line.price = rows::money(source, u"dj");
    line.quantity = rows::number(source, u"sl");
    // A source without a usable rate gives a line at rate 1, meaning no discount, rather than rate
    // 0, which would wipe out the total.
    line.rate = repair::numberOr(source, u"dzl", 1);
    line.cost = rows::money(source, u"cb");
    // Not all sources carry this column, so it is looked up first. A line from a source without it
    // counts as an ordinary stocked part.
    line.notStocked = source.FindField(u"Kc_SP") ? int(source.FieldByName(u"Kc_SP").asInteger()) : 0;
    repair::appendPartLine(*CDS_Pj, line);
}

// Hands the picker the customer or member, the price level and the default rate, then turns each
// returned row into a line. Prices are settled in the picker and copied as they come back.
void TF_wx_wxd::AddParts()
{
    pickers::SalesPickerRequest request;
    request.counterpartyName = AdvEdit_khmc->text();
    request.counterpartyId = KhID;
    if (!request.counterpartyName.isEmpty()) {
        request.caption += u" 客户："_s + request.counterpartyName;
    }
    // A member order asks for the member price level whatever khmrsj holds; otherwise khmrsj, the
    // customer's own level, is used.
    request.priceLevel = memberMode() ? int(pickers::PriceLevel::Member) : khmrsj;
    request.defaultRate = PJZK.toDouble();
    request.offerTemporaryPart = true;
    request.priceLocked = request.rateLocked = partPricesLocked();
    QList<pickers::PickedLine> picked;
    {
        core::WaitCursor wait;
        picked = pickers::selectSalesParts(request);
    }
    for (const pickers::PickedLine &l : picked) {
        // Rows without a part code are dropped: if three rows come back and one has no code, two
        // lines are added.
        if (l.partId.isEmpty()) {
            continue;
        }
        // The values are matched to the fields of the line by position, so their order must follow
        // the declaration of PartLine. A price that cannot be turned into Currency becomes zero.
        repair::appendPartLine(*CDS_Pj, {l.partId, l.partName, l.unit, l.size, l.brand, l.partClass, l.remark,
                                         l.warehouse, Currency::fromDouble(l.price).value_or(Currency()), l.quantity,
                                         l.rate, l.cost, l.notStocked});
    }
    linesChanged();
}

// Runs when Enter is pressed in the search box. Blank text or a failed query changes nothing, no
// match gives a message and clears the box, one match goes straight to the entry dialog, and
// several open the list for a choice.
void TF_wx_wxd::QuickPart()
{
    const QString typed = AdvEdit_pj->text();
    if (typed.trimmed().isEmpty() || !U_Public::Select_SQL(sales::quickSearchSql(typed), *CDS_Sp)) {
        return;
    }
    if (CDS_Sp->IsEmpty()) {
        core::dialogs().inform(u"配件不存在，请重新输入！"_s);
        AdvEdit_pj->clear();
        AdvEdit_pj->setFocus();
        return;
    }
    // TakePartRow reads the current record, so the cursor has to stand on the first match before
    // the single-match shortcut.
    CDS_Sp->First();
    if (CDS_Sp->RecordCount() == 1) {
        TakePartRow();
        return;
    }
    Panel_pj->show();
    DBGrid_Sp->setFocus();
}

// Turns the current match into a line: works out a starting price and rate, lets the user confirm
// them in the entry dialog, and appends the result. It is reached from the list and directly from
// QuickPart when there is just one match.
void TF_wx_wxd::TakePartRow()
{
    if (CDS_Sp->IsEmpty()) {
        return;
    }
    ClientDataSet &part = *CDS_Sp;
    const QString partId = rows::text(part, u"P_ID");
    pickers::SalesLineRequest request;
    request.partId = partId;
    request.partName = rows::text(part, u"P_Name");
    request.brand = rows::text(part, u"P_Brand");
    request.partSize = rows::text(part, u"P_Type");
    // The last charged price is looked up for customers only. For a member it stays zero, and that
    // zero is also what the list of other prices shows.
    const Currency last = memberMode() ? Currency() : U_Public::Get_khxsje(KhID, partId, lastPriceKind);
    const pickers::PartPrices prices{rows::money(part, u"P_TradePrice1"), rows::money(part, u"P_TradePrice2"),
                                     rows::money(part, u"P_TradePrice3"), rows::money(part, u"P_RetailPrice"),
                                     rows::money(part, u"P_Member_Price")};
    // Members get price and rate from the member lookups, which take KhID as a member id. The rate
    // lookup also receives the order's default rate.
    if (memberMode()) {
        request.price = U_Public::GetHylxdj(KhID, prices.retail, prices.member);
        request.rate = U_Public::GetHyPjDzl(KhID, rows::text(part, u"P_Specifications"), PJZK.toDouble());
        request.counterparty = pickers::SalesCounterparty::Member;
    } else {
        // The last charged price is a level of its own and is not among the list prices, so it is
        // tested first. If khmrsj matches no list price either, the request keeps its initial
        // price.
        if (khmrsj == int(pickers::PriceLevel::LastCharged)) {
            request.price = last;
        } else if (const std::optional<Currency> listed = pickers::listPrice(khmrsj, prices)) {
            request.price = *listed;
        }
        request.rate = PJZK.toDouble();
        request.counterparty = pickers::SalesCounterparty::Customer;
    }
    request.counterpartyId = KhID;
    request.counterpartyName = AdvEdit_khmc->text();
    request.otherPrices = {{u"批发价格1："_s, prices.trade1},
                           {u"批发价格2："_s, prices.trade2},
                           {u"批发价格3："_s, prices.trade3},
                           {u"零售价格："_s, prices.retail},
                           {u"最近售价："_s, last}};
    request.priceEditable = request.rateEditable = request.totalEditable = !partPricesLocked();
    const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(request);
    if (entry) {
        core::WaitCursor wait;
        // The part's own stock flag: a part kept out of stock must not be issued from stock.
        repair::appendPartLine(*CDS_Pj,
                               {partId, request.partName, rows::text(part, u"P_Unit"), request.partSize, request.brand,
                                rows::text(part, u"cx"), entry->remark, entry->warehouse, entry->price, entry->quantity,
                                entry->rate, Currency(), int(part.FieldByName(u"Kc_SP").asInteger())});
        linesChanged();
    }
    // Runs whether the entry was confirmed or cancelled, so the search box is ready for the next
    // part and the match list is closed in both cases.
    AdvEdit_pj->clear();
    AdvEdit_pj->setFocus();
    Panel_pj->hide();
}

// Adds a part that is typed in by hand instead of chosen from the part master. It has no code of
// its own and gets the shared temporary code.
void TF_wx_wxd::TemporaryPart()
{
    const std::optional<pickers::TemporaryPart> part = pickers::enterTemporaryPart(std::nullopt);
    if (!part) {
        return;
    }
    // Size, brand and class stay empty. The first 1 is the rate and the last one marks the line as
    // kept out of stock; EditPart needs that mark together with the temporary code to recognise
    // the line later.
    repair::appendPartLine(*CDS_Pj, {QString::fromUtf16(repair::temporaryPartCode),
                                     part->name,
                                     part->unit,
                                     {},
                                     {},
                                     {},
                                     part->remark,
                                     part->warehouse,
                                     part->price,
                                     part->quantity,
                                     1,
                                     part->cost,
                                     1});
    linesChanged();
}

namespace {

// Writes a transferred part into the current record, which the caller must already have put into
// append or edit mode and must post afterwards. Identity, remark and bought-in quantity are
// written only for a new line, so an edit leaves them as they are, including a remark typed in the
// grid.
void storeTransfer(ClientDataSet &lines, const repair::TransferredPart &p, bool added)
{
    if (added) {
        lines.FieldByName(u"p_id").setString(p.partId.trimmed());
        lines.FieldByName(u"p_name").setString(p.partName);
        lines.FieldByName(u"P_Unit").setString(p.unit);
        lines.FieldByName(u"p_type").setString(p.size);
        lines.FieldByName(u"P_Brand").setString(p.brand);
        lines.FieldByName(u"cx").setString(p.partClass);
        lines.FieldByName(u"Kc_SP").setInteger(0);
        lines.FieldByName(u"bz").setString(QString());
        lines.FieldByName(u"rksl").setFloat(p.boughtIn);
    }
    lines.FieldByName(u"dj").setCurrency(p.price);
    lines.FieldByName(u"sl").setFloat(p.issued);
    // The rate is written as 1 on edits as well, replacing whatever the line held, and the total
    // is worked out with the same rate so that the two agree.
    lines.FieldByName(u"dzl").setFloat(1);
    lines.FieldByName(u"zje").setCurrency(repair::lineTotal(p.price, p.issued, 1));
    lines.FieldByName(u"W_Name").setString(p.warehouse);
    lines.FieldByName(u"cb").setCurrency(p.cost);
    // The cost is kept twice, as currency in cb and as a plain number in rkje. EditPart reads it
    // back from rkje.
    lines.FieldByName(u"rkje").setFloat(p.cost.toDouble());
    // The supplier id is what marks a line as transferred: EditPart picks its dialog by this field
    // being filled.
    lines.FieldByName(u"Ghs_id").setString(p.supplierId);
    lines.FieldByName(u"Ghs_Name").setString(p.supplierName);
    lines.FieldByName(u"rkqk").setBoolean(p.onAccount);
    lines.FieldByName(u"rkfkfs").setString(p.account);
}

} // namespace

void TF_wx_wxd::TransferredPart()
{
    TF_Wx_Dhpj dialog(this);
    // In member mode KhID is a member id, so the dialog is given an empty id instead.
    dialog.dw_id = memberMode() ? QString() : KhID;
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return;
    }
    // The record is appended only after the dialog was accepted, so cancelling leaves no
    // half-filled line behind.
    CDS_Pj->Append();
    storeTransfer(*CDS_Pj, dialog.part(), true);
    CDS_Pj->Post();
    linesChanged();
}

// Opens the dialog that suits the kind of line. A supplier id means a transferred part, the stock
// mark together with the temporary code means a temporary part, and anything else is edited as a
// normal sales line. Cancelling any of them leaves the line untouched.
void TF_wx_wxd::EditPart()
{
    if (CDS_Pj->IsEmpty() || CDS_Pj->RecNo() < 1) {
        return;
    }
    // The line number is remembered because the dataset cursor could move while a dialog is open.
    // Each branch returns to this number before it calls Edit, so the changes land on the line
    // that was chosen.
    const int line = CDS_Pj->RecNo();
    ClientDataSet &l = *CDS_Pj;
    if (!rows::text(l, u"Ghs_id").isEmpty()) {
        TF_Wx_Dhpj dialog(this);
        dialog.dw_id = memberMode() ? QString() : KhID;
        repair::TransferredPart p;
        p.partId = rows::text(l, u"p_id");
        p.partName = rows::text(l, u"p_name");
        p.size = rows::text(l, u"p_type");
        p.brand = rows::text(l, u"P_Brand");
        p.unit = rows::text(l, u"P_Unit");
        p.partClass = rows::text(l, u"cx");
        p.supplierId = rows::text(l, u"Ghs_id");
        p.supplierName = rows::text(l, u"Ghs_Name");
        p.warehouse = rows::text(l, u"W_Name");
        p.boughtIn = rows::number(l, u"rksl");
        // A stored cost that does not fit Currency is shown as zero.
        p.cost = Currency::fromDouble(rows::number(l, u"rkje")).value_or(Currency());
        p.onAccount = l.FieldByName(u"rkqk").asBoolean();
        p.account = rows::text(l, u"rkfkfs");
        p.issued = rows::number(l, u"sl");
        p.price = rows::money(l, u"dj");
        dialog.showPart(p);
        if (core::dialogs().exec(dialog) != QDialog::Accepted) {
            return;
        }
        CDS_Pj->setRecNo(line);
        CDS_Pj->Edit();
        storeTransfer(*CDS_Pj, dialog.part(), false);
        CDS_Pj->Post();
        linesChanged();
        return;
    }
    // Both tests are needed: a part from the master can also be marked as kept out of stock, but
    // it has its own code and belongs in the normal dialog below.
    if (l.FieldByName(u"Kc_SP").asInteger() == 1 &&
        rows::text(l, u"p_id") == QString::fromUtf16(repair::temporaryPartCode)) {
        const pickers::TemporaryPart current = repair::temporaryPartOf(l);
        // The temporary part dialog does not return a rate, so the line's own rate is read here
        // and used again for the new total. Without it, an edit would undo a discount given to the
        // line.
        const double rate = repair::numberOr(l, u"dzl", 1);
        const std::optional<pickers::TemporaryPart> part = pickers::enterTemporaryPart(current);
        if (!part) {
            return;
        }
        CDS_Pj->setRecNo(line);
        CDS_Pj->Edit();
        CDS_Pj->FieldByName(u"p_name").setString(part->name);
        CDS_Pj->FieldByName(u"dj").setCurrency(part->price);
        CDS_Pj->FieldByName(u"sl").setFloat(part->quantity);
        CDS_Pj->FieldByName(u"zje").setCurrency(repair::lineTotal(part->price, part->quantity, rate));
        CDS_Pj->FieldByName(u"bz").setString(part->remark);
        CDS_Pj->FieldByName(u"cb").setCurrency(part->cost);
        CDS_Pj->FieldByName(u"W_Name").setString(part->warehouse);
        CDS_Pj->Post();
        linesChanged();
        return;
    }
    // The request is filled from the line itself, so the user starts from the current values.
    // Price rights and counterparty are then set here, because they depend on the form and not on
    // the line.
    pickers::SalesLineRequest request = repair::stockedPartRequest(l);
    request.priceEditable = request.rateEditable = request.totalEditable = !partPricesLocked();
    request.counterparty = memberMode() ? pickers::SalesCounterparty::Member : pickers::SalesCounterparty::Customer;
    request.counterpartyId = KhID;
    const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(request);
    if (!entry) {
        return;
    }
    core::WaitCursor wait;
    CDS_Pj->setRecNo(line);
    CDS_Pj->Edit();
    CDS_Pj->FieldByName(u"dj").setCurrency(entry->price);
    CDS_Pj->FieldByName(u"sl").setFloat(entry->quantity);
    CDS_Pj->FieldByName(u"dzl").setFloat(entry->rate);
    // The total is a stored field and does not follow price, quantity or rate by itself, so it has
    // to be written along with them.
    CDS_Pj->FieldByName(u"zje").setCurrency(repair::lineTotal(entry->price, entry->quantity, entry->rate));
    CDS_Pj->FieldByName(u"W_Name").setString(entry->warehouse);
    CDS_Pj->FieldByName(u"bz").setString(entry->remark);
    CDS_Pj->Post();
    linesChanged();
}

// Deletes the current line after a confirmation. The question is not asked when there are no
// lines.
void TF_wx_wxd::DeletePart()
{
    if (CDS_Pj->IsEmpty() || !core::dialogs().ask(u"是否要删除该配件信息?"_s, u"系统提示"_s)) {
        return;
    }
    CDS_Pj->Delete();
    linesChanged();
}

// Receives a value typed into a grid cell together with its row. The form is refreshed only when
// applyTyped reports that the value was taken; zje names the total field it works with.
void TF_wx_wxd::partEdited(int row, const QString &field, const QString &typed)
{
    if (repair::applyTyped(*CDS_Pj, row, field, typed, u"zje")) {
        linesChanged();
    }
}

// Asks for one rate and applies it to the lines already on the order. If no rate comes back,
// nothing changes.
void TF_wx_wxd::PartDiscount()
{
    if (CDS_Pj->IsEmpty()) {
        return;
    }
    if (const std::optional<double> rate = pickers::askBillDiscount()) {
        repair::discountAll(*CDS_Pj, *rate, u"zje");
        linesChanged();
    }
}

// Adds the lines of a chosen purchase receipt to those already on the order. Choosing no receipt,
// or a failed query, leaves the order as it was.
void TF_wx_wxd::PartsFromReceipt()
{
    const std::optional<purchasing::PickedReceipt> receipt = purchasing::pickPurchaseReceipt();
    if (!receipt) {
        return;
    }
    ClientDataSet rows;
    if (!U_Public::Select_SQL(repair::receiptLinesSql(receipt->id), rows)) {
        return;
    }
    for (rows.First(); !rows.Eof(); rows.Next()) {
        appendPart(rows);
    }
    // Called once after the loop, so a receipt with twenty lines causes one refresh and not
    // twenty.
    linesChanged();
}
