// The layout of the shift hand-over statement, held with the window rather than in a file.
#pragma once

#include <QByteArray>

namespace finance {

QByteArray shiftStatementLayout();

} // namespace finance
