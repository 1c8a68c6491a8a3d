// The composite statistics' selects and totals; see composite_statistics.h.
#include "finance/composite_statistics.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace finance {

namespace {

constexpr auto newMemberRemark = u"BZ LIKE '添加会员时交费;%'";
// Together with newMemberRemark this splits the payments in two with no overlap. COALESCE is
// needed because NULL NOT LIKE gives NULL, which would drop payments without a remark from both
// halves.
constexpr auto notNewMember = u"COALESCE(BZ, '') NOT LIKE '添加会员时交费;%'";
// Shared by the select that fills the figure and by compositeFigureText(), which recognises the
// count by this name.
constexpr auto memberCount = u"新增会员数";

// The kinds of payment that the totals of "综合数据" add up, with the infix of their figure names.
struct PaymentKind
{
    const char16_t *infix; // "现金" in "新增会员现金"
    const char16_t *total; // "现金收入"
};
// Each infix must exist as a figure in all five groups that addCompositeTotals() reads: 新增会员,
// 会员交费, 会员退费, 会员消费 and 会员还款. 储值卡 is not in the table because not every group has it.
constexpr PaymentKind totalledKinds[] = {
    {u"现金", u"现金收入"}, {u"信用卡", u"信用卡收入"}, {u"代金券", u"代金券收入"},
    {u"微信", u"微信收入"}, {u"支付宝", u"支付宝收入"},
};

// Returns the complete WHERE clause, so callers add further conditions with AND. The upper bound
// is the day after `to`, exclusive: for a period ending 31 March the test is below 1 April, which
// keeps entries made at any time on the 31st.
QString period(const QString &column, const QDate &from, const QDate &to, const QString &branchColumn,
               const QString &branchId)
{
    QString where = u" WHERE %1 >= %2 AND %1 < %3"_s.arg(column, sql::quoted(from.toString(u"yyyy-MM-dd"_s)),
                                                         sql::quoted(to.addDays(1).toString(u"yyyy-MM-dd"_s)));
    if (!branchId.isEmpty()) {
        where += u" AND %1 = %2"_s.arg(branchColumn, sql::quoted(branchId));
    }
    return where;
}

// SUM over no rows is NULL, so COALESCE makes an empty period give one row of zeros. The columns
// come out in the order of the expressions, which the figure names of a select rely on.
QString sums(const QStringList &expressions)
{
    QStringList columns;
    for (const QString &e : expressions) {
        columns << u"COALESCE(SUM(%1), 0)"_s.arg(e);
    }
    return u"SELECT "_s + columns.join(u", "_s);
}

} // namespace

// The last seven names, from 营业总额 on, are filled by addCompositeTotals(), the others by the
// selects. Names are matched as text, so a renamed figure must change in each place that uses it.
QStringList compositeFigureNames()
{
    return {u"新增会员数"_s,     u"新增会员储值卡交费"_s, u"新增会员套餐交费"_s, u"新增会员实收"_s,
            u"新增会员现金"_s,   u"新增会员信用卡"_s,     u"新增会员代金券"_s,   u"新增会员微信"_s,
            u"新增会员支付宝"_s, u"会员交费储值卡交费"_s, u"会员交费套餐交费"_s, u"会员交费实收"_s,
            u"会员交费现金"_s,   u"会员交费信用卡"_s,     u"会员交费代金券"_s,   u"会员交费储值卡"_s,
            u"会员交费微信"_s,   u"会员交费支付宝"_s,     u"储值卡退费"_s,       u"套餐退费"_s,
            u"实退"_s,           u"会员退费现金"_s,       u"会员退费信用卡"_s,   u"会员退费代金券"_s,
            u"会员退费微信"_s,   u"会员退费支付宝"_s,     u"单次护理"_s,         u"产品消费"_s,
            u"套餐消费"_s,       u"实收金额"_s,           u"会员消费现金"_s,     u"会员消费信用卡"_s,
            u"会员消费代金券"_s, u"会员消费储值卡"_s,     u"会员消费微信"_s,     u"会员消费支付宝"_s,
            u"会员还款现金"_s,   u"会员还款信用卡"_s,     u"会员还款代金券"_s,   u"会员还款储值卡"_s,
            u"会员还款合计"_s,   u"会员还款微信"_s,       u"会员还款支付宝"_s,   u"营业总额"_s,
            u"现金收入"_s,       u"信用卡收入"_s,         u"代金券收入"_s,       u"微信收入"_s,
            u"支付宝收入"_s,     u"储值卡消费"_s};
}

