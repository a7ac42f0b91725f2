#pragma once

#include <QByteArray>
#include <QString>

class GaugeModel;

// A data file read back into what the gauge held: its cyclogram block,
// its calibration block and its memory pages. Data files come from outside,
// so the header is checked before anything is believed.
class DataFileImage
{
public:
    bool load(const QString& path, const GaugeModel& model, QString* error);

    QByteArray cyclogram;   // as the gauge returns it
    QByteArray calibration; // as the gauge returns it
    QByteArray memory;      // data pages back to back

private:
    static bool inflate(const QByteArray& compressed, qint64 length, QByteArray* payload);
};
