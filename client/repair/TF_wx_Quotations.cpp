/*
 * Turns the quick repair order's form into one that edits, saves and prints a quotation. The
 * constructor reshapes what the base built: payment controls go, and the service grid loses its
 * staff column. OpenCar clears missingMasters, lets the base open the plate and then warns about
 * the codes that loadQuotationLines put there. Saving runs through Button1Click, where the
 * amounts, the checks and the plate registration come before SaveQuotation sends the header,
 * services and parts to the server. PreviewBill prints the same sheet without storing it, using
 * the same two converters for the lines.
 */
#include "repair/TF_wx_Quotations.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "printing/U_Print.h"
#include "printing/U_Record.h"
#include "repair/line_grid_tools.h"
#include "repair/quotation_bill.h"
#include "repair/repair_lines.h"
#include "repair/service_line_editor.h"
#include "repair/settlement_lines.h"
#include "transport/TServerMethods1Client.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;
using rows::text;

namespace {

// The quotation's packets carry the service code as R_id and the warehouse as w_name; the rest
// of the quick repair order's line fields keep their names.
void quotationServices(ClientDataSet &lines, ClientDataSet &packet)
{
    repair::copyRows(lines, packet, repair::quotationServiceFields());
    // Both sets are walked in step and the loop tests just the end of lines, so copyRows must have
    // left one packet row for each line, in the same order.
    for (lines.First(), packet.First(); !lines.Eof(); lines.Next(), packet.Next()) {
        packet.Edit();
        packet.FieldByName(u"R_id").setString(text(lines, u"P_id"));
        packet.Post();
    }
}

// Parts counterpart of quotationServices: the warehouse is carried from W_Name to w_name, again by
// position, so neither set may be sorted or filtered between the copy and the walk.
void quotationParts(ClientDataSet &lines, ClientDataSet &packet)
{
    repair::copyRows(lines, packet, repair::quotationPartFields());
    for (lines.First(), packet.First(); !lines.Eof(); lines.Next(), packet.Next()) {
        packet.Edit();
        packet.FieldByName(u"w_name").setString(text(lines, u"W_Name"));
        packet.Post();
    }
}

} // namespace

// The base constructor has to finish first, because hidePayment and shapeServiceSide look up and
// rearrange widgets it created.
TF_wx_Quotations::TF_wx_Quotations(QWidget *parent) : TF_wx_wxd(parent, u"F_wx_Quotations"_s)
{
    setWindowTitle(u"估价单"_s);
    hidePayment();
    shapeServiceSide();
    Button3->setText(u"打印估价单"_s);
    Button3->setObjectName(u"Button_print"_s);
    // Button_print and Button3 are now the same widget under two pointers, so hiding or disabling
    // one affects the other.
    Button_print = Button3;
    Button4->hide();
    // These buttons are found by their visible text. If the base form words a caption differently,
    // the comparison fails silently and the button stays on the quotation.
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        if (b->text() == u"调货配件销售"_s || b->text() == u"选择进货单"_s || b->text() == u"销售临时配件"_s) {
            b->hide();
        }
    }
}

