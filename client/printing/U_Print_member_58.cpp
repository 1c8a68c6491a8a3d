// The member documents as raw 58 mm receipts, built from the receipt blocks.
#include "base/client_settings.h"
#include "lookups/U_Public_member.h"
#include "printing/U_Print_member.h"
#include "printing/U_Print_receipt.h"
#include "printing/member_doc_data.h"

#include <client_dataset.h>
#include <cmath>
#include <date_time_text.h>
#include <raw_printer/cups_spooler.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Print {

namespace {

using namespace member;
using receipt::ReceiptJob;
using receipt::ReceiptResult;

// The slot is built on first use and handed out as a reference to the owning pointer, so
// setReceiptSpooler can change what receiptSpooler returns without a second variable.
std::unique_ptr<platform::raw_printer::RawSpooler> &spoolerSlot()
{
    static std::unique_ptr<platform::raw_printer::RawSpooler> spooler =
        std::make_unique<platform::raw_printer::CupsSpooler>();
    return spooler;
}

// The settings are read again for every receipt, so a change of printer, titles or copies takes
// effect on the next one. The kind becomes part of the section name: kind 4 reads Print58_4.
U_Record::TPrint_Record layoutOf(int kind)
{
    U_Record::TPrint_Record layout;
    Get_Print_Record(layout, kind, core::IniFile(u"Sys_Setup.ini"_s).path());
    return layout;
}

// Returned before printWithLayout is reached, so no job has been opened and neither paper nor
// drawer pulse goes out.
ReceiptResult readFailed()
{
    ReceiptResult result;
    result.outcome = receipt::ReceiptOutcome::Failed;
    return result;
}

QString printTime(const QDateTime &now)
{
    return date_time_text::text(now);
}

// Writes the cells fitted to their byte widths and then the rest of the line.
void writeCells(ReceiptJob &job, std::initializer_list<std::pair<QString, int>> cells, const QString &rest)
{
    // Widths count bytes of encoded text, and a Chinese character takes two, so the text is
    // encoded before it is fitted: a 14-byte cell holds seven Chinese characters. A longer cell is
    // cut to keep the next column in place; the rest of the line is not cut.
    for (const auto &[text, width] : cells) {
        job.write(LeftStrEx(job.encode(text), width));
    }
    job.writeLine(rest);
}

void writeRulers(ReceiptJob &job, const char *ruler)
{
    job.writeLine(QString::fromLatin1(ruler));
}

void asterisks(ReceiptJob &job)
{
    writeRulers(job, asteriskRuler);
}

void hyphens(ReceiptJob &job)
{
    writeRulers(job, hyphenRuler);
}

void heading(ReceiptJob &job, const QString &title)
{
    asterisks(job);
    job.writeLine(title);
    asterisks(job);
}

// The member lines of the top-up, refund and package receipts.
void memberLines(ReceiptJob &job, const U_Record::TPrint_Record &layout, const QString &hykh, const QString &hymx,
                 const QString &hylx, const QString &lxdh, qint64 memberPoints)
{
    job.writeLine(u"会员卡号："_s + hykh);
    job.writeLine(u"会员姓名:"_s + hymx);
    job.writeLine(u"会员类型:"_s + hylx);
    // An empty number leaves the whole line out, so no bare label is printed even when the layout
    // asks for the telephone.
    if (layout.Print_Tel && !lxdh.isEmpty()) {
        job.writeLine(u"联系电话:"_s + lxdh);
    }
    job.writeLine(u"会员积分:"_s + points(memberPoints));
}

// czrq is the time text kept in the record and now is the moment of printing, so the two lines can
// differ. The caller passes the label because it depends on the document.
void closingLines(ReceiptJob &job, const QString &bz, const QString &u_name, const QString &timeLabel,
                  const QString &czrq, const QDateTime &now)
{
    hyphens(job);
    job.writeLine(u"备注:"_s + bz);
    job.writeLine(u"操作员:"_s + u_name);
    job.writeLine(timeLabel + czrq);
    job.writeLine(u"打印时间:"_s + printTime(now));
    hyphens(job);
}

// Leaves out the payment kinds that were not used. The test is for zero and not for sign, so a
// negative amount still gets its line.
void nonZero(ReceiptJob &job, const QString &label, Currency amount, bool fixed2 = false)
{
    if (!amount.isZero()) {
        job.writeLine(label + (fixed2 ? yuan2(amount) : yuan(amount)));
    }
}

// Points and balance are looked up by card number and not taken from the record. The lookup comes
// before the job is opened, so a failed read ends the receipt with nothing sent.
ReceiptResult storedValueReceipt(const U_Record::THycz &r, bool refund, const QDateTime &now)
{
    const U_Record::TPrint_Record layout = layoutOf(refund ? 4 : 2);
    const std::optional<CardValues> card = cardValues(r.hykh);
    if (!card) {
        return readFailed();
    }
    // The body runs once per copy and may capture locals by reference because printWithLayout has
    // finished with it when it returns. It uses the card values already read, so all copies show
    // the same balance.
    return printWithLayout(layout, receiptSpooler(), [&](ReceiptJob &job) {
        heading(job, refund ? u"            会员退费 "_s : u"            会员交费 "_s);
        memberLines(job, layout, r.hykh, r.hymx, r.hylx, r.lxdh, card->points);
        job.writeLine((refund ? u"退费金额:"_s : u"交费金额:"_s) + yuan(r.czje));
        job.writeLine((refund ? u"实际退费:"_s : u"实际存入:"_s) + yuan(r.sjcr));
        job.writeLine(u"卡内余额:"_s + yuan(card->money));
        closingLines(job, r.bz, r.u_name, u"交费时间:"_s, r.czrq, now);
    });
}

// Top-up and refund of packages share this path; refund selects the settings section, the count
// column and the captions. Unlike the stored-value receipt, the member's points come from the
// record (hyjf), with no lookup.
ReceiptResult packageReceipt(const U_Record::THycz_Tcjf &r, const ClientDataSet &CDS_Tcxx, bool refund,
                             const QDateTime &now)
{
    const U_Record::TPrint_Record layout = layoutOf(refund ? 5 : 3);
    // The lines are taken out of the dataset once, ahead of the job, so each copy walks the same
    // vector and no cursor has to be reset between copies.
    const std::vector<PackageLine> lines = packageLines(CDS_Tcxx, refund);
    return printWithLayout(layout, receiptSpooler(), [&](ReceiptJob &job) {
        heading(job, refund ? u"         会员套餐退费 "_s : u"         会员套餐交费 "_s);
        memberLines(job, layout, r.hykh, r.hymx, r.hylx, r.lxdh, r.hyjf);
        hyphens(job);
        job.writeLine(refund ? u"名称        退回次数 优惠价 合计"_s : u"名称        可用次数 优惠价 合计"_s);
        hyphens(job);
        for (const PackageLine &line : lines) {
            // The three cells take 14 + 6 + 6 = 26 bytes, which leaves six of the 32 columns for
            // the line total.
            writeCells(job,
                       {{line.S_Name, 14},
                        {QString::number(refund ? line.Package_TFCS : line.Package_CS), 6},
                        {shortest(line.Package_DJ), 6}},
                       shortest(line.ZJE));
            job.writeLine(QString());
        }
        hyphens(job);
        if (refund) {
            job.writeLine(u"退费金额:"_s + yuan(r.jfje));
            nonZero(job, u"现金退费:"_s, r.xj);
            nonZero(job, u"储值卡退费:"_s, r.czk);
            nonZero(job, u"信用卡退费:"_s, r.xyk);
            nonZero(job, u"代金券退费:"_s, r.djq);
        } else {
            job.writeLine(u"套餐总值:"_s + yuan(r.tcje));
            job.writeLine(u"套餐售价:"_s + yuan(r.jfje));
            nonZero(job, u"现金交费:"_s, r.xj);
            nonZero(job, u"储值卡交费:"_s, r.czk);
            nonZero(job, u"信用卡交费:"_s, r.xyk);
            nonZero(job, u"代金券交费:"_s, r.djq);
            nonZero(job, u"微信交费:"_s, r.wx);
            nonZero(job, u"支付宝交费:"_s, r.zfb);
            job.writeLine(u"销售顾问:"_s + r.yg);
        }
        closingLines(job, r.bz, r.u_name, refund ? u"退费时间:"_s : u"交费时间:"_s, r.czrq, now);
    });
}

// Reads a column of every row; the cursor ends after the last row.
struct Column
{
    // The dataset is borrowed, and each call reads the row on which the cursor stands. Moving the
    // cursor is left to the loops of pricedSection and packageSection.
    ClientDataSet &rows;
    QString text(QStringView name) const { return rows.FieldByName(name).asString(); }
    double number(QStringView name) const { return rows.FieldByName(name).asFloat(); }
    Currency money(QStringView name) const
    {
        // An amount that cannot be converted to Currency counts as zero, so the line still prints
        // and the running total goes on.
        return Currency::fromDouble(rows.FieldByName(name).asFloat()).value_or(Currency());
    }
};

// The services and the products of a consumption print alike; only these texts differ.
struct PricedSection
{
    QString title;
    QString header;
    // This is a view and owns no text, so it must point at something that outlives the section;
    // both sections below use string literals.
    QStringView nameColumn;
    QString countSuffix; // after each line's count
    QString countTotal;  // the caption of the summed counts
};

const PricedSection serviceSection{u"===========单项服务消费========="_s, u"服务名称|单价|次数|总额|服务员工"_s,
                                   u"S_Name", u"次"_s, u"次数合计:"_s};
// Products have no count suffix: a service line shows its count followed by 次, a product line the
// bare number.
const PricedSection productSection{u"=============产品消费==========="_s, u"产品名称|单价|数量|总额|销售员工"_s,
                                   u"P_Name", QString(), u"数量合计:"_s};

// Each row takes two lines: the name with its original price, uncut, then price, count and amount
// in 10 + 8 + 8 = 26 bytes followed by the staff text.
void pricedSection(ReceiptJob &job, const PricedSection &section, ClientDataSet &rows)
{
    job.writeLine(section.title);
    job.writeLine(section.header);
    hyphens(job);
    qint64 count = 0;
    Currency total;
    const Column c{rows};
    // First() is needed on every call: with more than one copy, the previous copy left the cursor
    // behind the last row, and without the reset the next copy would show no lines and zero
    // totals.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        job.writeLine(c.text(section.nameColumn) + u";原价:"_s + yuan2(c.money(u"yj")));
        writeCells(job,
                   {{yuan2(c.money(u"dj")), 10},
                    {shortest(c.number(u"sl")) + section.countSuffix, 8},
                    {yuan2(c.money(u"zje")), 8}},
                   c.text(u"tcbz"));
        // Counts are rounded line by line, halves away from zero, so a line of 1.5 adds 2 to this
        // whole-number total. packageSection sums its counts unrounded.
        count += std::llround(c.number(u"sl"));
        total += c.money(u"zje");
    }
    hyphens(job);
    // This is the number of rows, not of units: three rows with a count of 2 each give 3 here and
    // 6 in the total below.
    job.writeLine(u"共消费"_s + QString::number(rows.RecordCount()) + u"项"_s);
    job.writeLine(section.countTotal + QString::number(count) + u"  金额合计:"_s + yuan(total));
}

