// The pinyin initials table (common/generated/pinyin_initials.cpp): entryWidth characters per
// code point from firstCode on, the initials of the character's readings, main reading first,
// padded with blanks.
#pragma once

namespace PYIndexUnit::table {

constexpr char16_t firstCode = 0x4E00;
constexpr char16_t lastCode = 0x9FA5;
constexpr int entryCount = lastCode - firstCode + 1;
constexpr int entryWidth = 3;

extern const char initials[entryCount * entryWidth + 1];

} // namespace PYIndexUnit::table
