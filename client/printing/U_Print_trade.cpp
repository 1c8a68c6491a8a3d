// Sales and purchase documents: sale, sales return, exchange, sales order, purchase receipt,
// purchase return and purchase order, and the reprints of the saved ones by number.
#include "U_Print.h"
#include "U_Print_detail.h"

#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Print {

using namespace detail;
using U_Record::TPrintck;
using U_Record::TPrintrk;

namespace {

// The header of a sales-side bill, customers' and members' bills in one query so that exactly the
// matching half delivers the row. Customer and member are joined from the left: a bill whose
// counterparty record is gone still reprints under the name stored on it.
QString salesHeaderSql(const QString &djid, bool withCourier)
{
    const QString number = sql::quoted(djid);
    const QString courier = withCourier ? u", a.Kdmc, a.Kdje, a.Kddh"_s : QString();
    const QString common = u"a.id, a.Date_Time, a.C_id, a.C_Name, a.W_Name, a.InvoiceNO, a.YS_je, a.KhHyZt, a.SS_je, "
                           "a.YH_je, a.yfk_je, a.YS_je - a.SS_je - a.YH_je - a.yfk_je as qk, a.Personnel_Name, "
                           "a.Settlement, a.bz, a.ck_jrrq, a.U_Name"_s +
                           courier;
    return u"select "_s + common +
           u", COALESCE(b.C_Linkman, '') as C_Linkman, COALESCE(b.C_Tel, '') as C_Tel, "
           "COALESCE(b.C_Address, '') as C_Address, COALESCE(b.C_Money, 0) as C_Money "
           "from PJ_CK a left join CustomerBasic b on a.C_id = b.C_ID where a.id = "_s +
           number + u" and a.KhHyZt = 0 union all select "_s + common +
           u", ' ' as C_Linkman, COALESCE(m.M_Tel, '') as C_Tel, COALESCE(m.M_Address, '') as C_Address, "
           "COALESCE(m.M_Money, 0) as C_Money "
           "from PJ_CK a left join Member m on a.C_id = m.M_ID where a.id = "_s +
           number + u" and a.KhHyZt <> 0"_s;
}

// The record of a saved sales-side bill. For a member bill C_Money is the card's stored value: it
// goes to the card balance, never under the debt label.
TPrintck salesRecord(ClientDataSet &h, const QString &djid, bool withCourier)
{
    TPrintck r;
    r.khid = text(h, u"C_id");
    r.khmc = text(h, u"C_Name");
    r.lxr = text(h, u"C_Linkman");
    r.lxdh = text(h, u"C_Tel");
    r.lxdz = text(h, u"C_Address");
    r.djrq = text(h, u"Date_Time");
    r.djid = djid;
    r.ckmc = text(h, u"W_Name");
    r.jbr = text(h, u"Personnel_Name");
    r.yfk = money(h, u"yfk_je");
    const Currency balance = money(h, u"C_Money");
    const bool member = whole(h, u"KhHyZt") != 0;
    if (member) {
        r.knje = balance;
    } else if (balance.units() < 0) {
        r.khqk = balanceText(u"客户预付："_s, -balance);
    } else {
        r.khqk = balanceText(u"客户欠款："_s, balance);
    }
    r.fkfs = text(h, u"Settlement");
    r.jrrq = text(h, u"ck_jrrq");
    r.bz = text(h, u"bz");
    r.czy = text(h, u"U_Name");
    r.yfje = absolute(money(h, u"YS_je"));
    r.sfje = absolute(money(h, u"SS_je"));
    r.yhje = absolute(money(h, u"YH_je"));
    r.qkje = absolute(money(h, u"qk"));
    r.fph = text(h, u"InvoiceNO");
    if (withCourier) {
        r.kdmc = text(h, u"Kdmc");
        r.kddh = text(h, u"Kddh");
        r.kdje = money(h, u"Kdje");
    }
    return r;
}

// The head of every sales-side document: customer, contact, date, number, warehouse, handler.
void salesHead(TemplatePrint &p, const TPrintck &r, const QString &warehouseCaption)
{
    p.set(u"客户"_s, r.khmc);
    p.set(u"联系人"_s, r.lxr);
    p.set(u"联系电话"_s, r.lxdh);
    p.set(u"联系地址"_s, r.lxdz);
    p.set(u"日期"_s, r.djrq);
    p.set(u"单号"_s, r.djid);
    p.set(warehouseCaption, r.ckmc);
    p.set(u"经办人"_s, r.jbr);
}

bool printSalesBill(const QString &templateFile, const TPrintck &r, const ClientDataSet &lines, bool returned,
                    bool Show_Print)
{
    TemplatePrint p(templateFile);
    if (!p.ok()) {
        return false;
    }
    p.bind(u"RMDBDataSet1"_s, lines);
    p.company();
    salesHead(p, r, returned ? u"收货仓库"_s : u"出货仓库"_s);
    p.set(returned ? u"应付金额"_s : u"应收金额"_s, general(r.yfje));
    p.set(returned ? u"实付金额"_s : u"实收金额"_s, general(r.sfje));
    p.set(u"优惠金额"_s, general(r.yhje));
    p.set(u"欠款金额"_s, general(r.qkje));
    p.set(u"预付款扣除"_s, general(r.yfk));
    p.set(u"发票号"_s, r.fph);
    p.set(u"客户欠款"_s, r.khqk);
    p.set(u"备注"_s, r.bz);
    p.set(u"结算方式"_s, r.fkfs);
    p.set(u"操作员"_s, r.czy);
    p.set(u"卡内余额"_s, r.knje);
    if (!returned) {
        p.set(u"快递名称"_s, r.kdmc);
        p.set(u"快递单号"_s, r.kddh);
        p.set(u"快递联系人"_s, r.kdlxr);
        p.set(u"快递联系电话"_s, r.kdlxdh);
        p.set(u"快递金额"_s, r.kdje);
    }
    return p.finish(Show_Print);
}

bool reprintSalesBill(const QString &djid, bool returned, bool Show_Print)
{
    ClientDataSet header;
    ClientDataSet lines;
    if (!loadHeaderAndLines(salesHeaderSql(djid, !returned), Get_SQL(djid), djid, header, lines)) {
        return false;
    }
    const TPrintck record = salesRecord(header, djid, !returned);
    return returned ? Print_Xsth(record, lines, Show_Print) : Print_Xsck(record, lines, Show_Print);
}

QString purchaseHeaderSql(const QString &djid)
{
    return u"select a.id, a.Date_Time, a.Provide_id, a.Provide_Name, a.W_Name, a.InvoiceNO, a.YF_je, "
           "COALESCE(b.Provide_Address, '') as Provide_Address, a.SF_je, a.YH_je, a.yfk_je, "
           "a.YF_je - a.SF_je - a.YH_je - a.yfk_je as qk, a.Personnel_Name, a.Settlement, a.bz, "
           "COALESCE(b.Provide_Linkman, '') as Provide_Linkman, COALESCE(b.Provide_Tel, '') as Provide_Tel, "
           "a.u_name, COALESCE(b.Provide_Money, 0) as Provide_Money, a.rk_jrrq "
           "from PJ_RK a left join ProvideBasic b on a.Provide_id = b.Provide_id where a.id = "_s +
           sql::quoted(djid);
}

// A receipt keeps the stored signs of its amounts; a return (stored negative) prints them without.
TPrintrk purchaseRecord(ClientDataSet &h, const QString &djid, bool returned)
{
    auto amount = [&](QStringView column) {
        const Currency stored = money(h, column);
        return returned ? absolute(stored) : stored;
    };
    TPrintrk r;
    r.ghsid = text(h, u"Provide_id");
    r.ghsmc = text(h, u"Provide_Name");
    r.lxr = text(h, u"Provide_Linkman");
    r.lxdh = text(h, u"Provide_Tel");
    r.lxdz = text(h, u"Provide_Address");
    r.djrq = text(h, u"Date_Time");
    r.djid = djid;
    r.ckmc = text(h, u"W_Name");
    r.jbr = text(h, u"Personnel_Name");
    r.yfk = money(h, u"yfk_je");
    const Currency balance = money(h, u"Provide_Money");
    r.ghsqk = balance.units() < 0 ? balanceText(u"我方预付："_s, -balance) : balanceText(u"我方欠款："_s, balance);
    r.fkfs = text(h, u"Settlement");
    r.jrrq = text(h, u"rk_jrrq");
    r.bz = text(h, u"bz");
    r.czy = text(h, u"u_name");
    r.yfje = amount(u"YF_je");
    r.sfje = amount(u"SF_je");
    r.yhje = amount(u"YH_je");
    r.qkje = amount(u"qk");
    r.fph = text(h, u"InvoiceNO");
    return r;
}

bool printPurchaseBill(const QString &templateFile, const TPrintrk &r, const ClientDataSet &lines, bool returned,
                       bool Show_Print)
{
    TemplatePrint p(templateFile);
    if (!p.ok()) {
        return false;
    }
    p.bind(u"RMDBDataSet1"_s, lines);
    p.company();
    p.set(u"供货商"_s, r.ghsmc);
    p.set(u"联系人"_s, r.lxr);
    p.set(u"联系电话"_s, r.lxdh);
    p.set(u"联系地址"_s, r.lxdz);
    p.set(u"日期"_s, r.djrq);
    p.set(u"单号"_s, r.djid);
    p.set(u"收货仓库"_s, r.ckmc);
    p.set(u"经办人"_s, r.jbr);
    p.set(returned ? u"应收金额"_s : u"应付金额"_s, general(r.yfje));
    p.set(returned ? u"实收金额"_s : u"实付金额"_s, general(r.sfje));
    p.set(u"优惠金额"_s, general(r.yhje));
    p.set(u"欠款金额"_s, general(r.qkje));
    p.set(u"预付款扣除"_s, general(r.yfk));
    p.set(u"发票号"_s, r.fph);
    p.set(u"供货商欠款"_s, r.ghsqk);
    p.set(u"备注"_s, r.bz);
    p.set(u"结算方式"_s, r.fkfs);
    p.set(u"操作员"_s, r.czy);
    return p.finish(Show_Print);
}

bool reprintPurchaseBill(const QString &djid, bool returned, bool Show_Print)
{
    ClientDataSet header;
    ClientDataSet lines;
    if (!loadHeaderAndLines(purchaseHeaderSql(djid), Get_SQL(djid), djid, header, lines)) {
        return false;
    }
    const TPrintrk record = purchaseRecord(header, djid, returned);
    return returned ? Print_Cgth(record, lines, Show_Print) : Print_Cgjh(record, lines, Show_Print);
}

} // namespace

