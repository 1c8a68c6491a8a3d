/*
 * Supplies the texts of the initialisation options, reusing each caption inside its confirmation
 * question.
 */
#include "master_data/initialization_options.h"

using namespace Qt::Literals::StringLiterals;

namespace master_data {

QString initializationCaption(int option)
{
    static const QString captions[initializationOptionCount] = {
        u"清除所有信息，只保留基本信息"_s, u"清除所有信息，只保留admin用户"_s, u"清除所有营业数据，保留库存数据"_s,
        u"清除指定时间段的营业数据"_s,     u"清除指定仓库的库存数量"_s,
    };
    // Options count from 1 and the array from 0, so option 1 reads captions[0]; 0 or 6 gives empty
    // text.
    return option >= 1 && option <= initializationOptionCount ? captions[option - 1] : QString();
}

QString initializationQuestion(int option, const QString &warehouse, const QStringList &operatorWarehouses)
{
    if (option == clearStockOption) {
        // For all warehouses, an operator with A and B is asked about "A、B".
        const QString names = warehouse == allWarehouses ? operatorWarehouses.join(u"、"_s) : warehouse;
        return u"确定要清除仓库[%1]的库存数量吗？清除后不能恢复！"_s.arg(names);
    }
    return u"确定要%1吗？清除后不能恢复！"_s.arg(initializationCaption(option));
}

} // namespace master_data
