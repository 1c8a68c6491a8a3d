/*
 * Holds the list of permitted writes and serves it in two forms. rightsAllowing answers for one
 * table, kind and column while a statement is being judged, and applySqlTextGrants turns the same
 * rows into PostgreSQL grants on roles that sqlRightRole names. Both read the one `rules` array,
 * so an edited row changes both. The grants are rebuilt from nothing on each run: everything is
 * revoked first, then reads and the writes of the rules are given back.
 */
#include "sql_text_rules.h"

#include "database_target.h"
#include "schema_metadata.h"

#include <QSqlQuery>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

// Positions count from 1, so this value cannot clash with a real right. sqlRightRole gives it a
// role name of its own, and textRuleRights puts it first.
constexpr TextRight everyOperator{0, 0};
constexpr TextRight partsScreen{1, 1};     // "配件信息"
constexpr TextRight addPart{1, 2};         // "添加配件"
constexpr TextRight changePart{1, 3};      // "修改配件"
constexpr TextRight supplierScreen{1, 12}; // "供货商信息"
constexpr TextRight customerScreen{1, 13}; // "客户信息"
constexpr TextRight staffScreen{1, 15};    // "员工设置"
constexpr TextRight settings{1, 23};       // "参数设置"
constexpr TextRight changeCustomer{1, 28};
constexpr TextRight sale{3, 1};            // "配件销售"
constexpr TextRight repairOrder{4, 2};     // "快修单"
constexpr TextRight customerPoints{4, 19}; // points of a customer
constexpr TextRight stockAlarm{5, 8};      // "库存报警"
constexpr TextRight businessReport{7, 6};  // "营业报表"
constexpr TextRight pointsScheme{8, 2};    // "积分方案"
constexpr TextRight topUpBonus{8, 7};      // "会员充值", whose page keeps the top-up bonus tiers
constexpr TextRight memberPoints{8, 8};    // "会员积分"
constexpr TextRight counterPoints{9, 8};   // points at the car-care counter
constexpr TextRight voidConsumption{9, 6}; // deleting a parked or open consumption

// Distinct bits, so that one rule can carry several kinds: Insert | Update | Delete is 7, Update |
// Delete is 6.
enum Kinds : unsigned { Insert = 1, Update = 2, Delete = 4 };

// A table may have several rules, which are alternatives and do not add up. Sys_Setup.Tel needs
// {7, 6} and Sys_Setup.Set_Bxgs needs {4, 2}; an operator holding both may set either column, but
// not both in one statement, since no single right covers them. The lists do not own their
// elements: those arrays live as long as the `rules` they initialise, so a Rule built inside a
// function must not outlive it.
struct Rule
{
    QStringView table;
    unsigned kinds;
    // Must name at least one column when kinds has Update: with an empty list rightsAllowing
    // matches no column, and the grant would read UPDATE (), which PostgreSQL rejects.
    std::initializer_list<QStringView> columns; // what an UPDATE may set
    std::initializer_list<TextRight> rights;    // any one of them allows the write
    QStringView screen;                         // who makes the write, for the reader of this list
};

