#pragma once

#include "import/CsvCalibration.h"
#include "model/IDataLog.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

// Reads a CSV file of raw gauge signals (TAB-separated time, temperature
// signal and pressure signal, C locale) into a log. When a coefficient file
// with the same base name and the suffix ".coeff" lies beside it, adds the
// calibrated temperature (C) and pressure (Pa). Runs synchronously and
// reports its progress by signals.
class TuvoKX_ImportCSV : public QObject
{
    Q_OBJECT

public:
    explicit TuvoKX_ImportCSV(QObject* parent = nullptr);

    // Imports fileName; log() then holds the result: four raw channels
    // (empty when the file could not be read), plus the two calibrated ones
    // when the coefficients were usable. False when the file could not be
    // read whole; errorString() says why.
    bool readFile(const QString& fileName);

    DataLogPtr log() const;
    QString errorString() const;
    // Why a coefficient file beside the data was not used; empty when there
    // was none or it was used.
    QString calibrationError() const;
    // What the last import left out although it read the file: lines that
    // are no rows of numbers, lines after the blank line that ends the
    // table, rows without a temperature, a coefficient file not used.
    QStringList warnings() const;
    // Where the coefficient file of fileName is looked for.
    static QString coefficientPath(const QString& fileName);
    // A gauge's memory holds fewer than 8 million samples: a table of all
    // of them at 128 bytes a row fits in this many bytes. A larger file is
    // not one exported from a gauge and is refused unread.
    static constexpr qint64 MaxFileBytes = qint64(1) << 30;

    // The conversion parameters in use; a coefficient file replaces them for
    // this and later imports by the same object.
    const CsvCalibration& calibration() const;

signals:
    void showProgress();
    void valueProgress(int32_t val);
    void titleProgress(QString str);
    void closeProgress();

private:
    DataLogPtr m_log;
    CsvCalibration m_calibration;
    QString m_error;
    QString m_calibrationError;
    QStringList m_warnings;
};
