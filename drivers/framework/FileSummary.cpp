/*
 * Summarises a file in steps of rising cost: a header check, the opening of the payload stream,
 * the small sections ahead of the pages and, for a dump, a scan of the pages. An empty map means
 * the file is not this model's or could not be opened without a damage text to show; a map with
 * "error" says why a file was refused and has no page count or channels. The stream is read
 * forward only, so the sections have to be taken before the pages are scanned.
 */
#include "framework/FileSummary.h"

#include "framework/Calibration.h"
#include "framework/DamageText.h"
#include "framework/DataFile.h"
#include "framework/DataFileReader.h"
#include "framework/ImageGeometry.h"
#include "framework/PayloadStream.h"
#include "framework/ProtocolTable.h"
#include "framework/TuvoVersion.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"

#include <QCoreApplication>
#include <QFileInfo>

QVariantMap FileSummary::read(const QString& fileName, const ProtocolTable& table)
{
    // One look at the header tells a file of another model, which is all
    // most files asked about are: it goes no further.
    {
        // The block ends the reader's life before the stream below opens the same file.
        DataFileReader reader;
        const bool opened = reader.open(fileName);
        if (!TuvoVersion::takes(reader, opened, table.image))
            return {};
        const QString cut = TuvoVersion::shortDump(reader.head(), reader.fileSize(), table.image);
        if (!cut.isEmpty())
            return {{QStringLiteral("error"), cut}};
    }
    PayloadStream stream(fileName);
    DataFileHeader header;
    QString damage;
    // A failed open that left a damage text goes on to the ownership check first, so a damaged
    // file of another model still gives an empty map and not an error.
    if (!stream.open(header, &damage) && damage.isEmpty())
        return {};
    if (!TuvoVersion::ownFile(header, table.image))
        return {};
    QVariantMap info;
    // Returns a copy of info as it stands, so a refusal during the page scan still carries the
    // warnings found earlier.
    const auto refuse = [&info](const QString& reason) {
        info.insert(QStringLiteral("error"), reason);
        return info;
    };
    if (!damage.isEmpty())
        return refuse(damage);
    // The page count below is derived from payloadSize, so the stored length is held against the
    // file's real size first.
    if (!DataFile::lengthBelieved(header.payloadSize, QFileInfo(fileName).size()))
        return refuse(
            QCoreApplication::translate("FileSummary", "the stored length of %1 bytes cannot be true of this file")
                .arg(header.payloadSize));

    // The small sections only: the memory image stays in the stream.
    const int cycloSize = table.image.cycloSectionSize;
    const int blocks = ImageGeometry::pagesOffset(table.image);
    QByteArray head(blocks, '\0');
    // A short read is either a stream failure, reported with the position reached, or a payload
    // that ends before the sections are complete.
    if (stream.read(head.data(), blocks) != blocks) {
        if (stream.failed())
            return refuse(DamageText::endsEarly(stream.position(), header.payloadSize));
        return refuse(QCoreApplication::translate("FileSummary", "the file holds no data"));
    }
    QStringList averagingDamage;
    TuvoVersion::readAveraging(head.constData(), cycloSize, table.image, nullptr, &averagingDamage);
    info.insert(QStringLiteral("warnings"), averagingDamage);
    // No length is given because head stops where the pages begin, so the calibration section runs
    // to its end.
    const QByteArray calibrationBlock = head.mid(ImageGeometry::calibrationOffset(table.image));
    Calibration calibration;
    calibration.read(calibrationBlock, TuvoVersion::CalibrationFormatVersion);
    Polynomial temperature;
    Polynomial pressure;
    const TuvoVersion::CalibrationState state = TuvoVersion::readCalibration(calibrationBlock, &temperature, &pressure);
    // A sound calibration is required in either case; a model that cannot convert without one also
    // needs terms in both polynomials.
    const bool converts = state == TuvoVersion::CalibrationState::Sound
        && (table.convertsWithoutCalibration || (temperature.termCount() > 0 && pressure.termCount() > 0));

    const bool dump = TuvoVersion::dumpContainer(header, table.image);
    // For a data file the header's length is enough; the division drops a trailing part of a page.
    qint64 pages = (header.payloadSize - blocks) / ImageGeometry::PageSize;
    if (dump) {
        // A dump's recording ends at the first erased page: counted through
        // a small window, without holding the image.
        pages = 0;
        QByteArray window(64 * ImageGeometry::PageSize, '\0');
        bool ended = false;
        while (!ended) {
            const qint64 got = stream.read(window.data(), window.size());
            // Only whole pages count: if got covers two and a half pages, the first two are
            // examined and the half is left out.
            for (qint64 offset = 0; offset + ImageGeometry::PageSize <= got && !ended;
                 offset += ImageGeometry::PageSize) {
                ended = ImageGeometry::erased(window.constData() + offset);
                if (!ended)
                    ++pages;
            }
            // A short read also ends the scan; stream.failed() below then tells a broken stream
            // from the plain end of the data.
            ended = ended || got < window.size();
        }
        if (stream.failed())
            return refuse(DamageText::endsEarly(stream.position(), header.payloadSize));
    }
    info.insert(QStringLiteral("model"), table.logDeviceName);
    info.insert(QStringLiteral("fileType"), header.fileType);
    info.insert(QStringLiteral("dump"), dump);
    info.insert(QStringLiteral("pages"), pages);
    info.insert(QStringLiteral("calibrationDate"), calibration.date());
    // What an open would say of the calibration: a sound one the model
    // cannot convert with is as good as none.
    info.insert(QStringLiteral("calibration"),
                DamageText::calibrationNotApplied(converts || state != TuvoVersion::CalibrationState::Sound
                                                      ? state
                                                      : TuvoVersion::CalibrationState::Absent));
    QStringList channels{LogText::Time + QStringLiteral(" [") + LogText::Sec + QLatin1Char(']')};
    for (const QString& name :
         {MeasurementText::Temperature, MeasurementText::Pressure, LogText::CycloItem, MeasurementText::Battary})
        channels << name + QStringLiteral(" [") + LogText::Signal + QLatin1Char(']');
    if (converts)
        channels << MeasurementText::Temperature + QStringLiteral(" [") + MeasurementText::Celsius + QLatin1Char(']')
                 << MeasurementText::Pressure + QStringLiteral(" [") + MeasurementText::MegaPascal + QLatin1Char(']');
    info.insert(QStringLiteral("channels"), channels);
    return info;
}
