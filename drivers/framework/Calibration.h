#pragma once

#include "framework/Polynomial.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>

// A gauge's calibration block: a big-endian stream of a format version, the
// calibration time and a set of keyed polynomials (0 temperature, 1 pressure).
class Calibration
{
public:
    static constexpr int TemperatureKey = 0;
    static constexpr int PressureKey = 1;

    Calibration() = default;

    // True when the block has the expected format version and every item it
    // announces is complete. A block that ends inside an item is damaged and
    // gives nothing at all (no polynomials, invalid date): half a calibration
    // would convert with the wrong curve. Bytes after the last polynomial
    // are ignored.
    bool read(const QByteArray& block, int expectedVersion);

    bool isEmpty() const { return m_polynomials.isEmpty(); }
    // A copy of the polynomial under key, or an empty one.
    Polynomial polynomial(int key) const { return m_polynomials.value(key); }
    // In local time; invalid until a block was read, or when its time is
    // beyond what QDateTime can hold.
    QDateTime date() const { return m_date; }

private:
    QMap<int, Polynomial> m_polynomials;
    QDateTime m_date;
};
