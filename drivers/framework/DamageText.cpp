/*
 * Builds the translated sentences from the numbers and states its callers pass in, without reading
 * a file or keeping state. DataFileReader picks the sentence that fits the check that failed and
 * hands it on as its damage or refusal text. Two of the methods choose their own wording,
 * depending on whether the count they get has reached the full length.
 */
#include "framework/DamageText.h"

#include <QCoreApplication>

QString DamageText::pages(quint64 bad, quint64 total, quint64 missingSamples)
{
    // Each arg() fills the lowest-numbered placeholder still left, so the calls must stay in the
    // order %1, %2, %3. A translation may move the placeholders about without a change here.
    return QCoreApplication::translate("DamageText", "%1 of %2 pages failed their checksum: %3 samples missing")
        .arg(bad)
        .arg(total)
        .arg(missingSamples);
}

QString DamageText::calibrationNotApplied(TuvoVersion::CalibrationState state)
{
    // A sound state leaves the switch and ends at the empty string below, which callers can take
    // as nothing to report. There is no default, so a state added later would also give an empty
    // string until it gets a case.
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
    // A cut at 1200 of 5000 is given as a position. At 5000 of 5000 a position would read as if
    // nothing were lost, so the missing check value is named instead and only the length is filled
    // in.
    if (at >= of)
        return QCoreApplication::translate("DamageText",
                                           "damaged: the file ends before the end of its compressed data: all %1 "
                                           "bytes came out, but the check value that proves them is missing")
            .arg(of);
    return QCoreApplication::translate("DamageText", "damaged: ends at byte %1 of %2").arg(at).arg(of);
}

QString DamageText::lengthBeyondGauge(qint64 length, qint64 largest)
{
    // The length comes from an unsigned 32-bit header field, so it can exceed what an int holds;
    // qint64 shows it without a change of sign.
    return QCoreApplication::translate("DamageText",
                                       "damaged: the header gives a length of %1 bytes, more than the %2 a gauge "
                                       "can hold")
        .arg(length)
        .arg(largest);
}

QString DamageText::streamTooLong(qint64 streamBytes, qint64 length)
{
    // DataFileReader uses this when the stream is longer than compressBound() of the stored
    // length, before it inflates anything.
    return QCoreApplication::translate("DamageText",
                                       "damaged: %1 bytes of compressed data cannot hold only the %2 bytes the "
                                       "header gives")
        .arg(streamBytes)
        .arg(length);
}

QString DamageText::notRead(const QString& systemReason)
{
    // The reason is inserted as the caller got it; only the sentence around it is translated here.
    return QCoreApplication::translate("DamageText", "the file could not be read: %1").arg(systemReason);
}

QString DamageText::longerThanStored(qint64 length)
{
    return QCoreApplication::translate("DamageText",
                                       "damaged: the compressed data hold more than the %1 bytes the header gives")
        .arg(length);
}

QString DamageText::shorterThanStored(qint64 restored, qint64 length)
{
    // DataFileReader comes here last, once the stream has proved neither too long nor corrupt: it
    // ended properly but with another length than the header's.
    return QCoreApplication::translate("DamageText", "damaged: the compressed data hold %1 bytes, the header gives %2")
        .arg(restored)
        .arg(length);
}

QString DamageText::streamDamaged(qint64 restored, qint64 length)
{
    // The same split as in endsEarly(): with 5000 of 5000 bytes restored only the check value can
    // be at fault, while 1200 of 5000 tells where the corruption was met.
    if (restored >= length)
        return QCoreApplication::translate("DamageText",
                                           "damaged: the check value of the compressed data does not match the %1 "
                                           "bytes they hold")
            .arg(length);
    return QCoreApplication::translate("DamageText", "damaged: the compressed data are corrupt after %1 of %2 bytes")
        .arg(restored)
        .arg(length);
}

QString DamageText::trailingBytes(qint64 count, qint64 at)
{
    // The position counts from the start of the file, header included: if the last 10 of 1000
    // bytes after the 256-byte header are extra, it is 256 + 1000 - 10 = 1246.
    return QCoreApplication::translate("DamageText",
                                       "%1 bytes after the end of the compressed data, from byte %2 of the file on, "
                                       "are no part of it and were left out")
        .arg(count)
        .arg(at);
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

QString DamageText::noData()
{
    return QCoreApplication::translate("DamageText", "the file holds no data: its blocks are incomplete");
}

QString DamageText::averagingBeyondLimit(int step, int count, int limit)
{
    // Steps are counted from 0 in the code but from 1 in the sentence, so step 0 is shown as 1.
    return QCoreApplication::translate("DamageText",
                                       "program step %1 has an averaging count of %2, above the model's limit of "
                                       "%3: its samples are divided by it as stored and are likely wrong")
        .arg(step + 1)
        .arg(count)
        .arg(limit);
}

QString DamageText::shortDump(const QString& model, qint64 have, qint64 expected)
{
    return QCoreApplication::translate("DamageText", "a %1 memory dump that is too short: %2 bytes of the %3 expected")
        .arg(model)
        .arg(have)
        .arg(expected);
}
