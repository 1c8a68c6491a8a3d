// The counter consumption's entry into the method table, beside the topic files of method_table.h.
#pragma once

namespace methods {

class MethodTable;
void addConsumptionMethods(MethodTable &table);

} // namespace methods
