/*
 * Turns one sheet row into the packets of a member save. A field's number is its place in the
 * labels and in the mapping, and the mapping gives the sheet column to read. The row function
 * reads its cells through that mapping, normalises numbers and dates, and hands the filled member
 * and vehicle to the packet builders of member_lists.
 */
#include "members/member_import.h"

#include "members/member_lists.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace members {

namespace {

// The order must stay that of memberImportLabels, since each value indexes the mapping built from
// those labels.
enum Field {
    Card,
    Name,
    Type,
    Points,
    Balance,
    Consumed,
    Joined,
    Sex,
    Birthday,
    Expires,
    Tel,
    Credentials,
    Address,
    Remark,
    Plate,
    Brand,
    Colour,
    EngineNo,
    Vin,
    Insurance,
    Inspection,
};

// Text such as "12元" fails to parse and gives 0; "nan" and "inf" do parse, so the finite test
// turns them into 0 too.
double numberOr0(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

} // namespace

QStringList memberImportLabels()
{
    return {u"会员编号"_s,        u"会员姓名"_s, u"会员类型"_s, u"会员积分"_s, u"卡内金额"_s, u"累计消费"_s,
            u"加入日期"_s,        u"性别"_s,     u"会员生日"_s, u"到期日期"_s, u"联系电话"_s, u"证件号码"_s,
            u"联系地址"_s,        u"备注"_s,     u"车牌号码"_s, u"车型品牌"_s, u"车辆颜色"_s, u"发动机号"_s,
            u"车辆识别码(VIN)"_s, u"保险到期"_s, u"年审到期"_s};
}

QList<int> presetMemberMapping(const QStringList &headers)
{
    QList<int> mapping;
    for (const QString &label : memberImportLabels()) {
        // indexOf gives -1 for a missing header, which becomes 0, and the first of several equal
        // headers wins.
        mapping << int(headers.indexOf(label)) + 1;
    }
    return mapping;
}

QString importedDate(const QString &cell)
{
    // Only the start is anchored, so a time after the day is dropped: "2024/3/5 10:30" gives
    // "2024-03-05".
    static const QRegularExpression form(u"^(\\d{4})[-/:](\\d{1,2})[-/:](\\d{1,2})"_s);
    const QRegularExpressionMatch m = form.match(cell.trimmed());
    if (!m.hasMatch()) {
        return {};
    }
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? d.toString(u"yyyy-MM-dd"_s) : QString();
}

QString importedBirthday(const QString &cell)
{
    const QString text = cell.trimmed();
    if (const QString date = importedDate(text); !date.isEmpty()) {
        // Cuts off "yyyy-": "1990/2/9" becomes "1990-02-09", then "02-09".
        return date.mid(5);
    }
    static const QRegularExpression monthDay(u"^(\\d{1,2})[-/.](\\d{1,2})$"_s);
    const QRegularExpressionMatch m = monthDay.match(text);
    if (!m.hasMatch()) {
        return {};
    }
    return birthdayOf(m.captured(1).toInt(), m.captured(2).toInt()).value_or(QString());
}

std::optional<MemberImportRow> memberImportRow(const CellReader &cell, int row, const QList<int> &mapping,
                                               const QString &operatorName, const QString &branch)
{
    // A mapping shorter than the field list counts its absent fields as unmapped.
    const auto mapped = [&](Field f) { return f < mapping.size() && mapping[f] > 0; };
    const auto read = [&](Field f) { return mapped(f) ? cell(row, mapping[f]) : QString(); };
    Member m;
    m.card = read(Card).trimmed();
    if (m.card.isEmpty()) {
        return std::nullopt;
    }
    m.name = read(Name).trimmed();
    m.type = read(Type);
    m.points = std::llround(numberOr0(read(Points)));
    m.balance = Currency::fromDouble(numberOr0(read(Balance))).value_or(Currency());
    m.consumed = Currency::fromDouble(numberOr0(read(Consumed))).value_or(Currency());
    m.joined = importedDate(read(Joined));
    m.expires = importedDate(read(Expires));
    m.sex = read(Sex);
    m.birthday = importedBirthday(read(Birthday));
    m.tel = read(Tel);
    m.credentials = read(Credentials);
    m.address = read(Address);
    m.remark = mapped(Remark) ? u"导入会员；"_s + read(Remark) : QString();
    m.account = u"现金"_s; // with nothing received, the balance is an opening balance
    m.branchId = branch;

    MemberImportRow r;
    r.name = m.name;
    r.member = importedMemberPacket(m, operatorName);
    QList<Vehicle> vehicles;
    // Without a plate the other vehicle cells are ignored and the packet has no rows.
    if (const QString plate = read(Plate).trimmed(); !plate.isEmpty()) {
        Vehicle v;
        v.plate = plate;
        v.brand = read(Brand);
        v.colour = read(Colour);
        v.engineNo = read(EngineNo);
        v.vin = read(Vin);
        v.insurance = read(Insurance);
        v.inspection = read(Inspection);
        vehicles << v;
    }
    r.vehicles = vehiclePacket(vehicles);
    return r;
}

} // namespace members
