// A mark laid over every page of a laid-out report, whatever its template holds: the text large
// and pale across the page, and again in small type beside an anchor text (a bill number, say), or
// in the page's top right corner on a page where the anchor is not shown. The mark's primitives
// come last on each page, so they are drawn over everything else.
#pragma once

#include "page_list.h"

namespace platform::report_engine {

struct PageOverlay
{
    QString text;       // the mark; an empty text lays nothing
    QString besideText; // the mark is repeated beside the first text object that contains this
};

void applyOverlay(PageList &pages, const PageOverlay &overlay);

} // namespace platform::report_engine
