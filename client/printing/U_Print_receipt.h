// The raw 58 mm receipt of unit U_Print: the blocks every raw receipt is built from, the
// cut-to-width routine, the layout loader and the older self-contained top-up receipt.
//
// A receipt is one raw job: text lines in code page 936, 32 columns, each ending in a single line
// feed, aligned with leading spaces only, ending in blank lines to tear it off (no cut command).
#pragma once

#include "printing/U_Record_receipt.h"
#include "printing/receipt_job.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

namespace U_Print {

inline constexpr int receiptColumns = 32;
inline constexpr char asteriskRuler[] = "********************************";
inline constexpr char hyphenRuler[] = "--------------------------------";
// Cash drawer: pin 0, on 60 x 2 ms, off 63 x 2 ms.
inline constexpr char drawerPulse[] = "\x1B\x70\x00\x3C\x3F";
inline constexpr char doubleSize[] = "\x1B\x21\x30";
inline constexpr char normalSize[] = "\x1B\x21\x00";

// Fills every field of Print_S for receipt kind Index (2 top-up, 3 package purchase, 4 stored-value
// refund, 5 package refund, 6 member consumption) from sysSetupIni, the path of Sys_Setup.ini.
// Missing keys and a missing file give the defaults; never fails.
void Get_Print_Record(U_Record::TPrint_Record &Print_S, int Index, const QString &sysSetupIni);

// The blocks, in the order a receipt calls them (see printWithLayout).
void Print_Begin(receipt::ReceiptJob &hPrinter);
void Print_qx(receipt::ReceiptJob &hPrinter);
// The picture at Image_Str1 / Image_Str2 as bit-image commands. A picture that cannot be loaded or
// is too large is left out and the receipt goes on; the reason is added to the job's notices.
void Print_Image1(receipt::ReceiptJob &hPrinter, const QString &Image_Str1);
void Print_Image2(receipt::ReceiptJob &hPrinter, const QString &Image_Str2);
// Titles already in code page 936, centred by byte width: title 1 on 16, title 2 on 32 columns.
void Print_Bt(receipt::ReceiptJob &hPrinter, const QByteArray &bt1, const QByteArray &bt2);
// Each footer that is not empty, on its own line.
void Print_Jz(receipt::ReceiptJob &hPrinter, const QString &jz1, const QString &jz2);
void Print_kh(receipt::ReceiptJob &hPrinter, int kh);
// Ends the document and sends the job. Returns false and sets *error when the spooler refused it.
bool Print_End(receipt::ReceiptJob &hPrinter, QString *error);

// Fits code page 936 text to ACount bytes: padded with spaces when shorter (at most 39 spaces are
// added, as the receipts have always done), otherwise cut to ACount bytes, or ACount - 1 when the
// cut would split a double-byte character.
QByteArray LeftStrEx(const QByteArray &AText, int ACount);

// Runs one raw receipt job on printer: open, begin, the drawer pulse when qx, document(job) for
// everything else, end. NoPrinter when printer is empty; nothing reaches the printer unless the
// whole job was sent.
receipt::ReceiptResult printReceipt(const QString &printer, bool qx, platform::raw_printer::RawSpooler &spooler,
                                    const std::function<void(receipt::ReceiptJob &)> &document);

// Prints one receipt from its layout in the order of the member receipts: open P_Name, begin, the
// drawer pulse when qx, then per copy: picture 1, titles, body(job), footers, picture 2, XP_KH
// blank lines; end. body writes the receipt's own lines and is called once per copy.
receipt::ReceiptResult printWithLayout(const U_Record::TPrint_Record &layout,
                                       platform::raw_printer::RawSpooler &spooler,
                                       const std::function<void(receipt::ReceiptJob &)> &body);

// The older top-up receipt from SysSetup.ini [F_Print_Setup] (sysSetupIni is the path of
// SysSetup.ini); now is the print time shown on it. NoPrinter when no printer is configured.
receipt::ReceiptResult Print_hycz(const U_Record::TPrint_Hycz &hyxx, const QString &sysSetupIni,
                                  platform::raw_printer::RawSpooler &spooler,
                                  const QDateTime &now = QDateTime::currentDateTime());

} // namespace U_Print
