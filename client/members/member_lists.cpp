/*
 * Composes the SQL text and data packets of the member screens and holds the checks of their
 * editors. The queries start from a fixed condition or date range and append each optional filter
 * with AND, quoting typed text or turning it into an escaped LIKE pattern. The single-row packets
 * pair every field definition with its value and go through one writer, which converts by field
 * type. Nothing here runs a query or sends a packet, and a check returns the first refusal it
 * meets.
 */
#include "members/member_lists.h"

#include <QDate>
#include <QVariant>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace members {

namespace {

// The branch whose operators see the top-ups of all branches in topUpsSql.
const QString headOffice = u"01"_s;

// `column LIKE '%text%' ESCAPE '\'` for each column, joined by OR.
QString anyContains(const QStringList &columns, const QString &text)
{
    QStringList parts;
    for (const QString &c : columns) {
        parts << c + u" LIKE "_s + sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
    }
    // The brackets keep the ORs together when a caller puts AND in front; without them a match in
    // a later column would bypass the other conditions. The column list must not be empty, or the
    // result is "()", which is not valid SQL.
    return u"("_s + parts.join(u" OR "_s) + u")"_s;
}

// Cutting the value to its first ten characters compares days only. "2024-05-31 18:20:00" becomes
// "2024-05-31" and falls within a range ending that day; uncut, it would sort after the end and be
// lost.
QString betweenDays(const QString &column, const QString &from, const QString &to)
{
    return u"substr(%1, 1, 10) BETWEEN %2 AND %3"_s.arg(column, sql::quoted(from), sql::quoted(to));
}

// Keeps a field's definition beside its value, so that a column added or moved in a packet takes
// its value with it.
struct Cell
{
    FieldDef field;
    QVariant value;
};

// One row of `cells`, each written in its field's type.
DataPacket onePacket(const QList<Cell> &cells)
{
    QList<FieldDef> fields;
    for (const Cell &c : cells) {
        fields << c.field;
    }
    DataPacket p(fields);
    const int r = p.appendRow();
    for (int i = 0; i < cells.size(); ++i) {
        const QVariant &v = cells[i].value;
        // The declared field type picks the setter, not the type the QVariant holds. Types not
        // named here are written as text, so a new numeric or date type needs its own case.
        switch (cells[i].field.type) {
        case FieldType::Integer:
        case FieldType::LargeInt:
            p.setInteger(r, i, v.toLongLong());
            break;
        case FieldType::Float:
            p.setNumber(r, i, v.toDouble());
            break;
        case FieldType::Boolean:
            p.setBoolean(r, i, v.toBool());
            break;
        default:
            p.setText(r, i, v.toString());
        }
    }
    return p;
}

FieldDef text(const QString &name, int size)
{
    return {name, FieldType::String, size};
}
FieldDef whole(const QString &name)
{
    return {name, FieldType::Integer, 0};
}
FieldDef real(const QString &name)
{
    return {name, FieldType::Float, 0};
}
FieldDef flag(const QString &name)
{
    return {name, FieldType::Boolean, 0};
}

// The columns shared by the editor's and the import's packets; a change here alters both.
// M_NameShort and End_Rq are sent as empty text. Amounts travel as floating-point numbers, and the
// received amount is rounded to four decimals first.
QList<Cell> memberCells(const Member &m, const QString &operatorName)
{
    return {
        {text(u"M_ID"_s, 50), m.card.trimmed()},
        {text(u"M_Name"_s, 200), m.name.trimmed()},
        {text(u"M_NameShort"_s, 200), QString()},
        {text(u"M_Type"_s, 100), m.type},
        {text(u"Add_RQ"_s, 50), m.joined},
        {whole(u"M_Integral"_s), m.points},
        {real(u"M_Money"_s), m.balance.toDouble()},
        {real(u"M_Consume"_s), m.consumed.toDouble()},
        {text(u"M_Pass"_s, 50), m.password},
        {flag(u"M_State"_s), m.disabled},
        {text(u"End_Data"_s, 50), m.expires},
        {text(u"M_Sex"_s, 10), m.sex},
        {whole(u"BirState"_s), m.calendar},
        {text(u"M_Birthday"_s, 10), m.birthday},
        {text(u"M_Tel"_s, 50), m.tel},
        {text(u"M_Credentials"_s, 50), m.credentials},
        {text(u"M_Address"_s, 250), m.address},
        {text(u"u_name"_s, 50), operatorName},
        {text(u"M_Bz"_s, 250), m.remark.trimmed()},
        {flag(u"zdsj"_s), m.autoUpgrade},
        {text(u"End_Rq"_s, 20), QString()},
        {text(u"Chain_ID"_s, 20), m.branchId},
        {real(u"ssje"_s), m.received.rounded(4).toDouble()},
        {text(u"fkfs"_s, 20), m.account},
        {text(u"Chain_Name"_s, 200), m.branchName},
        {text(u"C_id"_s, 20), m.customer},
        {text(u"M_U_ID"_s, 20), m.innerId},
    };
}

} // namespace

