// The member documents: the dispatch by Sys_Setup.ini [Print] and the template forms.
#include "printing/U_Print_member.h"

#include "base/client_settings.h"
#include "base/dialogs.h"
#include "printing/U_Print.h"
#include "printing/U_Print_detail.h"
#include "printing/member_doc_data.h"

#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Print {

namespace {

using detail::TemplatePrint;
using namespace member;

// Prints a member document in the form chosen in Sys_Setup.ini: a report template for forms 0 to
// 2, a receipt for form 3, and nothing for another value or when the document's switch is off.
// Each public print function gives dispatch its document kind and two callbacks, of which at most
// one runs. A template callback builds a TemplatePrint, sets the variables and previews or prints,
// while a receipt callback returns a result that dispatch reports to the operator. Lookups that
// can fail come before the TemplatePrint, so a failed one leaves the shared report untouched.
struct DocumentKeys
{
    // The three pointers refer to string literals, which live as long as the program, so the
    // struct can be returned by value without copying text.
    const char16_t *switchKey;
    const char16_t *formKey;
    const char16_t *templateStem;
};

DocumentKeys keysOf(MemberDocument document)
{
    switch (document) {
    case MemberDocument::Czk:
        return {u"CheckBox_Print_Czk", u"AdvComboBox_Czk", u"Card"};
    case MemberDocument::Tc:
        return {u"CheckBox_Print_Tc", u"AdvComboBox_Tc", u"Package"};
    case MemberDocument::CzkT:
        return {u"CheckBox_Print_CzkT", u"AdvComboBox_CzkT", u"Card_T"};
    case MemberDocument::TcT:
        return {u"CheckBox_Print_TcT", u"AdvComboBox_TcT", u"Package_T"};
    case MemberDocument::Hyxf:
        // Leaves the switch for the return below, which also serves as the result for a value
        // outside the enumeration.
        break;
    }
    return {u"CheckBox_Print_Hyxf", u"AdvComboBox_Hyxf", u"Consumption"};
}

// Also the exclusive upper limit of the template forms: 0, 1 and 2 name a template, 3 is the
// receipt. Another template form would have to move this number, and with it the meaning of saved
// settings.
constexpr int receiptForm = 3;

// The template forms' outcome goes to the operator through TemplatePrint; the receipts' here.
void tellReceiptOutcome(const receipt::ReceiptResult &result)
{
    switch (result.outcome) {
    case receipt::ReceiptOutcome::Printed:
        return;
    case receipt::ReceiptOutcome::NoPrinter:
    case receipt::ReceiptOutcome::PrinterUnavailable:
        core::dialogs().plain(u"打印失败:打印机驱动出错"_s);
        return;
    case receipt::ReceiptOutcome::Failed:
        // The error text is not empty here, because dispatch skips this function for a Failed
        // result without one.
        core::dialogs().plain(u"打印失败:"_s + result.error);
        return;
    }
}

// Runs the template form or the receipt form of a document; other forms print nothing. A document
// whose switch is off prints nothing either; when the operator `asked` for it (a reprint), he is
// told why.
template <typename Template, typename Receipt>
void dispatch(MemberDocument document, Template &&templateForm, Receipt &&receiptForm58, bool asked = false)
{
    const MemberPrintChoice choice = memberPrintChoice(document);
    if (!choice.print) {
        if (asked) {
            core::dialogs().plain(u"打印失败:“系统参数”中没有开启该单据的打印"_s);
        }
        return;
    }
    // A form of -1 or 4 matches neither branch and prints nothing, without a message, even when
    // the operator asked.
    if (choice.form >= 0 && choice.form < receiptForm) {
        templateForm(memberTemplateFile(document, choice.form));
    } else if (choice.form == receiptForm) {
        const receipt::ReceiptResult result = receiptForm58();
        // An empty result error with Failed means the receipt stopped on a failed query, which the
        // call convention has already shown.
        if (result.outcome != receipt::ReceiptOutcome::Failed || !result.error.isEmpty()) {
            tellReceiptOutcome(result);
        }
    }
}

// Shared by the top-up and the refund form. The points come from the looked-up card, the other
// values from the caller's record.
void setCardVariables(TemplatePrint &print, const U_Record::THycz &Hycz, const CardValues &card)
{
    print.set(u"会员卡号"_s, Hycz.hykh);
    print.set(u"会员姓名"_s, Hycz.hymx);
    print.set(u"会员类型"_s, Hycz.hylx);
    print.set(u"联系电话"_s, Hycz.lxdh);
    print.set(u"交费日期"_s, Hycz.czrq);
    print.set(u"会员积分"_s, points(card.points));
}

void Print_hyjf_Czk_Dj(const QString &templateFile, const U_Record::THycz &Hycz)
{
    // Without card values there is no document; the function ends here and adds no message of its
    // own.
    const std::optional<CardValues> card = cardValues(Hycz.hykh);
    if (!card) {
        return;
    }
    TemplatePrint print(templateFile);
    if (!print.ok()) {
        return;
    }
    setCardVariables(print, Hycz, *card);
    print.set(u"交费金额"_s, yuan(Hycz.czje));
    print.set(u"实际存入"_s, yuan(Hycz.sjcr));
    // The balance is the looked-up card's, whereas the amounts around it come from the record.
    print.set(u"卡内金额"_s, yuan(card->money));
    print.set(u"现金交费"_s, yuan(Hycz.xj));
    print.set(u"信用卡交费"_s, yuan(Hycz.xyk));
    print.set(u"代金券交费"_s, yuan(Hycz.djq));
    print.set(u"微信交费"_s, yuan(Hycz.wx));
    print.set(u"支付宝交费"_s, yuan(Hycz.zfb));
    print.set(u"备注"_s, Hycz.bz);
    print.set(u"操作员"_s, Hycz.u_name);
    // The card and package forms always preview and leave the print switches as they were.
    print.finishPreview();
}

void Print_hyjf_Czk_Dj_TF(const QString &templateFile, const U_Record::THycz &Hycz)
{
    const std::optional<CardValues> card = cardValues(Hycz.hykh);
    if (!card) {
        return;
    }
    TemplatePrint print(templateFile);
    if (!print.ok()) {
        return;
    }
    setCardVariables(print, Hycz, *card);
    // The same record fields as for a top-up go out under the refund names, so czje is the
    // refunded amount here. The names must match the variables used in the template.
    print.set(u"退费金额"_s, yuan(Hycz.czje));
    print.set(u"实际存入"_s, yuan(Hycz.sjcr));
    print.set(u"卡内金额"_s, yuan(card->money));
    print.set(u"现金退费"_s, yuan(Hycz.xj));
    print.set(u"信用卡退费"_s, yuan(Hycz.xyk));
    print.set(u"代金券退费"_s, yuan(Hycz.djq));
    print.set(u"微信退费"_s, yuan(Hycz.wx));
    print.set(u"支付宝退费"_s, yuan(Hycz.zfb));
    print.set(u"美容顾问"_s, Hycz.yg);
    print.set(u"备注"_s, Hycz.bz);
    print.set(u"操作员"_s, Hycz.u_name);
    print.finishPreview();
}

void Print_hyjf_Tcjf_Dj(const QString &templateFile, const U_Record::THycz_Tcjf &r, const ClientDataSet &lines)
{
    TemplatePrint print(templateFile);
    if (!print.ok()) {
        return;
    }
    // The report points into `lines` until finishPreview() returns; the dataset belongs to the
    // caller and outlives this call.
    print.bind(u"RMDBDataSet1"_s, lines);
    print.set(u"会员卡号"_s, r.hykh);
    print.set(u"会员姓名"_s, r.hymx);
    print.set(u"交费日期"_s, r.czrq);
    print.set(u"会员类型"_s, r.hylx);
    // Unlike the card forms, the package forms look up no card: the points are those in the
    // record.
    print.set(u"会员积分"_s, points(r.hyjf));
    print.set(u"套餐总值"_s, yuan(r.tcje));
    print.set(u"交费金额"_s, yuan(r.jfje));
    print.set(u"现金交费"_s, yuan(r.xj));
    print.set(u"信用卡交费"_s, yuan(r.xyk));
    print.set(u"代金券交费"_s, yuan(r.djq));
    print.set(u"储值卡交费"_s, yuan(r.czk));
    print.set(u"微信交费"_s, yuan(r.wx));
    print.set(u"支付宝交费"_s, yuan(r.zfb));
    print.set(u"备注"_s, r.bz);
    print.set(u"美容顾问"_s, r.yg);
    print.set(u"操作员"_s, r.u_name);
    print.finishPreview();
}

void Print_hyjf_Tcjf_Dj_TF(const QString &templateFile, const U_Record::THycz_Tcjf &r, const ClientDataSet &lines)
{
    // The refunded lines come from a copy, so that the caller's dataset keeps its rows and filter.
    ClientDataSet refunded;
    // The copy is a local of this function, so it is still alive when finishPreview() reads the
    // bound rows.
    copyRefundedRows(lines, refunded);
    TemplatePrint print(templateFile);
    if (!print.ok()) {
        return;
    }
    print.bind(u"RMDBDataSet1"_s, refunded);
    print.set(u"会员卡号"_s, r.hykh);
    print.set(u"会员姓名"_s, r.hymx);
    print.set(u"交费日期"_s, r.czrq);
    print.set(u"会员积分"_s, points(r.hyjf));
    print.set(u"退费总值"_s, yuan(r.tcje));
    print.set(u"退费金额"_s, yuan(r.jfje));
    print.set(u"现金退费"_s, yuan(r.xj));
    print.set(u"信用卡退费"_s, yuan(r.xyk));
    print.set(u"代金券退费"_s, yuan(r.djq));
    print.set(u"储值卡退费"_s, yuan(r.czk));
    print.set(u"备注"_s, r.bz);
    print.set(u"美容顾问"_s, r.yg);
    print.set(u"操作员"_s, r.u_name);
    print.finishPreview();
}

void Print_Member_Consumption_DJ(const QString &templateFile, const U_Record::THyxx_Print &r, bool ShowPrint)
{
    ConsumptionLines lines;
    // Fills the services, products and packages bound below as three separate sources.
    if (!loadConsumptionLines(r.ID, lines)) {
        return;
    }
    // There are three outcomes. Without a plate number the list holds one empty text per vehicle
    // variable, so each variable is still set. With a plate it holds the vehicle's texts. A failed
    // read turns into an empty list, which the next test recognises; that works only because the
    // list of names is not itself empty.
    QStringList vehicle = r.CpNO.isEmpty() ? QStringList(vehicleVariableNames().size(), QString())
                                           : vehicleTexts(r.CpNO, r.hykh).value_or(QStringList());
    if (vehicle.isEmpty()) {
        return; // the vehicle could not be read; the call convention has said why
    }
    TemplatePrint print(templateFile);
    if (!print.ok()) {
        return;
    }
    print.bind(u"RMDBDataSet1"_s, lines.services);
    print.bind(u"RMDBDataSet2"_s, lines.products);
    print.bind(u"RMDBDataSet3"_s, lines.packages);
    print.set(u"会员卡号"_s, r.hykh);
    print.set(u"会员类型"_s, r.hyklx);
    print.set(u"会员姓名"_s, r.hyxm);
    print.set(u"联系电话"_s, r.lxdh);
    // "无" (none) in place of a card number means there is no card, so points and balance print as
    // fixed zeros whatever the record holds.
    const bool member = r.hykh != u"无"_s;
    print.set(u"会员积分"_s, member ? points(r.hyjf) : u"0分"_s);
    print.set(u"卡内余额"_s, member ? yuan2(r.knje) : u"0.00元"_s);
    print.set(u"消费总额"_s, yuan2(r.xfje));
    print.set(u"现金交费"_s, yuan2(r.xj));
    print.set(u"储值卡交费"_s, yuan2(r.czk));
    print.set(u"信用卡交费"_s, yuan2(r.xyk));
    print.set(u"代金券交费"_s, yuan2(r.djq));
    print.set(u"找零金额"_s, yuan2(r.zl));
    print.set(u"微信交费"_s, yuan2(r.wx));
    print.set(u"支付宝交费"_s, yuan2(r.zfb));
    print.set(u"本次积分"_s, points(r.bcjf));
    print.set(u"备注"_s, r.bz);
    print.set(u"操作员"_s, r.U_Name);
    print.set(u"车牌号码"_s, r.CpNO);
    const QStringList names = vehicleVariableNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Names and texts are paired by position, so vehicleTexts must keep the order of
        // vehicleVariableNames. value() yields an empty text if the list is too short.
        print.set(names[i], vehicle.value(i));
    }
    // The one template form here that can go straight to the printer: false prints, true previews,
    // and finish() sets the switches to match.
    print.finish(ShowPrint);
}

} // namespace

