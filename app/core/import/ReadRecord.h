#pragma once

#include "model/Cyclogramma.h"

#include <QDateTime>
#include <QString>

// What a read notes beside the data file NAME.kdt in NAME.json: the program
// and version that read it, the gauge (model, serial, port and its USB
// ids), when it was read ("readAt", ISO 8601 UTC) and what the gauge clock
// said then ("gaugeClockAt", "clockOffsetSeconds": gauge minus computer),
// the pages the gauge held and the pages this read took over the line
// (fewer when it continued an interrupted read from "resumedFromPage"),
// the program read back, and the data file's size and SHA-256. Older reads
// have only readAt and clockOffsetSeconds; the other keys may be missing.
class ReadRecord
{
public:
    // The record beside dataFile; not valid when there is none or it cannot
    // be read, or a key holds a value of the wrong kind, which is logged
    // with the reason.
    static ReadRecord beside(const QString& dataFile);
    // NAME.json for NAME.kdt (the name up to its last dot).
    static QString pathFor(const QString& dataFile);

    bool isValid() const { return m_valid; }
    // Why the file was not read at all (it is not a regular file, is too
    // large or cannot be opened); empty when it was read or is not there.
    QString refusal() const { return m_refusal; }
    QDateTime readAt() const { return m_readAt; }
    double clockOffsetSeconds() const { return m_clockOffset; }

    QString software() const { return m_software; }
    QString softwareVersion() const { return m_softwareVersion; }
    QString model() const { return m_model; }
    QString serial() const { return m_serial; }
    QString port() const { return m_port; }
    // Four lowercase hexadecimal digits; empty when the port had none.
    QString usbVendorId() const { return m_usbVendorId; }
    QString usbProductId() const { return m_usbProductId; }
    // Invalid when the record does not say.
    QDateTime gaugeClockAt() const { return m_gaugeClockAt; }
    qint64 recordedPages() const { return m_recordedPages; }
    qint64 pagesRead() const { return m_pagesRead; }
    bool resumed() const { return m_resumed; }
    // Counted from 1; 0 when the read started at the first page.
    qint64 resumedFromPage() const { return m_resumedFromPage; }
    Cyclogramma cyclogram() const { return m_cyclogram; }
    // -1 when the record does not say.
    qint64 dataFileBytes() const { return m_dataFileBytes; }
    // Lowercase hexadecimal; empty when the record does not say.
    QString dataFileSha256() const { return m_dataFileSha256; }

private:
    bool m_valid = false;
    QString m_refusal;
    QDateTime m_readAt;
    double m_clockOffset = 0.0;
    QString m_software;
    QString m_softwareVersion;
    QString m_model;
    QString m_serial;
    QString m_port;
    QString m_usbVendorId;
    QString m_usbProductId;
    QDateTime m_gaugeClockAt;
    qint64 m_recordedPages = 0;
    qint64 m_pagesRead = 0;
    bool m_resumed = false;
    qint64 m_resumedFromPage = 0;
    Cyclogramma m_cyclogram;
    qint64 m_dataFileBytes = -1;
    QString m_dataFileSha256;
};
