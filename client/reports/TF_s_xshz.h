// "销售汇总报表": the part lines of the sales-side bills of a span grouped by part, category,
// customer or member, and handler.
#pragma once

#include "reports/summary_screen.h"

class TF_s_xshz : public reports::SummaryScreen
{
    Q_OBJECT

public:
    explicit TF_s_xshz(QWidget *parent = nullptr);

protected:
    QString groupsSql(int tab, const reports::SummaryFilter &f) const override;
    DataPacket merged(int tab, const DataPacket &groups) const override;
    QString linesSql(int tab, const reports::SummaryFilter &f, ClientDataSet &current) const override;
    QList<int> kindsAt(int item) const override;
};
