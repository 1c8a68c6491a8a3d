// The SMS routines against the real application server, logged in as admin, and a gateway
// simulator on an ephemeral port of 127.0.0.1 that the installation's first network points at.
#pragma once

#include "logged_in_client.h"

#include <QStringList>
#include <gateway_simulator.h>
#include <memory>

class MessagingTest : public LoggedInClient
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Keeps the gateway account on the server (with the simulator's address), as the SMS centre
    // does after a good login, and switches the automatic login. The simulator's records start
    // after it.
    void keepAccount(const QString &name, const QString &password, bool autoLogin = true);
    // The first column of a query, as text.
    QStringList column(const QString &sql);

    static inline const QString account = QStringLiteral("shop01");
    static inline const QString password = QStringLiteral("gate-pass-1");
    std::unique_ptr<sms_sim::GatewaySimulator> sim;
};
