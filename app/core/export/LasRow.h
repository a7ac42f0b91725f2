#pragma once

#include <QString>

// One line of the well section of a LAS file: "MNEM.UNIT  VALUE  : DESCRIPTION".
struct LasRow
{
    QString mnemonic;
    QString unit;
    QString value;
    QString description;
    // What the wizard shows in an empty value field to say what belongs
    // there; never written: it is no fact about any well.
    QString example = QString();
};
