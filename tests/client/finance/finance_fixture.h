// A logged-in client with two accounts (现金 opening 500, 银行 opening 1000), one active handler and
// an expense and an income category, every money table empty; the finance windows registered.
#pragma once

#include "logged_in_client.h"

#include <QDialog>
#include <currency.h>
#include <functional>

class FinanceClient : public LoggedInClient
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    // Runs SQL in the account set directly, bypassing the client (seeding what no window makes).
    void seed(const QString &sql);
    // The first column of the first row, as text ("" without a row).
    QString value(const QString &sql);
    Currency money(const QString &sql);
    template <typename T> void onNext(std::function<void(T &)> act)
    {
        dialogs->onDialog([act = std::move(act)](QDialog &d) { act(static_cast<T &>(d)); });
    }
    QString shown() { return dialogs->texts().join(u'|'); }
};

Currency yuan(double amount);
