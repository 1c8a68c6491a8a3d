// The request bodies of both dialects, the choice of dialect, the reading of answers and the log
// lines, without a network.
#include "archive_upload/archive_records.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace archive_upload;

namespace {

// A fully filled bill for both dialects. Each date is given in compact and in dashed form, so that
// the expected bodies show which of the two a dialect takes.
U_Public::TQcdzda bill()
{
    U_Public::TQcdzda r;
    r.Qy = true;
    r.companycode = u"QY001"_s;
    // The slash and the quote make the login body depend on the writer's escapes: they must leave
    // as \/ and \".
    r.companypassword = u"p/w\"1"_s;
    r.companyname = u"示范汽修厂"_s;
    r.vehicleplatenumber = u"赣A12345"_s;
    r.vin = u"LSV123"_s;
    r.repairdate = u"20261214"_s;
    r.repairdate1 = u"2026-12-14"_s;
    r.settledate = u"20261215"_s;
    r.settledate1 = u"2026-12-15"_s;
    r.repairmileage = u"12000"_s;
    r.faultdescription = u"异响"_s;
    r.costlistcode = u"WX202612150001"_s;
    r.access_token = u"tok-1"_s;
    return r;
}

// The last member is true for a service and false for a part. The service stands between two
// parts, so a request builder has to split the list by that flag and still keep the parts in their
// order.
const QList<BillLine> mixedLines{
    {u"P001"_s, u"机油"_s, u"2"_s, false},
    {u"R01"_s, u"保养"_s, u"1.5"_s, true},
    {u"临时配件"_s, u"雨刮"_s, u"1"_s, false},
};

} // namespace

TEST(ArchiveRecords, routineByExactRegion)
{
    // The near misses matter most: 江西省 with its suffix, a leading or trailing space and an empty
    // region all fall to the general routine, so the region is neither trimmed nor matched by
    // prefix.
    struct Case
    {
        QString region;
        Routine routine;
    } const cases[] = {
        {u"江西"_s, Routine::Upload_Qcdzda_Jx}, {u"湖北"_s, Routine::Upload_Qcdzda_Jx},
        {u"四川"_s, Routine::Upload_Qcdzda_Sc}, {u"江西省"_s, Routine::Upload_Qcdzda},
        {u" 湖北"_s, Routine::Upload_Qcdzda},   {u"四川 "_s, Routine::Upload_Qcdzda},
        {u"深圳"_s, Routine::Upload_Qcdzda},    {QString(), Routine::Upload_Qcdzda},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(routineFor(c.region), c.routine) << c.region.toStdString();
    }
    // 四川 has a routine of its own but speaks the same dialect as the general one; only the routine
    // shared by 江西 and 湖北 sends its record in one step.
    EXPECT_EQ(dialectOf(Routine::Upload_Qcdzda_Sc), Dialect::Token);
    EXPECT_EQ(dialectOf(Routine::Upload_Qcdzda), Dialect::Token);
    EXPECT_EQ(dialectOf(Routine::Upload_Qcdzda_Jx), Dialect::OneStep);
}

TEST(ArchiveRecords, loginIsOneCompactLine)
{
    // Only the code and the password go into the login, in the compact layout, although the bill
    // passed in has every field filled.
    EXPECT_EQ(loginRequest(bill()), R"({"companycode":"QY001","companypassword":"p\/w\"1"})");
}

