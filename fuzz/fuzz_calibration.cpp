// Calibration blocks as a gauge or a data file hands them over.

#include "framework/Calibration.h"
#include "fuzz/FuzzSupport.h"

using FuzzSupport::require;

// Feeds arbitrary bytes to Calibration::read. A refused block must leave the calibration empty and
// without a valid date; an accepted one has its polynomials evaluated, whole and term by term, to
// bring out crashes.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray block = FuzzSupport::bytes(data, size);
    Calibration calibration;
    if (!calibration.read(block, 1)) {
        require(calibration.isEmpty() && !calibration.date().isValid(), "refused block kept data");
        return 0;
    }
    // Evaluated as the conversion does, with arguments of typical size.
    const QVector<double> temperatureInput{812345.0};
    const QVector<double> pressureInput{812345.0, 2000.0};
    // Keys the block does not hold are asked for too: a polynomial without terms must give exactly
    // 0, both as a value and as the sum of its terms.
    for (int key = 0; key < 256; ++key) {
        const Polynomial polynomial = calibration.polynomial(key);
        const double value = polynomial.value(key == Calibration::TemperatureKey ? temperatureInput : pressureInput);
        double sum = 0.0;
        for (int i = 0; i < polynomial.termCount(); ++i)
            sum += polynomial.termValue(i, pressureInput);
        require(polynomial.termCount() > 0 || (value == 0.0 && sum == 0.0), "empty polynomial has a value");
    }
    return 0;
}
