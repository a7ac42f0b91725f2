/*
 * Looks the text up under the "QObject" context on every call.
 */
#include "model/TranslateAtUse.h"

#include <QCoreApplication>

QString trUse(const QString& sourceText)
{
    const QByteArray local = sourceText.toLocal8Bit();
    return QCoreApplication::translate("QObject", local.constData());
}