QString membersSql(const MemberFilter &f)
{
    // Rows with an empty card number are left out, and this first condition lets each filter below
    // simply add its AND. The result has no set order.
    QString sql = u"SELECT * FROM Member WHERE M_ID <> ''"_s;
    if (!f.text.isEmpty()) {
        sql += u" AND "_s +
               anyContains({u"M_ID"_s, u"M_Name"_s, u"M_NameShort"_s, u"M_Tel"_s, u"M_CarNo"_s, u"M_U_ID"_s}, f.text);
    }
    if (!f.type.isEmpty()) {
        sql += u" AND M_Type = "_s + sql::quoted(f.type);
    }
    if (!f.withDisabled) {
        sql += u" AND M_State = 0"_s;
    }
    if (!f.branchId.isEmpty()) {
        sql += u" AND Chain_ID = "_s + sql::quoted(f.branchId);
    }
    return sql;
}

QString usableMembersSql(const QString &text, const QString &type)
{
    // The M_State condition excludes disabled members and also serves as the base to which the
    // filters add their AND.
    QString sql = u"SELECT * FROM Member WHERE M_State = 0"_s;
    if (!text.isEmpty()) {
        sql += u" AND "_s + anyContains({u"M_ID"_s, u"M_Name"_s, u"M_NameShort"_s, u"M_Tel"_s}, text);
    }
    if (!type.isEmpty()) {
        sql += u" AND M_Type = "_s + sql::quoted(type);
    }
    return sql;
}

