/*
 * Keeps a statement of SQL text within its time and its reply within its size. The clock starts
 * when the TextWatch is constructed, so any wait after that counts. A running statement polls
 * check() and asks admitRow() before it copies a row; the text methods word the outcome.
 */
#include "sql_text_limits.h"

using namespace Qt::Literals::StringLiterals;

namespace db {

TextWatch::TextWatch(const SqlTextLimits &limits, const std::atomic<bool> *clientGone, BudgetHold *replyHold)
    : m_limits(limits), m_clientGone(clientGone), m_replyHold(replyHold),
      m_deadline(std::chrono::steady_clock::now() + limits.timeLimit)
{
}

TextWatch::Stop TextWatch::check() const
{
    // Tested before the deadline, so a client that has gone wins when both apply. Relaxed order is
    // enough because no other data is read on the strength of this flag.
    if (m_clientGone && m_clientGone->load(std::memory_order_relaxed)) {
        return Stop::ClientGone;
    }
    if (std::chrono::steady_clock::now() >= m_deadline) {
        return Stop::TimeLimit;
    }
    return Stop::None;
}

QString TextWatch::stopText(Stop stop) const
{
    if (stop == Stop::ClientGone) {
        return u"客户端已断开，SQL语句已取消"_s;
    }
    const auto seconds = std::chrono::duration<double>(m_limits.timeLimit).count();
    return u"SQL语句执行超过 %1 秒，已取消；请缩小查询范围后再试"_s.arg(seconds);
}

QString TextWatch::tooLargeText() const
{
    return u"查询结果超过 %1 MB，已取消；请加条件或用 LIMIT 缩小查询范围"_s.arg(replyMegabytes());
}

QString TextWatch::valueTooLongText() const
{
    return u"SQL语句产生的值超过 %1 MB，已取消"_s.arg(replyMegabytes());
}

double TextWatch::replyMegabytes() const
{
    return double(m_limits.maxReplyBytes) / (1024 * 1024);
}

QString TextWatch::admitRow(qint64 packetBytes, qint64 rowBytes) const
{
    const qint64 total = packetBytes + rowBytes;
    if (total > m_limits.maxReplyBytes) {
        return tooLargeText();
    }
    // Asks for the new total, not the increase: a 100 MB packet and a 1 MB row ask for 202 MB.
    if (m_replyHold && !m_replyHold->growTo(total * replyCopies)) {
        const double megabytes = double(m_replyHold->budget()->limit()) / (1024 * 1024);
        return u"服务器繁忙：同时生成的查询结果已达 %1 MB，本查询已取消；请稍后再试或缩小查询范围"_s.arg(megabytes);
    }
    return {};
}

} // namespace db
