#pragma once

#include "export/LasRow.h"
#include "export/TableWriter.h"

#include <QString>
#include <QVector>

class IDataLog;

// A log as a LAS 2.0 file: version and well sections, one curve per channel
// (time first, in seconds from the first sample), one data line per sample,
// CR LF line ends. Calibrated pressure is written in pascals, and with zero
// calibration relative to its smallest value; the log itself is left as it
// is (the conversion is applied while writing, so a log of millions of
// samples is not copied). The time column and STRT, STOP and STEP describe
// the rows written; a zone other than the computer's is named in the ~Other
// section.
class LasWriter : public TableWriter
{
public:
    // log is read by write() and must outlive the writer.
    explicit LasWriter(const IDataLog& log);

    // The rows a user fills in before the time rows: company, well, field,
    // ... Their values are empty until someone types them: the mnemonics
    // stay in the file (a reader expects them) with an empty data field,
    // which LAS 2.0 allows; the examples are hints only.
    static QVector<LasRow> defaultWellRows();

    // Replaces the default rows; the time rows (STRT, STOP, STEP, NULL,
    // DATE, TIMS) always follow them. Units of these rows are usually empty.
    void setWellRows(const QVector<LasRow>& rows);
    void setZeroCalibration(bool on);

    // False with the reason when the log holds no samples or the file cannot
    // be written; an existing file is then left as it was.
    bool write(const QString& path, QString* error = nullptr) const;

    // The STEP of the rows: their common spacing, or 0 when it is uneven.
    static double evenStep(const IDataLog& log, const RowSelection& rows);

private:
    QVector<LasRow> m_wellRows;
    bool m_zeroCalibration = false;
};
