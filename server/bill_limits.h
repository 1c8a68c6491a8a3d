// The bounds on one bill: the methods that post one (saves of bills, temporary bills, orders,
// stock bills, repair bills and member consumptions), the number of lines a bill may have, and the
// text of a bill that ran out of the time limit. A bill over the line limit is refused before its
// method runs, so nothing of it is written; a bill that runs out of time is rolled back whole.
#pragma once

#include <QString>
#include <chrono>
#include <method_catalogue.h>
#include <vector>
#include <wire_value.h>

bool postsBill(QStringView methodName);
// The refusal of a call whose bill packets (the data packets it sends) have more than `maxLines`
// rows; empty when none has.
QString billLinesRefusal(const catalogue::Method &method, const std::vector<WireValue> &params, int maxLines);
QString billOutOfTimeText(std::chrono::milliseconds limit);
