// The points scheme as the panel edits it: the one row of Member_JF read into domain values, and
// the Update_Settings rows of each of the panel's saves. No widgets.
#pragma once

#include <QList>
#include <QString>
#include <currency.h>
#include <data_packet.h>

class ClientDataSet;

namespace members {

enum class EarningMode { PerAmount = 0, ByMemberType = 1, ByCategory = 2 };
enum class DoublePoints { Off = 0, OnDates = 1, OnWeekdays = 2 };

struct PointsScheme
{
    EarningMode mode = EarningMode::PerAmount; // jf_zt
    Currency perAmount;                        // jf_je: every this many yuan …
    Currency points;                           // jf_jf: … earn this many points
    bool specialPriceExcluded = false;         // jf_tjsp
    DoublePoints doubling = DoublePoints::Off; // jf_Double_zt
    QString from;                              // rq1 "yyyy-mm-dd"
    QString to;                                // rq2
    QList<bool> weekdays;                      // rq3, Sunday first
    bool onBirthday = false;                   // jf_Double_sr
    int multiplier = 2;                        // jf_Double_sl
    qint64 pointsPerYuan = 0;                  // jfxf: redemption, 0 off
};

QString pointsSchemeSql();
// The row of pointsSchemeSql; a mode out of range reads as PerAmount, a doubling out of range as Off.
PointsScheme pointsSchemeOf(ClientDataSet &row);

// The screen name the settings method knows the scheme's saves by.
inline constexpr char16_t pointsSchemeScreen[] = u"TF_member_jffa";
DataPacket earningPacket(const PointsScheme &s);
// The dates and the mask go in whatever the doubling.
DataPacket doublingPacket(const PointsScheme &s);
DataPacket redemptionPacket(qint64 pointsPerYuan);
DataPacket customerRatePacket(Currency amount, Currency points);

} // namespace members
