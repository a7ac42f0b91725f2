/*
 * Turns a format name into a finished file. write() derives the target path, turns down a
 * forbidden one before anything is opened, picks the rows once and runs the writer of the format.
 * The table writers take their common settings through share(), while CSV gets rows and progress
 * as arguments. Every failure goes through fail(), which puts the path before the reason.
 */
#include "export/ExportFormat.h"

#include "export/BspWriter.h"
#include "export/CsvWriter.h"
#include "export/ExportTarget.h"
#include "export/LasWriter.h"
#include "export/TabWriter.h"

#include <QDir>
#include <QObject>

QStringList ExportFormat::names()
{
    return {QStringLiteral("las"), QStringLiteral("tab"), QStringLiteral("bsp"), QStringLiteral("csv")};
}

bool ExportFormat::fromName(const QString& name, Format* format)
{
    // The position in the list is cast to Format, so names() and the enum must keep the same
    // order: "bsp" is at 2, which is Bsp. An unknown name leaves *format untouched.
    const int index = names().indexOf(name.toLower());
    if (index < 0)
        return false;
    *format = Format(index);
    return true;
}

QString ExportFormat::suffix(Format format)
{
    switch (format) {
    case Las:
        return QStringLiteral("LAS");
    case Tab:
        return QStringLiteral("tab");
    case Bsp:
        return QStringLiteral("bsp");
    case Csv:
        break;
    }
    return QStringLiteral("csv");
}

bool ExportFormat::write(const IDataLog& log, const QString& sourceFile, Format format, const ExportOptions& options,
                         QString* writtenPath, QString* error)
{
    const QString path = ExportTarget::path(sourceFile, suffix(format), options.folder);
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    // Needed besides refusal(), which accepts any regular file once replace is set and so would
    // let the source be overwritten.
    if (ExportTarget::isSource(sourceFile, path))
        return fail(QObject::tr("this is the file the log was read from"));
    const QString refused = ExportTarget::refusal(path, options.replace);
    if (!refused.isEmpty())
        return fail(refused);

    const RowSelection rows = RowSelection::pick(log, options.window);
    QString reason;
    bool written = false;
    // Called before each table writer's write(), which works from these settings.
    const auto share = [&options, &rows](TableWriter& writer) {
        writer.setProgress(options.progress);
        writer.setRows(rows);
        writer.setZone(options.zone);
    };
    switch (format) {
    case Las: {
        LasWriter writer(log);
        writer.setZeroCalibration(options.zeroCalibration);
        share(writer);
        written = writer.write(path, &reason);
        break;
    }
    case Tab: {
        TabWriter writer(log, sourceFile);
        writer.setUnit(options.unit);
        share(writer);
        written = writer.write(path, &reason);
        break;
    }
    case Bsp: {
        BspWriter writer(log);
        share(writer);
        written = writer.write(path, &reason);
        break;
    }
    case Csv:
        written = CsvWriter::write(log, rows, path, &reason, options.progress);
        break;
    }
    if (!written)
        return fail(reason);
    if (writtenPath)
        *writtenPath = path;
    return true;
}
