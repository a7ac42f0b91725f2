/*
 * Turns a job header into JSON and back, and into LAS well rows. read() passes a file of limited
 * size to fromJson(), which fills a header of its own and hands it over only when every key has
 * passed; write() saves what toJson() gives. Both directions share the TextKeys table, so a text
 * added there is read and written alike, while toLasRows() and operator== name their fields one by
 * one and must be extended by hand. isEmpty() rests on operator==, so a field left out there would
 * go unnoticed in both.
 */
#include "report/JobHeader.h"

#include "analysis/PeriodTime.h"
#include "export/LasWriter.h"
#include "model/RegularFile.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

#include <cmath>

namespace {

// Ties a JSON key to the JobHeader member that holds its text, through a pointer to member.
struct TextKey
{
    const char* key;
    QString JobHeader::*field;
};

// The keys must differ from each other and from jobStart, jobEnd and analysis, because fromJson()
// looks here first.
const TextKey TextKeys[] = {
    {"company", &JobHeader::company},
    {"well", &JobHeader::well},
    {"field", &JobHeader::field},
    {"location", &JobHeader::location},
    {"engineer", &JobHeader::engineer},
    {"serviceCompany", &JobHeader::serviceCompany},
};

// The texts land in LAS well rows and in the report, one line each.
bool isOneLine(const QString& text)
{
    for (const QChar c : text) {
        // The control category holds tabs as well as line breaks, so a tab is refused too. Empty
        // text passes.
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString dateText(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

// A time of the analysis: text that the analyse command would read.
bool isTime(const QString& text)
{
    // Only whether the text parses matters here, so UTC and a first sample at 0 serve for any log
    // and the seconds are dropped. The data pack parses the text again with the real zone and
    // first sample.
    double seconds = 0.0;
    return PeriodTime::parse(text, TimeZoneChoice::utc(), 0.0, &seconds);
}

} // namespace

bool JobHeader::isEmpty() const
{
    // A header is empty when it equals a fresh one, so a single date or text is enough to make it
    // count as given.
    return *this == JobHeader();
}

bool JobHeader::read(const QString& path, JobHeader* header, QString* error)
{
    QByteArray json;
    QString reason;
    // The size limit is applied while reading, before the JSON parser sees anything. The reason is
    // put behind the path, which fromJson() does not know.
    if (!RegularFile::read(path, MaxFileBytes, &json, &reason)) {
        *error = QStringLiteral("%1: %2").arg(path, reason);
        return false;
    }
    if (!fromJson(json, header, &reason)) {
        *error = QStringLiteral("%1: %2").arg(path, reason);
        return false;
    }
    return true;
}

bool JobHeader::fromJson(const QByteArray& json, JobHeader* header, QString* error)
{
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parsed);
    if (parsed.error != QJsonParseError::NoError) {
        *error = tr("not a job file: %1 at byte %2").arg(parsed.errorString()).arg(parsed.offset);
        return false;
    }
    // A JSON array parses without error but has no keys, so it is turned away here.
    if (!document.isObject()) {
        *error = tr("not a job file: it holds no object of keys");
        return false;
    }
    const QJsonObject object = document.object();
    // Filled key by key and copied to the caller's header only at the end, so a file that fails
    // half way leaves that header as it was.
    JobHeader read;
    // Gives false so that a check can set the error and leave in one return statement.
    const auto wrong = [error](const QString& key, const QString& wanted) {
        *error = tr("\"%1\" must be %2").arg(key, wanted);
        return false;
    };
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        const TextKey* text = nullptr;
        for (const TextKey& candidate : TextKeys) {
            // Keys are matched exactly, letter case included: "Well" is not "well" and ends as an
            // unknown key.
            if (key == QLatin1String(candidate.key))
                text = &candidate;
        }
        if (text) {
            // toString() gives empty text for a number or an object, which would pass as one line,
            // so the type is tested as well.
            if (!value.isString() || !isOneLine(value.toString()))
                return wrong(key, tr("text on one line"));
            read.*(text->field) = value.toString();
        } else if (key == QLatin1String("jobStart") || key == QLatin1String("jobEnd")) {
            // A day that does not exist, such as 2026-02-30, gives an invalid date and is refused
            // like text that is no date.
            const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
            if (!value.isString() || !date.isValid())
                return wrong(key, tr("a date as YYYY-MM-DD"));
            (key == QLatin1String("jobStart") ? read.jobStart : read.jobEnd) = date;
        } else if (key == QLatin1String("analysis")) {
            if (!value.isObject())
                return wrong(key, tr("an object with shutIn, to and productionHours"));
            const QJsonObject analysis = value.toObject();
            for (auto part = analysis.begin(); part != analysis.end(); ++part) {
                const QString name = QStringLiteral("analysis.") + part.key();
                if (part.key() == QLatin1String("shutIn") || part.key() == QLatin1String("to")) {
                    if (!part.value().isString() || !isTime(part.value().toString()))
                        return wrong(name, tr("a time: ISO 8601, or hours after the first sample as 12.5h"));
                    (part.key() == QLatin1String("to") ? read.analysis.to : read.analysis.shutIn) =
                        part.value().toString();
                } else if (part.key() == QLatin1String("productionHours")) {
                    // A number in quotes is not a JSON number and is refused. Writing the test as
                    // !(hours > 0.0) also turns away NaN, which compares false with everything.
                    const double hours = part.value().toDouble(-1.0);
                    if (!part.value().isDouble() || !(hours > 0.0) || !std::isfinite(hours))
                        return wrong(name, tr("a number of hours above 0"));
                    read.analysis.productionHours = hours;
                } else {
                    *error = tr("unknown key \"%1\"").arg(name);
                    return false;
                }
            }
            // Checked after all parts are read, so their order does not matter. It ensures that a
            // header read here with hasAnalysis() true has hours above 0; an empty object is
            // refused.
            if (read.analysis.shutIn.isEmpty() || read.analysis.productionHours <= 0.0) {
                *error = tr("\"analysis\" needs shutIn and productionHours");
                return false;
            }
        } else {
            *error = tr("unknown key \"%1\"").arg(key);
            return false;
        }
    }
    // Compared only when both dates are given; a job that starts and ends on the same day passes.
    if (read.jobStart.isValid() && read.jobEnd.isValid() && read.jobEnd < read.jobStart) {
        *error = tr("\"jobEnd\" is before \"jobStart\"");
        return false;
    }
    *header = read;
    return true;
}

QJsonObject JobHeader::toJson() const
{
    // Empty texts and invalid dates are left out, and fromJson() leaves a missing key at its
    // default, so they come back as they were. An empty header gives an object without keys.
    QJsonObject object;
    for (const TextKey& text : TextKeys) {
        if (!(this->*(text.field)).isEmpty())
            object.insert(QLatin1String(text.key), this->*(text.field));
    }
    if (jobStart.isValid())
        object.insert(QStringLiteral("jobStart"), dateText(jobStart));
    if (jobEnd.isValid())
        object.insert(QStringLiteral("jobEnd"), dateText(jobEnd));
    // Without a shut-in the whole analysis is dropped, since fromJson() would refuse one that
    // lacks it.
    if (hasAnalysis()) {
        QJsonObject period{{QStringLiteral("shutIn"), analysis.shutIn},
                           {QStringLiteral("productionHours"), analysis.productionHours}};
        if (!analysis.to.isEmpty())
            period.insert(QStringLiteral("to"), analysis.to);
        object.insert(QStringLiteral("analysis"), period);
    }
    return object;
}

bool JobHeader::write(const QString& path, QString* error) const
{
    QSaveFile file(path);
    // The steps run in order and stop at the first failure. QSaveFile replaces the target only in
    // commit(), so a failed write leaves an earlier job file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(toJson()).toJson()) < 0 || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QVector<LasRow> JobHeader::toLasRows() const
{
    // Starting from the writer's default rows keeps their order and the rows not matched below. A
    // matched row takes the job's value even when that is empty; the engineer and the dates have
    // no row here.
    QVector<LasRow> rows = LasWriter::defaultWellRows();
    for (LasRow& row : rows) {
        if (row.mnemonic == QLatin1String("COMP"))
            row.value = company;
        else if (row.mnemonic == QLatin1String("WELL"))
            row.value = well;
        else if (row.mnemonic == QLatin1String("FLD"))
            row.value = field;
        else if (row.mnemonic == QLatin1String("LOC"))
            row.value = location;
        else if (row.mnemonic == QLatin1String("SRVC"))
            row.value = serviceCompany;
    }
    return rows;
}

bool JobHeader::operator==(const JobHeader& other) const
{
    // Texts compare with letter case and the hours without tolerance.
    return company == other.company && well == other.well && field == other.field && location == other.location
        && engineer == other.engineer && serviceCompany == other.serviceCompany && jobStart == other.jobStart
        && jobEnd == other.jobEnd && analysis.shutIn == other.analysis.shutIn && analysis.to == other.analysis.to
        && analysis.productionHours == other.analysis.productionHours;
}
