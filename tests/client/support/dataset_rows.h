// A dataset's rows as text, for comparing what a screen read with what a test expects.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

class ClientDataSet;
class DataPacket;

// The cells of `fields`, one line per row, joined by a space; numbers without trailing zeros. Empty
// for a closed dataset.
QStringList datasetRows(ClientDataSet &ds, const QStringList &fields);

// Every row of `p` as its cells joined by '|', in the packet's order: figures with four decimals,
// a null as '-'.
QStringList packetRows(const DataPacket &p);

// One line naming every field of `p` with its type and size, then packetRows(p): what a shape test
// compares, since a changed SQL must keep the fields' types as well as the rows and their order.
QStringList packetListing(const DataPacket &p);

// What GetSearchData gives for `sql`, as a screen's dataset holds it: one line naming every field,
// then the cells of every row in the order the SQL gives them, all in one text. For comparing a
// screen's SQL with the shape it had before: the fields, rows, figures and order must all stay.
std::string listing(const QString &sql);
