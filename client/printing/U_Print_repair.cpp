// Repair documents: the repair bill, the quotation, the dispatch bill and the material
// requisition, and their reprints by number.
#include "U_Print.h"
#include "U_Print_detail.h"
#include "U_Public_member.h"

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
    const QString number = sql::quoted(djid);
    const QString common =
        u"a.id, a.Date_Time, a.C_id as C_ID, a.CarNO, a.CType, a.bz, a.Personnel_Name, a.Settlement, a.Other_je, "
        "a.YS_je as zje, a.YS_je - a.SS_je - a.YH_je - a.yfk_je as qk, a.yfk_je, a.Linkman, a.Tel, a.SS_je, a.YH_je, "
        "a.JC_Date_Time, a.wxlb, a.Begin_Date_Time, a.End_Date_Time, a.yl, a.lcs, a.sxr_Tel, a.gzms, a.fdjh, a.cjh, "
        "a.next_by as Next_by, a.u_name as U_name, a.KhHyZt, a.Next_Lc, a.Bxgs, a.Bxgs_Dsy, a.Glf, a.Sjje, a.pj_je, "
        "a.wx_je, a.Wx_Jdy, a.Car_Ys"_s;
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

QString repairServicesSql(const QString &djid)
{
    return u"select a.Auto_ID, a.P_ID, COALESCE(r.R_Name, '') as R_Name, a.dj, a.sl, a.dj * a.sl * a.dzl as zje, "
           "a.dj * a.sl * a.dzl as ze, a.dzl, a.dj * a.dzl as zhj, a.Personnel_Name_wx as Personnel_Name, a.bz, "
           "a.dj * a.sl as tzje "
           "from StockChange a left join RepairBasic r on a.P_ID = r.R_ID where a.id = "_s +
           sql::quoted(djid) + u" and a.wx_zt = 1 order by a.Auto_ID"_s;
}

TPrint_Wxd repairRecord(ClientDataSet &h, const QString &djid, bool Cx_Print)
{
    TPrint_Wxd r;
    r.khmc = text(h, u"C_Name");
    r.lxr = text(h, u"Linkman");
    r.lxdh = text(h, u"Tel");
    r.rq = text(h, u"Date_Time");
    r.id = djid;
    r.CarNo = text(h, u"CarNO");
    r.lxdz = text(h, u"C_Address");
    r.C_Type = text(h, u"CType");
    r.Personnel_Name = text(h, u"Personnel_Name");
    r.Other_je = money(h, u"Other_je");
    r.zje = money(h, u"zje");
    r.ysje = r.zje;
    r.ssje = money(h, u"SS_je");
    r.yhje = money(h, u"YH_je");
    r.qkje = money(h, u"qk");
    r.fkfs = text(h, u"Settlement");
    r.bz = text(h, u"bz");
    r.gzms = text(h, u"gzms");
    r.wxlb = text(h, u"wxlb");
    r.Begin_Date_Time = text(h, u"Begin_Date_Time");
    r.End_Date_Time = text(h, u"End_Date_Time");
    r.yl = text(h, u"yl");
    r.lcs = text(h, u"lcs");
    r.fdjh = text(h, u"fdjh");
    r.cjh = text(h, u"cjh");
    r.U_name = text(h, u"U_name");
    r.Drivers_Tel = text(h, u"sxr_Tel");
    r.Next_By = text(h, u"Next_by");
    r.Next_Lc = whole(h, u"Next_Lc");
    r.Bxgs = text(h, u"Bxgs");
    r.Bxgs_Dsy = text(h, u"Bxgs_Dsy");
    r.Glf = money(h, u"Glf");
    r.Sjje = money(h, u"Sjje");
    r.pjje = money(h, u"pj_je");
    r.wxje = money(h, u"wx_je");
    r.pjwxje = r.pjje + r.wxje;
    r.jf = whole(h, u"jf");
    r.Wx_Jdy = text(h, u"Wx_Jdy");
    r.Car_Ys = text(h, u"Car_Ys");
    const Currency deduction = money(h, u"yfk_je");
    r.yfk = deduction.isZero() ? u"0.00"_s : general(deduction);
    const Currency balance = money(h, u"C_Money");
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
    TemplatePrint p(templateFile);
    if (!p.ok()) {
        return false;
    }
    p.bind(sourceName, lines);
    p.company();
    p.set(u"客户"_s, r.khmc);
    p.set(u"联系人"_s, r.lxr);
    p.set(u"联系电话"_s, r.lxdh);
    p.set(u"日期"_s, r.rq);
    p.set(u"单号"_s, r.id);
    p.set(u"车牌号码"_s, r.CarNo);
    p.set(u"联系地址"_s, r.lxdz);
    p.set(u"品牌车型"_s, r.C_Type);
    p.set(u"经办人"_s, r.Personnel_Name);
    p.set(u"费用大写"_s, words(r.zje));
    p.set(u"费用小写"_s, general(r.zje));
    p.set(u"备注"_s, r.bz);
    p.set(u"故障描述"_s, r.gzms);
    p.set(u"维修类别"_s, r.wxlb);
    p.set(u"预计完工"_s, r.End_Date_Time);
    p.set(u"现存油量"_s, r.yl);
    p.set(u"进厂里程"_s, r.lcs);
    p.set(u"发动机号"_s, r.fdjh);
    p.set(u"车架号"_s, r.cjh);
    p.set(u"客户欠款"_s, r.khQkje);
    p.set(u"操作员"_s, r.U_name);
    return p.finish(Show_Print);
}

