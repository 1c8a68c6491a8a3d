// The voucher deletions' entry into the method table, beside the topic files of method_table.h.
#pragma once

namespace methods {

class MethodTable;
void addVoucherDeletionMethods(MethodTable &table);

} // namespace methods
