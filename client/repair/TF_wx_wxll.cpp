/*
 * Turns the inherited quick repair order into a sheet that issues parts to one vehicle. The
 * constructor gives the inherited part dataset the requisition's columns, replaces the menus and
 * moves the widgets still needed into a new header and footer. OpenCar then fills the sheet for a
 * plate, from a quotation also with its lines. Button1Click checks the input and passes to
 * SaveLld, which sends a one-row header and the lines together and starts the next sheet. CDS_Lld
 * and Quotations_ID belong together: when the lines are found empty, the quotation id is dropped.
 */
#include "repair/TF_wx_wxll.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "printing/U_Print.h"
#include "printing/U_Record.h"
#include "repair/line_cell_editor.h"
#include "repair/line_grid_tools.h"
#include "repair/repair_entries.h"
#include "repair/repair_queries.h"
#include "repair/requisition_form.h"
#include "transport/TServerMethods1Client.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

TF_wx_wxll::TF_wx_wxll(QWidget *parent) : TF_wx_wxd(parent, u"F_wx_wxll"_s)
{
    setWindowTitle(u"维修领料单"_s);
    // Both names point at one dataset, so inherited code working on CDS_Pj and the code here see
    // the same lines. The createDataSet call below gives it the requisition's columns.
    CDS_Lld = CDS_Pj;
    CDS_Lld->setObjectName(u"CDS_Lld"_s);
    CDS_Lld->createDataSet(repair::requisitionLineFields());
    // A requisition that no longer holds the quotation's lines does not name it.
    connect(CDS_Lld, &ClientDataSet::layoutChanged, this, [this] {
        if (CDS_Lld->IsEmpty()) {
            Quotations_ID.clear();
        }
    });
    CDS_Dj->createDataSet(repair::requisitionHeaderFields());

    Button1->setText(u"领料(F5)"_s);
    Button3->setText(u"打印单据"_s);
    Button4->setText(u"打开(F4)"_s);
    Button4->setToolTip(u"打开临时保存的单据"_s);
    PopupMenu_open->clear();
    PopupMenu_open->addAction(u"估价单"_s, this, [this] {
        // The picker returns no value when nothing was chosen, and the sheet then stays as it is.
        // A chosen quotation goes through the inherited loader with the third field left empty.
        if (const std::optional<repair::ChosenQuotation> q = repair::openQuotationPicker(this, false)) {
            loadTemporaryBill({q->KhHyZt, q->C_ID, QString(), q->CarNO});
        }
    });

    PopupMenu2->clear();
    PopupMenu2->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh2); });
    PopupMenu2->addAction(u"添加配件"_s, this, [this] { AddParts(); });
    PopupMenu2->addAction(u"修改配件"_s, this, [this] { EditPart(); });
    PopupMenu2->addAction(u"删除配件"_s, this, [this] { DeletePart(); });
    PopupMenu2->addAction(u"打印单据"_s, this, [this] { PreviewBill(); });
    // The submenu shows the same action objects as PopupMenu_open, taken at this moment. An entry
    // added to that menu after this line would not appear here.
    PopupMenu2->addMenu(u"打    开"_s)->addActions(PopupMenu_open->actions());
    PopupMenu2->addAction(u"领    料"_s, this, [this] { Button1Click(); });
    PopupMenu2->addAction(u"选择进货单"_s, this, [this] { PartsFromReceipt(); });

    const std::pair<Qt::Key, std::function<void()>> keys[] = {
        {Qt::Key_F2, [this] { AdvEdit_pj->setFocus(); }},
        {Qt::Key_F4, [this] { Button4->click(); }},
        {Qt::Key_F8, [this] { AddParts(); }},
        {Qt::Key_F9, [this] { EditPart(); }},
        {Qt::Key_F10, [this] { DeletePart(); }},
    };
    for (const auto &[key, action] : keys) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        // The keys act only while the focus is in this form or one of its children, so they do not
        // compete with the same keys elsewhere in the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    }
    shapeLineGrid();
    layOut();
    // Runs after layOut, which ties AdvEdit_je to AdvEdit_pjje, so a part total written from here
    // on reaches the visible footer.
    linesChanged();
}