// The header of a dispatch bill or requisition: its first row, the counterparty joined from the
// left by the bill's customer column.
QString workSheetHeaderSql(const QString &table, const QString &customerColumn, const QString &customerName,
                           const QString &plate, const QString &model, const QString &extra, const QString &djid)
{
    const QString number = sql::quoted(djid);
    const QString common = u"a.id, a.Date_Time, a."_s + customerColumn + u" as C_ID, a."_s + plate +
                           u" as CarNO, a."_s + model +
                           u" as C_Type, a.bz, a.Personnel_Name, a.fdjh, a.cjh, a.U_name"_s + extra;
    const QString from = u" from "_s + table + u" a "_s;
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

TPrint_Pgd workSheetRecord(ClientDataSet &h, const QString &djid)
{
    TPrint_Pgd r;
    r.khmc = text(h, u"C_Name");
    r.lxr = text(h, u"C_Linkman");
    r.lxdh = text(h, u"C_Tel");
    r.rq = text(h, u"Date_Time");
    r.id = djid;
    r.CarNo = text(h, u"CarNO");
    r.lxdz = text(h, u"C_Address");
    r.C_Type = text(h, u"C_Type");
    r.Personnel_Name = text(h, u"Personnel_Name");
    r.bz = text(h, u"bz");
    r.fdjh = text(h, u"fdjh");
    r.cjh = text(h, u"cjh");
    r.U_name = text(h, u"U_name");
    return r;
}

} // namespace

