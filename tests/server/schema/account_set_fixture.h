// A test with its own empty database and helpers to migrate and seed it as an account set.
#pragma once

#include "db/database.h"
#include "test_database.h"

#include <gtest/gtest.h>

namespace schema_test {

// Any non-empty stored form will do; the seed never reads it.
inline const QString testPasswordHash = QStringLiteral("pbkdf2-sha256$1000$c2FsdA==$aGFzaA==");

class AccountSetTest : public ::testing::Test
{
protected:
    void SetUp() override;

    const db::DatabaseTarget &target() const { return m_database->target(); }
    // Runs every migration, then the seed rows of a new set.
    void createAccountSet(bool demo = false);
    // The first column of the first row of one query, in a read transaction of its own.
    QVariant scalar(const QString &sql, const QVariantList &binds = {}) const;
    // Runs one statement in a write transaction of its own; false when it failed.
    bool execute(const QString &sql, const QVariantList &binds = {}) const;

private:
    std::unique_ptr<TestDatabase> m_database;
};

} // namespace schema_test
