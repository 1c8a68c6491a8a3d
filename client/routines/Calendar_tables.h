// The lunar calendar's constant tables (client/routines/generated/lunar_table.cpp).
#pragma once

#include <QtGlobal>
#include <array>

namespace Calendar::tables {

constexpr int firstYear = 1901;
constexpr int yearCount = 150; // lunar years 1901 to 2050

extern const std::array<quint16, yearCount> monthWords;
extern const std::array<quint8, yearCount / 2> leapBytes;

} // namespace Calendar::tables
