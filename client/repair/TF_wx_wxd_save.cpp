// The footer of the quick repair order: the amount chain, the save with its checks, what follows
// a settlement, the print preview and the reopening of a temporary bill.
#include "archive_upload/U_Public_archive.h"
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_member.h"
#include "lookups/U_Public_settings.h"
#include "master_data/master_data_entries.h"
#include "members/members_entries.h"
#include "messaging/U_Public_sms.h"
#include "messaging/messaging_entries.h"
#include "pickers/pickers_entries.h"
#include "printing/U_Print.h"
#include "printing/U_Record.h"
#include "repair/TF_wx_wxd.h"
#include "repair/repair_lines.h"
#include "repair/repair_queries.h"
#include "repair/repair_save.h"
#include "sales/sale_save.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The field belongs to the parent widget, which deletes it. Read-only fields show figures the
// amount chain works out, so the user cannot set them directly.
QLineEdit *edit(QWidget *parent, const QString &name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    e->setMinimumWidth(80);
    e->setMaximumWidth(110);
    return e;
}

// The dataset adds up in floating point. A sum that cannot be turned into Currency counts as zero,
// so the amount chain receives a usable figure in that case too.
Currency linesSum(const ClientDataSet &lines, QStringView field)
{
    return Currency::fromDouble(lines.sum(field)).value_or(Currency());
}

} // namespace

