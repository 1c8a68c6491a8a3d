/*
 * Builds the query and the request bodies of an upload and interprets the answers, keeping no
 * state between calls. The region gives the routine and the routine the dialect, which decides the
 * rows billLinesSql asks for. readBillLines turns those rows into lines, and the request builder
 * of the same dialect splits them into services and parts. readAnswer reduces the reply to the few
 * texts that decide whether a step succeeded.
 */
#include "archive_upload/archive_records.h"

#include "archive_upload/archive_json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace archive_upload {

namespace {

const QString none = u"无"_s; // what the archive takes for an empty VIN or fault description

// Only a text of length zero is replaced; one made of blanks goes out as it is.
QString orNone(const QString &text)
{
    return text.isEmpty() ? none : text;
}

// A member read as text: strings as they are, numbers in their shortest form (1 and 1.0 are "1").
std::optional<QString> textOf(const QJsonValue &value)
{
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        return QString::number(value.toDouble(), 'g', 17);
    }
    // A missing member lands here too, as do true, null, objects and arrays.
    return std::nullopt;
}

} // namespace

Routine routineFor(const QString &region)
{
    if (region == u"江西"_s || region == u"湖北"_s) {
        return Routine::Upload_Qcdzda_Jx;
    }
    if (region == u"四川"_s) {
        return Routine::Upload_Qcdzda_Sc;
    }
    return Routine::Upload_Qcdzda;
}

Dialect dialectOf(Routine routine)
{
    // Upload_Qcdzda_Sc differs from Upload_Qcdzda in name only; both give Token.
    return routine == Routine::Upload_Qcdzda_Jx ? Dialect::OneStep : Dialect::Token;
}

// Joins the parts (wx_zt 0) and the services (wx_zt 1) of one bill. The first SELECT names the
// columns of the whole union, and readBillLines looks them up by those names. UNION ALL keeps
// equal rows, so a part entered twice with the same quantity is sent twice. The inner joins drop a
// line whose P_ID has no master row.
QString billLinesSql(const QString &billNumber, Dialect dialect)
{
    const QString bill = sql::quoted(billNumber);
    // A stock flag left empty is a part of the master, as 0 is.
    QString sql = u"SELECT a.P_ID AS P_id, b.P_Name AS p_name, a.sl AS sl, a.wx_zt AS wx_zt "
                  "FROM StockChange a JOIN PartBasic b ON b.P_ID = a.P_ID WHERE a.id = "_s +
                  bill + u" AND a.wx_zt = 0"_s;
    // The two flag tests exclude each other, so no part line is read twice: flag empty or 0 takes
    // its name from PartBasic, flag 1 takes the typed TempSpxx_Spmc and needs no master row. The
    // one-step query tests no flag; there the join alone decides.
    if (dialect == Dialect::Token) {
        sql += u" AND COALESCE(a.TempSpxx_Kc_SP, 0) <> 1"
               " UNION ALL SELECT a.P_ID, a.TempSpxx_Spmc, a.sl, a.wx_zt FROM StockChange a WHERE a.id = "_s +
               bill + u" AND a.wx_zt = 0 AND a.TempSpxx_Kc_SP = 1"_s;
    }
    sql += u" UNION ALL SELECT a.P_ID, b.R_Name, a.sl, a.wx_zt "
           "FROM StockChange a JOIN RepairBasic b ON b.R_ID = a.P_ID WHERE a.id = "_s +
           bill + u" AND a.wx_zt = 1"_s;
    return sql;
}

QList<BillLine> readBillLines(ClientDataSet &rows)
{
    QList<BillLine> lines;
    // A result without rows gives an empty list, which the request builders send as empty arrays.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        lines.append({rows.FieldByName(u"P_id").asString(), rows.FieldByName(u"p_name").asString(),
                      rows.FieldByName(u"sl").asString(), rows.FieldByName(u"wx_zt").asInteger() != 0});
    }
    return lines;
}