// A quotation takes no payment, insurer or next service: those controls go, fuel takes the
// assessor's place, and the handler, receptionist and remark move up beside the total.
void TF_wx_Quotations::hidePayment()
{
    // The captions must equal the base form's labels character for character, including the inner
    // spaces and the full-width colon; a label that differs simply stays visible.
    const QStringList hiddenCaptions = {u"管理费%："_s,  u"税  金%："_s,  u"实收金额："_s,
                                        u"优惠金额："_s, u"优惠折扣："_s, u"欠款金额："_s,
                                        u"付款方式："_s, u"保险公司："_s, u"下次保养里程："_s};
    // These three stay null when their caption isn't found, which is tested before the footer is
    // rearranged.
    QLabel *handler = nullptr;
    QLabel *receptionist = nullptr;
    QLabel *remark = nullptr;
    for (QLabel *label : findChildren<QLabel *>()) {
        // The caption is read once, before setText changes it, so each label is judged by the base
        // form's wording.
        const QString caption = label->text();
        if (hiddenCaptions.contains(caption)) {
            label->hide();
        } else if (caption == u"配件费用："_s) {
            label->setText(u"配件估价："_s);
        } else if (caption == u"工时费用："_s) {
            label->setText(u"工时估价："_s);
        } else if (caption == u"定损员："_s) {
            label->setText(u"现存油量："_s);
        } else if (caption == u"车辆识别代码："_s) {
            label->setText(u"车架号："_s);
        } else if (caption == u"经办人："_s) {
            handler = label;
        } else if (caption == u"接待员："_s) {
            receptionist = label;
        } else if (caption == u"备注说明："_s) {
            remark = label;
        }
    }
    for (QWidget *w : std::initializer_list<QWidget *>{
             AdvEdit_glfbl, AdvEdit_glf, AdvEdit_sjbl, AdvEdit_sj, AdvEdit_ssje, AdvEdit_yhje, AdvEdit_yhzk,
             AdvEdit_qkje, CheckBox_hkrq, DateTimePicker_hkrq, AdvComboBox_fkfs, CheckBox_yfk, AdvEdit_yfk,
             CheckBox_xcby, DateTimePicker_xcby, AdvEdit_xcbylc, AdvComboBox_bxgs, Button_more, Button_less}) {
        w->hide();
    }
    // The insurer's edit button is recognised by its tooltip, as its caption is not what sets it
    // apart here.
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        if (b->toolTip() == u"编辑保险公司"_s) {
            b->hide();
        }
    }
    if (auto *header = qobject_cast<QGridLayout *>(GroupBox_header->layout())) {
        // AdvEdit_yl must leave its old cell before it can take over the cell of AdvEdit_dsy.
        header->removeWidget(AdvEdit_yl);
        // replaceWidget hands back the layout item of the replaced widget, and the caller owns it,
        // hence the delete. This frees the item alone: AdvEdit_dsy itself lives on as a child of
        // the form and is hidden next. If nothing was replaced the result is null and the delete
        // does nothing.
        delete header->replaceWidget(AdvEdit_dsy, AdvEdit_yl);
        AdvEdit_dsy->hide();
        AdvEdit_yl->show();
    }
    auto *footer = qobject_cast<QGridLayout *>(AdvEdit_zje->parentWidget()->layout());
    // Without a grid layout or one of the three labels the footer keeps the base arrangement; the
    // hiding and renaming above still stand.
    if (!footer || !handler || !receptionist || !remark) {
        return;
    }
    // Takes the widget out of its present cell and puts it into the new one. Labels are aligned
    // right, towards their field, while an empty alignment lets an input fill its cell.
    const auto moveTo = [footer](QWidget *w, int row, int column, int span = 1) {
        footer->removeWidget(w);
        footer->addWidget(w, row, column, 1, span, w->inherits("QLabel") ? Qt::AlignRight : Qt::Alignment());
    };
    moveTo(handler, 1, 2);
    moveTo(AdvComboBox_jbr, 1, 3);
    moveTo(receptionist, 1, 4);
    moveTo(AdvComboBox_Jdy, 1, 5);
    moveTo(remark, 1, 6);
    // The remark takes what is left of the row: starting at column 7 with a span of 5, it covers
    // columns 7 to 11.
    moveTo(AdvEdit_bz, 1, 7, 5);
}

