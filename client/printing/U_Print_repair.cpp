// Repair documents: the repair bill, the quotation, the dispatch bill and the material
// requisition, and their reprints by number.
#include "lookups/U_Public_member.h"
#include "printing/U_Print.h"
#include "printing/U_Print_detail.h"
#include "printing/print_record_fields.h"

#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Print {

using namespace detail;
using U_Record::TPrint_Lld;
using U_Record::TPrint_Pgd;
using U_Record::TPrint_Quotations;
using U_Record::TPrint_Wxd;

namespace {

// Customers' and members' bills in one query; the counterparty is joined from the left so that a
// bill whose customer or member record is gone still reprints under the name stored on it.
QString repairHeaderSql(const QString &djid)
{
    // The number is quoted once and used in both halves of the union, so both look for the same
    // bill.
    const QString number = sql::quoted(djid);
    // Both halves must return the same columns in the same order, so the bill's own columns are
    // written once here. The open amount qk is what is due less paid, discount and deducted
    // prepayment: 1000 - 600 - 50 - 100 = 250.
    const QString common =
        u"a.id, a.Date_Time, a.C_id as C_ID, a.CarNO, a.CType, a.bz, a.Personnel_Name, a.Settlement, a.Other_je, "
        "a.YS_je as zje, a.YS_je - a.SS_je - a.YH_je - a.yfk_je as qk, a.yfk_je, a.Linkman, a.Tel, a.SS_je, a.YH_je, "
        "a.JC_Date_Time, a.wxlb, a.Begin_Date_Time, a.End_Date_Time, a.yl, a.lcs, a.sxr_Tel, a.gzms, a.fdjh, a.cjh, "
        "a.next_by as Next_by, a.u_name as U_name, a.KhHyZt, a.Next_Lc, a.Bxgs, a.Bxgs_Dsy, a.Glf, a.Sjje, a.pj_je, "
        "a.wx_je, a.Wx_Jdy, a.Car_Ys"_s;
    // KhHyZt decides where the counterparty is looked up: 0 joins CustomerBasic, other values join
    // Member. The conditions exclude each other, so a bill is not returned by both halves. The
    // member's money, address and points take the customer's column names, which lets repairRecord
    // read either kind alike.
    return u"select "_s + common +
           u", COALESCE(b.C_Name, a.C_Name) as C_Name, COALESCE(b.C_Money, 0) as C_Money, "
           "COALESCE(b.C_Address, '') as C_Address, COALESCE(b.C_Jf, 0) as jf "
           "from PJ_CK a left join CustomerBasic b on a.C_id = b.C_ID where a.id = "_s +
           number + u" and a.KhHyZt = 0 union all select "_s + common +
           u", COALESCE(m.M_Name, a.C_Name) as C_Name, COALESCE(m.M_Money, 0) as C_Money, "
           "COALESCE(m.M_Address, '') as C_Address, COALESCE(m.M_Integral, 0) as jf "
           "from PJ_CK a left join Member m on a.C_id = m.M_ID where a.id = "_s +
           number + u" and a.KhHyZt <> 0"_s;
}

// Part lines of a repair bill with their stored signs, stock parts and temporary parts.
QString repairPartsSql(const QString &djid)
{
    const QString number = sql::quoted(djid);
    // A line flagged TempSpxx_Kc_SP = 1 is a temporary part and carries its own name; the others
    // take theirs from PartBasic. With price 100, quantity 2 and factor dzl 0.9, zje is 180, tzje
    // 200 and zhj 90. The closing order by applies to the whole union, so both kinds come back
    // mixed in the order of Auto_ID.
    return u"select a.P_ID, COALESCE(b.P_Name, '') as P_Name, a.dj, a.sl, a.dj * a.sl * a.dzl as zje, "
           "a.dj * a.sl as tzje, a.dj * a.dzl as zhj, a.W_Name as w_name, COALESCE(c.NoteName, '') as cx, "
           "COALESCE(b.P_Unit, a.T_P_Unit) as P_Unit, a.dzl, a.bz, COALESCE(b.P_Type, '') as P_Type, "
           "COALESCE(b.P_Brand, '') as P_Brand, COALESCE(b.P_Sycx, '') as P_Sycx, COALESCE(b.hjwz, '') as hjwz, "
           "a.Auto_ID "
           "from StockChange a left join PartBasic b on a.P_ID = b.P_ID "
           "left join Part_Class c on b.P_Specifications = c.Child_Num "
           "where a.id = "_s +
           number +
           u" and a.wx_zt = 0 and a.TempSpxx_Kc_SP <> 1 union all "
           "select a.P_ID, a.TempSpxx_Spmc as P_Name, a.dj, a.sl, a.dj * a.sl * a.dzl as zje, a.dj * a.sl as tzje, "
           "a.dj * a.dzl as zhj, a.W_Name as w_name, ' ' as cx, a.T_P_Unit as P_Unit, a.dzl, a.bz, ' ' as P_Type, "
           "' ' as P_Brand, ' ' as P_Sycx, ' ' as hjwz, a.Auto_ID "
           "from StockChange a where a.id = "_s +
           number + u" and a.wx_zt = 0 and a.TempSpxx_Kc_SP = 1 order by Auto_ID"_s;
}

// Services sit in the same table as the parts and are told apart by wx_zt: 1 here, 0 in
// repairPartsSql. The line amount is returned under two names, zje and ze.
QString repairServicesSql(const QString &djid)
{
    return u"select a.Auto_ID, a.P_ID, COALESCE(r.R_Name, '') as R_Name, a.dj, a.sl, a.dj * a.sl * a.dzl as zje, "
           "a.dj * a.sl * a.dzl as ze, a.dzl, a.dj * a.dzl as zhj, a.Personnel_Name_wx as Personnel_Name, a.bz, "
           "a.dj * a.sl as tzje "
           "from StockChange a left join RepairBasic r on a.P_ID = r.R_ID where a.id = "_s +
           sql::quoted(djid) + u" and a.wx_zt = 1 order by a.Auto_ID"_s;
}

using Wxd = TPrint_Wxd;
// Maps the columns of repairHeaderSql to the record. A column added here must also be selected
// there, in both halves of the union. Fields that are worked out, such as ysje, pjwxje and khQkje,
// are missing on purpose: repairRecord sets them after the read.
constexpr ColumnField<Wxd> repairColumns[] = {
    {u"C_Name", &Wxd::khmc},
    {u"Linkman", &Wxd::lxr},
    {u"Tel", &Wxd::lxdh},
    {u"Date_Time", &Wxd::rq},
    {u"CarNO", &Wxd::CarNo},
    {u"C_Address", &Wxd::lxdz},
    {u"CType", &Wxd::C_Type},
    {u"Personnel_Name", &Wxd::Personnel_Name},
    {u"Other_je", &Wxd::Other_je},
    {u"zje", &Wxd::zje},
    {u"SS_je", &Wxd::ssje},
    {u"YH_je", &Wxd::yhje},
    {u"qk", &Wxd::qkje},
    {u"Settlement", &Wxd::fkfs},
    {u"bz", &Wxd::bz},
    {u"gzms", &Wxd::gzms},
    {u"wxlb", &Wxd::wxlb},
    {u"Begin_Date_Time", &Wxd::Begin_Date_Time},
    {u"End_Date_Time", &Wxd::End_Date_Time},
    {u"yl", &Wxd::yl},
    {u"lcs", &Wxd::lcs},
    {u"fdjh", &Wxd::fdjh},
    {u"cjh", &Wxd::cjh},
    {u"U_name", &Wxd::U_name},
    {u"sxr_Tel", &Wxd::Drivers_Tel},
    {u"Next_by", &Wxd::Next_By},
    {u"Next_Lc", &Wxd::Next_Lc},
    {u"Bxgs", &Wxd::Bxgs},
    {u"Bxgs_Dsy", &Wxd::Bxgs_Dsy},
    {u"Glf", &Wxd::Glf},
    {u"Sjje", &Wxd::Sjje},
    {u"pj_je", &Wxd::pjje},
    {u"wx_je", &Wxd::wxje},
    {u"jf", &Wxd::jf},
    {u"Wx_Jdy", &Wxd::Wx_Jdy},
    {u"Car_Ys", &Wxd::Car_Ys},
};

// The names under which the report template receives the record; a name changed here must change
// in wxd.xml too. One amount can appear under two names: zje goes out in words as 费用大写 and with
// two decimals as 费用小写.
constexpr VariableField<Wxd> repairVariables[] = {
    {u"客户", &Wxd::khmc},
    {u"联系人", &Wxd::lxr},
    {u"联系电话", &Wxd::lxdh},
    {u"日期", &Wxd::rq},
    {u"单号", &Wxd::id},
    {u"车牌号码", &Wxd::CarNo},
    {u"联系地址", &Wxd::lxdz},
    {u"品牌车型", &Wxd::C_Type},
    {u"经办人", &Wxd::Personnel_Name},
    {u"其它费用", &Wxd::Other_je},
    {u"费用大写", &Wxd::zje, Shown::Words},
    {u"费用小写", &Wxd::zje, Shown::Fixed2},
    {u"应收大写", &Wxd::ysje, Shown::Words},
    {u"实收大写", &Wxd::ssje, Shown::Words},
    {u"应收小写", &Wxd::ysje, Shown::Fixed2},
    {u"实收小写", &Wxd::ssje, Shown::Fixed2},
    {u"优惠金额", &Wxd::yhje, Shown::Fixed2},
    {u"欠款金额", &Wxd::qkje, Shown::Fixed2},
    {u"配件金额", &Wxd::pjje, Shown::Fixed2},
    {u"维修金额", &Wxd::wxje, Shown::Fixed2},
    {u"配件维修", &Wxd::pjwxje, Shown::Fixed2},
    {u"结算方式", &Wxd::fkfs},
    {u"备注", &Wxd::bz},
    {u"故障描述", &Wxd::gzms},
    {u"维修类别", &Wxd::wxlb},
    {u"进厂时间", &Wxd::Begin_Date_Time},
    {u"预交车时", &Wxd::End_Date_Time},
    {u"现存油量", &Wxd::yl},
    {u"进厂里程", &Wxd::lcs},
    {u"发动机号", &Wxd::fdjh},
    {u"车架号", &Wxd::cjh},
    {u"送修人电话", &Wxd::Drivers_Tel},
    {u"预付款扣除", &Wxd::yfk},
    {u"下次保养", &Wxd::Next_By},
    {u"下次保养里程", &Wxd::Next_Lc},
    {u"客户欠款", &Wxd::khQkje},
    {u"卡内余额", &Wxd::Knje},
    {u"操作员", &Wxd::U_name},
    {u"保险公司", &Wxd::Bxgs},
    {u"定损员", &Wxd::Bxgs_Dsy},
    {u"管理费", &Wxd::Glf, Shown::Fixed2},
    {u"税金", &Wxd::Sjje, Shown::Fixed2},
    {u"积分", &Wxd::jf, Shown::Number},
    {u"接待员", &Wxd::Wx_Jdy},
    {u"车身颜色", &Wxd::Car_Ys},
    {u"查询打印", &Wxd::Cx_Print},
};

using Quotation = TPrint_Quotations;
// The quotation header is read with select *, so these are the table's own column names: the
// contact is C_Linkman here, where the repair query delivers Linkman.
constexpr ColumnField<Quotation> quotationColumns[] = {
    {u"C_Name", &Quotation::Khmc},
    {u"C_Linkman", &Quotation::lxr},
    {u"C_Tel", &Quotation::lxdh},
    {u"Date_Time", &Quotation::rq},
    {u"CarNO", &Quotation::CarNo},
    {u"C_Type", &Quotation::C_Type},
    {u"gzms", &Quotation::gzms},
    {u"Personnel_Name", &Quotation::Personnel_Name},
    {u"Other_je", &Quotation::Other_je},
    {u"bz", &Quotation::bz},
    {u"wxlb", &Quotation::wxlb},
    {u"Begin_Date_Time", &Quotation::Begin_Date_Time},
    {u"End_Date_Time", &Quotation::End_Date_Time},
    {u"yl", &Quotation::yl},
    {u"lcs", &Quotation::lcs},
    {u"fdjh", &Quotation::fdjh},
    {u"cjh", &Quotation::cjh},
    {u"U_name", &Quotation::U_name},
    {u"sxr_Tel", &Quotation::Drivers_Tel},
    {u"ys", &Quotation::ys},
    {u"Wx_Jdy", &Quotation::Wx_Jdy},
};

// The record has the same shape whether it comes from a caller or from Print_Quotations_Cx. Unlike
// on the repair bill, the total in figures uses the general format and not two fixed decimals.
constexpr VariableField<Quotation> quotationVariables[] = {
    {u"客户", &Quotation::Khmc},
    {u"联系人", &Quotation::lxr},
    {u"联系电话", &Quotation::lxdh},
    {u"日期", &Quotation::rq},
    {u"单号", &Quotation::id},
    {u"车牌号码", &Quotation::CarNo},
    {u"品牌车型", &Quotation::C_Type},
    {u"故障描述", &Quotation::gzms},
    {u"经办人", &Quotation::Personnel_Name},
    {u"其它费用", &Quotation::Other_je},
    {u"费用大写", &Quotation::zje, Shown::Words},
    {u"费用小写", &Quotation::zje, Shown::General},
    {u"备注", &Quotation::bz},
    {u"维修类别", &Quotation::wxlb},
    {u"进厂时间", &Quotation::Begin_Date_Time},
    {u"预交车时", &Quotation::End_Date_Time},
    {u"现存油量", &Quotation::yl},
    {u"进厂里程", &Quotation::lcs},
    {u"发动机号", &Quotation::fdjh},
    {u"车架号", &Quotation::cjh},
    {u"送修人电话", &Quotation::Drivers_Tel},
    {u"卡内余额", &Quotation::knje},
    {u"操作员", &Quotation::U_name},
    {u"接待员", &Quotation::Wx_Jdy},
    {u"车身颜色", &Quotation::ys},
};

// The dispatch bill and the requisition share their header columns and their variables.
using WorkSheet = TPrint_Pgd;
// These are the names that workSheetHeaderSql gives its columns, not those of the tables, which is
// why one map serves both documents.
constexpr ColumnField<WorkSheet> workSheetColumns[] = {
    {u"C_Name", &WorkSheet::khmc},   {u"C_Linkman", &WorkSheet::lxr},
    {u"C_Tel", &WorkSheet::lxdh},    {u"Date_Time", &WorkSheet::rq},
    {u"CarNO", &WorkSheet::CarNo},   {u"C_Address", &WorkSheet::lxdz},
    {u"C_Type", &WorkSheet::C_Type}, {u"Personnel_Name", &WorkSheet::Personnel_Name},
    {u"bz", &WorkSheet::bz},         {u"fdjh", &WorkSheet::fdjh},
    {u"cjh", &WorkSheet::cjh},       {u"U_name", &WorkSheet::U_name},
};

// What a dispatch bill's header adds.
constexpr ColumnField<WorkSheet> dispatchColumns[] = {
    {u"WG_Date_Time", &WorkSheet::End_Date_Time},
    {u"yl", &WorkSheet::yl},
    {u"lcs", &WorkSheet::lcs},
};

// Both documents send the full list. A requisition reprinted by number does not read
// dispatchColumns, so the completion time, fuel and mileage go out with the values a new record
// has.
constexpr VariableField<WorkSheet> workSheetVariables[] = {
    {u"客户", &WorkSheet::khmc},
    {u"联系人", &WorkSheet::lxr},
    {u"联系电话", &WorkSheet::lxdh},
    {u"日期", &WorkSheet::rq},
    {u"单号", &WorkSheet::id},
    {u"车牌号码", &WorkSheet::CarNo},
    {u"联系地址", &WorkSheet::lxdz},
    {u"品牌车型", &WorkSheet::C_Type},
    {u"经办人", &WorkSheet::Personnel_Name},
    {u"费用大写", &WorkSheet::zje, Shown::Words},
    {u"费用小写", &WorkSheet::zje, Shown::General},
    {u"备注", &WorkSheet::bz},
    {u"故障描述", &WorkSheet::gzms},
    {u"维修类别", &WorkSheet::wxlb},
    {u"预计完工", &WorkSheet::End_Date_Time},
    {u"现存油量", &WorkSheet::yl},
    {u"进厂里程", &WorkSheet::lcs},
    {u"发动机号", &WorkSheet::fdjh},
    {u"车架号", &WorkSheet::cjh},
    {u"客户欠款", &WorkSheet::khQkje},
    {u"操作员", &WorkSheet::U_name},
};

// Builds the record for a reprint from the header row. The columns are read first because the
// derived fields below are computed from them.
TPrint_Wxd repairRecord(ClientDataSet &h, const QString &djid, bool Cx_Print)
{
    TPrint_Wxd r;
    readColumns(h, r, repairColumns);
    r.id = djid;
    // The query already returns the amount due as zje, so on a reprint the total and the amount
    // due are the same figure.
    r.ysje = r.zje;
    // Parts of 300 and labour of 200 give 500 for the combined variable.
    r.pjwxje = r.pjje + r.wxje;
    const Currency deduction = money(h, u"yfk_je");
    // A zero deduction is written out as 0.00; other amounts use the general format.
    r.yfk = deduction.isZero() ? u"0.00"_s : general(deduction);
    const Currency balance = money(h, u"C_Money");
    // The sign of a customer's balance chooses the caption: 200 is shown as debt (客户欠款), -200 as a
    // prepayment of 200 (客户预付), and zero also falls under prepayment. For a member the same column
    // holds the card balance, which goes to Knje and leaves khQkje empty.
    if (whole(h, u"KhHyZt") == 0) {
        r.khQkje = balance.units() > 0 ? balanceText(u"客户欠款："_s, balance) : balanceText(u"客户预付："_s, -balance);
    } else {
        r.Knje = balance;
    }
    r.Cx_Print = Cx_Print ? u"查询打印"_s : QString();
    return r;
}

// The variables the dispatch bill and the requisition share, in their order.
bool printWorkSheet(const QString &templateFile, const QString &sourceName, const TPrint_Pgd &r,
                    const ClientDataSet &lines, bool Show_Print)
{
    // A template that did not load ends the print here, before data is bound. The source name has
    // to be the one the template uses: RMDBDataSet2 for the dispatch bill's services, RMDBDataSet1
    // for the requisition's parts.
    TemplatePrint p(templateFile);
    if (!p.ok()) {
        return false;
    }
    p.bind(sourceName, lines);
    p.company();
    setVariables(p, r, workSheetVariables);
    return p.finish(Show_Print);
}

// The header of a dispatch bill or requisition: its first row, the counterparty joined from the
// left by the bill's customer column.
QString workSheetHeaderSql(const QString &table, const QString &customerColumn, const QString &customerName,
                           const QString &plate, const QString &model, const QString &extra, const QString &djid)
{
    // Only the bill number is quoted. Table and column names enter the SQL as they stand, so
    // callers must pass fixed names and no input.
    const QString number = sql::quoted(djid);
    // Renames the table's own columns to common names: Car_NO in lld and CarNO in pgd both come
    // out as CarNO. The extra columns are appended as they are, so the text must begin with a
    // comma or be empty.
    const QString common = u"a.id, a.Date_Time, a."_s + customerColumn + u" as C_ID, a."_s + plate +
                           u" as CarNO, a."_s + model +
                           u" as C_Type, a.bz, a.Personnel_Name, a.fdjh, a.cjh, a.U_name"_s + extra;
    const QString from = u" from "_s + table + u" a "_s;
    // The contact and telephone are taken from the joined customer or member for lld alone; the
    // dispatch bill passes its own C_Linkman and C_Tel through extra, and adding the joined ones
    // would give two columns of one name. Both halves of the union have to make the same choice so
    // that their column counts agree.
    return u"select "_s + common + u", COALESCE(b.C_Name, a."_s + customerName +
           u") as C_Name, COALESCE(b.C_Money, 0) as C_Money, COALESCE(b.C_Address, '') as C_Address"_s +
           (table == u"lld"_s ? u", COALESCE(b.C_Linkman, '') as C_Linkman, COALESCE(b.C_Tel, '') as C_Tel"_s
                              : QString()) +
           from + u"left join CustomerBasic b on a."_s + customerColumn + u" = b.C_ID where a.id = "_s + number +
           u" and a.KhHyZt = 0 union all select "_s + common + u", COALESCE(m.M_Name, a."_s + customerName +
           u") as C_Name, COALESCE(m.M_Money, 0) as C_Money, COALESCE(m.M_Address, '') as C_Address"_s +
           (table == u"lld"_s ? u", '' as C_Linkman, COALESCE(m.M_Tel, '') as C_Tel"_s : QString()) + from +
           u"left join Member m on a."_s + customerColumn + u" = m.M_ID where a.id = "_s + number +
           u" and a.KhHyZt <> 0"_s;
}

// Leaves the total unset; the callers fill it from the lines after this returns.
TPrint_Pgd workSheetRecord(ClientDataSet &h, const QString &djid)
{
    TPrint_Pgd r;
    readColumns(h, r, workSheetColumns);
    r.id = djid;
    return r;
}

} // namespace