bool Print_Xsck(const TPrintck &Print, const ClientDataSet &Print_DB, bool Show_Print)
{
    return printSalesBill(u"xsd.xml"_s, Print, Print_DB, false, Show_Print);
}

bool Print_Xsck_Cx(const QString &djid, bool Show_Print)
{
    return reprintSalesBill(djid, false, Show_Print);
}

bool Print_Xsth(const TPrintck &Print, const ClientDataSet &Print_DB, bool Show_Print)
{
    return printSalesBill(u"xsthd.xml"_s, Print, Print_DB, true, Show_Print);
}

bool Print_Xsth_Cx(const QString &djid, bool Show_Print)
{
    return reprintSalesBill(djid, true, Show_Print);
}

bool Print_Xshh(const TPrintck &Print, const ClientDataSet &Print_DB_T, const ClientDataSet &Print_DB_S,
                bool Show_Print)
{
    TemplatePrint p(u"xshhd.xml"_s);
    if (!p.ok()) {
        return false;
    }
    p.bind(u"RMDBDataSet1"_s, Print_DB_T);
    p.bind(u"RMDBDataSet2"_s, Print_DB_S);
    p.company();
    p.set(u"客户"_s, Print.khmc);
    p.set(u"联系人"_s, Print.lxr);
    p.set(u"联系电话"_s, Print.lxdh);
    p.set(u"联系地址"_s, Print.lxdz);
    p.set(u"日期"_s, Print.djrq);
    p.set(u"单号"_s, Print.djid);
    p.set(u"退回仓库"_s, Print.ckmc_t);
    p.set(u"换出仓库"_s, Print.ckmc_s);
    p.set(u"经办人"_s, Print.jbr);
    p.set(u"退回总额"_s, general(Print.hh_tje));
    p.set(u"换出总额"_s, general(Print.hh_sje));
    // The variables keep their names; when the shop refunds the difference their texts say so.
    const bool refund = Print.hhfkzt != 0;
    p.set(u"应收金额"_s, (refund ? u"应退金额："_s : u"应收金额："_s) + general(Print.yfje));
    p.set(u"实收金额"_s, (refund ? u"实退金额："_s : u"实收金额："_s) + general(Print.sfje));
    p.set(u"优惠金额"_s, general(Print.yhje));
    p.set(u"欠款金额"_s, general(Print.qkje));
    p.set(u"预付款扣除"_s, general(Print.yfk));
    p.set(u"发票号"_s, Print.fph);
    p.set(u"客户欠款"_s, Print.khqk);
    p.set(u"备注"_s, Print.bz);
    p.set(u"结算方式"_s, Print.fkfs);
    p.set(u"操作员"_s, Print.czy);
    return p.finish(Show_Print);
}

