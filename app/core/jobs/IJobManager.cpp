/*
 * Registers the signal argument types and words the refusal for all job managers.
 */
#include "jobs/IJobManager.h"

#include <QCoreApplication>

IJobManager::IJobManager(QObject* parent)
    : QObject(parent)
{
    // Queued connections look up argument types by these names.
    qRegisterMetaType<JobReport>("JobReport");
    qRegisterMetaType<uint32_t>("uint32_t");
}

IJobManager::~IJobManager() = default;

QString IJobManager::busyText()
{
    return QCoreApplication::translate("IJobManager", "A job is running on the tools: wait for its end.");
}
