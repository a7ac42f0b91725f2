#include "jobs/CopyEnding.h"

#include <QCoreApplication>

CopyEnding CopyEnding::of(const QString& port, const QString& deviceError)
{
    // The device writes "<port>: cancelled" in its own words only when the
    // sequence ended because of the cancel, and appends "; <failure>" when
    // the pages read could not be kept. A gauge that went silent after a
    // cancel was asked leaves no such mark: it did not answer.
    const QString mark = port + QStringLiteral(": ") + QCoreApplication::translate("TuvoDevice", "cancelled");
    const QString separator = QStringLiteral("; ");
    CopyEnding ending;
    QString rest = deviceError;
    if (deviceError == mark) {
        ending.outcome = GaugeResult::Cancelled;
        rest.clear();
    } else if (deviceError.startsWith(mark + separator)) {
        ending.outcome = GaugeResult::Cancelled;
        rest = deviceError.mid(mark.size() + separator.size());
    }
    ending.text = GaugeResult::describe(ending.outcome);
    if (!rest.isEmpty())
        ending.text += QStringLiteral(": ") + rest;
    return ending;
}
