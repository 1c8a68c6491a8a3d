// Saving the settings tables through the server's endpoint: all values or none, each in its range,
// each screen only its own settings and under its own right.
#include "services_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns lists of table, column and value into packets for Update_Settings and checks the stored
// columns afterwards. The screen name sent with a packet decides which settings it may hold and
// which right the operator needs, so the same value can pass for one screen and be refused for
// another. Values travel as text whatever the type of their column, and the server checks and
// converts them. Tests of refusals read the state into one string before the call and compare it
// after, because a save writes all its values or none.
QJsonObject settingsPacket(const QList<std::tuple<QString, QString, QString>> &values)
{
    QJsonArray rows;
    for (const auto &[table, column, value] : values) {
        rows.append(QJsonArray{table, column, value});
    }
    return packetOf(QJsonArray{packetField(u"Table"_s, u"string"_s, 50), packetField(u"Column"_s, u"string"_s, 50),
                               packetField(u"Value"_s, u"string"_s, 1000)},
                    rows);
}

class Settings : public ServicesFixture
{
protected:
    Reply save(const QJsonObject &packet, const QString &screen = u"TF_S_Parameter"_s,
               const QString &clientId = defaultClient)
    {
        return call(u"Update_Settings"_s, {u"demo"_s, u""_s, screen, packet}, clientId);
    }
    // Pairs the two tables without a condition, which gives a single row as long as each holds
    // one. The card key comes through its own method and is added after the last bar, so it is
    // compared with the rest.
    QString stored()
    {
        return scalar(u"SELECT CAST(p.xsw AS TEXT) || '|' || CAST(p.UseID AS TEXT) || '|' || p.SelectTJ || '|' || "
                      "CAST(p.by_Remind AS TEXT) || '|' || CAST(s.IC_LX AS TEXT) || '|' "
                      "FROM Sys_Parameter p, Sys_Setup s"_s)
                   .toString() +
               cardPassword();
    }
    // The cards' key, kept sealed out of the settings table.
    QString cardPassword() { return call(u"Get_CardPassword"_s, {u"demo"_s, u""_s, u""_s}).text(1); }
};

// The -1 is a yes and is stored as 1. The space at the end of the card key belongs to it and must
// survive the save.
const QList<std::tuple<QString, QString, QString>> goodValues = {
    {u"Sys_Parameter"_s, u"xsw"_s, u"3"_s},
    {u"Sys_Parameter"_s, u"UseID"_s, u"-1"_s},
    {u"Sys_Parameter"_s, u"SelectTJ"_s, u"1100001"_s},
    {u"Sys_Parameter"_s, u"by_Remind"_s, u"7"_s},
    {u"Sys_Setup"_s, u"IC_LX"_s, u"1"_s},
    {u"Sys_Setup"_s, u"IC_MM"_s, u"A1B2 "_s},
};

TEST_F(Settings, bothTablesAreWrittenTogether)
{
    const Reply r = save(settingsPacket(goodValues));
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    EXPECT_EQ(stored(), u"3|1|1100001|7|1|A1B2 "_s);
}

