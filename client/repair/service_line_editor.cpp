/*
 * Lets the operator add, change, delete, search and type service lines, keeping the line dataset
 * and the commission dataset in step. Each line's ID ties it to its commission rows, so every path
 * that replaces or removes a line handles those rows under the same key. Picker and dialog results
 * are copied into the screen's datasets only after acceptance, and the changed hook then tells the
 * screen. Price rights are checked in the picker, the dialog and the grid cells alike.
 */
#include "repair/service_line_editor.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "kit/grid_columns.h"
#include "lookups/U_Public_lookups.h"
#include "master_data/master_data_entries.h"
#include "repair/TF_Items_Sl.h"
#include "repair/TF_SelectItems.h"
#include "repair/line_cell_editor.h"
#include "repair/line_grid_tools.h"
#include "repair/repair_lines.h"
#include "repair/repair_queries.h"
#include "repair/service_line.h"

#include <QGroupBox>
#include <QLineEdit>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

// The cells of a service line typed in place; a double click on any other cell opens the line dialog.
bool typedInPlace(const QString &field)
{
    // Both the cell editor and the double click in editInGrid() rely on this list, so a field
    // added here becomes typable and stops opening the dialog. It does not look at rights.
    return field == u"dj"_s || field == u"dzl"_s || field == u"sl"_s || field == u"bz"_s;
}

// The picker's Tag for a quotation: no commission group.
constexpr int staffFreePicker = 1;

constexpr int repairRights = 4;
constexpr int servicePriceRight = 4;
constexpr int settingsRights = 1;
constexpr int addItemRight = 8;

ClientDataSet *newDataSet(QObject *owner, const QString &name, const QList<FieldDef> &fields)
{
    auto *set = new ClientDataSet(owner);
    set->setObjectName(name);
    set->createDataSet(fields);
    return set;
}

} // namespace

ClientDataSet *newServiceLines(QObject *owner)
{
    return newDataSet(owner, u"CDS_Wx_Items"_s, serviceLineFields());
}

ClientDataSet *newCommissionRows(QObject *owner)
{
    return newDataSet(owner, u"CDS_Wx_Items_Ygtc"_s, commissionFields());
}

ServiceSearchList serviceSearchList(QObject *owner, QWidget *parent, std::function<void()> take)
{
    ServiceSearchList list;
    // Unlike the two datasets above, this one gets no field list here; quickSearch() fills it from
    // its query.
    list.found = new ClientDataSet(owner);
    list.grid = kit::grid(
        parent, u"DBGrid_Items"_s, list.found,
        {kit::textColumn(u"p_id"_s, u"维修项目代码"_s), kit::textColumn(u"R_Name"_s, u"维修项目名称"_s, 140),
         numberColumn(u"R_Expense"_s, u"服务单价"_s, 70, u"0.00"_s), kit::textColumn(u"R_BZ"_s, u"备注"_s, 120)});
    list.panel = searchListPanel(parent, list.grid, std::move(take));
    return list;
}

std::optional<master_data::ServiceItem> newServiceItem()
{
    if (!core::checkRight(settingsRights, addItemRight)) {
        return std::nullopt;
    }
    return master_data::addServiceItem();
}

bool ServiceLineEditor::pricesLocked()
{
    return !core::hasRight(repairRights, servicePriceRight);
}

// Only the pointers are copied, and they are used without null checks, so the controls and
// datasets must outlive the editor. Both hooks must be set: calling an empty std::function throws.
ServiceLineEditor::ServiceLineEditor(Parts parts, Hooks hooks)
    : QObject(parts.screen), m_parts(parts), m_hooks(std::move(hooks))
{
}

void ServiceLineEditor::leaveOutStaff()
{
    // The flag is read when add() or edit() opens its window, so set it before the operator can
    // reach them.
    m_withStaff = false;
}

