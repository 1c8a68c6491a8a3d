// The older stored-value top-up receipt, laid out from SysSetup.ini [F_Print_Setup].
#include "printing/U_Print_receipt.h"
#include "printing/ini_section.h"

#include <date_time_text.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Print {

namespace {

// Writes the top-up receipt line by line to a raw printer, with the printer, titles, footers and
// number of copies taken from an ini section. Print_hycz reads the settings and formats the print
// time once, then gives printReceipt a callback that writes the copies one after another into the
// same job, so all copies show the same time.
struct HyczSettings
{
    QString printer;
    QString bt1;
    QString bt2;
    QString jz1;
    QString jz2;
    int kh = 10;
    bool qx = false;
    int fs = 1;
};

HyczSettings readSettings(const QString &sysSetupIni)
{
    const receipt::IniSection ini(sysSetupIni, u"F_Print_Setup"_s);
    HyczSettings s;
    s.printer = ini.text(u"Print_Name"_s);
    s.bt1 = ini.text(u"bt1"_s);
    s.bt2 = ini.text(u"bt2"_s);
    s.jz1 = ini.text(u"jz1"_s);
    s.jz2 = ini.text(u"jz2"_s);
    // The fallbacks for absent keys repeat the member defaults of HyczSettings, so change both
    // together.
    s.kh = ini.integer(u"kh"_s, 10);
    s.qx = ini.boolean(u"qx"_s, false);
    s.fs = ini.integer(u"fs"_s, 1);
    return s;
}

QString yuan(Currency amount)
{
    return amount.toWire() + u"元"_s;
}

void writeCopy(receipt::ReceiptJob &job, const HyczSettings &s, const U_Record::TPrint_Hycz &hyxx,
               const QString &printTime)
{
    const QString asterisks = QString::fromLatin1(asteriskRuler);
    // Centred as Print_Bt does, by byte width: title 1 is printed double width, on 16 of those
    // columns.
    if (!s.bt1.isEmpty()) {
        // sizeof also counts the terminating zero of the array; the minus one keeps that byte out
        // of the printer data. The normal size is restored right after the title, or the following
        // lines would print large too.
        job.write(QByteArrayView(doubleSize, sizeof doubleSize - 1));
        Print_Bt(job, job.encode(s.bt1), {});
        job.write(QByteArrayView(normalSize, sizeof normalSize - 1));
    }
    if (!s.bt2.isEmpty()) {
        Print_Bt(job, {}, job.encode(s.bt2));
    }
    job.writeLine(asterisks);
    job.writeLine(u"         会员充值"_s);
    job.writeLine(asterisks);
    job.writeLine(u"充值时间："_s + hyxx.rq);
    job.writeLine(u"会员编号："_s + hyxx.hykh);
    job.writeLine(u"会员名称："_s + hyxx.hymc);
    job.writeLine(u"卡内余额："_s + yuan(hyxx.knje));
    job.writeLine(asterisks);
    job.writeLine(u"交费金额："_s + yuan(hyxx.czje));
    job.writeLine(u"赠送金额："_s + yuan(hyxx.yhje));
    // The sum of payment and bonus: 100 paid with 20 on top prints 120元.
    job.writeLine(u"实际存入："_s + yuan(hyxx.czje + hyxx.yhje));
    job.writeLine(u"付款方式："_s + hyxx.fkfs);
    job.writeLine(asterisks);
    job.writeLine(u"操作员："_s + hyxx.czy);
    job.writeLine(u"打印时间："_s + printTime);
    job.writeLine(u"备注："_s + hyxx.bz);
    job.writeLine(asterisks);
    // Both footers are written, also when empty.
    job.writeLine(s.jz1);
    job.writeLine(s.jz2);
    Print_kh(job, s.kh);
}

} // namespace

receipt::ReceiptResult Print_hycz(const U_Record::TPrint_Hycz &hyxx, const QString &sysSetupIni,
                                  platform::raw_printer::RawSpooler &spooler, const QDateTime &now)
{
    const HyczSettings settings = readSettings(sysSetupIni);
    const QString printTime = date_time_text::text(now);
    return printReceipt(settings.printer, settings.qx, spooler, [&](receipt::ReceiptJob &job) {
        // With fs at zero or below, the loop writes no copy, although printReceipt is still
        // called.
        for (int copy = 0; copy < settings.fs; ++copy) {
            writeCopy(job, settings, hyxx, printTime);
        }
    });
}

} // namespace U_Print
