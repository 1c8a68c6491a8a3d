// A few threads shared by the codecs of large data packets: a task of independent pieces (the row
// ranges of one packet) runs them on the calling thread and on the pool's helpers at once. The pool
// keeps at most maxWorkers() - 1 helpers for the whole process, started by the first task that has
// more than one piece, so that a program that never meets a large packet starts none, and several
// large tasks at once (a server answering several queries) share the helpers instead of each
// starting its own. Internal to wx_common.
#pragma once

#include <functional>

namespace parallel_ranges {

// The threads that work on one task at most, the caller included: min(cores allowed, 4).
int maxWorkers();

// Calls piece(i) once for each i in [0, count) and returns when every call has returned. The
// calling thread takes pieces itself, so a task finishes even when every helper is busy with other
// tasks; the calls run in no particular order and at the same time, so they must not write to what
// another reads or writes. When a call throws, the first exception is thrown again here once every
// call has finished.
void run(int count, const std::function<void(int)> &piece);

} // namespace parallel_ranges
