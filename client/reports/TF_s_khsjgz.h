// "客户事件跟踪": sales, sales returns and receipts of customers (member bills are not listed).
#pragma once

#include "reports/event_tracking_screen.h"

class TF_s_khsjgz : public reports::EventTrackingScreen
{
    Q_OBJECT

public:
    explicit TF_s_khsjgz(QWidget *parent = nullptr);

    ClientDataSet &CDS = m_events;     // the events
    ClientDataSet &CDS_kh = m_parties; // the picker's customers
};
