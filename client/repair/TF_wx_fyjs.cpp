/*
 * Loads the open work of one vehicle into the grids inherited from TF_wx_wxd and settles it as one
 * bill. OpenCar fills service lines, commission rows and parts, and collects the numbers of their
 * documents in Pgd_IDs and Lld_IDs. Button1Click checks right, customer and fields, then SaveWxjsd
 * sends header, lines and those numbers together. The two lists must match what was loaded, so
 * they are emptied at each load and after a successful save. Line actions pass through guarded,
 * which checks the operator's right at the moment of use.
 */
#include "repair/TF_wx_fyjs.h"

#include "archive_upload/U_Public_archive.h"
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "lookups/U_Public_member.h"
#include "lookups/U_Public_settings.h"
#include "messaging/U_Public_sms.h"
#include "messaging/messaging_entries.h"
#include "pickers/pickers_entries.h"
#include "printing/U_Print.h"
#include "printing/U_Record.h"
#include "repair/line_cell_editor.h"
#include "repair/line_grid_tools.h"
#include "repair/repair_lines.h"
#include "repair/repair_queries.h"
#include "repair/repair_save.h"
#include "repair/settlement_lines.h"
#include "repair/settlement_queries.h"
#include "transport/TServerMethods1Client.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repairRights = 4;
constexpr int addLineRight = 21;
constexpr int editLineRight = 22;
constexpr int deleteLineRight = 23;
constexpr int saveRight = 25;

// Double clicks on these service cells do not open the line dialog, so the list has to agree with
// the fields the inherited cell editor accepts.
const QStringList serviceTypedFields = {u"dj"_s, u"dzl"_s, u"sl"_s, u"bz"_s};
// Serves two purposes: it tells the cell editor which part fields may be typed, and the
// double-click handler which cells must not open the line dialog. A field added here changes both.
const QStringList partTypedFields = {u"dj"_s,     u"dzl"_s, u"sl"_s,     u"bz"_s,
                                     u"W_Name"_s, u"cx"_s,  u"p_type"_s, u"P_Brand"_s};

} // namespace

TF_wx_fyjs::TF_wx_fyjs(QWidget *parent) : TF_wx_wxd(parent, u"F_wx_fyjs"_s)
{
    setWindowTitle(u"费用结算单"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{Button_more, Button_less, AdvEdit_wxxm, AdvEdit_pj}) {
        w->hide();
    }
    // The inherited label is found by its caption, so a changed caption in the base window would
    // leave this replacement without effect. The button below is matched the same way.
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->text() == u"预交车时："_s) {
            label->setText(u"交车时间："_s);
        }
    }
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        if (b->text() == u"调货配件销售"_s) {
            b->hide();
        }
    }
    // The part dataset is created anew with one field more than the shared list, before OpenCar
    // puts rows into it.
    QList<FieldDef> partFields = repair::partLineFields();
    partFields.append({u"Lld_Auto_ID"_s, FieldType::Integer});
    CDS_Pj->createDataSet(partFields);

    shapeGrids();

    PopupMenu_open->clear();
    PopupMenu_open->addAction(u"派工单"_s, this, [this] { OpenDispatch(); });
    PopupMenu_open->addAction(u"领料单"_s, this, [this] { OpenRequisition(); });
    PopupMenu_open->addAction(u"临时保存单"_s, this, [this] { OpenTemporaryBill(); });
    guardLineActions();
}

// The price is "单价"; the staff column stays read-only, since it names the staff of the line's
// commission rows and changes with them in the line dialog; the part grid shows unit after brand, and warehouse, class,
// size and brand are typed in as well.
void TF_wx_fyjs::shapeGrids()
{
    // This list is a local copy; the new title reaches the grid only through setColumns below.
    QList<grids::GridColumn> services = DBGridEh1->columns();
    for (grids::GridColumn &c : services) {
        if (c.fieldName == u"dj"_s) {
            c.title = u"单价"_s;
        }
    }
    DBGridEh1->setColumns(services);
    repair::putUnitAfterBrand(*DBGridEh2);

    // The service grid keeps the quick repair order's cell editor; the part grid types more fields.
    DBGridEh2->setItemDelegate(new repair::LineCellEditor(
        DBGridEh2,
        [this](const QString &field) {
            // Tested before the list because partTypedFields holds these two as well. With prices
            // locked, dj is refused here while sl is still accepted below.
            if (field == u"dj"_s || field == u"dzl"_s) {
                return !partPricesLocked();
            }
            return partTypedFields.contains(field);
        },
        [this](int row, const QString &field, const QString &typed) {
            // Totals are worked out again only when applyTyped reports that the typed value was
            // taken.
            if (repair::applyTyped(*CDS_Pj, row, field, typed, u"zje")) {
                linesChanged();
            }
        }));
}

