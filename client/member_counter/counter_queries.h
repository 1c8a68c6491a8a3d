// The SQL text and checks of the member counter: the member search, the member's lists (bills with
// the parked row, lines, payments, points, reminders), the walk-in bills of a period and the remark.
// Outside text enters only as quoted literals; dates are computed here. No widgets.
#pragma once

#include <QDate>
#include <QString>
#include <utility>

namespace member_counter {

// The member parameters that shape the search.
struct SearchMode
{
    bool useId = false;     // UseID
    bool exactOnly = false; // FuzzySelect: fuzzy search forbidden
    bool cardOnly = false;  // CreditCard: the card must be swiped
    QString fields;         // SelectTJ: seven "0"/"1" flags
};

// The prompt over the search field, each parameter overriding the one before.
QString searchPrompt(const SearchMode &mode);
// The condition (starting with "WHERE") that Str_Member gets for the typed text.
QString memberSearchCondition(const QString &text, const SearchMode &mode);
// The base member query (Str_Member) with the condition of memberSearchCondition, and with one
// member by card.
QString membersSql(const QString &condition);
QString memberByCardSql(const QString &card);
// The plates of the member, and one vehicle of the member by plate.
QString platesSql(const QString &card);
QString vehicleSql(const QString &card, const QString &plate);

// The member's consumption bills, newest first, then the parked row "临时保存" when the member has
// parked lines.
QString memberBillsSql(const QString &card);
// The lines of saved bill `billNumber`, and the member's parked lines.
QString billLinesSql(const QString &billNumber);
QString parkedLinesSql(const QString &card);
// The parked service, product and package-use lines, for the checkout.
QString parkedServicesSql(const QString &card);
QString parkedProductsSql(const QString &card);
QString parkedUsesSql(const QString &card);
QString deleteParkedSql(const QString &card);

// The walk-in bills whose day lies in [from, to].
QString walkInBillsSql(const QDate &from, const QDate &to);
// The date button's presets: "今天", "昨天", "本周", "本月", "本年", "所有".
std::pair<QDate, QDate> presetPeriod(const QString &preset, const QDate &today);

QString paymentsSql(const QString &card);
QString pointsSql(const QString &card);

struct ReminderDays
{
    int birthday = 0;   // MemberBirthday_Remind
    int maturity = 0;   // MemberMaturity_Remind
    int insurance = 0;  // MemberReturn_Remind
    int inspection = 0; // MemberNursing_Remind
};
// The member's reminders on `today`; `lunarToday` and `lunarLast` are the lunar "MM-DD" of today
// and of today + the birthday days. A window that runs past the year's end finds the dates after
// it too.
QString remindersSql(const QString &card, const QDate &today, const ReminderDays &days, const QString &lunarToday,
                     const QString &lunarLast);

QString remarkSql(const QString &card, const QString &remark);

// The arrears of a member row: ys − ss − yh, as a text "0.00" notice, empty when there are none.
QString arrearsNotice(double due, double paid, double discount);

} // namespace member_counter