QWidget *TF_wx_wxd::buildFooter()
{
    auto *footer = new QWidget(this);
    AdvEdit_pjje = edit(footer, u"AdvEdit_pjje"_s, true);
    AdvEdit_wxje = edit(footer, u"AdvEdit_wxje"_s, true);
    AdvEdit_qtje = edit(footer, u"AdvEdit_qtje"_s);
    AdvEdit_glfbl = edit(footer, u"AdvEdit_glfbl"_s);
    AdvEdit_glf = edit(footer, u"AdvEdit_glf"_s);
    AdvEdit_glf->setEnabled(false);
    AdvEdit_sjbl = edit(footer, u"AdvEdit_sjbl"_s);
    AdvEdit_sj = edit(footer, u"AdvEdit_sj"_s);
    AdvEdit_sj->setEnabled(false);
    AdvEdit_zje = edit(footer, u"AdvEdit_zje"_s, true);
    AdvEdit_ssje = edit(footer, u"AdvEdit_ssje"_s);
    AdvEdit_yhje = edit(footer, u"AdvEdit_yhje"_s);
    AdvEdit_yhzk = edit(footer, u"AdvEdit_yhzk"_s);
    AdvEdit_qkje = edit(footer, u"AdvEdit_qkje"_s, true);
    // These three fields share one handler because each is an input of the same charge
    // calculation. editingFinished comes from the user pressing Enter or leaving the field, not
    // from setText, so showAmounts can rewrite the fields without starting the handlers again.
    for (QLineEdit *e : {AdvEdit_qtje, AdvEdit_glfbl, AdvEdit_sjbl}) {
        connect(e, &QLineEdit::editingFinished, this, [this] { chargesTyped(); });
    }
    connect(AdvEdit_ssje, &QLineEdit::editingFinished, this, [this] { paidTyped(); });
    connect(AdvEdit_yhje, &QLineEdit::editingFinished, this, [this] { discountTyped(); });
    connect(AdvEdit_yhzk, &QLineEdit::editingFinished, this, [this] { billRateTyped(); });
    // Enter leads the cashier from the bill discount to the paid amount, then to the discount
    // amount and the payment method.
    connect(AdvEdit_yhzk, &QLineEdit::returnPressed, this, [this] { AdvEdit_ssje->setFocus(); });
    connect(AdvEdit_ssje, &QLineEdit::returnPressed, this, [this] { AdvEdit_yhje->setFocus(); });
    connect(AdvEdit_yhje, &QLineEdit::returnPressed, this, [this] { AdvComboBox_fkfs->setFocus(); });
    CheckBox_hkrq = new QCheckBox(u"还款日期"_s, footer);
    CheckBox_hkrq->setObjectName(u"CheckBox_hkrq"_s);
    DateTimePicker_hkrq = new QDateEdit(footer);
    DateTimePicker_hkrq->setObjectName(u"DateTimePicker_hkrq"_s);
    DateTimePicker_hkrq->setDisplayFormat(u"yyyy-MM-dd"_s);
    DateTimePicker_hkrq->setEnabled(false);
    // The date can be edited only while the box is ticked, which matches fillHeader: it passes the
    // repayment date on only for a ticked box.
    connect(CheckBox_hkrq, &QCheckBox::toggled, DateTimePicker_hkrq, &QWidget::setEnabled);
    AdvComboBox_fkfs = new QComboBox(footer);
    AdvComboBox_fkfs->setObjectName(u"AdvComboBox_fkfs"_s);
    // The activated signal fires only for a choice by the user. Filling the list or setting the
    // index from code therefore neither writes the settings file nor recalculates the amounts.
    connect(AdvComboBox_fkfs, &QComboBox::activated, this, [this] { paymentMethodChosen(); });
    CheckBox_yfk = new QCheckBox(u"扣除预付款："_s, footer);
    CheckBox_yfk->setObjectName(u"CheckBox_yfk"_s);
    // The clicked signal ignores setChecked calls from code, so only the user's own click starts
    // the deduction and moves the focus.
    connect(CheckBox_yfk, &QCheckBox::clicked, this, [this] { deductionClicked(); });
    AdvEdit_yfk = edit(footer, u"AdvEdit_yfk"_s, true);
    AdvEdit_yfk->setEnabled(false);
    AdvComboBox_jbr = new QComboBox(footer);
    AdvComboBox_jbr->setObjectName(u"AdvComboBox_jbr"_s);
    AdvComboBox_Jdy = new QComboBox(footer);
    AdvComboBox_Jdy->setObjectName(u"AdvComboBox_Jdy"_s);
    AdvEdit_bz = new QLineEdit(footer);
    AdvEdit_bz->setObjectName(u"AdvEdit_bz"_s);
    // The insurance company and the body colour change no amount: the payment typed stays.

    CheckBox2 = new QCheckBox(u"保存后打印单据"_s, footer);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    // The indexes used below follow the order of this list, so a button inserted here shifts them.
    // Button4 gets an empty action because its menu does not exist yet; its click is connected
    // once the menu is built.
    const kit::ToolRow buttons =
        kit::toolButtons(*this, {
                                    {u"Button2", u"退出(Esc)", {}, [this] { close(); }},
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button3", u"预览报表", {}, [this] { PreviewBill(); }},
                                    {u"Button4", u"打开", {}, [] {}},
                                });
    Button2 = buttons.buttons[0];
    Button1 = buttons.buttons[1];
    Button3 = buttons.buttons[2];
    Button4 = buttons.buttons[3];
    PopupMenu_open = new QMenu(this);
    // A chosen quotation is taken over as its vehicle is opened: the plate's open quotation.
    PopupMenu_open->addAction(u"估价单"_s, this, [this] {
        // The quotation is passed in the form of a temporary bill whose third value is empty, so
        // both menu entries share loadTemporaryBill. Closing the picker without a choice changes
        // nothing.
        if (const std::optional<repair::ChosenQuotation> q = repair::openQuotationPicker(this, true)) {
            loadTemporaryBill({q->KhHyZt, q->C_ID, QString(), q->CarNO});
        }
    });
    PopupMenu_open->addAction(u"临时保存单"_s, this, [this] { OpenTemporaryBill(); });
    // The point (0, height) is the lower left corner of the button, so the menu drops down
    // directly below it.
    connect(Button4, &QPushButton::clicked, this,
            [this] { PopupMenu_open->popup(Button4->mapToGlobal(QPoint(0, Button4->height()))); });

    auto *grid = new QGridLayout(footer);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    // Puts the caption in column c and the field in c + 1, so callers pass even columns: cell(0,
    // 4, ...) fills columns 4 and 5. An empty caption leaves its column free.
    auto cell = [grid, footer](int r, int c, const QString &caption, QWidget *field) {
        if (!caption.isEmpty()) {
            grid->addWidget(new QLabel(caption, footer), r, c, Qt::AlignRight);
        }
        grid->addWidget(field, r, c + 1);
    };
    cell(0, 0, u"配件费用："_s, AdvEdit_pjje);
    cell(0, 2, u"工时费用："_s, AdvEdit_wxje);
    cell(0, 4, u"其它费用："_s, AdvEdit_qtje);
    // The rate and the amount it yields share one grid cell, so this pair takes no more columns
    // than a single field. The tax below is laid out the same way.
    auto *fee = new QHBoxLayout;
    fee->addWidget(AdvEdit_glfbl);
    fee->addWidget(AdvEdit_glf);
    grid->addWidget(new QLabel(u"管理费%："_s, footer), 0, 6, Qt::AlignRight);
    grid->addLayout(fee, 0, 7);
    auto *tax = new QHBoxLayout;
    tax->addWidget(AdvEdit_sjbl);
    tax->addWidget(AdvEdit_sj);
    grid->addWidget(new QLabel(u"税  金%："_s, footer), 0, 8, Qt::AlignRight);
    grid->addLayout(tax, 0, 9);
    cell(1, 0, u"合计费用："_s, AdvEdit_zje);
    cell(1, 2, u"实收金额："_s, AdvEdit_ssje);
    cell(1, 4, u"优惠金额："_s, AdvEdit_yhje);
    cell(1, 6, u"优惠折扣："_s, AdvEdit_yhzk);
    cell(1, 8, u"欠款金额："_s, AdvEdit_qkje);
    auto *repay = new QHBoxLayout;
    repay->addWidget(CheckBox_hkrq);
    repay->addWidget(DateTimePicker_hkrq);
    grid->addLayout(repay, 1, 10, 1, 2);
    cell(2, 0, u"付款方式："_s, AdvComboBox_fkfs);
    grid->addWidget(CheckBox_yfk, 2, 2, Qt::AlignRight);
    grid->addWidget(AdvEdit_yfk, 2, 3);
    cell(2, 4, u"经办人："_s, AdvComboBox_jbr);
    cell(2, 6, u"接待员："_s, AdvComboBox_Jdy);
    grid->addWidget(new QLabel(u"备注说明："_s, footer), 2, 8, Qt::AlignRight);
    grid->addWidget(AdvEdit_bz, 2, 9, 1, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox2);
    bottom->addStretch();
    bottom->addLayout(buttons.layout);
    grid->addLayout(bottom, 3, 0, 1, 12);
    // Column 11 takes the spare width, so widening the window stretches the remark and not the
    // amount fields.
    grid->setColumnStretch(11, 1);
    return footer;
}

