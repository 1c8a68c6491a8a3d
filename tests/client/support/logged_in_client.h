// One logged-in client against the real application server, the fixture of every client test
// that talks to a server: one server for the test suite (SQLite, or PostgreSQL when the test runs
// as its .postgres form), the client's settings in a temporary folder, the data module, the
// scripted modal seam, the connection, the account set and the admin login through the login
// dialog. TearDown resets the login and connection globals, so each test starts logged out of
// nothing the one before left behind.
#pragma once

#include "base/TDM.h"
#include "scripted_dialogs.h"
#include "test_server.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class LoggedInClient : public ::testing::Test
{
protected:
    // A suite that needs more of the server (a second account set, seeded rows) calls these from
    // its own SetUpTestSuite and TearDownTestSuite.
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Connects and selects the default account set without logging in.
    void connect();
    // The start-up login as "admin" through the login dialog; true when it succeeded.
    bool logIn();
    // Writes the rows a test starts from straight into the default account set, past the server's
    // rules for SQL text (which let the screens write only their own settings); fails the test on
    // an error.
    void exec(const QStringList &statements);
    // The member cards' password as the server keeps it (sealed there, out of reach of SQL text),
    // read and stored through the server's methods; the scrambled text.
    QString storedCardPassword();
    void storeCardPassword(const QString &scrambled);
    // The texts the modal seam showed, joined for a failure message.
    std::string shownTexts();
    // True for the first test of its suite that asks: the suite's server keeps the rows a test
    // writes into it, so rows shared by the suite's tests are written once.
    static bool firstOfSuite();
    // What GetSearchData gives for `sql` as packetListing shows it; fails the test when the query
    // fails.
    QStringList shown(const QString &sql);

    static TestServer *server;
    // Set by a suite that must log in itself (the login tests).
    bool loginInSetUp = true;
    QTemporaryDir settings;
    TDM dm;
    ScopedScriptedDialogs dialogs;
};

// The admin password of the test server's account sets.
QString adminPassword();