// A quotation names no staff: the service grid has no staff column and its picker and line dialog
// no commission group. The context menus keep the column chooser and the line actions.
void TF_wx_Quotations::shapeServiceSide()
{
    QList<grids::GridColumn> columns = DBGridEh1->columns();
    // remove_if moves the columns to keep to the front and erase cuts off the rest. The work is
    // done on a copy of the column list, so the grid changes only at setColumns.
    columns.erase(std::remove_if(columns.begin(), columns.end(),
                                 [](const grids::GridColumn &c) { return c.fieldName == u"Personnel_Name"_s; }),
                  columns.end());
    DBGridEh1->setColumns(columns);
    m_serviceLines->leaveOutStaff();
    // The button columns moved with the removal: both are set again at their new places.
    m_serviceLines->useButtonColumns();
    const QStringList kept = {u"设置显示列"_s, u"添加维修"_s, u"修改维修"_s, u"删除维修"_s,
                              u"添加配件"_s,   u"修改配件"_s, u"删除配件"_s};
    // Actions are kept by caption, so a renamed one would drop out, and so does a separator, which
    // has no text. removeAction takes the action out of the menu without deleting it, and
    // actions() returns a copy, so the loop isn't disturbed by the removals.
    for (QMenu *menu : {PopupMenu1, PopupMenu2}) {
        for (QAction *action : menu->actions()) {
            if (!kept.contains(action->text())) {
                menu->removeAction(action);
            }
        }
    }
}

QString TF_wx_Quotations::leaveQuestion() const
{
    return u"是否确认要退出估价单?"_s;
}

// The temporary order's id is ignored and the base gets an empty one, so just the plate decides
// what is opened.
void TF_wx_Quotations::OpenCar(const QString &plate, const QString &tempId)
{
    Q_UNUSED(tempId);
    // Cleared before the base call and read after it, so the warning covers this plate's lines and
    // not those of one opened earlier.
    missingMasters.clear();
    // Opening a plate keeps the handler and receptionist the operator chose.
    const int handler = AdvComboBox_jbr->currentIndex();
    const int receptionist = AdvComboBox_Jdy->currentIndex();
    TF_wx_wxd::OpenCar(plate, {});
    // The choice is restored by position, which holds as long as the two lists have the same
    // entries in the same order as before the call. An index of -1 restores "nothing chosen".
    AdvComboBox_jbr->setCurrentIndex(handler);
    AdvComboBox_Jdy->setCurrentIndex(receptionist);
    if (const QString warning = repair::missingMasterWarning(missingMasters); !warning.isEmpty()) {
        core::dialogs().inform(warning);
    }
}

// The quick repair order takes only the lines whose master row is there; a quotation keeps every
// line, under the name stored with it, since its save replaces the stored quotation.
void TF_wx_Quotations::loadQuotationLines(const QString &plate)
{
    // One data set serves both queries in turn, so the part rows must be fully copied into CDS_Pj
    // before the service query reuses it.
    ClientDataSet rowsRead;
    if (U_Public::Select_SQL(repair::quotationPartLinesSql(Quotations_ID, plate), rowsRead)) {
        for (rowsRead.First(); !rowsRead.Eof(); rowsRead.Next()) {
            repair::PartLine line;
            line.partId = text(rowsRead, u"p_id");
            line.partName = text(rowsRead, u"p_name");
            line.unit = text(rowsRead, u"P_Unit");
            line.size = text(rowsRead, u"p_type");
            line.brand = text(rowsRead, u"P_Brand");
            line.partClass = text(rowsRead, u"cx");
            line.remark = text(rowsRead, u"bz");
            line.warehouse = text(rowsRead, u"w_name");
            line.price = rows::money(rowsRead, u"dj");
            line.quantity = rows::number(rowsRead, u"sl");
            // The discount rate falls back to 1, which leaves price times quantity unchanged.
            line.rate = repair::numberOr(rowsRead, u"dzl", 1);
            repair::appendPartLine(*CDS_Pj, line);
            // The flag only adds the code to the warning list; the line itself has already been
            // appended with its stored name and price.
            if (rowsRead.FieldByName(u"master_gone").asInteger() == 1) {
                missingMasters << line.partId;
            }
        }
    }
    if (U_Public::Select_SQL(repair::quotationServiceLinesSql(Quotations_ID, plate), rowsRead)) {
        for (rowsRead.First(); !rowsRead.Eof(); rowsRead.Next()) {
            repair::ServiceLine line;
            // The key is asked for in each turn, after the previous line was appended, because it
            // is worked out from the data sets as they stand. Fetching it once before the loop
            // would give several lines the same key.
            line.key = repair::nextLineKey(*CDS_Wx_Items, *CDS_Wx_Items_Ygtc);
            line.itemId = text(rowsRead, u"R_id");
            line.itemName = text(rowsRead, u"r_name");
            line.remark = text(rowsRead, u"bz").trimmed();
            line.price = rows::money(rowsRead, u"dj");
            line.quantity = rows::number(rowsRead, u"sl");
            line.rate = repair::numberOr(rowsRead, u"dzl", 1);
            line.expense = rows::money(rowsRead, u"R_Expense");
            line.fetchMoney = rows::money(rowsRead, u"R_FetchMoney");
            line.itemRemark = text(rowsRead, u"R_BZ");
            repair::appendServiceLine(*CDS_Wx_Items, line);
            if (rowsRead.FieldByName(u"master_gone").asInteger() == 1) {
                missingMasters << line.itemId;
            }
        }
    }
}