// Empty or unreadable text counts as zero, so clearing the discount field means no discount
// instead of an error.
Currency TF_wx_wxd::amountOf(const QLineEdit *e) const
{
    return Currency::parse(e->text().trimmed()).value_or(Currency());
}

int TF_wx_wxd::amountDecimals() const
{
    return U_Public::htxsw;
}

void TF_wx_wxd::showAmounts()
{
    const int d = amountDecimals();
    const repair::RepairAmounts &a = m_amounts;
    AdvEdit_pjje->setText(a.parts.toString(d));
    AdvEdit_wxje->setText(a.labour.toString(d));
    // The other charges, the fee, the tax and the deduction keep two decimals whatever
    // amountDecimals says; the remaining amounts follow that setting.
    AdvEdit_qtje->setText(a.other.toString(2));
    AdvEdit_glfbl->setText(QString::number(a.feeRate, 'f', 2));
    AdvEdit_glf->setText(a.fee.toString(2));
    AdvEdit_sjbl->setText(QString::number(a.taxRate, 'f', 2));
    AdvEdit_sj->setText(a.tax.toString(2));
    AdvEdit_zje->setText(a.total.toString(d));
    AdvEdit_ssje->setText(a.paid.toString(d));
    AdvEdit_yhje->setText(a.discount.toString(d));
    AdvEdit_yhzk->setText(QString::number(a.billRate, 'f', 3));
    AdvEdit_qkje->setText(a.debt.toString(d));
    AdvEdit_yfk->setText(a.deduction.toString(2));
}

// Has to run after each change to the service or parts lines, since the footer does not watch the
// datasets. The other charges are passed back unchanged because they come from the footer and not
// from the lines.
void TF_wx_wxd::linesChanged()
{
    repair::setCharges(m_amounts, linesSum(*CDS_Pj, u"zje"), linesSum(*CDS_Wx_Items, u"ze"), m_amounts.other);
    showAmounts();
}

void TF_wx_wxd::chargesTyped()
{
    // Text that is not a number gives a rate of 0, so an emptied rate field switches that charge
    // off.
    const double feeRate = AdvEdit_glfbl->text().trimmed().toDouble();
    const double taxRate = AdvEdit_sjbl->text().trimmed().toDouble();
    const Currency other = amountOf(AdvEdit_qtje);
    // Leaving a field without changing its value ends here, so stepping through the footer does
    // not run the charge calculation again.
    if (feeRate == m_amounts.feeRate && taxRate == m_amounts.taxRate && other == m_amounts.other) {
        return;
    }
    // The rates must be stored before the call: setCharges gets the parts, labour and other
    // charges as arguments, but the rates only through m_amounts.
    m_amounts.feeRate = feeRate;
    m_amounts.taxRate = taxRate;
    repair::setCharges(m_amounts, m_amounts.parts, m_amounts.labour, other);
    showAmounts();
}