bool Print_Xsdd(const TPrintck &Print, const ClientDataSet &Print_DB, bool Show_Print)
{
    TemplatePrint p(u"xsdd.xml"_s);
    if (!p.ok()) {
        return false;
    }
    p.bind(u"RMDBDataSet1"_s, Print_DB);
    p.company();
    salesHead(p, Print, u"出货仓库"_s);
    p.set(u"订货金额"_s, general(Print.dhje));
    p.set(u"预付订金"_s, general(Print.ydje));
    p.set(u"客户欠款"_s, Print.khqk);
    p.set(u"备注"_s, Print.bz);
    p.set(u"结算方式"_s, Print.fkfs);
    p.set(u"操作员"_s, Print.czy);
    return p.finish(Show_Print);
}

bool Print_Xsdd_Cx(const TPrintck &Print, const QString &djid, bool Show_Print)
{
    ClientDataSet lines;
    return loadRows(Get_SQL_DD(djid), djid, lines) && Print_Xsdd(Print, lines, Show_Print);
}

bool Print_Cgjh(const TPrintrk &Print, const ClientDataSet &Print_DB, bool Show_Print)
{
    return printPurchaseBill(u"rkd.xml"_s, Print, Print_DB, false, Show_Print);
}

bool Print_Cgjh_Cx(const QString &djid, bool Show_Print)
{
    return reprintPurchaseBill(djid, false, Show_Print);
}

