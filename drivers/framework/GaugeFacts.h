#pragma once

#include "model/Cyclogramma.h"
#include "model/Descriptor.h"
#include "model/DeviceIds.h"

#include <QString>

// What is known of one connected gauge: the device owns it and answers its
// getters from it; the command sequences write into it what the replies
// tell. The stop time a job fixes and the name of the last file written
// stay with IDevice, which every device shares.
struct GaugeFacts
{
    // Who it is and where: the program's id, the port, its identity and
    // program as last read.
    IDeviceId id = -1;
    QString port;
    Descriptor descriptor;
    Cyclogramma cyclogramma;

    // What it is doing and what its memory holds.
    int workState = 0;
    quint32 dataLength = 0;
    // Its clock as last read, in seconds since 1970; 0 after a refused write.
    qint64 rtcTime = 0;

    // How the last read or dump ended. Why it left no file, what it found
    // damaged, whether cancel() ended it, the page it continued from
    // (counted from 1; 0 for none) and the pages it kept for the next read.
    QString lastError;
    QString lastDamage;
    bool lastCopyCancelled = false;
    qint64 resumedFromPage = 0;
    qint64 keptPages = 0;

    // What the operator asked of the read or dump: to stop it before the
    // next request, and whether a read continues an interrupted one.
    bool cancelRequested = false;
    bool resumeReads = true;
};