// The unit stands after the brand; besides price, rate, quantity and remark, the warehouse, class,
// size and brand are typed in too. Price and rate stay fixed without repair right 3.
void TF_wx_wxll::shapeLineGrid()
{
    repair::putUnitAfterBrand(*DBGridEh2);
    static const QStringList typed = {u"sl"_s, u"bz"_s, u"W_Name"_s, u"cx"_s, u"p_type"_s, u"P_Brand"_s};
    DBGridEh2->setItemDelegate(new repair::LineCellEditor(
        DBGridEh2,
        [this](const QString &field) {
            // Price and rate are answered before the list is consulted, and the lock is read on
            // each query, so neither field belongs in typed. For example, "sl" is editable through
            // the list, while "p_ID" is in neither place and stays fixed.
            if (field == u"dj"_s || field == u"dzl"_s) {
                return !partPricesLocked();
            }
            return typed.contains(field);
        },
        [this](int row, const QString &field, const QString &text) { partEdited(row, field, text); }));
}

// The quick repair order's counterparty and vehicle fields, its part side and the buttons move
// into the requisition's own header and footer; the rest of the order stays hidden.
void TF_wx_wxll::layOut()
{
    // The three containers are reached through widgets that stay inside them. Whatever must remain
    // visible has to be moved out, because the containers of the service side and the footer are
    // hidden at the end, as is GroupBox_header.
    QWidget *partSide = DBGridEh2->parentWidget();
    QWidget *serviceSide = DBGridEh1->parentWidget();
    QWidget *orderFooter = AdvEdit_pjje->parentWidget();
    // Looked up while the button still sits in the old header; if there is none, the name field
    // simply takes the whole cell.
    auto *findButton = GroupBox_header->findChild<QToolButton *>(u"SpeedButton_Find"_s);

    auto *title = new QLabel(u"维修领料单"_s, this);
    title->setObjectName(u"Label_title"_s);
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);

    auto *header = new QGroupBox(this);
    header->setObjectName(u"GroupBox_lld"_s);
    auto *rows = new QGridLayout(header);
    rows->setContentsMargins(6, 4, 6, 4);
    auto caption = [header](const QString &text) { return new QLabel(text, header); };
    // This row layout and the next have no parent widget yet. Their widgets move into the new
    // group box when rows->addLayout adopts the layouts, and until then they remain children of
    // the old header.
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(SpeedButton_Kh);
    kinds->addWidget(SpeedButton_Hy);
    kinds->addWidget(Label_khmc);
    auto *name = new QHBoxLayout;
    name->addWidget(AdvEdit_khmc, 1);
    if (findButton) {
        name->addWidget(findButton);
    }
    rows->addLayout(kinds, 0, 0);
    rows->addLayout(name, 0, 1);
    rows->addWidget(caption(u"联系人："_s), 0, 2, Qt::AlignRight);
    rows->addWidget(AdvEdit_lxr, 0, 3);
    rows->addWidget(caption(u"联系电话："_s), 0, 4, Qt::AlignRight);
    rows->addWidget(AdvEdit_lxdh, 0, 5);
    rows->addWidget(Label_khqk, 0, 6, Qt::AlignRight);
    rows->addWidget(AdvEdit_khqk, 0, 7);
    rows->addWidget(caption(u"车牌号码："_s), 1, 0, Qt::AlignRight);
    rows->addWidget(AdvComboBox_cphm, 1, 1);
    rows->addWidget(caption(u"品牌车型："_s), 1, 2, Qt::AlignRight);
    rows->addWidget(AdvEdit_cx, 1, 3);
    rows->addWidget(caption(u"发动机号："_s), 1, 4, Qt::AlignRight);
    rows->addWidget(AdvEdit_fdjh, 1, 5);
    rows->addWidget(caption(u"车架号："_s), 1, 6, Qt::AlignRight);
    rows->addWidget(AdvEdit_cjh, 1, 7);
    // Captions stand in the even columns and fields in the odd ones, so spare width goes to the
    // fields alone. A new caption and field pair has to keep this pattern.
    for (int c : {1, 3, 5, 7}) {
        rows->setColumnStretch(c, 1);
    }

    // Relies on the first item of the part side's layout being its button bar. If that item is not
    // a box layout, the cast gives null and neither the print button nor the search caption is
    // placed there.
    if (auto *bar = qobject_cast<QBoxLayout *>(partSide->layout()->itemAt(0)->layout())) {
        bar->insertWidget(1, Button3);
        bar->insertWidget(2, new QLabel(u"配件编号、名称、简码(F2)："_s, partSide));
    }

    auto *footer = new QWidget(this);
    auto *bottom = new QGridLayout(footer);
    bottom->setContentsMargins(0, 0, 0, 0);
    AdvEdit_je = new QLineEdit(footer);
    AdvEdit_je->setObjectName(u"AdvEdit_je"_s);
    AdvEdit_je->setReadOnly(true);
    bottom->addWidget(new QLabel(u"单据日期："_s, footer), 0, 0, Qt::AlignRight);
    bottom->addWidget(DateTimePicker_djrq, 0, 1);
    bottom->addWidget(new QLabel(u"经办人："_s, footer), 0, 2, Qt::AlignRight);
    bottom->addWidget(AdvComboBox_jbr, 0, 3);
    bottom->addWidget(new QLabel(u"备注："_s, footer), 0, 4, Qt::AlignRight);
    bottom->addWidget(AdvEdit_bz, 0, 5);
    bottom->addWidget(new QLabel(u"金额合计："_s, footer), 0, 6, Qt::AlignRight);
    bottom->addWidget(AdvEdit_je, 0, 7);
    bottom->setColumnStretch(5, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox2);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button4);
    // The buttons take the second row across all eight columns; with a smaller span they would
    // widen single caption or field columns above.
    bottom->addLayout(buttons, 1, 0, 1, 8);

    // The old containers are hidden rather than deleted because their fields stay in use:
    // AdvEdit_pjje, inside orderFooter, feeds the total shown in AdvEdit_je.
    GroupBox_header->hide();
    serviceSide->hide();
    orderFooter->hide();
    auto *layout = qobject_cast<QBoxLayout *>(this->layout());
    // Title and header go in front of what the inherited layout already holds, and the footer is
    // appended after it, so the part grid ends up between them.
    layout->insertWidget(0, title);
    layout->insertWidget(1, header);
    layout->addWidget(footer);
    // The part total follows the quick repair order's part amount.
    connect(AdvEdit_pjje, &QLineEdit::textChanged, AdvEdit_je, &QLineEdit::setText);
}