// Shows times used and times left, with no money. The cells take 14 + 5 + 5 = 24 bytes and leave
// eight columns for the staff text.
void packageSection(ReceiptJob &job, ClientDataSet &rows)
{
    job.writeLine(u"=============套餐消费==========="_s);
    job.writeLine(u"服务名称 |消费数|剩余数|服务员工"_s);
    hyphens(job);
    double used = 0;
    const Column c{rows};
    for (rows.First(); !rows.Eof(); rows.Next()) {
        writeCells(job, {{c.text(u"S_Name"), 14}, {shortest(c.number(u"XFCS")), 5}, {shortest(c.number(u"SYCS")), 5}},
                   c.text(u"tcbz"));
        used += c.number(u"XFCS");
    }
    hyphens(job);
    job.writeLine(u"消费合计:"_s + shortest(used));
}

} // namespace

// The reference stays valid until setReceiptSpooler replaces the spooler, provided the returned
// previous owner is dropped; fetch it anew for each job and do not store it.
platform::raw_printer::RawSpooler &receiptSpooler()
{
    return *spoolerSlot();
}

std::unique_ptr<platform::raw_printer::RawSpooler>
setReceiptSpooler(std::unique_ptr<platform::raw_printer::RawSpooler> spooler)
{
    // The old spooler is moved out first, so that the assignment below does not destroy it and the
    // caller can put it back later.
    std::unique_ptr<platform::raw_printer::RawSpooler> previous = std::move(spoolerSlot());
    // A null argument restores CUPS. The slot must not stay empty, because receiptSpooler
    // dereferences it without a check.
    spoolerSlot() = spooler ? std::move(spooler) : std::make_unique<platform::raw_printer::CupsSpooler>();
    return previous;
}

