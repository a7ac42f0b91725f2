/*
 * Turns the outcome of a gauge's part in a job into text for the operator. toString() puts the
 * gauge's name before the outcome text and the details, which list the actions first and then the
 * page counts. The static functions hold the wordings, translated at each call, so a text that
 * must stay as recorded has to be stored by the caller.
 */
#include "jobs/GaugeResult.h"

#include "model/IDevice.h"
#include "model/InterfaceText.h"
#include "model/TranslateAtUse.h"

#include <QCoreApplication>

QString GaugeResult::toString() const
{
    // Text "Done" with the action "memory erased" reads "gauge: Done; memory erased".
    QStringList parts;
    if (!text.isEmpty())
        parts << text;
    const QString more = details();
    if (!more.isEmpty())
        parts << more;
    return parts.isEmpty() ? gauge : gauge + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
}

bool GaugeResult::isPlainCancel() const
{
    // A cancel recorded with its own reason differs from the stock wording and so does not count
    // as plain.
    return outcome == Cancelled && text == describe(Cancelled);
}

QString GaugeResult::details() const
{
    // A copy, so that the page texts added below do not end up among the recorded actions.
    QStringList parts = actions;
    if (pages > 0)
        parts << QCoreApplication::translate("GaugeResult", "read %1 pages").arg(pages);
    if (resumedFromPage > 0)
        parts << QCoreApplication::translate("GaugeResult", "continued from page %1").arg(resumedFromPage);
    if (keptPages > 0)
        parts << keptText(keptPages);
    return parts.join(QStringLiteral("; "));
}

QString GaugeResult::erasedText()
{
    return QCoreApplication::translate("GaugeResult", "memory erased");
}

QString GaugeResult::programWrittenText()
{
    return QCoreApplication::translate("GaugeResult", "program written");
}

QString GaugeResult::clockSetText()
{
    return QCoreApplication::translate("GaugeResult", "clock set");
}

QString GaugeResult::recordingStoppedText()
{
    return QCoreApplication::translate("GaugeResult", "recording stopped");
}

QString GaugeResult::keptText(qint64 pages)
{
    // Pages are counted from 1, so the first page still missing is one past those kept.
    return QCoreApplication::translate("GaugeResult", "kept %1 pages; the next read continues from page %2")
        .arg(pages)
        .arg(pages + 1);
}

// The limit itself passes: a share of 0.25 is accepted, 0.26 is not.
bool GaugeResult::isUnreliable(double resentShare)
{
    // A quarter re-sent already makes a full read take far longer than it
    // should; the cable or the adapter is suspect.
    return resentShare > 0.25;
}

QString GaugeResult::unreliableLink(double resentShare)
{
    // Rounded to whole percent: 0.333 is shown as 33%.
    return QCoreApplication::translate("GaugeResult", "the link re-sent %1% of its requests: unreliable")
        .arg(qRound(resentShare * 100));
}

QString GaugeResult::describe(Outcome outcome)
{
    // Without a default case, compilers can warn about a new outcome that has no text here. A
    // value outside the enum gets the empty string below.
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
    // Both places are filled in one arg() call, so a "%2" inside a gauge's name is not taken for a
    // placeholder.
    return QStringLiteral("%1 (%2)").arg(modelAndSerial(device), device.interfaceName()).trimmed();
}

QString GaugeResult::modelAndSerial(const IDevice& device)
{
    const Descriptor info = device.descriptor();
    // The serial as text is preferred; the number stands in only when that text is empty.
    const QString serial = info.serial.isEmpty() ? QString::number(info.serial_number) : info.serial;
    return QStringLiteral("%1 %2").arg(info.name, serial).trimmed();
}
