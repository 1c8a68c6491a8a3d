// The workshop as the repair query's staff, vehicle and booking pages see it, saved through the
// repair methods: two settled bills in December (one with two mechanics on a line, one with
// three), one in November, a job on "粤C333" dispatched twice and requisitioned after an earlier
// job on that plate was settled, a waiting quotation, a quotation whose vehicle arrived in
// November, and the day's bookings.
#pragma once

#include "logged_in_client.h"

#include <QDate>
#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <ostream>

class ClientDataSet;
class TServerMethods1Client;

class RepairQueryPages : public LoggedInClient
{
protected:
    void SetUp() override;

    // The rows `sql` reads through Select_SQL, as cellsOf gives them.
    QStringList rowsOf(const QString &sql, const QStringList &fields);
    QString column(const QString &sql);
    QString save(const std::function<int(TServerMethods1Client &, QString &)> &call);

    static inline const QDate december1{2026, 12, 1};
    static inline const QDate december16{2026, 12, 16};
    static inline const QDate november1{2026, 11, 1};
    static inline const QDate november30{2026, 11, 30};

    QString settledBill;    // B1 on 粤B111, taking its quotation
    QString sharedBill;     // B2 on 粤B222: one line, three mechanics
    QString novemberBill;   // on 粤B111 as well
    QString earlierJobBill; // the settled first job of 粤C333
    QStringList bookingIds; // the day's bookings in list order

private:
    void saveDocuments();
    void addBookings();
};

// One line per row: the cells of `fields` joined by a space; a field written with a trailing '#' is a
// number shown with two decimals.
QStringList cellsOf(ClientDataSet &ds, const QStringList &fields);

// Failures show texts as text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