void ServiceLineEditor::add(double rate, const QString &memberId)
{
    TF_SelectItems picker(m_parts.screen);
    picker.wxzk = rate;
    picker.Hykh = memberId;
    if (!m_withStaff) {
        picker.Tag = staffFreePicker;
    }
    if (pricesLocked()) {
        picker.lockPrices();
    }
    // Rate, member, Tag and price lock are all set before the search runs; keep new picker
    // settings above this call.
    picker.Search();
    if (core::dialogs().exec(picker) != QDialog::Accepted) {
        return;
    }
    const core::WaitCursor wait;
    ClientDataSet &lines = *m_parts.lines;
    ClientDataSet &commissions = *m_parts.commissions;
    ClientDataSet &chosen = *picker.ClientDataSet1;
    for (chosen.First(); !chosen.Eof(); chosen.Next()) {
        // The picker's own keys become keys of this bill; the line's commissions follow it.
        ServiceLine line;
        // The key is drawn inside the loop, after the previous line was appended, so each pass
        // sees the keys already given out.
        line.key = nextLineKey(lines, commissions);
        line.itemId = chosen.FieldByName(u"p_id").asString();
        line.itemName = chosen.FieldByName(u"r_name").asString();
        line.remark = chosen.FieldByName(u"bz").asString();
        line.price = chosen.FieldByName(u"dj").asCurrency();
        line.quantity = chosen.FieldByName(u"sl").asFloat();
        line.rate = chosen.FieldByName(u"dzl").asFloat();
        if (m_withStaff) {
            // Commissions are read under the picker's ID and written under the bill's key. A
            // picked row with ID 1 could otherwise share its commissions with a line already
            // numbered 1. The returned names become the line's staff text.
            line.staff = appendCommissions(
                commissions, line.key, commissionsOf(*picker.CDS_Items_Ygtc, chosen.FieldByName(u"ID").asInteger()));
        } else {
            // Without staff, the item's own price, commission and remark are kept on the line
            // instead, and line.staff is not filled.
            line.expense = rows::money(chosen, u"R_Expense");
            line.fetchMoney = rows::money(chosen, u"R_FetchMoney");
            line.itemRemark = rows::text(chosen, u"R_BZ");
        }
        appendServiceLine(lines, line);
    }
    m_hooks.changed();
}

void ServiceLineEditor::edit()
{
    ClientDataSet &lines = *m_parts.lines;
    // A record number below 1 means there is no current line to edit.
    if (lines.IsEmpty() || lines.RecNo() < 1) {
        return;
    }
    // Key and record number are taken before the dialog opens, so the entry is stored to the line
    // it was opened for even if the cursor has moved meanwhile.
    const qint64 key = lines.FieldByName(u"ID").asInteger();
    const int line = lines.RecNo();
    TF_Items_Sl dialog(m_parts.screen);
    dialog.setItem({rows::text(lines, u"P_id"), rows::text(lines, u"r_name"), rows::text(lines, u"R_BZ"),
                    rows::money(lines, u"R_Expense"), rows::money(lines, u"R_FetchMoney")});
    dialog.setLine(rows::money(lines, u"dj"), rows::number(lines, u"sl"), numberOr(lines, u"dzl", 1),
                   rows::text(lines, u"bz"));
    if (m_withStaff) {
        for (const StaffShare &share : commissionsOf(*m_parts.commissions, key)) {
            dialog.tick(share);
        }
    } else {
        dialog.GroupBox3->hide();
    }
    if (pricesLocked()) {
        dialog.lockPrices();
    }
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return;
    }
    lines.setRecNo(line);
    store(key, dialog.entry());
}

