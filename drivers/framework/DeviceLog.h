#pragma once

#include <QString>

struct ProtocolTable;

// The diagnostic lines of a device and its serial link:
// "void <device class>::<function>()" and the text, if any.
class DeviceLog
{
public:
    static void line(const ProtocolTable& table, const char* function, const QString& text = QString());
};
