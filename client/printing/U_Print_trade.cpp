// Sales and purchase documents: sale, sales return, exchange, sales order, purchase receipt,
// purchase return and purchase order, and the reprints of the saved ones by number.
#include "printing/U_Print.h"
#include "printing/U_Print_detail.h"
#include "printing/print_record_fields.h"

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
    // The quoted number goes into both halves of the union. withCourier decides whether the Kd
    // columns exist in the result, so salesRecord must be given the same flag, or it would read
    // columns that were not selected.
    const QString number = sql::quoted(djid);
    const QString courier = withCourier ? u", a.Kdmc, a.Kdje, a.Kddh"_s : QString();
    // Both halves start with this same list, which keeps their columns equal in number and order
    // as a union requires. qk is what stays open: 100 due, 60 paid, 5 discount and 10 from
    // prepayment give 25.
    const QString common = u"a.id, a.Date_Time, a.C_id, a.C_Name, a.W_Name, a.InvoiceNO, a.YS_je, a.KhHyZt, a.SS_je, "
                           "a.YH_je, a.yfk_je, a.YS_je - a.SS_je - a.YH_je - a.yfk_je as qk, a.Personnel_Name, "
                           "a.Settlement, a.bz, a.ck_jrrq, a.U_Name"_s +
                           courier;
    // KhHyZt = 0 picks the customer half and any other value the member half, so a bill can't
    // match both. The flag matters because C_id is looked up in a different table in each half. A
    // member has no contact person here, hence the single space.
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

using Sale = TPrintck;
// Result column to record field, for the values taken as they are. yfk_je stands here and not in
// salesAmountColumns, so dropping the sign is not requested for it.
constexpr ColumnField<Sale> salesColumns[] = {
    {u"C_id", &Sale::khid},       {u"C_Name", &Sale::khmc},        {u"C_Linkman", &Sale::lxr},
    {u"C_Tel", &Sale::lxdh},      {u"C_Address", &Sale::lxdz},     {u"Date_Time", &Sale::djrq},
    {u"W_Name", &Sale::ckmc},     {u"Personnel_Name", &Sale::jbr}, {u"yfk_je", &Sale::yfk},
    {u"Settlement", &Sale::fkfs}, {u"ck_jrrq", &Sale::jrrq},       {u"bz", &Sale::bz},
    {u"U_Name", &Sale::czy},      {u"InvoiceNO", &Sale::fph},
};

// Read without their stored signs.
constexpr ColumnField<Sale> salesAmountColumns[] = {
    {u"YS_je", &Sale::yfje},
    {u"SS_je", &Sale::sfje},
    {u"YH_je", &Sale::yhje},
    {u"qk", &Sale::qkje},
};

// Usable only on a header queried with withCourier. The query has no courier contact or phone, so
// a reprint leaves kdlxr and kdlxdh as the new record has them.
constexpr ColumnField<Sale> courierColumns[] = {
    {u"Kdmc", &Sale::kdmc},
    {u"Kddh", &Sale::kddh},
    {u"Kdje", &Sale::kdje},
};

// The contact lines at the head of every sales-side document.
constexpr VariableField<Sale> salesContactVariables[] = {
    {u"客户", &Sale::khmc},     {u"联系人", &Sale::lxr}, {u"联系电话", &Sale::lxdh},
    {u"联系地址", &Sale::lxdz}, {u"日期", &Sale::djrq},  {u"单号", &Sale::djid},
};

// The settlement lines of a sale, a sales return and an exchange.
constexpr VariableField<Sale> salesSettlementVariables[] = {
    {u"优惠金额", &Sale::yhje, Shown::General},
    {u"欠款金额", &Sale::qkje, Shown::General},
    {u"预付款扣除", &Sale::yfk, Shown::General},
    {u"发票号", &Sale::fph},
    {u"客户欠款", &Sale::khqk},
    {u"备注", &Sale::bz},
    {u"结算方式", &Sale::fkfs},
    {u"操作员", &Sale::czy},
};

// Set only on a sale; a return has no courier block.
constexpr VariableField<Sale> courierVariables[] = {
    {u"快递名称", &Sale::kdmc},       {u"快递单号", &Sale::kddh}, {u"快递联系人", &Sale::kdlxr},
    {u"快递联系电话", &Sale::kdlxdh}, {u"快递金额", &Sale::kdje},
};