// An empty copy mark makes this the plain print, since Print_Wxd_Copy adds a mark only when the
// mark has text.
bool Print_Wxd(const TPrint_Wxd &Print, const ClientDataSet &Print_Items, const ClientDataSet &Print_Pj,
               bool Show_Print)
{
    return Print_Wxd_Copy(Print, Print_Items, Print_Pj, Show_Print, {});
}

bool Print_Wxd_Copy(const TPrint_Wxd &Print, const ClientDataSet &Print_Items, const ClientDataSet &Print_Pj,
                    bool Show_Print, const CopyMark &copyMark)
{
    TemplatePrint p(u"wxd.xml"_s);
    if (!p.ok()) {
        return false;
    }
    // Parts go to the first source and services to the second, while the parameters come in the
    // opposite order. Both are datasets, so swapping them would compile and print each list in the
    // other's table.
    p.bind(u"RMDBDataSet1"_s, Print_Pj);
    p.bind(u"RMDBDataSet2"_s, Print_Items);
    p.company();
    setVariables(p, Print, repairVariables);
    // The mark is set after the variables and before finish, which produces the output; it takes
    // the bill number along with the text.
    if (!copyMark.text.isEmpty()) {
        p.mark(copyMark.text, Print.id, copyMark.beforeOutput);
    }
    return p.finish(Show_Print);
}