TEST_F(Settings, oneBadValueRefusesTheWholeSave)
{
    const QString before = stored();
    struct Case
    {
        std::tuple<QString, QString, QString> bad;
        QString screen;
        QString refusal;
    };
    // The bad values sit just outside their rules, such as 5 and 4 where 3 is the highest, or a
    // mask of two digits instead of seven. Fkc is a valid setting, but of the shop parameters
    // screen. The last case has an acceptable value and is refused only because xsw comes twice.
    const Case cases[] = {
        {{u"Sys_Parameter"_s, u"xsw"_s, u"5"_s}, u"TF_S_Parameter"_s, u"金额保留小数位数必须是0到3之间的整数"_s},
        {{u"Sys_Parameter"_s, u"by_Remind"_s, u"-1"_s},
         u"TF_S_Parameter"_s,
         u"车辆保养提前天数必须是0到999之间的整数"_s},
        {{u"Sys_Parameter"_s, u"SelectTJ"_s, u"11"_s}, u"TF_S_Parameter"_s, u"会员查询条件必须是7位的0或1"_s},
        {{u"Sys_Setup"_s, u"IC_DK"_s, u"4"_s}, u"TF_S_Parameter"_s, u"读卡器端口必须是0到3之间的整数"_s},
        {{u"Sys_Parameter"_s, u"UseID"_s, u"maybe"_s}, u"TF_S_Parameter"_s, u"设置UseID的值只能是是或否"_s},
        {{u"Sys_Setup"_s, u"Fkc"_s, u"1"_s}, u"TF_S_Parameter"_s, u"该界面不能保存设置：Sys_Setup.Fkc"_s},
        {{u"Sys_Parameter"_s, u"xsw"_s, u"2"_s}, u"TF_S_Parameter"_s, u"设置重复：Sys_Parameter.xsw"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        // The bad value takes the place of the good one of its setting, or joins them.
        QList<std::tuple<QString, QString, QString>> values = goodValues;
        // A setting is identified by table and column together.
        const auto same = std::find_if(values.begin(), values.end(), [&c](const auto &v) {
            return std::get<0>(v) == std::get<0>(c.bad) && std::get<1>(v) == std::get<1>(c.bad);
        });
        // The repeated setting is recognised by the start of its refusal text. If that text
        // changes here, the 2 would replace the 3 instead of joining it, and the save would be a
        // good one. IC_DK and Fkc are not among the good values, so they are appended.
        if (same != values.end() && !c.refusal.startsWith(u"设置重复"_s)) {
            *same = c.bad;
        } else {
            values.append(c.bad);
        }
        const Reply r = save(settingsPacket(values), c.screen);
        EXPECT_EQ(r.code(), 1);
        EXPECT_EQ(r.text(0), c.refusal);
        // The good values went along in the same packet, so this shows that none of them was
        // written.
        EXPECT_EQ(stored(), before);
    }
    // An unknown screen is an error of the request, answered with HTTP status 400, while a bad
    // value gives a result code of 1.
    const Reply unknown = save(settingsPacket(goodValues), u"TF_Nothing"_s);
    EXPECT_EQ(unknown.status, 400);
    EXPECT_EQ(stored(), before);
}

TEST_F(Settings, theScreensRightIsChecked)
{
    const QString before = stored();
    // Position 13 of U_mr is the right behind TF_S_Parameter; the values themselves are those
    // accepted above.
    const QString clerk = clerkWithout(u"U_mr"_s, 13);
    const Reply r = save(settingsPacket(goodValues), u"TF_S_Parameter"_s, clerk);
    EXPECT_EQ(r.code(), 1);
    EXPECT_EQ(r.text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(stored(), before);
}

// The card settings window has no right of its own: a clerk without the member-parameters right
// saves its four card settings, and nothing else through it.
TEST_F(Settings, theCardSettingsWindowSavesItsOwnSettingsForAnyOperator)
{
    // The same clerk who is refused on the parameters screen.
    const QString clerk = clerkWithout(u"U_mr"_s, 13);
    // The 3 for IC_DK is the top of its range from 0 to 3.
    const QList<std::tuple<QString, QString, QString>> card = {{u"Sys_Setup"_s, u"IC"_s, u"1"_s},
                                                               {u"Sys_Setup"_s, u"IC_LX"_s, u"1"_s},
                                                               {u"Sys_Setup"_s, u"IC_DK"_s, u"3"_s},
                                                               {u"Sys_Setup"_s, u"IC_MM"_s, u"9F9F"_s}};
    const Reply r = save(settingsPacket(card), u"TF_ic"_s, clerk);
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    // No separators here: 1, 1 and 3 from the table, then the card key 9F9F.
    EXPECT_EQ(
        scalar(u"SELECT CAST(IC AS TEXT) || CAST(IC_LX AS TEXT) || CAST(IC_DK AS TEXT) FROM Sys_Setup"_s).toString() +
            cardPassword(),
        u"1139F9F"_s);
    const QString before = stored();
    // The parameters screen accepts this very value, so the refusal comes from the window it is
    // sent through.
    const Reply other = save(settingsPacket({{u"Sys_Parameter"_s, u"xsw"_s, u"3"_s}}), u"TF_ic"_s, clerk);
    EXPECT_EQ(other.text(0), u"该界面不能保存设置：Sys_Parameter.xsw"_s);
    EXPECT_EQ(stored(), before);
}

// The points scheme goes through the settings method under "会员积分方案" (group 8, position 2):
// its dates must be dates and its weekday mask seven 0 or 1.
TEST_F(Settings, thePointsSchemeIsCheckedAndNeedsItsRight)
{
    const QList<std::tuple<QString, QString, QString>> doubling = {{u"Member_JF"_s, u"jf_Double_zt"_s, u"2"_s},
                                                                   {u"Member_JF"_s, u"rq1"_s, u"2026-03-01"_s},
                                                                   {u"Member_JF"_s, u"rq2"_s, u"2026-03-07"_s},
                                                                   {u"Member_JF"_s, u"rq3"_s, u"1000001"_s},
                                                                   {u"Member_JF"_s, u"jf_Double_sl"_s, u"3"_s}};
    const Reply r = save(settingsPacket(doubling), u"TF_member_jffa"_s);
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    // Reads the five columns anew at each call, joined without separators: 2, the two dates, the
    // mask 1000001 and the factor 3.
    const auto storedScheme = [this] {
        return scalar(u"SELECT CAST(jf_Double_zt AS TEXT) || rq1 || rq2 || rq3 || CAST(jf_Double_sl AS TEXT) "
                      "FROM Member_JF"_s)
            .toString();
    };
    EXPECT_EQ(storedScheme(), u"22026-03-012026-03-0710000013"_s);
    // 2026-02-30 has the right form but is no day of the calendar, and the mask has eight digits
    // instead of seven. The factor 0 lies below its range, and 3 lies above that of jf_zt.
    const struct
    {
        std::tuple<QString, QString, QString> bad;
        QString refusal;
    } cases[] = {
        {{u"Member_JF"_s, u"rq1"_s, u"2026-02-30"_s}, u"双倍积分开始日期不是日期：2026-02-30"_s},
        {{u"Member_JF"_s, u"rq3"_s, u"10000011"_s}, u"双倍积分星期必须是7位的0或1"_s},
        {{u"Member_JF"_s, u"jf_Double_sl"_s, u"0"_s}, u"积分倍数必须是1到100之间的整数"_s},
        {{u"Member_JF"_s, u"jf_zt"_s, u"3"_s}, u"积分方式必须是0到2之间的整数"_s},
    };
    for (const auto &c : cases) {
        // Each bad value is sent alone, so the refusal cannot come from another setting.
        const Reply refused = save(settingsPacket({c.bad}), u"TF_member_jffa"_s);
        EXPECT_EQ(refused.text(0), c.refusal);
    }
    const QString clerk = clerkWithout(u"U_Member"_s, 2);
    // A mask of seven zeros keeps to the rule, so only the lacking right stands in its way.
    const Reply denied = save(settingsPacket({{u"Member_JF"_s, u"rq3"_s, u"0000000"_s}}), u"TF_member_jffa"_s, clerk);
    EXPECT_EQ(denied.text(0), u"您没有权限操作该功能！"_s);
    // Compared once at the end, after the refused values and the denied save.
    EXPECT_EQ(storedScheme(), u"22026-03-012026-03-0710000013"_s);
}

// The shop parameters screen saves the seventeen Sys_Setup switches and defaults with the decimals
// and reminder days of Sys_Parameter, all or nothing, under "参数设置" (group 1, position 23).
TEST_F(Settings, theShopParametersAreSavedTogetherAfterTheirRangeChecks)
{
    const QList<std::tuple<QString, QString, QString>> values = {
        {u"Sys_Setup"_s, u"CarID"_s, u"粤A"_s},
        {u"Sys_Setup"_s, u"PurchasePrice_TS"_s, u"12.50"_s},
        {u"Sys_Setup"_s, u"Fkc"_s, u"1"_s},
        {u"Sys_Setup"_s, u"jfje"_s, u"100"_s},
        {u"Sys_Setup"_s, u"Setup_Xyed"_s, u"1"_s},
        {u"Sys_Setup"_s, u"Setup_lc"_s, u"8000"_s},
        {u"Sys_Parameter"_s, u"Khqk_Remind"_s, u"5"_s},
    };
    // The price is read in hundredths and jfje as a whole number, so the text does not depend on
    // how a database prints decimals: 12.50 gives 1250.
    const auto shop = [this] {
        return scalar(u"SELECT s.CarID || '|' || CAST(CAST(s.PurchasePrice_TS * 100 AS INTEGER) AS TEXT) || '|' || "
                      "CAST(s.Fkc AS TEXT) || '|' || CAST(CAST(s.jfje AS INTEGER) AS TEXT) || '|' || "
                      "CAST(s.Setup_Xyed AS TEXT) || '|' || CAST(s.Setup_lc AS TEXT) || '|' || "
                      "CAST(p.Khqk_Remind AS TEXT) FROM Sys_Setup s, Sys_Parameter p"_s)
            .toString();
    };
    const Reply r = save(settingsPacket(values), u"TF_Set_Parameter"_s);
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    EXPECT_EQ(shop(), u"粤A|1250|1|100|1|8000|5"_s);

    const QString before = shop();
    // Only the result code is checked for these, not the text. They cover negative numbers, text
    // for a number, a switch past 1 and a CarID of eleven characters.
    const std::tuple<QString, QString, QString> bad[] = {
        {u"Sys_Setup"_s, u"PurchasePrice_TS"_s, u"-1"_s},
        {u"Sys_Setup"_s, u"jfje"_s, u"abc"_s},
        {u"Sys_Setup"_s, u"Setup_Xyed"_s, u"2"_s},
        {u"Sys_Setup"_s, u"Setup_byrq"_s, u"-6"_s},
        {u"Sys_Setup"_s, u"CarID"_s, u"粤A123456789"_s},
        {u"Sys_Parameter"_s, u"Khqk_Remind"_s, u"-1"_s},
        {u"Sys_Setup"_s, u"IC_MM"_s, u"x"_s}, // another screen's setting
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(std::get<1>(b).toStdString());
        QList<std::tuple<QString, QString, QString>> withBad = values;
        // The column name is enough to find the good value, as no two entries of the list share
        // one. Without the removal the save could be refused for the repeated setting and not for
        // the bad value. Setup_byrq and IC_MM have no good value to remove and are simply added.
        withBad.removeIf([&b](const auto &v) { return std::get<1>(v) == std::get<1>(b); });
        withBad.append(b);
        EXPECT_EQ(save(settingsPacket(withBad), u"TF_Set_Parameter"_s).code(), 1);
        // The other values equal what is already stored, so this check watches above all the
        // column under test.
        EXPECT_EQ(shop(), before);
    }
    const QString clerk = clerkWithout(u"U_Setup"_s, 23);
    // The very packet accepted at the start of the test, now refused for lack of position 23.
    const Reply refused = save(settingsPacket(values), u"TF_Set_Parameter"_s, clerk);
    EXPECT_EQ(refused.text(0), u"您没有权限操作该功能！"_s);
}

} // namespace