ReceiptResult Print_hyjf_Czk_58(const U_Record::THycz &Hycz, const QDateTime &now)
{
    return storedValueReceipt(Hycz, false, now);
}

ReceiptResult Print_hyjf_Czk_58_TF(const U_Record::THycz &Hycz, const QDateTime &now)
{
    return storedValueReceipt(Hycz, true, now);
}

ReceiptResult Print_hyjf_Tcjf_58(const U_Record::THycz_Tcjf &Hycz_Tcjf, const ClientDataSet &CDS_Tcxx,
                                 const QDateTime &now)
{
    return packageReceipt(Hycz_Tcjf, CDS_Tcxx, false, now);
}

ReceiptResult Print_hyjf_Tcjf_58_TF(const U_Record::THycz_Tcjf &Hycz_Tcjf, const ClientDataSet &CDS_Tcxx,
                                    const QDateTime &now)
{
    return packageReceipt(Hycz_Tcjf, CDS_Tcxx, true, now);
}

ReceiptResult Print_Member_Consumption_58(const U_Record::THyxx_Print &r, const QDateTime &now)
{
    const U_Record::TPrint_Record layout = layoutOf(6);
    // The datasets live outside the body and are not const, because printing moves their cursors
    // and each copy walks them again.
    ConsumptionLines lines;
    if (!loadConsumptionLines(r.ID, lines)) {
        return readFailed();
    }
    // The text 无 ("none") in place of a card number marks a customer without a card. The points
    // are then not looked up, and the balance and points lines are left out.
    const bool member = r.hykh != u"无"_s;
    const int cardPoints = member ? U_Public::Get_Hyjf(r.hykh) : 0;
    const int earned = member ? U_Public::Get_Bcjf(r.ID) : 0;
    return printWithLayout(layout, receiptSpooler(), [&](ReceiptJob &job) {
        heading(job, u"           会员消费 "_s);
        job.writeLine(u"会员卡号:"_s + r.hykh);
        job.writeLine(u"会员姓名:"_s + r.hyxm);
        job.writeLine(u"车牌号码:"_s + r.CpNO);
        // Here the layout switch alone decides: unlike in memberLines, an empty number still
        // prints its label.
        if (layout.Print_Tel) {
            job.writeLine(u"联系电话:"_s + r.lxdh);
        }
        job.writeLine(u"会员类型:"_s + r.hyklx);
        if (member) {
            job.writeLine(u"卡内余额:"_s + yuan2(r.knje));
            job.writeLine(u"会员积分:"_s + points(cardPoints));
        }
        // A section with no rows is skipped as a whole, so the receipt carries no title or zero
        // totals for things that were not bought.
        if (!lines.services.IsEmpty()) {
            pricedSection(job, serviceSection, lines.services);
        }
        if (!lines.products.IsEmpty()) {
            pricedSection(job, productSection, lines.products);
        }
        if (!lines.packages.IsEmpty()) {
            packageSection(job, lines.packages);
        }
        hyphens(job);
        job.writeLine(u"消费总额:"_s + yuan2(r.xfje));
        if (member) {
            job.writeLine(u"本次积分:"_s + points(earned));
        }
        nonZero(job, u"现金交费:"_s, r.xj, true);
        nonZero(job, u"储值卡交费:"_s, r.czk, true);
        nonZero(job, u"信用卡交费:"_s, r.xyk, true);
        nonZero(job, u"代金券交费:"_s, r.djq, true);
        nonZero(job, u"微信交费:"_s, r.wx, true);
        nonZero(job, u"支付宝交费:"_s, r.zfb, true);
        // At most one of the two lines is printed, and change takes precedence: the amount put on
        // account appears when the change is zero and that amount is not.
        if (!r.zl.isZero()) {
            job.writeLine(u"找零金额:"_s + yuan2(r.zl));
        } else if (!r.qk.isZero()) {
            job.writeLine(u"挂账金额:"_s + yuan2(r.qk));
        }
        hyphens(job);
        job.writeLine(u"备注:"_s + r.bz);
        job.writeLine(u"操作员:"_s + r.U_Name);
        job.writeLine(u"消费时间:"_s + r.xfrq);
        job.writeLine(u"打印时间:"_s + printTime(now));
        hyphens(job);
    });
}

} // namespace U_Print
