// Members (table Member), their types (Member_Type), top-ups and points: the SQL text of the member
// screens, the editors' checks and the packets of Update_hyxx, Update_hylx and the points changes.
// No widgets.
#pragma once

#include <QList>
#include <QString>
#include <currency.h>
#include <data_packet.h>
#include <optional>

namespace members {

// The member query of the member list: the search text as typed (not trimmed) matches the card,
// name, short code, phone, plate or inner ID-card number; an empty type means "所有类型", an empty
// branch "所有分店"; disabled members only when asked.
struct MemberFilter
{
    QString text;
    QString type;
    QString branchId;
    bool withDisabled = false;
};
QString membersSql(const MemberFilter &filter);
// The usable members of the points screen: card, name, short code or phone.
QString usableMembersSql(const QString &text, const QString &type);

// Top-up records between two days ("yyyy-mm-dd", both included); the trimmed text matches card,
// name or short code; an operator of a branch other than "01" sees only that branch's top-ups.
QString topUpsSql(const QString &from, const QString &to, const QString &text, const QString &branchId);
// Points changes between two days: changes by hand, points earned and spent on member sales, and
// the points of member consumption bills.
QString pointsSql(const QString &from, const QString &to, const QString &text);

// The active customers with their points and type name; the trimmed text matches number, name,
// short code or plates.
QString customerPointsSql(const QString &text);
// The customers' points changes by hand between two days ("yyyy-mm-dd", both included) of customers
// that still exist; the trimmed text matches number, name, short code or plates.
QString customerPointsLogSql(const QString &from, const QString &to, const QString &text);

// The active parts of the special points window with their category name (cx) and points; the
// trimmed text matches code, name, short code, model or brand, and the barcode too when asked;
// `categoryCodes` (quoted, comma-separated) narrows to those categories when not empty.
QString specialPartsSql(const QString &text, bool withBarcode, const QString &categoryCodes);

QString memberTypesSql();
QString typeFilterSql(); // names only, in id order

// The fields of the member editor that a save sends (the packet of Update_hyxx).
struct Member
{
    QString card;
    QString name;
    QString type;
    QString joined; // "yyyy-mm-dd"
    qint64 points = 0;
    Currency balance;
    Currency consumed;
    QString password;
    bool disabled = false;
    QString expires; // "yyyy-mm-dd" or empty
    QString sex;
    int calendar = 0; // BirState: 0 solar, 1 lunar
    QString birthday; // "mm-dd" or empty
    QString tel;
    QString credentials;
    QString address;
    QString remark;
    bool autoUpgrade = false;
    QString branchId;
    QString branchName;
    Currency received;
    QString account;
    QString customer; // C_id
    QString innerId;  // M_U_ID
    QString openId;
    QString nickName;
};

// The field a refusal of the member editor puts the focus on.
enum class MemberField { Card, Name, Type, Password, BirthMonth };
struct MemberRefusal
{
    QString text;
    MemberField field;
};
// The editor's checks in their order, for the typed texts; nothing when the member may be saved.
std::optional<MemberRefusal> memberRefusal(const QString &card, const QString &name, const QString &type,
                                           const QString &password, const QString &confirmation, int month, int day);
// "mm-dd" for a month and day that make a date in a leap year; empty when both are 0; nullopt when
// either is not 0 and they make no date (month 0 with day 5 included).
std::optional<QString> birthdayOf(int month, int day);

DataPacket memberPacket(const Member &m, const QString &operatorName);
// The import's packet: the editor's without the follower binding.
DataPacket importedMemberPacket(const Member &m, const QString &operatorName);

struct Vehicle
{
    QString plate;
    QString brand;
    QString engineNo;
    QString vin;
    QString year;
    QString mileage;
    QString insurance;
    QString inspection;
    QString driver;
    QString driverTel;
    QString colour;
};
DataPacket vehiclePacket(const QList<Vehicle> &vehicles);
DataPacket cardListPacket(const QStringList &cards);

// A member type as its editor holds it.
struct MemberType
{
    QString id = QStringLiteral("0");
    QString name;
    double partsRate = 1;
    double itemsRate = 1;
    double careProductsRate = 1;
    double careItemsRate = 1;
    double yuanPerPoint = 0;
    double bandStart = 0;
    double bandEnd = 0;
    bool memberPrices = false;
};
enum class TypeField { Name, PartsRate, ItemsRate, CareProductsRate, CareItemsRate, BandStart };
struct TypeRefusal
{
    QString text;
    TypeField field;
};
// The type editor's checks: a name, every rate within 0 … 1, a band end not below its start.
std::optional<TypeRefusal> typeRefusal(const MemberType &t);
// "升级区间为：" + start + "元至" + end + "元" with two decimals, or "无" when both are 0.
QString bandText(double start, double end);
DataPacket typePacket(const MemberType &t);

// The packets of a points change by hand (Update_Hyjf_BD and Update_Khjf_BD).
DataPacket memberPointsPacket(const QString &card, qint64 change, const QString &remark);
DataPacket customerPointsPacket(const QString &code, qint64 change, const QString &remark);

// Prospective members (Member_Temp) of one branch added between two days ("yyyy-mm-dd", both
// included); the trimmed text matches name, short code or phone.
QString prospectsSql(const QString &from, const QString &to, const QString &text, const QString &branchId);
struct Prospect
{
    QString name;
    QString tel;
    QString address;
    QString adviser; // "无" for none
    QString remark;
};
// The packet of Save_Member_Temp: the name trimmed, the rest as typed.
DataPacket prospectPacket(const Prospect &p);

// The weekday mask of the double points: seven "1"/"0", Sunday first.
QString weekdayMask(const QList<bool> &sundayFirst);
QList<bool> weekdaysOf(const QString &mask);

} // namespace members
