#include "framework/DamageText.h"

#include <QCoreApplication>

QString DamageText::pages(quint64 bad, quint64 total, quint64 missingSamples)
{
    return QCoreApplication::translate("DamageText", "%1 of %2 pages failed their checksum: %3 samples missing")
        .arg(bad)
        .arg(total)
        .arg(missingSamples);
}

QString DamageText::calibrationNotApplied(TuvoVersion::CalibrationState state)
{
    switch (state) {
    case TuvoVersion::CalibrationState::Sound:
        break;
    case TuvoVersion::CalibrationState::Absent:
        return QCoreApplication::translate("DamageText", "the file holds no calibration: raw signals only");
    case TuvoVersion::CalibrationState::Damaged:
        return QCoreApplication::translate("DamageText", "the calibration block is damaged: raw signals only");
    case TuvoVersion::CalibrationState::OutOfRange:
        return QCoreApplication::translate("DamageText",
                                           "the calibration has coefficients out of range: raw signals only");
    }
    return QString();
}

QString DamageText::endsEarly(qint64 at, qint64 of)
{
    return QCoreApplication::translate("DamageText", "damaged: ends at byte %1 of %2").arg(at).arg(of);
}

QString DamageText::unreadable()
{
    return QCoreApplication::translate("DamageText",
                                       "the file could not be read or its data restored (the diagnostic log says why)");
}

QString DamageText::otherType()
{
    return QCoreApplication::translate("DamageText", "the file is not a data file of this gauge model");
}

QString DamageText::replaced()
{
    return QCoreApplication::translate("DamageText", "the file was replaced by another one while it was opened");
}

QString DamageText::noData()
{
    return QCoreApplication::translate("DamageText", "the file holds no data: its blocks are incomplete");
}
