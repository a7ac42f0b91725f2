#pragma once

#include <QDateTime>
#include <QString>

#include <array>

// Identity of a gauge as it reports itself.
struct Descriptor
{
    QString name;
    std::array<quint32, 4> hard_version{};
    std::array<quint32, 4> soft_version{};
    quint32 serial_number = 0;
    QString serial;
    QDateTime calibration_date;
    bool calibration_valid = false;
    QString uid;
};
