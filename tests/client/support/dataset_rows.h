// A dataset's rows as text, for comparing what a screen read with what a test expects.
#pragma once

#include <QStringList>

class ClientDataSet;

// The cells of `fields`, one line per row, joined by a space; numbers without trailing zeros. Empty
// for a closed dataset.
QStringList datasetRows(ClientDataSet &ds, const QStringList &fields);
