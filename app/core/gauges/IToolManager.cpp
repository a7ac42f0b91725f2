/*
 * Hands the parent to QObject, which deletes the manager with it.
 */
#include "gauges/IToolManager.h"

IToolManager::IToolManager(QObject* parent)
    : QObject(parent)
{
}