bool Print_Wxd(const TPrint_Wxd &Print, const ClientDataSet &Print_Items, const ClientDataSet &Print_Pj,
               bool Show_Print)
{
    TemplatePrint p(u"wxd.xml"_s);
    if (!p.ok()) {
        return false;
    }
    p.bind(u"RMDBDataSet1"_s, Print_Pj);
    p.bind(u"RMDBDataSet2"_s, Print_Items);
    p.company();
    p.set(u"客户"_s, Print.khmc);
    p.set(u"联系人"_s, Print.lxr);
    p.set(u"联系电话"_s, Print.lxdh);
    p.set(u"日期"_s, Print.rq);
    p.set(u"单号"_s, Print.id);
    p.set(u"车牌号码"_s, Print.CarNo);
    p.set(u"联系地址"_s, Print.lxdz);
    p.set(u"品牌车型"_s, Print.C_Type);
    p.set(u"经办人"_s, Print.Personnel_Name);
    p.set(u"其它费用"_s, Print.Other_je);
    p.set(u"费用大写"_s, words(Print.zje));
    p.set(u"费用小写"_s, fixed2(Print.zje));
    p.set(u"应收大写"_s, words(Print.ysje));
    p.set(u"实收大写"_s, words(Print.ssje));
    p.set(u"应收小写"_s, fixed2(Print.ysje));
    p.set(u"实收小写"_s, fixed2(Print.ssje));
    p.set(u"优惠金额"_s, fixed2(Print.yhje));
    p.set(u"欠款金额"_s, fixed2(Print.qkje));
    p.set(u"配件金额"_s, fixed2(Print.pjje));
    p.set(u"维修金额"_s, fixed2(Print.wxje));
    p.set(u"配件维修"_s, fixed2(Print.pjwxje));
    p.set(u"结算方式"_s, Print.fkfs);
    p.set(u"备注"_s, Print.bz);
    p.set(u"故障描述"_s, Print.gzms);
    p.set(u"维修类别"_s, Print.wxlb);
    p.set(u"进厂时间"_s, Print.Begin_Date_Time);
    p.set(u"预交车时"_s, Print.End_Date_Time);
    p.set(u"现存油量"_s, Print.yl);
    p.set(u"进厂里程"_s, Print.lcs);
    p.set(u"发动机号"_s, Print.fdjh);
    p.set(u"车架号"_s, Print.cjh);
    p.set(u"送修人电话"_s, Print.Drivers_Tel);
    p.set(u"预付款扣除"_s, Print.yfk);
    p.set(u"下次保养"_s, Print.Next_By);
    p.set(u"下次保养里程"_s, Print.Next_Lc);
    p.set(u"客户欠款"_s, Print.khQkje);
    p.set(u"卡内余额"_s, Print.Knje);
    p.set(u"操作员"_s, Print.U_name);
    p.set(u"保险公司"_s, Print.Bxgs);
    p.set(u"定损员"_s, Print.Bxgs_Dsy);
    p.set(u"管理费"_s, fixed2(Print.Glf));
    p.set(u"税金"_s, fixed2(Print.Sjje));
    p.set(u"积分"_s, QString::number(Print.jf));
    p.set(u"接待员"_s, Print.Wx_Jdy);
    p.set(u"车身颜色"_s, Print.Car_Ys);
    p.set(u"查询打印"_s, Print.Cx_Print);
    return p.finish(Show_Print);
}

bool Print_Wxd_Cx(const QString &djid, bool Show_Print, bool Cx_Print)
{
    ClientDataSet header;
    ClientDataSet parts;
    ClientDataSet services;
    if (!loadHeaderAndLines(repairHeaderSql(djid), repairPartsSql(djid), djid, header, parts) ||
        !load(repairServicesSql(djid), services)) {
        return false;
    }
    return Print_Wxd(repairRecord(header, djid, Cx_Print), services, parts, Show_Print);
}

bool Print_Quotations(const TPrint_Quotations &Print, const ClientDataSet &Print_Items, const ClientDataSet &Print_Pj,
                      bool Show_Print)
{
    TemplatePrint p(u"gjd.xml"_s);
    if (!p.ok()) {
        return false;
    }
    p.bind(u"RMDBDataSet1"_s, Print_Pj);
    p.bind(u"RMDBDataSet2"_s, Print_Items);
    p.company();
    p.set(u"客户"_s, Print.Khmc);
    p.set(u"联系人"_s, Print.lxr);
    p.set(u"联系电话"_s, Print.lxdh);
    p.set(u"日期"_s, Print.rq);
    p.set(u"单号"_s, Print.id);
    p.set(u"车牌号码"_s, Print.CarNo);
    p.set(u"品牌车型"_s, Print.C_Type);
    p.set(u"故障描述"_s, Print.gzms);
    p.set(u"经办人"_s, Print.Personnel_Name);
    p.set(u"其它费用"_s, Print.Other_je);
    p.set(u"费用大写"_s, words(Print.zje));
    p.set(u"费用小写"_s, general(Print.zje));
    p.set(u"备注"_s, Print.bz);
    p.set(u"维修类别"_s, Print.wxlb);
    p.set(u"进厂时间"_s, Print.Begin_Date_Time);
    p.set(u"预交车时"_s, Print.End_Date_Time);
    p.set(u"现存油量"_s, Print.yl);
    p.set(u"进厂里程"_s, Print.lcs);
    p.set(u"发动机号"_s, Print.fdjh);
    p.set(u"车架号"_s, Print.cjh);
    p.set(u"送修人电话"_s, Print.Drivers_Tel);
    p.set(u"卡内余额"_s, Print.knje);
    p.set(u"操作员"_s, Print.U_name);
    p.set(u"接待员"_s, Print.Wx_Jdy);
    p.set(u"车身颜色"_s, Print.ys);
    return p.finish(Show_Print);
}