// Returns true when the save must stop. The message has then been shown and the focus set to the
// field concerned.
bool TF_wx_Quotations::quotationRefused()
{
    // The values are matched to QuotationChecks by position: service count, part count, customer,
    // handler, category, plate. Reordering that struct's fields means reordering this list.
    const repair::QuotationChecks checks{
        CDS_Wx_Items->RecordCount(),    CDS_Pj->RecordCount(),           AdvEdit_khmc->text(),
        AdvComboBox_jbr->currentText(), AdvComboBox_wxlb->currentText(), AdvComboBox_cphm->currentText()};
    const std::optional<repair::QuotationRefusal> refusal = repair::quotationRefusal(checks);
    if (!refusal) {
        return false;
    }
    core::dialogs().inform(refusal->message);
    // The array is indexed by refusal->focus, so its order must follow that enumeration: value 0
    // goes to the service grid, value 2 to the handler list. A new focus value needs an entry here
    // too.
    QWidget *focus[] = {DBGridEh1, AdvEdit_khmc, AdvComboBox_jbr, AdvComboBox_wxlb, AdvComboBox_cphm};
    focus[int(refusal->focus)]->setFocus();
    return true;
}

// "No" to the registration saves the quotation with the vehicle unregistered, as the quick repair
// order does; cancelling the editor after "Yes" stops the save.
void TF_wx_Quotations::Button1Click()
{
    // Runs before m_amounts is read for the header, as PreviewBill also does.
    chargesTyped();
    // The checks come first, so the operator isn't asked to register a plate for a quotation that
    // would be refused anyway.
    if (quotationRefused() || !registerPlate()) {
        return;
    }
    SaveQuotation();
}

