// Every method of the catalogue called with what a broken or hostile client might send: the wrong
// number of parameters, values of the wrong kind, nulls, texts of a megabyte, SQL and path
// metacharacters, extreme numbers, dates that do not parse, and data packets that are empty, have
// misspelled or wrongly typed fields, or are bytes. Each call must get a 400 or a refusal with a
// message, never a 500, the server must go on serving, and no table may change.
#include "catalogue_calls.h"
#include "official_account/platform_settings.h"
#include "server_fixture.h"

#include <functional>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

using catalogue::Kind;

// Methods that store any text of the right kind they are given, and the tables they keep it in: a
// name or a secret with quotes and slashes is a valid one. Anything else they change, or any change
// by a text too long for every column, is a fault.
bool storesAnyText(QStringView method, QStringView table)
{
    static const std::map<QString, QStringList> own = {
        {u"InsertLog_Sys"_s, {}},
        {u"Update_Ware"_s, {u"U_Ware"_s, u"WareBasic"_s}},
        {u"Delete_Ware"_s, {u"U_Ware"_s, u"WareBasic"_s}},
        {u"Update_Company"_s, {u"Company"_s}},
        {u"Delete_hylx"_s, {u"Member_Type"_s}},
        {u"Save_SmsAccount"_s, {u"SMS_SYS"_s, u"SmsSecret"_s}},
        {u"Save_WeChatSecret"_s, {u"WeChatSecret"_s}},
        {u"Update_PlateKeys"_s, {u"SettingsSecret"_s, u"Sys_Setup"_s}},
        {u"Update_PartClass_Jf"_s, {u"Part_Class"_s}},
        {u"Save_HyyyYynr"_s, {u"Hyyy"_s}},
        {u"Save_Yynr"_s, {u"Hyyy_Yynr"_s}},
    };
    const auto it = own.find(method.toString());
    return it != own.end() && it->second.contains(table.toString(), Qt::CaseInsensitive);
}

// Methods that end the caller's own session or change the caller's password when handed a value of
// the right kind; they run last so that the calls before them still have a session.
bool endsTheSession(QStringView method)
{
    return method == u"Update_UserPass" || method == u"czydl" || method == u"Yz_use" || method == u"End_Login";
}

// A value of the wrong kind for each parameter kind: what the decoder must refuse.
QJsonValue wrongKind(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return 12345;
    case Kind::Integer:
        return u"12"_s;
    case Kind::Boolean:
        return u"true"_s;
    case Kind::Currency:
        return 1.5; // currency travels as a decimal string, never a JSON number
    case Kind::DateTime:
        return u"16.12.2026"_s;
    case Kind::Variant:
        return 42;
    }
    return QJsonValue();
}

QJsonObject packet(const QJsonArray &fields, const QJsonArray &rows)
{
    return QJsonObject{{u"fields"_s, fields}, {u"rows"_s, rows}};
}

QJsonObject field(const QString &name, const QString &type, int size = 0)
{
    QJsonObject f{{u"name"_s, name}, {u"type"_s, type}};
    if (size) {
        f.insert(u"size"_s, size);
    }
    return f;
}

// Well-formed calls with hostile values; each case sets every parameter of a kind it names.
struct HostileCase
{
    const char *name;
    QJsonValue text, integer, currency, dateTime, variant;
};

