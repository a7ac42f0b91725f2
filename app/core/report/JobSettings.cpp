/*
 * Keeps a job header in the program's settings as compact JSON, so that loading puts it through
 * the same checks as a job file; one that fails them is logged and an empty header returned.
 */
#include "report/JobSettings.h"

#include "model/DiagLog.h"

#include <QJsonDocument>
#include <QSettings>

namespace {

const char* const Key = "job/header";

} // namespace

JobHeader JobSettings::load()
{
    const QByteArray json = QSettings().value(QLatin1String(Key)).toByteArray();
    JobHeader job;
    QString error;
    if (!json.isEmpty() && !JobHeader::fromJson(json, &job, &error)) {
        DiagLog::plain(Q_FUNC_INFO) << "the kept job header is not read:" << error;
        return JobHeader();
    }
    return job;
}

void JobSettings::save(const JobHeader& job)
{
    QSettings().setValue(QLatin1String(Key), QJsonDocument(job.toJson()).toJson(QJsonDocument::Compact));
}
