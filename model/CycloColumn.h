#pragma once

#include <QString>
#include <QStringList>

// One parameter column of the cyclogram table, as a driver describes it.
struct CycloColumn
{
    enum Kind : int { OnOff = 0, Numeric = 1, OnOffAlt = 2 };

    int kind = OnOff;
    QString caption;
    QString label;
    int id = 0;
    QStringList texts;
    int defaultValue = 0;
};
