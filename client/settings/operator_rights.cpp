/*
 * Defines the rights groups and converts between stored strings, check states and the packet sent
 * to the server. The order of the two tables sets the order of the tree nodes, of the strings and
 * of the packet columns, so a group added or moved shifts all three together.
 */
#include "settings/operator_rights.h"

#include "settings/operator_rights_captions.h"

#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace settings {

namespace {

constexpr RightsGroup desktop[] = {
    {u"U_Setup", u"一、系统设置", U_Setup_captions}, {u"U_Purchase", u"二、配件进货", U_Purchase_captions},
    {u"U_Sale", u"三、配件销售", U_Sale_captions},   {u"U_Wx", u"四、维修管理", U_Wx_captions},
    {u"U_Kc", u"五、库存管理", U_Kc_captions},       {u"U_Money", u"六、钱流管理", U_Money_captions},
    {u"U_Other", u"七、其它操作", U_Other_captions}, {u"U_Member", u"八、会员管理", U_Member_captions},
    {u"U_mr", u"九、汽车美容", U_mr_captions},
};

constexpr RightsGroup mobile[] = {
    {u"Mobile_Xsgl", u"一、销售管理", Mobile_Xsgl_captions},
    {u"Mobile_Jhgl", u"二、进货管理", Mobile_Jhgl_captions},
    {u"Mobile_Kcgl", u"三、库存管理", Mobile_Kcgl_captions},
    {u"Mobile_Jbxx", u"四、基本信息", Mobile_Jbxx_captions},
};

} // namespace

std::span<const RightsGroup> desktopGroups()
{
    return desktop;
}

std::span<const RightsGroup> mobileGroups()
{
    return mobile;
}

// Always returns count entries. Positions past the end of the string, and characters other than
// '1', are not granted: "1" with a count of 3 gives true, false, false.
QList<bool> grantedPositions(const QString &stored, int count)
{
    QList<bool> granted;
    for (int p = 0; p < count; ++p) {
        granted << (p < stored.size() && stored.at(p) == u'1');
    }
    return granted;
}

QString rightsString(const QList<bool> &granted)
{
    QString text;
    for (const bool g : granted) {
        text += g ? u'1' : u'0';
    }
    return text;
}

DataPacket rightsPacket(const OperatorRights &rights)
{
    QList<FieldDef> fields{{u"id"_s, FieldType::String, 20}};
    for (const auto groups : {desktopGroups(), mobileGroups()}) {
        for (const RightsGroup &g : groups) {
            fields << FieldDef{QString::fromUtf16(g.column), FieldType::String, 65};
        }
    }
    fields << FieldDef{u"Ht_Myyg"_s, FieldType::String, 50} << FieldDef{u"Mobile_Myyg"_s, FieldType::String, 50};
    DataPacket packet(fields);
    const int row = packet.appendRow();
    packet.setText(row, 0, rights.id);
    // Columns are the id, 13 groups and two handlers, 16 in all. The bound i + 1 < 14 lets strings
    // fill columns 1 to 13, so a surplus string cannot overwrite the handlers in 14 and 15.
    for (int i = 0; i < rights.strings.size() && i + 1 < int(fields.size()) - 2; ++i) {
        packet.setText(row, i + 1, rights.strings.at(i));
    }
    packet.setText(row, int(fields.size()) - 2, rights.desktopHandler);
    packet.setText(row, int(fields.size()) - 1, rights.mobileHandler);
    return packet;
}

} // namespace settings
