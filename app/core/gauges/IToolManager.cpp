#include "gauges/IToolManager.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

IToolManager::IToolManager(QObject* parent)
    : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installNativeEventFilter(this);
}

IToolManager::~IToolManager()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool IToolManager::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(eventType)
    Q_UNUSED(result)
#ifdef Q_OS_WIN
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == 0x0219 && msg->wParam == 0x0007) {
        refresh();
        return true;
    }
#else
    Q_UNUSED(message)
#endif
    return false;
}
