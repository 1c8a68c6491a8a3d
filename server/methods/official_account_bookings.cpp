// The booking screens' server side: the booking rules of Hyyy (contents, the two daily windows, the
// slot length and the bookings per slot) and the second contents list of Hyyy_Yynr. Neither table
// is writable through SQL text, so these methods are the one way to change them. A booking's state
// is set here too, under the right of the screen that sets it.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "rightful_write.h"

#include <QTime>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// The booking rules are opened from the official-account settings, which need "参数设置"; the
// second contents list, from the other-settings panel, asks for the same right.
constexpr Right bookingRulesRight{1, 23};
// The repair query ("维修单查询") changes a booking's state.
constexpr Right repairQueryRight{4, 5};
// Hyyyjl.zt: 0 booked, 1 done, 2 cancelled, 3 expired.
constexpr int lastBookingState = 3;
constexpr int shortestSlotMinutes = 10;
// A slot longer than a day would never fit a window.
constexpr int longestSlotMinutes = 24 * 60;
constexpr int contentWidth = 200;
constexpr int mostPerSlot = 10000;

QString clockTime(const QString &text)
{
    const QTime t = QTime::fromString(text.trimmed(), u"H:mm"_s);
    if (!t.isValid()) {
        throw Refusal(u"时间格式不正确：%1"_s.arg(text));
    }
    return t.toString(u"HH:mm"_s);
}

// The trimmed lines of `text`, empty ones and repeats dropped, each at most contentWidth long.
QStringList contentLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        const QString content = line.trimmed();
        if (content.isEmpty() || lines.contains(content)) {
            continue;
        }
        if (content.size() > contentWidth) {
            throw Refusal(u"预约内容每行不能超过%1个字符"_s.arg(contentWidth));
        }
        lines << content;
    }
    return lines;
}

int Save_HyyyYynr(MethodContext &ctx, QString &Result_Str, const QString &Hyyy_Yynr)
{
    const QString contents = contentLines(Hyyy_Yynr).join(u"\r\n"_s);
    db::Transaction &tx = beginWriteUnder(ctx, {bookingRulesRight});
    tx.exec(u"UPDATE Hyyy SET Hyyy_Yynr = ?"_s, {contents});
    tx.commit();
    return 0;
}

int Save_HyyySjd(MethodContext &ctx, QString &Result_Str, const QString &Hyyy_swrq1, const QString &Hyyy_swrq2,
                 const QString &Hyyy_xwrq1, const QString &Hyyy_xwrq2, int Hyyy_sjd, int Hyyy_xzrs)
{
    requireRights(ctx, {bookingRulesRight});
    if (Hyyy_sjd < shortestSlotMinutes) {
        throw Refusal(u"间隔时间段不能小于10分钟！"_s);
    }
    if (Hyyy_sjd > longestSlotMinutes) {
        throw Refusal(u"间隔时间段不能超过%1分钟"_s.arg(longestSlotMinutes));
    }
    if (Hyyy_xzrs < 0 || Hyyy_xzrs > mostPerSlot) {
        throw Refusal(u"每个时间段预约人数须在0到%1之间"_s.arg(mostPerSlot));
    }
    const QVariantList binds{clockTime(Hyyy_swrq1),
                             clockTime(Hyyy_swrq2),
                             clockTime(Hyyy_xwrq1),
                             clockTime(Hyyy_xwrq2),
                             Hyyy_sjd,
                             Hyyy_xzrs};
    db::Transaction &tx = ctx.beginWrite();
    tx.exec(u"UPDATE Hyyy SET Hyyy_swrq1 = ?, Hyyy_swrq2 = ?, Hyyy_xwrq1 = ?, Hyyy_xwrq2 = ?, Hyyy_sjd = ?, "
            "Hyyy_xzrs = ?"_s,
            binds);
    tx.commit();
    return 0;
}

int Save_Yynr(MethodContext &ctx, QString &Result_Str, const QString &Yynr)
{
    requireRights(ctx, {bookingRulesRight});
    const QStringList lines = contentLines(Yynr);
    db::Transaction &tx = ctx.beginWrite();
    tx.exec(u"DELETE FROM Hyyy_Yynr"_s);
    for (const QString &line : lines) {
        tx.exec(u"INSERT INTO Hyyy_Yynr (Yynr) VALUES (?)"_s, {line});
    }
    tx.commit();
    return 0;
}

// The state of one booking, as the repair query's booking page sets it.
int Update_Hyyy_Zt(MethodContext &ctx, QString &Result_Str, int id, int zt)
{
    if (zt < 0 || zt > lastBookingState) {
        throw Refusal(u"预约状态不正确：%1"_s.arg(zt));
    }
    db::Transaction &tx = beginWriteUnder(ctx, {repairQueryRight});
    if (!tx.scalar(u"SELECT 1 FROM Hyyyjl WHERE id = ?"_s, {id}).isValid()) {
        throw Refusal(u"该预约记录不存在！"_s);
    }
    tx.exec(u"UPDATE Hyyyjl SET zt = ? WHERE id = ?"_s, {zt, id});
    tx.commit();
    return 0;
}

} // namespace

void addOfficialAccountBookingMethods(MethodTable &table)
{
    table.add("Save_HyyyYynr", Save_HyyyYynr);
    table.add("Save_HyyySjd", Save_HyyySjd);
    table.add("Save_Yynr", Save_Yynr);
    table.add("Update_Hyyy_Zt", Update_Hyyy_Zt);
}

} // namespace methods