bool Print_Quotations_Cx(const QString &djid, bool Show_Print)
{
    const QString number = sql::quoted(djid);
    ClientDataSet header;
    ClientDataSet parts;
    ClientDataSet services;
    const QString partsSql =
        u"select a.p_ID, COALESCE(b.P_Name, a.P_Name) as p_name, a.P_Unit, a.P_Unit as T_P_Unit, "
        "COALESCE(b.P_Type, '') as P_Type, COALESCE(b.P_Tm, a.T_P_Tm) as T_P_Tm, COALESCE(b.P_Brand, '') as P_Brand, "
        "a.dj, a.sl, a.dzl, a.dj * a.sl * a.dzl as zje, a.P_bz as bz, a.w_name, COALESCE(c.NoteName, '') as cx "
        "from Quotations a left join PartBasic b on a.p_ID = b.P_ID "
        "left join Part_Class c on b.P_Specifications = c.Child_Num where a.id = "_s +
        number + u" and a.WX_ZT = 0 order by a.Auto_ID"_s;
    const QString servicesSql =
        u"select a.p_ID as R_ID, COALESCE(r.R_Name, a.P_Name) as R_Name, a.dj, a.sl, a.dzl, a.dj * a.sl * a.dzl as ze, "
        "a.P_bz as bz, COALESCE(r.R_Expense, a.R_Expense) as R_Expense, "
        "COALESCE(r.R_FetchMoney, a.R_FetchMoney) as R_FetchMoney, COALESCE(r.R_BZ, '') as R_BZ "
        "from Quotations a left join RepairBasic r on a.p_ID = r.R_ID where a.id = "_s +
        number + u" and a.WX_ZT = 1 order by a.Auto_ID"_s;
    if (!loadRows(u"select * from Quotations where id = "_s + number + u" order by Auto_ID limit 1"_s, djid, header) ||
        !load(partsSql, parts) || !load(servicesSql, services)) {
        return false;
    }
    TPrint_Quotations r;
    r.Khmc = text(header, u"C_Name");
    r.lxr = text(header, u"C_Linkman");
    r.lxdh = text(header, u"C_Tel");
    r.rq = text(header, u"Date_Time");
    r.id = djid;
    r.CarNo = text(header, u"CarNO");
    r.C_Type = text(header, u"C_Type");
    r.gzms = text(header, u"gzms");
    r.Personnel_Name = text(header, u"Personnel_Name");
    r.Other_je = money(header, u"Other_je");
    r.bz = text(header, u"bz");
    r.wxlb = text(header, u"wxlb");
    r.Begin_Date_Time = text(header, u"Begin_Date_Time");
    r.End_Date_Time = text(header, u"End_Date_Time");
    r.yl = text(header, u"yl");
    r.lcs = text(header, u"lcs");
    r.fdjh = text(header, u"fdjh");
    r.cjh = text(header, u"cjh");
    r.U_name = text(header, u"U_name");
    r.Drivers_Tel = text(header, u"sxr_Tel");
    r.ys = text(header, u"ys");
    r.Wx_Jdy = text(header, u"Wx_Jdy");
    r.zje = r.Other_je + money(header, u"PJ_je") + money(header, u"WX_je");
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
    const QString headerSql = workSheetHeaderSql(u"pgd"_s, u"C_ID"_s, u"C_Name"_s, u"CarNO"_s, u"C_Type"_s,
                                                 u", a.C_Linkman, a.C_Tel, a.WG_Date_Time, a.yl, a.lcs"_s, djid);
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
    r.End_Date_Time = text(header, u"WG_Date_Time");
    r.yl = text(header, u"yl");
    r.lcs = text(header, u"lcs");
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
    const QString headerSql =
        workSheetHeaderSql(u"lld"_s, u"DW_ID"_s, u"DW_Name"_s, u"Car_NO"_s, u"CType"_s, QString(), djid);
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
    if (!loadHeaderAndLines(headerSql, linesSql, djid, header, lines)) {
        return false;
    }
    TPrint_Lld r = workSheetRecord(header, djid);
    // The saved requisition stores no total; the lines carry it.
    r.zje = total(lines, u"zje");
    return Print_Lld(r, lines, Show_Print);
}

} // namespace U_Print
