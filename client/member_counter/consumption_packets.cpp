/*
 * Lays out the datasets and the header packet of a consumption bill, and fills the parts a package
 * use needs. A member's balances become unchosen lines, the end date of a line can be tested
 * against today, and the staff shares of a use become commission rows. The field lists are built
 * afresh on each call and fix the column order; the header has its own list and is written by
 * column number, so there order matters most. No state is kept here: the datasets belong to the
 * caller and are changed in place.
 */
#include "member_counter/consumption_packets.h"

using namespace Qt::Literals::StringLiterals;

namespace member_counter {

// T_ID comes first here and ID tenth, while the product lines start with ID, so column numbers
// cannot be shared between the two layouts.
QList<FieldDef> serviceLineFields()
{
    return {
        {u"T_ID"_s, FieldType::String, 20},  {u"S_Name"_s, FieldType::String, 100}, {u"S_Price"_s, FieldType::Float},
        {u"sl"_s, FieldType::Float},         {u"dj"_s, FieldType::Float},           {u"ZJE"_s, FieldType::Float},
        {u"tcbz"_s, FieldType::String, 200}, {u"zjf"_s, FieldType::Float},          {u"tje"_s, FieldType::Float},
        {u"ID"_s, FieldType::LargeInt},      {u"S_Jfzt"_s, FieldType::Boolean},     {u"S_Jf"_s, FieldType::Float}};
}

QList<FieldDef> productLineFields(bool withWarehouse)
{
    QList<FieldDef> f = {
        {u"ID"_s, FieldType::LargeInt},     {u"T_ID"_s, FieldType::String, 20},  {u"P_Name"_s, FieldType::String, 50},
        {u"P_S_Price"_s, FieldType::Float}, {u"sl"_s, FieldType::Float},         {u"dj"_s, FieldType::Float},
        {u"ZJE"_s, FieldType::Float},       {u"tcbz"_s, FieldType::String, 200}, {u"zjf"_s, FieldType::Float},
        {u"tje"_s, FieldType::Float},       {u"P_Jfzt"_s, FieldType::Boolean},   {u"p_Jf"_s, FieldType::Float}};
    // The two warehouse columns go at the end, so the first twelve keep the same positions in both
    // forms.
    if (withWarehouse) {
        f << FieldDef{u"W_Name"_s, FieldType::String, 50} << FieldDef{u"dw"_s, FieldType::String, 50};
    }
    return f;
}

QList<FieldDef> packageLineFields()
{
    return {{u"xzzt"_s, FieldType::Boolean},         {u"S_ID"_s, FieldType::String, 20},
            {u"S_Name"_s, FieldType::String, 100},   {u"S_Price"_s, FieldType::Float},
            {u"Package_SYCS"_s, FieldType::Integer}, {u"Package_XFCS"_s, FieldType::Integer},
            {u"Package_DJ"_s, FieldType::Float},     {u"ygtc"_s, FieldType::String, 200},
            {u"Package_LX"_s, FieldType::Integer},   {u"Lx"_s, FieldType::String, 20},
            {u"ID"_s, FieldType::Integer},           {u"W_Name"_s, FieldType::String, 50},
            {u"jzrq"_s, FieldType::String, 20}};
}

// ID takes the id of the package balance and T_id the item, which together tie a commission row to
// the use it was earned on.
QList<FieldDef> commissionFields()
{
    return {{u"ID"_s, FieldType::LargeInt},     {u"Staff_name"_s, FieldType::String, 50},
            {u"tclx"_s, FieldType::Integer},    {u"tcbl"_s, FieldType::Float},
            {u"tcje"_s, FieldType::Float},      {u"bz"_s, FieldType::String, 300},
            {u"T_id"_s, FieldType::String, 20}, {u"zt"_s, FieldType::Integer}};
}

void fillPackageLines(ClientDataSet &balances, ClientDataSet &lines)
{
    lines.createDataSet(packageLineFields());
    // The loop starts from First, so the position of `balances` on entry does not matter; on
    // return it stands at the end, while `lines` is put back on its first row.
    for (balances.First(); !balances.Eof(); balances.Next()) {
        const qint64 kind = balances.FieldByName(u"Package_lx").asInteger();
        const QString end = balances.FieldByName(u"jzrq").asString();
        lines.Append();
        lines.FieldByName(u"xzzt").setBoolean(false);
        lines.FieldByName(u"ID").setInteger(balances.FieldByName(u"id").asInteger());
        lines.FieldByName(u"S_ID").setString(balances.FieldByName(u"s_id").asString());
        lines.FieldByName(u"S_Name").setString(balances.FieldByName(u"s_name").asString());
        lines.FieldByName(u"S_Price").setFloat(balances.FieldByName(u"s_price").asFloat());
        lines.FieldByName(u"Package_DJ").setFloat(balances.FieldByName(u"Package_dj").asFloat());
        lines.FieldByName(u"Package_SYCS").setInteger(balances.FieldByName(u"Package_SYCS").asInteger());
        // The count used on this bill starts at 0 next to the remaining count copied above, and
        // the balance itself is not touched.
        lines.FieldByName(u"Package_XFCS").setInteger(0);
        lines.FieldByName(u"Package_LX").setInteger(kind);
        // Only kind 0 is labelled a service; any other value falls to the product label.
        lines.FieldByName(u"Lx").setString(kind == 0 ? u"服务"_s : u"产品"_s);
        lines.FieldByName(u"ygtc").setString(QString());
        // "无" marks a line without an end date and is kept whole. Any other value is cut to its
        // day, so "2025-03-31 23:59:59" becomes "2025-03-31", the form expiryRefusal parses.
        lines.FieldByName(u"jzrq").setString(end == u"无"_s ? end : end.left(10));
        lines.Post();
    }
    lines.First();
}

// Builds a one-row packet whose values are set by column number, counted from 0 in the list below.
// A field inserted in the middle shifts every later number, so the calls after appendRow must move
// with it.
DataPacket packageUseHeader(const PackageUseBill &b)
{
    DataPacket p({{u"Member_ID"_s, FieldType::String, 20},
                  {u"ys"_s, FieldType::Float},
                  {u"ss"_s, FieldType::Float},
                  {u"yh"_s, FieldType::Float},
                  {u"U_Name"_s, FieldType::String, 20},
                  {u"Chain_ID"_s, FieldType::String, 20},
                  {u"Chain_Name"_s, FieldType::String, 100},
                  {u"ssxj"_s, FieldType::Float},
                  {u"CZK"_s, FieldType::Float},
                  {u"Xyk"_s, FieldType::Float},
                  {u"DJQ"_s, FieldType::Float},
                  {u"NR"_s, FieldType::String, 100},
                  {u"Consumption_Integral"_s, FieldType::Integer},
                  {u"Temp_M_Name"_s, FieldType::String, 20},
                  {u"Temp_M_Tel"_s, FieldType::String, 50},
                  {u"Temp_M_Add"_s, FieldType::String, 100},
                  {u"Temp_M_Bz"_s, FieldType::String, 100},
                  {u"CpNO"_s, FieldType::String, 50},
                  {u"u_id"_s, FieldType::String, 20},
                  {u"Provide_Name"_s, FieldType::String, 50},
                  {u"fkfs"_s, FieldType::String, 50},
                  {u"Provide_ID"_s, FieldType::String, 20},
                  {u"Personnel_Name"_s, FieldType::String, 50},
                  {u"Date_Time"_s, FieldType::String, 20},
                  {u"ckmc"_s, FieldType::String, 20},
                  {u"bz"_s, FieldType::String, 100},
                  {u"yfje"_s, FieldType::Currency},
                  {u"sfje"_s, FieldType::Currency},
                  {u"yhje"_s, FieldType::Currency},
                  {u"yfk"_s, FieldType::Currency},
                  {u"KhHyZt"_s, FieldType::Integer}});
    const int r = p.appendRow();
    // The card is written twice, here as Member_ID and in column 21 as Provide_ID; the member's
    // name goes with the latter, in column 19.
    p.setText(r, 0, b.card);
    // The due, paid, discount and payment-part columns are all 0, because the uses were paid for
    // with the package. These are Float columns; the Currency ones at 26 to 28 are set separately
    // through setCurrency.
    for (int c : {1, 2, 3, 7, 8, 9, 10}) {
        p.setNumber(r, c, 0);
    }
    p.setText(r, 4, b.operatorName);
    p.setText(r, 5, b.branchId);
    p.setText(r, 6, b.branchName);
    p.setText(r, 11, b.remark);
    p.setInteger(r, 12, 0);
    // The walk-in fields and Personnel_Name are sent as empty texts, whereas ckmc and yfk further
    // down are sent as null.
    for (int c : {13, 14, 15, 16, 22}) {
        p.setText(r, c, QString());
    }
    p.setText(r, 17, b.plate);
    p.setText(r, 18, b.operatorId);
    p.setText(r, 19, b.memberName);
    p.setText(r, 20, u"现金"_s);
    p.setText(r, 21, b.card);
    p.setText(r, 23, b.at.toString(u"yyyy-MM-dd hh:mm:ss"_s));
    p.setNull(r, 24);
    p.setText(r, 25, u"套餐消费"_s);
    for (int c : {26, 27, 28}) {
        p.setCurrency(r, c, Currency());
    }
    p.setNull(r, 29);
    p.setInteger(r, 30, 1);
    return p;
}

// The separator also follows the last name, so shares of A and B give "A;B;"; no shares give an
// empty string.
QString staffNames(const QList<StaffShare> &shares)
{
    QString names;
    for (const StaffShare &s : shares) {
        names += s.staff + u';';
    }
    return names;
}

// Rows are added to what the dataset already holds, so calling this twice for the same use doubles
// its commissions. An empty share list adds nothing. The dataset must already be open with the
// commissionFields columns.
void addUseCommissions(ClientDataSet &commissions, qint64 balanceId, const QString &item,
                       const QList<StaffShare> &shares)
{
    for (const StaffShare &s : shares) {
        commissions.Append();
        commissions.FieldByName(u"ID").setInteger(balanceId);
        commissions.FieldByName(u"Staff_name").setString(s.staff);
        commissions.FieldByName(u"tclx").setInteger(s.kind);
        commissions.FieldByName(u"tcbl").setFloat(s.rate);
        commissions.FieldByName(u"tcje").setFloat(s.amount);
        commissions.FieldByName(u"bz").setString(s.remark);
        commissions.FieldByName(u"T_id").setString(item);
        commissions.FieldByName(u"zt").setInteger(3);
        commissions.Post();
    }
}

// Compares whole days: a line ending "2025-03-31" passes on 31 March and is refused from 1 April.
// The result is the message to show, so an empty string means the use may go on.
QString expiryRefusal(const QString &shownEnd, const QDate &today)
{
    // The list shows the last usable day of the shared rule, so a line is usable through that day.
    if (shownEnd.isEmpty() || shownEnd == u"无"_s) {
        return {};
    }
    const QDate last = QDate::fromString(shownEnd.left(10), u"yyyy-MM-dd"_s);
    // A text that does not parse as a date gives an invalid QDate and is not refused; only a
    // readable day before today is.
    if (last.isValid() && last < today) {
        return u"该套餐内容已经到期，不能消费！"_s;
    }
    return {};
}

} // namespace member_counter