// Runs when the field is left and again at the start of a save. Only a changed amount goes to
// setPaid, so a repeated call with the same text is harmless, while the refresh still restores the
// standard form of the text.
void TF_wx_wxd::paidTyped()
{
    const Currency paid = amountOf(AdvEdit_ssje);
    if (paid != m_amounts.paid) {
        repair::setPaid(m_amounts, paid);
    }
    showAmounts();
}

void TF_wx_wxd::discountTyped()
{
    const Currency discount = amountOf(AdvEdit_yhje);
    if (discount != m_amounts.discount) {
        repair::setDiscount(m_amounts, discount);
    }
    showAmounts();
}

void TF_wx_wxd::billRateTyped()
{
    const double rate = AdvEdit_yhzk->text().trimmed().toDouble();
    if (rate != m_amounts.billRate) {
        repair::setBillRate(m_amounts, rate);
    }
    showAmounts();
}

// After the deduction has been applied the focus goes to the paid amount, the next figure the
// cashier has to confirm.
void TF_wx_wxd::deductionClicked()
{
    repair::setDeductionTicked(m_amounts, CheckBox_yfk->isChecked());
    showAmounts();
    AdvEdit_ssje->setFocus();
}

void TF_wx_wxd::paymentMethodChosen()
{
    // The choice is kept under the window's object name, so renaming the window would lose the
    // stored payment method.
    core::IniFile(u"SysSetup.ini"_s).writeString(objectName(), u"AdvComboBox_fkfs"_s, AdvComboBox_fkfs->currentText());
    // Whether a method counts as on account is looked up from its name in Settlement_qk. NextSheet
    // repeats this lookup because it starts with fresh amounts.
    repair::setPaymentMethod(m_amounts, U_Public::isOnAccount(Settlement_qk, AdvComboBox_fkfs->currentText()));
    showAmounts();
}

// --- save

bool TF_wx_wxd::registerPlate()
{
    // Returns false only when the save has to stop: the owner query failed, or the user agreed to
    // register the vehicle and then gave up. A vehicle already filed under KhID passes without a
    // question.
    const QString plate = AdvComboBox_cphm->currentText().trimmed();
    ClientDataSet owner;
    if (!U_Public::Select_SQL(repair::plateOwnerSql(plate, memberMode()), owner)) {
        return false;
    }
    // Only the first row is compared. A plate filed under another party falls through to the same
    // question as a plate that is not on file at all.
    if (!owner.IsEmpty()) {
        owner.First();
        if (owner.fieldAt(0).asString() == KhID) {
            return true;
        }
    }
    const QString question =
        memberMode() ? u"该会员的车辆信息不存在，是否要保存？"_s : u"该客户的车辆信息不存在，是否要保存？"_s;
    // Answering no declines the registration but not the save, so the order goes on with the plate
    // as typed.
    if (!core::dialogs().ask(question, u"系统提示"_s)) {
        return true;
    }
    if (memberMode()) {
        const QString card = members::addMember();
        if (card.trimmed().isEmpty()) {
            return false;
        }
        // The new card becomes the party of this order, and fillHeader later writes this KhID into
        // the bill. An empty card means that nobody was added and stops the save.
        KhID = card.trimmed();
        return true;
    }
    // The entry window starts with what was already typed on the order, so the user need not enter
    // the customer and vehicle twice.
    const master_data::CustomerPreset preset{
        AdvEdit_khmc->text(), AdvEdit_lxr->text(),           AdvEdit_lxdh->text(), plate,
        AdvEdit_cx->text(),   AdvComboBox_ys->currentText(), AdvEdit_fdjh->text(), AdvEdit_cjh->text()};
    const std::optional<master_data::CustomerContact> added = master_data::addCustomer(preset);
    if (!added) {
        return false;
    }
    // The user may have changed these values while adding the customer. They are copied back
    // because fillHeader reads the fields and KhID, and the bill has to agree with the new record.
    AdvEdit_khmc->setText(added->name);
    AdvEdit_lxr->setText(added->linkman);
    AdvEdit_lxdh->setText(added->tel);
    KhID = added->code.trimmed();
    return true;
}