TEST(ArchiveRecords, tokenRecordCarriesTheTokenTheCompactDatesAndEveryLine)
{
    // The bill also holds the enterprise code, the password and the dashed dates, and none of them
    // may show up here. Of the three lines the service lands in repairprojectlist with its
    // quantity as workinghours, and the two parts go to vehiclepartslist. Quantities stay text, so
    // 1.5 is sent exactly as it was given.
    EXPECT_EQ(tokenRecordRequest(bill(), mixedLines), "{\n"
                                                      "  \"access_token\": \"tok-1\",\n"
                                                      "  \"basicInfo\": {\n"
                                                      "    \"companyname\": \"\\u793a\\u8303\\u6c7d\\u4fee\\u5382\",\n"
                                                      "    \"costlistcode\": \"WX202612150001\",\n"
                                                      "    \"faultdescription\": \"\\u5f02\\u54cd\",\n"
                                                      "    \"repairdate\": \"20261214\",\n"
                                                      "    \"repairmileage\": \"12000\",\n"
                                                      "    \"settledate\": \"20261215\",\n"
                                                      "    \"vehicleplatenumber\": \"\\u8d63A12345\",\n"
                                                      "    \"vin\": \"LSV123\"\n"
                                                      "  },\n"
                                                      "  \"repairprojectlist\": [\n"
                                                      "    {\n"
                                                      "      \"repairproject\": \"\\u4fdd\\u517b\",\n"
                                                      "      \"workinghours\": \"1.5\"\n"
                                                      "    }\n"
                                                      "  ],\n"
                                                      "  \"vehiclepartslist\": [\n"
                                                      "    {\n"
                                                      "      \"partscode\": \"P001\",\n"
                                                      "      \"partsname\": \"\\u673a\\u6cb9\",\n"
                                                      "      \"partsquantity\": \"2\"\n"
                                                      "    },\n"
                                                      "    {\n"
                                                      "      \"partscode\": \"\\u4e34\\u65f6\\u914d\\u4ef6\",\n"
                                                      "      \"partsname\": \"\\u96e8\\u522e\",\n"
                                                      "      \"partsquantity\": \"1\"\n"
                                                      "    }\n"
                                                      "  ]\n"
                                                      "}");
}

TEST(ArchiveRecords, oneStepRecordCarriesTheEnterpriseCodeAndTheDashedDates)
{
    U_Public::TQcdzda r = bill();
    r.vin.clear();
    r.faultdescription.clear();
    r.repairmileage.clear();
    // With no part among the lines, carpartslist must still be written, as an empty array.
    const QList<BillLine> servicesOnly{{u"R01"_s, u"保养"_s, u"1"_s, true}, {u"R02"_s, u"洗车"_s, u"2"_s, true}};
    // The same data goes out under other member names than in the token dialect, such as carno for
    // vehicleplatenumber and statementno for costlistcode, and a service line gives repairhours
    // and repairname.
    EXPECT_EQ(oneStepRecordRequest(r, servicesOnly), "{\n"
                                                     "  \"baseinfo\": {\n"
                                                     "    \"carno\": \"\\u8d63A12345\",\n"
                                                     "    \"carvin\": \"\\u65e0\",\n"
                                                     "    \"cmpyCompanycode\": \"QY001\",\n"
                                                     "    \"faultdescript\": \"\\u65e0\",\n"
                                                     "    \"repairdate\": \"2026-12-14\",\n"
                                                     "    \"repairmile\": \"\",\n"
                                                     "    \"settledate\": \"2026-12-15\",\n"
                                                     "    \"statementno\": \"WX202612150001\"\n"
                                                     "  },\n"
                                                     "  \"carpartslist\": [],\n"
                                                     "  \"repairhourslist\": [\n"
                                                     "    {\n"
                                                     "      \"repairhours\": \"1\",\n"
                                                     "      \"repairname\": \"\\u4fdd\\u517b\"\n"
                                                     "    },\n"
                                                     "    {\n"
                                                     "      \"repairhours\": \"2\",\n"
                                                     "      \"repairname\": \"\\u6d17\\u8f66\"\n"
                                                     "    }\n"
                                                     "  ]\n"
                                                     "}");
    // The bill does hold a password, so its absence shows that the builder leaves it out.
    EXPECT_FALSE(oneStepRecordRequest(r, servicesOnly).contains("companypassword"));
}

TEST(ArchiveRecords, emptyListsAreAlwaysPresent)
{
    const QList<BillLine> partsOnly{{u"P001"_s, u"机油"_s, u"2"_s, false}};
    // The searched text includes the bytes after the brackets: a comma where another member
    // follows, and the closing brace where the list is the last member. An omitted list or a null
    // would not match.
    EXPECT_TRUE(tokenRecordRequest(bill(), partsOnly).contains("\"repairprojectlist\": [],\n"));
    EXPECT_TRUE(tokenRecordRequest(bill(), {}).contains("\"vehiclepartslist\": []\n}"));
    EXPECT_TRUE(oneStepRecordRequest(bill(), {}).contains("\"carpartslist\": [],\n  \"repairhourslist\": []\n}"));
}