bool Print_Wxd_Cx(const QString &djid, bool Show_Print, bool Cx_Print)
{
    ClientDataSet header;
    ClientDataSet parts;
    ClientDataSet services;
    // The queries run one after the other and the first failure ends the reprint, so no bill is
    // printed with its parts but without its services.
    if (!loadHeaderAndLines(repairHeaderSql(djid), repairPartsSql(djid), djid, header, parts) ||
        !load(repairServicesSql(djid), services)) {
        return false;
    }
    // The fresh record and rows go through the same function as a bill printed by a caller, so
    // both use one template and one set of variables.
    return Print_Wxd(repairRecord(header, djid, Cx_Print), services, parts, Show_Print);
}

bool Print_Quotations(const TPrint_Quotations &Print, const ClientDataSet &Print_Items, const ClientDataSet &Print_Pj,
                      bool Show_Print)
{
    TemplatePrint p(u"gjd.xml"_s);
    if (!p.ok()) {
        return false;
    }
    // The same assignment as on the repair bill: parts are the first source, services the second.
    p.bind(u"RMDBDataSet1"_s, Print_Pj);
    p.bind(u"RMDBDataSet2"_s, Print_Items);
    p.company();
    setVariables(p, Print, quotationVariables);
    return p.finish(Show_Print);
}