// The member joins on the lowered ids, as the points' does (see pointsSql).
QString topUpsSql(const QString &from, const QString &to, const QString &text, const QString &branchId)
{
    // The inner join leaves out top-ups whose card matches no member. The column zje is the amount
    // paid in plus the bonus, so 500 with a bonus of 50 shows 550.
    QString sql = u"SELECT t.id, t.M_ID, m.M_Name, t.M_DataTime, t.M_M_Money, t.M_Yh_Money, "
                  "t.M_M_Money + t.M_Yh_Money AS zje, t.Settlement, t.U_Name, t.M_M_bz, t.djid "
                  "FROM M_Money t JOIN Member m ON lower(m.M_ID) = lower(t.M_ID) WHERE "_s +
                  betweenDays(u"t.M_DataTime"_s, from, to);
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        sql += u" AND "_s + anyContains({u"t.M_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s}, trimmed);
    }
    // An empty branch is not the head office: it would match only top-ups whose Chain_ID is empty.
    if (branchId != headOffice) {
        sql += u" AND t.Chain_ID = "_s + sql::quoted(branchId);
    }
    return sql + u" ORDER BY t.M_DataTime, t.id"_s;
}

// The four kinds of points rows are put together before the member's row joins them, so that the
// members are read and hashed once instead of once a kind. Rows at one moment keep the order of
// their kinds (a sale's points earned before those it spent), and SQLite, whose sort keeps the
// order it is given among equals, reads them in that order too (its CROSS JOIN keeps the tables'
// order as written). The member joins on the lowered ids, which match exactly where the case-blind
// ids did: SQLite then finds the member's name in the index of the lowered id and its name instead
// of the member's row.
QString pointsSql(const QString &from, const QString &to, const QString &text)
{
    // Each kind is limited to the date range before the union, on its own time column; extra must
    // begin with " AND ".
    const auto part = [&](const QString &select, const QString &time, const QString &extra) {
        return select + u" WHERE "_s + betweenDays(time, from, to) + extra;
    };
    // The union takes its column names from the first SELECT, so the others must give the same six
    // columns in the same order. A sale that earned 30 points and spent 100 yields two rows, 30
    // and -100; zero amounts from sales and bills yield none.
    const QStringList parts = {
        part(u"SELECT i.M_ID, i.Date_Time, i.Integral, i.U_Name, i.Integral_bz, 1 AS k FROM M_Integral i"_s,
             u"i.Date_Time"_s, QString()),
        part(u"SELECT b.C_id, b.Date_Time, b.jf, b.U_Name, '销售积分', 2 FROM PJ_CK b"_s, u"b.Date_Time"_s,
             u" AND b.KhHyZt = 1 AND b.jf <> 0"_s),
        part(u"SELECT b.C_id, b.Date_Time, -b.xf_jf, b.U_Name, '积分消费扣除', 3 FROM PJ_CK b"_s, u"b.Date_Time"_s,
             u" AND b.KhHyZt = 1 AND b.xf_jf <> 0"_s),
        part(u"SELECT a.Member_ID, a.Date_Time, a.Consumption_Integral, a.U_Name, '会员消费积分', 4 "
             "FROM Member_Account a"_s,
             u"a.Date_Time"_s, u" AND a.Consumption_Integral <> 0"_s),
    };
    // UNION ALL keeps identical rows, where a plain UNION would merge two equal changes made at
    // the same moment into one. The join condition stands in WHERE, so the text filter can follow
    // with AND.
    QString sql = u"SELECT p.M_ID, m.M_Name, p.Date_Time, p.Integral, p.U_Name, p.Integral_bz FROM ("_s +
                  parts.join(u" UNION ALL "_s) + u") p CROSS JOIN Member m WHERE lower(m.M_ID) = lower(p.M_ID)"_s;
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        sql += u" AND "_s + anyContains({u"p.M_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s}, trimmed);
    }
    return sql + u" ORDER BY p.Date_Time, p.k"_s;
}

QString memberTypesSql()
{
    return u"SELECT * FROM Member_Type ORDER BY id"_s;
}

QString typeFilterSql()
{
    return u"SELECT M_T_Name FROM Member_Type ORDER BY id"_s;
}

// An empty string means no birthday was given, while nullopt means a wrong one, so callers must
// test for a value and not for empty text.
std::optional<QString> birthdayOf(int month, int day)
{
    if (month == 0 && day == 0) {
        return QString();
    }
    // The year 2000 has a 29 February, so 2 and 29 pass while 2 and 30 fail.
    if (!QDate(2000, month, day).isValid()) {
        return std::nullopt;
    }
    // Both parts are padded to two digits, so 3 and 5 give "03-05", the same form the import cuts
    // from a whole date.
    return u"%1-%2"_s.arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

std::optional<MemberRefusal> memberRefusal(const QString &card, const QString &name, const QString &type,
                                           const QString &password, const QString &confirmation, int month, int day)
{
    if (card.trimmed().isEmpty()) {
        return MemberRefusal{u"会员编号不能为空，请重新输入！"_s, MemberField::Card};
    }
    if (name.trimmed().isEmpty()) {
        return MemberRefusal{u"会员姓名不能为空，请重新输入！"_s, MemberField::Name};
    }
    if (type.trimmed().isEmpty()) {
        return MemberRefusal{u"会员类型不能为空，请重新输入！"_s, MemberField::Type};
    }
    // Blanks around either password are ignored in the comparison, and two empty passwords count
    // as equal.
    if (password.trimmed() != confirmation.trimmed()) {
        return MemberRefusal{u"两次输入的密码不相同，请重新输入！"_s, MemberField::Password};
    }
    // This tests whether a value is present, so the empty text for month 0 and day 0 passes.
    if (!birthdayOf(month, day)) {
        return MemberRefusal{u"请输入正确的会员生日！"_s, MemberField::BirthMonth};
    }
    return std::nullopt;
}

// The two extra fields come after the shared ones, so the shared columns keep the same positions
// in both packets.
DataPacket memberPacket(const Member &m, const QString &operatorName)
{
    QList<Cell> cells = memberCells(m, operatorName);
    cells << Cell{text(u"OpenID"_s, 50), m.openId} << Cell{text(u"NickName"_s, 50), m.nickName};
    return onePacket(cells);
}

// OpenID and NickName are absent as columns here rather than sent as empty text.
DataPacket importedMemberPacket(const Member &m, const QString &operatorName)
{
    return onePacket(memberCells(m, operatorName));
}

// An empty list gives a packet with its columns defined but no rows, as the import does for a
// member without a plate.
DataPacket vehiclePacket(const QList<Vehicle> &vehicles)
{
    DataPacket p({text(u"C_CarNO"_s, 50), text(u"CarType"_s, 100), text(u"EngineNO"_s, 50), text(u"ShelfNO"_s, 50),
                  text(u"ProduceDate"_s, 50), text(u"Mileage"_s, 20), text(u"InsuranceDate"_s, 20),
                  text(u"CensorDate"_s, 20), text(u"bz"_s, 100), text(u"Drivers_Name"_s, 20),
                  text(u"Drivers_Tel"_s, 20), text(u"Car_Ys"_s, 50)});
    for (const Vehicle &v : vehicles) {
        const int r = p.appendRow();
        // The order must follow the field list above, because values are written by position: the
        // brand goes to CarType, the VIN to ShelfNO and the inspection to CensorDate. The remark
        // column bz is sent empty.
        const QString values[] = {v.plate,     v.brand,      v.engineNo, v.vin,    v.year,      v.mileage,
                                  v.insurance, v.inspection, QString(),  v.driver, v.driverTel, v.colour};
        for (int c = 0; c < int(std::size(values)); ++c) {
            p.setText(r, c, values[c]);
        }
    }
    return p;
}

// One row per card in the order given, with duplicates kept and no trimming.
DataPacket cardListPacket(const QStringList &cards)
{
    DataPacket p({text(u"M_ID"_s, 50)});
    for (const QString &card : cards) {
        p.setText(p.appendRow(), 0, card);
    }
    return p;
}

std::optional<TypeRefusal> typeRefusal(const MemberType &t)
{
    if (t.name.trimmed().isEmpty()) {
        return TypeRefusal{u"会员类型不能为空！"_s, TypeField::Name};
    }
    const std::pair<double, TypeField> rates[] = {{t.partsRate, TypeField::PartsRate},
                                                  {t.itemsRate, TypeField::ItemsRate},
                                                  {t.careProductsRate, TypeField::CareProductsRate},
                                                  {t.careItemsRate, TypeField::CareItemsRate}};
    for (const auto &[rate, field] : rates) {
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // as well. The bounds 0 and 1 themselves pass.
        if (!(rate >= 0 && rate <= 1)) {
            return TypeRefusal{u"折扣率应该大于0小于1，请重新输入！"_s, field};
        }
    }
    // Equal ends pass, which the default band of 0 to 0 needs.
    if (t.bandEnd < t.bandStart) {
        return TypeRefusal{u"升级区间上限不能大于下限，请重新输入！"_s, TypeField::BandStart};
    }
    return std::nullopt;
}

QString bandText(double start, double end)
{
    // Both ends must be 0 for no band; 0 to 500 is still written out as a range.
    if (start == 0 && end == 0) {
        return u"无"_s;
    }
    return u"升级区间为：%1元至%2元"_s.arg(start, 0, 'f', 2).arg(end, 0, 'f', 2);
}

// The band's description is derived from its two limits at each save, so the stored text agrees
// with the numbers. The id goes as text, "0" unless the caller sets another.
DataPacket typePacket(const MemberType &t)
{
    return onePacket({
        {text(u"id"_s, 20), t.id},
        {text(u"M_T_Name"_s, 50), t.name.trimmed()},
        {real(u"Dzl"_s), t.partsRate},
        {real(u"M_T_Jf"_s), t.yuanPerPoint},
        {real(u"sx"_s), t.bandStart},
        {real(u"xx"_s), t.bandEnd},
        {text(u"sjbz"_s, 100), bandText(t.bandStart, t.bandEnd)},
        {real(u"Dzl_Wx"_s), t.itemsRate},
        {real(u"Mr_Dzl"_s), t.careItemsRate},
        {real(u"Mr_cpDzl"_s), t.careProductsRate},
        {flag(u"UseHydj"_s), t.memberPrices},
    });
}

QString customerPointsSql(const QString &text)
{
    // The left join keeps customers whose type has no row in Customer_Type, with an empty type
    // name. The cast drops any fraction of the points, so 12.7 shows as 12.
    QString sql = u"SELECT c.C_ID, c.C_Name, c.C_NameShort, c.C_Type, t.NoteName, c.C_Linkman, c.C_Tel, c.C_Address, "
                  "c.C_Birthday, c.C_BZ, c.CarNO, c.C_Personnel_Name, CAST(c.c_jf AS INTEGER) AS c_jf, c.C_ZT, "
                  "c.C_Stop, c.C_Money, c.Customer_Qcje, c.PJ_zk, c.WX_zk "
                  "FROM CustomerBasic c LEFT JOIN Customer_Type t ON t.Child_Num = c.C_Type WHERE c.C_Stop = 0"_s;
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        sql += u" AND "_s + anyContains({u"c.C_ID"_s, u"c.C_Name"_s, u"c.C_NameShort"_s, u"c.CarNO"_s}, trimmed);
    }
    return sql + u" ORDER BY c.C_ID"_s;
}

QString customerPointsLogSql(const QString &from, const QString &to, const QString &text)
{
    QString sql = u"SELECT j.C_ID, c.C_Name, j.rq, j.dqjf, j.jf_zj, j.jf_js, j.bz, j.U_name, c.C_Type, c.C_Linkman, "
                  "c.C_Tel, c.C_Address, c.CarNO FROM jfjl j JOIN CustomerBasic c ON c.C_ID = j.C_ID WHERE "_s +
                  betweenDays(u"j.rq"_s, from, to);
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        sql += u" AND "_s + anyContains({u"j.C_ID"_s, u"c.C_Name"_s, u"c.C_NameShort"_s, u"c.CarNO"_s}, trimmed);
    }
    // Changes with the same rq value are listed by customer number.
    return sql + u" ORDER BY j.rq, j.C_ID"_s;
}

QString specialPartsSql(const QString &text, bool withBarcode, const QString &categoryCodes)
{
    // A part whose category has no row in Part_Class stays in the list with an empty cx.
    QString sql = u"SELECT p.P_ID, p.P_Name, p.P_Unit, c.NoteName AS cx, p.P_Type, p.P_Brand, p.P_RetailPrice, "
                  "p.P_MinimumPrice, p.P_Member_Price, p.Tc, p.Tc_Money, p.P_jf, p.P_jf_zt "
                  "FROM PartBasic p LEFT JOIN Part_Class c ON p.P_Specifications = c.Child_Num "
                  "WHERE p.P_ID <> '' AND p.P_StopUse = 0"_s;
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        QStringList columns{u"p.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.P_Type"_s, u"p.P_Brand"_s};
        if (withBarcode) {
            columns << u"p.P_Tm"_s;
        }
        sql += u" AND "_s + anyContains(columns, trimmed);
    }
    if (!categoryCodes.isEmpty()) {
        // The codes are inserted as they come, so the caller must have quoted them: '0101','0102'
        // gives IN ('0101','0102').
        sql += u" AND p.P_Specifications IN ("_s + categoryCodes + u')';
    }
    return sql + u" ORDER BY p.P_ID"_s;
}