void TF_wx_wxd::Button1Click()
{
    // F5 can start the save while the cursor is still in the paid field, before editingFinished
    // has run. Taking the amount over here keeps the checks and the bill from using the previous
    // payment.
    paidTyped();
    // The field checks come first, so no customer or member is registered for an order that would
    // be refused anyway.
    if (fieldsRefused() || !registerPlate()) {
        return;
    }
    // Cancelling the choice leaves the order on screen and sends nothing. A registration made just
    // before stays in place.
    const std::optional<pickers::SaveMode> mode = pickers::chooseSaveMode(saveModeRequest());
    if (!mode) {
        return;
    }
    if (*mode == pickers::SaveMode::Temporary) {
        SaveTemp();
    } else {
        SaveWxd();
    }
}

// Returns true when the order must not be saved; by then the user has seen the message and the
// focus is on the field to correct. The debt is taken from m_amounts and not from the text, so the
// amounts must be up to date before the call.
bool TF_wx_wxd::fieldsRefused()
{
    const repair::SaveChecks checks{CDS_Wx_Items->RecordCount(),
                                    CDS_Pj->RecordCount(),
                                    AdvEdit_khmc->text(),
                                    AdvComboBox_jbr->currentText(),
                                    AdvComboBox_fkfs->currentText(),
                                    AdvComboBox_wxlb->currentText(),
                                    AdvComboBox_cphm->currentText(),
                                    memberMode(),
                                    CheckBox_yfk->isEnabled(),
                                    CheckBox_yfk->isChecked(),
                                    m_amounts.debt};
    const std::optional<repair::SaveRefusal> refusal = repair::saveRefusal(checks);
    if (!refusal) {
        return false;
    }
    core::dialogs().inform(refusal->message);
    // The refusal's focus value is used directly as an index, so this order must match that
    // enumeration: 0 is the service grid and 6 the paid amount. A new focus target needs an entry
    // at its own position here.
    QWidget *focus[] = {DBGridEh1,        AdvEdit_khmc,     AdvComboBox_jbr, AdvComboBox_fkfs,
                        AdvComboBox_wxlb, AdvComboBox_cphm, AdvEdit_ssje};
    focus[int(refusal->focus)]->setFocus();
    return true;
}

// Collects the figures shown beside the choice of save mode. The last caption depends on the mode:
// members pay from a stored value card, while customers see the caption of the prepayment box.
pickers::SaveModeRequest TF_wx_wxd::saveModeRequest() const
{
    pickers::SaveModeRequest request;
    request.amounts = {{u"应收金额："_s, m_amounts.total.toDouble()},
                       {u"实收金额："_s, m_amounts.paid.toDouble()},
                       {u"优惠金额："_s, m_amounts.discount.toDouble()},
                       {u"欠款金额："_s, m_amounts.debt.toDouble()},
                       {memberMode() ? u"储值卡付款："_s : CheckBox_yfk->text(), m_amounts.deduction.toDouble()}};
    return request;
}

// Copies the screen into the single header dataset that both kinds of save send. It has to run
// right before sending, because later edits to the fields do not reach CDS_Dj by themselves.
void TF_wx_wxd::fillHeader()
{
    repair::RepairHeader h;
    h.billDate = DateTimePicker_djrq->date();
    // The day comes from the date field and can differ from today, while the time is the moment of
    // saving.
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
    h.paymentMethod = AdvComboBox_fkfs->currentText();
    h.remark = AdvEdit_bz->text();
    h.operatorId = U_Public::Uses_ID;
    h.operatorName = U_Public::U_Name;
    h.branchId = U_Public::Chain_ID;
    // These two IDs tie the bill to the quotation or temporary bill it came from. NextSheet clears
    // them so that the following order is not linked to the same source.
    h.quotationId = Quotations_ID;
    h.temporaryId = Temp_ID;
    h.begin = DateTimePicker_jcsj->dateTime();
    h.end = DateTimePicker_yjsj->dateTime();
    h.fuel = AdvEdit_yl->text();
    // Text that is not a whole number gives a mileage of 0, as does an empty field.
    h.mileage = AdvEdit_lcs->text().trimmed().toInt();
    h.senderPhone = AdvEdit_sxrdh->text();
    h.fault = AdvEdit_gzms->text();
    h.engineNo = AdvEdit_fdjh->text();
    h.vin = AdvEdit_cjh->text();
    // The date field holds a default even when the box is not ticked, so the date is passed on
    // only when the user asked for it. The repayment date below follows the same rule.
    if (CheckBox_xcby->isChecked()) {
        h.nextService = DateTimePicker_xcby->date();
    }
    h.nextMileage = AdvEdit_xcbylc->text().trimmed().toInt();
    h.insurer = AdvComboBox_bxgs->currentText();
    h.assessor = AdvEdit_dsy->text();
    if (CheckBox_hkrq->isChecked()) {
        h.repaymentDate = DateTimePicker_hkrq->date();
    }
    repair::fillHeader(*CDS_Dj, h, m_amounts);
}