// Only single-table writes of settings, pick lists and flags of our own screens. A screen that
// opens for everyone and tests no right has everyOperator.
const Rule rules[] = {
    {u"Kdxx", Insert, {}, {sale}, u"TF_KdxxAdd (配件销售: a new courier)"},
    {u"PersonnelBasic", Update, {u"Personnel_Stop"}, {staffScreen}, u"TF_Set_Personnel (是否禁用)"},
    {u"P_Unit", Insert | Update | Delete, {u"P_Unit"}, {everyOperator}, u"TF_Unit (单位信息)"},
    {u"P_Type", Insert | Update | Delete, {u"P_Type"}, {everyOperator}, u"TF_Unit (规格信息)"},
    {u"P_Brand", Insert | Update | Delete, {u"P_Brand"}, {everyOperator}, u"TF_Unit (品牌信息)"},
    {u"hjwz", Insert | Update | Delete, {u"hjwz"}, {everyOperator}, u"TF_Unit (货架位置)"},
    {u"P_Sycx", Insert | Update | Delete, {u"P_Sycx"}, {everyOperator}, u"TF_Unit (车型信息)"},
    {u"Car_Ys", Insert | Update | Delete, {u"Car_Ys"}, {everyOperator}, u"TF_Unit (车身颜色)"},
    {u"P_Clpp", Insert | Update | Delete, {u"P_Clpp"}, {everyOperator}, u"TF_Unit (车辆品牌)"},
    {u"Part_Class", Update | Delete, {u"NoteName"}, {partsScreen, addPart, changePart}, u"SystemCell (配件类别)"},
    {u"Customer_Type", Update | Delete, {u"NoteName"}, {customerScreen, changeCustomer}, u"SystemCell (客户类别)"},
    {u"Provide_Type", Update | Delete, {u"NoteName"}, {supplierScreen}, u"SystemCell (供货商类别)"},
    {u"Sys_Setup", Update, {u"Tel"}, {businessReport}, u"TF_yybb (营业报表: phone numbers)"},
    {u"Sys_Setup", Update, {u"Set_Bxgs"}, {repairOrder}, u"TF_wx_wxd (快修单: insurers)"},
    {u"Sys_Setup", Update, {u"Setup_TempSpxx"}, {everyOperator}, u"TF_TempSpxx (temporary part names)"},
    {u"Sys_Setup", Update, {u"jfje", u"jfjf"}, {settings, pointsScheme}, u"TF_jfsz (积分设置)"},
    {u"Sys_Setup",
     Update,
     {u"jfbz_add", u"jfbz_dec"},
     {memberPoints, counterPoints, customerPoints},
     u"TF_Integral_Change (points change reasons)"},
    {u"Sys_Setup", Update, {u"Tm_lx"}, {everyOperator}, u"TF_TM_SetReport (label kind)"},
    {u"PartBasic", Update, {u"P_StopUse"}, {changePart}, u"TF_KC_Stock (disable a part)"},
    {u"PartBasic", Update, {u"P_StockUp", u"P_StockDown"}, {stockAlarm}, u"TF_KC_BJSL (stock limits)"},
    {u"PartBasic", Update, {u"TM_SL"}, {everyOperator}, u"TF_TM_SL, TF_Set_BarCode (label counts)"},
    {u"hyczyh",
     Insert | Update | Delete,
     {u"mc", u"czje", u"yhje", u"bz"},
     {topUpBonus},
     u"TF_hyczyh, TF_Member (top-up bonus tiers)"},
    {u"Member", Update, {u"M_Bz"}, {everyOperator}, u"TF_Hyxf (member remark)"},
    {u"Member", Update, {u"SrSMS_ZT"}, {everyOperator}, u"U_Public_sms (birthday greeting sent)"},
    {u"TempSave_Consumption", Delete, {}, {voidConsumption}, u"TF_Hyxf (delete a parked consumption)"},
    {u"SMS_Record", Insert, {}, {everyOperator}, u"U_Public_sms (the log of a sent message)"},
    {u"SMS_SYS",
     Update,
     {u"Auto_dl", u"hysr", u"hysr_nr", u"hyjf", u"hyjf_nr", u"hyxf", u"hyxf_nr", u"khxf", u"khxf_nr", u"dhjf",
      u"dhjf_nr"},
     {everyOperator},
     u"TF_SMS (短信中心: switches and texts)"},
    {u"WeChat",
     Update,
     {u"WeChat_Zt", u"WeChat_AppID", u"WeChat_CompanyName", u"WeChat_Tel", u"WeChat_Bz", u"WeChat_Message",
      u"WeChat_Bytx", u"WeChat_Bytxts", u"WeChat_Bxtx", u"WeChat_Bxtxts", u"WeChat_Nstx", u"WeChat_Nstxts",
      u"WeChat_Url", u"CustomText"},
     {settings},
     u"TF_WxGzh, TForm_MenuEdit (official account settings)"},
};

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

unsigned bitOf(TextWrite kind)
{
    switch (kind) {
    case TextWrite::Insert:
        return Insert;
    case TextWrite::Update:
        return Update;
    case TextWrite::Delete:
        return Delete;
    }
    // Reached just by a value outside the enum; 0 matches no rule, so such a write is refused.
    return 0;
}

QString grantees(const QList<QString> &roles)
{
    QStringList quoted;
    for (const QString &r : roles) {
        // Each name is quoted before the join; quoting the joined list would make it one long
        // name.
        quoted << quotedIdentifier(r);
    }
    return quoted.join(u", "_s);
}

QStringList tablesOfSchema(Transaction &tx)
{
    QStringList names;
    QSqlQuery q = tx.exec(u"SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY 1"_s);
    while (q.next()) {
        names << q.value(0).toString();
    }
    return names;
}

// The write is granted to the role of each right in the rule, which is how holding any one of them
// suffices.
QStringList ruleRoles(const QString &login, const Rule &rule)
{
    QStringList roles;
    for (const TextRight &r : rule.rights) {
        roles << sqlRightRole(login, r);
    }
    return roles;
}

} // namespace

// Collects the union of the rights of all matching rules. An UPDATE of PartBasic.P_StockDown gives
// {5, 8}, one of PartBasic.TM_SL gives {0, 0}, and one of a PartBasic column in no rule gives an
// empty list, which the caller must take as a refusal.
QList<TextRight> rightsAllowing(QStringView table, TextWrite kind, QStringView column)
{
    const unsigned bit = bitOf(kind);
    QList<TextRight> rights;
    for (const Rule &rule : rules) {
        if (!sameName(rule.table, table) || !(rule.kinds & bit)) {
            continue;
        }
        // Columns matter for updates alone. Rules for inserts and deletes may leave the list
        // empty, and testing it there would skip them.
        if (kind == TextWrite::Update && std::none_of(rule.columns.begin(), rule.columns.end(),
                                                      [&](QStringView c) { return sameName(c, column); })) {
            continue;
        }
        for (const TextRight &r : rule.rights) {
            if (!rights.contains(r)) {
                rights << r;
            }
        }
    }
    return rights;
}

