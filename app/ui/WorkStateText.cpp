/*
 * Builds a gauge's status as one rich-text line: the caller picks colour and word, and statusLine
 * joins them.
 */
#include "ui/WorkStateText.h"

#include "jobs/GaugeResult.h"
#include "model/InterfaceText.h"
#include "model/TranslateAtUse.h"
#include "model/WorkState.h"

namespace {

// The opening must leave a bold tag, a font tag and a bracket open, in that order, because the
// fixed ending closes exactly those.
QString statusLine(const QString& opening, const QString& word)
{
    return opening + trUse(InterfaceText::Status) + QLatin1Char(' ') + word + QStringLiteral("] </font></b>");
}

} // namespace

QString workStateText(int workState)
{
    QString opening;
    QString word;
    switch (workState) {
    case WorkState::Ready:
        opening = QStringLiteral("<b><font color=blue> [");
        word = trUse(InterfaceText::Ready);
        break;
    case WorkState::Recording:
        opening = QStringLiteral("<b><font color=green> [");
        word = trUse(InterfaceText::Work);
        break;
    // Takes any number without a case above, so a newly added state shows as an error until it
    // gets its own.
    default:
        opening = QStringLiteral("<b><font color=red> [");
        word = trUse(InterfaceText::StatusError);
        break;
    }
    return statusLine(opening, word);
}

QString noAnswerText()
{
    return statusLine(QStringLiteral("<b><font color=red> ["), GaugeResult::describe(GaugeResult::NoAnswer));
}
