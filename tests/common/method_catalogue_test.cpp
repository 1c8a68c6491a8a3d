// The method catalogue as the two ends of the wire see it: counts, lookups and exact signatures.
#include "method_catalogue.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using catalogue::Direction;
using catalogue::Kind;

namespace {

// "Text In Value, Text Var Result_Str -> Integer"
std::string signature(const catalogue::Method &method)
{
    std::string out;
    for (const catalogue::Parameter &p : method.parameters) {
        if (!out.empty()) {
            out += ", ";
        }
        out += catalogue::kindName(p.kind);
        out += p.direction == Direction::Var ? " var " : " ";
        out += p.name;
    }
    return out + " -> " + catalogue::kindName(method.result);
}

TEST(MethodCatalogue, holdsEveryMethodOnceInOrder)
{
    const auto methods = catalogue::methods();
    // the 220 of the original server, Update_UserPass, Check_MemberPass, Add_TreeNode, Delete_Kcpd_Temp, Delete_Yj,
    // Delete_Settlement, Delete_Money_XjYh, Delete_Money_FyZc, Delete_Chain, Delete_UseLog,
    // Get_AutoXmid, Update_Wxxm, Clear_WareStock, Update_Settings,
    // Get_SmsAccount, Save_SmsAccount, Delete_SmsRecord, Save_WeChatSecret, Get_WeChatSecretSet,
    // Update_Khjf_BD, Get_ArchiveSettings, Update_ArchiveSettings, Get_ArchivePassword, Get_PlateKeys,
    // Update_PlateKeys,
    // Disable_ZeroStock, Update_Kdxx, Save_Temp_Dj_Bj
    // Delete_Fy_Sr, Delete_Package, Delete_Temp_Dj, Save_Member_Temp, Delete_Member_Temp,
    // Update_PartClass_Jf, Update_Part_Jf, Save_HyyyYynr, Save_HyyySjd, Save_Yynr, Save_Wxlb, Delete_Wxlb,
    // Save_Gzms, Delete_Gzms, Delete_Quotations, Delete_Pgd, Update_Lld_Price, Save_Fcwx, Update_Fcwx,
    // Update_Hyyy_Zt, Save_Wxd_Temp_PrintLog, Get_CardPassword, Sms_Login, Sms_ChangePassword, Sms_Balance,
    // Sms_CheckContent, Sms_Send, Get_ArchivePassword
    // End_Login
    ASSERT_EQ(methods.size(), 276u);
    int called = 0;
    QSet<QString> names;
    for (size_t i = 0; i < methods.size(); ++i) {
        EXPECT_EQ(methods[i].ordinal, int(i));
        called += methods[i].calledByClient;
        EXPECT_FALSE(names.contains(QString::fromLatin1(methods[i].name))) << methods[i].name;
        names.insert(QString::fromLatin1(methods[i].name));
        EXPECT_EQ(catalogue::find(QString::fromLatin1(methods[i].name)), &methods[i]);
    }
    EXPECT_EQ(called, 181);
    EXPECT_STREQ(methods.front().name, "EchoString");
}

TEST(MethodCatalogue, findIsExactAndCaseSensitive)
{
    EXPECT_NE(catalogue::find(u"Exe_SQL"), nullptr);
    EXPECT_EQ(catalogue::find(u"exe_sql"), nullptr);
    EXPECT_EQ(catalogue::find(u"Exe_SQL "), nullptr);
    EXPECT_EQ(catalogue::find(u""), nullptr);
    EXPECT_EQ(catalogue::find(u"TServerMethods1.Exe_SQL"), nullptr);
}

TEST(MethodCatalogue, signaturesOfTheSpecialForms)
{
    struct Case
    {
        const char16_t *name;
        std::string signature;
        int varCount;
        bool called;
    };
    const Case cases[] = {
        {u"EchoString", "text Value -> text", 0, true},
        {u"Get_Account", "text var Result_Str, variant var v1 -> Integer", 2, true},
        {u"Yz_use", "text Client_Database, text U_Name, text U_mm, text var Result_Str, variant var v0 -> Integer", 2,
         true},
        {u"LoadCarImage", "text CarNo, text var Image, Integer Index -> Integer", 1, true},
        {u"Print_Lsxs", "text Client_Database, text id, Currency zl -> Integer", 0, false},
        {u"Update_Xshh",
         "text Client_Database, text var Result_Str, text var djid, variant v1, variant v2, variant v3 -> Integer", 2,
         true},
        {u"Update_UserPass",
         "text Client_Database, text var Result_Str, text U_Name, text Old_Pass, text New_Pass -> Integer", 1, true},
        {u"End_Login", "text var Result_Str -> Integer", 1, true}, // the client id's login, whatever its set
    };
    for (const Case &c : cases) {
        const catalogue::Method *method = catalogue::find(QStringView(c.name));
        ASSERT_NE(method, nullptr) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(signature(*method), c.signature);
        EXPECT_EQ(method->varCount(), c.varCount) << method->name;
        EXPECT_EQ(method->calledByClient, c.called) << method->name;
    }
}

} // namespace