MemberPrintChoice memberPrintChoice(MemberDocument document)
{
    const DocumentKeys keys = keysOf(document);
    const core::IniFile ini(u"Sys_Setup.ini"_s);
    MemberPrintChoice choice;
    // An absent switch counts as off, so a document prints only after it has been enabled; an
    // absent form means template 0.
    choice.print = ini.readBool(u"Print"_s, QString::fromUtf16(keys.switchKey), false);
    choice.form = ini.readInteger(u"Print"_s, QString::fromUtf16(keys.formKey), 0);
    return choice;
}

QString memberTemplateFile(MemberDocument document, int form)
{
    if (form < 0 || form >= receiptForm) {
        return {};
    }
    // The stem, the form number and the extension are joined: Czk with form 1 gives "Card1.xml",
    // TcT with form 0 gives "Package_T0.xml". The guard above answers an empty name for the
    // receipt form.
    return QString::fromUtf16(keysOf(document).templateStem) + QString::number(form) + u".xml"_s;
}

void Print_hyjf_Czk(const U_Record::THycz &Hycz)
{
    // The callbacks capture by reference, which holds because dispatch runs them before it
    // returns.
    dispatch(
        MemberDocument::Czk, [&](const QString &file) { Print_hyjf_Czk_Dj(file, Hycz); },
        [&] { return Print_hyjf_Czk_58(Hycz); });
}