bool Print_Quotations_Cx(const QString &djid, bool Show_Print)
{
    const QString number = sql::quoted(djid);
    ClientDataSet header;
    ClientDataSet parts;
    ClientDataSet services;
    // When the part record is gone, COALESCE falls back to the name and barcode column stored on
    // the quotation line, so the line still prints. WX_ZT = 0 selects the parts, 1 the services in
    // the query below.
    const QString partsSql =
        u"select a.p_ID, COALESCE(b.P_Name, a.P_Name) as p_name, a.P_Unit, a.P_Unit as T_P_Unit, "
        "COALESCE(b.P_Type, '') as P_Type, COALESCE(b.P_Tm, a.T_P_Tm) as T_P_Tm, COALESCE(b.P_Brand, '') as P_Brand, "
        "a.dj, a.sl, a.dzl, a.dj * a.sl * a.dzl as zje, a.P_bz as bz, a.w_name, COALESCE(c.NoteName, '') as cx "
        "from Quotations a left join PartBasic b on a.p_ID = b.P_ID "
        "left join Part_Class c on b.P_Specifications = c.Child_Num where a.id = "_s +
        number + u" and a.WX_ZT = 0 order by a.Auto_ID"_s;
    // The labour lines follow the same pattern with RepairBasic; the amount is named ze here and
    // zje in the parts query. Name, expense and R_FetchMoney fall back to the values on the line.
    const QString servicesSql =
        u"select a.p_ID as R_ID, COALESCE(r.R_Name, a.P_Name) as R_Name, a.dj, a.sl, a.dzl, a.dj * a.sl * a.dzl as ze, "
        "a.P_bz as bz, COALESCE(r.R_Expense, a.R_Expense) as R_Expense, "
        "COALESCE(r.R_FetchMoney, a.R_FetchMoney) as R_FetchMoney, COALESCE(r.R_BZ, '') as R_BZ "
        "from Quotations a left join RepairBasic r on a.p_ID = r.R_ID where a.id = "_s +
        number + u" and a.WX_ZT = 1 order by a.Auto_ID"_s;
    // Header and lines share the table Quotations, each row carrying the header columns, so the
    // row with the lowest Auto_ID is enough for the header. The lines are loaded only after that
    // row was found.
    if (!loadRows(u"select * from Quotations where id = "_s + number + u" order by Auto_ID limit 1"_s, djid, header) ||
        !load(partsSql, parts) || !load(servicesSql, services)) {
        return false;
    }
    TPrint_Quotations r;
    readColumns(header, r, quotationColumns);
    r.id = djid;
    // The total is added up from the header: other costs 50, parts 300 and labour 200 give 550.
    r.zje = r.Other_je + money(header, u"PJ_je") + money(header, u"WX_je");
    // Only members have a card balance. It is looked up at the time of the reprint, so it is
    // today's balance and may differ from the one on the first print.
    if (whole(header, u"KhHyZt") != 0) {
        r.knje = U_Public::Get_knje(text(header, u"C_ID"));
    }
    return Print_Quotations(r, services, parts, Show_Print);
}