bool TF_wx_wxd::SaveTemp()
{
    // The question appears only if a part is marked as transferred, because a temporary save
    // cannot carry out the transfer. Answering no returns before the header is filled or anything
    // is sent.
    if (repair::hasTransferredPart(*CDS_Pj) &&
        !core::dialogs().ask(u"配件信息中有调货的配件，临时保存后无法实现调货功能，是否继续保存?"_s, u"系统提示"_s)) {
        return false;
    }
    core::WaitCursor wait;
    fillHeader();
    // The header, service lines, parts and commissions travel in one call. If it fails, the
    // function returns before NextSheet, so the order stays on screen and can be saved again.
    if (!core::callServer(core::prefix::hint, [this](TServerMethods1Client &server) {
            return server.Save_Temp_Wx(U_Public::Client_Database, U_Public::Result_Str, CDS_Dj->packet(),
                                       CDS_Wx_Items->packet(), CDS_Pj->packet(), CDS_Wx_Items_Ygtc->packet());
        })) {
        return false;
    }
    NextSheet();
    return true;
}

bool TF_wx_wxd::CheckXyed()
{
    // The caption of Label_khqk is the only sign here of whether the balance beside it is a debt
    // of the customer. Changing that caption elsewhere without changing this comparison would
    // alter the credit check.
    const repair::CreditCheck check{C_Xyed, Label_khqk->text() == u"客户欠款："_s, amountOf(AdvEdit_khqk),
                                    m_amounts.debt, U_Public::Setup_Xyed};
    switch (repair::creditVerdict(check)) {
    case repair::CreditVerdict::Pass:
        return true;
    case repair::CreditVerdict::Ask:
        // Here the limit is only a warning and the user's answer decides; a Refuse verdict gives
        // no choice.
        return core::dialogs().ask(sales::creditQuestion(C_Xyed), u"系统提示"_s);
    case repair::CreditVerdict::Refuse:
        core::dialogs().inform(sales::creditRefusal(C_Xyed));
        return false;
    }
    // Reached only for a value outside the three cases, and then the save is refused.
    return false;
}

bool TF_wx_wxd::SaveWxd()
{
    // Members go through CheckMemberPass and customers through the credit limit, never both.
    // Either one stops the save before the header is filled or the server is called.
    if (memberMode() ? !U_Public::CheckMemberPass(KhID) : !CheckXyed()) {
        return false;
    }
    QString number;
    {
        // The inner block ends the wait cursor before afterSettlement runs, so the message, the
        // upload and the printing do not happen under it.
        core::WaitCursor wait;
        fillHeader();
        // The server call fills in the bill number through the captured reference, and
        // afterSettlement needs it for the upload and the print.
        if (!core::callServer(core::prefix::hint, [this, &number](TServerMethods1Client &server) {
                return server.Save_Wxd(U_Public::Client_Database, U_Public::Result_Str, number, CDS_Dj->packet(),
                                       CDS_Wx_Items->packet(), CDS_Pj->packet(), CDS_Wx_Items_Ygtc->packet());
            })) {
            return false;
        }
    }
    afterSettlement(number);
    return true;
}

// Runs only once the server has accepted the bill. The message and the upload read the party,
// vehicle and amounts from the screen, so both must come before NextSheet clears them.
void TF_wx_wxd::afterSettlement(const QString &number)
{
    if (U_Public::khxf_sms) {
        sendSms();
    }
    if (U_Public::Qcdzda.Qy) {
        uploadToArchive(number);
    }
    // The tick is read before the sheet is reset. Printing can wait until afterwards because it
    // needs only the bill number and not the fields.
    const bool print = CheckBox2->isChecked();
    NextSheet();
    if (print) {
        U_Print::Print_Wxd_Cx(number, false, false);
    }
}

