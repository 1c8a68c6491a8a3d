// "采购汇总报表": the lines of purchase receipts and returns of a span grouped by part, category
// and supplier.
#pragma once

#include "reports/summary_screen.h"

class TF_P_cghz : public reports::SummaryScreen
{
    Q_OBJECT

public:
    explicit TF_P_cghz(QWidget *parent = nullptr);

protected:
    QString groupsSql(int tab, const reports::SummaryFilter &f) const override;
    DataPacket merged(int tab, const DataPacket &groups) const override;
    QString linesSql(int tab, const reports::SummaryFilter &f, ClientDataSet &current) const override;
    QList<int> kindsAt(int item) const override;
};
