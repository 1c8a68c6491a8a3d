// A fixture for tests of the save methods with a small set of master data.
#pragma once

#include "sale_packets.h"
#include "server_fixture.h"

#include <QDateTime>

class PostingFixture : public ServerFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static inline const QDateTime today{QDate(2026, 12, 15), QTime(9, 30)};

    Reply save(const QString &method, const QList<LineSpec> &lines, const HeaderSpec &header,
               const QString &clientId = defaultClient);
    // Saves and expects success; returns the bill number.
    QString saved(const QString &method, const QList<LineSpec> &lines, const HeaderSpec &header);

    double stockOf(const QString &part, const QString &warehouse = mainWarehouse);
    Currency costOf(const QString &part, const QString &warehouse = mainWarehouse);
    Currency money(const QString &sql, const QVariantList &binds = {});
    // Counts and sums that any posting changes: compared before and after a refused call.
    QString booksSnapshot();
    // The broken invariants of the demo set, one text each ("(1) stock of ...").
    QStringList booksViolations();
    // Set by a test that breaks the books on purpose; otherwise every test ends with them agreeing.
    bool m_booksBroken = false;
};
