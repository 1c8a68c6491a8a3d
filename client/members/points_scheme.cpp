/*
 * Translates between the Member_JF row and PointsScheme, and packs each group of settings for its
 * own save. Reading takes all the columns at once, while a packet names only the columns of its
 * group, so saving one group does not send the others. The customer rate is the exception in that
 * it goes to Sys_Setup.
 */
#include "members/points_scheme.h"

#include "members/member_lists.h"

#include <client_dataset.h>
#include <master_data/member_parameters.h>

using namespace Qt::Literals::StringLiterals;

namespace members {

namespace {

const QString table = u"Member_JF"_s;

// Reading back takes any value but 0 as on.
QString flag(bool on)
{
    return on ? u"1"_s : u"0"_s;
}

} // namespace

QString pointsSchemeSql()
{
    return u"SELECT jf_zt, jf_je, jf_jf, jf_tjsp, jf_Double_zt, rq1, rq2, rq3, jf_Double_sr, jf_Double_sl, jfxf "
           "FROM Member_JF"_s;
}

// The row must stand on a record with the columns of pointsSchemeSql; an empty result is for the
// caller to rule out.
PointsScheme pointsSchemeOf(ClientDataSet &row)
{
    PointsScheme s;
    const qint64 mode = row.FieldByName(u"jf_zt").asInteger();
    // The number is checked before the cast because the panel uses the mode as an index into three
    // radio buttons: a stored 3 or -1 becomes 0.
    s.mode = mode >= 0 && mode <= 2 ? EarningMode(mode) : EarningMode::PerAmount;
    s.perAmount = row.FieldByName(u"jf_je").asCurrency();
    s.points = row.FieldByName(u"jf_jf").asCurrency();
    s.specialPriceExcluded = row.FieldByName(u"jf_tjsp").asInteger() != 0;
    const qint64 doubling = row.FieldByName(u"jf_Double_zt").asInteger();
    s.doubling = doubling >= 0 && doubling <= 2 ? DoublePoints(doubling) : DoublePoints::Off;
    s.from = row.FieldByName(u"rq1").asString();
    s.to = row.FieldByName(u"rq2").asString();
    s.weekdays = weekdaysOf(row.FieldByName(u"rq3").asString());
    s.onBirthday = row.FieldByName(u"jf_Double_sr").asInteger() != 0;
    s.multiplier = int(row.FieldByName(u"jf_Double_sl").asInteger());
    // Read as a float and cut to a whole number, so 100.5 becomes 100.
    s.pointsPerYuan = qint64(row.FieldByName(u"jfxf").asFloat());
    return s;
}

DataPacket earningPacket(const PointsScheme &s)
{
    DataPacket p = master_data::settingsPacket();
    master_data::addSetting(p, table, u"jf_zt"_s, QString::number(int(s.mode)));
    master_data::addSetting(p, table, u"jf_je"_s, s.perAmount.toWire());
    master_data::addSetting(p, table, u"jf_jf"_s, s.points.toWire());
    master_data::addSetting(p, table, u"jf_tjsp"_s, flag(s.specialPriceExcluded));
    return p;
}

DataPacket doublingPacket(const PointsScheme &s)
{
    DataPacket p = master_data::settingsPacket();
    master_data::addSetting(p, table, u"jf_Double_zt"_s, QString::number(int(s.doubling)));
    master_data::addSetting(p, table, u"rq1"_s, s.from);
    master_data::addSetting(p, table, u"rq2"_s, s.to);
    master_data::addSetting(p, table, u"rq3"_s, weekdayMask(s.weekdays));
    master_data::addSetting(p, table, u"jf_Double_sr"_s, flag(s.onBirthday));
    master_data::addSetting(p, table, u"jf_Double_sl"_s, QString::number(s.multiplier));
    return p;
}

// 0 is written like any other number and switches redemption off.
DataPacket redemptionPacket(qint64 pointsPerYuan)
{
    DataPacket p = master_data::settingsPacket();
    master_data::addSetting(p, table, u"jfxf"_s, QString::number(pointsPerYuan));
    return p;
}

DataPacket customerRatePacket(Currency amount, Currency points)
{
    DataPacket p = master_data::settingsPacket();
    master_data::addSetting(p, u"Sys_Setup"_s, u"jfje"_s, amount.toWire());
    master_data::addSetting(p, u"Sys_Setup"_s, u"jfjf"_s, points.toWire());
    return p;
}

} // namespace members