// Each select pairs its result columns with figure names by position, so both lists must have the
// same length and order. An empty name holds the place of the SS - YH column, which keeps the
// payment kinds after it aligned.
QList<CompositeSelect> compositeSelects(const QDate &from, const QDate &to, const QString &branchId)
{
    const QString payments = u" FROM Member_Account_FKJL"_s + period(u"Date_Time"_s, from, to, u"Chain_id"_s, branchId);
    const QString consumption =
        u" FROM Member_Consumption"_s + period(u"Date_Time"_s, from, to, u"Chain_ID"_s, branchId);
    const QString newMember = QString::fromUtf16(newMemberRemark);
    const QString notNew = QString::fromUtf16(notNewMember);
    // These column lists run parallel to `five` and `six` below: xj fills 现金, czk fills 储值卡.
    // Reordering one list alone would book money under the wrong kind.
    const QStringList split5{u"xj"_s, u"xyk"_s, u"djq"_s, u"wx"_s, u"zfb"_s};
    const QStringList split6{u"xj"_s, u"xyk"_s, u"djq"_s, u"czk"_s, u"wx"_s, u"zfb"_s};
    // Builds names from the group and the kind, so 新增会员 with `five` gives 新增会员现金, 新增会员信用卡 and so
    // on.
    auto figures = [](const QString &group, const QStringList &kinds) {
        QStringList names;
        for (const QString &k : kinds) {
            names << group + k;
        }
        return names;
    };
    const QStringList five{u"现金"_s, u"信用卡"_s, u"代金券"_s, u"微信"_s, u"支付宝"_s};
    const QStringList six{u"现金"_s, u"信用卡"_s, u"代金券"_s, u"储值卡"_s, u"微信"_s, u"支付宝"_s};
    // Some figures are parts of others: new-member payments of 100 with Fk_zt 0 and 50 with Fk_zt
    // 1 show as 100 and 50, and again as 150 in 新增会员实收. The totals therefore add only the latter.
    return {
        {u"SELECT COUNT(*) FROM Member"_s + period(u"Add_RQ"_s, from, to, u"Chain_ID"_s, branchId),
         {QString::fromUtf16(memberCount)}},
        {sums({u"SS"_s}) + payments + u" AND Fk_zt = 0 AND "_s + newMember, {u"新增会员储值卡交费"_s}},
        {sums({u"SS"_s}) + payments + u" AND Fk_zt = 1 AND "_s + newMember, {u"新增会员套餐交费"_s}},
        {sums(QStringList{u"SS"_s, u"SS - YH"_s} + split5) + payments + u" AND Fk_zt IN (0, 1) AND "_s + newMember,
         QStringList{u"新增会员实收"_s, QString()} + figures(u"新增会员"_s, five)},
        {sums({u"SS"_s}) + payments + u" AND Fk_zt IN (0, 1) AND NR LIKE '储值卡交费%' AND "_s + notNew,
         {u"会员交费储值卡交费"_s}},
        {sums({u"SS"_s}) + payments + u" AND Fk_zt = 1 AND BZ LIKE '套餐交费%' AND "_s + notNew,
         {u"会员交费套餐交费"_s}},
        // A package sale counts by its remark, as in 套餐交费: its content is what the package window
        // sent ("套餐类型：…").
        {sums(QStringList{u"SS"_s, u"SS - YH"_s} + split6) + payments +
             u" AND (NR LIKE '储值卡交费%' OR NR LIKE '套餐交费%' OR BZ LIKE '套餐交费%') AND Fk_zt IN (0, 1) "
             "AND Consumption_ZT = 1 AND "_s +
             notNew,
         QStringList{u"会员交费实收"_s, QString()} + figures(u"会员交费"_s, six)},
        {sums({u"SS"_s}) + payments + u" AND Fk_zt = 4"_s, {u"储值卡退费"_s}, true},
        {sums({u"SS"_s}) + payments + u" AND Fk_zt = 5"_s, {u"套餐退费"_s}, true},
        {sums(QStringList{u"SS"_s} + split5) + payments + u" AND Fk_zt IN (4, 5)"_s,
         QStringList{u"实退"_s} + figures(u"会员退费"_s, five), true},
        {sums({u"dj * sl"_s}) + consumption + u" AND zt = 1"_s, {u"单次护理"_s}},
        {sums({u"dj * sl"_s}) + consumption + u" AND zt = 2"_s, {u"产品消费"_s}},
        {sums({u"dj * sl"_s}) + consumption + u" AND zt IN (3, 4)"_s, {u"套餐消费"_s}},
        {sums(QStringList{u"SS"_s, u"SS - YH"_s} + split6) + payments + u" AND Fk_zt = 2"_s,
         QStringList{u"实收金额"_s, QString()} + figures(u"会员消费"_s, six)},
        {sums(QStringList{u"SS"_s} + split6) + payments + u" AND Fk_zt = 3"_s,
         QStringList{u"会员还款合计"_s} + figures(u"会员还款"_s, six)},
    };
}

