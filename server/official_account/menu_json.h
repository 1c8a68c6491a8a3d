// The check of a custom-menu JSON before it is published: {"button":[...]} with 1 to 3 first-level
// items, a first-level item either an item or {"name", "sub_button":[1 to 5 items]}, and every
// item carrying "type", "name" and the keys its type needs.
#pragma once

#include <QString>

namespace official_account {

// What is wrong with `json`, as a message for the operator; empty when it may be published.
QString menuJsonProblem(const QString &json);

} // namespace official_account
