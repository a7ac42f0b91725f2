#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class GaugeModel;

// Everything the command line sets: the gauge, where it is plugged in, how
// it starts and which faults it shows.
class SimOptions
{
public:
    enum class Outcome { Run, Done, UsageError };

    // Fills the options; help and usage errors are printed here.
    Outcome parse(const QStringList& arguments);

    const GaugeModel* model = nullptr;
    QString serial;
    QString portName;
    QString usbIds = QStringLiteral("0483:5740");
    QString portsDir;

    bool recording = false;
    quint32 recordLength = 0;
    bool hasRecordLength = false;
    QString fromFile;
    double timeScale = 1.0;

    int silentAfter = -1;   // -1: never
    int dropEvery = 0;      // 0: never
    int wrongCodeEvery = 0; // 0: never
    int chunkSize = 0;      // 0: replies in one piece
    int replyDelayMs = 0;
    int busyPolls = 0;
    int unplugAfter = 0; // 0: never
    QSet<int> damagedPages;
    bool cyclogramDiffersOnce = false;
    qint64 clockOffset = 0;
    // Seconds the clock is ahead (behind, when negative) of the computer's
    // from start-up on.
    qint64 clockStartOffset = 0;
    bool refuseClock = false;
    bool verbose = false;
};