// Wraps a line action in a check of its right. The check runs at each call, not when the wrapper
// is made, so one wrapper suits a button, a grid column or a double click.
std::function<void()> TF_wx_fyjs::guarded(int right, void (TF_wx_wxd::*action)())
{
    return [this, right, action] {
        if (core::checkRight(repairRights, right)) {
            (this->*action)();
        }
    };
}

// Rights 21 to 23 of the settlement hold on every path to a line action, "销售临时配件" included;
// the context menus keep only "设置显示列".
void TF_wx_fyjs::guardLineActions()
{
    const struct
    {
        const char16_t *name;
        int right;
        void (TF_wx_wxd::*action)();
    } buttons[] = {
        {u"Button_AddWx", addLineRight, &TF_wx_wxd::AddItems},
        {u"Button_EditWx", editLineRight, &TF_wx_wxd::EditItem},
        {u"Button_DelWx", deleteLineRight, &TF_wx_wxd::DeleteItem},
        {u"Button_AddPj", addLineRight, &TF_wx_wxd::AddParts},
        {u"Button_EditPj", editLineRight, &TF_wx_wxd::EditPart},
        {u"Button_DelPj", deleteLineRight, &TF_wx_wxd::DeletePart},
        {u"Button_Temp", addLineRight, &TF_wx_wxd::TemporaryPart},
    };
    for (const auto &b : buttons) {
        // Buttons are looked up by object name, and a name that finds no button is skipped, so a
        // renamed button would keep its unguarded connection.
        if (auto *button = findChild<QAbstractButton *>(QString::fromUtf16(b.name))) {
            // Removes every receiver of the click. Without this the inherited connection would
            // still run the action unchecked, next to the guarded one.
            disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            connect(button, &QAbstractButton::clicked, this, guarded(b.right, b.action));
        }
    }
    grids::useButtonColumn(DBGridEh1, u"修改"_s, guarded(editLineRight, &TF_wx_wxd::EditItem));
    grids::useButtonColumn(DBGridEh1, u"删除"_s, guarded(deleteLineRight, &TF_wx_wxd::DeleteItem));
    grids::useButtonColumn(DBGridEh2, u"修改"_s, guarded(editLineRight, &TF_wx_wxd::EditPart));
    grids::useButtonColumn(DBGridEh2, u"删除"_s, guarded(deleteLineRight, &TF_wx_wxd::DeletePart));

    // A double click on a cell that is not typed into edits the line; an empty part grid stays empty.
    const auto typedInto = [](grids::DataGrid *grid, const QModelIndex &index, const QStringList &fields) {
        // QList::value gives a default column for an index outside the list, where operator[]
        // would be out of range.
        return fields.contains(grid->columns().value(index.column()).fieldName);
    };
    // Narrower than for the buttons: only connections received by this window are cut, so the
    // double click keeps its other receivers. Left in place, the inherited handler would open the
    // dialog without the right.
    disconnect(DBGridEh1, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this,
            [this, typedInto, edit = guarded(editLineRight, &TF_wx_wxd::EditItem)](const QModelIndex &index) {
                if (!CDS_Wx_Items->IsEmpty() && !typedInto(DBGridEh1, index, serviceTypedFields)) {
                    edit();
                }
            });
    disconnect(DBGridEh2, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this,
            [this, typedInto, edit = guarded(editLineRight, &TF_wx_wxd::EditPart)](const QModelIndex &index) {
                if (!CDS_Pj->IsEmpty() && !typedInto(DBGridEh2, index, partTypedFields)) {
                    edit();
                }
            });
    for (QMenu *menu : {PopupMenu1, PopupMenu2}) {
        // actions() returns a list of its own, so removing entries from the menu does not disturb
        // the loop.
        for (QAction *action : menu->actions()) {
            if (action->text() != u"设置显示列"_s) {
                menu->removeAction(action);
            }
        }
    }
}

