// Large buffers in huge pages, where the kernel gives them on request. On a virtual machine the
// first touch of each fresh 4 KiB page costs a fault of some 15 microseconds, more than writing the
// page: a reply of 50 MB fresh from the kernel spends about 0.2 s in faults alone. Asked for
// (Linux's transparent huge pages, "madvise" mode), the kernel backs the buffer with 2 MiB pages,
// one fault for 512 small ones. Elsewhere, or when the kernel gives none, nothing changes. Internal
// to wx_common.
#pragma once

#include <QtGlobal>

namespace huge_pages {

// A buffer below this holds too few whole huge pages to be worth the call.
constexpr qsizetype minimumBytes = 8 * 1024 * 1024;

// Asks for huge pages for the whole 2 MiB pages inside [data, data + bytes), best before they are
// first written. Does nothing for a buffer below minimumBytes.
void advise(void *data, qsizetype bytes);

} // namespace huge_pages