QString prospectsSql(const QString &from, const QString &to, const QString &text, const QString &branchId)
{
    // The branch condition applies to every caller; unlike topUpsSql, "01" gets no wider view
    // here.
    QString sql = u"SELECT id, Member_Name, Member_Name_Code, Member_Tel, Member_Add, Staff_Name, bz, Member_JoinDate "
                  "FROM Member_Temp WHERE "_s +
                  betweenDays(u"Member_JoinDate"_s, from, to) + u" AND Chain_ID = "_s + sql::quoted(branchId);
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        sql += u" AND "_s + anyContains({u"Member_Name"_s, u"Member_Name_Code"_s, u"Member_Tel"_s}, trimmed);
    }
    return sql + u" ORDER BY id"_s;
}

DataPacket prospectPacket(const Prospect &p)
{
    // Neither the branch nor the joining date, by which prospectsSql filters, is part of this
    // packet.
    return onePacket({{text(u"Member_Name"_s, 200), p.name.trimmed()},
                      {text(u"Member_Tel"_s, 50), p.tel},
                      {text(u"Member_Add"_s, 250), p.address},
                      {text(u"Staff_Name"_s, 50), p.adviser},
                      {text(u"bz"_s, 250), p.remark}});
}

// The card is passed on untrimmed, unlike in memberCells.
DataPacket memberPointsPacket(const QString &card, qint64 change, const QString &remark)
{
    return onePacket(
        {{text(u"M_ID"_s, 50), card}, {whole(u"Integral"_s), change}, {text(u"Integral_bz"_s, 200), remark}});
}

// The points and remark columns are named jf and bz here, not Integral and Integral_bz, so the two
// points packets are not interchangeable.
DataPacket customerPointsPacket(const QString &code, qint64 change, const QString &remark)
{
    return onePacket({{text(u"C_ID"_s, 50), code}, {whole(u"jf"_s), change}, {text(u"bz"_s, 200), remark}});
}

QString weekdayMask(const QList<bool> &sundayFirst)
{
    QString mask;
    for (int i = 0; i < 7; ++i) {
        // A list shorter than seven is filled with "0" and extra entries are ignored. Sunday and
        // Saturday alone give "1000001".
        mask += i < sundayFirst.size() && sundayFirst[i] ? u'1' : u'0';
    }
    return mask;
}

// The inverse of weekdayMask: the result has seven entries even for an empty or short mask, and
// any character other than "1" counts as off.
QList<bool> weekdaysOf(const QString &mask)
{
    QList<bool> days;
    for (int i = 0; i < 7; ++i) {
        days << (i < mask.size() && mask[i] == u'1');
    }
    return days;
}

} // namespace members
