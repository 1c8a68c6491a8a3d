/*
 * Runs the reminder queries for a day and shows one notice for each query that returns rows.
 * Show_TxPopUp passes the current date to showReminders, which takes the day limits from
 * U_Public's globals, so these must be loaded first.
 */
#include "messaging/U_Public_popups.h"

#include "base/U_Public.h"
#include "lookups/U_Public_settings.h"
#include "messaging/sms_queries.h"

#include <client_dataset.h>
#include <currency.h>
#include <notices/notices.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

void Show_TxPopUp()
{
    messaging::showReminders(QDate::currentDate());
}

} // namespace U_Public

namespace messaging {

int showReminders(const QDate &today)
{
    // The values are matched by position, so their order must follow the fields of ReminderDays.
    const ReminderDays days{U_Public::MemberBirthday_Remind,
                            U_Public::MemberMaturity_Remind,
                            U_Public::MemberReturn_Remind,
                            U_Public::MemberNursing_Remind,
                            U_Public::by_Remind,
                            U_Public::Khqk_Remind};
    int shown = 0;
    for (const ReminderQuery &query : reminderQueries(today, days)) {
        ClientDataSet rows;
        if (!U_Public::Select_SQL(query.sql, rows) || rows.IsEmpty()) {
            continue; // a failed query was reported; the next kind runs
        }
        QString text;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QStringList columns;
            for (int c = 0; c < rows.fieldCount(); ++c) {
                columns << rows.fieldAt(c).asString();
            }
            if (query.kind == ReminderKind::Debts) {
                // For debts the second column is an amount: it is reformatted through Currency,
                // and a value that cannot be converted becomes a default Currency.
                columns[1] = Currency::fromDouble(rows.fieldAt(1).asFloat()).value_or(Currency()).toWire();
            }
            text += reminderLine(query.kind, columns) + u"\r"_s;
        }
        platform::notices::show(query.title, text);
        ++shown;
    }
    return shown;
}

} // namespace messaging
