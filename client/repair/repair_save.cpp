/*
 * Decides whether a repair order may be saved and writes its header row. saveRefusal checks the
 * entries, creditVerdict weighs a new debt against the customer's limit, and fillHeader puts the
 * values into a fresh one-row dataset. The three do not call each other; the first two only return
 * a result, so the caller has to ask the user and stop the save.
 */
#include "repair/repair_save.h"

#include "repair/repair_amounts.h"
#include "repair/repair_lines.h"

#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

// The order decides which message the user sees when several entries are wrong, since the first
// failure returns.
std::optional<SaveRefusal> saveRefusal(const SaveChecks &c)
{
    if (c.serviceLines == 0 && c.partLines == 0) {
        return SaveRefusal{u"请选择待换配件或维修项目！"_s, SaveField::ServiceGrid};
    }
    if (c.name.trimmed().isEmpty()) {
        return SaveRefusal{u"请选择客户或会员！"_s, SaveField::Name};
    }
    if (c.handler.isEmpty()) {
        return SaveRefusal{u"请选择经办人！"_s, SaveField::Handler};
    }
    if (c.paymentMethod.isEmpty()) {
        return SaveRefusal{u"请选择付款方式！"_s, SaveField::PaymentMethod};
    }
    if (c.category.isEmpty()) {
        return SaveRefusal{u"请选择维修类别！"_s, SaveField::Category};
    }
    if (c.plate.trimmed().isEmpty()) {
        return SaveRefusal{u"请选择车牌号码！"_s, SaveField::Plate};
    }
    // This comes before the sign check, so a negative debt also gets this message while an
    // available deduction is unticked.
    if (c.deductionEnabled && !c.debt.isZero() && !c.deductionTicked) {
        return SaveRefusal{u"该客户有预付款或储值卡内有余额，不能有欠款！"_s, SaveField::Paid};
    }
    if (c.debt < Currency()) {
        return SaveRefusal{u"欠款金额不能为负数，请调整后再保存！"_s, SaveField::Paid};
    }
    if (c.member && !c.debt.isZero()) {
        return SaveRefusal{u"会员消费不能欠款！"_s, SaveField::Paid};
    }
    return std::nullopt;
}

// Reaching the limit exactly already counts: with a limit of 1000 and an existing debt of 700, a
// bill debt of 299 passes and one of 300 does not. When the balance is not a debt, existingDebt is
// not weighed at all and the bill passes.
CreditVerdict creditVerdict(const CreditCheck &c)
{
    if (c.limit.isZero() || !c.balanceIsDebt || c.billDebt <= Currency() || c.limit > c.existingDebt + c.billDebt) {
        return CreditVerdict::Pass;
    }
    return c.setupXyed == 0 ? CreditVerdict::Ask : CreditVerdict::Refuse;
}

namespace {

constexpr char16_t minutes[] = u"yyyy-MM-dd hh:mm";
constexpr char16_t day[] = u"yyyy-MM-dd";

} // namespace

// The dataset must be created and a row appended before any field is set; Post then completes the
// row. Whatever the dataset held before is lost.
void fillHeader(ClientDataSet &d, const RepairHeader &h, const RepairAmounts &a)
{
    d.close();
    d.createDataSet(headerFields());
    d.Append();
    // Cuts a text to the declared size of its field, so a longer entry loses its end without a
    // message.
    auto text = [&d](QStringView field, const QString &value) {
        Field f = d.FieldByName(field);
        f.setString(value.left(f.def().size));
    };
    text(u"Date_Time", QDateTime(h.billDate, h.clock).toString(u"yyyy-MM-dd hh:mm:ss"_s));
    text(u"Provide_id", h.counterpartyId);
    text(u"Provide_Name", h.name);
    text(u"CarNO", h.plate.trimmed());
    text(u"bz", h.remark);
    text(u"Personnel_Name", h.handler);
    text(u"wxlb", h.category);
    text(u"u_id", h.operatorId);
    text(u"U_Name", h.operatorName);
    text(u"Quotations_ID", h.quotationId);
    text(u"Temp_ID", h.temporaryId);
    text(u"fkfs", h.paymentMethod);
    text(u"Car_Type", h.brandAndModel);
    text(u"ckmc", QString());
    text(u"Chain_ID", h.branchId);
    d.FieldByName(u"yfje").setCurrency(a.total);
    d.FieldByName(u"sfje").setCurrency(a.paid);
    d.FieldByName(u"yhje").setCurrency(a.discount);
    d.FieldByName(u"yfk").setCurrency(a.deductionTicked ? a.deduction : Currency());
    // A ticked repayment date is dropped when nothing is owed; the field is then empty text.
    text(u"HK_Date_Time",
         h.repaymentDate && !a.debt.isZero() ? h.repaymentDate->toString(QString::fromUtf16(day)) : QString());
    d.FieldByName(u"Other_je").setCurrency(a.other);
    text(u"Linkman", h.linkman);
    text(u"Tel", h.phone);
    d.FieldByName(u"pj_je").setCurrency(a.parts);
    d.FieldByName(u"wx_je").setCurrency(a.labour);
    // Begin and end are sent to the minute, while Date_Time above carries seconds.
    text(u"Begin_Date_Time", h.begin.toString(QString::fromUtf16(minutes)));
    text(u"End_Date_Time", h.end.toString(QString::fromUtf16(minutes)));
    text(u"yl", h.fuel);
    d.FieldByName(u"lcs").setInteger(h.mileage);
    text(u"sxr_Tel", h.senderPhone);
    text(u"gzms", h.fault);
    text(u"fdjh", h.engineNo);
    text(u"cjh", h.vin);
    text(u"Next_by", h.nextService ? h.nextService->toString(QString::fromUtf16(day)) : QString());
    d.FieldByName(u"KhHyZt").setInteger(h.member ? 1 : 0);
    text(u"CarType", h.brandAndModel);
    d.FieldByName(u"Next_Lc").setInteger(h.nextMileage);
    text(u"Bxgs", h.insurer);
    text(u"Bxgs_Dsy", h.assessor);
    d.FieldByName(u"Glf").setFloat(a.fee.toDouble());
    d.FieldByName(u"Sjje").setFloat(a.tax.toDouble());
    text(u"Wx_Jdy", h.receptionist);
    text(u"Car_Ys", h.colour);
    d.FieldByName(u"Glf_Bl").setFloat(a.feeRate);
    d.FieldByName(u"Sjje_Bl").setFloat(a.taxRate);
    d.Post();
}

} // namespace repair