bool Print_Pgd(const TPrint_Pgd &Print, const ClientDataSet &Print_Items, bool Show_Print)
{
    return printWorkSheet(u"pgd.xml"_s, u"RMDBDataSet2"_s, Print, Print_Items, Show_Print);
}

bool Print_Pgd_Cx(const QString &djid, bool Show_Print)
{
    // The dispatch bill stores the contact, completion time, fuel and mileage itself, so they are
    // requested as extra columns. The last three are the ones dispatchColumns reads below.
    const QString headerSql = workSheetHeaderSql(u"pgd"_s, u"C_ID"_s, u"C_Name"_s, u"CarNO"_s, u"C_Type"_s,
                                                 u", a.C_Linkman, a.C_Tel, a.WG_Date_Time, a.yl, a.lcs"_s, djid);
    // The lines come from the same table as the header. Each ze is price times quantity times
    // factor, and these are the amounts summed for the total further down.
    const QString linesSql = u"select a.Auto_ID, a.P_ID, COALESCE(r.R_Name, a.P_Name) as R_Name, a.dj, a.sl, "
                             "a.dj * a.sl * a.dzl as ze, a.Personnel_Name_wx as Personnel_Name, a.dzl, a.P_bz as bz "
                             "from pgd a left join RepairBasic r on a.P_ID = r.R_ID where a.id = "_s +
                             sql::quoted(djid) + u" order by a.Auto_ID"_s;
    ClientDataSet header;
    ClientDataSet lines;
    if (!loadHeaderAndLines(headerSql, linesSql, djid, header, lines)) {
        return false;
    }
    TPrint_Pgd r = workSheetRecord(header, djid);
    // A second read into the same record adds the columns that only the dispatch query selects;
    // workSheetRecord cannot read them because the requisition's header lacks them.
    readColumns(header, r, dispatchColumns);
    // The saved dispatch bill stores no total; the lines carry it.
    r.zje = total(lines, u"ze");
    return Print_Pgd(r, lines, Show_Print);
}

