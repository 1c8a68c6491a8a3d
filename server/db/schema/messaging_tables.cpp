// Customer messaging: the SMS account and log, the official-account settings, menu, followers,
// templates and push log, and member bookings.
#include "account_set_tables.h"
#include "table_helpers.h"

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

namespace {

Table smsLog()
{
    Table t = named(u"SMS_Record"_s);
    t.columns = {
        identity(u"id"_s),  dateTime(u"Date_Time"_s), memo(u"Tel"_s),   memo(u"nr"_s), text(u"M_Name"_s, 200),
        text(u"zt"_s, 100), text(u"U_Name"_s, 50),    integer(u"sl"_s), memo(u"bz"_s),
    };
    t.indexes = {index({u"Date_Time"_s})};
    return t;
}

// Each of the flags hysr, hyjf, hyxf, dhjf and khxf has a memo of the same name ending in _nr, so
// a new kind needs both. From migration 6 on, the gateway account is kept in a secret table.
Table smsSettings()
{
    Table t = named(u"SMS_SYS"_s);
    t.columns = {
        text(u"SMS_Name"_s, 50), text(u"SMS_Pass"_s, 200), integer(u"net"_s),  flag(u"Auto_dl"_s), flag(u"hysr"_s),
        flag(u"hyjf"_s),         flag(u"hyxf"_s),          flag(u"dhjf"_s),    flag(u"khxf"_s),    memo(u"hysr_nr"_s),
        memo(u"hyjf_nr"_s),      memo(u"hyxf_nr"_s),       memo(u"dhjf_nr"_s), memo(u"khxf_nr"_s),
    };
    return t;
}

// WeChat_Bytx, WeChat_Bxtx and WeChat_Nstx are flags, each paired with an integer of the same name
// plus ts. From migration 7 on, the AppSecret is kept sealed in a secret table.
Table officialAccount()
{
    Table t = named(u"WeChat"_s);
    t.columns = {
        flag(u"WeChat_Zt"_s),
        text(u"WeChat_AppID"_s, 100),
        text(u"WeChat_AppSecret"_s, 200),
        text(u"WeChat_CompanyName"_s, 200),
        text(u"WeChat_Tel"_s, 50),
        memo(u"WeChat_Bz"_s),
        memo(u"WeChat_Message"_s),
        flag(u"WeChat_Bytx"_s),
        integer(u"WeChat_Bytxts"_s),
        flag(u"WeChat_Bxtx"_s),
        integer(u"WeChat_Bxtxts"_s),
        flag(u"WeChat_Nstx"_s),
        integer(u"WeChat_Nstxts"_s),
        text(u"WeChat_Url"_s, 500),
        memo(u"CustomText"_s),
    };
    return t;
}

// ID is a plain integer, not an identity, so the writer numbers the rows and nothing refuses a
// repeated number. FatherID is text, so comparing it with ID needs a conversion.
Table menuRows()
{
    Table t = named(u"WeChatMenu"_s);
    t.columns = {
        integer(u"ID"_s),      text(u"FatherID"_s, 50),  integer(u"ButtonType"_s), text(u"mType"_s, 50),
        text(u"Name"_s, 50),   text(u"Media_id"_s, 50),  text(u"Key"_s, 100),      text(u"Url"_s, 500),
        text(u"Appid"_s, 100), text(u"PagePath"_s, 200), text(u"MediaType"_s, 50), text(u"Title"_s, 200),
    };
    return t;
}

Table followers()
{
    Table t = named(u"WeChatUser"_s);
    t.columns = {
        text(u"OpenID"_s, 50),          text(u"nickname"_s, 100),      text(u"nicknamejm"_s, 100),
        integer(u"usehyxx"_s),          text(u"Hyxx_mc"_s, 200),       text(u"sex"_s, 10),
        text(u"address"_s, 200),        dateTime(u"subscribe_time"_s), text(u"remark"_s, 200),
        text(u"subscribe_scene"_s, 50),
    };
    // A follower who comes back has to be updated, not inserted again, as the key refuses a second
    // row.
    t.primaryKey = {u"OpenID"_s};
    return t;
}

Table messageTemplates()
{
    Table t = named(u"WeChatTemplate"_s);
    t.columns = {
        text(u"template_id"_s, 50),     text(u"title"_s, 50), text(u"primary_industry"_s, 50),
        text(u"deputy_industry"_s, 50), memo(u"example"_s),   flag(u"mr"_s),
    };
    t.primaryKey = {u"template_id"_s};
    return t;
}

// The same OpenID and Kind may repeat here; the rule that a reminder is pushed once belongs to the
// table migration 11 creates.
Table pushLog()
{
    Table t = named(u"WeChatPushLog"_s);
    t.columns = {
        identity(u"id"_s),   dateTime(u"Date_Time"_s), text(u"OpenID"_s, 50),
        text(u"Kind"_s, 20), memo(u"Content"_s),       memo(u"Result"_s),
    };
    t.indexes = {index({u"Date_Time"_s})};
    return t;
}

Table bookingRules()
{
    Table t = named(u"Hyyy"_s);
    t.columns = {
        memo(u"Hyyy_Yynr"_s),     text(u"Hyyy_swrq1"_s, 5), text(u"Hyyy_swrq2"_s, 5), text(u"Hyyy_xwrq1"_s, 5),
        text(u"Hyyy_xwrq2"_s, 5), integer(u"Hyyy_sjd"_s),   integer(u"Hyyy_xzrs"_s),
    };
    return t;
}

// Yynr is as wide as Hyyyjl.yynr, so an entry chosen here fits a booking. Hyyy also has a memo
// column called Hyyy_Yynr, which is separate from this table.
Table bookingContents()
{
    Table t = named(u"Hyyy_Yynr"_s);
    t.columns = {text(u"Yynr"_s, 200)};
    t.primaryKey = {u"Yynr"_s};
    return t;
}

Table bookings()
{
    Table t = named(u"Hyyyjl"_s);
    t.columns = {
        identity(u"id"_s),    text(u"cphm"_s, 50),   text(u"lxdh"_s, 50), integer(u"zt"_s),      text(u"yynr"_s, 200),
        dateTime(u"yyrq1"_s), text(u"yyrqbz"_s, 50), text(u"bz"_s, 200),  text(u"OpenID"_s, 50),
    };
    // Neither index is unique: two bookings may share cphm or yyrq1, so a limit on bookings has to
    // be checked before the insert.
    t.indexes = {index({u"cphm"_s}), index({u"yyrq1"_s})};
    return t;
}

} // namespace

// Migration 2 creates these last and inserts the required rows right after, so that step can count
// on the tables listed here.
QList<Table> messagingTables()
{
    return {smsLog(),           smsSettings(), officialAccount(), menuRows(),        followers(),
            messageTemplates(), pushLog(),     bookingRules(),    bookingContents(), bookings()};
}

} // namespace db::schema
