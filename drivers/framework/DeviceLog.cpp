/*
 * Builds the signature from the model's device class and the calling function and logs it, adding
 * the text only when there is some.
 */
#include "framework/DeviceLog.h"

#include "framework/ProtocolTable.h"
#include "model/DiagLog.h"
#include "model/DiagSignature.h"

void DeviceLog::line(const ProtocolTable& table, const char* function, const QString& text)
{
    const QByteArray signature = DiagSignature::member("void ", table.deviceClass, function) + "()";
    if (text.isEmpty())
        DiagLog::timed(signature.constData());
    else
        DiagLog::timed(signature.constData()) << text;
}
