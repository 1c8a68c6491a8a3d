// The client's lookup routines against the real application server: one server for the whole run,
// logged in as admin, with the rows of each test written through Exe_SQL as the screens would.
#pragma once

#include "TDM.h"
#include "scripted_dialogs.h"
#include "test_server.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class LookupsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs statements through Exe_SQL; fails the test on a refusal.
    void exec(const QStringList &statements);

    static TestServer *server;
    QTemporaryDir settings;
    TDM dm;
    ScopedScriptedDialogs dialogs;
};