TEST(ArchiveRecords, answersReadCodeAndStatusAsText)
{
    // When json is false the body must give no answer at all, and the columns after it are not
    // looked at. Otherwise code and token are empty optionals where the answer has no usable
    // value, while a missing status reads as an empty string.
    struct Case
    {
        const char *what;
        QByteArray body;
        bool json;
        std::optional<QString> code;
        QString status;
        std::optional<QString> token;
        // Acceptance follows the code alone: 1 counts as text, as a number and as 1.0, which all
        // read as "1". An answer without a status or with an empty token is still accepted,
        // whereas true is not taken for a code.
        bool accepted;
    } const cases[] = {
        {"text 1", R"({"code":"1","status":"ok"})", true, u"1"_s, u"ok"_s, std::nullopt, true},
        {"number 1", R"({"code":1})", true, u"1"_s, QString(), std::nullopt, true},
        {"number 1.0", R"({"code":1.0})", true, u"1"_s, QString(), std::nullopt, true},
        {"refusal", R"({"code":"0","status":"车牌号码不能为空"})", true, u"0"_s, u"车牌号码不能为空"_s, std::nullopt,
         false},
        {"number status", R"({"code":-1,"status":42})", true, u"-1"_s, u"42"_s, std::nullopt, false},
        {"login", R"({"code":"1","access_token":"abc"})", true, u"1"_s, QString(), u"abc"_s, true},
        {"empty token", R"({"code":"1","access_token":""})", true, u"1"_s, QString(), std::nullopt, true},
        {"no code", R"({"status":"x"})", true, std::nullopt, u"x"_s, std::nullopt, false},
        {"code true is no code", R"({"code":true})", true, std::nullopt, QString(), std::nullopt, false},
        {"not JSON", "<html>502</html>", false, {}, {}, {}, false},
        {"an array", "[1]", false, {}, {}, {}, false},
        {"empty body", "", false, {}, {}, {}, false},
    };
    for (const Case &c : cases) {
        const std::optional<Answer> answer = readAnswer(c.body);
        // An assertion that ends the test, because the lines below dereference the answer.
        ASSERT_EQ(answer.has_value(), c.json) << c.what;
        // The bodies that are no JSON object end here: an HTML page, an array and an empty body.
        if (!answer) {
            continue;
        }
        EXPECT_EQ(answer->code, c.code) << c.what;
        EXPECT_EQ(answer->status, c.status) << c.what;
        EXPECT_EQ(answer->accessToken, c.token) << c.what;
        EXPECT_EQ(answer->accepted(), c.accepted) << c.what;
    }
}

TEST(ArchiveRecords, logLines)
{
    // An empty error text selects the success line; any other text is put behind the bill number
    // as the failure.
    EXPECT_EQ(logLine(u"WX1"_s, QString()), u"维修单[WX1]上传成功！"_s);
    // The failure text is made of the prefix of the step that failed and the archive's own status,
    // so the log tells a refused login from a refused record.
    EXPECT_EQ(logLine(u"WX1"_s, failure::loginPrefix + u"密码错误"_s),
              u"维修单[WX1],身份检验失败！错误提示：密码错误"_s);
}

TEST(ArchiveRecords, partLineQueryQuotesTheBillNumberAndOnlyTheTokenDialectTakesTemporaryParts)
{
    // The number is placed in the SQL text itself, so each quote in it must be doubled: WX1' OR
    // '1'='1 becomes 'WX1'' OR ''1''=''1' and stays one literal.
    const QString token = billLinesSql(u"WX1' OR '1'='1"_s, Dialect::Token);
    EXPECT_TRUE(token.contains(u"a.id = 'WX1'' OR ''1''=''1'"_s));
    // Would match if the first quote had closed the literal.
    EXPECT_FALSE(token.contains(u"'WX1' OR"_s));
    EXPECT_TRUE(token.contains(u"TempSpxx_Spmc"_s));
    // The shorter prefix is searched here, so no column beginning with TempSpxx may appear in the
    // one-step query, neither the name nor the stock flag.
    EXPECT_FALSE(billLinesSql(u"WX1"_s, Dialect::OneStep).contains(u"TempSpxx"_s));
}
