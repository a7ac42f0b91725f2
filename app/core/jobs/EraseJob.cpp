/*
 * Plugs the erase request into the steps memory jobs share.
 */
#include "jobs/EraseJob.h"

#include "model/IDevice.h"

EraseJob::EraseJob()
    : MemoryJob(JobReport::Erase)
{
}

void EraseJob::operate(IDevice* gauge)
{
    gauge->eraseMemory();
}
