/*
 * Builds the lines of a gauge's header as rich text. Each line after the first brings its own
 * break in front, and a silent gauge gets the no-answer text in place of its work state.
 */
#include "ui/GaugeHeaderText.h"

#include "model/InterfaceText.h"
#include "model/TranslateAtUse.h"
#include "ui/WorkStateText.h"

#include <QCoreApplication>

QString gaugeHeaderText(const Descriptor& descriptor, int workState, double power, int flash, bool noAnswer)
{
    QString text = descriptor.name + QStringLiteral("<br>") + QCoreApplication::translate("GaugeHeaderText", "SN:")
        + QLatin1Char(' ') + descriptor.serial;
    text += QStringLiteral("<br>") + (noAnswer ? noAnswerText() : workStateText(workState));
    text += QStringLiteral("<br>") + trUse(InterfaceText::Power) + QStringLiteral(": ") + QString::number(power, 'f', 1)
        + QStringLiteral(" [") + trUse(InterfaceText::MilliAmpHours) + QStringLiteral("]");
    // A negative usage read as unsigned is huge, so it is flagged as not fitting too.
    const uint share = uint(flash);
    const QString memory =
        trUse(InterfaceText::Flash) + QStringLiteral(": ") + QString::number(share) + QStringLiteral(" [%]");
    // A share of 99 stays plain and 100 is already red. A flash of -1 becomes 4294967295, is
    // printed as that number and is red too.
    if (share >= 100)
        text += QStringLiteral("<br><b><font color=red>") + memory + QStringLiteral("</font></b>");
    else
        text += QStringLiteral("<br>") + memory;
    return text;
}