void TF_wx_wxd::sendSms()
{
    U_Record::Thyxx_SMS sms;
    sms.hykh = KhID;
    sms.hymc = sms.khmc = AdvEdit_khmc->text();
    sms.lxdh = AdvEdit_lxdh->text();
    sms.ysje = m_amounts.total;
    // The amount received is worked out as what is neither waived nor owed: a total of 500 with a
    // discount of 20 and a debt of 100 gives 380.
    sms.ssje = sms.xfje = m_amounts.total - m_amounts.discount - m_amounts.debt;
    sms.yhje = m_amounts.discount;
    sms.qkje = m_amounts.debt;
    // The balance is queried for members only; for a customer it stays zero.
    sms.knje = memberMode() ? U_Public::Get_knje(KhID) : Currency();
    sms.SMS_nr = U_Public::khxf_nr;
    sms.Sms_lx = u"客户消费"_s;
    sms.xfmc = U_Public::Get_Wxxmmc(*CDS_Wx_Items);
    sms.CarNo = AdvComboBox_cphm->currentText();
    sms.Send_zt = true;
    messaging::sendCustomerConsumptionSms(sms);
}

void TF_wx_wxd::uploadToArchive(const QString &number)
{
    // The upload call takes no arguments and the data travels in this global record, so its fields
    // must be set before uploadSettledBill. The dates are stored twice, once without and once with
    // dashes.
    U_Public::TQcdzda &q = U_Public::Qcdzda;
    const QDate entry = DateTimePicker_jcsj->date();
    const QDate today = QDate::currentDate();
    q.vin = AdvEdit_cjh->text();
    q.vehicleplatenumber = AdvComboBox_cphm->currentText().trimmed();
    q.repairdate = entry.toString(u"yyyyMMdd"_s);
    q.repairdate1 = entry.toString(u"yyyy-MM-dd"_s);
    q.repairmileage = AdvEdit_lcs->text();
    // The settlement day is today's date, even if the bill date on the order is different.
    q.settledate = today.toString(u"yyyyMMdd"_s);
    q.settledate1 = today.toString(u"yyyy-MM-dd"_s);
    q.faultdescription = AdvEdit_gzms->text();
    q.costlistcode = number;
    archive_upload::uploadSettledBill();
}

// Fills the print record from the screen and m_amounts, so an order can be previewed before it has
// a number or has been saved.
void TF_wx_wxd::fillPrint(U_Record::TPrint_Wxd &p) const
{
    const repair::RepairAmounts &a = m_amounts;
    p.khmc = AdvEdit_khmc->text();
    p.lxr = AdvEdit_lxr->text();
    p.lxdh = AdvEdit_lxdh->text();
    p.rq = DateTimePicker_djrq->date().toString(u"yyyy-MM-dd"_s);
    p.CarNo = AdvComboBox_cphm->currentText();
    p.C_Type = AdvEdit_cx->text();
    p.Personnel_Name = AdvComboBox_jbr->currentText();
    p.Other_je = a.other;
    p.zje = a.total;
    // The amount due is the total, as the settled bill's reprint prints it.
    p.ysje = a.total;
    p.ssje = a.paid;
    p.yhje = a.discount;
    p.qkje = a.debt;
    p.pjje = a.parts;
    p.wxje = a.labour;
    // Parts and labour without the other charges, the fee and the tax: 300 and 200 print as 500
    // here even if the total is higher.
    p.pjwxje = a.parts + a.labour;
    p.fkfs = AdvComboBox_fkfs->currentText();
    p.bz = AdvEdit_bz->text();
    p.gzms = AdvEdit_gzms->text();
    p.wxlb = AdvComboBox_wxlb->currentText();
    p.Begin_Date_Time = DateTimePicker_jcsj->dateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
    p.End_Date_Time = DateTimePicker_yjsj->dateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
    p.yl = AdvEdit_yl->text();
    p.lcs = AdvEdit_lcs->text();
    p.fdjh = AdvEdit_fdjh->text();
    p.cjh = AdvEdit_cjh->text();
    p.U_name = U_Public::U_Name;
    p.Drivers_Tel = AdvEdit_sxrdh->text();
    p.yfk = a.deduction.isZero() ? u"0.00"_s : a.deduction.toString(2);
    p.Next_By = CheckBox_xcby->isChecked() ? DateTimePicker_xcby->date().toString(u"yyyy-MM-dd"_s) : QString();
    // As in CheckXyed, the label's caption tells whether the balance is a debt. This bill's own
    // debt and deduction are passed along with it.
    p.khQkje =
        sales::printedBalance(amountOf(AdvEdit_khqk), Label_khqk->text() == u"客户欠款："_s, a.debt, a.deduction);
    p.Knje = memberMode() ? U_Public::Get_knje(KhID) : Currency();
    p.Next_Lc = AdvEdit_xcbylc->text().trimmed().toInt();
    p.Bxgs = AdvComboBox_bxgs->currentText();
    p.Bxgs_Dsy = AdvEdit_dsy->text();
    p.Glf = a.fee;
    p.Sjje = a.tax;
    p.jf = int(KhHyjf);
    p.Wx_Jdy = AdvComboBox_Jdy->currentText();
    p.Car_Ys = AdvComboBox_ys->currentText();
}

