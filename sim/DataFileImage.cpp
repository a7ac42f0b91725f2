/*
 * Unpacks a data file into the cyclogram, calibration and memory blocks of a gauge. load() checks
 * the header against the model, has inflate() unpack the rest into a buffer of the declared
 * length, and cuts the result at the model's offsets. Each failure returns false with a message in
 * error. The blocks are assigned before the last check, so they may be used only after load() has
 * returned true.
 */
#include "sim/DataFileImage.h"

#include "sim/GaugeMemory.h"
#include "sim/GaugeModel.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace {

constexpr int HeaderSize = 256;
constexpr int CalibrationSection = 256;

} // namespace

bool DataFileImage::load(const QString& path, const GaugeModel& model, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    if (bytes.size() < HeaderSize) {
        *error = QStringLiteral("%1 is too short for a data file").arg(path);
        return false;
    }
    const auto* header = reinterpret_cast<const uchar*>(bytes.constData());
    const qint32 mark = qFromLittleEndian<qint32>(header);
    const quint32 length = qFromLittleEndian<quint32>(header + 4);
    // With a mark of 0 the third field is not taken as a file type, and the type counts as 0.
    const qint32 type = mark != 0 ? qFromLittleEndian<qint32>(header + 8) : 0;
    // A raw dump of the second model carries no file type but the same
    // sections.
    const bool accepted =
        type == model.fileType || (mark == 0 && model.recordLayout == GaugeModel::RecordLayout::AveragingOnly);
    if (!accepted) {
        *error = QStringLiteral("%1 is no %2 data file (file type %3)").arg(path, model.name).arg(type);
        return false;
    }
    const qint64 blocks = model.fileCyclogramSection + CalibrationSection;
    // The declared length sizes the output buffer, so it is bounded first: the field could ask for
    // nearly 4 GiB, while the model allows its two sections and its data pages.
    const qint64 largest = blocks + qint64(model.dataPages()) * GaugeMemory::PageSize;
    if (length < blocks || length > largest) {
        *error = QStringLiteral("%1 declares %2 bytes of payload; a %3 holds %4 to %5")
                     .arg(path)
                     .arg(length)
                     .arg(model.name)
                     .arg(blocks)
                     .arg(largest);
        return false;
    }
    QByteArray payload;
    if (!inflate(bytes.mid(HeaderSize), length, &payload)) {
        *error = QStringLiteral("%1: the compressed payload is damaged or not %2 bytes long").arg(path).arg(length);
        return false;
    }
    cyclogram = payload.left(model.cyclogramSize);
    calibration = payload.mid(model.fileCyclogramSection, model.calibrationSize);
    memory = payload.mid(int(blocks));
    // A payload of exactly the two sections leaves the memory empty, which passes.
    if (memory.size() % GaugeMemory::PageSize != 0) {
        *error = QStringLiteral("%1: the memory image ends inside a page").arg(path);
        return false;
    }
    return true;
}

bool DataFileImage::inflate(const QByteArray& compressed, qint64 length, QByteArray* payload)
{
    payload->resize(int(length));
    uLongf produced = uLongf(length);
    uLong consumed = uLong(compressed.size());
    // uncompress2 updates both counts to what it really wrote and read. Comparing them refuses a
    // stream shorter than declared as well as extra bytes after its end.
    const int rc = uncompress2(reinterpret_cast<Bytef*>(payload->data()),
                               &produced,
                               reinterpret_cast<const Bytef*>(compressed.constData()),
                               &consumed);
    return rc == Z_OK && produced == uLongf(length) && consumed == uLong(compressed.size());
}
