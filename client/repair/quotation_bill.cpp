/*
 * Builds the header row of a quotation, defines the fields of its service and part lines, checks
 * it before a save and writes the SQL that reloads its lines. Header values are looked up by field
 * name, so the field list and the code that fills it must change together. The reload queries name
 * their columns after the line fields and add master_gone, which those field lists do not hold.
 * Both queries end in the same filter, which separates services from parts by a flag.
 */
#include "repair/quotation_bill.h"

#include "repair/repair_queries.h"

#include <QStringList>
#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

// Gives 19 characters, which fits the 20 that the date fields hold.
constexpr auto quotationMoment = u"yyyy-MM-dd hh:mm:ss";

FieldDef textField(const QString &name, int size)
{
    return {name, FieldType::String, size};
}
FieldDef moneyField(const QString &name)
{
    return {name, FieldType::Currency, 0};
}
FieldDef realField(const QString &name)
{
    return {name, FieldType::Float, 0};
}
FieldDef integerField(const QString &name)
{
    return {name, FieldType::Integer, 0};
}

// Sizes matter beyond the definition: fillQuotationHeader cuts each text to the size given here.
QList<FieldDef> quotationHeaderFields()
{
    return {textField(u"rq"_s, 20),
            textField(u"C_ID"_s, 20),
            textField(u"C_Name"_s, 100),
            textField(u"C_Linkman"_s, 50),
            textField(u"C_Tel"_s, 50),
            textField(u"CarNO"_s, 50),
            textField(u"C_Type"_s, 50),
            moneyField(u"Other_je"_s),
            textField(u"bz"_s, 100),
            textField(u"Personnel_Name"_s, 50),
            moneyField(u"PJ_je"_s),
            moneyField(u"WX_je"_s),
            textField(u"wxlb"_s, 50),
            textField(u"Begin_Date_Time"_s, 20),
            textField(u"End_Date_Time"_s, 20),
            textField(u"yl"_s, 20),
            integerField(u"lcs"_s),
            textField(u"sxr_Tel"_s, 20),
            textField(u"gzms"_s, 100),
            textField(u"fdjh"_s, 50),
            textField(u"cjh"_s, 50),
            textField(u"u_id"_s, 20),
            textField(u"U_Name"_s, 50),
            textField(u"Quotations_ID"_s, 20),
            integerField(u"KhHyZt"_s),
            textField(u"Wx_Jdy"_s, 50),
            textField(u"ys"_s, 50)};
}

// Starts with a blank because it is appended straight after a join condition. `serviceFlag` is 1
// for service lines and 0 for part lines. The values go in through one arg call, so a "%1" inside
// an id is not taken for a placeholder. Sorting by Auto_ID gives the lines a fixed order.
QString quotationLineFilter(const QString &id, const QString &plate, int serviceFlag)
{
    return u" WHERE a.WX_ZT = %1 AND a.id = %2 AND %3 ORDER BY a.Auto_ID"_s.arg(
        sql::number(qint64(serviceFlag)), sql::quoted(id), samePlate(u"a.CarNO"_s, plate));
}

} // namespace

QList<FieldDef> quotationServiceFields()
{
    return {textField(u"R_id"_s, 50), textField(u"r_name"_s, 100), moneyField(u"dj"_s),
            realField(u"dzl"_s),      realField(u"sl"_s),          moneyField(u"ze"_s),
            textField(u"bz"_s, 200),  moneyField(u"R_Expense"_s),  moneyField(u"R_FetchMoney"_s),
            textField(u"R_BZ"_s, 100)};
}

// The line total is called zje here but ze in the service fields, so code that handles both kinds
// of line must be given the name.
QList<FieldDef> quotationPartFields()
{
    return {textField(u"p_id"_s, 50),    textField(u"p_name"_s, 100), moneyField(u"dj"_s),
            realField(u"dzl"_s),         realField(u"sl"_s),          moneyField(u"zje"_s),
            textField(u"bz"_s, 200),     textField(u"P_Unit"_s, 50),  textField(u"p_type"_s, 50),
            textField(u"P_Brand"_s, 50), textField(u"w_name"_s, 50),  textField(u"T_P_Tm"_s, 20),
            textField(u"cx"_s, 50)};
}

