/*
 * Sends the erase command to the gauge that operate() is given.
 */
#include "EraseJob.h"

#include "IDevice.h"

EraseJob::EraseJob()
    : MemoryJob(JobReport::Erase)
{
}

void EraseJob::operate(IDevice* gauge)
{
    gauge->eraseMemory();
}
