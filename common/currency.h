// Currency: an exact fixed-point amount with four decimals, held as a count of ten-thousandths.
// Money never passes through double inside the system; a double only enters at the edge (a Float
// field of a packet) through fromDouble(), whose rounding rule is written there once.
#pragma once

#include <QByteArrayView>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

class Currency
{
public:
    static constexpr std::int64_t unitsPerOne = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(std::int64_t units) { return Currency(units); }
    static constexpr Currency fromInteger(std::int64_t whole) { return Currency(whole * unitsPerOne); }
    // Rounds to the nearest ten-thousandth, halves away from zero. The double counts as its shortest
    // decimal form, the digits it prints as, so fromDouble(1.00005) is 1.0001 although the binary
    // value lies a little below. Returns nullopt for NaN, infinities and values outside the int64 range.
    static std::optional<Currency> fromDouble(double value);
    // Accepts an optional sign, digits, and an optional point with at most four decimals
    // ("12.5", "-3.0700", "0", ".5"); surrounding blanks are ignored. Anything else is nullopt.
    static std::optional<Currency> parse(QStringView text);
    // The same grammar over ASCII bytes (the wire form), without building a QString.
    static std::optional<Currency> parseAscii(QByteArrayView text);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const;
    // The wire form: minimal decimals, at least none ("12.5", "-3.07", "0").
    QString toWire() const;
    // Writes toWire() as ASCII into `buffer`, which holds at least wireMaxLength chars; returns the length.
    static constexpr int wireMaxLength = 24;
    int writeWire(char *buffer) const;
    // Fixed number of decimals (0..4), rounding halves away from zero: toString(2) of 1.005 is "1.01".
    QString toString(int decimals) const;
    // Rounds to the given number of decimals (0..4), halves away from zero.
    Currency rounded(int decimals) const;

    constexpr bool isZero() const { return m_units == 0; }
    constexpr Currency operator-() const { return Currency(-m_units); }
    constexpr Currency operator+(Currency other) const { return Currency(m_units + other.m_units); }
    constexpr Currency operator-(Currency other) const { return Currency(m_units - other.m_units); }
    constexpr Currency &operator+=(Currency other)
    {
        m_units += other.m_units;
        return *this;
    }
    constexpr Currency &operator-=(Currency other)
    {
        m_units -= other.m_units;
        return *this;
    }
    constexpr Currency operator*(std::int64_t factor) const { return Currency(m_units * factor); }
    // Multiplies by a quantity or rate given as double, rounding the product to four decimals, halves
    // away from zero. The factor counts as its shortest decimal form (0.1 is exactly one tenth). A
    // product beyond the int64 range saturates at the nearest limit; a NaN factor gives zero.
    Currency multipliedBy(double factor) const;

    constexpr auto operator<=>(const Currency &) const = default;

private:
    constexpr explicit Currency(std::int64_t units) : m_units(units) {}
    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Currency)
