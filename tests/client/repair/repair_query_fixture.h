// Four repair bills settled through Save_Wxd by the proxy, for the repair query's tests:
//   B1 张三 (K1)   赣A100 2026-12-10 R1 by 王工 and 李工, P1 from 总仓库 and a temporary part (临时配件), paid in full
//   B2 王五 (K3)   赣B200 2026-12-12 R2 by 李工, P2 from 二仓库, 120 of 170 paid: owes 50
//   B3 张三丰 (K2) 赣A101 2026-11-05 R1 by 王工, nothing paid: owes 60
//   B4 张三 (K1)   赣A100 2026-12-14 R1 by 王工, 20 paid and 30 taken off K1's prepayment: owes nothing
//   B5 李四 (H1, a member) 赣D500 2026-12-11 R2 by 陈刚, paid in full
// and one unsettled requisition of P1 for 赣C300. The operator may use 总仓库 and 二仓库 only; a
// third warehouse 三仓库 holds a part line of B3 that no list may show.
#pragma once

#include "logged_in_client.h"

#include <QMap>
#include <QString>

class RepairQueryFixture : public LoggedInClient
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    QString column(const QString &sql);

    // The bill numbers the server gave B1 … B5 and the requisition L1.
    QMap<QString, QString> bill;

private:
    QStringList m_warehouses;
};