void TF_wx_fyjs::OpenCar(const QString &plate, const QString &tempId)
{
    // Cleared ahead of both branches: numbers left from the previous vehicle would go to the
    // server with a bill that does not hold their lines.
    Pgd_IDs.clear();
    Lld_IDs.clear();
    if (!tempId.isEmpty() || plate.trimmed().isEmpty()) {
        // A temporary bill reopens as the quick repair order reopens it; an empty plate empties it.
        TF_wx_wxd::OpenCar(plate, tempId);
        // Cleared after the inherited load, so that no quotation number stays with the bill
        // whatever that load did.
        Quotations_ID.clear();
        DateTimePicker_yjsj->setDateTime(QDateTime::currentDateTime());
        return;
    }
    // Everything of the previous vehicle goes first, since each block below fills only what its
    // own query returns. A failed query then leaves its grid empty instead of showing another
    // vehicle's lines.
    Quotations_ID.clear();
    Temp_ID.clear();
    CDS_Wx_Items->emptyDataSet();
    CDS_Wx_Items_Ygtc->emptyDataSet();
    CDS_Pj->emptyDataSet();
    for (int i = 0; i < CheckListBox_gzms->count(); ++i) {
        CheckListBox_gzms->item(i)->setCheckState(Qt::Unchecked);
    }
    core::WaitCursor wait;
    ClientDataSet head;
    // The quotation is preferred as the source of the header, and only it sets Quotations_ID.
    // Failing that, the vehicle's own record is read into the same dataset, and found tells
    // whether either gave a row.
    bool found = U_Public::Select_SQL(repair::settlementQuotationSql(plate), head) && !head.IsEmpty();
    if (found) {
        head.First();
        Quotations_ID = head.FieldByName(u"id").asString().trimmed();
    } else {
        found = U_Public::Select_SQL(repair::vehicleSql(plate), head) && !head.IsEmpty();
    }
    ClientDataSet lines;
    ClientDataSet commissions;
    // Lines are taken only when their commission rows were read too. If either query fails, both
    // datasets and Pgd_IDs stay empty, so no dispatch is reported as settled without its lines.
    if (U_Public::Select_SQL(repair::settlementDispatchLinesSql(plate), lines) &&
        U_Public::Select_SQL(repair::settlementDispatchCommissionsSql(plate), commissions)) {
        Pgd_IDs = repair::takeDispatchLines(lines, commissions, *CDS_Wx_Items, *CDS_Wx_Items_Ygtc);
    }
    ClientDataSet parts;
    if (U_Public::Select_SQL(repair::settlementRequisitionLinesSql(plate), parts)) {
        Lld_IDs = repair::takeRequisitionLines(parts, *CDS_Pj);
    }
    if (found) {
        head.First();
        fillVehicle(head);
        AdvEdit_bz->setText(head.FieldByName(u"bz").asString().trimmed());
    } else {
        // Neither a quotation nor a vehicle record was found, so the plate is all there is to
        // show.
        AdvComboBox_cphm->setEditText(plate.trimmed());
    }
    DateTimePicker_yjsj->setDateTime(QDateTime::currentDateTime());
    // Called once, after services, parts and header are in place, so the totals cover the complete
    // bill.
    linesChanged();
}

void TF_wx_fyjs::openDocument(int KhHyZt, const QString &partyId, const QString &plate)
{
    // 1 means a member; any other value is treated as a customer, here and in the choice of query
    // below.
    const bool member = KhHyZt == 1;
    // As the kind's button does: a new bill, once the operator agreed to drop the lines on screen.
    setMemberMode(member);
    // Detects a refusal, since setMemberMode returns nothing that is looked at here. If the
    // operator keeps the lines, either the mode has not changed or a grid still holds rows, and
    // the bill on screen is left alone.
    if (memberMode() != member || !CDS_Wx_Items->IsEmpty() || !CDS_Pj->IsEmpty()) {
        return;
    }
    ClientDataSet party;
    if (U_Public::Select_SQL(member ? repair::memberByIdSql(partyId) : repair::customerByIdSql(partyId), party) &&
        !party.IsEmpty()) {
        party.First();
        member ? takeMember(party, plate) : takeCustomer(party, plate);
        return;
    }
    // The counterparty is gone: the vehicle loads without one and the save refuses it.
    KhID.clear();
    AdvComboBox_cphm->setEditText(plate);
    OpenCar(plate, {});
}

void TF_wx_fyjs::OpenDispatch()
{
    if (const std::optional<repair::DocumentPick> pick = repair::openDispatchPicker(this)) {
        openDocument(pick->KhHyZt, pick->partyId, pick->plate);
    }
}

void TF_wx_fyjs::OpenRequisition()
{
    if (const std::optional<repair::ChosenRequisition> pick = repair::openUnsettledRequisitions(this)) {
        openDocument(pick->KhHyZt, pick->DW_ID, pick->Car_NO);
    }
}

