// The SQL text of the repair query's staff and vehicle pages: the staff summary and one staff
// member's commission lines, the vehicles in the workshop and the work planned, dispatched or done
// for one of them. The booking page reads through messaging::bookingListSql.
#pragma once

#include <QDate>
#include <QString>

namespace repair {

struct StaffResultFilter
{
    QDate from, to;
    QString staff; // empty: every staff member
};
// Per staff member: the commission, and the share of the service lines they worked on. A line with
// commission rows for n staff members counts 1/n of its quantity (cs) and of dj × sl × dzl (zje)
// for each, so that the sums over all staff are the lines' own totals. Lines without commission
// rows are not counted.
QString staffSummarySql(const StaffResultFilter &filter);
// The service lines with commission rows of `staff` in the range, newest first, sl and ze as the
// staff member's share of the line (as in the summary) and tcje their own commission.
QString staffCommissionLinesSql(const QDate &from, const QDate &to, const QString &staff);

// "维修状态：" of the vehicle page, in the order of its entries.
enum class WorkshopState { All, Waiting, InWork, Done };
struct WorkshopFilter
{
    QDate from, to; // on the arrival time Begin_Date_Time
    WorkshopState state = WorkshopState::All;
    QString plate; // as typed; empty: every plate
};
// The distinct jobs of the quotations, with the state text wxzt of xs_zt.
QString workshopVehiclesSql(const WorkshopFilter &filter);

// The service work and the parts of a vehicle's job by its state xs_zt: 0 the waiting quotation
// lines of the plate, 1 and 2 its dispatch lines and unsettled requisitions, 3 the lines of the
// repair bill `billId`. Empty for any other state.
QString vehicleServicesSql(int xsZt, const QString &plate, const QString &billId);
QString vehiclePartsSql(int xsZt, const QString &plate, const QString &billId);

} // namespace repair
