// What the archive upload sends and how it reads the answers, without any network: the choice of
// dialect by region, the part-line query of a saved bill, the request bodies of both dialects, the
// reading of an answer and the operation-log line of an upload.
#pragma once

#include "lookups/U_Public_settings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class ClientDataSet;

namespace archive_upload {

enum class Dialect {
    OneStep, // one record request that carries the enterprise code
    Token,   // a login that returns a token, then the record request
};

enum class Routine {
    Upload_Qcdzda,    // token dialect
    Upload_Qcdzda_Sc, // the entry of region "四川": the same requests as Upload_Qcdzda
    Upload_Qcdzda_Jx, // one-step dialect
};

// By exact comparison of the region: "江西" and "湖北" one-step, "四川" its own entry, every other
// region (a suffix or a blank included) the token dialect.
Routine routineFor(const QString &region);
Dialect dialectOf(Routine routine);

// One line of a saved bill as the archive sees it.
struct BillLine
{
    QString code;         // P_id: part code, service item code, or a temporary part's line code
    QString name;         // p_name
    QString quantity;     // sl, as the query's text
    bool service = false; // wx_zt 1
};

// The part and service lines of bill `billNumber` from the stock-movement table (columns P_id,
// p_name, sl, wx_zt). Only the token dialect sends temporary parts (stock flag 1, with their typed
// name); the one-step dialect sends parts of the part master alone.
QString billLinesSql(const QString &billNumber, Dialect dialect);
QList<BillLine> readBillLines(ClientDataSet &rows);

// The request bodies. The login is one line; the records are indented.
QByteArray loginRequest(const U_Public::TQcdzda &record);
QByteArray tokenRecordRequest(const U_Public::TQcdzda &record, const QList<BillLine> &lines);
QByteArray oneStepRecordRequest(const U_Public::TQcdzda &record, const QList<BillLine> &lines);

// An archive's answer: `code` and `status` read as text (a number 1 reads as "1"), and a login's
// `access_token`; nullopt when the body is not a JSON object.
struct Answer
{
    std::optional<QString> code;
    QString status;
    std::optional<QString> accessToken;

    bool accepted() const { return code == QStringLiteral("1"); }
};
std::optional<Answer> readAnswer(const QByteArray &body);

// The failure texts of the steps; each ends the upload and goes into its log line.
namespace failure {
inline const QString missingCredentials = QStringLiteral("维修企业编码或维修企业登录密码为空，上传失败！");
inline const QString loginPrefix = QStringLiteral("身份检验失败！错误提示：");
inline const QString recordPrefix = QStringLiteral("上传维修记录失败！错误提示：");
} // namespace failure

// "维修单[<number>]上传成功！" when there is no failure text, else "维修单[<number>]," + the text.
QString logLine(const QString &billNumber, const QString &failureText);

} // namespace archive_upload