QString textWriteRefusal(QStringView table)
{
    return u"不允许通过SQL语句修改"_s + table.toString();
}

QString sqlReadRole(const QString &login)
{
    return login + u"_read"_s;
}

QString sqlRightRole(const QString &login, const TextRight &right)
{
    if (right == everyOperator) {
        return login + u"_any"_s;
    }
    // The underscore between the numbers keeps names apart: {1, 12} ends in _r1_12 and {11, 2} in
    // _r11_2.
    return u"%1_r%2_%3"_s.arg(login).arg(right.group).arg(right.position);
}

QList<TextRight> textRuleRights()
{
    // The other rights follow in the order the rules first mention them: {3, 1}, {1, 15}, {1, 1}
    // and so on, each once.
    QList<TextRight> rights{everyOperator};
    for (const Rule &rule : rules) {
        for (const TextRight &r : rule.rights) {
            if (!rights.contains(r)) {
                rights << r;
            }
        }
    }
    return rights;
}

// Does nothing on SQLite or when no restricted login is set. It creates no roles, and PostgreSQL
// fails a GRANT or REVOKE that names a missing one, so the login, the read role and the role of
// each right must exist beforehand.
void applySqlTextGrants(Transaction &tx)
{
    const QString login = tx.target().sqlRole;
    if (tx.backend() != Backend::PostgreSQL || login.isEmpty()) {
        return;
    }
    const QString read = sqlReadRole(login);
    // The login itself is among the roles revoked from but gets nothing back below, so privileges
    // once granted to it directly do not linger.
    QStringList everyRole{login, read};
    for (const TextRight &r : textRuleRights()) {
        everyRole << sqlRightRole(login, r);
    }
    const QString schema = tx.scalar(u"SELECT current_schema()"_s).toString();
    // A table-wide REVOKE takes the column privileges of an earlier start with it.
    tx.exec(u"REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM %2"_s.arg(quotedIdentifier(schema), grantees(everyRole)));
    tx.exec(u"REVOKE ALL ON ALL SEQUENCES IN SCHEMA %1 FROM %2"_s.arg(quotedIdentifier(schema), grantees(everyRole)));

    const QSet<QString> secret = secretTables(tx);
    QStringList readable;
    for (const QString &table : tablesOfSchema(tx)) {
        const bool ownCatalogue = table == u"wx_schema_version"_s || table == u"wx_columns"_s;
        // Secrecy is tested first, so even a catalogue table would be left out if it were in the
        // secret set.
        if (!secret.contains(table) && (ownCatalogue || !isInternalTable(table))) {
            readable << quotedIdentifier(table);
        }
    }
    // GRANT SELECT ON with no table after it would be a syntax error and fail the transaction.
    if (!readable.isEmpty()) {
        tx.exec(u"GRANT SELECT ON %1 TO %2"_s.arg(readable.join(u", "_s), quotedIdentifier(read)));
    }
    // SELECT on a sequence allows reading it, as currval does, but not advancing it: nextval needs
    // USAGE or UPDATE.
    tx.exec(
        u"GRANT SELECT ON ALL SEQUENCES IN SCHEMA %1 TO %2"_s.arg(quotedIdentifier(schema), quotedIdentifier(read)));

    for (const Rule &rule : rules) {
        // The rules spell names in mixed case, while PostgreSQL folds unquoted names to lower
        // case.
        const QString table = rule.table.toString().toLower();
        // to_regclass yields NULL for a missing table, where a GRANT on it would raise an error
        // and abort the whole transaction.
        const QVariant exists = tx.scalar(u"SELECT to_regclass(?)::text"_s, {table});
        if (!exists.isValid() || exists.isNull()) {
            continue; // not created yet
        }
        const QString roles = grantees(ruleRoles(login, rule));
        // Separate tests, not a chain, because a rule may carry several kinds.
        if (rule.kinds & Insert) {
            tx.exec(u"GRANT INSERT ON %1 TO %2"_s.arg(table, roles));
        }
        if (rule.kinds & Delete) {
            tx.exec(u"GRANT DELETE ON %1 TO %2"_s.arg(table, roles));
        }
        if (rule.kinds & Update) {
            QStringList columns;
            for (QStringView c : rule.columns) {
                // Quoted names are not folded, so the lower case has to come first: "Set_Bxgs" in
                // quotes would not find set_bxgs.
                columns << quotedIdentifier(c.toString().toLower());
            }
            // Column by column, so the role of {7, 6} can set tel in sys_setup but no column that
            // other rules grant to other roles.
            tx.exec(u"GRANT UPDATE (%1) ON %2 TO %3"_s.arg(columns.join(u", "_s), table, roles));
        }
    }
}

} // namespace db