std::vector<HostileCase> hostileCases()
{
    const QString metacharacters = u"x'; DELETE FROM PartBasic; --\" ../../../etc/passwd %_\\ <b>"_s;
    const QString megabyte(1024 * 1024, QChar(u'长'));
    const QJsonObject misspelled =
        packet({field(u"P_IDD"_s, u"string"_s, 20), field(u"sl"_s, u"string"_s, 10), field(u"dj"_s, u"boolean"_s)},
               {QJsonArray{metacharacters.left(20), u"abc"_s, true}});
    const QJsonObject wronglyTyped = packet({field(u"id"_s, u"integer"_s), field(u"je"_s, u"currency"_s)},
                                            {QJsonArray{-2147483647 - 1, u"-99999999999999.9999"_s}});
    return {
        {"oversized", megabyte, 2147483647, u"922337203685477.5807"_s, u"0001-01-01 00:00:00"_s, packet({}, {})},
        {"metacharacters", metacharacters, -1, u"-1"_s, u"2026-02-30 25:61:00"_s, QJsonValue()},
        {"misspelled packet", u"1"_s, -2147483647 - 1, u"-922337203685477.5808"_s, u"9999-12-31 23:59:59"_s,
         misspelled},
        {"wrongly typed packet", u"%"_s, 1, u"0.0001"_s, u"2026-12-16 00:00:00"_s, wronglyTyped},
        {"nul character", u"a\0b"_s, 0, u"0"_s, u"2026-12-16 00:00:00"_s, QJsonValue()},
        {"bytes for a packet", u"0"_s, 0, u"0"_s, u"2026-12-16 00:00:00"_s, QJsonObject{{u"bytes"_s, u"AAECAwQ="_s}}},
    };
}

// A text of over 4 000 characters goes into one text parameter only (the first that is not the
// result text), the others get its first 4 000: one megabyte per call is enough to show the limits.
QJsonArray hostileParameters(const catalogue::Method &m, const HostileCase &c)
{
    const QString text = c.text.toString();
    const bool long_ = text.size() > 4000;
    bool longSent = false;
    QJsonArray params;
    for (int i = 0; i < int(m.parameters.size()); ++i) {
        const catalogue::Parameter &p = m.parameters[i];
        if (i == 0 && QLatin1StringView(p.name) == "Client_Database"_L1) {
            params.append(u"demo"_s);
            continue;
        }
        switch (p.kind) {
        case Kind::Text:
            if (long_ && !longSent && QLatin1StringView(p.name) != "Result_Str"_L1) {
                params.append(text);
                longSent = true;
            } else {
                params.append(long_ ? text.left(4000) : text);
            }
            break;
        case Kind::Integer:
            params.append(c.integer);
            break;
        case Kind::Boolean:
            params.append(true);
            break;
        case Kind::Currency:
            params.append(c.currency);
            break;
        case Kind::DateTime:
            params.append(c.dateTime);
            break;
        case Kind::Variant:
            params.append(c.variant);
            break;
        }
    }
    return params;
}

// Whether a method has a text parameter besides the account set and the result text.
bool takesFreeText(const catalogue::Method &m)
{
    for (int i = 0; i < int(m.parameters.size()); ++i) {
        const catalogue::Parameter &p = m.parameters[i];
        const QLatin1StringView name(p.name);
        if (p.kind == Kind::Text && name != "Result_Str"_L1 && !(i == 0 && name == "Client_Database"_L1)) {
            return true;
        }
    }
    return false;
}

QString describe(const Reply &r)
{
    return u"status %1: %2"_s.arg(r.status).arg(
        r.status == 200 ? QString::fromUtf8(QJsonDocument(r.json).toJson(QJsonDocument::Compact)).left(300)
                        : r.error());
}

class BadInput : public ServerFixture
{
protected:
    void SetUp() override
    {
        // The official-account methods must not reach out to the public platform from a test.
        official_account::setPlatformSettings({u"http://127.0.0.1:9"_s, 2});
        ServerFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        logIn();
    }

    std::map<QString, QByteArray> digest() { return tableDigest(config().accountSetTarget(u"demo"_s)); }

    void expectSame(const std::map<QString, QByteArray> &before, const std::map<QString, QByteArray> &after,
                    const std::string &when, const std::function<bool(const QString &)> &mayChange = {})
    {
        for (const QString &name : changedTables(before, after)) {
            EXPECT_TRUE(mayChange && mayChange(name)) << "table " << name.toStdString() << " changed " << when;
        }
    }

    std::vector<const catalogue::Method *> orderedMethods()
    {
        std::vector<const catalogue::Method *> first, last;
        for (const catalogue::Method &m : catalogue::methods()) {
            (endsTheSession(QString::fromLatin1(m.name)) ? last : first).push_back(&m);
        }
        first.insert(first.end(), last.begin(), last.end());
        return first;
    }