// Returns false when the server call fails, leaving the sheet as entered and moving on to neither
// print nor next sheet.
bool TF_wx_Quotations::SaveQuotation()
{
    // Declared outside the block because the server call receives it and the print below still
    // needs it.
    QString number;
    {
        core::WaitCursor wait;
        repair::QuotationHeader h;
        h.billDate = DateTimePicker_djrq->date();
        // The date comes from the picker but the time from the clock: a sheet dated yesterday and
        // saved at 15:20 carries yesterday's date with 15:20.
        h.clock = QTime::currentTime();
        h.member = memberMode();
        h.counterpartyId = KhID;
        h.name = AdvEdit_khmc->text();
        h.linkman = AdvEdit_lxr->text();
        h.phone = AdvEdit_lxdh->text();
        h.plate = AdvComboBox_cphm->currentText();
        h.brandAndModel = AdvEdit_cx->text();
        h.category = AdvComboBox_wxlb->currentText();
        h.handler = AdvComboBox_jbr->currentText();
        h.receptionist = AdvComboBox_Jdy->currentText();
        h.colour = AdvComboBox_ys->currentText();
        h.remark = AdvEdit_bz->text();
        h.other = m_amounts.other;
        h.partsEstimate = m_amounts.parts;
        h.labourEstimate = m_amounts.labour;
        h.begin = DateTimePicker_jcsj->dateTime();
        h.end = DateTimePicker_yjsj->dateTime();
        h.fuel = AdvEdit_yl->text();
        // toInt gives 0 for empty text and for anything that isn't a whole number, so "12000" is
        // stored as 12000 but "12000km" as 0.
        h.mileage = AdvEdit_lcs->text().trimmed().toInt();
        h.senderPhone = AdvEdit_sxrdh->text();
        h.fault = AdvEdit_gzms->text().trimmed();
        h.engineNo = AdvEdit_fdjh->text();
        h.frameNo = AdvEdit_cjh->text();
        h.operatorId = U_Public::Uses_ID;
        h.operatorName = U_Public::U_Name;
        // Carries the reopened quotation's id, by which the save replaces that quotation.
        h.quotationId = Quotations_ID;
        repair::fillQuotationHeader(*CDS_Dj, h);
        // The packets are built from separate data sets, so the renamed fields never reach the
        // grids' own data.
        ClientDataSet services;
        ClientDataSet parts;
        quotationServices(*CDS_Wx_Items, services);
        quotationParts(*CDS_Pj, parts);
        if (!core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
                return server.Update_Quotations(U_Public::Client_Database, U_Public::Result_Str, number,
                                                CDS_Dj->packet(), services.packet(), parts.packet());
            })) {
            return false;
        }
    }
    // Printing waits until the server has accepted the quotation, and happens before NextSheet
    // moves the form on.
    if (CheckBox2->isChecked()) {
        U_Print::Print_Quotations_Cx(number, false);
    }
    NextSheet();
    missingMasters.clear();
    return true;
}

// Printable before the save, with an empty number.
void TF_wx_Quotations::PreviewBill()
{
    chargesTyped();
    U_Record::TPrint_Quotations p;
    p.Khmc = AdvEdit_khmc->text();
    p.lxr = AdvEdit_lxr->text();
    p.lxdh = AdvEdit_lxdh->text();
    p.rq = DateTimePicker_djrq->date().toString(u"yyyy-MM-dd"_s);
    p.CarNo = AdvComboBox_cphm->currentText();
    p.C_Type = AdvEdit_cx->text();
    p.gzms = AdvEdit_gzms->text();
    p.Personnel_Name = AdvComboBox_jbr->currentText();
    p.Other_je = m_amounts.other;
    p.bz = AdvEdit_bz->text();
    p.wxlb = AdvComboBox_wxlb->currentText();
    // The field's own display format is used, so the paper shows the time just as the screen does.
    p.Begin_Date_Time = DateTimePicker_jcsj->dateTime().toString(DateTimePicker_jcsj->displayFormat());
    p.End_Date_Time = DateTimePicker_yjsj->dateTime().toString(DateTimePicker_yjsj->displayFormat());
    p.yl = AdvEdit_yl->text();
    p.lcs = AdvEdit_lcs->text();
    p.fdjh = AdvEdit_fdjh->text();
    p.cjh = AdvEdit_cjh->text();
    p.U_name = U_Public::U_Name;
    p.Drivers_Tel = AdvEdit_sxrdh->text();
    p.zje = m_amounts.total;
    // The customer's balance is read in member mode alone; otherwise a default Currency is passed.
    p.knje = memberMode() ? amountOf(AdvEdit_khqk) : Currency();
    p.Wx_Jdy = AdvComboBox_Jdy->currentText();
    p.ys = AdvComboBox_ys->currentText();
    ClientDataSet services;
    ClientDataSet parts;
    quotationServices(*CDS_Wx_Items, services);
    quotationParts(*CDS_Pj, parts);
    U_Print::Print_Quotations(p, services, parts, true);
}