// Run this after all selects have been read, with the refunds already made absolute. A figure
// missing from the map counts as 0. Only select figures are read and only totals are written, so a
// second call gives the same result.
void addCompositeTotals(CompositeFigures &f)
{
    // The totals add the figures as shown, to the cent.
    // What was paid from a stored-value card is left out of the turnover: that money was counted when
    // it was put on the card.
    auto shown = [&f](const QString &name) { return f.value(name).rounded(2); };
    // Example: a member pays 100 onto a card and later spends 30 from it. 会员交费实收 is 100, 实收金额 and
    // 会员消费储值卡 are both 30, and the turnover is 100 + 30 - 30 = 100. 实退 is subtracted because it
    // arrives as a positive value.
    f[u"营业总额"_s] = shown(u"新增会员实收"_s) + shown(u"会员交费实收"_s) - shown(u"实退"_s) + shown(u"实收金额"_s) +
                       shown(u"会员还款合计"_s) - shown(u"会员交费储值卡"_s) - shown(u"会员消费储值卡"_s) -
                       shown(u"会员还款储值卡"_s);
    // For 现金, 200 from new members, 100 in fees, 50 refunded, 30 spent and 20 repaid give 200 +
    // 100 - 50 + 30 + 20 = 300.
    for (const PaymentKind &k : totalledKinds) {
        const QString kind = QString::fromUtf16(k.infix);
        f[QString::fromUtf16(k.total)] = shown(u"新增会员"_s + kind) + shown(u"会员交费"_s + kind) -
                                         shown(u"会员退费"_s + kind) + shown(u"会员消费"_s + kind) +
                                         shown(u"会员还款"_s + kind);
    }
    f[u"储值卡消费"_s] = shown(u"会员消费储值卡"_s) + shown(u"会员还款储值卡"_s);
}

// The member count travels as Currency like the other figures, so only its name tells it apart: 12
// becomes "12人", while an amount of 12 becomes "12.00".
QString compositeFigureText(const QString &name, Currency value)
{
    if (name == QString::fromUtf16(memberCount)) {
        return value.toString(0) + u'人';
    }
    return value.toString(2);
}

// Takes the texts already shown on screen, so the message cannot round differently from the
// window. A figure absent from the map leaves nothing after its colon.
QString compositeSmsText(const QString &from, const QString &to, const QMap<QString, QString> &shown)
{
    return u"查询日期:"_s + from + u"至"_s + to + u",营业总额:"_s + shown.value(u"营业总额"_s) + u",现-金收入:"_s +
           shown.value(u"现金收入"_s) + u",信-用-卡收入:"_s + shown.value(u"信用卡收入"_s) + u",代金券:"_s +
           shown.value(u"代金券收入"_s) + u"微-信收入:"_s + shown.value(u"微信收入"_s) + u",支-付宝:"_s +
           shown.value(u"支付宝收入"_s);
}

QString compositeTemplate(int menuIndex)
{
    static const QString files[] = {u"zhtj2.xml"_s, u"zhtj0.xml"_s, u"zhtj1.xml"_s};
    // The file numbers do not follow the menu: entry 0 is zhtj2.xml, 1 is zhtj0.xml and 2 is
    // zhtj1.xml. An index outside the menu is clamped, so -1 gives the first file and 5 the last.
    return files[qBound(0, menuIndex, 2)];
}

} // namespace finance
