/*
 * Loads the SMS settings into shared globals, logs in, writes the send log and builds the birthday
 * greeting job. SMS_dl fills the account name and templates that the job reads later, so it has to
 * run before Send_Hysr. The job's three steps, select, send and mark, work on one shared member
 * list and refer to members by index.
 */
#include "messaging/U_Public_sms.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "messaging/U_SMS.h"
#include "messaging/sms_queries.h"
#include "messaging/sms_sending.h"
#include "messaging/sms_texts.h"
#include "shell/TForm1.h"
#include "shell/birthday_job.h"
#include "transport/TServerMethods1Client.h"

#include <QDateTime>
#include <QLabel>
#include <client_dataset.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

QString SMS_Name;
int SMS_Net = 0;
bool Auto_dl = false;
bool hysr_SMS = false, hyxf_SMS = false, hyjf_SMS = false, dhjf_SMS = false, khxf_sms = false;
QString hysr_nr, hyxf_nr, hyjf_nr, dhjf_nr, khxf_nr;
QString Net_Str;
QString Yybb_Tel;

// Also called by U_SMS::SMS_CheckContent, so the globals are reloaded before each content check.
// Both the settings query and the account call must succeed before any global is assigned; if
// either fails, the earlier values stay in force.
void SMS_dl()
{
    ClientDataSet settings;
    if (!Select_SQL(messaging::smsSettingsSql(), settings)) {
        return;
    }
    QString name, noPassword;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Get_SmsAccount(Client_Database, Result_Str, name, noPassword);
        })) {
        return;
    }
    SMS_Name = name;
    // With no settings row the switches and templates keep their values; on a first run Auto_dl is
    // then still false and no login follows.
    if (!settings.IsEmpty()) {
        settings.First();
        SMS_Net = int(settings.FieldByName(u"net").asInteger());
        Auto_dl = settings.FieldByName(u"Auto_dl").asInteger() != 0;
        hysr_SMS = settings.FieldByName(u"hysr").asInteger() != 0;
        hyxf_SMS = settings.FieldByName(u"hyxf").asInteger() != 0;
        hyjf_SMS = settings.FieldByName(u"hyjf").asInteger() != 0;
        dhjf_SMS = settings.FieldByName(u"dhjf").asInteger() != 0;
        khxf_sms = settings.FieldByName(u"khxf").asInteger() != 0;
        hysr_nr = settings.FieldByName(u"hysr_nr").asString();
        hyxf_nr = settings.FieldByName(u"hyxf_nr").asString();
        hyjf_nr = settings.FieldByName(u"hyjf_nr").asString();
        dhjf_nr = settings.FieldByName(u"dhjf_nr").asString();
        khxf_nr = settings.FieldByName(u"khxf_nr").asString();
    }
    Net_Str = core::IniFile(u"Sys_Setup.ini"_s).readString(u"SMS"_s, u"Net"_s, messaging::networkAddressList(0));
    if (SMS_Name.isEmpty() || !Auto_dl) {
        return;
    }
    // The server logs in with the account it keeps and asks for the balance in one call.
    qint32 points = 0;
    // SMS_dl_Kept also sets the login state that U_SMS checks before sending. It writes points
    // only when the server answered, so a network fault reports the initial 0.
    const int result = U_SMS::SMS_dl_Kept(points);
    messaging::showSmsStatus(messaging::loginStatusText(result, points));
}

void Load_Sms()
{
    ClientDataSet rows;
    // A failed or empty query leaves the previous number in place.
    if (Select_SQL(messaging::ownerPhoneSql(), rows) && !rows.IsEmpty()) {
        rows.First();
        Yybb_Tel = rows.FieldByName(u"Tel").asString();
    }
}

void Update_SMS(const U_Record::TUpdate_SMS &line)
{
    const core::WaitCursor wait;
    Exec_SQL(messaging::insertLogSql(line, U_Name, QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)));
}

void Send_Hysr()
{
    // Installing first gives the run a fresh member list and the current job options.
    messaging::installBirthdayJob();
    core::startBirthdayJob(core::birthdayJob());
}

} // namespace U_Public

