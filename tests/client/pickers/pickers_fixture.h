// The pickers and bill dialogs against the real application server, logged in as admin, with the
// pickers and the master-data editors they open registered as the program registers them.
#pragma once

#include "logged_in_client.h"

#include <QDialog>
#include <functional>

class PickersTest : public LoggedInClient
{
protected:
    static void SetUpTestSuite();

    // The first column of a query as text, "|" between rows.
    QString column(const QString &sql);
    // Queues the operator's actions on the next dialog the seam runs; `act` gets it as T.
    template <typename T> void onNext(std::function<void(T &)> act)
    {
        dialogs->onDialog([act = std::move(act)](QDialog &d) { act(static_cast<T &>(d)); });
    }
    // The texts shown since the last clear, "|" between them.
    QString shown();
};
