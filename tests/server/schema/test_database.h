// A new, empty database for one test on the backend named by WX_TEST_BACKEND: an SQLite file in
// a temporary folder, or a PostgreSQL database with a unique name on the server given by
// WX_TEST_POSTGRES, dropped again when the test ends.
#pragma once

#include "db/database_target.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace schema_test {

class TestDatabase
{
public:
    // Null with *skipReason set when the backend is not available here.
    static std::unique_ptr<TestDatabase> create(QString *skipReason);
    ~TestDatabase();

    const db::DatabaseTarget &target() const { return m_target; }

private:
    TestDatabase() = default;

    db::DatabaseTarget m_target;
    QTemporaryDir m_folder;
    QMap<QString, QString> m_adminKeys; // PostgreSQL: where the test database was made
};

} // namespace schema_test
