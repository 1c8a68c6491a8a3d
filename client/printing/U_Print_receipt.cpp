/*
 * Turns a layout from the settings file and a caller's body into one raw receipt job. printReceipt
 * owns the job: it checks the printer name, opens the job, begins it, runs the given function and
 * ends it, and maps each way out to an outcome. printWithLayout runs on top of it and repeats
 * pictures, titles, body, footers and blank lines for each copy inside that single job. The small
 * block functions write to the open job passed to them, so they may be called only between begin
 * and end.
 */
#include "printing/U_Print_receipt.h"

#include "printing/PrintBmp.h"
#include "printing/ini_section.h"

using namespace Qt::Literals::StringLiterals;

namespace U_Print {

namespace {

// Centre columns of the titles: title 1 is centred on 16 columns, title 2 on the full 32.
constexpr int title1Centre = 8;
constexpr int title2Centre = 16;
// The padding routine of the receipts never added more than this many spaces.
constexpr int maxPadding = 39;

// The range is that of the lead bytes of code page 936. The cast matters where char is signed:
// 0xB0 would otherwise compare as a negative number and fail the test.
bool isLeadByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x81 && value <= 0xFE;
}

void printTitle(receipt::ReceiptJob &hPrinter, const QByteArray &title, int centre)
{
    if (title.isEmpty()) {
        return;
    }
    // A title of 10 bytes centred on column 8 gets 8 - 5 = 3 spaces. At 16 bytes or more the
    // result is zero or negative, and the title starts at the left edge, uncut.
    const qsizetype spaces = centre - title.size() / 2;
    if (spaces > 0) {
        hPrinter.write(QByteArray(spaces, ' '));
    }
    hPrinter.write(title);
    hPrinter.write("\n");
}

void printImage(receipt::ReceiptJob &hPrinter, const QString &path)
{
    try {
        PrintBmp::TPosPrintBmp picture(path);
        const QByteArray document = picture.GetDocument();
        hPrinter.write(QByteArrayView(document.constData(), picture.FLen));
    } catch (const PrintBmp::PictureError &e) {
        hPrinter.addNotice(e.text());
    }
}

} // namespace

void Get_Print_Record(U_Record::TPrint_Record &Print_S, int Index, const QString &sysSetupIni)
{
    // Titles, footers, pictures and copies belong to one kind of receipt (kind 3 reads Print58_3),
    // while the printer name comes from the section Print58 that all kinds share.
    const receipt::IniSection kind(sysSetupIni, u"Print58_%1"_s.arg(Index));
    const receipt::IniSection shared(sysSetupIni, u"Print58"_s);
    Print_S.bt1 = kind.text(u"AdvEdit1"_s);
    Print_S.bt2 = kind.text(u"AdvEdit2"_s);
    Print_S.P_Name = shared.text(u"AdvComboBox1"_s);
    Print_S.jz1 = kind.text(u"AdvEdit3"_s);
    Print_S.jz2 = kind.text(u"AdvEdit4"_s);
    // Without a setting, a receipt ends with ten blank lines and is printed once.
    Print_S.XP_KH = kind.integer(u"AdvEdit6"_s, 10);
    Print_S.fs = kind.integer(u"AdvEdit5"_s, 1);
    Print_S.Image_Str1 = kind.text(u"AdvEdit11"_s);
    Print_S.Image_Str2 = kind.text(u"AdvEdit12"_s);
    Print_S.qx = kind.boolean(u"CheckBox1"_s, false);
    Print_S.Print_Tel = kind.boolean(u"CheckBox4"_s, false);
    // The settings dialog stores an empty path when a picture is switched off.
    Print_S.XP_Image1 = !Print_S.Image_Str1.isEmpty();
    Print_S.XP_Image2 = !Print_S.Image_Str2.isEmpty();
}

void Print_Begin(receipt::ReceiptJob &hPrinter)
{
    hPrinter.begin();
}

void Print_qx(receipt::ReceiptJob &hPrinter)
{
    // The pulse contains a zero byte, so its length comes from the array, less the terminator:
    // five bytes. Measured as a C string it would end after two.
    hPrinter.write(QByteArrayView(drawerPulse, sizeof drawerPulse - 1));
}

void Print_Image1(receipt::ReceiptJob &hPrinter, const QString &Image_Str1)
{
    printImage(hPrinter, Image_Str1);
}

void Print_Image2(receipt::ReceiptJob &hPrinter, const QString &Image_Str2)
{
    printImage(hPrinter, Image_Str2);
}