// Looks for the vehicle in three places and stops at the first that has a row: an unsettled
// requisition, a quotation, then the vehicle record. The first and last give header fields only;
// the quotation brings its part lines too. So a plate with an unsettled requisition starts with no
// lines, and its quotation is not queried. The second argument is not used.
void TF_wx_wxll::OpenCar(const QString &plate, const QString &)
{
    // Lines and quotation id go before the plate is even examined, so nothing issued to the
    // previous vehicle can be saved under the new one.
    CDS_Lld->emptyDataSet();
    Quotations_ID.clear();
    if (plate.trimmed().isEmpty()) {
        AdvEdit_fdjh->clear();
        AdvEdit_cjh->clear();
        linesChanged();
        return;
    }
    core::WaitCursor wait;
    ClientDataSet head;
    // A failed query counts the same as an empty result, so the next source is tried.
    bool found = U_Public::Select_SQL(repair::unsettledRequisitionSql(plate), head) && !head.IsEmpty();
    if (!found && U_Public::Select_SQL(repair::requisitionQuotationSql(plate), head) && !head.IsEmpty()) {
        head.First();
        takeQuotationLines(rows::text(head, u"id"), plate);
        found = true;
    }
    if (!found) {
        found = U_Public::Select_SQL(repair::vehicleSql(plate), head) && !head.IsEmpty();
    }
    if (found) {
        head.First();
        AdvComboBox_cphm->setEditText(rows::text(head, u"CarNO"));
        // Read back from the box after the stored spelling was put in, so T_Cphm follows the
        // record and not what was typed.
        T_Cphm = AdvComboBox_cphm->currentText().trimmed();
        AdvEdit_fdjh->setText(rows::text(head, u"fdjh"));
        AdvEdit_cjh->setText(rows::text(head, u"cjh"));
        AdvEdit_cx->setText(rows::text(head, u"CarType"));
        AdvEdit_bz->setText(rows::text(head, u"bz").trimmed());
        // A blank handler or one no longer on the staff list leaves none chosen.
        AdvComboBox_jbr->setCurrentIndex(AdvComboBox_jbr->findText(rows::text(head, u"Personnel_Name").trimmed()));
    }
    // Needed even when no source had a row, because the lines were emptied above and what depends
    // on them must follow.
    linesChanged();
}