QByteArray loginRequest(const U_Public::TQcdzda &record)
{
    const JsonObject login{{u"companycode"_s, record.companycode}, {u"companypassword"_s, record.companypassword}};
    return writeJson(login, JsonLayout::Compact);
}

// Needs the token that the login stored in `record`. Services go out with name and hours only;
// their code is not sent, while parts carry theirs.
QByteArray tokenRecordRequest(const U_Public::TQcdzda &record, const QList<BillLine> &lines)
{
    const JsonObject basicInfo{
        {u"companyname"_s, record.companyname},
        {u"costlistcode"_s, record.costlistcode},
        {u"faultdescription"_s, orNone(record.faultdescription)},
        {u"repairdate"_s, record.repairdate},
        {u"repairmileage"_s, record.repairmileage},
        {u"settledate"_s, record.settledate},
        {u"vehicleplatenumber"_s, record.vehicleplatenumber},
        {u"vin"_s, orNone(record.vin)},
    };
    JsonArray projects, parts;
    for (const BillLine &line : lines) {
        if (line.service) {
            projects.append(JsonObject{{u"repairproject"_s, line.name}, {u"workinghours"_s, line.quantity}});
        } else {
            parts.append(JsonObject{
                {u"partscode"_s, line.code}, {u"partsname"_s, line.name}, {u"partsquantity"_s, line.quantity}});
        }
    }
    const JsonObject request{{u"access_token"_s, record.access_token},
                             {u"basicInfo"_s, basicInfo},
                             {u"repairprojectlist"_s, projects},
                             {u"vehiclepartslist"_s, parts}};
    return writeJson(request, JsonLayout::Indented);
}

// The same bill under this dialect's member names: costlistcode becomes statementno, and
// companycode stands in baseinfo, since there is no token. The dates come from repairdate1 and
// settledate1, not from the fields the token dialect uses.
QByteArray oneStepRecordRequest(const U_Public::TQcdzda &record, const QList<BillLine> &lines)
{
    const JsonObject baseinfo{
        {u"carno"_s, record.vehicleplatenumber},    {u"carvin"_s, orNone(record.vin)},
        {u"cmpyCompanycode"_s, record.companycode}, {u"faultdescript"_s, orNone(record.faultdescription)},
        {u"repairdate"_s, record.repairdate1},      {u"repairmile"_s, record.repairmileage},
        {u"settledate"_s, record.settledate1},      {u"statementno"_s, record.costlistcode},
    };
    JsonArray parts, hours;
    for (const BillLine &line : lines) {
        if (line.service) {
            hours.append(JsonObject{{u"repairhours"_s, line.quantity}, {u"repairname"_s, line.name}});
        } else {
            parts.append(JsonObject{
                {u"partsname"_s, line.name}, {u"partsno"_s, line.code}, {u"partsquantity"_s, line.quantity}});
        }
    }
    const JsonObject request{{u"baseinfo"_s, baseinfo}, {u"carpartslist"_s, parts}, {u"repairhourslist"_s, hours}};
    return writeJson(request, JsonLayout::Indented);
}

// An object without `code` still gives an Answer, with `code` unset, so the caller can tell it
// from a body that is no JSON object. An empty body fails to parse and gives nullopt.
std::optional<Answer> readAnswer(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    Answer answer;
    answer.code = textOf(object.value(u"code"_s));
    // Without a status the text is empty, and a refusal is then logged with its prefix alone.
    answer.status = textOf(object.value(u"status"_s)).value_or(QString());
    const std::optional<QString> token = textOf(object.value(u"access_token"_s));
    // An empty token counts as none, so the login fails instead of a record going out with an
    // empty access_token.
    if (token && !token->isEmpty()) {
        answer.accessToken = token;
    }
    return answer;
}

QString logLine(const QString &billNumber, const QString &failureText)
{
    if (failureText.isEmpty()) {
        return u"维修单["_s + billNumber + u"]上传成功！"_s;
    }
    return u"维修单["_s + billNumber + u"],"_s + failureText;
}

} // namespace archive_upload
