#include "jobs/GaugeResult.h"

#include "model/IDevice.h"
#include "model/InterfaceText.h"
#include "model/TranslateAtUse.h"

#include <QCoreApplication>

QString GaugeResult::toString() const
{
    return text.isEmpty() ? gauge : gauge + QStringLiteral(": ") + text;
}

bool GaugeResult::isUnreliable(double resentShare)
{
    // A quarter re-sent already makes a full read take far longer than it
    // should; the cable or the adapter is suspect.
    return resentShare > 0.25;
}

QString GaugeResult::unreliableLink(double resentShare)
{
    return QCoreApplication::translate("GaugeResult", "the link re-sent %1% of its requests: unreliable")
        .arg(qRound(resentShare * 100));
}

QString GaugeResult::describe(Outcome outcome)
{
    switch (outcome) {
    case Done:
        return QCoreApplication::translate("GaugeResult", "Done");
    case Empty:
        return trUse(InterfaceText::ToolIsEmpty);
    case NotDone:
        return QCoreApplication::translate("GaugeResult", "Not done: the job stopped at another tool's failure");
    case Gone:
        return QCoreApplication::translate("GaugeResult", "The tool is no longer connected");
    case NoAnswer:
        return QCoreApplication::translate("GaugeResult", "No answer");
    case Recording:
        return trUse(InterfaceText::ToolIsWork);
    case ProgramRejected:
        return trUse(InterfaceText::CycloTableNotFilled);
    case CyclogramNotVerified:
        return trUse(InterfaceText::CycloWriteError);
    case ClockNotVerified:
        return trUse(InterfaceText::TimeSinchronizeError);
    case NotStarted:
        return trUse(InterfaceText::ToolHasNotBeenProgrammed);
    case NotStopped:
        return QCoreApplication::translate("GaugeResult", "The tool does not stop recording");
    case FileNotWritten:
        return QCoreApplication::translate("GaugeResult", "File not written");
    case Cancelled:
        return QCoreApplication::translate("GaugeResult", "Cancelled");
    }
    return QString();
}

QString GaugeResult::gaugeText(const IDevice& device)
{
    return QStringLiteral("%1 (%2)").arg(modelAndSerial(device), device.interfaceName()).trimmed();
}

QString GaugeResult::modelAndSerial(const IDevice& device)
{
    const Descriptor info = device.descriptor();
    const QString serial = info.serial.isEmpty() ? QString::number(info.serial_number) : info.serial;
    return QStringLiteral("%1 %2").arg(info.name, serial).trimmed();
}
