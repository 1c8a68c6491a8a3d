// Parts returned to the factory for repair (table fcwx) as the window "配件返厂维修" and its edit
// dialog handle them: the SQL text of the part picker and of the records, the checks of a
// registration, the window's date presets and the note a completed repair leaves. No widgets.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <utility>

namespace repair {

inline constexpr int factoryRepairRights = 3;   // the sales rights
inline constexpr int factoryRepairPosition = 8; // "配件返厂维修"
inline constexpr auto atFactory = u"正在维修";
inline constexpr auto repairedAtFactory = u"维修完成";
inline constexpr int defaultRepairDays = 30;
inline constexpr auto repairDaysNotWhole = u"维修时间必须是整数！";

// Why the registration cannot be saved ("客户名称不能为空！", "配件不能为空！"), or empty. A part
// counts as chosen only when the picker filled its name label: a code typed into the field is not.
QString registrationRefusal(const QString &customerName, const QString &chosenPartName);
// The repair time typed as a whole number of days; nullopt for anything else.
std::optional<int> repairDays(const QString &typed);

// The parts sold or fitted to the customer (sales and repair sales), with the day of the sale, of
// the parts whose code, name or short name contains `part` when that is not blank.
QString customerPartsSql(const QString &customerName, const QString &part);
// Every part in use, with the same part filter.
QString partsInUseSql(const QString &part);

struct ReturnFilter
{
    QDate from, to;   // the return date, both included
    QString customer; // contained in DW_Name; blank: every customer
    QString part;     // contained in the code, name or short name; blank: every part
};
// The returns with their parts, newest registration first.
QString returnsSql(const ReturnFilter &filter);
// The names of the customers in use, for the records' customer list.
QString customerNamesSql();

// The note as stored by a save in state "维修完成": the note, a line feed and a carriage return (in
// this order), the day "yyyy-mm-dd" and "; 维修完成". Each such save adds one line.
QString completedNote(const QString &note, QDate today);

} // namespace repair
