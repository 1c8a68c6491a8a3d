/*
 * Refuses demo seeding: the call writes nothing and throws DbError.
 */
#include "seed_demo.h"

using namespace Qt::Literals::StringLiterals;

namespace db {

void seedDemoData(SqlRunner &tx)
{
    (void)tx;
    throw DbError(u"演示数据尚未提供"_s);
}

} // namespace db