// Replaces the lines with the parts of quotation id, each copied by appendPart. If the query
// fails, the line set stays empty.
void TF_wx_wxll::takeQuotationLines(const QString &id, const QString &plate)
{
    CDS_Lld->emptyDataSet();
    ClientDataSet lines;
    if (U_Public::Select_SQL(repair::quotationPartsSql(id, plate), lines)) {
        for (lines.First(); !lines.Eof(); lines.Next()) {
            appendPart(lines);
            // Edit works on the current row, so this counts on appendPart leaving the new line
            // current. Each line from the quotation ends up with NewPj false.
            CDS_Lld->Edit();
            CDS_Lld->FieldByName(u"NewPj"_s).setValue(false);
            CDS_Lld->Post();
        }
    }
    // Set last because the layoutChanged handler clears the id whenever it finds the line set
    // empty; set before the lines were in, it could be lost.
    Quotations_ID = id;
}

// Returns true when something is missing, after naming it and moving the focus there. The checks
// stop at the first failure: without lines and without a customer, only the lines are asked for.
bool TF_wx_wxll::fieldsMissing()
{
    // Moving the focus to the grid makes the field being left finish its input before the checks
    // read the values.
    DBGridEh2->setFocus();
    QWidget *focus = nullptr;
    QString message;
    if (CDS_Lld->IsEmpty()) {
        message = u"请选择配件领料信息！"_s;
        focus = DBGridEh2;
    } else if (KhID.isEmpty()) {
        // The id is tested, not the name box, so a typed name with no customer chosen behind it is
        // turned away.
        message = u"请选择客户！"_s;
        focus = AdvEdit_khmc;
    } else if (AdvComboBox_jbr->currentText().trimmed().isEmpty()) {
        message = u"请选择经办人！"_s;
        focus = AdvComboBox_jbr;
    } else if (AdvComboBox_cphm->currentText().trimmed().isEmpty()) {
        message = u"请输入车牌号码！"_s;
        focus = AdvComboBox_cphm;
    } else {
        return false;
    }
    core::dialogs().inform(message);
    focus->setFocus();
    return true;
}

// Builds the single header row from the sheet. The date comes from the picker but the time from
// the clock, so a sheet dated yesterday and saved at 14:07:09 carries yesterday's date with
// 14:07:09. KhHyZt is 1 in member mode and 0 otherwise.
void TF_wx_wxll::fillRequisitionHeader()
{
    // Emptied first so that saving again after a refusal does not leave two header rows in the
    // packet.
    CDS_Dj->emptyDataSet();
    CDS_Dj->Append();
    const auto set = [this](const char16_t *field, const QVariant &value) {
        CDS_Dj->FieldByName(QStringView(field)).setValue(value);
    };
    set(u"Date_Time",
        DateTimePicker_djrq->date().toString(u"yyyy-MM-dd"_s) + u' ' + QTime::currentTime().toString(u"hh:mm:ss"_s));
    set(u"Provide_id", KhID);
    set(u"Provide_Name", AdvEdit_khmc->text());
    set(u"CarNO", AdvComboBox_cphm->currentText());
    set(u"bz", AdvEdit_bz->text());
    set(u"Personnel_Name", AdvComboBox_jbr->currentText());
    set(u"u_id", U_Public::Uses_ID);
    set(u"U_Name", U_Public::U_Name);
    set(u"Quotations_ID", Quotations_ID);
    set(u"Car_Type", AdvEdit_cx->text());
    set(u"ckmc", QString());
    set(u"Chain_ID", U_Public::Chain_ID);
    set(u"pj_je", QVariant::fromValue(amounts().parts));
    set(u"fdjh", AdvEdit_fdjh->text());
    set(u"cjh", AdvEdit_cjh->text());
    set(u"KhHyZt", memberMode() ? 1 : 0);
    CDS_Dj->Post();
}

