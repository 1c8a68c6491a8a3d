// The official-account screens against the real application server, logged in as admin, with the
// server pointed at a platform simulator on an ephemeral port of 127.0.0.1. Every test gets a
// fresh simulator on that port and an account set whose official-account tables are empty.
#pragma once

#include "logged_in_client.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <platform_simulator.h>

class OfficialAccountClient : public LoggedInClient
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // The next dialog run through the modal seam is handed to `act` as a T.
    template <typename T> void onNext(std::function<void(T &)> act)
    {
        dialogs->onDialog([act = std::move(act)](QDialog &d) { act(dynamic_cast<T &>(d)); });
    }
    // Switches the functions on with the simulator's AppID and keeps its AppSecret on the server.
    void switchOn();
    // The first column of a query, as text.
    QStringList column(const QString &sql);
    // The platform's library offers these default templates under their numbers.
    void offerDefaultTemplates(int count);

    static inline const QString appId = QStringLiteral("wx-app-0001");
    static inline const QString appSecret = QStringLiteral("sim-secret-0001");
    static wx_sim::PlatformSimulator &platform() { return *sim; }

private:
    static inline std::unique_ptr<wx_sim::PlatformSimulator> sim;
    static inline int simPort = 0;
};
