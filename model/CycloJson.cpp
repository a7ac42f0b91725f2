/*
 * Converts a sampling program to a JSON array and back. Writing cannot fail; reading is strict and
 * gives up on the whole program at the first entry that does not fit. Numbers read pass through
 * one check that rejects fractions and out-of-range values before they are cast to integers.
 */
#include "model/CycloJson.h"

#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// JSON numbers are doubles: a whole number within the field's range, or nothing.
bool wholeNumber(const QJsonValue& value, double minimum, double maximum, double* number)
{
    // A missing key gives an undefined value, which is refused here too, as is a number written as
    // a string.
    if (!value.isDouble())
        return false;
    const double v = value.toDouble();
    // 2.5 fails against its floor of 2, and 4294967296 exceeds the largest interval. The casts in
    // fromJson rely on this range check.
    if (!std::isfinite(v) || v != std::floor(v) || v < minimum || v > maximum)
        return false;
    *number = v;
    return true;
}

} // namespace

QJsonArray CycloJson::toJson(const Cyclogramma& cyclogram)
{
    QJsonArray steps;
    for (int i = 0; i < cyclogram.size(); ++i) {
        const CycloStep& step = cyclogram.at(i);
        QJsonObject params;
        // JSON keys must be strings, so the id is written in decimal and parsed back by fromJson.
        for (const ParamValue& param : step.params)
            params.insert(QString::number(param.id()), param.value());
        // A double holds every 32-bit whole number exactly, so the cast loses nothing.
        steps.append(QJsonObject{{QStringLiteral("interval"), double(step.interval.value())},
                                 {QStringLiteral("params"), params}});
    }
    return steps;
}

bool CycloJson::fromJson(const QJsonArray& steps, Cyclogramma* cyclogram)
{
    // Filled separately and assigned only after the last step, which keeps the caller's program
    // intact on failure.
    Cyclogramma parsed;
    for (const QJsonValue& entry : steps) {
        const QJsonObject object = entry.toObject();
        double seconds = 0;
        // toObject() turns a non-object into an empty object, so the kind of the entry is tested
        // as well.
        if (!entry.isObject()
            || !wholeNumber(object.value(QStringLiteral("interval")), 0, std::numeric_limits<quint32>::max(), &seconds)
            || !object.value(QStringLiteral("params")).isObject())
            return false;
        CycloStep step;
        step.interval.setValue(quint32(seconds));
        const QJsonObject params = object.value(QStringLiteral("params")).toObject();
        for (auto it = params.begin(); it != params.end(); ++it) {
            bool idOk = false;
            const int id = it.key().toInt(&idOk);
            double value = 0;
            // One key that is not a decimal integer, or one bad value, refuses the whole program.
            if (!idOk
                || !wholeNumber(
                    it.value(), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), &value))
                return false;
            ParamValue param(id);
            param.setValue(int(value));
            step.setParam(param);
        }
        parsed.append(step);
    }
    *cyclogram = parsed;
    return true;
}