void TF_wx_wxll::Button1Click()
{
    if (fieldsMissing()) {
        return;
    }
    SaveLld();
}

// Does not check the input itself, so a caller must have passed fieldsMissing first. False means
// the server call failed; the sheet then keeps its contents and can be saved again.
bool TF_wx_wxll::SaveLld()
{
    QString number;
    {
        // The inner block ends the wait cursor before the next sheet is prepared and the print
        // begins.
        core::WaitCursor wait;
        fillRequisitionHeader();
        // Works on the line dataset itself, so it must come before the packet is taken below.
        repair::markNewLines(*CDS_Lld);
        if (!core::callServer(core::prefix::hint, [&](TServerMethods1Client &server) {
                return server.Save_Lld(U_Public::Client_Database, U_Public::Result_Str, number, CDS_Dj->packet(),
                                       CDS_Lld->packet());
            })) {
            return false;
        }
    }
    // The choice is read before NextSheet, which may change the box. The print afterwards has only
    // the number to go by, since the sheet has already moved on.
    const bool print = CheckBox2->isChecked();
    NextSheet();
    if (print) {
        U_Print::Print_Lld_Cx(number, false);
    }
    return true;
}

// Prints the sheet as it stands, without saving, so no document number is passed. It does not go
// through fieldsMissing: with at least one line present, the customer, handler or plate may still
// be blank.
void TF_wx_wxll::PreviewBill()
{
    if (CDS_Lld->IsEmpty()) {
        return;
    }
    U_Record::TPrint_Lld print;
    print.khmc = AdvEdit_khmc->text();
    print.lxr = AdvEdit_lxr->text();
    print.lxdh = AdvEdit_lxdh->text();
    print.rq = DateTimePicker_djrq->date().toString(u"yyyy-MM-dd"_s);
    print.CarNo = AdvComboBox_cphm->currentText();
    print.C_Type = AdvEdit_cx->text();
    print.Personnel_Name = AdvComboBox_jbr->currentText();
    // The same amount that fillRequisitionHeader stores in pj_je, so the preview and the saved
    // header agree on the total.
    print.zje = amounts().parts;
    print.bz = AdvEdit_bz->text();
    print.fdjh = AdvEdit_fdjh->text();
    print.cjh = AdvEdit_cjh->text();
    print.U_name = U_Public::U_Name;
    print.khQkje = AdvEdit_khqk->text();
    U_Print::Print_Lld(print, *CDS_Lld, true);
}

// Enter in the plate moves on to the line grid; the fields whose next stop in the quick repair
// order is hidden here go there too.
bool TF_wx_wxll::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && (watched == AdvComboBox_cphm->lineEdit() || watched == AdvEdit_cjh || watched == AdvEdit_cx ||
                      watched == AdvEdit_bz)) {
            DBGridEh2->setFocus();
            // Returning true consumes the key. Otherwise the inherited filter would handle Enter
            // as well and could send the focus to a field that is hidden here.
            return true;
        }
    }
    return TF_wx_wxd::eventFilter(watched, event);
}

QString TF_wx_wxll::leaveQuestion() const
{
    return u"有配件正在领料是否确认要退出?"_s;
}