void TF_wx_wxd::PreviewBill()
{
    U_Record::TPrint_Wxd print;
    fillPrint(print);
    U_Print::Print_Wxd(print, *CDS_Wx_Items, *CDS_Pj, true);
}

void TF_wx_wxd::OpenTemporaryBill()
{
    if (const std::optional<repair::TemporaryRepairBill> bill = repair::openRepairTemporaryBills(this)) {
        loadTemporaryBill(*bill);
    }
}

void TF_wx_wxd::loadTemporaryBill(const repair::TemporaryRepairBill &bill)
{
    const bool member = bill.KhHyZt == 1;
    // Asked before anything is emptied, so declining leaves the current order untouched.
    if (!confirmDiscard()) {
        return;
    }
    CDS_Wx_Items->emptyDataSet();
    CDS_Pj->emptyDataSet();
    setMemberMode(member);
    ClientDataSet party;
    // If the party is still on file, the record supplies the current details, and takeMember or
    // takeCustomer also receives the plate and the bill ID. That is why this path returns without
    // calling OpenCar itself.
    if (U_Public::Select_SQL(member ? repair::memberByIdSql(bill.Provide_id) : repair::customerByIdSql(bill.Provide_id),
                             party) &&
        !party.IsEmpty()) {
        party.First();
        member ? takeMember(party, bill.CarNO, bill.ID) : takeCustomer(party, bill.CarNO, bill.ID);
        return;
    }
    // Without a party record, the name, contact and phone kept with the temporary bill are used
    // instead. The vehicle is opened even if this query finds nothing.
    if (U_Public::Select_SQL(repair::temporaryPartySql(bill.ID, bill.CarNO), party) && !party.IsEmpty()) {
        party.First();
        AdvEdit_khmc->setText(party.FieldByName(u"Provide_Name").asString());
        AdvEdit_lxr->setText(party.FieldByName(u"Temp_Lxr").asString());
        AdvEdit_lxdh->setText(party.FieldByName(u"Temp_Lxdh").asString());
    }
    AdvComboBox_cphm->setEditText(bill.CarNO);
    OpenCar(bill.CarNO, bill.ID);
}

// Prepares the window for the next order. Amounts are reset last, after the lines and the party
// are gone, so that the footer shows an empty order.
void TF_wx_wxd::NextSheet()
{
    const QDate today = QDate::currentDate();
    DateTimePicker_djrq->setDate(today);
    Quotations_ID.clear();
    Temp_ID.clear();
    CDS_Wx_Items->emptyDataSet();
    // Emptying the rows does not remove a sort order, so the index is dropped separately, here and
    // for the parts.
    CDS_Wx_Items->clearIndex();
    CDS_Wx_Items_Ygtc->emptyDataSet();
    CDS_Pj->emptyDataSet();
    CDS_Pj->clearIndex();
    clearCounterparty();
    AdvEdit_bz->clear();
    CheckBox_hkrq->setChecked(false);
    CheckBox_xcby->setChecked(false);
    // Both dates are only defaults behind boxes that have just been unticked. addMonths falls back
    // to the last day of a shorter month, so one month after 31 January is the end of February.
    DateTimePicker_hkrq->setDate(today.addMonths(1));
    DateTimePicker_xcby->setDate(today.addMonths(U_Public::Setup_byrq));
    AdvComboBox_bxgs->setCurrentIndex(-1);
    AdvComboBox_bxgs->setEditText(QString());
    AdvEdit_dsy->clear();
    AdvComboBox_ys->setEditText(QString());
    AdvEdit_xcbylc->setText(u"0"_s);
    if (!U_Public::Ht_Myyg.isEmpty()) {
        // A name missing from the list gives index -1, which leaves the handler empty.
        AdvComboBox_jbr->setCurrentIndex(AdvComboBox_jbr->findText(U_Public::Ht_Myyg));
    }
    m_amounts = repair::RepairAmounts{};
    // The fresh record has lost the on-account flag while the payment method stays chosen, so the
    // flag must be derived again before the charges are calculated.
    m_amounts.onAccount = U_Public::isOnAccount(Settlement_qk, AdvComboBox_fkfs->currentText());
    repair::setCharges(m_amounts, {}, {}, {});
    showAmounts();
}