    // Still answering, with the session intact (logging in again if a method ended it).
    void expectServing(const char *after)
    {
        const Reply echo = call(u"EchoString"_s, {u"ping"_s});
        ASSERT_EQ(echo.status, 200) << "the server stopped answering after " << after;
        const Reply probe = call(u"GetSearchData"_s, {u"demo"_s, u""_s, u"SELECT 1 AS a"_s, QJsonValue()});
        if (probe.status == 403) {
            logIn();
        }
    }
};

TEST_F(BadInput, malformedCallsOfEveryMethodGet400AndChangeNothing)
{
    const auto before = digest();
    for (const catalogue::Method *m : orderedMethods()) {
        const QString name = QString::fromLatin1(m->name);
        const QJsonArray plain = plainParameters(*m);
        std::vector<std::pair<std::string, QJsonArray>> calls;
        if (!plain.isEmpty()) {
            QJsonArray fewer = plain;
            fewer.removeLast();
            calls.emplace_back("one parameter too few", fewer);
        }
        QJsonArray more = plain;
        more.append(u"extra"_s);
        calls.emplace_back("one parameter too many", more);
        calls.emplace_back("no parameters at all", QJsonArray());
        for (int i = 0; i < plain.size(); ++i) {
            const Kind kind = m->parameters[i].kind;
            QJsonArray wrong = plain;
            wrong[i] = wrongKind(kind);
            calls.emplace_back("a wrong kind for " + std::string(m->parameters[i].name), wrong);
            if (kind != Kind::Variant) {
                QJsonArray null = plain;
                null[i] = QJsonValue();
                calls.emplace_back("null for " + std::string(m->parameters[i].name), null);
            }
        }
        for (const auto &[what, params] : calls) {
            const Reply r = call(name, params);
            EXPECT_EQ(r.status, 400) << name.toStdString() << " with " << what << ": " << describe(r).toStdString();
            EXPECT_FALSE(r.error().isEmpty()) << name.toStdString() << " with " << what;
        }
        expectServing(m->name);
    }
    expectSame(before, digest(), "by a malformed call");
}

TEST_F(BadInput, hostileValuesReachEveryMethodWithoutA500OrAChange)
{
    auto before = digest();
    const std::vector<HostileCase> cases = hostileCases();
    for (const catalogue::Method *m : orderedMethods()) {
        const QString name = QString::fromLatin1(m->name);
        const int resultStr = returnedResultStr(*m);
        // The oversized texts are compared on their own, since they may change nothing at all;
        // the other cases are compared together, to keep the run short.
        std::string replies;
        for (size_t i = 0; i < cases.size(); ++i) {
            const HostileCase &c = cases[i];
            const Reply r = call(name, hostileParameters(*m, c));
            EXPECT_TRUE(r.status == 200 || r.status == 400)
                << name.toStdString() << " with " << c.name << ": " << describe(r).toStdString();
            if (r.status == 400) {
                EXPECT_FALSE(r.error().isEmpty()) << name.toStdString() << " with " << c.name;
            }
            if (std::string_view(c.name) == "nul character" && takesFreeText(*m)) {
                EXPECT_EQ(r.status, 400) << name.toStdString()
                                         << " took a NUL character: " << describe(r).toStdString();
            }
            if (r.status == 200 && m->result == Kind::Integer && r.code() != 0 && resultStr >= 0) {
                EXPECT_FALSE(r.text(resultStr).isEmpty())
                    << name.toStdString() << " refused " << c.name << " without a message";
            }
            expectServing(m->name);
            replies += std::string("\n  ") + c.name + ": " + describe(r).toStdString();
            const bool oversized = i == 0;
            if (oversized || i + 1 == cases.size()) {
                auto now = digest();
                expectSame(before, now, "by " + name.toStdString() + " after" + replies,
                           [&](const QString &table) { return !oversized && storesAnyText(name, table); });
                before = std::move(now); // each change is reported once, at the method that made it
                replies.clear();
            }
        }
    }
}

} // namespace
