// The composite statistics of the member business: the fifteen selects of a period, the figures
// they give, the totals of "综合数据" worked out from those figures, the owner's SMS text and the
// print variables of the zhtj templates.
#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <currency.h>

namespace finance {

struct CompositeSelect
{
    QString sql;
    // The figure each result column fills, by its print variable name; empty for a column not shown.
    QStringList figures;
    bool absolute = false; // refunds: shown as their absolute value
};

// The selects in the order they run, for the days from..to and the branch (empty: all). A
// new member's payment (remark "添加会员时交费;…") counts among the new members only.
QList<CompositeSelect> compositeSelects(const QDate &from, const QDate &to, const QString &branchId);

// Figures by print variable name ("新增会员数", "会员交费现金", …).
using CompositeFigures = QMap<QString, Currency>;

// Adds the group "综合数据" ("营业总额", "现金收入", …, "储值卡消费") to figures read from the selects.
void addCompositeTotals(CompositeFigures &figures);

// Every figure that the screen shows and the templates print, in the order of the print variables.
QStringList compositeFigureNames();

// A figure as shown: "0.00", the member count as a whole number and "人".
QString compositeFigureText(const QString &name, Currency value);

// "查询日期:<from>至<to>,营业总额:…" with the figures as shown; the dates already formatted.
QString compositeSmsText(const QString &from, const QString &to, const QMap<QString, QString> &shown);

// The templates of the print menu: "58毫米小票", "76毫米小票", "标准A4".
QString compositeTemplate(int menuIndex);

} // namespace finance