// The row has to be appended before any field is set, and Post comes last to store it. Each field
// of quotationHeaderFields gets a value here; a field added there needs its own line here.
void fillQuotationHeader(ClientDataSet &d, const QuotationHeader &h)
{
    d.close();
    d.createDataSet(quotationHeaderFields());
    d.Append();
    // For text fields only: money and integer fields are declared with size 0, so left() would cut
    // their value to nothing. A 120-character remark is stored as its first 100 characters,
    // without a message.
    auto put = [&d](QStringView field, const QString &value) {
        Field f = d.FieldByName(field);
        f.setString(value.left(f.def().size));
    };
    put(u"rq", QDateTime(h.billDate, h.clock).toString(QString::fromUtf16(quotationMoment)));
    put(u"C_ID", h.counterpartyId);
    put(u"C_Name", h.name);
    put(u"C_Linkman", h.linkman);
    put(u"C_Tel", h.phone);
    put(u"CarNO", h.plate.trimmed());
    put(u"C_Type", h.brandAndModel);
    d.FieldByName(u"Other_je").setCurrency(h.other);
    put(u"bz", h.remark);
    put(u"Personnel_Name", h.handler);
    d.FieldByName(u"PJ_je").setCurrency(h.partsEstimate);
    d.FieldByName(u"WX_je").setCurrency(h.labourEstimate);
    put(u"wxlb", h.category);
    // An unset begin or end time formats as an empty string, so the field is stored empty.
    put(u"Begin_Date_Time", h.begin.toString(QString::fromUtf16(quotationMoment)));
    put(u"End_Date_Time", h.end.toString(QString::fromUtf16(quotationMoment)));
    put(u"yl", h.fuel);
    d.FieldByName(u"lcs").setInteger(h.mileage);
    put(u"sxr_Tel", h.senderPhone);
    put(u"gzms", h.fault);
    put(u"fdjh", h.engineNo);
    put(u"cjh", h.frameNo);
    put(u"u_id", h.operatorId);
    put(u"U_Name", h.operatorName);
    put(u"Quotations_ID", h.quotationId);
    d.FieldByName(u"KhHyZt").setInteger(h.member ? 1 : 0);
    put(u"Wx_Jdy", h.receptionist);
    put(u"ys", h.colour);
    d.Post();
}

// The order decides which message the operator sees first, and `focus` names the field it belongs
// to. One line of either kind is enough to pass the first check. Name and plate count as empty
// when they hold blanks alone; handler and category are compared as they stand.
std::optional<QuotationRefusal> quotationRefusal(const QuotationChecks &c)
{
    if (c.serviceLines == 0 && c.partLines == 0) {
        return QuotationRefusal{u"请选择待换配件或维修项目！"_s, QuotationField::Lines};
    }
    if (c.name.trimmed().isEmpty()) {
        return QuotationRefusal{u"请选择客户或会员！"_s, QuotationField::Name};
    }
    if (c.handler.isEmpty()) {
        return QuotationRefusal{u"请选择经办人！"_s, QuotationField::Handler};
    }
    if (c.category.isEmpty()) {
        return QuotationRefusal{u"请选择维修类别！"_s, QuotationField::Category};
    }
    if (c.plate.trimmed().isEmpty()) {
        return QuotationRefusal{u"请选择车牌号码！"_s, QuotationField::Plate};
    }
    return std::nullopt;
}

// Name, R_Expense and R_FetchMoney come from the master row and fall back to the stored line when
// that is missing or null. Price, rate and quantity stay those of the quotation: dj 100, sl 2 and
// dzl 0.9 give ze 180. R_BZ has no stored copy and is null when the master row is gone.
QString quotationServiceLinesSql(const QString &id, const QString &plate)
{
    return u"SELECT a.p_ID AS R_id, COALESCE(b.R_Name, a.P_Name) AS r_name, a.dj, a.dzl, a.sl, "
           "a.dj * a.sl * a.dzl AS ze, a.P_bz AS bz, COALESCE(b.R_Expense, a.R_Expense) AS R_Expense, "
           "COALESCE(b.R_FetchMoney, a.R_FetchMoney) AS R_FetchMoney, b.R_BZ, "
           "CASE WHEN b.R_ID IS NULL THEN 1 ELSE 0 END AS master_gone FROM Quotations a "
           "LEFT JOIN RepairBasic b ON a.p_ID = b.R_ID"_s +
           quotationLineFilter(id, plate, 1);
}

// The left joins keep a line whose part or part class is missing. Without the part row, p_type,
// P_Brand and cx are null, since they are read from the masters alone, while name, unit and T_P_Tm
// fall back to the stored line.
QString quotationPartLinesSql(const QString &id, const QString &plate)
{
    return u"SELECT a.p_ID AS p_id, COALESCE(b.P_Name, a.P_Name) AS p_name, a.dj, a.dzl, a.sl, "
           "a.dj * a.sl * a.dzl AS zje, a.P_bz AS bz, COALESCE(b.P_Unit, a.P_Unit) AS P_Unit, b.P_Type AS p_type, "
           "b.P_Brand, a.w_name, COALESCE(b.P_Tm, a.T_P_Tm) AS T_P_Tm, c.NoteName AS cx, "
           "CASE WHEN b.P_ID IS NULL THEN 1 ELSE 0 END AS master_gone FROM Quotations a "
           "LEFT JOIN PartBasic b ON a.p_ID = b.P_ID LEFT JOIN Part_Class c ON b.P_Specifications = c.Child_Num"_s +
           quotationLineFilter(id, plate, 0);
}

QString missingMasterWarning(const QStringList &codes)
{
    if (codes.isEmpty()) {
        return {};
    }
    return u"以下项目的基础资料已不存在，按单据中保存的名称载入：%1"_s.arg(codes.join(u"、"_s));
}

} // namespace repair
