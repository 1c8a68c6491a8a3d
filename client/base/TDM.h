// The data module: the server connection Con1 and the client datasets shared by the screens.
#pragma once

#include "base/server_connection.h"

#include <QObject>
#include <client_dataset.h>

class TDM : public QObject
{
    Q_OBJECT

public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    ServerConnection Con1;
    // The operators of Users permitted on this client (u_ht <> 0), without any password column.
    ClientDataSet *CDS_Czy = nullptr;
};

// The one data module of the running program; created at start-up before the main window.
extern TDM *DM;
