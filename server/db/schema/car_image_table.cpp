// The installation-wide store of vehicle pictures (see account_set_tables.h).
#include "account_set_tables.h"
#include "table_helpers.h"

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

Table carImageTable()
{
    Table t = named(u"CarImage"_s);
    // ImageText: the picture's type prefix up to the first "," and then the bytes in Base64.
    t.columns = {text(u"CarNo"_s, 50), integer(u"Idx"_s), memo(u"ImageText"_s)};
    t.primaryKey = {u"CarNo"_s, u"Idx"_s};
    return t;
}

} // namespace db::schema
