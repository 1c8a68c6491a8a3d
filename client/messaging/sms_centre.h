// The SMS centre's rules without widgets: the account login and balance texts, the five message
// templates with their columns and checks, the password change checks, the bulk send's number list
// and result page, and the date presets of the send log.
#pragma once

#include "messaging/sms_texts.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace messaging {

// --- account
// Why the login cannot start ("用户名称不能为空,请重新输入！" or the password's text), or empty.
QString loginRefusal(const QString &name, const QString &password);
// What the login button shows for the gateway's code.
QString loginResultText(int code);
// The balance label: points / 10 whole messages, then "条".
QString balanceText(qint32 points);
// The network of a choice in the list: the first for index 0, the second for any other.
int networkOfChoice(int index);

// --- templates
enum class SmsTemplate { Birthday, TopUp, Consumption, CustomerPurchase, PointsRedemption };
struct TemplateColumns
{
    QString switchColumn;   // "hysr"
    QString templateColumn; // "hysr_nr"
    bool searchesIllegal;   // birthday, top-up and consumption templates refuse # % & [ ]
};
TemplateColumns templateColumns(SmsTemplate kind);
QString switchSql(SmsTemplate kind, bool on);
QString templateSql(SmsTemplate kind, const QString &text);
QString autoLoginSql(bool on);

// Why "保存" cannot store the template, with the character to select when one is illegal.
struct TemplateRefusal
{
    QString text;
    std::optional<IllegalCharacter> illegal;
};
std::optional<TemplateRefusal> templateRefusal(SmsTemplate kind, const QString &text);

// The placeholder list of "参数说明", in its three lines.
QString placeholderList();
// The note under each template and the free text.
QString templateNote();
QString freeTextNote();

// --- password change
enum class PasswordField { Old, New };
struct PasswordRefusal
{
    QString text;
    PasswordField focus;
};
// Checks the three fields in the order the dialog reports them; nothing when the change may go to
// the server, which checks the old password against the one it keeps.
std::optional<PasswordRefusal> passwordChangeRefusal(const QString &oldPassword, const QString &newPassword,
                                                     const QString &confirmation);
// The dialog's text when the server found the old password wrong.
QString wrongOldPasswordText();
// The dialog's text for the gateway's code.
QString passwordChangeResultText(int code);

// --- bulk sending
// The numbers of a typed list, trimmed, empty lines left out.
QStringList numbersOf(const QString &list);
// Why "发送" cannot start before the content check, or empty.
QString bulkSendRefusal(const QString &numbers, const QString &text);
// A text longer than this asks before it is sent.
constexpr int longTextLimit = 120;
// The result page: the result text, then the refused numbers after their caption.
QString resultPageText(const QString &resultText, const QString &refusedNumbers);

// --- send log
enum class LogPreset { Today, ThisWeek, ThisMonth, ThisYear, All };
struct LogRange
{
    QDate from;
    QDate to;
};
LogRange logPresetRange(LogPreset preset, const QDate &today);

} // namespace messaging
