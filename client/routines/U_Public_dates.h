// Text dates, the eight date presets and the six year presets of the query screens' date pickers.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class QAbstractButton;
class QDateTimeEdit;
class QMenu;
class QWidget;

namespace U_Public {

// Reads "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss" (month, day and time fields may have one digit, the
// seconds may be left out or carry milliseconds); a date without time gives midnight.
// Throws core::ConversionError for any other text or a date that does not exist.
QDateTime ChangeDateTime(const QString &sTime);

// The from/to dates of preset zt (0 today ... 7 all) on the given day; nullopt for zt outside 0 to 7.
struct DateRange
{
    QDate from;
    QDate to;
};
std::optional<DateRange> presetRange(int zt, QDate today);

// The six presets of the lists that offer the current year, in the order of their menus.
inline constexpr const char16_t *yearPresets[] = {u"今天", u"昨天", u"本周", u"本月", u"本年", u"所有"};
// The from/to dates of the preset at `index` of yearPresets on the given day; today alone for any
// other index.
DateRange yearPresetRange(int index, QDate today);

// Sets ds1 (from) and ds2 (to) to preset zt for today's date and clicks Bit, the screen's query
// button. For zt outside 0 to 7 nothing is changed and the query does not run.
void Set_Select_Date(QDateTimeEdit *ds1, QDateTimeEdit *ds2, QAbstractButton *Bit, int zt);

// The pop-up menu of the date pickers: "今天" "昨天" "前天" | "本周" "上周" "本月" "上月" | "所有", each
// action's data its zt. onChoose receives the zt of the chosen item.
QMenu *createDatePresetMenu(QWidget *parent, std::function<void(int zt)> onChoose);

} // namespace U_Public