namespace messaging {

namespace {

BirthdayJobOptions &jobOptions()
{
    static BirthdayJobOptions options;
    return options;
}

// One member of a run: the template values to send, the id to mark, and whether the send step
// succeeded.
struct BirthdayMember
{
    U_Record::Thyxx_SMS values;
    QString memberId;
    bool greeted = false;
};

// The members of one run, shared by the steps on the main thread.
using BirthdayList = std::vector<BirthdayMember>;

// GetSearchData with the job's own message text, leaving the shared Result_Str and iRet alone; a
// failure ends the job without a message.
std::optional<DataPacket> birthdayRows(const QDate &today)
{
    QString ownResult;
    VariantValue rows;
    const int sharedStatus = U_Public::iRet;
    const std::optional<int> status = core::callQuietly([&](TServerMethods1Client &server) {
        return server.GetSearchData(U_Public::Client_Database, ownResult, birthdayMembersSql(today), rows);
    });
    // Restored before the checks below, so the failure path leaves iRet unchanged too.
    U_Public::iRet = sharedStatus;
    DataPacket *packet = std::get_if<DataPacket>(&rows);
    // A call that did not complete, a nonzero status and a reply without a data packet all count
    // as failure.
    if (!status || *status != 0 || !packet) {
        return std::nullopt;
    }
    return std::move(*packet);
}

} // namespace

QStringList networkNames()
{
    return {u"网通用户"_s, u"电信用户"_s};
}

QString networkAddressList(int net)
{
    return core::IniFile(u"SysSetup.ini"_s).readString(u"install"_s, u"sms_net_%1"_s.arg(net));
}

QString &statusLine()
{
    static QString line;
    return line;
}

void showSmsStatus(const QString &text)
{
    // Kept before the window is checked, so smsStatus returns the text even when there is no
    // status pane yet.
    statusLine() = text;
    if (Form1 && Form1->RzStatusPane3) {
        Form1->RzStatusPane3->setText(text);
    }
}

QString smsStatus()
{
    return statusLine();
}

// Takes effect at the next installBirthdayJob, which copies the pause and the day function into
// the job.
void setBirthdayJobOptions(BirthdayJobOptions options)
{
    jobOptions() = std::move(options);
}

void installBirthdayJob()
{
    // Each step holds a shared pointer to the list, so it lives as long as the job does, beyond
    // this function.
    auto members = std::make_shared<BirthdayList>();
    core::BirthdayJob job;
    job.pause = jobOptions().pause;
    const std::function<QDate()> today = jobOptions().today;
    job.selectMembers = [members, today] {
        // Cleared before the query, so a failed one returns 0 with no members left over from an
        // earlier run.
        members->clear();
        const std::optional<DataPacket> rows = birthdayRows(today());
        if (!rows) {
            return 0;
        }
        ClientDataSet set;
        set.loadPacket(*rows);
        for (set.First(); !set.Eof(); set.Next()) {
            BirthdayMember m;
            m.memberId = set.FieldByName(u"M_ID").asString();
            m.values.hykh = m.memberId;
            m.values.hymc = set.FieldByName(u"M_Name").asString();
            m.values.lxdh = set.FieldByName(u"M_Tel").asString();
            m.values.knje = set.FieldByName(u"M_Money").asCurrency();
            m.values.ljxf = set.FieldByName(u"M_Consume").asCurrency();
            m.values.dqjf = int(set.FieldByName(u"M_Integral").asInteger());
            m.values.hysr = set.FieldByName(u"bz").asString();
            // The template is copied for each member here, so a later reload of hysr_nr does not
            // change messages already selected.
            m.values.SMS_nr = U_Public::hysr_nr;
            m.values.Sms_lx = u"生日提醒"_s;
            m.values.Send_zt = false; // the birthday job never shows the send window
            members->push_back(std::move(m));
        }
        // The count bounds the index of the other two steps: with 3 members, valid values are 0, 1
        // and 2, and at() throws beyond that.
        return int(members->size());
    };
    job.send = [members](int i) {
        BirthdayMember &m = members->at(std::size_t(i));
        // A member without a phone number, or a run without an account, is skipped; greeted stays
        // false, so the mark step writes nothing.
        if (m.values.lxdh.trimmed().isEmpty() || U_Public::SMS_Name.isEmpty()) {
            return;
        }
        const std::optional<SendOutcome> outcome = sendTemplate(m.values);
        // No outcome at all counts as not sent, the same as an outcome that reports failure.
        m.greeted = outcome && outcome->sent();
    };
    // Only a greeting the gateway took is marked, so a failed one is tried again at the next start.
    job.mark = [members, today](int i) {
        const BirthdayMember &m = members->at(std::size_t(i));
        if (m.greeted) {
            // The mark carries only the year: for 4 March 2025 it is 2025.
            U_Public::Exec_SQL(markGreetedSql(m.memberId, today().year()));
        }
    };
    core::setBirthdayJob(std::move(job));
}

} // namespace messaging
