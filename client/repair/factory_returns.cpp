/*
 * Composes the queries for picking parts and listing returns, checks what was typed, and writes
 * the completion line of a note. The functions keep no state and run nothing themselves; they hand
 * back text or a value. The three part queries share one column list, so a row from any of them
 * can be read the same way.
 */
#include "repair/factory_returns.h"

#include "pickers/picker_search.h"

#include <QStringList>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

// Year first and zero-padded, so comparing these texts puts them in date order. returnsSql depends
// on that.
QString day(QDate d)
{
    return d.toString(u"yyyy-MM-dd"_s);
}

// These columns need PartBasic to have the alias p in the query that uses them.
const QString partColumns =
    u"p.P_Name, p.P_NameShort, p.P_Unit, p.P_Type, p.P_Specifications, p.P_Brand, p.P_Address"_s;

} // namespace

// The customer is checked first, so when both are missing the message names the customer.
QString registrationRefusal(const QString &customerName, const QString &chosenPartName)
{
    if (customerName.trimmed().isEmpty()) {
        return u"客户名称不能为空！"_s;
    }
    if (chosenPartName.trimmed().isEmpty()) {
        return u"配件不能为空！"_s;
    }
    return {};
}

// " 12 " gives 12 and "0" is accepted; "", "1.5", "-1" and a number too large for int give
// nullopt.
std::optional<int> repairDays(const QString &typed)
{
    bool ok = false;
    const int days = typed.trimmed().toInt(&ok);
    if (!ok || days < 0) {
        return std::nullopt;
    }
    return days;
}

QString customerPartsSql(const QString &customerName, const QString &part)
{
    // Service lines of a repair sale (wx_zt 1) carry a service item's code, not a part's.
    return u"SELECT s.P_ID, "_s + partColumns +
           u", s.Date_Time FROM StockChange s JOIN PartBasic p ON p.P_ID = s.P_ID WHERE s.zt IN (4, 6) "
           "AND COALESCE(s.wx_zt, 0) = 0 AND s.DW_Name = "_s +
           sql::quoted(customerName.trimmed()) +
           pickers::anyColumnContains({u"s.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s}, part) +
           u" ORDER BY s.Date_Time DESC"_s;
}

QString partsInUseSql(const QString &part)
{
    return u"SELECT p.P_ID, "_s + partColumns + u" FROM PartBasic p WHERE p.P_StopUse = 0"_s +
           pickers::anyColumnContains({u"p.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s}, part) + u" ORDER BY p.P_ID"_s;
}

QString returnsSql(const ReturnFilter &filter)
{
    // f.Date_Time is cut to its first ten characters before the comparison. With the time left on,
    // a return made during the last day would sort after filter.to and drop out.
    return u"SELECT f.id, f.DW_Name, f.Linkman, f.Tel, f.P_ID, f.Date_Time, f.WX_Date, f.WX_BZ, f.WX_ZT, f.U_Name, "_s +
           partColumns +
           u" FROM fcwx f JOIN PartBasic p ON p.P_ID = f.P_ID WHERE substr(f.Date_Time, 1, 10) BETWEEN "_s +
           sql::quoted(day(filter.from)) + u" AND "_s + sql::quoted(day(filter.to)) +
           pickers::anyColumnContains({u"f.DW_Name"_s}, filter.customer) +
           pickers::anyColumnContains({u"f.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s}, filter.part) +
           u" ORDER BY f.id DESC"_s;
}

QString customerNamesSql()
{
    return u"SELECT C_Name FROM CustomerBasic WHERE C_Stop = 0 ORDER BY C_Name"_s;
}

// LF before CR is the order FactoryReturnGroups::showNote looks for when it shows the note, so the
// two must change together.
QString completedNote(const QString &note, QDate today)
{
    return note + u"\n\r"_s + day(today) + u"; "_s + QString::fromUtf16(repairedAtFactory);
}

} // namespace repair