bool Print_Lld(const TPrint_Lld &Print, const ClientDataSet &Print_Pj, bool Show_Print)
{
    return printWorkSheet(u"lld.xml"_s, u"RMDBDataSet1"_s, Print, Print_Pj, Show_Print);
}

bool Print_Lld_Cx(const QString &djid, bool Show_Print)
{
    const QString number = sql::quoted(djid);
    // In lld the counterparty is stored as DW_ID and DW_Name; the header query renames both, so
    // the shared column map fits. No extra columns are passed, and the contact comes from the
    // joined record.
    const QString headerSql =
        workSheetHeaderSql(u"lld"_s, u"DW_ID"_s, u"DW_Name"_s, u"Car_NO"_s, u"CType"_s, QString(), djid);
    // As on the repair bill, stock parts and temporary parts are queried apart and merged in the
    // order of Auto_ID. Both halves must list their columns in the same order; where a temporary
    // part has no value, a single blank holds the place.
    const QString linesSql =
        u"select a.P_ID, COALESCE(b.P_Name, '') as P_Name, a.dj, a.sl, a.dj * a.sl * a.dzl as zje, a.w_name, "
        "COALESCE(c.NoteName, '') as cx, COALESCE(b.P_Unit, a.T_P_Unit) as P_Unit, a.dzl, a.bz, "
        "COALESCE(b.P_Type, '') as P_Type, COALESCE(b.P_Brand, '') as P_Brand, COALESCE(b.hjwz, '') as hjwz, "
        "COALESCE(b.P_Sycx, '') as P_Sycx, a.Auto_ID "
        "from lld a left join PartBasic b on a.P_ID = b.P_ID "
        "left join Part_Class c on b.P_Specifications = c.Child_Num where a.id = "_s +
        number +
        u" and a.TempSpxx_Kc_SP <> 1 union all "
        "select a.P_ID, a.TempSpxx_Spmc as P_Name, a.dj, a.sl, a.dj * a.sl * a.dzl as zje, a.w_name, ' ' as cx, "
        "' ' as P_Unit, a.dzl, a.bz, ' ' as P_Type, ' ' as P_Brand, ' ' as hjwz, ' ' as P_Sycx, a.Auto_ID "
        "from lld a where a.id = "_s +
        number + u" and a.TempSpxx_Kc_SP = 1 order by Auto_ID"_s;
    ClientDataSet header;
    ClientDataSet lines;
    // A failed load returns before the record is built, so the total below is summed from a
    // complete set of lines.
    if (!loadHeaderAndLines(headerSql, linesSql, djid, header, lines)) {
        return false;
    }
    TPrint_Lld r = workSheetRecord(header, djid);
    // The saved requisition stores no total; the lines carry it.
    r.zje = total(lines, u"zje");
    return Print_Lld(r, lines, Show_Print);
}

} // namespace U_Print
