// The five options of the system initialisation and the question each asks before it runs.
#pragma once

#include <QString>
#include <QStringList>

namespace master_data {

inline constexpr int initializationOptionCount = 5;
// 1 to 4 run as Update_Initialization's zt; 5 zeroes the stock of warehouses (Clear_WareStock).
inline constexpr int clearStockOption = 5;
inline const QString allWarehouses = QStringLiteral("所有仓库");

// "清除所有信息，只保留基本信息", ... by option number (1 to 5).
QString initializationCaption(int option);
// The question before the option runs. Option 5 names the warehouses: the chosen one, or for
// "所有仓库" every warehouse of the operator.
QString initializationQuestion(int option, const QString &warehouse, const QStringList &operatorWarehouses);
inline const QString initializationDone = QStringLiteral("初始化数据库完成，请重新启动软件，以免数据出错！");

} // namespace master_data