void ServiceLineEditor::store(qint64 key, const ServiceLineEntry &entry)
{
    const core::WaitCursor wait;
    ClientDataSet &lines = *m_parts.lines;
    const int line = lines.RecNo();
    // The old rows go first; appending under the same key without this would leave the earlier
    // staff beside the new ones, and commissionsOf() would return both.
    U_Public::Delete_Temp_Ygtc(*m_parts.commissions, int(key));
    const QString staff = appendCommissions(*m_parts.commissions, key, entry.staff);
    // The cursor is put back on the line before Edit(), so the commission work above cannot
    // redirect the write to another row.
    lines.setRecNo(line);
    lines.Edit();
    lines.FieldByName(u"dj").setCurrency(entry.price);
    lines.FieldByName(u"sl").setFloat(entry.quantity);
    lines.FieldByName(u"dzl").setFloat(entry.rate);
    // ze is a stored value, so it has to be written together with the price, quantity and rate it
    // comes from.
    lines.FieldByName(u"ze").setCurrency(lineTotal(entry.price, entry.quantity, entry.rate));
    lines.FieldByName(u"bz").setString(entry.remark);
    lines.FieldByName(u"Personnel_Name").setString(staff);
    lines.Post();
    m_hooks.changed();
}

void ServiceLineEditor::remove()
{
    ClientDataSet &lines = *m_parts.lines;
    // The empty check comes first, so an empty list raises no question.
    if (lines.IsEmpty() || !core::dialogs().ask(u"是否要删除该维修项目?"_s, u"系统提示"_s)) {
        return;
    }
    // The commissions must go before the line: after Delete() the ID would be read from whichever
    // row became current, and that line would lose its staff.
    U_Public::Delete_Temp_Ygtc(*m_parts.commissions, int(lines.FieldByName(u"ID").asInteger()));
    lines.Delete();
    m_hooks.changed();
}

void ServiceLineEditor::quickSearch()
{
    QLineEdit &search = *m_parts.search;
    ClientDataSet &found = *m_parts.found;
    const QString typed = search.text().trimmed();
    // Blank input or a failed query ends here, leaving the typed text and the list panel as they
    // were.
    if (typed.isEmpty() || !U_Public::Select_SQL(serviceItemSearchSql(typed), found)) {
        return;
    }
    if (found.IsEmpty()) {
        core::dialogs().inform(u"没有找到维修项目信息，请重新输入！"_s);
        search.clear();
        search.setFocus();
        return;
    }
    // takeFound() uses the current row, so the cursor is placed on the first hit before the
    // single-result shortcut.
    found.First();
    if (found.RecordCount() == 1) {
        takeFound();
        return;
    }
    m_parts.foundPanel->show();
    m_parts.foundGrid->setFocus();
}

void ServiceLineEditor::takeFound()
{
    if (m_parts.found->IsEmpty()) {
        return;
    }
    // The screen's take hook builds the line from the current row and must run before changed(),
    // so that the screen reacts to a list that already holds the new line.
    m_hooks.take(*m_parts.found);
    m_hooks.changed();
    m_parts.search->clear();
    m_parts.search->setFocus();
    m_parts.foundPanel->hide();
}

void ServiceLineEditor::editInGrid()
{
    grids::DataGrid *grid = m_parts.grid;
    // The view does not take ownership of its delegate, so the grid is passed as parent to have it
    // destroyed with the grid.
    grid->setItemDelegate(new LineCellEditor(
        grid,
        [this](const QString &field) {
            // The right is asked for each time a cell is queried. With prices locked, quantity and
            // remark stay typable.
            if (field == u"dj"_s || field == u"dzl"_s) {
                return !pricesLocked();
            }
            return typedInPlace(field);
        },
        [this](int row, const QString &field, const QString &typed) {
            // An input that applyTyped() does not accept triggers no change notice.
            if (applyTyped(*m_parts.lines, row, field, typed, u"ze")) {
                m_hooks.changed();
            }
        }));
    useButtonColumns();
    // The screen is the receiver, so that a screen built on this one can take the double click over.
    QObject::connect(grid, &QAbstractItemView::doubleClicked, m_parts.screen, [this, grid](const QModelIndex &index) {
        // A locked price cell still counts as typed in place, so double-clicking it does not open
        // the dialog.
        if (!typedInPlace(grid->columns().value(index.column()).fieldName)) {
            edit();
        }
    });
}

void ServiceLineEditor::useButtonColumns()
{
    grids::useButtonColumn(m_parts.grid, u"修改"_s, [this] { edit(); });
    grids::useButtonColumn(m_parts.grid, u"删除"_s, [this] { remove(); });
}

} // namespace repair