// An order shows its total and deposit in place of the settlement amounts. These values come from
// the caller's record, as no order header is queried here.
constexpr VariableField<Sale> salesOrderVariables[] = {
    {u"订货金额", &Sale::dhje, Shown::General},
    {u"预付订金", &Sale::ydje, Shown::General},
    {u"客户欠款", &Sale::khqk},
    {u"备注", &Sale::bz},
    {u"结算方式", &Sale::fkfs},
    {u"操作员", &Sale::czy},
};

using Purchase = TPrintrk;
// The supplier's contact, phone and address come from the joined ProvideBasic record, the rest
// from the bill itself, so a deleted supplier leaves those three empty but keeps the stored name.
constexpr ColumnField<Purchase> purchaseColumns[] = {
    {u"Provide_id", &Purchase::ghsid}, {u"Provide_Name", &Purchase::ghsmc},   {u"Provide_Linkman", &Purchase::lxr},
    {u"Provide_Tel", &Purchase::lxdh}, {u"Provide_Address", &Purchase::lxdz}, {u"Date_Time", &Purchase::djrq},
    {u"W_Name", &Purchase::ckmc},      {u"Personnel_Name", &Purchase::jbr},   {u"yfk_je", &Purchase::yfk},
    {u"Settlement", &Purchase::fkfs},  {u"rk_jrrq", &Purchase::jrrq},         {u"bz", &Purchase::bz},
    {u"u_name", &Purchase::czy},       {u"InvoiceNO", &Purchase::fph},
};

// Kept apart from purchaseColumns because purchaseRecord chooses for these four whether the sign
// is kept or dropped.
constexpr ColumnField<Purchase> purchaseAmountColumns[] = {
    {u"YF_je", &Purchase::yfje},
    {u"SF_je", &Purchase::sfje},
    {u"YH_je", &Purchase::yhje},
    {u"qk", &Purchase::qkje},
};

// The head of every purchase-side document.
constexpr VariableField<Purchase> purchaseHeadVariables[] = {
    {u"供货商", &Purchase::ghsmc},  {u"联系人", &Purchase::lxr}, {u"联系电话", &Purchase::lxdh},
    {u"联系地址", &Purchase::lxdz}, {u"日期", &Purchase::djrq},  {u"单号", &Purchase::djid},
    {u"收货仓库", &Purchase::ckmc}, {u"经办人", &Purchase::jbr},
};

// The value of 供货商欠款 brings its own wording on a reprint: purchaseRecord puts 我方欠款 or 我方预付 in
// front of the amount.
constexpr VariableField<Purchase> purchaseSettlementVariables[] = {
    {u"优惠金额", &Purchase::yhje, Shown::General},
    {u"欠款金额", &Purchase::qkje, Shown::General},
    {u"预付款扣除", &Purchase::yfk, Shown::General},
    {u"发票号", &Purchase::fph},
    {u"供货商欠款", &Purchase::ghsqk},
    {u"备注", &Purchase::bz},
    {u"结算方式", &Purchase::fkfs},
    {u"操作员", &Purchase::czy},
};

// Same idea as salesOrderVariables, with the balance towards the supplier in place of the
// customer's debt.
constexpr VariableField<Purchase> purchaseOrderVariables[] = {
    {u"订货金额", &Purchase::dhje, Shown::General},
    {u"预付订金", &Purchase::ydje, Shown::General},
    {u"供货商欠款", &Purchase::ghsqk},
    {u"备注", &Purchase::bz},
    {u"结算方式", &Purchase::fkfs},
    {u"操作员", &Purchase::czy},
};

// The record of a saved sales-side bill. For a member bill C_Money is the card's stored value: it
// goes to the card balance, never under the debt label.
TPrintck salesRecord(ClientDataSet &h, const QString &djid, bool withCourier)
{
    // Only one of knje and khqk is filled, depending on KhHyZt; the other stays as the new record
    // has it, and printSalesBill sets both variables either way.
    TPrintck r;
    readColumns(h, r, salesColumns);
    // Drops the sign so that a return stored as -200 prints as 200; the captions chosen in
    // printSalesBill show the direction instead.
    readColumns(h, r, salesAmountColumns, Signs::Dropped);
    // The number comes from the argument, since the column tables have no entry for id.
    r.djid = djid;
    const Currency balance = money(h, u"C_Money");
    // The sign of C_Money means something only for a customer. A balance of -50 becomes 客户预付 with
    // 50, a balance of 120 becomes 客户欠款 with 120, and zero counts as a debt of 0.
    const bool member = whole(h, u"KhHyZt") != 0;
    if (member) {
        r.knje = balance;
    } else if (balance.units() < 0) {
        r.khqk = balanceText(u"客户预付："_s, -balance);
    } else {
        r.khqk = balanceText(u"客户欠款："_s, balance);
    }
    if (withCourier) {
        readColumns(h, r, courierColumns);
    }
    return r;
}

