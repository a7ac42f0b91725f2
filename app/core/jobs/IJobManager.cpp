#include "jobs/IJobManager.h"

IJobManager::IJobManager(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<JobReport>("JobReport");
    qRegisterMetaType<uint32_t>("uint32_t");
}

IJobManager::~IJobManager() = default;