void TF_wx_fyjs::Button1Click()
{
    if (!core::checkRight(repairRights, saveRight)) {
        return;
    }
    // Moving the focus finishes the field still being typed in, and paidTyped then takes in the
    // paid amount, so the checks and the save work with current figures.
    AdvEdit_qtje->setFocus();
    paidTyped();
    // A name typed but not chosen is refused right after the check for lines.
    const bool hasLines = !CDS_Wx_Items->IsEmpty() || !CDS_Pj->IsEmpty();
    // An empty KhID means that no customer was chosen, even if a name stands in the field. Without
    // lines this test is skipped and fieldsRefused speaks first.
    if (hasLines && KhID.trimmed().isEmpty()) {
        core::dialogs().inform(u"客户信息错误，请重新选择客户！"_s);
        AdvEdit_khmc->setFocus();
        return;
    }
    if (fieldsRefused()) {
        return;
    }
    pickers::SaveModeRequest request = saveModeRequest();
    // With the mode fixed to Settle, it is enough to know that the dialog was confirmed; the
    // answer's own mode is not read.
    request.forced = pickers::SaveMode::Settle;
    if (pickers::chooseSaveMode(request)) {
        SaveWxjsd();
    }
}

bool TF_wx_fyjs::SaveWxjsd()
{
    // A member has to pass the password check, a customer CheckXyed; failing it ends the save
    // before anything is sent.
    if (memberMode() ? !U_Public::CheckMemberPass(KhID) : !CheckXyed()) {
        return false;
    }
    QString number;
    {
        // The inner block ends the wait cursor before afterSettlement runs; number is declared
        // outside because the server fills it and it is needed afterwards.
        core::WaitCursor wait;
        fillHeader();
        ClientDataSet header;
        // The header is copied into a dataset with the settlement's own fields, so the document
        // numbers are added to the copy and CDS_Dj stays as fillHeader left it.
        repair::copyRows(*CDS_Dj, header, repair::settlementHeaderFields());
        header.First();
        header.Edit();
        // Numbers travel as one comma-separated text: A1 and A2 become "A1,A2", and an empty list
        // gives an empty text.
        header.FieldByName(u"Pgd_IDs").setString(Pgd_IDs.join(u','));
        header.FieldByName(u"Lld_IDs").setString(Lld_IDs.join(u','));
        header.Post();
        ClientDataSet parts;
        repair::copyRows(*CDS_Pj, parts, repair::settlementPartFields());
        if (!core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
                return server.Save_Wxjsd(U_Public::Client_Database, U_Public::Result_Str, number, header.packet(),
                                         CDS_Wx_Items->packet(), parts.packet(), CDS_Wx_Items_Ygtc->packet());
            })) {
            // Lines and document numbers are still in place here, so the operator can press save
            // again.
            return false;
        }
    }
    Pgd_IDs.clear();
    Lld_IDs.clear();
    afterSettlement(number);
    return true;
}

// The consumption message reports the paid field as paid (the cash part when the card pays the
// rest) and a member's card balance as the settlement left it.
void TF_wx_fyjs::sendSms()
{
    U_Record::Thyxx_SMS sms;
    sms.hykh = KhID;
    sms.hymc = sms.khmc = AdvEdit_khmc->text();
    sms.lxdh = AdvEdit_lxdh->text();
    sms.ysje = m_amounts.total;
    // Both fields take the paid amount, not the total: with 500 due, 20 discount, 300 paid and 180
    // owed, ssje and xfje are 300.
    sms.ssje = sms.xfje = m_amounts.paid;
    sms.yhje = m_amounts.discount;
    sms.qkje = m_amounts.debt;
    sms.knje = memberMode() ? U_Public::Get_knje(KhID) : Currency();
    sms.CarNo = AdvComboBox_cphm->currentText();
    sms.SMS_nr = U_Public::khxf_nr;
    sms.Sms_lx = u"客户消费"_s;
    sms.Send_zt = true;
    messaging::sendCustomerConsumptionSms(sms);
}

QString TF_wx_fyjs::leaveQuestion() const
{
    return u"是否确认要退出结算单?"_s;
}

void TF_wx_fyjs::PreviewBill()
{
    U_Record::TPrint_Wxd print;
    // Has to come first, because the lines below replace some of the values it fills in. A
    // deduction of zero is printed as a blank.
    fillPrint(print);
    print.yfk = m_amounts.deduction.isZero() ? QString() : m_amounts.deduction.toString(2);
    print.Bxgs.clear();
    print.Bxgs_Dsy.clear();
    U_Print::Print_Wxd(print, *CDS_Wx_Items, *CDS_Pj, true);
}
