/*
 * Collects an image section by section and saves it on a thread of its own. startImage() drops the
 * previous image, so it comes before the blocks and pages are set; write() then hands a copy to a
 * worker and empties the image, leaving the object free for the next one while the file is
 * written. The outcome comes back through done, in this object's thread, which needs a running
 * event loop.
 */
#include "framework/DataFileWriter.h"

#include "framework/DataFile.h"
#include "framework/ImageGeometry.h"
#include "framework/ProtocolTable.h"

#include <QThread>

#include <memory>

namespace {

// The sections of the image, in file order.
constexpr int CycloSection = 0;
constexpr int CalibrationSection = 1;
constexpr int PagesSection = 2;

} // namespace

DataFileWriter::DataFileWriter(const ProtocolTable& table, QObject* parent)
    : QObject(parent)
    , m_table(table)
{
}

DataFileWriter::~DataFileWriter()
{
    // Waiting lets files in progress be completed. Their done is no longer called, since its
    // connection ends with this object.
    for (QThread* writer : qAsConst(m_writers)) {
        writer->wait();
        delete writer;
    }
}

void DataFileWriter::forgetImage()
{
    m_bin.clear();
}

void DataFileWriter::startImage(quint64 pages)
{
    forgetImage();
    // Room for all pages at once keeps appendPages() from moving the data as it grows.
    m_bin.section(PagesSection).reserve(int(pages * ImageGeometry::PageSize));
}

void DataFileWriter::appendPages(const QByteArray& pages)
{
    m_bin.append(PagesSection, pages);
}

void DataFileWriter::setCycloBlock(const QByteArray& payload)
{
    setSection(CycloSection, payload, m_table.cycloPayloadSize, m_table.image.cycloSectionSize);
}

void DataFileWriter::setCalibrationBlock(const QByteArray& payload)
{
    setSection(CalibrationSection, payload, m_table.calibrationPayloadSize, ImageGeometry::CalibrationSectionSize);
}

void DataFileWriter::setSection(int key, const QByteArray& payload, int used, int size)
{
    QByteArray& section = m_bin.section(key);
    // Cut to the used bytes first, then filled with zeros up to size, so nothing beyond the used
    // part of a reply gets into the file.
    section = payload.left(used);
    section.append(QByteArray(qMax(0, size - section.size()), '\0'));
}

QByteArray DataFileWriter::block(int key, int size) const
{
    // A section still empty becomes size zero bytes, which keeps the sections after it at their
    // fixed offsets.
    QByteArray section = m_bin.sectionValue(key);
    section.append(QByteArray(qMax(0, size - section.size()), '\0'));
    return section;
}

void DataFileWriter::write(const QString& path, bool asDataFile, const Done& done, const FollowUp& followUp)
{
    // Shared by the worker, which fills it, and the finished handler, which reads it after the
    // worker has ended.
    auto outcome = std::make_shared<Outcome>();
    QThread* writer = nullptr;
    if (asDataFile) {
        const QByteArray payload = block(CycloSection, m_table.image.cycloSectionSize)
            + block(CalibrationSection, ImageGeometry::CalibrationSectionSize) + m_bin.sectionValue(PagesSection);
        DataFileHeader header;
        header.formatMark = m_table.image.fileType;
        header.fileType = m_table.image.fileType;
        header.payloadSize = payload.size();
        // The worker holds copies and does not touch this object. followUp runs on the worker too,
        // and only after a successful write.
        writer = QThread::create([=] {
            outcome->written = DataFile::writeDataFile(path, header, payload, &outcome->error);
            if (outcome->written && followUp)
                outcome->followUpError = followUp(path);
        });
    } else {
        // A local copy, because naming m_bin in the lambda would capture this and read the image
        // that is cleared below.
        const Tuvo::TuvoBin bin = m_bin;
        writer = QThread::create([=] {
            outcome->written = bin.save(path, &outcome->error);
            if (outcome->written && followUp)
                outcome->followUpError = followUp(path);
        });
    }
    forgetImage();
    m_writers << writer;
    connect(writer, &QThread::finished, this, [this, writer, outcome, done] {
        // Taken off the list before deleteLater(), or the destructor could delete the same thread
        // again.
        m_writers.removeOne(writer);
        writer->deleteLater();
        done(*outcome);
    });
    // Started last, so the handler is connected before the thread can finish.
    writer->start();
}
