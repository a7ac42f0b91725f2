#pragma once

#include <QString>

// One line of the well section of a LAS file: "MNEM.UNIT  VALUE  : DESCRIPTION".
struct LasRow
{
    QString mnemonic;
    QString unit;
    QString value;
    QString description;
};