void Print_hyjf_Czk_TF(const U_Record::THycz &Hycz)
{
    dispatch(
        MemberDocument::CzkT, [&](const QString &file) { Print_hyjf_Czk_Dj_TF(file, Hycz); },
        [&] { return Print_hyjf_Czk_58_TF(Hycz); });
}

void Print_hyjf_Tcjf(const U_Record::THycz_Tcjf &Hycz_Tcjf, const ClientDataSet &CDS_Tcxx)
{
    // Without package lines nothing prints, and the operator gets no message; the settings are not
    // even read.
    if (CDS_Tcxx.IsEmpty()) {
        return;
    }
    dispatch(
        MemberDocument::Tc, [&](const QString &file) { Print_hyjf_Tcjf_Dj(file, Hycz_Tcjf, CDS_Tcxx); },
        [&] { return Print_hyjf_Tcjf_58(Hycz_Tcjf, CDS_Tcxx); });
}

void Print_hyjf_Tcjf_TF(const U_Record::THycz_Tcjf &Hycz_Tcjf, const ClientDataSet &CDS_Tcxx)
{
    // Tests the full dataset, before the refunded rows are picked out of it.
    if (CDS_Tcxx.IsEmpty()) {
        return;
    }
    dispatch(
        MemberDocument::TcT, [&](const QString &file) { Print_hyjf_Tcjf_Dj_TF(file, Hycz_Tcjf, CDS_Tcxx); },
        [&] { return Print_hyjf_Tcjf_58_TF(Hycz_Tcjf, CDS_Tcxx); });
}

// ShowPrint does two jobs: it tells dispatch to explain a switched-off document, and it selects
// preview or direct print in the template form. The receipt form does not receive it.
void Print_Member_Consumption(const U_Record::THyxx_Print &Hyxx_Print, bool ShowPrint)
{
    // ShowPrint is set by the reprints, which the operator asks for.
    dispatch(
        MemberDocument::Hyxf, [&](const QString &file) { Print_Member_Consumption_DJ(file, Hyxx_Print, ShowPrint); },
        [&] { return Print_Member_Consumption_58(Hyxx_Print); }, ShowPrint);
}

} // namespace U_Print
