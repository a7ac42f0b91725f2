/*
 * Decodes a block front to back into a local map and hands it over only if the stream is still Ok
 * at the end. The object is cleared first, so a failed read does not leave an earlier calibration
 * in use.
 */
#include "framework/Calibration.h"

#include <QDataStream>

#include <limits>

namespace {

// QDateTime counts milliseconds in 64 bits; seconds beyond this would
// overflow on conversion.
constexpr qint64 LargestSeconds = std::numeric_limits<qint64>::max() / 1000;

} // namespace

bool Calibration::read(const QByteArray& block, int expectedVersion)
{
    m_polynomials.clear();
    m_date = QDateTime();

    QDataStream in(block);
    in.setByteOrder(QDataStream::BigEndian);
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);

    quint8 version = 0;
    in >> version;
    // An empty block already fails here, as the version cannot be read.
    if (in.status() != QDataStream::Ok || version != expectedVersion)
        return false;

    qint64 seconds = 0;
    quint8 polynomialCount = 0;
    in >> seconds >> polynomialCount;

    QMap<int, Polynomial> polynomials;
    // Both loops stop at the first short read, whatever count the block announced.
    for (int p = 0; p < polynomialCount && in.status() == QDataStream::Ok; ++p) {
        quint8 key = 0;
        quint8 variableCount = 0;
        quint8 termCount = 0;
        in >> key >> variableCount >> termCount;
        Polynomial polynomial;
        for (int t = 0; t < termCount && in.status() == QDataStream::Ok; ++t) {
            Polynomial::Term term;
            // Each exponent takes one byte in the block, one per variable, ahead of the term's
            // coefficient.
            term.exponents.resize(variableCount);
            for (qint32& exponent : term.exponents) {
                quint8 value = 0;
                in >> value;
                exponent = value;
            }
            in >> term.coefficient;
            polynomial.appendTerm(term);
        }
        // When a key occurs twice, the later polynomial replaces the earlier.
        polynomials.insert(key, polynomial);
    }
    if (in.status() != QDataStream::Ok)
        return false;

    // A time out of range costs only the date; the polynomials are still taken.
    if (seconds >= -LargestSeconds && seconds <= LargestSeconds)
        m_date = QDateTime::fromSecsSinceEpoch(seconds);
    m_polynomials = polynomials;
    return true;
}