// The head of every sales-side document: customer, contact, date, number, warehouse, handler.
void salesHead(TemplatePrint &p, const TPrintck &r, const QString &warehouseCaption)
{
    // The warehouse is set apart from the contact table because its variable name changes with the
    // document, 出货仓库 for goods going out and 收货仓库 for goods coming back.
    setVariables(p, r, salesContactVariables);
    p.set(warehouseCaption, r.ckmc);
    p.set(u"经办人"_s, r.jbr);
}

// One body for sale and return. The flag changes variable names as well as contents, so each
// template must use the names of its own direction.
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
    // On a return the shop owes the customer, so the same two fields yfje and sfje go out under 应付
    // and 实付 instead of 应收 and 实收.
    p.set(returned ? u"应付金额"_s : u"应收金额"_s, general(r.yfje));
    p.set(returned ? u"实付金额"_s : u"实收金额"_s, general(r.sfje));
    setVariables(p, r, salesSettlementVariables);
    p.set(u"卡内余额"_s, r.knje);
    // Matches reprintSalesBill, which selects the courier columns for a sale only.
    if (!returned) {
        setVariables(p, r, courierVariables);
    }
    return p.finish(Show_Print);
}

// Loads header and lines, builds the record and then goes through the public print function, so a
// reprint uses the same template and variables as the first print. If loading fails, nothing is
// printed.
bool reprintSalesBill(const QString &djid, bool returned, bool Show_Print)
{
    ClientDataSet header;
    ClientDataSet lines;
    // !returned is passed here and again to salesRecord as the courier flag; the two must stay
    // equal.
    if (!loadHeaderAndLines(salesHeaderSql(djid, !returned), Get_SQL(djid), djid, header, lines)) {
        return false;
    }
    const TPrintck record = salesRecord(header, djid, !returned);
    return returned ? Print_Xsth(record, lines, Show_Print) : Print_Xsck(record, lines, Show_Print);
}

QString purchaseHeaderSql(const QString &djid)
{
    // One select is enough, as suppliers live in one table. The left join keeps the bill when its
    // supplier record is gone, and COALESCE then gives empty texts and a balance of 0. qk is
    // worked out as on the sales side: 300 due, 200 paid, 20 discount and 30 prepaid leave 50.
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
    // For a return a stored YF_je of -300 is read as 300. On a receipt the stored sign is kept, so
    // a negative amount there remains visible.
    TPrintrk r;
    readColumns(h, r, purchaseColumns);
    readColumns(h, r, purchaseAmountColumns, returned ? Signs::Dropped : Signs::Kept);
    r.djid = djid;
    const Currency balance = money(h, u"Provide_Money");
    // A negative balance is money the shop has paid in advance: -80 becomes 我方预付 with 80, while 80
    // becomes 我方欠款 with 80.
    r.ghsqk = balance.units() < 0 ? balanceText(u"我方预付："_s, -balance) : balanceText(u"我方欠款："_s, balance);
    return r;
}

// The warehouse caption is 收货仓库 in both directions, as it comes from the shared head table; only
// the two amount captions follow the flag.
bool printPurchaseBill(const QString &templateFile, const TPrintrk &r, const ClientDataSet &lines, bool returned,
                       bool Show_Print)
{
    TemplatePrint p(templateFile);
    if (!p.ok()) {
        return false;
    }
    p.bind(u"RMDBDataSet1"_s, lines);
    p.company();
    setVariables(p, r, purchaseHeadVariables);
    // Mirror image of printSalesBill: here the shop pays on a normal receipt and gets money back
    // on a return, so returned selects 应收 and 实收.
    p.set(returned ? u"应收金额"_s : u"应付金额"_s, general(r.yfje));
    p.set(returned ? u"实收金额"_s : u"实付金额"_s, general(r.sfje));
    setVariables(p, r, purchaseSettlementVariables);
    return p.finish(Show_Print);
}

// The flag has three effects: whether signs are dropped, which template is used and which captions
// are set. It is not checked against the bill, so the caller must pass the kind that belongs to
// the number.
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