void Print_Bt(receipt::ReceiptJob &hPrinter, const QByteArray &bt1, const QByteArray &bt2)
{
    printTitle(hPrinter, bt1, title1Centre);
    printTitle(hPrinter, bt2, title2Centre);
}

void Print_Jz(receipt::ReceiptJob &hPrinter, const QString &jz1, const QString &jz2)
{
    if (!jz1.isEmpty()) {
        hPrinter.writeLine(jz1);
    }
    if (!jz2.isEmpty()) {
        hPrinter.writeLine(jz2);
    }
}

void Print_kh(receipt::ReceiptJob &hPrinter, int kh)
{
    for (int i = 0; i < kh; ++i) {
        hPrinter.write("\n");
    }
}

bool Print_End(receipt::ReceiptJob &hPrinter, QString *error)
{
    return hPrinter.end(error);
}

QByteArray LeftStrEx(const QByteArray &AText, int ACount)
{
    if (AText.size() <= ACount) {
        // Five bytes fitted to 14 get nine spaces. Past the limit the result stays short of the
        // width: one byte fitted to 50 comes back as 40.
        const qsizetype padding = std::min<qsizetype>(ACount - AText.size(), maxPadding);
        return AText + QByteArray(padding, ' ');
    }
    // QByteArray::left returns the whole text for a negative length, so a width below zero has to
    // be answered here.
    if (ACount <= 0) {
        return {};
    }
    // Walk the characters from the start: a trail byte can look like ASCII, so whether byte
    // ACount starts a character is only known from what precedes it.
    qsizetype i = 0;
    while (i < ACount) {
        if (isLeadByte(AText[i])) {
            // Four Chinese characters cut to 5 bytes: lead bytes stand at 0, 2 and 4, and the one
            // at 4 has its trail byte outside the cut, so 4 bytes are returned.
            if (i + 1 == ACount) {
                return AText.left(ACount - 1);
            }
            i += 2;
        } else {
            ++i;
        }
    }
    return AText.left(ACount);
}

receipt::ReceiptResult printReceipt(const QString &printer, bool qx, platform::raw_printer::RawSpooler &spooler,
                                    const std::function<void(receipt::ReceiptJob &)> &document)
{
    receipt::ReceiptResult result;
    if (printer.isEmpty()) {
        result.outcome = receipt::ReceiptOutcome::NoPrinter;
        result.error = u"未设置小票打印机"_s;
        return result;
    }
    receipt::ReceiptJob hPrinter(spooler);
    if (!hPrinter.open(printer, &result.error)) {
        result.outcome = receipt::ReceiptOutcome::PrinterUnavailable;
        return result;
    }
    Print_Begin(hPrinter);
    // The pulse belongs to the job and not to the copy, so the drawer opens once however many
    // copies follow.
    if (qx) {
        Print_qx(hPrinter);
    }
    document(hPrinter);
    const bool sent = Print_End(hPrinter, &result.error);
    result.outcome = sent ? receipt::ReceiptOutcome::Printed : receipt::ReceiptOutcome::Failed;
    result.unencodable = hPrinter.unencodable();
    result.notices = hPrinter.notices();
    return result;
}

receipt::ReceiptResult printWithLayout(const U_Record::TPrint_Record &layout,
                                       platform::raw_printer::RawSpooler &spooler,
                                       const std::function<void(receipt::ReceiptJob &)> &body)
{
    return printReceipt(layout.P_Name, layout.qx, spooler, [&](receipt::ReceiptJob &hPrinter) {
        // The titles need the job's encoder, so they are encoded inside the job, but once ahead of
        // the loop for all copies.
        const QByteArray bt1 = hPrinter.encode(layout.bt1);
        const QByteArray bt2 = hPrinter.encode(layout.bt2);
        // With zero copies the loop writes nothing, though the job is still begun and ended, with
        // the drawer pulse if it is set.
        for (int copy = 0; copy < layout.fs; ++copy) {
            if (layout.XP_Image1) {
                Print_Image1(hPrinter, layout.Image_Str1);
            }
            Print_Bt(hPrinter, bt1, bt2);
            body(hPrinter);
            Print_Jz(hPrinter, layout.jz1, layout.jz2);
            if (layout.XP_Image2) {
                Print_Image2(hPrinter, layout.Image_Str2);
            }
            Print_kh(hPrinter, layout.XP_KH);
        }
    });
}

} // namespace U_Print
