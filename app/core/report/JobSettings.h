#pragma once

#include "report/JobHeader.h"

// The job header the window keeps in the program's settings, so it is typed
// once per job: the data pack and the LAS export start from it.
class JobSettings
{
public:
    // Empty when none was kept, or what was kept is no job header (logged).
    static JobHeader load();
    static void save(const JobHeader& job);
};