// Prints a record already filled by the caller, or by reprintSalesBill. The template and the false
// for returned belong together, since the flag sets the variable names xsd.xml is filled with.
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

// An exchange has two line lists and two warehouses, so it can't use printSalesBill or salesHead.
// Returned goods go to RMDBDataSet1 and issued goods to RMDBDataSet2; swapping them would print
// each list under the other's heading data.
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
    setVariables(p, Print, salesContactVariables);
    p.set(u"退回仓库"_s, Print.ckmc_t);
    p.set(u"换出仓库"_s, Print.ckmc_s);
    p.set(u"经办人"_s, Print.jbr);
    p.set(u"退回总额"_s, general(Print.hh_tje));
    p.set(u"换出总额"_s, general(Print.hh_sje));
    // The variables keep their names; when the shop refunds the difference their texts say so.
    const bool refund = Print.hhfkzt != 0;
    // Here the label is part of the value, unlike on a sale. With hhfkzt = 1 and 50 due, the
    // variable 应收金额 holds 应退金额： followed by 50; with hhfkzt = 0 it holds 应收金额： and the 50.
    p.set(u"应收金额"_s, (refund ? u"应退金额："_s : u"应收金额："_s) + general(Print.yfje));
    p.set(u"实收金额"_s, (refund ? u"实退金额："_s : u"实收金额："_s) + general(Print.sfje));
    setVariables(p, Print, salesSettlementVariables);
    return p.finish(Show_Print);
}

// Shares the head with a sale but binds order lines and sets the order amounts; neither courier
// nor card balance is set.
bool Print_Xsdd(const TPrintck &Print, const ClientDataSet &Print_DB, bool Show_Print)
{
    TemplatePrint p(u"xsdd.xml"_s);
    if (!p.ok()) {
        return false;
    }
    p.bind(u"RMDBDataSet1"_s, Print_DB);
    p.company();
    salesHead(p, Print, u"出货仓库"_s);
    setVariables(p, Print, salesOrderVariables);
    return p.finish(Show_Print);
}

// Only the lines are read again; the header is the caller's record. The printed number is
// Print.djid while the lines follow djid, so both must name the same order. When the lines fail to
// load, && skips the printing.
bool Print_Xsdd_Cx(const TPrintck &Print, const QString &djid, bool Show_Print)
{
    ClientDataSet lines;
    return loadRows(Get_SQL_DD(djid), djid, lines) && Print_Xsdd(Print, lines, Show_Print);
}

// The amounts in the record are printed as they stand, so a caller with a new receipt decides
// their sign.
bool Print_Cgjh(const TPrintrk &Print, const ClientDataSet &Print_DB, bool Show_Print)
{
    return printPurchaseBill(u"rkd.xml"_s, Print, Print_DB, false, Show_Print);
}

bool Print_Cgjh_Cx(const QString &djid, bool Show_Print)
{
    return reprintPurchaseBill(djid, false, Show_Print);
}

// Expects amounts without sign, as purchaseRecord delivers them for a return, because the captions
// already tell that the supplier owes the money.
bool Print_Cgth(const TPrintrk &Print, const ClientDataSet &Print_DB, bool Show_Print)
{
    return printPurchaseBill(u"thd.xml"_s, Print, Print_DB, true, Show_Print);
}

bool Print_Cgth_Cx(const QString &djid, bool Show_Print)
{
    return reprintPurchaseBill(djid, true, Show_Print);
}

// Uses the same head as receipts and returns, so the order's warehouse also appears as 收货仓库.
bool Print_Cgdd(const TPrintrk &Print, const ClientDataSet &Print_DB, bool Show_Print)
{
    TemplatePrint p(u"cgdd.xml"_s);
    if (!p.ok()) {
        return false;
    }
    p.bind(u"RMDBDataSet1"_s, Print_DB);
    p.company();
    setVariables(p, Print, purchaseHeadVariables);
    setVariables(p, Print, purchaseOrderVariables);
    return p.finish(Show_Print);
}

// Works like Print_Xsdd_Cx: the header must come complete from the caller, and djid serves only to
// fetch the lines.
bool Print_Cgdd_Cx(const TPrintrk &Print, const QString &djid, bool Show_Print)
{
    ClientDataSet lines;
    return loadRows(Get_SQL_DD(djid), djid, lines) && Print_Cgdd(Print, lines, Show_Print);
}

} // namespace U_Print
