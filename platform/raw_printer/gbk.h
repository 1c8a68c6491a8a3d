// Text for raw printer streams: Unicode to code page 936 (GBK), the code page the receipt printers
// of the shops print in. This is the one conversion routine; every receipt line goes through it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform::raw_printer {

struct GbkText
{
    QByteArray bytes;
    // The characters that code page 936 has no bytes for, in order of appearance; each of them
    // became a single "?" in bytes.
    QString unencodable;
};

// Converts text to code page 936. A character without a GBK form becomes "?" and is listed in
// unencodable; an unpaired surrogate counts as such a character. Never fails otherwise.
GbkText toGbk(QStringView text);

} // namespace platform::raw_printer