bool Print_Cgth(const TPrintrk &Print, const ClientDataSet &Print_DB, bool Show_Print)
{
    return printPurchaseBill(u"thd.xml"_s, Print, Print_DB, true, Show_Print);
}

bool Print_Cgth_Cx(const QString &djid, bool Show_Print)
{
    return reprintPurchaseBill(djid, true, Show_Print);
}

bool Print_Cgdd(const TPrintrk &Print, const ClientDataSet &Print_DB, bool Show_Print)
{
    TemplatePrint p(u"cgdd.xml"_s);
    if (!p.ok()) {
        return false;
    }
    p.bind(u"RMDBDataSet1"_s, Print_DB);
    p.company();
    p.set(u"供货商"_s, Print.ghsmc);
    p.set(u"联系人"_s, Print.lxr);
    p.set(u"联系电话"_s, Print.lxdh);
    p.set(u"联系地址"_s, Print.lxdz);
    p.set(u"日期"_s, Print.djrq);
    p.set(u"单号"_s, Print.djid);
    p.set(u"收货仓库"_s, Print.ckmc);
    p.set(u"经办人"_s, Print.jbr);
    p.set(u"订货金额"_s, general(Print.dhje));
    p.set(u"预付订金"_s, general(Print.ydje));
    p.set(u"供货商欠款"_s, Print.ghsqk);
    p.set(u"备注"_s, Print.bz);
    p.set(u"结算方式"_s, Print.fkfs);
    p.set(u"操作员"_s, Print.czy);
    return p.finish(Show_Print);
}

bool Print_Cgdd_Cx(const TPrintrk &Print, const QString &djid, bool Show_Print)
{
    ClientDataSet lines;
    return loadRows(Get_SQL_DD(djid), djid, lines) && Print_Cgdd(Print, lines, Show_Print);
}

} // namespace U_Print
