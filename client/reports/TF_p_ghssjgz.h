// "供货商事件跟踪": purchase receipts, purchase returns and payments to suppliers.
#pragma once

#include "reports/event_tracking_screen.h"

class TF_p_ghssjgz : public reports::EventTrackingScreen
{
    Q_OBJECT

public:
    explicit TF_p_ghssjgz(QWidget *parent = nullptr);

    ClientDataSet &CDS_DJ = m_events;   // the events
    ClientDataSet &CDS_Ghs = m_parties; // the picker's suppliers
};
