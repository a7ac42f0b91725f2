#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Pressure units of the TAB export. The codes are the indexes of the
// dialog's unit list.
class TabUnit
{
public:
    enum Code { MPa = 0, Psi = 1, Bar = 2, KgPerCm2 = 3 };

    // "MPa", "Psi", "Bar", "Kg/cm2", in code order.
    static QStringList names();
    // Accepts a name of names(), in any letter case.
    static bool fromName(const QString& name, Code* code);

    // Column heading, for example " (BarA)".
    static QByteArray columnText(Code code);
    // Multiplies a value in megapascals.
    static double factor(Code code);
    static int decimals(Code code);
};
